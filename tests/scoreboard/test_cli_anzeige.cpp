// The replay verb: fights from tests/data/anzeige against their expected board.
#include "support/clitest.h"

#include "anzeige_testdaten.h"

#include "core/konfig.h"
#include "scoreboard/ergebnisjournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace obi;
using namespace obi::test;

namespace {

class ReplayTest : public ObiTest
{
protected:
    // Each test gets a fresh INI in its own temporary directory holding only an empty "[anzeige]"
    // section, so the replay runs see no settings from the machine running the tests. The QFile
    // closes when it goes out of scope, which writes the file before any test starts.
    void SetUp() override
    {
        ObiTest::SetUp();
        QFile f(m_dir.filePath(QStringLiteral("obitrack.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[anzeige]\n");
        m_ini = f.fileName();
    }
    void TearDown() override
    {
        // Passes an empty path to setze_ini_pfad before the base teardown, so no INI path from
        // this test is still set for later tests.
        setze_ini_pfad({});
        ObiTest::TearDown();
    }

    // The prepends run in reverse, so the final order is "--config <ini> scoreboard replay
    // <args...>". For example, {"--time","5",file} becomes "--config", m_ini, "scoreboard",
    // "replay", "--time", "5", file.
    CliLauf replay(QStringList args) const
    {
        args.prepend(QStringLiteral("replay"));
        args.prepend(QStringLiteral("scoreboard"));
        args.prepend(m_ini);
        args.prepend(QStringLiteral("--config"));
        return cli_lauf(args);
    }

    // The directory comes from a compile-time macro, joined by literal concatenation. The name is
    // appended after "/anzeige/" with no check that the file exists.
    static QString daten(const QString &name) { return QStringLiteral(OBITRACK_TEST_DATA_DIR "/anzeige/") + name; }

    // Uses EXPECT rather than ASSERT because the helper returns a value. If the file is missing,
    // the failure names it, an empty string is returned, and the caller's comparison fails as
    // well.
    static QString erwartet(const QString &name)
    {
        QFile f(daten(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromUtf8(f.readAll());
    }

    // Owns the directory holding m_ini. It is removed when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_ini;
};

} // namespace

TEST_F(ReplayTest, KaempfeGegenErwarteteAusgabe)
{
    struct Fall {
        QStringList args;
        QString erwartet;
    };
    // Each case pairs the arguments after "replay" with the name of a file in the same data
    // directory that holds the exact stdout expected.
    const Fall faelle[] = {
        {{QStringLiteral("--rules"), QStringLiteral("IJF2025"), QStringLiteral("--final"),
          daten(QStringLiteral("ijf2025_haltegriffe.txt"))},
         QStringLiteral("ijf2025_haltegriffe.erwartet")},
        {{QStringLiteral("--time"), QStringLiteral("5"), daten(QStringLiteral("zeitablauf.txt"))},
         QStringLiteral("zeitablauf.erwartet")},
        {{QStringLiteral("--time"), QStringLiteral("60"), QStringLiteral("--rules"), QStringLiteral("standard"),
          QStringLiteral("--final"), daten(QStringLiteral("golden_score.txt"))},
         QStringLiteral("golden_score.erwartet")},
    };
    for (const Fall &f : faelle) {
        // Tags every failure inside the loop with the expected file's name, so a mismatch can be
        // traced to its case.
        SCOPED_TRACE(f.erwartet.toStdString());
        const CliLauf l = replay(f.args);
        EXPECT_EQ(l.rc, 0) << l.err.toStdString();
        // Compares the whole stdout, not a part of it, so any extra, missing or reordered line
        // fails the case.
        EXPECT_EQ(l.out.toStdString(), erwartet(f.erwartet).toStdString());
    }
}

TEST_F(ReplayTest, UnbekannteTasteNenntDieZeile)
{
    const CliLauf l = replay({daten(QStringLiteral("fehler.txt"))});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Zeile 3"))) << l.err.toStdString();
    EXPECT_TRUE(l.err.contains(QStringLiteral("waza-gruen"))) << l.err.toStdString();
}

TEST_F(ReplayTest, FalscheAufrufe)
{
    // Invalid options give exit code 2: an unknown rules name, and a non-numeric time.
    EXPECT_EQ(replay({QStringLiteral("--rules"), QStringLiteral("D"), daten(QStringLiteral("zeitablauf.txt"))}).rc, 2);
    EXPECT_EQ(replay({QStringLiteral("--time"), QStringLiteral("x"), daten(QStringLiteral("zeitablauf.txt"))}).rc, 2);
    // A file that does not exist gives exit code 1, not 2, and the error quotes the path.
    const CliLauf l = replay({m_dir.filePath(QStringLiteral("fehlt.txt"))});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("fehlt.txt")));
    // No file at all, endless: refused without reading it.
    const CliLauf z = replay({QStringLiteral("/dev/zero")});
    EXPECT_EQ(z.rc, 1);
    EXPECT_TRUE(z.err.contains(QStringLiteral("/dev/zero"))) << z.err.toStdString();
}

namespace {

// The verbs on a database: the fight a mat's board would load and the
// results waiting in the journal next to the INI.
class CliTafel : public obi::test::CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // Leaves early when the base setup skipped or failed, so test data is not loaded into a
        // database that is not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Fills the database behind datenmodul() with the tournament, list and class rows the
        // tests below query.
        ASSERT_TRUE(obi::test::anzeige_testdaten(datenmodul()));
    }

