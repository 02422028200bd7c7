/*
 * Checks the bout-list functions against a real database: reading bouts in fighting order,
 * checking and storing results, refusing a result read before another store, the per-fighter view,
 * protocol times and replacement, and the status overview of weight classes. The Listenfuehrung
 * fixture builds on DbTest, writes one club row in SetUp and offers helpers that insert weight
 * classes and starters, generate a list through schreiben_liste and decide bouts. Each test writes
 * its own rows first, then generates a list, then calls the functions under test. The fixture's
 * TEST_P tests are instantiated by the macro at the end of the file.
 */
#include "support/dbtest.h"

#include "competition/kampf.h"
#include "competition/listenfuehrung.h"
#include "competition/listengenerierung.h"
#include "competition/uebersicht.h"
#include "core/bericht.h"
#include "core/datenbank.h"
#include "core/tdm_dienste.h"

#include <gtest/gtest.h>

using namespace obi;
using obi::test::DbTest;

namespace {

// Competition number, age class and weight class that every helper defaults to and most tests use.
const int wk = 1;
const QString ak = QStringLiteral("U18m");
const QString gk = QStringLiteral("-60");

class Listenfuehrung : public DbTest
{
protected:
    // The early return keeps the insert away from a database the base fixture skipped or failed to
    // set up; the test expecting "JC Test/BY" from kampf_verein relies on this club row.
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(sql("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, 1, 'JC Test', 'BY')"));
    }
    // Returns Execute_SQL's success flag; werte are bound to the ? placeholders in order.
    bool sql(const char *text, const QVariantList &werte = {})
    {
        return datenmodul().Execute_SQL(QString::fromUtf8(text), werte);
    }
    // Inserts one weight class of the shared competition and age class with an empty GKTEXT;
    // without a mat argument GKMATT is an empty string.
    void klasse(const QString &gewk, int sort, int stat = 0, const QString &matte = {})
    {
        ASSERT_TRUE(sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKSTAT, GKMATT, GKTEXT) "
                        "values (?, ?, ?, ?, ?, ?, '')",
                        {wk, ak, gewk, sort, stat, matte}));
    }
    // Start numbers run from ab to ab+n-1, named Name<i>. An ASSERT inside this void helper only
    // returns from the helper, so a failed insert leaves the later starters unwritten.
    void starter_n(int n, const QString &gewk = gk, int ab = 1)
    {
        for (int i = ab; i < ab + n; ++i)
            ASSERT_TRUE(sql("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, STSETZ, "
                            "STSORT, STPLTZ, STSTAT) values (?, ?, ?, ?, ?, 'V', 1, 0, 0, '', 0)",
                            {wk, i, ak, gewk, QStringLiteral("Name%1").arg(i)}));
    }
    // schreiben_liste gets a copy because it may change the type it is given; the ASSERT_EQ then
    // checks that the list was generated with the requested type.
    void liste(const QString &typ, const QString &gewk = gk)
    {
        QString t = typ;
        ASSERT_TRUE(schreiben_liste(wk, ak, gewk, t, false));
        ASSERT_EQ(t, typ);
    }
    // The stored GKSTAT of one class; with no matching row the value converts to 0.
    int gkstat(const QString &gewk)
    {
        return datenmodul()
            .einzelwert(QStringLiteral("select GKSTAT from gew_klassen where GKWKNR = ? and GKAKID = ? and GKGEWK = ?"),
                        {wk, ak, gewk})
            .toInt();
    }
    // Decides every pending bout (blue wins) until n are left open.
    void entscheiden_bis(const QString &gewk, int offen)
    {
        // The open bouts are read again each round because storing a result can fill later bouts.
        // Rows with WLSTAT below 5 are counted as open; the loop stops at offen or fewer, or when
        // no open bout is left to read, and each round lets blue win the first one.
        for (;;) {
            const auto k = kaempfe_lesen(wk, ak, gewk, true);
            ASSERT_TRUE(k);
            const int n = datenmodul().anzahl_Saetze(
                QStringLiteral("select * from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLSTAT < 5"),
                {wk, ak, gewk});
            if (n <= offen || k->isEmpty())
                return;
            ASSERT_TRUE(
                ergebnis_speichern(wk, k->first(), true, QStringLiteral("10"), QStringLiteral("1:00"), {}, false));
        }
    }
};

