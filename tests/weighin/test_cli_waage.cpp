// obitrack-cli scale read, weighin and weighin missing.
#include "support/clitest.h"
#include "support/waagensimulator.h"
#include "wiegen_testdaten.h"

using namespace obi;
using obi::test::CliLauf;
using obi::test::Waagensimulator;

namespace {

// Fixture that runs the command line tool against the weighing test data. The macro at the end
// runs it once per database engine.
class CliWaageTest : public obi::test::CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // A skipped or fatally failed base setup leaves no usable database, so the test data is
        // not loaded.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(test::wiegen_testdaten(datenmodul()));
    }
};

TEST_P(CliWaageTest, GewichtSpeichernMitPruefziffer)
{
    // 1239 is start number 123 with its check digit. The output line is number, name, first name,
    // age class, weight class and the weight with a decimal comma.
    CliLauf l = cli({QStringLiteral("weighin"), QStringLiteral("--tournament"), QStringLiteral("1"),
                     QStringLiteral("--start-number"), QStringLiteral("1239"), QStringLiteral("--weight"),
                     QStringLiteral("61.2")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out, QStringLiteral("123;MEIER;Hans;U18;-66;61,2\n"));
    // The weight typed as 61.2 with a point is stored as the number 61.2.
    EXPECT_DOUBLE_EQ(datenmodul()
                         .einzelwert(QStringLiteral("select STGEWN from starter where STWKNR = 1 and STSTNR = 123"))
                         .toDouble(),
                     61.2);

    // The printed form of the card.
    l = cli({QStringLiteral("weighin"), QStringLiteral("--tournament"), QStringLiteral("1"),
             QStringLiteral("--start-number"), QStringLiteral("45.2"), QStringLiteral("--weight"),
             QStringLiteral("51,0")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // A comma in the input is accepted as well. The whole weight 51 is printed with one decimal,
    // as 51,0.
    EXPECT_EQ(l.out, QStringLiteral("45;BRAUN;Anna;U18W;-52;51,0\n"));
}

// The class comes from the weight as typed, as in the window: a weight just
// above a limit is above it even when one decimal rounds it onto the limit.
TEST_P(CliWaageTest, GewichtsklasseVomGewichtWieEingegeben)
{
    const struct {
        const char *gewicht;
        const char *klasse;
    } faelle[] = {{"60", "-60"}, {"60,0", "-60"}, {"60,05", "-66"}, {"60.04", "-66"}, {"66,01", "+66"}};
    for (const auto &f : faelle) {
        const CliLauf l = cli({QStringLiteral("weighin"), QStringLiteral("--tournament"), QStringLiteral("1"),
                               QStringLiteral("--start-number"), QStringLiteral("1239"), QStringLiteral("--weight"),
                               QString::fromLatin1(f.gewicht)});
        ASSERT_EQ(l.rc, 0) << f.gewicht << l.err.toStdString();
        EXPECT_TRUE(l.out.startsWith(QStringLiteral("123;MEIER;Hans;U18;") + QString::fromLatin1(f.klasse) + u';'))
            << f.gewicht << ": " << l.out.toStdString();
        // The stored class is the same text as the one printed.
        EXPECT_EQ(datenmodul()
                      .einzelwert(QStringLiteral("select STGEWK from starter where STWKNR = 1 and STSTNR = 123"))
                      .toString(),
                  QString::fromLatin1(f.klasse))
            << f.gewicht;
    }
}

// Out of the generated list of his class only with --move; then his open
// bouts there are decided against him in the same step.
TEST_P(CliWaageTest, UmsetzenNurMitMove)
{
    // Puts 123 into a generated list for U18 -60. klasse reads his stored class; offen counts his
    // bout rows in that list that the query selects.
    ASSERT_TRUE(test::wiegen_mit_liste(datenmodul()));
    const QStringList wiegen {QStringLiteral("weighin"), QStringLiteral("--tournament"),
                              QStringLiteral("1"),       QStringLiteral("--start-number"),
                              QStringLiteral("1239"),    QStringLiteral("--weight"),
                              QStringLiteral("65")};
    auto klasse = [this] {
        return datenmodul()
            .einzelwert(QStringLiteral("select STGEWK from starter where STWKNR = 1 and STSTNR = 123"))
            .toString();
    };
    auto offen = [this] {
        return datenmodul().anzahl_Saetze(
            QStringLiteral("select WLLPOS from wk_liste where WLWKNR = 1 and WLGEWK = '-60' and WLLPOS < 1000 and "
                           "WLSTAT < 5 and (WLBLAU = 123 or WLWEIS = 123)"));
    };
    CliLauf l = cli(wiegen);
    // Without --move the call fails with rc 1 and writes nothing to stdout. Class and bouts stay
    // as they were.
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.out.isEmpty());
    EXPECT_EQ(l.err,
              QStringLiteral("MEIER, Hans steht bereits in der Wettkampfliste U18 -60 (1 Kampf entschieden, 2 "
                             "offen); in U18 -66 umsetzen nur mit --move\n"));
    EXPECT_EQ(klasse(), QStringLiteral("-60"));
    EXPECT_EQ(offen(), 2);

    // With --move the weight is stored in -66 in the same run, and the count of his open bouts in
    // -60 falls from 2 to 0.
    l = cli(wiegen + QStringList {QStringLiteral("--move")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out, QStringLiteral("123;MEIER;Hans;U18;-66;65,0\n"));
    EXPECT_EQ(klasse(), QStringLiteral("-66"));
    EXPECT_EQ(offen(), 0);
}

TEST_P(CliWaageTest, GewichtSpeichernVerweigert)
{
    struct Fall {
        const char *stnr;
        const char *gewicht;
        const char *meldung;
    };
    // Each case fails with rc 1, shows its code or text on stderr and leaves stdout empty. 1238
    // has a wrong check digit, 1008 is number 100, which is not registered, "schwer" is unreadable
    // and "0" is not a weight.
    const Fall faelle[] = {
        {"1238", "60", "(31008)"},
        {"1008", "60", "(31009)"},
        {"1239", "schwer", "(21003)"},
        {"1239", "0", "(21003)"},
        // U18W has no open top class
        {"452", "70", "Keine Gewichtsklasse für 70,0 kg in der Altersklasse U18W"},
    };
    for (const Fall &f : faelle) {
        const CliLauf l = cli({QStringLiteral("weighin"), QStringLiteral("--tournament"), QStringLiteral("1"),
                               QStringLiteral("--start-number"), QString::fromLatin1(f.stnr),
                               QStringLiteral("--weight"), QString::fromLatin1(f.gewicht)});
        EXPECT_EQ(l.rc, 1) << f.stnr;
        EXPECT_TRUE(l.err.contains(QString::fromUtf8(f.meldung))) << l.err.toStdString();
        EXPECT_TRUE(l.out.isEmpty());
    }
    // Only one starter of tournament 1 has a weight, the one already weighed in the test data, so
    // no refused call wrote anything.
    EXPECT_EQ(
        datenmodul().einzelwert(QStringLiteral("select count(*) from starter where STWKNR = 1 and STGEWN > 0")).toInt(),
        1);
    // A missing option is a wrong call.
    EXPECT_EQ(cli({QStringLiteral("weighin"), QStringLiteral("--tournament"), QStringLiteral("1"),
                   QStringLiteral("--start-number"), QStringLiteral("1239")})
                  .rc,
              2);
}

TEST_P(CliWaageTest, NochNichtGewogene)
{
    CliLauf l = cli(
        {QStringLiteral("weighin"), QStringLiteral("missing"), QStringLiteral("--tournament"), QStringLiteral("1")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // Each unweighed starter is listed as number;name;first name;age class;club;federation.
    // Starter 9 has no club row, so his last two fields are empty.
    EXPECT_EQ(l.out,
              QStringLiteral("123;MEIER;Hans;U18;JC Mitte;BE\n9;OHNECLUB;Max;U18;;\n45;BRAUN;Anna;U18W;TSV "
                             "Nord;HH\n"));
    // The age-class filter ignores case: "u18w" selects U18W.
    l = cli({QStringLiteral("weighin"), QStringLiteral("missing"), QStringLiteral("--tournament"), QStringLiteral("1"),
             QStringLiteral("--age-class"), QStringLiteral("u18w")});
    EXPECT_EQ(l.out, QStringLiteral("45;BRAUN;Anna;U18W;TSV Nord;HH\n"));
    // An unknown tournament fails with rc 1 instead of printing an empty list.
    l = cli(
        {QStringLiteral("weighin"), QStringLiteral("missing"), QStringLiteral("--tournament"), QStringLiteral("5")});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Wettkampf 5 nicht gefunden")));
}

TEST_P(CliWaageTest, WaageLesen)
{
    Waagensimulator waage;
    // The CLI opens the simulator's slave side, so the simulator must be ready first.
    ASSERT_TRUE(waage.bereit());
    // A short timer keeps the silent second reading brief.
    schreibeIni(QStringLiteral("[waage]\nserial=/dev/obitrack-keine-waage\nmin=15\nmax=150\ntimeout=100\ntimer=2\n"));
    // The first request gets 72,46 kg. The second gets an empty answer, so the scale stays silent
    // for it.
    waage.antworten({Waagensimulator::antwort("72,46"), QByteArray()});
    // --port stands for the INI's serial.
    CliLauf l = cli({QStringLiteral("scale"), QStringLiteral("read"), QStringLiteral("--port"), waage.port()});
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    // 72,46 is printed rounded to one decimal: 72,5.
    EXPECT_EQ(l.out, QStringLiteral("72,5\n"));
    l = cli({QStringLiteral("scale"), QStringLiteral("read"), QStringLiteral("--port"), waage.port()});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.out.isEmpty());
    EXPECT_EQ(l.err, QStringLiteral("Keine Daten von Waage empfangen (31034)\n"));
    // Without --port the INI's device is used, and that device does not exist.
    l = cli({QStringLiteral("scale"), QStringLiteral("read")});
    EXPECT_EQ(l.rc, 1);
    EXPECT_EQ(l.err, QStringLiteral("Schnittstelle nicht initialisiert (31033)\n"));
}

// Instantiates each TEST_P of the fixture for each database engine.
OBITRACK_AUF_BEIDEN_DATENBANKEN(CliWaageTest);

} // namespace
