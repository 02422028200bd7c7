/*
 * Tests the bout engine against a database: each test inserts participants, generates a list of a
 * template type with schreiben_liste, then stores, corrects and annuls results through
 * schreibe_kampf, korrigiere_kampf, storno_kampf and auto_kampf, and checks the wk_liste rows and
 * the places in starter. The fixture reads a list as a map from list position to Bout, so whole
 * lists can be compared before and after an action. Positions below 1000 are bouts; the tests read
 * 2xxx rows as loser and repechage slots and 5xxx rows as pool places. Status 1 marks a pending
 * bout and 5 a decided one, and engine messages are checked by number with erwarteMeldung.
 */
#include "support/dbtest.h"

#include "listenvorlagen_testdaten.h"

#include "competition/kampf.h"
#include "competition/listengenerierung.h"
#include "competition/listenvorlagen.h"
#include "core/aenderungsmelder.h"
#include "core/datenbank.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <vector>

using namespace obi;
using obi::test::DbTest;
using obi::test::vorlage;

namespace {

// Tournament, age class and default weight class that every helper and test uses unless a weight
// class is passed.
const int wk = 1;
const QString ak = QStringLiteral("U18m");
const QString gk = QStringLiteral("-60");

// One wk_liste row as the tests compare it; operator== covers every field, so two maps from
// zeilen() compare whole lists.
struct Bout {
    int stnr = -1, blau = -1, weis = -1, stat = -1;
    QString wrtg, zeit, text;
    int del = 0;
    bool operator==(const Bout &o) const
    {
        return stnr == o.stnr && blau == o.blau && weis == o.weis && stat == o.stat && wrtg == o.wrtg && zeit == o.zeit
            && text == o.text && del == o.del;
    }
};

// SetUp adds one club with lot 1, and starter() gives every participant that lot, so all fighters
// come from the same club.
class Kampf : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, 1, 'JC Test', 'BY')")));
    }

    // Names are padded to four digits, e.g. stnr 7 gives "Name0007"; place is empty and status 0
    // until streichen sets a code.
    void starter(int stnr, const QString &gewk = gk)
    {
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, STSETZ, "
                           "STSORT, STPLTZ, STSTAT) values (?, ?, ?, ?, ?, ?, 1, 0, 0, '', 0)"),
            {wk, stnr, ak, gewk, QStringLiteral("Name%1").arg(stnr, 4, 10, QLatin1Char('0')), QStringLiteral("V")}));
    }
    // Inserts start numbers ab to ab + n - 1, e.g. starter_n(2, "-66", 101) gives 101 and 102.
    void starter_n(int n, const QString &gewk = gk, int ab = 1)
    {
        for (int i = ab; i < ab + n; ++i)
            starter(i, gewk);
    }
    // The type goes in as a copy the call may rewrite; the second assertion requires the list to
    // be made with exactly the requested type.
    void liste(const QString &typ, const QString &gewk = gk)
    {
        QString t = typ;
        ASSERT_TRUE(schreiben_liste(wk, ak, gewk, t, false));
        ASSERT_EQ(t, typ);
    }
    std::map<int, Bout> zeilen(const QString &gewk = gk)
    {
        std::map<int, Bout> m;
        auto q = datenmodul().abfrage(QStringLiteral("select WLLPOS, WLSTNR, WLBLAU, WLWEIS, WLSTAT, WLWRTG, WLZEIT, "
                                                     "WLTEXT, WLDEL from wk_liste where WLWKNR = ? and WLAKID = ? "
                                                     "and WLGEWK = ?"),
                                      {wk, ak, gewk});
        // A later row with the same position would overwrite the earlier one in the map.
        while (q && q->next()) {
            Bout b;
            // A NULL winner becomes -99 so it differs both from 0 (a free slot) and from -1; NULL
            // fighters become -1, which the tests read as not filled yet.
            b.stnr = q->value(1).isNull() ? -99 : q->value(1).toInt();
            b.blau = q->value(2).isNull() ? -1 : q->value(2).toInt();
            b.weis = q->value(3).isNull() ? -1 : q->value(3).toInt();
            // NULL status or deletion flag reads as 0 through toInt.
            b.stat = q->value(4).toInt();
            b.wrtg = q->value(5).toString();
            b.zeit = q->value(6).toString();
            b.text = q->value(7).toString();
            b.del = q->value(8).toInt();
            m[q->value(0).toInt()] = b;
        }
        return m;
    }
    // Rereads the whole list; a position without a row yields a default Bout with all numbers -1.
    Bout bout(int pos) { return zeilen()[pos]; }
    // Empty when no place is written; otherwise the stored text such as "1." or "3.2".
    QString platz(int stnr)
    {
        return datenmodul()
            .einzelwert(QStringLiteral("select STPLTZ from starter where STWKNR = ? and STSTNR = ?"), {wk, stnr})
            .toString();
    }
    std::map<int, QString> plaetze(const QString &gewk = gk)
    {
        std::map<int, QString> m;
        auto q = datenmodul().abfrage(
            QStringLiteral("select STSTNR, STPLTZ from starter where STWKNR = ? and STAKID = ? and STGEWK = ?"),
            {wk, ak, gewk});
        while (q && q->next())
            m[q->value(0).toInt()] = q->value(1).toString();
        return m;
    }
    // Stores a result for a pending bout: the blue or the white fighter wins.
    bool gewinnt(int pos, bool blau, const QString &wrtg = QStringLiteral("10"), const QString &gewk = gk)
    {
        // The result is built from the stored fighters, winner first: for blau false the two are
        // swapped, so schreibe_kampf gets {winner, loser, wertung, zeit, bemerkung}.
        const Bout b = zeilen(gewk)[pos];
        return schreibe_kampf(
            wk, ak, gewk, pos,
            {blau ? b.blau : b.weis, blau ? b.weis : b.blau, wrtg, QStringLiteral("2:34"), QStringLiteral("Bem")});
    }
    // Decides every pending bout with the blue fighter winning until none is left.
    int alle_blau(const QString &gewk = gk)
    {
        // Stores one result, then rereads the list and starts over, because each result can make
        // later bouts pending; ends after a pass with no pending bout and returns how many were
        // stored.
        int n = 0;
        for (bool weiter = true; weiter;) {
            weiter = false;
            for (const auto &[pos, b] : zeilen(gewk))
                if (pos < 1000 && b.stat == 1) {
                    EXPECT_TRUE(gewinnt(pos, true, QStringLiteral("10"), gewk)) << pos;
                    ++n;
                    weiter = true;
                    break;
                }
        }
        return n;
    }
    // Writes a withdrawal code into STSTAT; in these tests code 11 yields the text "Verlierer war
    // verletzt" and 12 "Verlierer war disqualifiziert".
    void streichen(int stnr, int code)
    {
        ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("update starter set STSTAT = ? where STWKNR = ? and "
                                                            "STSTNR = ?"),
                                             {code, wk, stnr}));
    }
};

