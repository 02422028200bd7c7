#include "support/dbtest.h"

#include "competition/kampf.h"
#include "competition/listengenerierung.h"
#include "competition/streichung.h"
#include "streichung_testdaten.h"

#include <gtest/gtest.h>

using namespace obi;
using obi::test::DbTest;
using obi::test::streichung_ak;
using obi::test::streichung_gk;

namespace {

struct Kampf {
    int pos = 0;
    int blau = 0;
    int weis = 0;
    int sieger = 0;
    int status = 0;
    QString wertung, zeit, text;
    int del = 0;
};

class Streichung : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(test::streichung_testdaten(datenmodul()));
    }

    // The bouts of the round robin, by position.
    QVector<Kampf> kaempfe()
    {
        QVector<Kampf> k;
        auto q = datenmodul().abfrage(
            QStringLiteral("select WLLPOS, WLBLAU, WLWEIS, WLSTNR, WLSTAT, WLWRTG, WLZEIT, WLTEXT, WLDEL "
                           "from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLLPOS < 1000 "
                           "order by WLLPOS"),
            {streichung_ak, streichung_gk});
        while (q && q->next())
            k.append({q->value(0).toInt(), q->value(1).toInt(), q->value(2).toInt(), q->value(3).toInt(),
                      q->value(4).toInt(), q->value(5).toString(), q->value(6).toString(), q->value(7).toString(),
                      q->value(8).toInt()});
        return k;
    }
    QVariant status(int stnr)
    {
        return datenmodul().einzelwert(QStringLiteral("select STSTAT from starter where STWKNR = 1 and STSTNR = ?"),
                                       {stnr});
    }
    StreichungStarter starter(int stnr)
    {
        const auto s = streichung_lesen(1, QString::number(stnr));
        EXPECT_TRUE(s.has_value()) << stnr;
        return s.value_or(StreichungStarter {});
    }
};

TEST_P(Streichung, LiestTeilnehmerMitVerein)
{
    const auto s = streichung_lesen(1, QStringLiteral("1"));
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->stnr, 1);
    EXPECT_EQ(s->akid, QStringLiteral("U18"));
    EXPECT_EQ(s->gewk, QStringLiteral("-60"));
    EXPECT_EQ(s->name, QStringLiteral("MEIER"));
    EXPECT_EQ(s->vnam, QStringLiteral("Hans"));
    EXPECT_EQ(s->vename, QStringLiteral("JC Mitte"));
    EXPECT_EQ(s->veverb, QStringLiteral("BE"));
    EXPECT_EQ(s->stat, QStringLiteral("0"));
    EXPECT_EQ(s->text, QStringLiteral("Knie"));
    // A status without value shows 0.
    EXPECT_EQ(starter(2).stat, QStringLiteral("0"));
}

TEST_P(Streichung, NichtGefunden)
{
    // Unknown number, no integer, lot without club row, another tournament.
    for (const char *stnr : {"99", "", "1a", "x", "5", "-1"})
        EXPECT_FALSE(streichung_lesen(1, QString::fromLatin1(stnr)).has_value()) << stnr;
    EXPECT_FALSE(streichung_lesen(2, QStringLiteral("1")).has_value());

    const StreichungErgebnis e = streichung_speichern(1, 99, QStringLiteral("11"));
    EXPECT_EQ(e.meldung, 3014);
}

TEST_P(Streichung, PruefungLiestZiffernDesStatusfelds)
{
    const StreichungStarter s = starter(1);
    struct Fall {
        const char *eingabe;
        const char *code;
        const char *bezeichnung;
        int meldung;
    };
    const Fall faelle[] = {
        {"x12", "12", "disqualifiziert", 0},
        {"11", "11", "verletzt", 0},
        {" 1 1", "11", "verletzt", 0},
        {"", "0", "Aktiv", 0},
        {"abc", "0", "Aktiv", 0},
        {"011", "11", "verletzt", 0},
        // "1" begins two keys and is none itself.
        {"1", "1", "", 21005},
        {"99", "99", "", 21005},
        {"99999999999999999999", "999999999999999999", "", 21005},
    };
    for (const Fall &f : faelle) {
        const StreichungPruefung p = streichung_pruefen(1, s, QString::fromLatin1(f.eingabe));
        EXPECT_EQ(p.meldung, f.meldung) << f.eingabe;
        EXPECT_EQ(p.code, QString::fromLatin1(f.code)) << f.eingabe;
        EXPECT_EQ(p.bezeichnung, QString::fromLatin1(f.bezeichnung)) << f.eingabe;
    }
}

