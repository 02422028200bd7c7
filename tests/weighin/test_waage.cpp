// The scale reader: the answer protocol on its own, the settings, and whole
// readings against a scale simulated on a pseudo-terminal.
#include "support/testbasis.h"
#include "support/waagensimulator.h"

#include "core/konfig.h"
#include "weighin/waage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace obi;
using obi::test::Waagensimulator;

namespace {

// ---- The answer on its own --------------------------------------------------

struct AntwortFall {
    const char *bytes;
    bool vollstaendig;
    const char *zahl;
};

class AntwortTest : public ::testing::TestWithParam<AntwortFall>
{
};

TEST_P(AntwortTest, SammelnUndZahlNehmen)
{
    const AntwortFall &f = GetParam();
    Antwortsammler s;
    bool fertig = false;
    QByteArray antwort;
    for (const char c : QByteArray(f.bytes)) {
        if (s.zeichen_empfangen(c)) {
            fertig = true;
            antwort = s.text();
            break; // the reader stops at the first complete answer
        }
    }
    EXPECT_EQ(fertig, f.vollstaendig) << f.bytes;
    if (fertig) {
        EXPECT_EQ(zahl_aus_antwort(antwort), QString::fromLatin1(f.zahl)) << f.bytes;
    }
}

INSTANTIATE_TEST_SUITE_P(Waage, AntwortTest,
                         ::testing::Values(AntwortFall {"W  72,5 kg", true, "72,5"},
                                           // bytes before the first W and after kg do not count
                                           AntwortFall {"\x02\x1b"
                                                        "abcW   72,5 kg\r\nW 99,9 kg",
                                                        true, "72,5"},
                                           // a second W starts the answer again
                                           AntwortFall {"W  12,0 W  72,5 kg", true, "72,5"},
                                           // a point is not collected: 72.5 becomes 725
                                           AntwortFall {"W  72.5 kg", true, "725"},
                                           // a minus sign is not collected either
                                           AntwortFall {"W  -3,5 kg", true, "3,5"},
                                           AntwortFall {"W72,5kg", true, "72,5"}, AntwortFall {"W    kg", true, ""},
                                           // nothing before a W, and no end without kg
                                           AntwortFall {"  72,5 kg", false, ""}, AntwortFall {"W  72,5 k", false, ""}));

TEST(GewichtLesen, KommaPunktUndUnlesbares)
{
    EXPECT_DOUBLE_EQ(gewicht_lesen(QStringLiteral("72,46")).value_or(-1), 72.46);
    EXPECT_DOUBLE_EQ(gewicht_lesen(QStringLiteral("725")).value_or(-1), 725.0);
    EXPECT_FALSE(gewicht_lesen(QString()));
    EXPECT_FALSE(gewicht_lesen(QStringLiteral(",")));
    EXPECT_FALSE(gewicht_lesen(QStringLiteral("1,2,3")));
}

// ---- Settings and readings ----------------------------------------------------

class WaageTest : public obi::test::ObiTest
{
protected:
    void SetUp() override
    {
        ObiTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_waage.bereit());
    }
    void TearDown() override
    {
        setze_ini_pfad(QString());
        ObiTest::TearDown();
    }

    // An INI whose section waage holds these lines.
    void ini(const QString &waage)
    {
        const QString pfad = m_dir.filePath(QStringLiteral("obitrack.ini"));
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((QStringLiteral("[waage]\n") + waage).toUtf8());
        f.close();
        setze_ini_pfad(pfad);
    }
    // The simulated scale with a short wait and the default tolerance.
    void simulator_ini(const QString &zusatz = {})
    {
        ini(QStringLiteral("serial=") + m_waage.port() + QStringLiteral("\nmin=15\nmax=150\ntimeout=100\ntimer=3\n")
            + zusatz);
    }
    Waagenergebnis lesen() { return auslesen_waage(waage_einstellungen()); }

    QTemporaryDir m_dir;
    Waagensimulator m_waage;
};