TEST_P(Kampf, FreilosWirdBeiDerErstellungEntschieden)
{
    // Five participants in a sixteen-list leave free slots, which hold start number 0.
    starter_n(5);
    liste(QStringLiteral("DOPPELKO16"));
    const auto m = zeilen();
    const Listenvorlage &v = vorlage(QStringLiteral("DOPPELKO16"));
    int kampflos = 0;
    for (const Listenzeile &z : v.zeilen) {
        const Bout &b = m.at(z.pos);
        // Fighters are always the current occupants of the named positions.
        if (b.stat >= 1) {
            EXPECT_EQ(b.blau, m.at(z.blau).stnr) << z.pos;
            EXPECT_EQ(b.weis, m.at(z.weis).stnr) << z.pos;
        }
        // A bye needs both fighters filled and one of them 0; two free slots also count, and
        // std::max(0, 0) then makes 0 the winner.
        const bool freilos = b.blau >= 0 && b.weis >= 0 && (b.blau == 0 || b.weis == 0);
        EXPECT_EQ(freilos, b.stat == 5) << z.pos;
        if (freilos) {
            ++kampflos;
            EXPECT_EQ(b.stnr, std::max(b.blau, b.weis));
            EXPECT_EQ(b.text, QStringLiteral("kampflos"));
            EXPECT_EQ(b.zeit, QStringLiteral("0:00"));
            EXPECT_EQ(b.wrtg, QStringLiteral("10"));
            // The loser of a bye is the free slot, so the loser slot it feeds in the 2xxx range
            // receives 0.
            if (z.verl > 2000 && z.verl < 3000) {
                EXPECT_EQ(m.at(z.verl).stnr, 0) << "Verliererplatz " << z.verl;
            }
        }
        // A bye against an undecided bout waits.
        if ((b.blau == 0 && b.weis == -1) || (b.weis == 0 && b.blau == -1)) {
            EXPECT_EQ(b.stat, 0) << z.pos;
        }
    }
    EXPECT_GT(kampflos, 5); // two free slots meeting also decide, with winner 0
}