TEST_P(Streichung, UnbekannterCodeWirdNichtGespeichert)
{
    const StreichungErgebnis e = streichung_speichern(1, 1, QStringLiteral("13"));
    EXPECT_EQ(e.meldung, 21005);
    EXPECT_EQ(status(1).toInt(), 0);
    for (const Kampf &k : kaempfe())
        EXPECT_EQ(k.status, 1) << k.pos;
}

TEST_P(Streichung, OhneOffenenKampfNichtAktiv)
{
    // No list in the participant's class.
    EXPECT_EQ(streichung_pruefen(1, starter(4), QStringLiteral("11")).meldung, 31054);
    EXPECT_EQ(streichung_speichern(1, 4, QStringLiteral("11")).meldung, 31054);
    EXPECT_EQ(status(4).toInt(), 0);

    // All bouts of participant 3 already decided.
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("update wk_liste set WLSTAT = 5, WLSTNR = 3 where WLWKNR = 1 and WLLPOS < 1000 "
                       "and (WLBLAU = 3 or WLWEIS = 3)")));
    EXPECT_EQ(streichung_pruefen(1, starter(3), QStringLiteral("0")).meldung, 31054);
    EXPECT_EQ(streichung_speichern(1, 3, QStringLiteral("12")).meldung, 31054);
    EXPECT_EQ(status(3).toInt(), 0);
    // The others still have their bout against each other.
    EXPECT_EQ(streichung_pruefen(1, starter(1), QStringLiteral("12")).meldung, 0);
}

TEST_P(Streichung, VerletztEntscheidetBeideOffenenKaempfe)
{
    const StreichungErgebnis e = streichung_speichern(1, 1, QStringLiteral("11"));
    EXPECT_EQ(e.meldung, 0);
    EXPECT_EQ(e.code, QStringLiteral("11"));
    EXPECT_EQ(e.bezeichnung, QStringLiteral("verletzt"));
    EXPECT_EQ(e.entschieden, 2);
    EXPECT_EQ(status(1).toInt(), 11);

    int mit = 0;
    for (const Kampf &k : kaempfe()) {
        if (k.blau != 1 && k.weis != 1) {
            EXPECT_EQ(k.status, 1) << k.pos; // the others' bout stays pending
            continue;
        }
        ++mit;
        EXPECT_EQ(k.status, 5) << k.pos;
        EXPECT_EQ(k.sieger, k.blau == 1 ? k.weis : k.blau) << k.pos;
        EXPECT_EQ(k.text, QStringLiteral("Verlierer war verletzt")) << k.pos;
        EXPECT_EQ(k.zeit, QStringLiteral("0:00")) << k.pos;
        EXPECT_EQ(k.wertung, QStringLiteral("10")) << k.pos;
        EXPECT_EQ(k.del, 1) << k.pos;
    }
    EXPECT_EQ(mit, 2);
}

TEST_P(Streichung, ZurueckAufNullSpeichertOhneEntscheidung)
{
    ASSERT_TRUE(
        datenmodul().Execute_SQL(QStringLiteral("update starter set STSTAT = 11 where STWKNR = 1 and STSTNR = 2")));
    EXPECT_EQ(starter(2).stat, QStringLiteral("11"));
    const StreichungErgebnis e = streichung_speichern(1, 2, QStringLiteral("0"));
    EXPECT_EQ(e.meldung, 0);
    EXPECT_EQ(e.entschieden, 0);
    EXPECT_EQ(e.bezeichnung, QStringLiteral("Aktiv"));
    EXPECT_EQ(status(2).toInt(), 0);
    for (const Kampf &k : kaempfe()) {
        EXPECT_EQ(k.status, 1) << k.pos;
        EXPECT_EQ(k.sieger, -1) << k.pos;
    }
}

