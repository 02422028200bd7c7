/*
 * Drives the command-line program through cli_lauf, which runs it with an argument list and
 * returns the exit code with the captured stdout and stderr. It also calls the option and number
 * parsers directly, with a CliKontext over two QTextStreams that write into local strings.
 * Throughout, the tests expect exit code 0 for success, 1 for a call that is well-formed but
 * fails, and 2 for a malformed call. Each test checks the code together with the exact text on the
 * matching stream.
 */
#include "support/clitest.h"
#include "support/feindlich.h"

#include <QDir>
#include <QTemporaryDir>

using namespace obi;
using obi::test::cli_lauf;
using obi::test::ObiTest;
using Lauf = obi::test::CliLauf;

namespace {

TEST_F(ObiTest, CliVersionUndHilfe)
{
    // Only the version line is printed; trimmed() drops the trailing newline before the exact
    // comparison.
    Lauf v = cli_lauf({QStringLiteral("--version")});
    EXPECT_EQ(v.rc, 0);
    EXPECT_EQ(v.out.trimmed(), QStringLiteral("5.3.02"));

    Lauf h = cli_lauf({QStringLiteral("--help")});
    EXPECT_EQ(h.rc, 0);
    // The help text must name every verb in cli_verben, so a verb added to that table but left out
    // of the help fails here, with the verb name as the failure message.
    for (const CliVerb &verb : cli_verben())
        EXPECT_TRUE(h.out.contains(verb.name)) << verb.name.toStdString();
    EXPECT_TRUE(h.out.contains(QStringLiteral("--config")));
}

TEST_F(ObiTest, CliUnbekanntesVerbUndFehlendeWerte)
{
    Lauf l = cli_lauf({QStringLiteral("gibtsnicht")});
    EXPECT_EQ(l.rc, 2);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Unbekanntes Verb")));
    // A --config with no path after it is a malformed call, and so is an empty argument list; both
    // give exit code 2.
    EXPECT_EQ(cli_lauf({QStringLiteral("--config")}).rc, 2);
    EXPECT_EQ(cli_lauf({}).rc, 2);
}

TEST_F(ObiTest, CliConfigWirdGelesen)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("x.ini"));
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A minimal INI with one key, so that "ini programm prefix_pool" can only print P if the file
    // named by --config is the one actually read.
    f.write("[programm]\nprefix_pool=P\n");
    f.close();
    Lauf l = cli_lauf({QStringLiteral("--config"), pfad, QStringLiteral("ini"), QStringLiteral("programm"),
                       QStringLiteral("prefix_pool")});
    EXPECT_EQ(l.rc, 0);
    EXPECT_EQ(l.out.trimmed(), QStringLiteral("P"));
    // The --config=PATH form is accepted too, even after the verb, and "ini path" echoes the path
    // in use.
    Lauf p = cli_lauf({QStringLiteral("ini"), QStringLiteral("path"), QStringLiteral("--config=") + pfad});
    EXPECT_EQ(p.out.trimmed(), pfad);
}

// --config /dev/zero, a pipe or an INI of gigabytes: refused at once with
// the file named, never read whole.
TEST_F(ObiTest, CliConfigOhneGrenzeWirdAbgelehnt)
{
    QTemporaryDir dir;
    // feindliche_dateien yields entries with pfad, name and grund; each must fail with exit 1,
    // code (19904), the path and grund in the message, and name tags any failure.
    for (const test::FeindlicheDatei &f : test::feindliche_dateien(dir, QStringLiteral(".ini"))) {
        const Lauf l
            = cli_lauf({QStringLiteral("--config"), f.pfad, QStringLiteral("tournament"), QStringLiteral("list")});
        EXPECT_EQ(l.rc, 1) << f.name;
        EXPECT_TRUE(l.err.contains(QStringLiteral("(19904)"))) << f.name << ": " << l.err.toStdString();
        // The path is compared in native separators, as the message shows it with the platform's
        // separator.
        EXPECT_TRUE(l.err.contains(QDir::toNativeSeparators(f.pfad))) << f.name << ": " << l.err.toStdString();
        EXPECT_TRUE(l.err.contains(QString::fromUtf8(f.grund))) << f.name << ": " << l.err.toStdString();
    }
}