    // Builds "scoreboard load --tournament 1 --mat <matte>", then appends any extra options such
    // as "--bout".
    CliLauf laden(const QString &matte, const QStringList &mehr = {})
    {
        return cli(QStringList {QStringLiteral("scoreboard"), QStringLiteral("load"), QStringLiteral("--tournament"),
                                QStringLiteral("1"), QStringLiteral("--mat"), matte}
                   + mehr);
    }
    CliLauf journal(bool flush)
    {
        QStringList args {QStringLiteral("scoreboard"), QStringLiteral("journal")};
        // Without "--flush" the verb only lists the waiting entries. With it, the verb tries to
        // store them.
        if (flush)
            args << QStringLiteral("--flush");
        return cli(args);
    }

    // A result of bout pos waiting in this computer's journal (side B wins).
    JournalEintrag warten(int pos, const QString &wertung)
    {
        // Reads both competitors of bout pos from the list, so the entry names the same start
        // numbers the database holds.
        auto q = datenmodul().abfrage(QStringLiteral("select WLBLAU, WLWEIS from wk_liste where WLLPOS = ?"), {pos});
        EXPECT_TRUE(q && q->next());
        JournalEintrag e;
        e.id = QStringLiteral("id-%1").arg(pos);
        // A fixed timestamp, so the listing line checked in JournalListetUndSchreibtEinmal can be
        // compared verbatim.
        e.erfasst = QDateTime(QDate(2025, 5, 17), QTime(10, 30));
        e.matte = QStringLiteral("M1");
        e.wk = 1;
        e.ak = QStringLiteral("U18m");
        e.gewk = QStringLiteral("-60");
        e.lpos = pos;
        e.blau = q->value(0).toInt();
        e.weis = q->value(1).toInt();
        e.name_blau = QStringLiteral("Name%1, Vorname").arg(e.blau);
        e.name_weiss = QStringLiteral("Name%1, Vorname").arg(e.weis);
        e.wertung = wertung;
        e.zeit = QStringLiteral("4:00");
        e.bemerkung = QStringLiteral(" ");
        // A default-constructed Ergebnisjournal is used, the same journal the "scoreboard journal"
        // verb reads.
        EXPECT_TRUE(Ergebnisjournal().eintragen(e));
        return e;
    }
};

// The TEST_P cases below run once for each parameter this macro instantiates.
OBITRACK_AUF_BEIDEN_DATENBANKEN(CliTafel);

TEST_P(CliTafel, LoadNachZuordnungUndFilterDerMatte)
{
    // Assigns mat M1 to tournament 1, class U18m, weight -60, bout 12, active. Without this row,
    // load has nothing to offer for M1.
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("insert into matten_belegung (MBWKNR, MBMATT, MBAKID, MBGEWK, MBKMPF, MBAKTV) values (1, 'M1', "
                       "'U18m', '-60', '12', 1)")));
    const CliLauf l = laden(QStringLiteral("M1"));
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    auto q = datenmodul().abfrage(QStringLiteral("select WLBLAU, WLWEIS from wk_liste where WLLPOS = 12"));
    ASSERT_TRUE(q && q->next());
    // The start numbers are read back rather than hard-coded, and the expected names "Name<nr>,
    // Vorname" are built from them.
    const int blau = q->value(0).toInt(), weis = q->value(1).toInt();
    // The expected club depends only on whether the start number is odd. For example, start number
    // 7 gives the first club and 8 gives the second.
    auto verein = [](int stnr) {
        return stnr % 2 ? QStringLiteral("TSV Hof/BAY") : QStringLiteral("JC Ettlingen/BAD");
    };
    // The text line comes from the listdef row for list type JGJ06 at position 12.
    EXPECT_EQ(l.out,
              QStringLiteral("kampf=12\naltersklasse=U18m\ngewichtsklasse=-60\ntext=%1\nblau=Name%2, Vorname\n"
                             "verein_blau=%3\nweiss=Name%4, Vorname\nverein_weiss=%5\nkampfzeit=4:00\n")
                  .arg(datenmodul()
                           .einzelwert(QStringLiteral("select LDTEXT from listdef where LDLTYP = 'JGJ06' and "
                                                      "LDLPOS = 12"))
                           .toString())
                  .arg(blau)
                  .arg(verein(blau))
                  .arg(weis)
                  .arg(verein(weis)));

    // A typed bout ignores the filter; one already decided is refused.
    EXPECT_TRUE(laden(QStringLiteral("M1"), {QStringLiteral("--bout"), QStringLiteral("3")})
                    .out.startsWith(QStringLiteral("kampf=3\n")));
    // Records a result for bout 12. After that, the mat filter finds nothing left to load.
    ASSERT_EQ(cli({QStringLiteral("result"), QStringLiteral("--tournament"), QStringLiteral("1"),
                   QStringLiteral("--age-class"), QStringLiteral("U18m"), QStringLiteral("--weight-class"),
                   QStringLiteral("-60"), QStringLiteral("--bout"), QStringLiteral("12"), QStringLiteral("--winner"),
                   QStringLiteral("blau"), QStringLiteral("--score"), QStringLiteral("10"), QStringLiteral("--time"),
                   QStringLiteral("1:00")})
                  .rc,
              0);
    // With every assigned bout decided, load fails with exit code 1 and the message carrying code
    // 305.
    const CliLauf fertig = laden(QStringLiteral("M1"));
    EXPECT_EQ(fertig.rc, 1);
    EXPECT_TRUE(fertig.err.contains(QStringLiteral("Kämpfe beendet (305)"))) << fertig.err.toStdString();
    // Asking for the decided bout 12 directly is refused with code 31047. In contrast, the open
    // bout 3 loaded above despite the filter.
    const CliLauf ungueltig = laden(QStringLiteral("M1"), {QStringLiteral("--bout"), QStringLiteral("12")});
    EXPECT_EQ(ungueltig.rc, 1);
    EXPECT_TRUE(ungueltig.err.contains(QStringLiteral("(31047)"))) << ungueltig.err.toStdString();

    // A mat with no assignment row fails with exit code 1 and names the mat.
    const CliLauf ohne = laden(QStringLiteral("M7"));
    EXPECT_EQ(ohne.rc, 1);
    EXPECT_TRUE(ohne.err.contains(QStringLiteral("Matte M7"))) << ohne.err.toStdString();
    // Leaving out "--mat" is a usage error, exit code 2.
    EXPECT_EQ(
        cli({QStringLiteral("scoreboard"), QStringLiteral("load"), QStringLiteral("--tournament"), QStringLiteral("1")})
            .rc,
        2);
}