// Reversing WLSORT against WLLPOS gives bouts 1, 2, 3 the sort values 3, 2, 1, so the read list
// starts with bout 3 and ends with bout 1.
TEST_P(Listenfuehrung, KaempfeInSortierfolgeMitNamenUndSieger)
{
    starter_n(3);
    liste(QStringLiteral("JGJ03"));
    // The fighting order is WLSORT, not the bout number.
    ASSERT_TRUE(sql("update wk_liste set WLSORT = 4 - WLLPOS where WLWKNR = 1 and WLLPOS between 1 and 3"));
    auto k = kaempfe_lesen(wk, ak, gk, false);
    ASSERT_TRUE(k);
    ASSERT_EQ(k->size(), 3);
    EXPECT_EQ(k->at(0).pos, 3);
    EXPECT_EQ(k->at(2).pos, 1);
    EXPECT_EQ(erster_anstehender_kampf(wk, ak, gk), 1);
    const KampfAnzeige erster = k->at(0);
    EXPECT_EQ(erster.calcStatus, QStringLiteral("anstehend"));
    EXPECT_TRUE(erster.calcSieger.isEmpty());
    EXPECT_EQ(kampf_verein(erster, true), QStringLiteral("JC Test/BY"));

    // Passing false stores white as the winner, so the reread row must name white's fighter as
    // calcSieger.
    ASSERT_TRUE(ergebnis_speichern(wk, erster, false, QStringLiteral("07"), QStringLiteral("0:00"), {}, false));
    k = kaempfe_lesen(wk, ak, gk, false);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->at(0).calcStatus, QStringLiteral("entschieden"));
    EXPECT_EQ(k->at(0).calcSieger, kampf_name(erster, false));
    EXPECT_EQ(k->at(0).wrtg, QStringLiteral("07"));
    // With true only open bouts are read: two of the three remain.
    const auto offen = kaempfe_lesen(wk, ak, gk, true);
    ASSERT_TRUE(offen);
    EXPECT_EQ(offen->size(), 2);
    EXPECT_EQ(erster_anstehender_kampf(wk, ak, gk), 2);
}

