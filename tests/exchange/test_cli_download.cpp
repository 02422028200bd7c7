// The verb "download clubs", in-process against a local web server.
#include "testserver.h"

#include "support/clitest.h"
#include "support/texte.h"

using namespace obi;
using obi::test::Testserver;

namespace {

// Runs obitrack-cli in-process against the test database; vereine() lets each test see what a
// download stored in the club list.
class CliDownload : public test::CliTest
{
protected:
    // Each stored club as "VLVEID|VLNAME|VLVERB", ordered by VLVEID so the comparison does not
    // depend on the engine's row order; a failed query yields an empty list.
    QStringList vereine()
    {
        QStringList z;
        auto q
            = datenmodul().abfrage(QStringLiteral("select VLVEID, VLNAME, VLVERB from vereinsliste order by VLVEID"));
        while (q && q->next())
            z << q->value(0).toString() + u'|' + q->value(1).toString() + u'|' + q->value(2).toString();
        return z;
    }
};

TEST_P(CliDownload, AdresseAusIniOderAufruf)
{
    Testserver server;
    // The INI points at the root path; "/anders" is reached only through --url, which takes
    // precedence over the INI value.
    server.setze(Testserver::antwort("Vereinsliste\n10;TSV Musterstadt (10)\nENDE\n", "text/plain"));
    server.setze("/anders", Testserver::antwort("Vereinsliste\n10;TSV (10)\n11;JC (11)\nkaputt\nENDE\n"));
    const QString ini = schreibeIni(QStringLiteral("[download]\nvereine_url=") + server.url() + u'\n');

    test::CliLauf l = cli({QStringLiteral("download"), QStringLiteral("clubs")}, ini);
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out, QStringLiteral("1 Datensätze übernommen\n"));
    EXPECT_TRUE(l.err.contains(QStringLiteral("Download erfolgreich (103)"))) << l.err.toStdString();
    // The number in parentheses after the name is not kept: "TSV Musterstadt (10)" is stored as
    // "TSV Musterstadt".
    EXPECT_EQ(vereine(), texte({"10|TSV Musterstadt|RL"}));

    // The second download replaces the list: the line "kaputt" lacks ";", so it is reported and
    // the exit code is 1, yet its two good rows are stored and the earlier row is gone.
    l = cli({QStringLiteral("download"), QStringLiteral("clubs"), QStringLiteral("--url"), server.url("/anders")}, ini);
    EXPECT_EQ(l.rc, 1);
    EXPECT_EQ(l.out,
              QStringLiteral("Fehler bei Verein kaputt: kein \";\" zwischen Nummer und Name\n"
                             "Fehlerhafte Datensätze 1\n2 Datensätze übernommen\n"));
    EXPECT_TRUE(l.err.contains(QStringLiteral("(1001)"))) << l.err.toStdString();
    EXPECT_EQ(vereine(), texte({"10|TSV|RL", "11|JC|RL"}));
}

// A reply without the closing "ENDE" stores nothing, a text that is no URL fails before any
// request, and an unknown option is a usage error with exit code 2 instead of 1.
TEST_P(CliDownload, OhneEndeUndFalscheAufrufe)
{
    Testserver server;
    server.setze(Testserver::antwort("Vereinsliste\n10;TSV (10)\n"));
    test::CliLauf l = cli({QStringLiteral("download"), QStringLiteral("clubs"), QStringLiteral("--url"), server.url()});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("(31017)"))) << l.err.toStdString();
    EXPECT_TRUE(vereine().isEmpty());

    l = cli({QStringLiteral("download"), QStringLiteral("clubs"), QStringLiteral("--url"), QStringLiteral("kein-url")});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Ungültige Adresse"))) << l.err.toStdString();

    l = cli({QStringLiteral("download"), QStringLiteral("clubs"), QStringLiteral("--bla"), QStringLiteral("x")});
    EXPECT_EQ(l.rc, 2);
}

OBITRACK_AUF_BEIDEN_DATENBANKEN(CliDownload);

} // namespace