TEST_P(Kampf, StreichungenEntscheidenKaempfe)
{
    // Participant 1 gets code 11, participant 2 code 12 and 3 none, so every bout of the round
    // robin has a withdrawn fighter and is decided when the list is made.
    starter_n(3);
    streichen(1, 11);
    streichen(2, 12);
    liste(QStringLiteral("JGJ03"));
    const auto m = zeilen();
    for (const Listenzeile &z : vorlage(QStringLiteral("JGJ03")).zeilen) {
        const Bout &b = m.at(z.pos);
        ASSERT_EQ(b.stat, 5) << z.pos;
        EXPECT_EQ(b.del, 1);
        // Worked case: 1 against 2 goes to 1 because 2 has the higher code; 1 against 3 and 2
        // against 3 go to 3. That gives 3 two wins, 1 one and 2 none.
        const std::set<int> paar {b.blau, b.weis};
        if (paar == std::set<int> {1, 2}) {
            EXPECT_EQ(b.stnr, 1); // the higher code loses
            EXPECT_EQ(b.text, QStringLiteral("Verlierer war disqualifiziert"));
        } else {
            EXPECT_EQ(b.stnr, 3);
            EXPECT_EQ(b.text,
                      b.blau == 1 || b.weis == 1 ? QStringLiteral("Verlierer war verletzt")
                                                 : QStringLiteral("Verlierer war disqualifiziert"));
        }
    }
    // The table of three with 2, 1 and 0 wins is complete: places are written.
    erwarteMeldung(310);
    EXPECT_EQ(platz(3), QStringLiteral("1."));
    EXPECT_EQ(platz(1), QStringLiteral("2."));
    EXPECT_EQ(platz(2), QStringLiteral("3."));
}

TEST_P(Kampf, GleicherStreichcodeWeissVerliert)
{
    // The codes are set after the list exists, so auto_kampf has to decide the bout; with equal
    // codes the blue fighter is the winner.
    starter_n(2);
    liste(QStringLiteral("JGJ02"));
    streichen(1, 11);
    streichen(2, 11);
    ASSERT_TRUE(auto_kampf(wk, ak, gk));
    erwarteMeldung(310);
    const Bout b = bout(1);
    EXPECT_EQ(b.stat, 5);
    EXPECT_EQ(b.stnr, b.blau);
}

TEST_P(Kampf, FinaleGibtPlaetzeUndVerliererplatz)
{
    // Eight participants in KODT32 give two third, two fifth and two seventh places besides the
    // final's two.
    starter_n(8);
    liste(QStringLiteral("KODT32"));
    EXPECT_GT(alle_blau(), 0);
    std::multiset<QString> erwartet {QStringLiteral("1."),  QStringLiteral("2."),  QStringLiteral("3.1"),
                                     QStringLiteral("3.2"), QStringLiteral("5.1"), QStringLiteral("5.2"),
                                     QStringLiteral("7.1"), QStringLiteral("7.2")};
    std::multiset<QString> vergeben;
    for (const auto &[stnr, p] : plaetze())
        if (!p.isEmpty())
            vergeben.insert(p);
    EXPECT_EQ(vergeben, erwartet);
    for (const auto &[pos, b] : zeilen())
        if (pos < 1000) {
            // Status 0 covers bouts that never got two fighters.
            EXPECT_TRUE(b.stat == 5 || b.stat == 0) << pos; // nothing left pending
        }
}

TEST_P(Kampf, VeralteterStandWirdAbgelehnt)
{
    starter_n(2);
    liste(QStringLiteral("JGJ02"));
    // Start number 7 is not in this list, so the stored fighters do not match.
    const Bout b = bout(1);
    // Fighters that are not the bout's: someone else changed the list.
    EXPECT_FALSE(schreibe_kampf(wk, ak, gk, 1, {b.blau, 7, QStringLiteral("10"), QStringLiteral("1:00"), QString()}));
    erwarteMeldung(3005);
    EXPECT_EQ(bout(1).stat, 1);
    ASSERT_TRUE(gewinnt(1, true));
    erwarteMeldung(310);
    // The other fighter cannot win the decided bout without an annulment.
    EXPECT_FALSE(gewinnt(1, false));
    erwarteMeldung(3005);
    EXPECT_EQ(bout(1).stnr, b.blau);
}

TEST_P(Kampf, FehlendeVorlagenzeile)
{
    starter_n(2);
    liste(QStringLiteral("JGJ02"));
    // Removing the template row for position 1 leaves the engine without the row that says where
    // the winner goes; the store still succeeds and reports 3006.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("delete from listdef where LDLTYP = 'JGJ02' and LDLPOS = 1")));
    EXPECT_TRUE(gewinnt(1, true));
    erwarteMeldung(3006);
    EXPECT_EQ(bout(1).stat, 5); // the bout row itself is stored
}