TEST_P(Streichung, MisslungeneEntscheidungNimmtStreichungZurueck)
{
    // A second list type in the class: the advancement pass refuses the list,
    // so the code must not be stored without its decided bouts.
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("update wk_liste set WLLTYP = 'JGJ04' where WLWKNR = 1 and WLLPOS = 1003")));
    const StreichungErgebnis e = streichung_speichern(1, 1, QStringLiteral("11"));
    erwarteMeldung(31045);
    EXPECT_EQ(e.meldung, 19902);
    EXPECT_EQ(e.entschieden, 0);
    EXPECT_EQ(status(1).toInt(), 0);
    for (const Kampf &k : kaempfe())
        EXPECT_EQ(k.status, 1) << k.pos;
}

// Records whether a transaction was open when a message was shown.
class TiefenMelder final : public Melder
{
public:
    explicit TiefenMelder(Tdm &d)
        : m_d(d)
    {
    }
    void zeige(const QString &text, QChar, const QString &) override
    {
        gezeigt.append({text, m_d.transaktionsTiefe()});
    }
    bool frage(const QString &) override { return false; }
    QList<std::pair<QString, int>> gezeigt;

private:
    Tdm &m_d;
};

TEST_P(Streichung, TabellenmeldungErstNachDerTransaktion)
{
    // 2 beats 3; the withdrawal of 1 then completes the table.
    int pos = 0;
    for (const Kampf &k : kaempfe())
        if (k.blau != 1 && k.weis != 1)
            pos = k.pos;
    ASSERT_GT(pos, 0);
    ASSERT_TRUE(schreibe_kampf(1, streichung_ak, streichung_gk, pos,
                               {2, 3, QStringLiteral("07"), QStringLiteral("2:10"), QString()}));

    TiefenMelder m(datenmodul());
    setze_melder(&m);
    const StreichungErgebnis e = streichung_speichern(1, 1, QStringLiteral("12"));
    setze_melder(&testMelder());
    EXPECT_EQ(e.meldung, 0);
    EXPECT_EQ(e.entschieden, 2);
    ASSERT_EQ(m.gezeigt.size(), 1);
    EXPECT_TRUE(m.gezeigt.at(0).first.endsWith(QStringLiteral("(310)"))) << m.gezeigt.at(0).first.toStdString();
    EXPECT_EQ(m.gezeigt.at(0).second, 0);
    EXPECT_EQ(status(1).toInt(), 12);
}

// A mistaken withdrawal is taken back: code 0 is accepted although the
// participant has no open bout left, and annulling the bouts it decided
// makes them pending again instead of deciding them at once.
TEST_P(Streichung, IrrtuemlicheStreichungZuruecknehmen)
{
    ASSERT_EQ(streichung_speichern(1, 1, QStringLiteral("11")).meldung, 0);
    // A walk-over annulled while the withdrawal stands is decided again.
    int pos = 0;
    for (const Kampf &k : kaempfe())
        if (k.blau == 1 || k.weis == 1)
            pos = k.pos;
    ASSERT_TRUE(storno_kampf(1, streichung_ak, streichung_gk, pos));
    for (const Kampf &k : kaempfe())
        if (k.pos == pos) {
            EXPECT_EQ(k.status, 5);
            EXPECT_EQ(k.del, 1);
        }

    EXPECT_EQ(streichung_pruefen(1, starter(1), QStringLiteral("0")).meldung, 0);
    EXPECT_EQ(streichung_pruefen(1, starter(1), QStringLiteral("12")).meldung, 31054);
    const StreichungErgebnis e = streichung_speichern(1, 1, QStringLiteral("0"));
    EXPECT_EQ(e.meldung, 0);
    EXPECT_EQ(e.entschieden, 0);
    EXPECT_EQ(status(1).toInt(), 0);
    for (const Kampf &k : kaempfe())
        if (k.blau == 1 || k.weis == 1) {
            EXPECT_EQ(k.status, 5) << k.pos; // code 0 decides and reopens nothing by itself
            ASSERT_TRUE(storno_kampf(1, streichung_ak, streichung_gk, k.pos, k.sieger));
        }
    for (const Kampf &k : kaempfe()) {
        EXPECT_EQ(k.status, 1) << k.pos;
        EXPECT_EQ(k.sieger, -1) << k.pos;
    }
    // Participant 2 lost nothing by withdrawal: no open bout, no code 0.
    ASSERT_TRUE(
        datenmodul().Execute_SQL(QStringLiteral("update wk_liste set WLSTAT = 5, WLSTNR = 3, WLDEL = 0 where "
                                                "WLWKNR = 1 and WLLPOS < 1000 and (WLBLAU = 2 or WLWEIS = 2)")));
    EXPECT_EQ(streichung_pruefen(1, starter(2), QStringLiteral("0")).meldung, 31054);
}

