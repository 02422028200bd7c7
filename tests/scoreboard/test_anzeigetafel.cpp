// Rules and clocks of the scoreboard, driven by a clock stepped by hand.
#include "scoreboard/anzeigetafel.h"

#include "support/testbasis.h"

#include <QRandomGenerator>
#include <QStringList>

#include <set>
#include <string>

using namespace obi;
using namespace obi::test;

namespace {

// Wires the board to a clock that only moves when takt.vor is called. The callbacks count
// fight-end signals and collect every protocol entry for the checks.
class TafelTest : public ObiTest
{
protected:
    void SetUp() override
    {
        ObiTest::SetUp();
        tafel.bei_signal = [this] {
            ++signale;
        };
        tafel.bei_protokoll = [this](const ProtokollEintrag &p) {
            protokoll.append(p);
        };
    }

    // A fight of the given length under the given rules; the clock stands.
    void kampf(int sekunden, const Regeln &r = {})
    {
        if (tafel.laeuft())
            tafel.kampfende(Seite::Keine); // loading alone keeps a running clock running
        AnzeigeParameter p;
        p.regeln = r;
        // The rules reach the board through the parameters before the fight data is loaded.
        tafel.setze_parameter(p);
        KampfDaten k;
        k.name_b = QStringLiteral("Blau, Anna");
        k.name_w = QStringLiteral("Weiss, Berta");
        k.ak = QStringLiteral("U18w");
        k.gewk = QStringLiteral("-52");
        k.kampfzeit = sekunden;
        tafel.kampf_setzen(k);
    }

    // Advances the clock in timer steps of 100 ms.
    void sek(double s)
    {
        // Adding 0.5 rounds the product to whole milliseconds. For example, 3.05 × 1000 is just
        // below 3050 as a double and would otherwise become 3049.
        qint64 ms = qint64(s * 1000 + 0.5);
        while (ms > 0) {
            // The board sees a tick after each step of at most 100 ms. For example, 1.1 s becomes
            // 11 ticks.
            const qint64 schritt = qMin<qint64>(ms, 100);
            takt.vor(schritt);
            ms -= schritt;
            tafel.tick();
        }
    }

    // Runs a script: key names, "+S" for seconds, "korrektur N".
    void spiel(const QString &skript)
    {
        // Words are split at spaces. A word that is not a known key name fails the test and prints
        // that word.
        for (const QString &roh : skript.split(u' ', Qt::SkipEmptyParts)) {
            if (roh.startsWith(u'+')) {
                sek(roh.mid(1).toDouble());
                continue;
            }
            const auto t = taste_aus_name(roh);
            ASSERT_TRUE(t.has_value()) << roh.toStdString();
            tafel.taste(*t);
        }
    }

    HandTakt takt;
    Anzeigetafel tafel {takt};
    int signale = 0;
    QVector<ProtokollEintrag> protokoll;
};

// Turns a QString into a std::string so that gtest can print it in failure messages and
// comparisons.
std::string s(const QString &t)
{
    return t.toStdString();
}

} // namespace

// ---- Clock ------------------------------------------------------------------