TEST_F(WaageTest, EinstellungenMitStandardwerten)
{
    ini(QStringLiteral("serial=COM3\nmin=20\nmax=120\ntimeout=50\ntimer=30\nauto=1\nstabil=1\n"));
    Waageneinstellungen e = waage_einstellungen();
    EXPECT_EQ(e.serial, QStringLiteral("COM3"));
    EXPECT_EQ(e.min, 20);
    EXPECT_EQ(e.max, 120);
    EXPECT_EQ(e.timeout, 50);
    EXPECT_EQ(e.timer, 30);
    EXPECT_TRUE(e.automatisch);
    EXPECT_TRUE(e.stabil);
    EXPECT_FALSE(e.ini_fehler);

    // The first bad key ends the reading: it and the ones after keep their defaults.
    ini(QStringLiteral("serial=COM3\nmin=20\nmax=viel\ntimeout=50\ntimer=30\n"));
    e = waage_einstellungen();
    EXPECT_TRUE(e.ini_fehler);
    EXPECT_EQ(e.min, 20);
    EXPECT_EQ(e.max, 150);
    EXPECT_EQ(e.timeout, 100);
    EXPECT_EQ(e.timer, 10);
    EXPECT_FALSE(e.automatisch);
    EXPECT_FALSE(e.stabil);

    // A missing key counts as an error as well.
    ini(QStringLiteral("serial=COM3\n"));
    e = waage_einstellungen();
    EXPECT_TRUE(e.ini_fehler);
    EXPECT_EQ(e.min, 15);
}

struct LesungFall {
    const char *antwort; // nullptr: the scale stays silent
    const char *gewicht;
    int meldung;
};

class WaageLesung : public WaageTest, public ::testing::WithParamInterface<LesungFall>
{
};

TEST_P(WaageLesung, EineAnfrageEineAntwort)
{
    const LesungFall &f = GetParam();
    simulator_ini();
    if (f.antwort)
        m_waage.antworten({QByteArray(f.antwort)});
    const Waagenergebnis r = lesen();
    EXPECT_EQ(r.gewicht, QString::fromUtf8(f.gewicht)) << f.antwort;
    EXPECT_EQ(r.meldungen, f.meldung ? QList<int> {f.meldung} : QList<int> {}) << f.antwort;
    EXPECT_EQ(m_waage.anfragen(), 1);
}

INSTANTIATE_TEST_SUITE_P(Waage, WaageLesung,
                         ::testing::Values(LesungFall {"W  72,5 kg\r\n", "72,5", 0},
                                           // rounded to one decimal
                                           LesungFall {"W  72,46 kg\r\n", "72,5", 0},
                                           // below min and above max
                                           LesungFall {"W  12,0 kg\r\n", "", 31035},
                                           LesungFall {"W 151,0 kg\r\n", "", 31035},
                                           // the limits themselves are accepted
                                           LesungFall {"W  15,0 kg\r\n", "15,0", 0},
                                           LesungFall {"W 150,0 kg\r\n", "150,0", 0},
                                           // a decimal point: 725 is outside
                                           LesungFall {"W  72.5 kg\r\n", "", 31035},
                                           LesungFall {"\x06\x02junkW  72,5 kg\r\ntrailing", "72,5", 0},
                                           LesungFall {"W  12,0 W  72,5 kg", "72,5", 0},
                                           // no answer within timer tenths of a second
                                           LesungFall {nullptr, "", 31034},
                                           // an answer without kg never ends
                                           LesungFall {"W  72,5 k", "", 31034}));

TEST_F(WaageTest, AntwortOhneZifferWirdGemeldet)
{
    simulator_ini();
    m_waage.antworten({QByteArrayLiteral("W    kg\r\n")});
    const Waagenergebnis r = lesen();
    EXPECT_TRUE(r.gewicht.isEmpty());
    EXPECT_TRUE(r.meldungen.isEmpty());
    EXPECT_EQ(r.hinweis, QStringLiteral("Wiegedaten nicht lesbar: W    kg"));
}

TEST_F(WaageTest, FehlenderPortGibt31033)
{
    ini(QStringLiteral("serial=/dev/obitrack-keine-waage\nmin=15\nmax=150\ntimeout=100\ntimer=3\n"));
    EXPECT_EQ(lesen().meldungen, QList<int> {31033});
    ini(QStringLiteral("min=15\nmax=150\ntimeout=100\ntimer=3\n"));
    EXPECT_EQ(lesen().meldungen, QList<int> {31033});
    EXPECT_EQ(m_waage.anfragen(), 0);
}