TEST_P(Kampf, WertungMitNullZaehltAlsZahl)
{
    starter_n(3);
    liste(QStringLiteral("JGJ03"));
    const auto m = zeilen();
    for (const auto &[pos, b] : m)
        if (pos < 1000 && (b.blau == 1 || b.weis == 1)) {
            // Participant 1 wins both bouts with the score "07", so 1 ends with two wins and 14
            // plus points, and 2, beaten once by 1 with no result for its other bout, has 7 minus
            // points.
            ASSERT_TRUE(gewinnt(pos, b.blau == 1, QStringLiteral("07")));
        }
    const Ergebnisse e = lesen_ergebnisse(wk, 1, 9999);
    EXPECT_EQ(e.siege, 2);
    EXPECT_EQ(e.plus, 14);
    EXPECT_EQ(e.minus, 0);
    const Ergebnisse e2 = lesen_ergebnisse(wk, 2, 9999);
    EXPECT_EQ(e2.siege, 0);
    EXPECT_EQ(e2.minus, 7);
}

TEST_P(Kampf, GleicheSiegeWerdenNichtGespeichert)
{
    starter_n(3);
    liste(QStringLiteral("JGJ03"));
    // 1 beats 2, 2 beats 3, 3 beats 1: everybody has one win.
    for (const auto &[pos, b] : zeilen())
        if (pos < 1000) {
            const std::set<int> paar {b.blau, b.weis};
            // Winner by pairing: {1,2} goes to 1, {2,3} to 2 and {1,3} to 3, so every participant
            // has one win and the table cannot rank them.
            const int sieger = paar == std::set<int> {1, 2} ? 1 : paar == std::set<int> {2, 3} ? 2 : 3;
            ASSERT_TRUE(gewinnt(pos, b.blau == sieger));
        }
    erwarteMeldung(3011);
    for (const auto &[stnr, p] : plaetze())
        EXPECT_TRUE(p.isEmpty()) << stnr;
}

TEST_P(Kampf, AnnullierenBisZumFinale)
{
    starter_n(8);
    liste(QStringLiteral("KODT32"));
    alle_blau();
    const auto vorher = zeilen();
    const Listenvorlage &v = vorlage(QStringLiteral("KODT32"));
    // The champion's first bout.
    int champion = -1;
    for (const auto &[stnr, p] : plaetze())
        if (p == QStringLiteral("1."))
            champion = stnr;
    ASSERT_GT(champion, 0);
    int erster = 0;
    // Goes through the template rows in template order and skips byes, whose fighters include a 0.
    for (const Listenzeile &z : v.zeilen)
        if (vorher.at(z.pos).stat == 5 && vorher.at(z.pos).stnr == champion && vorher.at(z.pos).blau > 0
            && vorher.at(z.pos).weis > 0) {
            erster = z.pos;
            break;
        }
    ASSERT_GT(erster, 0);

    // The last argument names the winner the caller expects; AnnullierenVerweigertNeueresErgebnis
    // shows a different winner is refused.
    ASSERT_TRUE(storno_kampf(wk, ak, gk, erster, champion));
    const auto nachher = zeilen();
    EXPECT_EQ(nachher.at(erster).stat, 1);
    EXPECT_EQ(nachher.at(erster).stnr, -1);
    // The annulled bout keeps its fighters and only loses its result, status back to 1.
    EXPECT_EQ(nachher.at(erster).blau, vorher.at(erster).blau);
    EXPECT_TRUE(platz(champion).isEmpty());
    // Every later bout the champion won against a real opponent is open again,
    // the final included.
    for (const Listenzeile &z : v.zeilen)
        if (z.pos != erster && vorher.at(z.pos).stnr == champion && vorher.at(z.pos).stat == 5
            && vorher.at(z.pos).blau > 0 && vorher.at(z.pos).weis > 0) {
            EXPECT_NE(nachher.at(z.pos).stat, 5) << z.pos;
        }
    int noch_plaetze = 0;
    for (const auto &[stnr, p] : plaetze())
        if (p == QStringLiteral("1.") || p == QStringLiteral("2."))
            ++noch_plaetze;
    EXPECT_EQ(noch_plaetze, 0);

    // Played again the same way, the list ends exactly as before.
    alle_blau();
    // The replay matches because alle_blau always lets blue win and the annulled bout still holds
    // the same fighters, so the same participants reach the same bouts.
    EXPECT_EQ(zeilen(), vorher);
}