TEST_P(CliTafel, ReplayMitDenRegelnDerAltersklasse)
{
    // The class was set up without yuko (the older way).
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("update klassen set AKYUKO = 1, AKKATI = 180")));
    // The replay input is a short fight written to a temporary file: start, a yuko for blau, then
    // the line "+181".
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("kampf.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("start\nyuko-blau\n+181\n");
    f.close();
    auto replay = [&](const QString &regeln, const QString &klasse) {
        return cli({QStringLiteral("scoreboard"), QStringLiteral("replay"), QStringLiteral("--rules"), regeln,
                    QStringLiteral("--tournament"), QStringLiteral("1"), QStringLiteral("--age-class"), klasse,
                    QStringLiteral("--final"), f.fileName()});
    };
    // The 2025 rules score yuko and show it, whatever the class says.
    const CliLauf ijf = replay(QStringLiteral("IJF2025"), QStringLiteral("u18m"));
    ASSERT_EQ(ijf.rc, 0) << ijf.err.toStdString();
    EXPECT_TRUE(ijf.out.contains(QStringLiteral("blau_yuko=1\n"))) << ijf.out.toStdString();
    EXPECT_TRUE(ijf.out.contains(QStringLiteral("sieger=blau\nentscheidung=wertung\nwertung=05\nkampfzeit=3:00\n")))
        << ijf.out.toStdString();
    // The classic rules with the class's "ohne Yuko": the key scores nothing.
    const CliLauf alt = replay(QStringLiteral("standard"), QStringLiteral("U18m"));
    ASSERT_EQ(alt.rc, 0) << alt.err.toStdString();
    EXPECT_TRUE(alt.out.contains(QStringLiteral("blau_yuko=0\n"))) << alt.out.toStdString();
    EXPECT_TRUE(alt.out.contains(QStringLiteral("sieger=-\n"))) << alt.out.toStdString();

    // An age class not in the tournament gives exit code 1 and code 3016 in the error.
    const CliLauf fehlt = replay(QStringLiteral("standard"), QStringLiteral("U99"));
    EXPECT_EQ(fehlt.rc, 1);
    EXPECT_TRUE(fehlt.err.contains(QStringLiteral("(3016)"))) << fehlt.err.toStdString();
    // "--age-class" without "--tournament" is a usage error, exit code 2.
    EXPECT_EQ(cli({QStringLiteral("scoreboard"), QStringLiteral("replay"), QStringLiteral("--age-class"),
                   QStringLiteral("U18m"), f.fileName()})
                  .rc,
              2);
}