TEST_F(WaageTest, IniFehlerWirdGemeldetUndDieLesungLaeuftMitStandardwerten)
{
    ini(QStringLiteral("serial=") + m_waage.port() + QStringLiteral("\nmin=zwanzig\n"));
    m_waage.antworten({Waagensimulator::antwort("16,0")});
    const Waagenergebnis r = lesen();
    EXPECT_EQ(r.meldungen, QList<int> {19904});
    EXPECT_EQ(r.gewicht, QStringLiteral("16,0")); // min stays 15
}

TEST_F(WaageTest, PortWirdNachJederLesungFreigegeben)
{
    simulator_ini();
    m_waage.antworten({Waagensimulator::antwort("70,0"), QByteArray(), Waagensimulator::antwort("71,0")});
    EXPECT_EQ(lesen().gewicht, QStringLiteral("70,0"));
    EXPECT_EQ(lesen().meldungen, QList<int> {31034});
    // The late answer of the silent reading would be stale; only the new one counts.
    EXPECT_EQ(lesen().gewicht, QStringLiteral("71,0"));
    EXPECT_EQ(m_waage.anfragen(), 3);
}

TEST_F(WaageTest, StabilNimmtErstZweiGleicheAntworten)
{
    simulator_ini(QStringLiteral("stabil=1\n"));
    m_waage.antworten({Waagensimulator::antwort("5,0"), Waagensimulator::antwort("48,5"),
                       Waagensimulator::antwort("72,4"), Waagensimulator::antwort("72,5"),
                       Waagensimulator::antwort("72,5")});
    Waagenergebnis r = lesen();
    EXPECT_EQ(r.gewicht, QStringLiteral("72,5"));
    EXPECT_TRUE(r.meldungen.isEmpty());
    EXPECT_EQ(m_waage.anfragen(), 5);

    // A scale that streams: several answers in one go.
    m_waage.antworten(
        {Waagensimulator::antwort("30,0") + Waagensimulator::antwort("66,1") + Waagensimulator::antwort("66,1")});
    r = lesen();
    EXPECT_EQ(r.gewicht, QStringLiteral("66,1"));

    // Steady outside the tolerance.
    m_waage.antworten({Waagensimulator::antwort("160,0"), Waagensimulator::antwort("160,0")});
    EXPECT_EQ(lesen().meldungen, QList<int> {31035});

    // Never steady within timer: no weight, and the reason says so.
    m_waage.antworten(
        {Waagensimulator::antwort("70,0"), Waagensimulator::antwort("71,0"), Waagensimulator::antwort("70,0")});
    r = lesen();
    EXPECT_TRUE(r.gewicht.isEmpty());
    EXPECT_TRUE(r.meldungen.isEmpty());
    EXPECT_EQ(r.hinweis, QStringLiteral("Gewicht nicht stabil - bitte erneut wiegen"));
}

TEST_F(WaageTest, LesungBlockiertDieEreignisschleifeNichtUndUeberlapptNicht)
{
    simulator_ini();
    Waagenleser leser;
    QList<Waagenergebnis> ergebnisse;
    QEventLoop schleife;
    QObject::connect(&leser, &Waagenleser::fertig, &schleife, [&](const Waagenergebnis &r) {
        ergebnisse << r;
        schleife.quit();
    });
    int takte = 0;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, &schleife, [&] { ++takte; });
    takt.start(10);

    ASSERT_TRUE(leser.starten(waage_einstellungen()));
    EXPECT_TRUE(leser.laeuft());
    EXPECT_FALSE(leser.starten(waage_einstellungen())); // one reading at a time
    EXPECT_TRUE(ergebnisse.isEmpty()); // never from within starten()
    schleife.exec();
    EXPECT_GT(takte, 3); // the loop kept running while the scale stayed silent
    ASSERT_EQ(ergebnisse.size(), 1);
    EXPECT_EQ(ergebnisse.first().meldungen, QList<int> {31034});
    EXPECT_FALSE(leser.laeuft());
    EXPECT_EQ(m_waage.anfragen(), 1);

    // An aborted reading reports nothing.
    m_waage.antworten({Waagensimulator::antwort("70,0")});
    ASSERT_TRUE(leser.starten(waage_einstellungen()));
    leser.abbrechen();
    QTimer::singleShot(400, &schleife, &QEventLoop::quit);
    schleife.exec();
    EXPECT_EQ(ergebnisse.size(), 1);
}

} // namespace