TEST_P(Kampf, AnnullierenVerweigertNeueresErgebnis)
{
    starter_n(2);
    liste(QStringLiteral("JGJ02"));
    const Bout b = bout(1);
    ASSERT_TRUE(gewinnt(1, true));
    erwarteMeldung(310);
    // The weis fighter is not the stored winner, so the annulment is refused and the bout stays
    // decided.
    EXPECT_FALSE(storno_kampf(wk, ak, gk, 1, b.weis));
    erwarteMeldung(3005);
    EXPECT_EQ(bout(1).stat, 5);
    ASSERT_TRUE(storno_kampf(wk, ak, gk, 1, b.blau));
    EXPECT_EQ(bout(1).stat, 1);
    EXPECT_TRUE(platz(b.blau).isEmpty());
}

TEST_P(Kampf, AnnullierenLoeschtProtokoll)
{
    starter_n(2);
    liste(QStringLiteral("JGJ02"));
    ASSERT_TRUE(gewinnt(1, true));
    erwarteMeldung(310);
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, "
                                                        "WPZEIT, WPTEXT, WPAKTI, WPSTAT) values (?, ?, ?, 1, 5, "
                                                        "'Ippon', '10', 0)"),
                                         {wk, ak, gk}));
    // Without a winner argument the annulment is made whatever the stored winner is, and it also
    // deletes the protocol rows of the position.
    ASSERT_TRUE(storno_kampf(wk, ak, gk, 1));
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral("select * from wk_protokoll")), 0);
    // A missing bout reports 3005 and still removes its protocol.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, "
                                                        "WPZEIT, WPTEXT, WPAKTI, WPSTAT) values (?, ?, ?, 77, 5, "
                                                        "'Ippon', '10', 0)"),
                                         {wk, ak, gk}));
    storno_kampf(wk, ak, gk, 77);
    erwarteMeldung(3005);
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral("select * from wk_protokoll")), 0);
}

TEST_P(Kampf, TrostrundeFuellenUndLeeren)
{
    starter_n(32);
    liste(QStringLiteral("KODT32"));
    const Listenvorlage &v = vorlage(QStringLiteral("KODT32"));
    // Decide everything up to the first bout that fills a repechage group.
    const Listenzeile *gruppe = nullptr;
    // Picks the lowest position whose loser goes to a repechage group (verl in the 8000s).
    for (const Listenzeile &z : v.zeilen)
        if (z.verl / 1000 == 8 && (!gruppe || z.pos < gruppe->pos))
            gruppe = &z;
    ASSERT_NE(gruppe, nullptr);
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (const auto &[pos, b] : zeilen())
            if (pos < 1000 && b.stat == 1 && pos != gruppe->pos) {
                // Plays only lower positions that do not fill a group themselves, so the chosen
                // group bout is the first group filler to be decided.
                bool vor = false; // only bouts the group bout depends on
                for (const Listenzeile &z : v.zeilen)
                    if (z.pos == pos && z.verl / 1000 != 8 && pos < gruppe->pos)
                        vor = true;
                if (vor) {
                    ASSERT_TRUE(gewinnt(pos, true));
                    weiter = true;
                    break;
                }
            }
    }
    const Bout gb = bout(gruppe->pos);
    ASSERT_EQ(gb.stat, 1);
    ASSERT_TRUE(gewinnt(gruppe->pos, true));
    const int sieger = gb.blau;
    // The hundreds digit of verl picks the group and the template header gives its size m, e.g.
    // verl 8300 gives j = 3 and slots 2301 to 2300 + m.
    const int j = gruppe->verl / 100 % 10;
    const int m = vorlage(QStringLiteral("KODT32")).kopf.trostgruppe;
    auto z = zeilen();
    // Highest slot: the loser just beaten; lower slots: earlier opponents.
    std::vector<int> gegner;
    // Walks the decided bouts from the highest position down, so gegner[0] is the loser just
    // beaten and later entries are earlier opponents of the same winner.
    for (auto it = z.rbegin(); it != z.rend(); ++it)
        if (it->first < 1000 && it->second.stat == 5 && it->second.stnr == sieger)
            gegner.push_back(it->second.blau == sieger ? it->second.weis : it->second.blau);
    for (int i = 0; i < m; ++i) {
        const int slot = 2000 + 100 * j + m - i;
        // Slot 2000 + 100j + m takes gegner[0], the next lower slot gegner[1], and so on; slots
        // with no opponent left get 0.
        EXPECT_EQ(z.at(slot).stnr, i < int(gegner.size()) ? gegner[size_t(i)] : 0) << slot;
    }
    ASSERT_TRUE(storno_kampf(wk, ak, gk, gruppe->pos));
    z = zeilen();
    for (int i = 1; i <= m; ++i)
        EXPECT_EQ(z.at(2000 + 100 * j + i).stnr, -1);
    for (const Listenzeile &l : v.zeilen) {
        // Bouts that read their fighters from slots 1 to 9 of the emptied group must lose those
        // fighters again.
        if (l.blau > 2000 + 100 * j && l.blau < 2010 + 100 * j) {
            EXPECT_EQ(z.at(l.pos).blau, -1) << l.pos;
        }
        if (l.weis > 2000 + 100 * j && l.weis < 2010 + 100 * j) {
            EXPECT_EQ(z.at(l.pos).weis, -1) << l.pos;
        }
    }
}