TEST_P(CliTafel, JournalListetUndSchreibtEinmal)
{
    // The journal starts empty, so listing it prints nothing.
    EXPECT_EQ(journal(false).out, QString());
    const JournalEintrag e = warten(4, QStringLiteral("07"));
    // Another computer stored bout 5 meanwhile with another winner.
    warten(5, QStringLiteral("10"));
    // Stores bout 5 with weiss as winner. The waiting journal entry says blau won, so flushing it
    // must be refused.
    ASSERT_EQ(cli({QStringLiteral("result"), QStringLiteral("--tournament"), QStringLiteral("1"),
                   QStringLiteral("--age-class"), QStringLiteral("U18m"), QStringLiteral("--weight-class"),
                   QStringLiteral("-60"), QStringLiteral("--bout"), QStringLiteral("5"), QStringLiteral("--winner"),
                   QStringLiteral("weiss"), QStringLiteral("--score"), QStringLiteral("01"), QStringLiteral("--time"),
                   QStringLiteral("4:00")})
                  .rc,
              0);

    const CliLauf liste = journal(false);
    EXPECT_EQ(liste.rc, 0);
    // One line per waiting entry: id-4 and id-5.
    EXPECT_EQ(liste.out.split(u'\n', Qt::SkipEmptyParts).size(), 2);
    EXPECT_TRUE(liste.out.startsWith(QStringLiteral("id-4;ergebnis;nicht gespeichert;17.05.2025 10:30:00;M1;1;U18m;"
                                                    "-60;4;blau;")
                                     + e.name_blau + QStringLiteral(";07;4:00;\n")))
        << liste.out.toStdString();

    const CliLauf flush = journal(true);
    // Exit code 1 because one entry stays open. id-4 is stored, and id-5 is reported with "Liste
    // geändert".
    EXPECT_EQ(flush.rc, 1);
    EXPECT_TRUE(flush.out.startsWith(QStringLiteral("gespeichert=1\noffen=1\nid-5;ergebnis;Liste geändert;")))
        << flush.out.toStdString();
    // Checks that the flush wrote blau's start number and the score "07" into bout 4.
    auto q = datenmodul().abfrage(QStringLiteral("select WLSTNR, WLWRTG from wk_liste where WLLPOS = 4"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toInt(), e.blau);
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("07"));

    // Nothing is stored twice; the refused one waits for the board's operator.
    const CliLauf nochmal = journal(true);
    EXPECT_TRUE(nochmal.out.startsWith(QStringLiteral("gespeichert=0\noffen=1\n"))) << nochmal.out.toStdString();
    // Discarding id-5 by hand empties the journal. The next flush then reports nothing stored and
    // nothing open, with exit code 0.
    ASSERT_TRUE(Ergebnisjournal().verwerfen(QStringLiteral("id-5")));
    const CliLauf leer = journal(true);
    EXPECT_EQ(leer.rc, 0);
    EXPECT_EQ(leer.out, QStringLiteral("gespeichert=0\noffen=0\n"));
}

} // namespace