// Without any winner the check gives 31046; an empty score or a blank time gives 21001; a winner
// with score and time gives 0.
TEST_P(Listenfuehrung, ErgebnisPruefungen)
{
    const struct {
        bool blau, weiss;
        const char *wertung, *zeit;
        int meldung;
    } faelle[] = {
        {false, false, "10", "0:00", 31046}, {true, false, "", "0:00", 21001}, {false, true, "07", " ", 21001},
        {true, false, "10", "1:00", 0},      {false, true, "05", "0:00", 0},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(pruefe_ergebnis(f.blau, f.weiss, QString::fromUtf8(f.wertung), QString::fromUtf8(f.zeit)), f.meldung)
            << f.wertung << "/" << f.zeit;
}

// k is read before the first store and so still shows the bout as open when it is offered a second
// time.
TEST_P(Listenfuehrung, VeralteterKampfWirdAbgelehnt)
{
    starter_n(3);
    liste(QStringLiteral("JGJ03"));
    const auto k = kampf_lesen(wk, ak, gk, 1);
    ASSERT_TRUE(k);
    // Another desk stored this bout meanwhile.
    ASSERT_TRUE(ergebnis_speichern(wk, *k, true, QStringLiteral("10"), QStringLiteral("0:30"), {}, false));
    // The second store is refused and queues message 3005; the stored row keeps the first winner
    // and score.
    EXPECT_FALSE(ergebnis_speichern(wk, *k, false, QStringLiteral("05"), QStringLiteral("1:00"), {}, false));
    erwarteMeldung(3005);
    const auto jetzt = kampf_lesen(wk, ak, gk, 1);
    ASSERT_TRUE(jetzt);
    EXPECT_EQ(jetzt->stnr, k->blau);
    EXPECT_EQ(jetzt->wrtg, QStringLiteral("10"));
}

// Five starters in a sixteen-slot double knock-out leave byes, so at least one bout of some
// starter has a side 0 and reads "Freilos"; bouts still pending with stat 1 read "noch offen".
TEST_P(Listenfuehrung, FreilosImStarterblick)
{
    starter_n(5);
    liste(QStringLiteral("DOPPELKO16"));
    bool freilos = false;
    for (int stnr = 1; stnr <= 5; ++stnr) {
        const auto k = kaempfe_des_starters(wk, stnr);
        ASSERT_TRUE(k);
        ASSERT_FALSE(k->isEmpty());
        for (const KampfAnzeige &b : *k) {
            if (b.blau == 0 || b.weis == 0) {
                freilos = true;
                EXPECT_EQ(kampf_ausgang(b, stnr), QStringLiteral("Freilos"));
            } else if (b.stat == 1) {
                EXPECT_EQ(kampf_ausgang(b, stnr), QStringLiteral("noch offen"));
            }
        }
    }
    EXPECT_TRUE(freilos);
    const auto kopf = starter_kopf(wk, 1);
    ASSERT_TRUE(kopf);
    EXPECT_EQ(kopf->name, QStringLiteral("Name1"));
    EXPECT_EQ(kopf->verein, QStringLiteral("JC Test"));
    // An unknown start number gives no header.
    EXPECT_FALSE(starter_kopf(wk, 99));

    // A second class, with start numbers 10 to 12, so that one decided bout can be read from the
    // winner's and the loser's side.
    starter_n(3, QStringLiteral("-66"), 10);
    liste(QStringLiteral("JGJ03"), QStringLiteral("-66"));
    const auto k = kampf_lesen(wk, ak, QStringLiteral("-66"), 1);
    ASSERT_TRUE(k);
    ASSERT_TRUE(ergebnis_speichern(wk, *k, true, QStringLiteral("10"), QStringLiteral("0:30"), {}, false));
    const auto b = kampf_lesen(wk, ak, QStringLiteral("-66"), 1);
    EXPECT_EQ(kampf_ausgang(*b, b->blau), QStringLiteral("Sieg"));
    EXPECT_EQ(kampf_ausgang(*b, b->weis), QStringLiteral("Niederlage"));
}

// Minutes and seconds may be split by a colon or a dot, three parts read as hours, minutes,
// seconds, a bare number is seconds, an empty text is 0, and anything longer is capped at 599, so
// "12:30" gives 599.
TEST(Protokollzeit, GrenzenUndSchreibweisen)
{
    const struct {
        const char *text;
        int sekunden;
    } faelle[] = {{"12:30", 599}, {"1:05", 65}, {"1.05", 65}, {"0:01:10", 70}, {"", 0}, {"9:59", 599}, {"45", 45}};
    for (const auto &f : faelle)
        EXPECT_EQ(protokoll_sekunden(QString::fromUtf8(f.text)), f.sekunden) << f.text;
    // The reverse formats minutes without padding and seconds with two digits: 5 gives "0:05".
    EXPECT_EQ(protokoll_zeit(599), QStringLiteral("9:59"));
    EXPECT_EQ(protokoll_zeit(5), QStringLiteral("0:05"));
}

// The old row "alt" for bout 2 is inserted first so the replacement must remove it.
TEST_P(Listenfuehrung, ProtokollWirdAlsGanzesErsetzt)
{
    ASSERT_TRUE(sql("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT, WPAKTI, WPSTAT) "
                    "values (1, 'U18m', '-60', 2, 10, 'alt', '1', 0)"));
    // Of the three entries the blank text is dropped; the rest come back ordered by time, 65
    // before 599, and a non-empty third field marks the entry as withdrawn.
    ASSERT_TRUE(protokoll_ersetzen(wk, ak, gk, 2,
                                   {{QStringLiteral("12:30"), QStringLiteral("Ippon blau"), {}},
                                    {QStringLiteral("0:10"), QStringLiteral(" "), {}},
                                    {QStringLiteral("1:05"), QStringLiteral("Shido weiß"), QStringLiteral("x")}}));
    const auto p = protokoll_lesen(wk, ak, gk, 2);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->size(), 2);
    EXPECT_EQ(p->at(0).zeit, 65);
    EXPECT_TRUE(p->at(0).ruecknahme);
    EXPECT_EQ(p->at(1).zeit, 599);
    EXPECT_EQ(p->at(1).text, QStringLiteral("Ippon blau"));
    EXPECT_FALSE(p->at(1).ruecknahme);
    // Another bout's protocol is untouched; an empty protocol empties the bout's.
    ASSERT_TRUE(protokoll_ersetzen(wk, ak, gk, 2, {}));
    EXPECT_TRUE(protokoll_lesen(wk, ak, gk, 2)->isEmpty());
}

// ---- Overview ---------------------------------------------------------------------------------