TEST_P(Kampf, PoolPlaetzeFuellenFinalrunde)
{
    starter_n(6);
    liste(QStringLiteral("POOL8"));
    // Six participants in POOL8; positions up to kopf.tabelle_bis are the pool bouts.
    const Listenkopf kopf = vorlage(QStringLiteral("POOL8")).kopf;
    // Lower start numbers always win: no ties in either pool.
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (const auto &[pos, b] : zeilen())
            if (pos <= kopf.tabelle_bis && b.stat == 1) {
                ASSERT_TRUE(gewinnt(pos, b.blau < b.weis));
                weiter = true;
                break;
            }
    }
    erwarteMeldung(310);
    auto z = zeilen();
    // Rows 5101 and 5201 appear only once the pools are complete; 5101 holds the participant with
    // pool place "1." (type 'P').
    ASSERT_EQ(z.count(5101), 1u);
    ASSERT_EQ(z.count(5201), 1u);
    EXPECT_EQ(lese_platz(wk, z.at(5101).stnr, QLatin1Char('P')), QStringLiteral("1."));
    // The final round names the pool place rows and is pending now.
    for (const Listenzeile &l : vorlage(QStringLiteral("POOL8")).zeilen)
        if (l.pos > kopf.tabelle_bis && l.blau > 5000 && l.weis > 5000) {
            EXPECT_EQ(z.at(l.pos).stat, 1) << l.pos;
            EXPECT_EQ(z.at(l.pos).blau, z.at(l.blau).stnr);
        }
    // Annulling the last pool bout removes pool places and the final round.
    ASSERT_TRUE(storno_kampf(wk, ak, gk, kopf.tabelle_bis));
    z = zeilen();
    for (const auto &[pos, b] : z) {
        EXPECT_LT(pos, 5000);
        if (pos > kopf.tabelle_bis && pos < 1000) {
            EXPECT_EQ(b.stat, 0) << pos;
        }
    }
}

TEST_P(Kampf, ZweiKopienSpeichernGleichzeitig)
{
    // Two copies store results for different bouts of one list at the same
    // time; the list must end as if they had been stored one after another.
    starter_n(24);
    const QString typ = QStringLiteral("KODT32");
    liste(typ);
    const DbEinstellungen e = einstellungen();
    // Each thread opens its own connection and makes it the engine's connection for that thread;
    // fehler is written only if connecting fails.
    auto spielen = [&](int kopie, QString *fehler) {
        Tdm d;
        if (!d.verbinden(e, fehler))
            return;
        Tdm::setze_thread_instanz(&d);
        // Until the list has no pending bout; a copy whose bouts are not due
        // yet waits for the other one.
        for (int runde = 0; runde < 200000; ++runde) {
            std::vector<std::pair<int, Bout>> offen;
            auto q = d.abfrage(QStringLiteral("select WLLPOS, WLBLAU, WLWEIS from wk_liste where WLWKNR = ? and "
                                              "WLAKID = ? and WLGEWK = ? and WLLPOS < 1000 and WLSTAT = 1"),
                               {wk, ak, gk});
            while (q && q->next()) {
                Bout b;
                b.blau = q->value(1).toInt();
                b.weis = q->value(2).toInt();
                offen.emplace_back(q->value(0).toInt(), b);
            }
            if (offen.empty())
                break;
            bool eigene = false;
            for (const auto &[pos, b] : offen)
                if (pos % 2 == kopie) {
                    schreibe_kampf(
                        wk, ak, gk, pos,
                        {b.blau, b.weis, QStringLiteral("10"), QStringLiteral("2:34"), QStringLiteral("Bem")});
                    eigene = true;
                }
            // Sleeping a millisecond lets the other copy store the bout this one is waiting for.
            if (!eigene)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Tdm::setze_thread_instanz(nullptr);
    };
    for (int durchgang = 0; durchgang < 3; ++durchgang) {
        QString fehler[2];
        std::thread a(spielen, 0, &fehler[0]);
        std::thread b(spielen, 1, &fehler[1]);
        a.join();
        b.join();
        ASSERT_TRUE(fehler[0].isEmpty()) << fehler[0].toStdString();
        ASSERT_TRUE(fehler[1].isEmpty()) << fehler[1].toStdString();
        // A copy may find its bout already changed by the other one: that is
        // refused (3005) and the bout comes again in its next round.
        while (!angezeigt().isEmpty())
            erwarteMeldung(3005);
        // The result of both copies is kept, the list is made again and played sequentially;
        // alle_blau also lets blue win, so rows and places must match exactly.
        const auto gleichzeitig = zeilen();
        const auto plaetze_gleichzeitig = plaetze();

        ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("delete from wk_liste")));
        ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("update starter set STPLTZ = ''")));
        liste(typ);
        alle_blau();
        EXPECT_EQ(zeilen(), gleichzeitig);
        EXPECT_EQ(plaetze(), plaetze_gleichzeitig);
        // The list is reset once more so the next pass starts from a freshly made list.
        ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("delete from wk_liste")));
        ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("update starter set STPLTZ = ''")));
        liste(typ);
    }
}

