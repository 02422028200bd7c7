// The print verbs end to end: a demo tournament, its lists played, every
// sheet into one PDF; paper size; files that cannot be written; wrong calls.
#include "support/clitest.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace obi;
using obi::test::CliLauf;
using obi::test::CliTest;

namespace {

// Returns the stdout of the external pdfinfo tool, waiting up to 60 seconds; if the tool cannot
// start, the text is empty and the contains checks on it fail.
QString pdfinfo(const QString &datei)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {datei});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class CliDrucken : public CliTest
{
protected:
    // The base SetUp runs first; if it skipped the test or failed fatally, there is no database to
    // work on, so this returns early.
    void SetUp() override
    {
        CliTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A demo tournament with 80 participants and seed 3; demo prints the new tournament's
        // number, which m_wk keeps for wk().
        const CliLauf d = cli({QStringLiteral("demo"), QStringLiteral("--participants"), QStringLiteral("80"),
                               QStringLiteral("--seed"), QStringLiteral("3")});
        ASSERT_EQ(d.rc, 0) << d.err.toStdString();
        m_wk = d.out.trimmed();
    }
    QStringList wk() const { return {QStringLiteral("--tournament"), m_wk}; }
    QString pfad(const QString &name) const { return tempOrdner() + QLatin1Char('/') + name; }

    QString m_wk;
};

TEST_P(CliDrucken, AlleBoegenInEinePdf)
{
    // Lists are generated and then simulated, so every sheet printed below carries results.
    ASSERT_EQ(cli(QStringList {QStringLiteral("lists"), QStringLiteral("generate")} + wk()).rc, 0);
    ASSERT_EQ(cli(QStringList {QStringLiteral("simulate")} + wk()).rc, 0);
    const CliLauf l = cli(QStringList {QStringLiteral("print"), QStringLiteral("lists")} + wk()
                          + QStringList {QStringLiteral("--pdf"), pfad(QStringLiteral("alle.pdf"))});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The output begins with the count of weight classes and of sheets; the sheet count must equal
    // the page count pdfinfo reports, and the newline after it keeps 12 from matching 120.
    const auto m = QRegularExpression(QStringLiteral("^(\\d+) Gewichtsklassen, (\\d+) Bögen")).match(l.out);
    ASSERT_TRUE(m.hasMatch()) << l.out.toStdString();
    EXPECT_TRUE(pdfinfo(pfad(QStringLiteral("alle.pdf")))
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+") + m.captured(2) + u'\n')));
    // Without --paper, the sheets come out on A4.
    EXPECT_TRUE(pdfinfo(pfad(QStringLiteral("alle.pdf"))).contains(QStringLiteral("(A4)")));

    // Only the main rounds (every list type has one), on A3.
    const CliLauf a3 = cli(QStringList {QStringLiteral("print"), QStringLiteral("lists")} + wk()
                           + QStringList {QStringLiteral("--main"), QStringLiteral("--paper"), QStringLiteral("a3"),
                                          QStringLiteral("--pdf"), pfad(QStringLiteral("a3.pdf"))});
    ASSERT_EQ(a3.rc, 0) << a3.err.toStdString();
    EXPECT_TRUE(pdfinfo(pfad(QStringLiteral("a3.pdf"))).contains(QStringLiteral("(A3)")));

    // finals with --kind bronze writes its own PDF from the same tournament.
    const CliLauf f = cli(QStringList {QStringLiteral("print"), QStringLiteral("finals"), QStringLiteral("--kind"),
                                       QStringLiteral("bronze")}
                          + wk() + QStringList {QStringLiteral("--pdf"), pfad(QStringLiteral("p3.pdf"))});
    ASSERT_EQ(f.rc, 0) << f.err.toStdString();
    EXPECT_TRUE(QFile::exists(pfad(QStringLiteral("p3.pdf"))));
}

// Printing without lists generates them first.
TEST_P(CliDrucken, ErzeugtFehlendeListen)
{
    const CliLauf l = cli(QStringList {QStringLiteral("print"), QStringLiteral("lists")} + wk()
                          + QStringList {QStringLiteral("--age-class"), QStringLiteral("U15m"), QStringLiteral("--pdf"),
                                         pfad(QStringLiteral("u15.pdf"))});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The first word of the output must equal the number of distinct U15m weight classes that have
    // wk_liste rows with WLLPOS above 1000, none of which existed before this run.
    EXPECT_EQ(datenmodul().anzahl_Saetze(
                  QStringLiteral("select distinct WLGEWK from wk_liste where WLAKID = 'U15m' and WLLPOS > 1000")),
              l.out.section(u' ', 0, 0).toInt());
}

TEST_P(CliDrucken, FehlerUndFalscheAufrufe)
{
    const QString fehlt = pfad(QStringLiteral("gibtsnicht/x.pdf"));
    const CliLauf l = cli(QStringList {QStringLiteral("print"), QStringLiteral("lists")} + wk()
                          + QStringList {QStringLiteral("--pdf"), fehlt});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Datei kann nicht geschrieben werden: ") + fehlt)) << l.err.toStdString();
    // The directory gibtsnicht does not exist; the failed write names the path and leaves no file
    // behind.
    EXPECT_FALSE(QFile::exists(fehlt));

    // A5 is not an accepted paper size, so the call is malformed.
    EXPECT_EQ(cli(QStringList {QStringLiteral("print"), QStringLiteral("lists")} + wk()
                  + QStringList {QStringLiteral("--paper"), QStringLiteral("A5"), QStringLiteral("--pdf"),
                                 pfad(QStringLiteral("x.pdf"))})
                  .rc,
              2);
    EXPECT_EQ(cli(QStringList {QStringLiteral("print"), QStringLiteral("lists")} + wk()).rc, 2); // no --pdf
    // An unknown --kind value is a malformed call, exit 2.
    EXPECT_EQ(cli(QStringList {QStringLiteral("print"), QStringLiteral("finals"), QStringLiteral("--kind"),
                               QStringLiteral("halbfinale")}
                  + wk() + QStringList {QStringLiteral("--pdf"), pfad(QStringLiteral("x.pdf"))})
                  .rc,
              2);
    // No list anywhere: no final bouts (9901).
    const CliLauf f = cli(QStringList {QStringLiteral("print"), QStringLiteral("finals"), QStringLiteral("--kind"),
                                       QStringLiteral("finals")}
                          + wk() + QStringList {QStringLiteral("--pdf"), pfad(QStringLiteral("f.pdf"))});
    // The failure with 9901 exits with 1 and creates no PDF.
    EXPECT_EQ(f.rc, 1);
    EXPECT_TRUE(f.err.contains(QStringLiteral("9901")));
    EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("f.pdf"))));
}

// Registers the suite as parameterised tests; their bodies tell the backends apart through
// istPostgres.
OBITRACK_AUF_BEIDEN_DATENBANKEN(CliDrucken);

} // namespace