// The count of decided bouts includes the bouts the withdrawal decides in
// later rounds: in a double knock-out the withdrawn loser of bout 2 moves to
// the loser bracket, wins there against a bye and is decided on.
TEST_P(Streichung, EntschiedeneKaempfeMitFolgen)
{
    for (int i = 11; i <= 19; ++i)
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, STSETZ, "
                           "STSORT, STPLTZ, STSTAT) values (1, ?, 'U18', '-81', ?, 'V', 1, 0, ?, '', 0)"),
            {i, QStringLiteral("Name%1").arg(i), i}));
    QString typ = QStringLiteral("DOPPELKO16");
    ASSERT_TRUE(schreiben_liste(1, QStringLiteral("U18"), QStringLiteral("-81"), typ, false));
    auto entschieden = [&] {
        return datenmodul().anzahl_Saetze(QStringLiteral("select WLLPOS from wk_liste where WLWKNR = 1 and "
                                                         "WLGEWK = '-81' and WLLPOS < 1000 and WLSTAT = 5"));
    };
    // Nine participants: bout 2 (slots 8 and 9) is the only real first-round bout.
    const int stnr = datenmodul()
                         .einzelwert(QStringLiteral("select WLBLAU from wk_liste where WLWKNR = 1 and WLGEWK = '-81' "
                                                    "and WLLPOS = 2"))
                         .toInt();
    ASSERT_GT(stnr, 0);
    const int vorher = entschieden();
    const StreichungErgebnis e = streichung_speichern(1, stnr, QStringLiteral("11"));
    ASSERT_EQ(e.meldung, 0);
    EXPECT_EQ(e.entschieden, entschieden() - vorher);
    EXPECT_EQ(e.entschieden, 2);
}

// A participant who has left the class of his list (weighed into another
// one) counts there as withdrawn: his bouts go to the opponents, the table
// ranks without giving him a place, and the list stays usable without being
// generated again.
TEST_P(Streichung, WerDieKlasseVerlassenHatGiltAlsGestrichen)
{
    int pos = 0;
    for (const Kampf &k : kaempfe())
        if (k.blau != 1 && k.weis != 1)
            pos = k.pos;
    ASSERT_GT(pos, 0);
    ASSERT_TRUE(schreibe_kampf(1, streichung_ak, streichung_gk, pos,
                               {2, 3, QStringLiteral("07"), QStringLiteral("2:10"), QString()}));
    ASSERT_TRUE(
        datenmodul().Execute_SQL(QStringLiteral("update starter set STGEWK = '-66' where STWKNR = 1 and STSTNR = 1")));

    ASSERT_TRUE(auto_kampf(1, streichung_ak, streichung_gk));
    erwarteMeldung(310); // the table is complete
    for (const Kampf &k : kaempfe()) {
        EXPECT_EQ(k.status, 5) << k.pos;
        if (k.blau != 1 && k.weis != 1)
            continue;
        EXPECT_EQ(k.sieger, k.blau == 1 ? k.weis : k.blau) << k.pos;
        EXPECT_EQ(k.del, 1) << k.pos;
        EXPECT_EQ(k.text, QStringLiteral("Verlierer war in eine andere Gewichtsklasse umgesetzt")) << k.pos;
    }
    auto platz = [this](int stnr) {
        return datenmodul()
            .einzelwert(QStringLiteral("select STPLTZ from starter where STWKNR = 1 and STSTNR = ?"), {stnr})
            .toString();
    };
    EXPECT_EQ(platz(2), QStringLiteral("1."));
    EXPECT_EQ(platz(3), QStringLiteral("2."));
    EXPECT_EQ(platz(1), QString());
    // Printing again needs no new list: he is not counted on either side.
    QString typ;
    EXPECT_TRUE(schreiben_liste(1, streichung_ak, streichung_gk, typ, false));
    EXPECT_EQ(typ, QStringLiteral("JGJ03"));
}