// A result that arrives after someone else decided the bout is refused,
// whatever its winner; only the very same result sent again counts as
// stored. The repechage group of the bout is filled once and stays.
TEST_P(Kampf, SpaetesErgebnisMitGleichemSiegerAbgelehnt)
{
    starter_n(32);
    liste(QStringLiteral("KODT32"));
    const Listenvorlage &v = vorlage(QStringLiteral("KODT32"));
    int viertel = 0; // the first bout that fills a repechage group
    // The first template row whose loser fills a repechage group, in template order.
    for (const Listenzeile &z : v.zeilen)
        if (z.verl / 1000 == 8) {
            viertel = z.pos;
            break;
        }
    ASSERT_GT(viertel, 0);
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (const auto &[pos, b] : zeilen())
            if (pos < viertel && b.stat == 1) {
                ASSERT_TRUE(gewinnt(pos, true));
                weiter = true;
                break;
            }
    }
    // Copy A reads the bout as pending.
    const Bout gelesen = bout(viertel);
    ASSERT_EQ(gelesen.stat, 1);

    // Copy B, on its own connection, stores the bout and the later rounds.
    Tdm b;
    QString fehler;
    ASSERT_TRUE(b.verbinden(einstellungen(), &fehler)) << fehler.toStdString();
    // Switches the engine on this thread to connection b until the reset below, so B's stores run
    // on their own connection.
    Tdm::setze_thread_instanz(&b);
    const Kampfergebnis von_b {gelesen.blau, gelesen.weis, QStringLiteral("10"), QStringLiteral("2:00"),
                               QStringLiteral("B")};
    EXPECT_TRUE(schreibe_kampf(wk, ak, gk, viertel, von_b));
    alle_blau();
    Tdm::setze_thread_instanz(nullptr);
    const auto stand = zeilen();
    const auto plaetze_stand = plaetze();
    ASSERT_EQ(stand.at(viertel).stnr, gelesen.blau);
    // The semi-final after it is decided too.
    for (const Listenzeile &z : v.zeilen)
        if (z.blau == viertel || z.weis == viertel) {
            ASSERT_EQ(stand.at(z.pos).stat, 5) << z.pos;
        }

    // A's late result with the same winner changes nothing.
    const Kampfergebnis von_a {gelesen.blau, gelesen.weis, QStringLiteral("07"), QStringLiteral("3:10"),
                               QStringLiteral("A")};
    // A differs from B only in score, time and remark, which is enough for refusal with 3005.
    EXPECT_FALSE(schreibe_kampf(wk, ak, gk, viertel, von_a));
    erwarteMeldung(3005);
    EXPECT_EQ(zeilen(), stand);
    EXPECT_EQ(plaetze(), plaetze_stand);
    // Nor does the other winner.
    EXPECT_FALSE(
        schreibe_kampf(wk, ak, gk, viertel, {gelesen.weis, gelesen.blau, von_b.wertung, von_b.zeit, von_b.bemerkung}));
    erwarteMeldung(3005);
    // B's result sent again is taken as stored.
    EXPECT_TRUE(schreibe_kampf(wk, ak, gk, viertel, von_b));
    EXPECT_EQ(zeilen(), stand);

    // A correction needs the values it replaces.
    const Kampfergebnis neu {gelesen.blau, gelesen.weis, QStringLiteral("05"), QStringLiteral("2:05"),
                             QStringLiteral("berichtigt")};
    // von_a is not the stored result, so the correction is refused; the next call passes the
    // stored values but swaps the winner, which is refused too.
    EXPECT_FALSE(korrigiere_kampf(wk, ak, gk, viertel, von_a, neu));
    erwarteMeldung(3005);
    EXPECT_EQ(zeilen(), stand);
    EXPECT_FALSE(korrigiere_kampf(wk, ak, gk, viertel, von_b,
                                  {gelesen.weis, gelesen.blau, neu.wertung, neu.zeit, neu.bemerkung}));
    erwarteMeldung(3005);
    ASSERT_TRUE(korrigiere_kampf(wk, ak, gk, viertel, von_b, neu));
    auto erwartet = stand;
    erwartet[viertel].wrtg = neu.wertung;
    erwartet[viertel].zeit = neu.zeit;
    erwartet[viertel].text = neu.bemerkung;
    EXPECT_EQ(zeilen(), erwartet);
}