TEST(Uebersicht, AutomatischeStatusregeln)
{
    // Each row gives the old status, whether a mat is set, the open bouts and the expected status:
    // for example old 0 with a mat gives 4 with ten open, 6 with three open and 8 with none, while
    // old 0 without a mat and ten open stays 0.
    const struct {
        int s;
        bool matte;
        int offen, neu;
    } faelle[] = {
        {0, true, 10, 4}, {0, true, 3, 6},  {0, true, 0, 8},  {8, true, 1, 6},  {0, false, 10, 0},
        {4, true, 10, 4}, {6, false, 0, 8}, {9, false, 2, 6}, {5, false, 5, 5}, {7, true, 2, 7},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(status_automatisch(f.s, f.matte, f.offen, true), f.neu) << f.s << " " << f.matte << " " << f.offen;

    // Without a list nothing is open or done: only the mat counts, and an
    // old "beendet" goes back.
    const struct {
        int s;
        bool matte;
        int neu;
    } ohne_liste[] = {{0, false, 0}, {0, true, 4}, {6, false, 6}, {8, false, 0}, {8, true, 4}, {9, true, 4}};
    for (const auto &f : ohne_liste)
        EXPECT_EQ(status_automatisch(f.s, f.matte, 0, false), f.neu) << f.s << " " << f.matte;
}

// The first class has mat M1 and gets the five-starter round-robin list, the second has neither
// mat nor list.
TEST_P(Listenfuehrung, UebersichtFolgtMatteUndOffenenKaempfen)
{
    klasse(gk, 1, 0, QStringLiteral("M1"));
    klasse(QStringLiteral("-66"), 2);
    starter_n(5);
    liste(QStringLiteral("JGJ05"));

    auto z = uebersicht_aktualisieren(wk, ak);
    ASSERT_TRUE(z);
    ASSERT_EQ(z->size(), 2);
    // Five starters meeting each other give ten open bouts, and a class with a mat and open bouts
    // shows status 4.
    EXPECT_EQ(z->at(0).offn, QStringLiteral("10"));
    EXPECT_EQ(z->at(0).stat, 4);
    EXPECT_EQ(z->at(0).anza, 5);
    // A class without a list is not finished: nothing has been fought.
    EXPECT_EQ(z->at(1).stat, 0);
    EXPECT_EQ(z->at(1).offn, QString());
    EXPECT_FALSE(z->at(1).liste);
    EXPECT_TRUE(z->at(0).liste);
    // A "beendet" written before goes back: with a mat to 4.
    ASSERT_TRUE(sql("update gew_klassen set GKSTAT = 8, GKMATT = 'M2' where GKWKNR = ? and GKGEWK = '-66'", {wk}));
    EXPECT_EQ(uebersicht_aktualisieren(wk, ak)->at(1).stat, 4);
    EXPECT_EQ(gkstat(QStringLiteral("-66")), 4);

    // With only three bouts open the status moves to 6; with none left it becomes 8, "beendet",
    // and is also written to GKSTAT.
    entscheiden_bis(gk, 3);
    EXPECT_EQ(uebersicht_aktualisieren(wk, ak)->at(0).stat, 6);
    entscheiden_bis(gk, 0);
    vergiss(); // the table's own report (places computed or to be set by hand)
    z = uebersicht_aktualisieren(wk, ak);
    EXPECT_EQ(z->at(0).stat, 8);
    EXPECT_EQ(z->at(0).sttx, QStringLiteral("beendet"));
    EXPECT_EQ(gkstat(gk), 8);

    // An annulment opens a bout again: back to 6.
    ASSERT_TRUE(storno_kampf(wk, ak, gk, 10));
    EXPECT_EQ(uebersicht_aktualisieren(wk, ak)->at(0).stat, 6);
    EXPECT_EQ(gkstat(gk), 6);
}

// The overview is checked row by row against gewklasse_berechnen for the same class and stored
// status, over three U18m classes with different stored statuses and one class of another age
// class.
TEST_P(Listenfuehrung, UebersichtRechnetWieDieEinzelabfragen)
{
    klasse(gk, 2, 6);
    klasse(QStringLiteral("-66"), 1, 3);
    klasse(QStringLiteral("-73"), 3, 8);
    starter_n(3);
    starter_n(2, QStringLiteral("-66"), 10);
    liste(QStringLiteral("JGJ03"));
    ASSERT_TRUE(
        sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKSTAT) values (1, 'U20w', '-48', 1, 0)"));
    const auto z = uebersicht_lesen(wk);
    ASSERT_TRUE(z);
    ASSERT_EQ(z->size(), 4);
    // Ordered by age class, then GKSORT.
    EXPECT_EQ(z->at(0).gewk, QStringLiteral("-66"));
    EXPECT_EQ(z->at(3).akid, QStringLiteral("U20w"));
    for (const UebersichtZeile &r : *z) {
        const GewKlassenBerechnet b = gewklasse_berechnen(datenmodul(), wk, r.akid, r.gewk, r.stat);
        EXPECT_EQ(r.anza, b.calcANZA) << r.gewk.toStdString();
        EXPECT_EQ(r.sttx, b.calcSTTX) << r.gewk.toStdString();
        EXPECT_EQ(r.stba, b.calcSTBA) << r.gewk.toStdString();
        EXPECT_EQ(r.blkn, b.calcBLKN) << r.gewk.toStdString();
        EXPECT_EQ(r.offn, b.calcOFFN) << r.gewk.toStdString();
    }
    EXPECT_EQ(uebersicht_lesen(wk, QStringLiteral("U20w"))->size(), 1);
    // The register's search bar holds the age class in capitals.
    EXPECT_EQ(uebersicht_lesen(wk, QStringLiteral("U18M"))->size(), 3);
}

// Each row pairs a status and mat text with the expected message; "4 " and "M 1" pass, so blanks
// around the status and inside the mat are accepted.
TEST_P(Listenfuehrung, FeldpruefungenUndSpeichern)
{
    klasse(gk, 1);
    const struct {
        const char *status, *matte;
        int meldung;
    } faelle[] = {{"x", "M1", 31010}, {"3", "M1", 31011}, {"4", "M9", 31066}, {"4 ", "M 1", 0}, {"6", "", 0}};
    for (const auto &f : faelle)
        EXPECT_EQ(uebersicht_speichern(wk, ak, gk, QString::fromUtf8(f.status), QString::fromUtf8(f.matte),
                                       QStringLiteral("Bem")),
                  f.meldung)
            << f.status << "/" << f.matte;
    // pruefe_matte changes its argument in place, removing the blanks: " M 1" becomes "M1".
    QString matte = QStringLiteral(" M 1");
    EXPECT_EQ(pruefe_matte(matte), 0);
    EXPECT_EQ(matte, QStringLiteral("M1"));
    ASSERT_EQ(uebersicht_speichern(wk, ak, gk, QStringLiteral("4"), QStringLiteral("M 1"), QStringLiteral("x")), 0);
    const auto z = uebersicht_lesen(wk);
    EXPECT_EQ(z->at(0).matt, QStringLiteral("M1"));
    EXPECT_EQ(z->at(0).stat, 4);
    EXPECT_EQ(z->at(0).text, QStringLiteral("x"));

    // A class that is not there stores nothing and says so.
    EXPECT_EQ(uebersicht_speichern(wk, ak, QStringLiteral("-99"), QStringLiteral("6"), QString(), QString()), 31003);
    // The age class is matched case-sensitively here: in lower case no class is found, and the
    // stored status stays at the 4 written before.
    EXPECT_EQ(uebersicht_speichern(wk, ak.toLower(), gk, QStringLiteral("6"), QString(), QString()), 31003);
    EXPECT_EQ(gkstat(gk), 4);
}

// The key F2 sets mat M2 and, on a class with status 0, status 4; the digit key 6 then sets status
// 6 and keeps the mat.
TEST_P(Listenfuehrung, EinzeltastenSetzenMatteUndStatus)
{
    klasse(gk, 1);
    auto z = uebersicht_lesen(wk);
    EXPECT_EQ(tastentext(Qt::Key_F2, {}), QStringLiteral("F2"));
    EXPECT_EQ(tastentext(Qt::Key_6, QStringLiteral("6")), QStringLiteral("6"));
    ASSERT_TRUE(uebersicht_taste(wk, z->at(0), QStringLiteral("F2")));
    z = uebersicht_lesen(wk);
    EXPECT_EQ(z->at(0).matt, QStringLiteral("M2"));
    EXPECT_EQ(z->at(0).stat, 4);
    ASSERT_TRUE(uebersicht_taste(wk, z->at(0), QStringLiteral("6")));
    z = uebersicht_lesen(wk);
    EXPECT_EQ(z->at(0).stat, 6);
    EXPECT_EQ(z->at(0).matt, QStringLiteral("M2"));
    // Keys that name neither a status nor a mat change nothing.
    EXPECT_FALSE(uebersicht_taste(wk, z->at(0), QStringLiteral("F11")));
    EXPECT_FALSE(uebersicht_taste(wk, z->at(0), QStringLiteral("Q")));
}

// The inner block ends auftrag's lifetime before the pages in ziel are counted; one class with a
// mat and status 4 is expected to print on a single page.
TEST_P(Listenfuehrung, StatuslisteDruckt)
{
    klasse(gk, 1, 4, QStringLiteral("M1"));
    const auto z = uebersicht_lesen(wk);
    BildZiel ziel;
    {
        Druckauftrag auftrag(ziel);
        ASSERT_TRUE(drucke_statusliste(auftrag, wk, *z));
    }
    EXPECT_EQ(ziel.bilder().size(), 1u);
}

OBITRACK_AUF_BEIDEN_DATENBANKEN(Listenfuehrung);

} // namespace