// In a knock-out list the participant who left the class never fights
// again: each bout he would reach later is decided against him as soon as
// his opponent is known.
TEST_P(Streichung, WerDieKlasseVerlassenHatKaempftNichtMehr)
{
    for (int i = 11; i <= 19; ++i)
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, STSETZ, "
                           "STSORT, STPLTZ, STSTAT) values (1, ?, 'U18', '-81', ?, 'V', 1, 0, ?, '', 0)"),
            {i, QStringLiteral("Name%1").arg(i), i}));
    const QString ak = QStringLiteral("U18"), gk = QStringLiteral("-81");
    QString typ = QStringLiteral("DOPPELKO16");
    ASSERT_TRUE(schreiben_liste(1, ak, gk, typ, false));
    // Bout 2 is the only real first-round bout; its blue fighter wins it and leaves.
    auto wert = [this](const char *spalte, int pos) {
        return datenmodul()
            .einzelwert(QStringLiteral("select %1 from wk_liste where WLWKNR = 1 and WLGEWK = '-81' and WLLPOS = ?")
                            .arg(QLatin1String(spalte)),
                        {pos})
            .toInt();
    };
    const int weg = wert("WLBLAU", 2);
    ASSERT_GT(weg, 0);
    ASSERT_TRUE(
        schreibe_kampf(1, ak, gk, 2, {weg, wert("WLWEIS", 2), QStringLiteral("10"), QStringLiteral("1:00"), {}}));
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("update starter set STGEWK = '-90' where STWKNR = 1 and STSTNR = ?"), {weg}));
    ASSERT_TRUE(auto_kampf(1, ak, gk));

    // Play the list to its end; he is never a fighter of a pending bout.
    for (int runde = 0; runde < 40; ++runde) {
        auto q = datenmodul().abfrage(QStringLiteral("select WLLPOS, WLBLAU, WLWEIS from wk_liste where WLWKNR = 1 "
                                                     "and WLGEWK = '-81' and WLLPOS < 1000 and WLSTAT = 1 "
                                                     "order by WLLPOS"));
        ASSERT_TRUE(q);
        if (!q->next())
            break;
        const int pos = q->value(0).toInt(), blau = q->value(1).toInt(), weis = q->value(2).toInt();
        ASSERT_NE(blau, weg) << pos;
        ASSERT_NE(weis, weg) << pos;
        ASSERT_TRUE(schreibe_kampf(1, ak, gk, pos, {blau, weis, QStringLiteral("10"), QStringLiteral("1:00"), {}}));
    }
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral(
                  "select WLLPOS from wk_liste where WLWKNR = 1 and WLGEWK = '-81' and WLLPOS < 1000 and WLSTAT < 5")),
              0);
    // Every bout against a real opponent he had after bout 2 went to the
    // opponent by withdrawal (a bye he wins, as a withdrawn participant does).
    auto q = datenmodul().abfrage(
        QStringLiteral("select WLLPOS, WLSTNR, WLDEL from wk_liste where WLWKNR = 1 and WLGEWK = '-81' and "
                       "WLLPOS < 1000 and WLLPOS <> 2 and (WLBLAU = ? or WLWEIS = ?) and WLBLAU > 0 and WLWEIS > 0"),
        {weg, weg});
    ASSERT_TRUE(q);
    int spaeter = 0;
    while (q->next()) {
        ++spaeter;
        EXPECT_NE(q->value(1).toInt(), weg) << q->value(0).toInt();
        EXPECT_EQ(q->value(2).toInt(), 1) << q->value(0).toInt();
    }
    EXPECT_GT(spaeter, 0);
    EXPECT_EQ(datenmodul()
                  .einzelwert(QStringLiteral("select STPLTZ from starter where STWKNR = 1 and STSTNR = ?"), {weg})
                  .toString(),
              QString());
}

} // namespace

OBITRACK_AUF_BEIDEN_DATENBANKEN(Streichung);