// The table ranks wins before points and counts points below 1000: a score
// that could carry a participant past a win is refused, in the core.
TEST_P(Kampf, WertungInnerhalbDerTabellengrenze)
{
    starter_n(6);
    // JGJ06 with six participants gives each five table bouts, so the limit per bout is 999 / 5 =
    // 199 points: 5 x 200 = 1000 would reach the count of one win.
    liste(QStringLiteral("JGJ06"));
    int pos = 0;
    for (const auto &[p, b] : zeilen())
        if (p < 1000 && b.stat == 1) {
            pos = p;
            break;
        }
    ASSERT_GT(pos, 0);
    // Five table bouts each: 999 / 5 points at most per bout.
    EXPECT_FALSE(gewinnt(pos, true, QStringLiteral("5000")));
    erwarteMeldung(3018);
    EXPECT_FALSE(gewinnt(pos, true, QStringLiteral("200")));
    erwarteMeldung(3018);
    EXPECT_EQ(bout(pos).stat, 1);
    EXPECT_TRUE(gewinnt(pos, true, QStringLiteral("199")));

    const Bout b = bout(pos);
    // The stored result rebuilt as the old values korrigiere_kampf requires; only the score
    // changes to 1000.
    const Kampfergebnis alt {b.stnr, b.stnr == b.blau ? b.weis : b.blau, b.wrtg, b.zeit, b.text};
    Kampfergebnis neu = alt;
    neu.wertung = QStringLiteral("1000");
    EXPECT_FALSE(korrigiere_kampf(wk, ak, gk, pos, alt, neu));
    erwarteMeldung(3018);

    // Outside tables the limit is the three digits of a points total.
    starter_n(2, QStringLiteral("-66"), 101);
    // Two participants in KODT32 give a pending bout that is not in a table, where 1000 is refused
    // and 999 accepted.
    liste(QStringLiteral("KODT32"), QStringLiteral("-66"));
    for (const auto &[p, z] : zeilen(QStringLiteral("-66")))
        if (p < 1000 && z.stat == 1) {
            EXPECT_FALSE(gewinnt(p, true, QStringLiteral("1000"), QStringLiteral("-66")));
            erwarteMeldung(3018);
            EXPECT_TRUE(gewinnt(p, true, QStringLiteral("999"), QStringLiteral("-66")));
            break;
        }
}

// The engine writes with statements of its own; what it changed reaches the
// windows once, after its transaction, and a refused result reports nothing.
TEST_P(Kampf, ErgebnisWirdNachDemCommitGemeldet)
{
    starter_n(2);
    liste(QStringLiteral("JGJ02"));
    std::vector<Aenderungen> gemeldet;
    // The lambda keeps gemeldet by reference; disconnecting before the checks ensures no later
    // signal writes to it.
    const QMetaObject::Connection c = QObject::connect(&aenderungsmelder(), &Aenderungsmelder::geaendert,
                                                       [&gemeldet](Aenderungen a) { gemeldet.push_back(a); });
    const Bout b = bout(1);
    EXPECT_FALSE(schreibe_kampf(wk, ak, gk, 1, {b.blau, 7, QStringLiteral("10"), QStringLiteral("1:00"), QString()}));
    erwarteMeldung(3005);
    EXPECT_TRUE(gemeldet.empty());
    ASSERT_TRUE(gewinnt(1, true));
    erwarteMeldung(310);
    QObject::disconnect(c);
    ASSERT_EQ(gemeldet.size(), 1u);
    EXPECT_TRUE(gemeldet[0].testFlag(Aenderung::Kampfliste)); // the bout
    EXPECT_TRUE(gemeldet[0].testFlag(Aenderung::Teilnehmer)); // the places of the table
}

TEST(KampfStatus, Texte)
{
    EXPECT_EQ(kampf_status(0), QStringLiteral("noch offen"));
    EXPECT_EQ(kampf_status(1), QStringLiteral("anstehend"));
    EXPECT_EQ(kampf_status(5), QStringLiteral("entschieden"));
    // A status without a text is returned as its digits.
    EXPECT_EQ(kampf_status(9), QStringLiteral("9"));
}

} // namespace

// Instantiates the parameterized Kampf tests.
OBITRACK_AUF_BEIDEN_DATENBANKEN(Kampf);