TEST_F(TafelTest, ZehnMinutenZufaelligesStartenUndStoppenZaehltOhneDrift)
{
    // With 3600 s of fight time the clock cannot run out during the 600 s of the loop.
    kampf(3600);
    // A fixed seed keeps the random run the same on every test run.
    QRandomGenerator zufall(4711);
    qint64 gelaufen = 0;
    qint64 verstrichen = 0;
    // Each round runs for 1 to 8999 ms in steps of 1 to 249 ms, then stops and pauses for up to
    // 2999 ms with a single tick. Only the running time may count.
    while (verstrichen < 600'000) {
        // Running for a random time, in uneven steps like a busy event loop.
        tafel.taste(Taste::Uhr);
        ASSERT_TRUE(tafel.laeuft());
        qint64 lauf = zufall.bounded(1, 9000);
        gelaufen += lauf;
        verstrichen += lauf;
        while (lauf > 0) {
            const qint64 schritt = qMin<qint64>(lauf, zufall.bounded(1, 250));
            takt.vor(schritt);
            lauf -= schritt;
            tafel.tick();
        }
        tafel.taste(Taste::Uhr);
        ASSERT_FALSE(tafel.laeuft());
        const qint64 pause = zufall.bounded(0, 3000);
        takt.vor(pause);
        verstrichen += pause;
        tafel.tick();
    }
    // A second counts once more than 1000 ms have passed: R ms show (R - 1) / 1000 seconds.
    EXPECT_EQ(tafel.kampfzeit_verstrichen(), (gelaufen - 1) / 1000);
    // Makes sure the clock really ran for a meaningful share of the 600 s.
    EXPECT_GT(gelaufen, 200'000);
}

TEST_F(TafelTest, StoppGenauAufDerSekundeVerliertSieNicht)
{
    kampf(240);
    tafel.taste(Taste::Uhr);
    sek(1.0); // the tick at exactly 1000 ms does not count yet
    EXPECT_EQ(tafel.zeit_text(), u"4:00");
    // Stopping and starting again keeps the 1000 ms already run, so one more millisecond is enough
    // to count the second.
    tafel.taste(Taste::Uhr);
    tafel.taste(Taste::Uhr);
    takt.vor(1);
    tafel.tick();
    EXPECT_EQ(tafel.zeit_text(), u"3:59");
}

TEST_F(TafelTest, ZeitanzeigeUndKorrektur)
{
    // 725 s shows as 12:05, and ZeitPlus adds one second.
    kampf(725);
    EXPECT_EQ(tafel.zeit_text(), u"12:05");
    tafel.taste(Taste::ZeitPlus);
    EXPECT_EQ(tafel.restzeit(), 726);
    kampf(1);
    // Two steps down from 1 s stop at 0:00 and do not go negative.
    tafel.taste(Taste::ZeitMinus);
    tafel.taste(Taste::ZeitMinus);
    EXPECT_EQ(tafel.zeit_text(), u"0:00");
}

TEST_F(TafelTest, RegulaereZeitEndetWaehrendEinesHaltegriffs)
{
    kampf(10);
    // The regular 10 s end while the hold-down is running, so the clock keeps going and the fight
    // stays open.
    spiel(QStringLiteral("start +5 osaekomi-blau +6"));
    EXPECT_EQ(tafel.zeit_text(), u"0:00");
    EXPECT_TRUE(tafel.laeuft());
    EXPECT_TRUE(tafel.kampf_offen());
    // Released: the next whole second ends the fight by the scores (none).
    spiel(QStringLiteral("toketa +1.1"));
    EXPECT_FALSE(tafel.laeuft());
    EXPECT_FALSE(tafel.kampf_offen());
    EXPECT_EQ(tafel.sieger(), Seite::Keine);
    EXPECT_EQ(signale, 1);
}

TEST_F(TafelTest, HaltegriffNachZeitablaufErreichtIppon)
{
    kampf(10);
    // The hold-down from 5 s runs to 25 for ippon. The result time stays at 0:10, the regular
    // length, although 35 s passed.
    spiel(QStringLiteral("start +5 osaekomi-weiss +30"));
    EXPECT_EQ(tafel.hg_text(), u"25");
    EXPECT_EQ(tafel.ippon(Seite::W), 1);
    EXPECT_EQ(tafel.sieger(), Seite::W);
    EXPECT_FALSE(tafel.laeuft());
    const KampfErgebnis e = tafel.ergebnis();
    EXPECT_EQ(e.wertung, u"10");
    EXPECT_EQ(e.zeit, u"0:10");
}

TEST_F(TafelTest, HaltegriffBei0Uhr0OeffnetDenKampf)
{
    kampf(5);
    // The fight of 5 s is over after 6.1 s. Starting a hold-down then reopens it and gives back
    // one second, unlike in golden score further below.
    spiel(QStringLiteral("start +6.1"));
    ASSERT_FALSE(tafel.kampf_offen());
    tafel.taste(Taste::HaltegriffB);
    EXPECT_TRUE(tafel.kampf_offen());
    EXPECT_TRUE(tafel.laeuft());
    EXPECT_EQ(tafel.restzeit(), 1);
    sek(1.1);
    EXPECT_EQ(tafel.zeit_text(), u"0:00");
    EXPECT_TRUE(tafel.kampf_offen()); // the hold-down keeps the fight going
}

TEST_F(TafelTest, Waza2IpponGrenzen)
{
    Regeln r;
    r.waza2ippon = true;
    kampf(240, r);
    // With one waza-ari the hold-down ends at haltegriff_waza with the second one.
    spiel(QStringLiteral("start waza-blau osaekomi-blau +20.1"));
    EXPECT_EQ(tafel.waza(Seite::B), 2);
    EXPECT_EQ(tafel.hg_text(), u"20");
    EXPECT_EQ(tafel.sieger(), Seite::B);
    // Without one it runs to haltegriff_ippon.
    kampf(240, r);
    // Without an earlier waza-ari, 20 s of hold-down do not decide, and the fight stays open until
    // 25.
    spiel(QStringLiteral("start osaekomi-blau +20.1"));
    EXPECT_TRUE(tafel.kampf_offen());
    sek(5);
    EXPECT_EQ(tafel.ippon(Seite::B), 1);
    EXPECT_EQ(tafel.hg_text(), u"25");
    // Two waza-ari by key end the fight too.
    kampf(240, r);
    spiel(QStringLiteral("start +10 waza-weiss +5 waza-weiss"));
    EXPECT_EQ(tafel.sieger(), Seite::W);
    EXPECT_EQ(tafel.ergebnis().zeit, u"0:14"); // the 15th second is not counted before 15.1 s
}

TEST_F(TafelTest, HalterWechselNurUnterZehnSekunden)
{
    kampf(240);
    // Switching the holder at 5 s moves the count, still 05, to white. At 10 s a switch is
    // refused.
    spiel(QStringLiteral("start osaekomi-blau +5.1 osaekomi-weiss"));
    EXPECT_EQ(tafel.haltegriff_seite(), Seite::W);
    EXPECT_EQ(tafel.hg_text(), u"05");
    spiel(QStringLiteral("+5 osaekomi-blau"));
    EXPECT_EQ(tafel.hg_text(), u"10");
    EXPECT_EQ(tafel.haltegriff_seite(), Seite::W);
}

TEST_F(TafelTest, HaltegriffStehtMitDerUhrUndSichertDenAltenWert)
{
    kampf(240);
    // Start toggles the clock. The hold-down runs 3.5 s, stands during the 10 s stop, then runs
    // 0.6 s more: 4.1 s shows as 04.
    spiel(QStringLiteral("start osaekomi-blau +3.5 start +10 start +0.6"));
    EXPECT_EQ(tafel.hg_text(), u"04");
    // A new hold-down for the other side saves the old value and its side.
    spiel(QStringLiteral("toketa osaekomi-weiss"));
    EXPECT_EQ(tafel.hg_save_text(), u"04");
    EXPECT_EQ(tafel.hg_save_seite(), Seite::B);
    spiel(QStringLiteral("osaekomi-loeschen"));
    EXPECT_EQ(tafel.hg_text(), u"00");
    EXPECT_EQ(tafel.hg_save_text(), u"");
}

TEST_F(TafelTest, VierterShidoIstHansokuMakeUndRuecknahmeZaehltVonH)
{
    kampf(240);
    // Three shidos leave the fight open. The fourth turns into H and gives ippon to the opponent.
    spiel(QStringLiteral("start +10 shido-blau shido-blau shido-blau"));
    EXPECT_EQ(tafel.shido_text(Seite::B), u"3");
    EXPECT_TRUE(tafel.kampf_offen());
    spiel(QStringLiteral("shido-blau"));
    EXPECT_EQ(tafel.shido_text(Seite::B), u"H");
    EXPECT_EQ(tafel.ippon(Seite::W), 1);
    EXPECT_EQ(tafel.sieger(), Seite::W);
    EXPECT_FALSE(tafel.kampf_offen());
    EXPECT_EQ(tafel.ergebnis().wertung, u"10");

    // Taking back from H returns to 3 shidos and removes both the win and the closed state.
    spiel(QStringLiteral("minus-shido-blau"));
    EXPECT_EQ(tafel.shido_text(Seite::B), u"3");
    EXPECT_TRUE(tafel.kampf_offen());
    EXPECT_EQ(tafel.sieger(), Seite::Keine);
}

TEST_F(TafelTest, HansokuMakeOhneIpponFuerDenGegner)
{
    kampf(240);
    // A direct hansoku-make decides for blue without counting an ippon for blue, yet the result
    // still reads 10.
    spiel(QStringLiteral("start +3 hansoku-weiss"));
    EXPECT_EQ(tafel.shido_text(Seite::W), u"H");
    EXPECT_EQ(tafel.ippon(Seite::B), 0);
    EXPECT_EQ(tafel.sieger(), Seite::B);
    EXPECT_EQ(tafel.ergebnis().wertung, u"10");
}

TEST_F(TafelTest, StrafenRelevanzImGoldenScore)
{
    // Each case is a 5 s fight, golden score after 5.2 s and a shido 3 s later, under the given
    // strafen_relevanz.
    struct Fall {
        int relevanz;
        QString skript;
        Seite sieger;
        bool offen;
    };
    // With relevance 0 a shido never decides. With 1, golden score ends as soon as one side has
    // more shidos, so blue's shido only evens out white's earlier one. 2 decides as well.
    const Fall faelle[] = {
        {0, QStringLiteral("start +5.2 golden-score start +3 shido-blau"), Seite::Keine, true},
        {1, QStringLiteral("start +5.2 golden-score start +3 shido-blau"), Seite::W, false},
        {1, QStringLiteral("start shido-weiss +5.2 golden-score start +3 shido-blau"), Seite::Keine, true},
        {1, QStringLiteral("start shido-weiss +5.2 golden-score start +3 shido-blau shido-blau"), Seite::W, false},
        {2, QStringLiteral("start +5.2 golden-score start +3 shido-weiss"), Seite::B, false},
    };
    for (const Fall &f : faelle) {
        Regeln r;
        r.strafen_relevanz = f.relevanz;
        kampf(5, r);
        spiel(f.skript);
        EXPECT_TRUE(tafel.golden_score());
        EXPECT_EQ(tafel.sieger(), f.sieger) << f.relevanz << ' ' << s(f.skript);
        EXPECT_EQ(tafel.kampf_offen(), f.offen) << f.relevanz << ' ' << s(f.skript);
    }
}

TEST_F(TafelTest, EndeDerRegulaerenZeitBeiGleichstand)
{
    Regeln r;
    r.strafen_relevanz = 2;
    kampf(5, r);
    // With relevance 2 the extra shido also breaks the yuko tie at the end of regular time, and
    // white wins by 01.
    spiel(QStringLiteral("start yuko-blau yuko-weiss shido-blau +5.2"));
    EXPECT_EQ(tafel.sieger(), Seite::W);
    EXPECT_EQ(tafel.ergebnis().wertung, u"01");
    EXPECT_EQ(tafel.ergebnis().zeit, u"0:05");

    // Under the default rules the tie stays without a winner, and the second fight end gives the
    // second signal.
    kampf(5);
    spiel(QStringLiteral("start yuko-blau yuko-weiss shido-blau +5.2"));
    EXPECT_EQ(tafel.sieger(), Seite::Keine);
    EXPECT_FALSE(tafel.kampf_offen());
    EXPECT_EQ(signale, 2);
    spiel(QStringLiteral("start golden-score"));
    EXPECT_TRUE(tafel.golden_score());
    EXPECT_TRUE(tafel.kampf_offen());
    spiel(QStringLiteral("start +7.1 waza-weiss"));
    EXPECT_EQ(tafel.sieger(), Seite::W);
    const KampfErgebnis e = tafel.ergebnis();
    EXPECT_EQ(e.wertung, u"07");
    EXPECT_EQ(e.zeit, u"0:12"); // 5 s regular time and 7 s golden score
}

TEST_F(TafelTest, GoldenScoreNurBei0Uhr0)
{
    kampf(60);
    // Golden score is refused while regular time remains.
    tafel.taste(Taste::GoldenScore);
    EXPECT_FALSE(tafel.golden_score());
}

TEST_F(TafelTest, PunktemodusMitMaxPunkteNullBeendetJedeTaste)
{
    Regeln r;
    // With max_punkte 0 the first key already ends the fight, and the board names white as winner.
    r.punktemodus = true;
    r.max_punkte = 0;
    kampf(240, r);
    tafel.taste(Taste::Uhr);
    EXPECT_FALSE(tafel.kampf_offen());
    EXPECT_EQ(tafel.sieger(), Seite::W);
}

TEST_F(TafelTest, PunktemodusZaehltPunkteUndStrafpunkte)
{
    Regeln r;
    r.punktemodus = true;
    r.punkte_ippon = 100;
    r.punkte_waza = 10;
    r.punkte_yuko = 5;
    r.punkte_shido = {1, 2, 3, 4, 9};
    r.max_punkte = 200;
    kampf(240, r);
    // Blue has 100 + 10 + 5 = 115, plus 1 + 2 from white's first and second shido, which makes
    // 118. The yuko field shows the 8 beyond ippon and waza.
    spiel(QStringLiteral("start ippon-blau waza-blau yuko-blau shido-weiss shido-weiss"));
    EXPECT_EQ(tafel.punkte(Seite::B), 118);
    EXPECT_EQ(tafel.ippon_text(Seite::B), u"1");
    EXPECT_EQ(tafel.waza_text(Seite::B), u"1");
    EXPECT_EQ(tafel.yuko_text(Seite::B), u"8");
    EXPECT_EQ(tafel.shido_text(Seite::W), u"2");
    // Removing white's second shido takes back its 2 points: 116.
    spiel(QStringLiteral("minus-shido-weiss"));
    EXPECT_EQ(tafel.punkte(Seite::B), 116);
    // 216 points pass max_punkte, and the result shows 200.
    spiel(QStringLiteral("ippon-blau"));
    EXPECT_EQ(tafel.sieger(), Seite::B);
    EXPECT_EQ(tafel.ergebnis().wertung, u"200");
}

TEST_F(TafelTest, SiegerVonHandBeiLaufenderUhr)
{
    kampf(5);
    // A winner set by hand closes the fight but does not stop the clock, and Space cannot stop it
    // then.
    spiel(QStringLiteral("start +1 waza-weiss sieger-blau"));
    EXPECT_EQ(tafel.sieger(), Seite::B);
    EXPECT_FALSE(tafel.kampf_offen());
    EXPECT_TRUE(tafel.laeuft());
    spiel(QStringLiteral("start"));
    EXPECT_TRUE(tafel.laeuft()); // Space cannot stop it while the fight is closed
    // When the time runs out, the decision by the scores, white's waza-ari, replaces the hand-set
    // winner.
    sek(5);
    EXPECT_FALSE(tafel.laeuft());
    EXPECT_EQ(tafel.sieger(), Seite::W); // the decision by the scores replaces it
}

TEST_F(TafelTest, LadenBeiLaufenderUhr)
{
    kampf(240);
    // Loading a fight while the clock runs keeps it running with the new time and clears the
    // scores of the previous fight.
    spiel(QStringLiteral("start +30 yuko-blau"));
    KampfDaten k;
    k.kampfzeit = 180;
    k.name_b = QStringLiteral("Neu, Nina");
    tafel.kampf_setzen(k);
    EXPECT_TRUE(tafel.laeuft());
    EXPECT_EQ(tafel.restzeit(), 180);
    EXPECT_EQ(tafel.yuko(Seite::B), 0);
    EXPECT_TRUE(tafel.kampf_offen());
}

TEST_F(TafelTest, ProtokollZeileAuchAmEndeDesBereichs)
{
    kampf(240);
    // The second ippon-blau cannot raise the count above 1, yet it still writes a protocol line.
    // 12000 ms show as 11 s, because (12000 − 1) / 1000 = 11.
    spiel(QStringLiteral("start +12 ippon-blau oeffnen ippon-blau"));
    ASSERT_EQ(protokoll.size(), 2);
    EXPECT_EQ(protokoll[1].code, u"lbl_I_b");
    EXPECT_EQ(protokoll[1].aenderung, 1);
    EXPECT_EQ(protokoll[1].sekunden, 11);
    EXPECT_EQ(tafel.ippon(Seite::B), 1);
    // Taking back a waza-ari that is already 0 still logs −1.
    spiel(QStringLiteral("minus-waza-weiss"));
    EXPECT_EQ(protokoll.last().code, u"lbl_W_W");
    EXPECT_EQ(protokoll.last().aenderung, -1);
}

TEST_F(TafelTest, VerletzungskreuzeLaufenImKreis)
{
    kampf(240);
    QStringList gesehen;
    // Each press moves the count 0 → 1 → 2 → 0, so four presses give 1,2,0,1.
    for (int i = 0; i < 4; ++i) {
        tafel.taste(Taste::KreuzW);
        gesehen << QString::number(tafel.kreuze(Seite::W));
    }
    EXPECT_EQ(gesehen.join(u','), u"1,2,0,1");
    EXPECT_EQ(tafel.kreuz_text(Seite::W, 1), u"+");
    EXPECT_EQ(tafel.kreuz_text(Seite::W, 2), u"");
}

TEST_F(TafelTest, RuecknahmeOeffnetUndVerbirgtSieger)
{
    kampf(240);
    // Taking back the deciding ippon reopens the fight and hides the winner.
    spiel(QStringLiteral("start +20 ippon-weiss"));
    EXPECT_FALSE(tafel.kampf_offen());
    spiel(QStringLiteral("minus-ippon-weiss"));
    EXPECT_TRUE(tafel.kampf_offen());
    EXPECT_EQ(tafel.sieger(), Seite::Keine);
}

// ---- Rules in force since 2025 ------------------------------------------------------

TEST_F(TafelTest, Regeln2025)
{
    struct Fall {
        const char *name;
        QString skript;
        Seite sieger;
        QString wertung;
        QString zeit;
    };
    // Times follow the whole-second rule. For example, 75 s show 1:14, and a golden score of 600 +
    // 10 s after the regular 4:00 shows 14:10.
    const Fall faelle[] = {
        {"Yuko allein entscheidet", QStringLiteral("start +10 yuko-blau +231"), Seite::B, QStringLiteral("05"),
         QStringLiteral("4:00")},
        {"Yuko werden nie Waza-ari", QStringLiteral("start yuko-blau yuko-blau yuko-blau waza-weiss +241"), Seite::W,
         QStringLiteral("07"), QStringLiteral("4:00")},
        {"Zweiter Waza-ari ist Ippon", QStringLiteral("start +30 waza-blau +30.1 waza-blau"), Seite::B,
         QStringLiteral("10"), QStringLiteral("1:00")},
        {"Ippon beendet", QStringLiteral("start +75 ippon-weiss"), Seite::W, QStringLiteral("10"),
         QStringLiteral("1:14")},
        {"Dritter Shido ist Hansoku-make", QStringLiteral("start +50 shido-weiss shido-weiss shido-weiss"), Seite::B,
         QStringLiteral("10"), QStringLiteral("0:49")},
        {"Shidos entscheiden keine regulaere Zeit", QStringLiteral("start shido-weiss shido-weiss +241"), Seite::Keine,
         QStringLiteral("01"), QStringLiteral("4:00")},
        {"Haltegriff 5 s ist Yuko", QStringLiteral("start osaekomi-blau +6 toketa +240"), Seite::B,
         QStringLiteral("05"), QStringLiteral("4:00")},
        {"Haltegriff 10 s ist Waza-ari", QStringLiteral("start osaekomi-weiss +12 toketa +240"), Seite::W,
         QStringLiteral("07"), QStringLiteral("4:00")},
        {"Haltegriff 20 s ist Ippon", QStringLiteral("start +9 osaekomi-blau +20.1"), Seite::B, QStringLiteral("10"),
         QStringLiteral("0:29")},
        {"Waza-ari und Haltegriff 10 s", QStringLiteral("start waza-weiss osaekomi-weiss +10.1"), Seite::W,
         QStringLiteral("10"), QStringLiteral("0:10")},
        {"Golden Score durch Haltegriff 5 s", QStringLiteral("start +241 golden-score start +3 osaekomi-weiss +5.2"),
         Seite::W, QStringLiteral("05"), QStringLiteral("4:08")},
        {"Golden Score ohne Zeitgrenze, Shido entscheidet nicht",
         QStringLiteral("start +241 golden-score start +600 shido-blau +10 yuko-blau"), Seite::B, QStringLiteral("05"),
         QStringLiteral("14:10")},
        {"Shidos gelten im Golden Score weiter",
         QStringLiteral("start shido-weiss shido-weiss +241 golden-score start +20 shido-weiss"), Seite::B,
         QStringLiteral("10"), QStringLiteral("4:20")},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // kampf stops a running clock first, so each case starts from a standing 4:00.
        kampf(240, regeln_ijf2025());
        spiel(f.skript);
        const KampfErgebnis e = tafel.ergebnis();
        EXPECT_EQ(e.sieger, f.sieger);
        EXPECT_EQ(s(e.wertung), s(f.wertung));
        EXPECT_EQ(s(e.zeit), s(f.zeit));
        // A fight with a winner must have stopped the clock.
        if (f.sieger != Seite::Keine) {
            EXPECT_FALSE(tafel.laeuft());
        }
    }
}

TEST_F(TafelTest, Regeln2025HaltegriffOhneStufenBleibtBeimAltenVerhalten)
{
    // The 2025 set without hold-down stages: 12 s of hold-down give neither yuko nor waza-ari.
    Regeln r = regeln_ijf2025();
    r.haltegriff_stufen = false;
    kampf(240, r);
    spiel(QStringLiteral("start osaekomi-blau +12 toketa"));
    EXPECT_EQ(tafel.yuko(Seite::B), 0);
    EXPECT_EQ(tafel.waza(Seite::B), 0);
}

TEST_F(TafelTest, VerborgeneWertungenEntscheidenNie)
{
    // A score the board does not show must not decide a fight.
    Regeln klassisch;
    klassisch.ohne_yuko = true;
    Regeln ijf = regeln_ijf2025();
    ijf.ohne_yuko = true;
    Regeln punkte;
    punkte.punktemodus = true;
    punkte.punkte_yuko = 1;
    punkte.punkte_waza = 5;
    punkte.max_punkte = 10;
    punkte.ohne_yuko = true;
    struct Fall {
        const char *name;
        Regeln regeln;
        QString skript;
        Seite sieger;
        QString wertung;
    };
    const Fall faelle[] = {
        {"Yuko-Taste ohne Yuko", klassisch, QStringLiteral("start yuko-blau +241"), Seite::Keine, QStringLiteral("01")},
        {"Golden Score: Yuko-Taste beendet nicht", klassisch,
         QStringLiteral("start +241 golden-score start +3 yuko-weiss +2 waza-blau"), Seite::B, QStringLiteral("07")},
        {"Haltegriffstufe Yuko entfällt", ijf, QStringLiteral("start osaekomi-blau +6 toketa +240"), Seite::Keine,
         QStringLiteral("01")},
        {"Golden Score: Haltegriff bis Waza-ari", ijf,
         QStringLiteral("start +241 golden-score start +3 osaekomi-weiss +10.2"), Seite::W, QStringLiteral("07")},
        {"Punktemodus: Yuko zählt nicht", punkte, QStringLiteral("start yuko-blau +241"), Seite::Keine,
         QStringLiteral("01")},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        kampf(240, f.regeln);
        spiel(f.skript);
        // In every case no yuko is counted and blue has no points, even after a yuko key or a 6 s
        // hold-down.
        EXPECT_EQ(tafel.yuko(Seite::B), 0);
        EXPECT_EQ(tafel.yuko(Seite::W), 0);
        EXPECT_EQ(tafel.punkte(Seite::B), 0);
        const KampfErgebnis e = tafel.ergebnis();
        EXPECT_EQ(e.sieger, f.sieger);
        if (f.sieger != Seite::Keine) {
            EXPECT_EQ(s(e.wertung), s(f.wertung));
        }
    }
}

TEST_F(TafelTest, GoldenScoreHaltegriffBei0Uhr0StartetDieUhr)
{
    // Unlike regular time at 0:00, starting a hold-down in golden score starts the clock without
    // adding a second, and the clock counts up: 3.05 s show 0:03.
    kampf(5);
    spiel(QStringLiteral("start +5.1 golden-score"));
    ASSERT_TRUE(tafel.golden_score());
    ASSERT_FALSE(tafel.laeuft());
    tafel.taste(Taste::HaltegriffB);
    EXPECT_TRUE(tafel.laeuft());
    EXPECT_TRUE(tafel.kampf_offen());
    EXPECT_EQ(tafel.restzeit(), 0); // no second is added
    sek(3.05);
    EXPECT_EQ(tafel.haltegriff_zeit(), 3);
    EXPECT_EQ(tafel.zeit_text(), QStringLiteral("0:03"));
}

TEST_F(TafelTest, PunktemodusShidoRuecknahmeNachHansokuMakeAendertNichts)
{
    Regeln r;
    r.punktemodus = true;
    r.max_punkte = 10;
    kampf(240, r);
    // After hansoku-make in points mode, taking back a shido changes neither the shidos shown, nor
    // the winner, nor the closed state.
    spiel(QStringLiteral("start +10 hansoku-blau"));
    ASSERT_EQ(tafel.sieger(), Seite::W);
    const QString shido = tafel.shido_text(Seite::B);
    spiel(QStringLiteral("minus-shido-blau"));
    EXPECT_FALSE(tafel.kampf_offen());
    EXPECT_EQ(tafel.sieger(), Seite::W);
    EXPECT_EQ(tafel.shido_text(Seite::B), shido);
}

// A loader without a database: no fight to give, maybe a class for the mat.
class MattenQuelle final : public Kampfquelle
{
public:
    // Records which class was asked for, so tests can tell whether Ctrl+N reached the loader. It
    // gives a fight only when one is set.
    bool kampf_laden(const QString &ak, const QString &gewk, bool, KampfDaten &k) override
    {
        gefragt = ak + u' ' + gewk;
        if (!fight)
            return false;
        k = *fight;
        return true;
    }
    bool kampf_laden_nummer(const QString &, const QString &, int, KampfDaten &) override { return false; }
    // The class assigned to the mat, or none.
    std::optional<std::pair<QString, QString>> klasse_der_matte() override { return klasse; }
    void regeln_anwenden(const QString &, Regeln &, int &) override { }
    // Collects each written result so the test can count them.
    void ergebnis_schreiben(const KampfErgebnis &e) override { ergebnisse.append(e); }
    void protokoll_schreiben(const KampfErgebnis &, const ProtokollEintrag &) override { }
    void protokoll_loeschen(const QString &, const QString &, int) override { }

    std::optional<std::pair<QString, QString>> klasse;
    std::optional<KampfDaten> fight;
    QString gefragt;
    QVector<KampfErgebnis> ergebnisse;
};

TEST_F(TafelTest, StrgNOhneGewichtsklasseSagtWasFehlt)
{
    // With no class loaded and none assigned to the mat, Ctrl+N shows a hint naming the mat and
    // never asks the loader.
    MattenQuelle q;
    tafel.quelle = &q;
    AnzeigeParameter p;
    p.matte = QStringLiteral("M1");
    tafel.setze_parameter(p);
    tafel.defaults();
    tafel.taste(Taste::NaechsterKampf);
    erwarteText(QStringLiteral("Strg+K wählt einen Kampf aus, oder der Matte \"M1\" in der Mattenbelegung"));
    EXPECT_TRUE(q.gefragt.isEmpty());

    // The mat got its class since: Ctrl+N takes it.
    q.klasse = std::pair {QStringLiteral("U18w"), QStringLiteral("-52")};
    KampfDaten k;
    k.ak = QStringLiteral("U18w");
    k.gewk = QStringLiteral("-52");
    k.lpos = 3;
    k.name_b = QStringLiteral("Blau, Anna");
    k.name_w = QStringLiteral("Weiss, Berta");
    k.kampfzeit = 240;
    q.fight = k;
    tafel.taste(Taste::NaechsterKampf);
    EXPECT_EQ(s(q.gefragt), "U18w -52");
    EXPECT_EQ(tafel.kampf().lpos, 3);
    EXPECT_TRUE(angezeigt().isEmpty());

    // Ctrl+E writes the result and keeps the class for the next Ctrl+N.
    spiel(QStringLiteral("start ippon-blau ergebnis"));
    ASSERT_EQ(q.ergebnisse.size(), 1);
    EXPECT_EQ(tafel.kampf().lpos, 0);
    EXPECT_EQ(s(tafel.kampf().gewk), "-52");
    q.klasse.reset();
    q.gefragt.clear();
    tafel.taste(Taste::NaechsterKampf);
    EXPECT_EQ(s(q.gefragt), "U18w -52");
}

// ---- Extras ---------------------------------------------------------------------------

TEST_F(TafelTest, FusenGachiNachDreissigSekunden)
{
    kampf(240);
    // The countdown is 30 s. After 10 s, 10000 ms count as (10000 − 1) / 1000 = 9 s, so 21 remain.
    spiel(QStringLiteral("fusen-weiss +10"));
    EXPECT_EQ(tafel.fusen_seite(), Seite::W);
    EXPECT_EQ(tafel.fusen_rest(), 21);
    // After 30.2 s in all, blue wins by fusen-gachi, the result reads 10 at 0:00, and one signal
    // is given.
    spiel(QStringLiteral("+20.2"));
    EXPECT_EQ(tafel.sieger(), Seite::B);
    EXPECT_EQ(tafel.entscheidungsart(), Entscheidungsart::Fusen);
    const KampfErgebnis e = tafel.ergebnis();
    EXPECT_EQ(e.wertung, u"10");
    EXPECT_EQ(e.zeit, u"0:00");
    EXPECT_EQ(signale, 1);

    // Pressed again the fighter arrived; a running clock ends the countdown too.
    kampf(240);
    // Pressing the same side again ends the countdown, and so does starting the clock. Either way,
    // 40 s later there is no winner.
    spiel(QStringLiteral("fusen-blau +5 fusen-blau +40"));
    EXPECT_EQ(tafel.sieger(), Seite::Keine);
    spiel(QStringLiteral("fusen-blau start +40"));
    EXPECT_EQ(tafel.sieger(), Seite::Keine);
    EXPECT_EQ(tafel.fusen_seite(), Seite::Keine);
}

TEST_F(TafelTest, DritterArztbesuchIstKikenGachi)
{
    kampf(240);
    AnzeigeParameter p = tafel.parameter();
    p.arzt_max = 3;
    tafel.setze_parameter(p);
    // Under arzt_max 3, two doctor visits leave the fight open, and the third gives kiken-gachi to
    // white at 0:29.
    spiel(QStringLiteral("start +30 arzt-blau arzt-blau"));
    EXPECT_TRUE(tafel.kampf_offen());
    spiel(QStringLiteral("arzt-blau"));
    EXPECT_EQ(tafel.sieger(), Seite::W);
    EXPECT_EQ(tafel.entscheidungsart(), Entscheidungsart::Kiken);
    EXPECT_EQ(tafel.ergebnis().wertung, u"10");
    EXPECT_EQ(tafel.ergebnis().zeit, u"0:29");
    // Taking back the third visit reopens the fight with a count of 2.
    spiel(QStringLiteral("minus-arzt-blau"));
    EXPECT_TRUE(tafel.kampf_offen());
    EXPECT_EQ(tafel.arzt(Seite::B), 2);
}

TEST_F(TafelTest, JedesEreignisKannZurueckgenommenWerden)
{
    kampf(240);
    // Three events: waza-ari, shido, yuko. The numbering starts at 1, so event 2 is the shido.
    spiel(QStringLiteral("start +10 waza-blau +10 shido-weiss +10 yuko-blau"));
    ASSERT_EQ(tafel.ereignisse().size(), 3);
    protokoll.clear();
    // Taking back one event changes only its own count and logs a single −1 line.
    EXPECT_TRUE(tafel.zuruecknehmen(2));
    EXPECT_EQ(tafel.shido(Seite::W), 0);
    EXPECT_EQ(tafel.waza(Seite::B), 1);
    EXPECT_EQ(tafel.yuko(Seite::B), 1);
    ASSERT_EQ(protokoll.size(), 1);
    EXPECT_EQ(protokoll[0].code, u"lbl_S_W");
    EXPECT_EQ(protokoll[0].aenderung, -1);
    EXPECT_FALSE(tafel.zuruecknehmen(2)); // only once

    // The fourth shido's ippon goes with it; the fight re-opens.
    spiel(QStringLiteral("shido-weiss shido-weiss shido-weiss shido-weiss"));
    ASSERT_EQ(tafel.sieger(), Seite::B);
    // The korrektur key takes back the fourth shido together with the ippon it gave.
    spiel(QStringLiteral("korrektur"));
    EXPECT_EQ(tafel.shido_text(Seite::W), u"3");
    EXPECT_EQ(tafel.ippon(Seite::B), 0);
    EXPECT_TRUE(tafel.kampf_offen());
    EXPECT_EQ(tafel.sieger(), Seite::Keine);

    // Taking back an early event leaves a later decision standing.
    spiel(QStringLiteral("ippon-blau"));
    // Taking back event 1, the first waza-ari, keeps the later ippon and its win.
    EXPECT_TRUE(tafel.zuruecknehmen(1));
    EXPECT_EQ(tafel.sieger(), Seite::B);
    EXPECT_EQ(tafel.waza(Seite::B), 0);
}

// ---- Keys -------------------------------------------------------------------------------

TEST(Tasten, TastaturUndNamen)
{
    struct Fall {
        int taste;
        bool shift, ctrl;
        std::optional<Taste> erwartet;
    };
    // A shift or ctrl that the table does not expect, as with Space or S, gives no key.
    const Fall faelle[] = {
        {Qt::Key_Plus, false, false, Taste::KreuzB},         {Qt::Key_Asterisk, true, false, Taste::KreuzB},
        {Qt::Key_NumberSign, false, true, Taste::KreuzW},    {Qt::Key_Space, false, false, Taste::Uhr},
        {Qt::Key_Space, true, false, std::nullopt},          {Qt::Key_1, false, false, Taste::IpponB},
        {Qt::Key_Exclam, true, false, Taste::IpponBZurueck}, {Qt::Key_Exclam, true, true, Taste::IpponBZurueck},
        {Qt::Key_Equal, true, false, Taste::ShidoWZurueck},  {Qt::Key_section, true, false, Taste::YukoBZurueck},
        {Qt::Key_F1, false, true, Taste::HansokuB},          {Qt::Key_F12, true, true, Taste::HansokuW},
        {Qt::Key_F5, false, false, Taste::HaltegriffB},      {Qt::Key_F5, false, true, Taste::FusenB},
        {Qt::Key_S, false, true, Taste::GoldenScore},        {Qt::Key_S, false, false, std::nullopt},
        {Qt::Key_N, false, true, Taste::NaechsterKampf},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(taste_aus_tastendruck(f.taste, f.shift, f.ctrl), f.erwartet) << f.taste;
    EXPECT_EQ(taste_aus_tastendruck(Qt::Key_1, false, false, true), std::nullopt);
    // Every key's name reads back as the same key.
    for (const Taste t : alle_tasten())
        EXPECT_EQ(taste_aus_name(tasten_name(t)), t);
    EXPECT_EQ(taste_aus_name(QStringLiteral("gibtsnicht")), std::nullopt);
}

TEST(Tasten, EineTabelleFuerAlleTasten)
{
    // The table must hold each enum value once, with a unique name, a combination text, a Qt key
    // and, where present, a unique button. tasten_info must point into this same table.
    const auto tabelle = tastentabelle();
    // Every key once: Zuschauer is the last of the enum.
    EXPECT_EQ(tabelle.size(), size_t(int(Taste::Zuschauer) + 1));
    std::set<int> tasten;
    std::set<std::string> namen, knoepfe;
    for (const TastenInfo &e : tabelle) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(tasten.insert(int(e.taste)).second);
        EXPECT_TRUE(namen.insert(e.name).second);
        EXPECT_NE(std::string(e.kombination), std::string());
        EXPECT_NE(e.qt_taste, 0);
        EXPECT_EQ(tasten_info(e.taste), &e);
        if (e.knopf) {
            EXPECT_TRUE(knoepfe.insert(e.knopf).second);
            EXPECT_EQ(taste_fuer_knopf(QLatin1String(e.knopf)), e.taste);
        }
        // The combination the table names gives the key back.
        const bool shift = e.umschalter == Umschalter::umschalt || e.umschalter == Umschalter::strg_umschalt;
        const bool ctrl = e.umschalter == Umschalter::strg || e.umschalter == Umschalter::strg_beliebig
            || e.umschalter == Umschalter::strg_umschalt;
        EXPECT_EQ(taste_aus_tastendruck(e.qt_taste, shift, ctrl), e.taste);
        if (e.qt_taste2 != 0) {
            EXPECT_EQ(taste_aus_tastendruck(e.qt_taste2, true, ctrl), e.taste);
        }
    }
}