// The rules every verb reads its options with, and what a wrong call prints.
TEST_F(ObiTest, CliOptionenNachRegeln)
{
    const auto t = [](const char *text) {
        return QString::fromUtf8(text);
    };
    // tournament and seed take a value, new is a bare flag, and tournament must be present.
    const CliRegeln regeln {
        .optionen = {t("tournament"), t("seed")}, .schalter = {t("new")}, .pflicht = {t("tournament")}};
    const QString aufruf = t("Aufruf: obitrack-cli verb --tournament NUMMER\n");
    struct Fall {
        QStringList args;
        bool ok;
        QString err;
    };
    // Each case gives the arguments, the expected result and the exact stderr: a missing required
    // option, the unknown --club and the stray word each print only the usage line, while a
    // trailing --seed without a value prints its own line first; the second case mixes the = form
    // and a flag.
    const Fall faelle[] = {
        {{t("--tournament"), t("1")}, true, {}},
        {{t("--tournament=1"), t("--new"), t("--seed"), t("5")}, true, {}},
        {{}, false, aufruf},
        {{t("--seed"), t("5")}, false, aufruf},
        {{t("--tournament"), t("1"), t("--club"), t("2")}, false, aufruf},
        {{t("--tournament"), t("1"), t("wort")}, false, aufruf},
        {{t("--tournament"), t("1"), t("--seed")}, false, t("Option --seed braucht einen Wert\n") + aufruf},
    };
    for (const Fall &f : faelle) {
        QString out, err;
        QTextStream o(&out), e(&err);
        CliKontext ctx {o, e};
        CliOptionen gelesen;
        EXPECT_EQ(cli_optionen_lesen(ctx, f.args, t("verb --tournament NUMMER"), regeln, gelesen), f.ok)
            << f.args.join(u' ').toStdString();
        EXPECT_EQ(err, f.err) << f.args.join(u' ').toStdString();
        // Parsing options writes nothing to stdout, even when it fails.
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST_F(ObiTest, CliZahlenUndStartwert)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    CliKontext ctx {o, e};
    // 2147483647, the largest int, is accepted; 2147483648 is one above it and is refused like 0,
    // negatives, letters and the empty string.
    EXPECT_EQ(cli_wettkampfnummer(ctx, QStringLiteral("2147483647")), 2147483647);
    EXPECT_TRUE(err.isEmpty());
    for (const char *falsch : {"0", "-1", "x", "", "2147483648"}) {
        err.clear();
        EXPECT_FALSE(cli_wettkampfnummer(ctx, QString::fromLatin1(falsch))) << falsch;
        // The message repeats the input verbatim, so the empty case ends in ": " followed by the
        // newline.
        EXPECT_EQ(err, QStringLiteral("Keine gültige Wettkampfnummer: ") + QString::fromLatin1(falsch) + u'\n');
    }
    // The limit is inclusive: 100000 passes with limit 100000, and 100001 is refused.
    EXPECT_EQ(cli_positive_zahl(QStringLiteral("100000"), 100000), 100000);
    EXPECT_FALSE(cli_positive_zahl(QStringLiteral("100001"), 100000));

    err.clear();
    // Seeds span the full unsigned 32-bit range, so 0 is valid here, unlike a tournament number.
    EXPECT_EQ(cli_startwert(ctx, QStringLiteral("0")), 0u);
    EXPECT_EQ(cli_startwert(ctx, QStringLiteral("4294967295")), 4294967295u);
    EXPECT_TRUE(err.isEmpty());
    for (const char *falsch : {"-1", "4294967296", "x"}) {
        err.clear();
        EXPECT_FALSE(cli_startwert(ctx, QString::fromLatin1(falsch))) << falsch;
        EXPECT_EQ(err,
                  QStringLiteral("Kein gültiger Startwert (0 bis 4294967295): ") + QString::fromLatin1(falsch) + u'\n');
    }
    EXPECT_TRUE(out.isEmpty());
}

} // namespace
