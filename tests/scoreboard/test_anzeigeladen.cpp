// Fight loading, protocol rows and result write-back of the scoreboard on a
// real database (SQLite and PostgreSQL), and the local result journal with
// a cut connection, a refused result, a lost reply and a crash mid-line.
#include "support/dbtest.h"

#include "anzeige_testdaten.h"

#include "competition/kampf.h"
#include "core/datenbank.h"
#include "core/datenbankarbeiter.h"
#include "core/konfig.h"
#include "scoreboard/anzeigeladen.h"
#include "scoreboard/ergebnisjournal.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <future>
#include <map>
#include <thread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

using namespace obi;
using obi::test::DbTest;

namespace {

// Tournament number, age class and weight class under which anzeige_testdaten writes its rows;
// every helper below filters wk_liste and wk_protokoll by these three.
const int wk = 1;
const QString ak = QStringLiteral("U18m");
const QString gk = QStringLiteral("-60");

// One wk_liste row as the tests compare it. The -1 defaults keep a row that was not found distinct
// from a row of zeros, and the defaulted operator== lets EXPECT_EQ compare all seven fields at
// once.
struct Zeile {
    int stat = -1, blau = -1, weis = -1, sieger = -1;
    QString wertung, zeit, text;
    bool operator==(const Zeile &) const = default;
};

class Anzeige : public DbTest
{
protected:
    void SetUp() override
    {
        // The base fixture runs first; when it skipped or failed, no ini or rows are written, so
        // the test reports that outcome instead of a second failure.
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each test starts from the board's ini with mat M1 and nothing else; tests that need more
        // call ini again before creating a loader or board.
        ini(QString());
        ASSERT_TRUE(obi::test::anzeige_testdaten(datenmodul()));
    }

    // obitrack.ini of the board: mat M1 and what a test adds.
    void ini(const QString &zusatz) { schreibeIni(QStringLiteral("[anzeige]\nmatte=M1\n") + zusatz); }

    // Runs a statement with positional values on the fixture's data module and reports success;
    // tests wrap it in ASSERT_TRUE so a failed setup row stops the test.
    bool sql(const QString &text, const QVariantList &werte = {}) { return datenmodul().Execute_SQL(text, werte); }

    // Assigns U18m -60 of this tournament to a mat with a bout filter (aktiv defaults to 1). Tests
    // that change the filter first empty matten_belegung, so only one row can apply.
    void matte(const QString &name, const QString &filter, int aktiv = 1)
    {
        ASSERT_TRUE(sql(QStringLiteral("insert into matten_belegung (MBWKNR, MBMATT, MBAKID, MBGEWK, MBKMPF, MBAKTV) "
                                       "values (?, ?, ?, ?, ?, ?)"),
                        {wk, name, ak, gk, filter, aktiv}));
    }

    Zeile zeile(int pos)
    {
        // Reads the list row of this class at position pos; when the query fails or the position
        // does not exist, the -1 defaults of Zeile come back.
        auto q = datenmodul().abfrage(QStringLiteral("select WLSTAT, WLBLAU, WLWEIS, WLSTNR, WLWRTG, WLZEIT, WLTEXT "
                                                     "from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? "
                                                     "and WLLPOS = ?"),
                                      {wk, ak, gk, pos});
        Zeile z;
        if (q && q->next())
            z = {q->value(0).toInt(),    q->value(1).toInt(),    q->value(2).toInt(),   q->value(3).toInt(),
                 q->value(4).toString(), q->value(5).toString(), q->value(6).toString()};
        return z;
    }

    // Everything the result store may change.
    std::map<QString, QString> schnappschuss()
    {
        // Keys are "wl" plus the list position and "st" plus the start number; values are the
        // columns joined by ';'. Two snapshots compare equal only when no list column from WLSTAT
        // to WLDEL and no place in starter changed, which is how the tests show that a repeated
        // reconciliation wrote nothing.
        std::map<QString, QString> m;
        auto q = datenmodul().abfrage(QStringLiteral("select WLLPOS, WLSTAT, WLBLAU, WLWEIS, WLSTNR, WLWRTG, WLZEIT, "
                                                     "WLTEXT, WLDEL from wk_liste"));
        while (q && q->next()) {
            QStringList t;
            // Column 0 is the position used in the key, so the loop takes only the eight columns
            // after it.
            for (int i = 1; i < 9; ++i)
                t << q->value(i).toString();
            m[QStringLiteral("wl") + q->value(0).toString()] = t.join(u';');
        }
        auto s = datenmodul().abfrage(QStringLiteral("select STSTNR, STPLTZ from starter"));
        while (s && s->next())
            m[QStringLiteral("st") + s->value(0).toString()] = s->value(1).toString();
        return m;
    }

    QStringList protokoll(int pos)
    {
        QStringList texte;
        // Rows come back as "text|WPAKTI", ordered by WPZEIT and then by text, so rows entered at
        // the same clock time appear alphabetically rather than in key order; the expected lists
        // below depend on this.
        auto q = datenmodul().abfrage(QStringLiteral("select WPTEXT, WPAKTI from wk_protokoll where WPWKNR = ? and "
                                                     "WPAKID = ? and WPGEWK = ? and WPLPOS = ? order by WPZEIT, "
                                                     "WPTEXT"),
                                      {wk, ak, gk, pos});
        while (q && q->next())
            texte << q->value(0).toString() + u'|' + q->value(1).toString();
        return texte;
    }

    // The desk stores a result (side B or W wins).
    bool tisch(int pos, bool blau, const QString &wertung = QStringLiteral("07"),
               const QString &zeit = QStringLiteral("4:00"))
    {
        // The winner goes first and the loser second: with blau true the row's WLBLAU fighter
        // wins, otherwise WLWEIS. The score defaults to "07", the time to "4:00", and the remark
        // is a single space.
        const Zeile z = zeile(pos);
        return schreibe_kampf(wk, ak, gk, pos,
                              {blau ? z.blau : z.weis, blau ? z.weis : z.blau, wertung, zeit, QStringLiteral(" ")});
    }

    // The result of a fight of the board, as the board hands it over.
    KampfErgebnis ergebnis(const KampfDaten &k, Seite sieger, const QString &wertung, const QString &zeit)
    {
        // Copies every identifying field of the loaded fight, its id included, so the store can
        // match the result to the bout as it was loaded; only winner, score and time come from the
        // caller.
        KampfErgebnis e;
        e.sieger = sieger;
        e.wertung = wertung;
        e.zeit = zeit;
        e.ak = k.ak;
        e.gewk = k.gewk;
        e.lpos = k.lpos;
        e.stnr_b = k.stnr_b;
        e.stnr_w = k.stnr_w;
        e.name_b = k.name_b;
        e.name_w = k.name_w;
        e.kampf_id = k.id;
        return e;
    }

    // The first pending bout in fight order among positions pos_ok accepts.
    int erster_offener(const std::function<bool(int)> &pos_ok)
    {
        // Pending means WLSTAT 1; positions from 1000 on are left out, and the order is WLSORT and
        // then position. The first position that pos_ok accepts is returned, or 0 when none is
        // pending.
        auto q = datenmodul().abfrage(QStringLiteral("select WLLPOS from wk_liste where WLWKNR = ? and WLAKID = ? "
                                                     "and WLGEWK = ? and WLSTAT = 1 and WLLPOS < 1000 "
                                                     "order by WLSORT, WLLPOS"),
                                      {wk, ak, gk});
        while (q && q->next())
            if (pos_ok(q->value(0).toInt()))
                return q->value(0).toInt();
        return 0;
    }

    // Cuts this copy's connection: the data module points at a server (or
    // file) that cannot be reached, so every statement and every reconnect
    // fails until verbindung_zurueck().
    void verbindung_kappen()
    {
        // The working settings are saved in m_gut before they are changed, so verbindung_zurueck
        // is only meaningful after this method ran.
        m_gut = datenmodul().einstellungen();
        DbEinstellungen weg = m_gut;
        // PostgreSQL gets port 1 on the local host and SQLite a file below /proc, which cannot be
        // created; EXPECT_FALSE confirms that the reconnect really failed.
        if (istPostgres())
            weg.server = QStringLiteral("127.0.0.1:1");
        else
            weg.datei = QStringLiteral("/proc/obitrack-gibt-es-nicht/test.db");
        EXPECT_FALSE(datenmodul().verbinden(weg));
    }
    void verbindung_zurueck() { ASSERT_TRUE(datenmodul().verbinden(m_gut)); }

    // Settings that connected before verbindung_kappen; default-constructed until it runs.
    DbEinstellungen m_gut;
};

// The TEST_P tests of this fixture run once per database set up by this macro; istPostgres() tells
// a test which one it is on.
OBITRACK_AUF_BEIDEN_DATENBANKEN(Anzeige);

// ---- Loading -------------------------------------------------------------------------

TEST_P(Anzeige, FilterDerMatteUndEingegebenerKampf)
{
    // Bouts 1 to 8 are decided at the desk first, so a filter ending at 8 has to move on to a
    // later position.
    AnzeigeLaden laden(wk);
    for (int pos = 1; pos <= 8; ++pos)
        ASSERT_TRUE(tisch(pos, true)) << pos;
    struct Fall {
        const char *filter;
        std::function<bool(int)> erlaubt;
    };
    // With bouts 1 to 8 stored, "1-8;12" leaves only bout 12 pending, "9-" takes the first pending
    // bout from 9 on in fight order, and the empty filter takes the first pending bout of all;
    // erster_offener computes each expectation with the same rule.
    const Fall faelle[] = {
        {"1-8;12",
         [](int p) {
             return p <= 8 || p == 12;
         }},
        {"9-",
         [](int p) {
             return p >= 9;
         }},
        {"",
         [](int) {
             return true;
         }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.filter);
        // One assignment row at a time, so the filter under test is the only one the loader can
        // find.
        ASSERT_TRUE(sql(QStringLiteral("delete from matten_belegung")));
        matte(QStringLiteral("M1"), QString::fromLatin1(f.filter));
        const auto k = laden.kampf_laden(ak, gk, 0);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->lpos, erster_offener(f.erlaubt));
    }
    // The filter of another mat does not count.
    ASSERT_TRUE(sql(QStringLiteral("update matten_belegung set MBMATT = 'M2'")));
    // With the only row moved to M2, mat M1 has no filter, so the result equals the first pending
    // bout of the whole list.
    EXPECT_EQ(laden.kampf_laden(ak, gk, 0)->lpos, erster_offener([](int) { return true; }));

    // A typed bout ignores the filter but must be pending.
    ASSERT_TRUE(sql(QStringLiteral("update matten_belegung set MBMATT = 'M1', MBKMPF = '12'")));
    // Position 9 lies outside the filter "12" and is still loaded, because a typed position
    // bypasses the filter.
    const auto k = laden.kampf_laden(ak, gk, 9);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->lpos, 9);
    // Bout 3 was stored by tisch above, so typing it is refused with message 31047.
    EXPECT_FALSE(laden.kampf_laden(ak, gk, 3));
    erwarteMeldung(31047);
    const Zeile z = zeile(9);
    EXPECT_EQ(k->stnr_b, z.blau);
    EXPECT_EQ(k->stnr_w, z.weis);
    EXPECT_EQ(k->name_b, QStringLiteral("Name%1, Vorname").arg(z.blau));
    // The club follows from the start number as the rows were written: STLOS is stnr % 2 + 1, so
    // start number 4 gives lot 1 and the first club, 3 gives lot 2 and the second; the text is
    // club name and federation joined by '/'.
    EXPECT_EQ(k->verein_b, z.blau % 2 + 1 == 1 ? QStringLiteral("JC Ettlingen/BAD") : QStringLiteral("TSV Hof/BAY"));
    // 240 is AKKATI of U18m as written by anzeige_testdaten.
    EXPECT_EQ(k->kampfzeit, 240);
    EXPECT_FALSE(k->text.isEmpty());
    EXPECT_FALSE(k->id.isEmpty());
}

TEST_P(Anzeige, PruefungenDerAuswahl)
{
    AnzeigeLaden laden(wk);
    struct Fall {
        QString ak, gewk, lpos;
        AnzeigeLaden::Feld feld;
        int meldung;
    };
    // Each case names the field the check reports and the message it raises: an unknown age class,
    // an unknown weight class, a position that is no number, and a position with no pending bout.
    // The last row, lower-case "u18", "60" without its sign and "0 " with a space, passes without
    // a message, so the input is completed rather than required to match exactly.
    const Fall faelle[] = {
        {QStringLiteral("U99"), gk, QStringLiteral("0"), AnzeigeLaden::Feld::altersklasse, 31002},
        {ak, QStringLiteral("-99"), QStringLiteral("0"), AnzeigeLaden::Feld::gewichtsklasse, 31003},
        {ak, gk, QStringLiteral("x"), AnzeigeLaden::Feld::kampf, 21004},
        {ak, gk, QStringLiteral("99"), AnzeigeLaden::Feld::kampf, 31047},
        {QStringLiteral("u18"), QStringLiteral("60"), QStringLiteral("0 "), AnzeigeLaden::Feld::keins, 0},
    };
    // Each case is copied because pruefen_eingabe may rewrite the texts it is given, as the check
    // after the loop shows.
    for (Fall f : faelle) {
        SCOPED_TRACE(f.ak.toStdString() + " " + f.gewk.toStdString() + " " + f.lpos.toStdString());
        EXPECT_EQ(laden.pruefen_eingabe(f.ak, f.gewk, f.lpos, true), f.feld);
        if (f.meldung)
            erwarteMeldung(f.meldung);
    }
    // Completed texts come back; without messages only 31047 shows.
    QString a = QStringLiteral("u18"), g = QStringLiteral("60"), l = QStringLiteral("99");
    // The texts are rewritten in place: "u18" becomes "U18m" and "60" becomes "-60", while bout 99
    // still fails on the position.
    EXPECT_EQ(laden.pruefen_eingabe(a, g, l, false), AnzeigeLaden::Feld::kampf);
    EXPECT_EQ(a, ak);
    EXPECT_EQ(g, gk);
    erwarteMeldung(31047);
    // A weight class without a list: 3004.
    ASSERT_TRUE(sql(QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT) values (1, 'U18m', "
                                   "'-66', 2)")));
    // -66 now exists as a weight class, but no list was generated for it, so the check stops at
    // the weight class.
    a = ak, g = QStringLiteral("-66"), l = QStringLiteral("0");
    EXPECT_EQ(laden.pruefen_eingabe(a, g, l, true), AnzeigeLaden::Feld::gewichtsklasse);
    erwarteMeldung(3004);
}

TEST_P(Anzeige, OhneOffeneKaempfeKaempfeBeendetUndKeinKampfGeladen)
{
    // The lower start number wins each of the fifteen bouts, so all are decided and none remains
    // pending.
    for (int pos = 1; pos <= 15; ++pos)
        ASSERT_TRUE(tisch(pos, zeile(pos).blau < zeile(pos).weis)) << pos;
    erwarteMeldung(310); // the complete table was ranked
    AnzeigeLaden laden(wk);
    EXPECT_FALSE(laden.kampf_laden(ak, gk, 0));
    erwarteMeldung(305);

    // The board: Ctrl+N finds nothing, shows the default names and 0:00.
    ini(QStringLiteral("name_blau=Blau\nname_weiss=Weiss\n"));
    HandTakt takt;
    Anzeigetafel t(takt);
    AnzeigeParameter p = param_aus_ini(false);
    p.ak = ak;
    p.gewk = gk;
    t.setze_parameter(p);
    // defaults() after setze_parameter puts the ini's names and the empty clock on the board; the
    // failed load below leaves them in place.
    t.defaults();
    AnzeigeLaden laden2(wk);
    // quelle takes the address of laden2, so laden2 has to outlive every key press that loads a
    // fight.
    t.quelle = &laden2;
    t.taste(Taste::NaechsterKampf);
    erwarteMeldung(305);
    erwarteMeldung(306);
    EXPECT_EQ(t.name(Seite::B), QStringLiteral("Blau"));
    EXPECT_EQ(t.zeit_text(), QStringLiteral("0:00"));
    EXPECT_FALSE(t.letzte_ladung_erfolgreich());
}

TEST_P(Anzeige, RegelnDerAltersklasse)
{
    AnzeigeLaden laden(wk);
    struct Fall {
        int mshd, hgtm, htg2;
        const char *rstr;
        int waza;
        Regeln erwartet;
    };
    // vorher differs from the inputs of every case, so a field the class leaves alone shows as
    // vorher's value.
    Regeln vorher;
    vorher.max_shido = 3;
    vorher.strafen_relevanz = 1;
    vorher.haltegriff_ippon = 25;
    vorher.haltegriff_waza = 20;
    auto mit = [&](auto f) {
        Regeln r = vorher;
        f(r);
        return r;
    };
    // Case three traced: AKMSHD 2, AKHGTM 30, AKHTG2 15, AKRSTR "2" and AKWAZA 1 give max_shido 2,
    // hold-downs 30 and 15, strafen_relevanz 2 and ohne_waza. In case four AKHTG2 40 exceeds
    // AKHGTM 25, so the waza-ari hold-down is cut to 25.
    const Fall faelle[] = {
        // Out of range: the value in force stays.
        {1, 5, 70, "X", 0, mit([](Regeln &) {})},
        {10, 61, 9, "3", 0, mit([](Regeln &) {})},
        {2, 30, 15, "2", 1, mit([](Regeln &r) {
             r.max_shido = 2;
             r.haltegriff_ippon = 30;
             r.haltegriff_waza = 15;
             r.strafen_relevanz = 2;
             r.ohne_waza = true;
         })},
        // The waza-ari hold-down never exceeds the ippon hold-down.
        {4, 25, 40, "0", 0, mit([](Regeln &r) {
             r.max_shido = 4;
             r.haltegriff_ippon = 25;
             r.haltegriff_waza = 25;
             r.strafen_relevanz = 0;
         })},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.mshd);
        // The update has no where clause and so changes every klassen row; only U18m exists.
        ASSERT_TRUE(sql(QStringLiteral("update klassen set AKMSHD = ?, AKHGTM = ?, AKHTG2 = ?, AKRSTR = ?, AKWAZA = ?"),
                        {f.mshd, f.hgtm, f.htg2, QString::fromLatin1(f.rstr), f.waza}));
        // Each case starts again from vorher, so no case inherits what the one before changed.
        Regeln r = vorher;
        EXPECT_TRUE(laden.changeParameterAK(ak, r));
        EXPECT_EQ(r, f.erwartet);
    }
    Regeln r = vorher;
    // An unknown class returns false with message 3016 and leaves r untouched.
    EXPECT_FALSE(laden.changeParameterAK(QStringLiteral("U99"), r));
    erwarteMeldung(3016);
    EXPECT_EQ(r, vorher);
    EXPECT_EQ(laden.get_kampfzeit(ak, false), 240);
    // The second argument selects the golden score time: 240 is AKKATI and 180 AKGSTI of U18m; an
    // unknown class gives 0.
    EXPECT_EQ(laden.get_kampfzeit(ak, true), 180);
    EXPECT_EQ(laden.get_kampfzeit(QStringLiteral("U99"), false), 0);

    // A named rule set keeps its counted rules and shows what it scores,
    // though the class (set up the older way) hides waza-ari and yuko.
    ini(QStringLiteral("[control]\nregeln=IJF2025\n"));
    // The ini naming the rule set is written before ijf is created.
    AnzeigeLaden ijf(wk);
    // AKWAZA 1 and AKYUKO 1 would hide waza-ari and yuko under the class alone; with the named set
    // the whole Regeln equals regeln_ijf2025(), while the fight time still comes from the class.
    ASSERT_TRUE(sql(QStringLiteral("update klassen set AKMSHD = 4, AKHGTM = 25, AKHTG2 = 20, AKWAZA = 1, AKYUKO = 1")));
    Regeln regeln;
    int zeit = 0;
    ijf.regeln_anwenden(ak, regeln, zeit);
    EXPECT_EQ(regeln, regeln_ijf2025());
    EXPECT_EQ(zeit, 240);
}

TEST_P(Anzeige, ZuordnungDerMatte)
{
    AnzeigeLaden laden(wk);
    // Without a matten_belegung row the mat has no class.
    EXPECT_FALSE(laden.lesen_zuordnung_matte_gewk(QStringLiteral("M1")));
    matte(QStringLiteral("M1"), QString());
    // The trailing space in "M1 " still finds the M1 row.
    const auto klasse = laden.lesen_zuordnung_matte_gewk(QStringLiteral("M1 "));
    ASSERT_TRUE(klasse);
    EXPECT_EQ(klasse->first, ak);
    EXPECT_EQ(klasse->second, gk);
}

// ---- Protocol -------------------------------------------------------------------------

TEST(ProtokollText, WoerterDerZeilen)
{
    struct Fall {
        int aenderung;
        const char *code;
        bool blau_oben;
        const char *text;
    };
    // With blau_oben true the "_b" codes read blau and with false weiss, the "_W" codes the other
    // way round, and the plain side letters follow the same flip. Negative changes become
    // "Rücknahme:" rows without "für"; a plain side letter shows its change as a number of points;
    // every text ends with a space.
    const Fall faelle[] = {
        {1, "lbl_I_b", true, "Ippon für blau "},
        {1, "lbl_I_b", false, "Ippon für weiss "},
        {1, "lbl_W_W", false, "Wazaari für blau "},
        {-1, "lbl_Y_W", false, "Rücknahme: Yuko blau "},
        {-1, "lbl_Y_W", true, "Rücknahme: Yuko weiss "},
        {1, "lbl_S_b", true, "Bestrafung für blau "},
        {7, "b", true, "7 Punkte für blau "},
        {-5, "w", true, "Rücknahme: 5 Punkte weiss "},
        {47, "w", false, "Bestrafung für blau "},
        {-47, "b", false, "Rücknahme: Bestrafung weiss "},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(protokoll_text(f.aenderung, QString::fromLatin1(f.code), f.blau_oben), QString::fromUtf8(f.text))
            << f.code << ' ' << f.aenderung;
}

TEST_P(Anzeige, ProtokollZeilenUndLoeschenBeimLaden)
{
    struct Fall {
        QString ini;
        bool zeilen;
    };
    // The first pass keeps the protocol on, the second turns it off with log=0 under [control];
    // both start with an old row for bout 1 at time 5.
    for (const Fall &f : {Fall {QString(), true}, Fall {QStringLiteral("[control]\nlog=0\n"), false}}) {
        SCOPED_TRACE(f.ini.toStdString());
        ini(f.ini);
        ASSERT_TRUE(sql(QStringLiteral("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT, "
                                       "WPAKTI, WPSTAT) values (?, ?, ?, 1, 5, 'alt', '1', 0)"),
                        {wk, ak, gk}));
        HandTakt takt;
        Anzeigetafel t(takt);
        AnzeigeParameter p = param_aus_ini(false);
        p.ak = ak;
        p.gewk = gk;
        t.setze_parameter(p);
        t.defaults();
        AnzeigeLaden laden(wk);
        t.quelle = &laden;
        ASSERT_TRUE(t.kampf_laden(1));
        // Loading (again) deletes the bout's earlier rows, with or without protocol.
        EXPECT_TRUE(protokoll(1).isEmpty());
        // No clock ticks between the two keys, so both rows share one time and sort by text,
        // "Rücknahme" before "Wazaari". Without blau_oben the W keys write "blau", as the
        // ProtokollText table shows.
        t.taste(Taste::WazaW);
        t.taste(Taste::YukoWZurueck);
        if (f.zeilen)
            EXPECT_EQ(
                protokoll(1),
                (QStringList {QStringLiteral("Rücknahme: Yuko blau |-1"), QStringLiteral("Wazaari für blau |1")}));
        else
            EXPECT_TRUE(protokoll(1).isEmpty());
        // Reloading the same bout clears the rows just written as well.
        ASSERT_TRUE(t.kampf_laden(1));
        EXPECT_TRUE(protokoll(1).isEmpty());
    }
}

// ---- A fight on the board ---------------------------------------------------------------

TEST_P(Anzeige, KampfMitTastenLandetInDerListeUndDerNaechsteWirdGeladen)
{
    // Filter 1-15 covers the whole list, so the board's first bout is the first pending one.
    matte(QStringLiteral("M1"), QStringLiteral("1-15"));
    // blau_oben=1 makes the W keys write "weiss" in the protocol checked below.
    ini(QStringLiteral("blau_oben=1\n"));
    HandTakt takt;
    Anzeigetafel t(takt);
    AnzeigeLaden laden(wk);
    AnzeigeParameter p = param_aus_ini(false);
    // The class is taken from the mat assignment of p.matte, which the ini sets to M1.
    const auto klasse = laden.lesen_zuordnung_matte_gewk(p.matte);
    ASSERT_TRUE(klasse);
    p.ak = klasse->first;
    p.gewk = klasse->second;
    t.setze_parameter(p);
    t.defaults();
    t.quelle = &laden;
    // Advances the hand clock in 100 ms steps and ticks the board after each, so s seconds are
    // 10·s ticks.
    auto sek = [&](int s) {
        for (int i = 0; i < s * 10; ++i) {
            takt.vor(100);
            t.tick();
        }
    };

    const int erster = erster_offener([](int) { return true; });
    t.taste(Taste::NaechsterKampf);
    ASSERT_EQ(t.kampf().lpos, erster);
    EXPECT_EQ(t.zeit_text(), QStringLiteral("4:00"));
    const Zeile vorher = zeile(erster);
    t.taste(Taste::Uhr);
    // Waza-ari after 30 s and Ippon 12 s later give the two rows different times, so they come
    // back in that order. 420 ticks of 100 ms read 0:41 here, the same one-second lag as the 5 s
    // that show 3:56 in the hanging-database test.
    sek(30);
    t.taste(Taste::WazaW);
    sek(12);
    const QString zeit = zeit_als_text(t.kampfzeit_verstrichen());
    t.taste(Taste::IpponW);
    EXPECT_EQ(t.sieger(), Seite::W);
    // NaechsterKampf stores the decided fight before the next one is loaded.
    t.taste(Taste::NaechsterKampf);

    EXPECT_TRUE(QFile(laden.journal().pfad()).exists());
    EXPECT_TRUE(laden.journal().eintraege().isEmpty()); // compacted once all is stored
    const Zeile z = zeile(erster);
    // Status 5 is what the store leaves on a decided bout; the winner is the row's white fighter
    // and the score "10".
    EXPECT_EQ(z.stat, 5);
    EXPECT_EQ(z.sieger, vorher.weis);
    EXPECT_EQ(z.wertung, QStringLiteral("10"));
    EXPECT_EQ(z.zeit, zeit);
    EXPECT_EQ(zeit, QStringLiteral("0:41"));
    EXPECT_EQ(protokoll(erster),
              (QStringList {QStringLiteral("Wazaari für weiss |1"), QStringLiteral("Ippon für weiss |1")}));
    EXPECT_EQ(laden.nicht_gespeichert(), 0);
    const int zweiter = erster_offener([](int) { return true; });
    EXPECT_NE(zweiter, erster);
    EXPECT_EQ(t.kampf().lpos, zweiter);
    EXPECT_TRUE(t.letzte_ladung_erfolgreich());
    EXPECT_EQ(t.zeit_text(), QStringLiteral("4:00"));

    // Ctrl+E writes without loading (a decision before the start counts
    // as a full win at 0:00); the board is empty afterwards.
    t.taste(Taste::SiegerB);
    t.taste(Taste::ErgebnisSchreiben);
    EXPECT_EQ(zeile(zweiter).stat, 5);
    EXPECT_EQ(zeile(zweiter).sieger, zeile(zweiter).blau);
    EXPECT_EQ(zeile(zweiter).wertung, QStringLiteral("10"));
    EXPECT_EQ(zeile(zweiter).zeit, QStringLiteral("0:00"));
    // lpos 0 shows the board holds no bout after ErgebnisSchreiben.
    EXPECT_EQ(t.kampf().lpos, 0);
}

// ---- Journal -------------------------------------------------------------------------------

TEST_P(Anzeige, OhneVerbindungWartetDasErgebnisUndWirdEinmalGespeichert)
{
    AnzeigeLaden laden(wk);
    const auto k = laden.kampf_laden(ak, gk, 0);
    ASSERT_TRUE(k);
    // Cut after loading, so the fight's fighters and id are already known.
    verbindung_kappen();
    // A bout typed on the board without its fighters cannot wait: the operator is told to note it.
    KampfErgebnis ohne = ergebnis(*k, Seite::B, QStringLiteral("07"), QStringLiteral("4:00"));
    // With both start numbers -1 the result cannot be matched to a list row, so it is not
    // journaled: the operator gets the winner's name and nothing counts as unsaved.
    ohne.stnr_b = ohne.stnr_w = -1;
    EXPECT_FALSE(laden.anzeige_in_liste(ohne));
    erwarteText(QStringLiteral("bitte notieren: Sieger ") + k->name_b);
    EXPECT_EQ(laden.nicht_gespeichert(), 0);
    // The complete result cannot be written but enters the journal, so one entry is unsaved.
    EXPECT_FALSE(laden.anzeige_in_liste(ergebnis(*k, Seite::B, QStringLiteral("07"), QStringLiteral("4:00"))));
    erwarteText(QStringLiteral("Keine Verbindung zur Datenbank"));
    EXPECT_EQ(laden.nicht_gespeichert(), 1);
    // A second Ergebnisjournal opened on the same path reads the file itself.
    EXPECT_EQ(Ergebnisjournal(laden.journal().pfad()).offene().size(), 1); // on disk, not only in memory
    // The reconnect before the next fight fails too; the result keeps waiting.
    laden.reconnect();
    EXPECT_EQ(laden.nicht_gespeichert(), 1);
    const auto offen = laden.journal().offene();
    ASSERT_EQ(offen.size(), 1);
    EXPECT_EQ(offen.first().status, JournalStatus::offen);

    verbindung_zurueck();
    // After restoring, the list still shows the bout pending: the failed write changed nothing.
    EXPECT_EQ(zeile(k->lpos).stat, 1);
    // While it waits the bout is not loaded again.
    EXPECT_NE(laden.kampf_laden(ak, gk, 0)->lpos, k->lpos);
    EXPECT_FALSE(laden.kampf_laden(ak, gk, k->lpos));
    erwarteText(QStringLiteral("noch nicht gespeichert"));

    // The reconciliation writes the entry: one stored, none open, and the row gets the blue winner
    // and "07" from the journal.
    const Abgleich a = laden.abgleichen(true);
    EXPECT_EQ(a.gespeichert, 1);
    EXPECT_EQ(a.offen, 0);
    const Zeile z = zeile(k->lpos);
    EXPECT_EQ(z.stat, 5);
    EXPECT_EQ(z.sieger, k->stnr_b);
    EXPECT_EQ(z.wertung, QStringLiteral("07"));
    EXPECT_EQ(laden.nicht_gespeichert(), 0);

    // A second run stores nothing twice.
    const auto stand = schnappschuss();
    const Abgleich b = laden.abgleichen(true);
    EXPECT_EQ(b.gespeichert, 0);
    EXPECT_EQ(schnappschuss(), stand);
}

TEST_P(Anzeige, GesperrteDatenbankIstKeinKonfliktUndSpaeterGespeichert)
{
    AnzeigeLaden laden(wk);
    const auto k = laden.kampf_laden(ak, gk, 0);
    ASSERT_TRUE(k);
    // Counts calls of bei_konflikt; a lock is not a refusal, so it has to stay 0.
    int konflikte = 0;
    laden.bei_konflikt = [&](const QVector<JournalEintrag> &) {
        ++konflikte;
    };
    // Another copy holds the write lock (on PostgreSQL the class's lock, with
    // a short lock time-out on this copy so the test need not wait).
    auto zweite = zweiteVerbindung();
    ASSERT_TRUE(zweite);
    QSqlQuery sperre(zweite->db());
    // On PostgreSQL this copy waits at most 300 ms for a lock. klasse_sperren runs on the thread's
    // data module, so the second connection is made the thread instance for that call and cleared
    // again before the ASSERT, which could otherwise return with it still set.
    if (istPostgres()) {
        ASSERT_TRUE(sql(QStringLiteral("set lock_timeout = '300ms'")));
        ASSERT_TRUE(sperre.exec(QStringLiteral("begin")));
        Tdm::setze_thread_instanz(zweite.get());
        const bool gesperrt = klasse_sperren(wk, ak, gk);
        Tdm::setze_thread_instanz(nullptr);
        ASSERT_TRUE(gesperrt);
    } else {
        // On SQLite the 200 ms busy wait is set before neu_verbinden, and the second connection
        // then holds an exclusive transaction so no other writer gets in.
        datenmodul().setze_sqlite_wartezeit(200);
        ASSERT_TRUE(datenmodul().neu_verbinden());
        ASSERT_TRUE(sperre.exec(QStringLiteral("begin exclusive")));
    }

    // The locked write fails and is reported like a lost connection; the entry stays offen and no
    // conflict is raised.
    EXPECT_FALSE(laden.anzeige_in_liste(ergebnis(*k, Seite::B, QStringLiteral("07"), QStringLiteral("4:00"))));
    erwarteText(QStringLiteral("Keine Verbindung zur Datenbank"));
    EXPECT_EQ(konflikte, 0);
    auto offen = laden.journal().offene();
    ASSERT_EQ(offen.size(), 1);
    EXPECT_EQ(offen.first().status, JournalStatus::offen);
    // Still locked: the next run waits again and makes no conflict of it.
    Abgleich a = laden.abgleichen(false);
    EXPECT_TRUE(a.keine_verbindung);
    EXPECT_TRUE(a.konflikte.isEmpty());
    EXPECT_EQ(laden.journal().offene().first().status, JournalStatus::offen);

    // After the rollback frees the lock the next run stores the entry once, and a further run
    // stores nothing.
    ASSERT_TRUE(sperre.exec(QStringLiteral("rollback")));
    a = laden.abgleichen(false);
    EXPECT_EQ(a.gespeichert, 1);
    EXPECT_EQ(konflikte, 0);
    const Zeile z = zeile(k->lpos);
    EXPECT_EQ(z.stat, 5);
    EXPECT_EQ(z.sieger, k->stnr_b);
    EXPECT_EQ(z.wertung, QStringLiteral("07"));
    const auto stand = schnappschuss();
    EXPECT_EQ(laden.abgleichen(false).gespeichert, 0);
    EXPECT_EQ(schnappschuss(), stand);
    EXPECT_EQ(laden.nicht_gespeichert(), 0);
}

TEST_P(Anzeige, GespeichertOhneAntwortWirdErkanntUndNichtNochmalGeschrieben)
{
    // The write went through but the reply was lost (or the program died
    // before it noted it): the entry is still open in the journal.
    AnzeigeLaden laden(wk);
    const auto k = laden.kampf_laden(ak, gk, 0);
    ASSERT_TRUE(k);
    // A journal entry as the board would write it: id "abc", the white fighter as winner
    // (sieger_blau false) and score "05".
    JournalEintrag e;
    e.id = QStringLiteral("abc");
    e.wk = wk;
    e.ak = ak;
    e.gewk = gk;
    e.lpos = k->lpos;
    e.blau = k->stnr_b;
    e.weis = k->stnr_w;
    e.sieger_blau = false;
    e.wertung = QStringLiteral("05");
    e.zeit = QStringLiteral("4:00");
    e.bemerkung = QStringLiteral(" ");
    e.erfasst = QDateTime::currentDateTime();
    ASSERT_TRUE(laden.journal().eintragen(e));
    // The same result is then written straight to the list, as when the write went through but its
    // reply never arrived.
    ASSERT_TRUE(schreibe_kampf(wk, ak, gk, k->lpos, {e.sieger(), e.verlierer(), e.wertung, e.zeit, e.bemerkung}));
    const auto stand = schnappschuss();

    // The run finds the list already holding this result: it counts as stored, the snapshot is
    // unchanged and nothing is unsaved.
    const Abgleich a = laden.abgleichen(false);
    EXPECT_EQ(a.gespeichert, 1);
    EXPECT_EQ(a.offen, 0);
    EXPECT_EQ(schnappschuss(), stand);
    EXPECT_EQ(laden.nicht_gespeichert(), 0);
}

TEST_P(Anzeige, AbgelehntesErgebnisWartetAufDieEntscheidung)
{
    AnzeigeLaden laden(wk);
    std::vector<KampfDaten> kaempfe;
    // Both bouts are loaded while still pending, so the board holds their fighters before the desk
    // decides them.
    for (int pos : {1, 2}) {
        const auto k = laden.kampf_laden(ak, gk, pos);
        ASSERT_TRUE(k);
        kaempfe.push_back(*k);
    }
    // The desk decided both bouts meanwhile: bout 1 for the other fighter,
    // bout 2 for the same one with another score.
    ASSERT_TRUE(tisch(1, false));
    ASSERT_TRUE(tisch(2, true, QStringLiteral("01")));
    int konflikte = 0;
    // The callback receives the conflicting entries; the count going from 1 to 2 shows the second
    // call includes the first entry as well.
    laden.bei_konflikt = [&](const QVector<JournalEintrag> &k) {
        konflikte = int(k.size());
    };
    // The board says blue wins both: bout 1 is refused for the other winner, bout 2 for the other
    // score, and row 1 keeps the desk's white winner.
    EXPECT_FALSE(laden.anzeige_in_liste(ergebnis(kaempfe[0], Seite::B, QStringLiteral("10"), QStringLiteral("1:10"))));
    EXPECT_EQ(konflikte, 1);
    EXPECT_FALSE(laden.anzeige_in_liste(ergebnis(kaempfe[1], Seite::B, QStringLiteral("07"), QStringLiteral("4:00"))));
    EXPECT_EQ(konflikte, 2);
    EXPECT_EQ(laden.nicht_gespeichert(), 2);
    EXPECT_EQ(zeile(1).sieger, zeile(1).weis);

    // Later runs leave them alone until the operator decides.
    konflikte = 0;
    const auto stand = schnappschuss();
    // A later run reports both as open conflicts without calling bei_konflikt again and writes
    // nothing.
    const Abgleich a = laden.abgleichen(true);
    EXPECT_EQ(a.offen, 2);
    EXPECT_EQ(a.konflikte.size(), 2);
    EXPECT_EQ(konflikte, 0);
    EXPECT_EQ(schnappschuss(), stand);

    const auto offen = laden.journal().offene();
    ASSERT_EQ(offen.size(), 2);
    for (const JournalEintrag &e : offen) {
        EXPECT_EQ(e.status, JournalStatus::konflikt);
        // Reads the current list state of the entry's bout, which both entries still have.
        const auto s = kampf_stand_lesen(e);
        ASSERT_TRUE(s && *s);
        // Another winner cannot be taken over, the same winner's score can.
        EXPECT_EQ(Ergebnisjournal::uebernehmbar(e, **s), e.lpos == 2) << e.lpos;
    }
    // Taking over bout 1 fails with 3005; bout 2 replaces the desk's "01" with the board's "07";
    // discarding bout 1 keeps the desk's winner and leaves nothing unsaved.
    EXPECT_FALSE(laden.journal().uebernehmen(offen[0].id));
    erwarteMeldung(3005);
    EXPECT_TRUE(laden.journal().uebernehmen(offen[1].id));
    EXPECT_EQ(zeile(2).wertung, QStringLiteral("07"));
    EXPECT_TRUE(laden.journal().verwerfen(offen[0].id));
    EXPECT_EQ(laden.nicht_gespeichert(), 0);
    EXPECT_EQ(zeile(1).sieger, zeile(1).weis);
}

TEST_P(Anzeige, ProtokollOhneVerbindungFolgtDemErgebnisOhneDoppelteZeilen)
{
    HandTakt takt;
    Anzeigetafel t(takt);
    AnzeigeParameter p = param_aus_ini(false);
    p.ak = ak;
    p.gewk = gk;
    t.setze_parameter(p);
    t.defaults();
    AnzeigeLaden laden(wk);
    t.quelle = &laden;
    // Bout 1 is loaded while connected, so the Waza-ari row below is written at once.
    ASSERT_TRUE(t.kampf_laden(1));
    t.taste(Taste::WazaB); // written while connected
    verbindung_kappen();
    // The Yuko row and its withdrawal, entered while cut, wait together and count as one unsaved
    // entry.
    t.taste(Taste::YukoB);
    t.taste(Taste::YukoBZurueck);
    // The board goes on; the rows wait in the journal.
    EXPECT_EQ(t.yuko(Seite::B), 0);
    EXPECT_EQ(laden.nicht_gespeichert(), 1);
    verbindung_zurueck();
    // After reconnecting, the Ippon and ErgebnisSchreiben store the result and the waiting rows
    // together.
    t.taste(Taste::IpponB);
    t.taste(Taste::ErgebnisSchreiben);
    EXPECT_EQ(zeile(1).stat, 5);
    // All four rows share one clock time and so sort by text; each appears once, the Waza-ari
    // written while connected included. Without blau_oben the B keys write "weiss".
    EXPECT_EQ(protokoll(1),
              (QStringList {QStringLiteral("Ippon für weiss |1"), QStringLiteral("Rücknahme: Yuko weiss |-1"),
                            QStringLiteral("Wazaari für weiss |1"), QStringLiteral("Yuko für weiss |1")}));
    EXPECT_EQ(laden.nicht_gespeichert(), 0);
}

TEST_P(Anzeige, GetoeteteVerbindungHeiltBeimNaechstenKampfwechsel)
{
    if (!istPostgres())
        GTEST_SKIP() << "nur PostgreSQL hat Serverprozesse";
    AnzeigeLaden laden(wk);
    const auto k = laden.kampf_laden(ak, gk, 0);
    ASSERT_TRUE(k);
    auto zweite = zweiteVerbindung();
    ASSERT_TRUE(zweite);
    // Another copy (here: the test) kills this copy's server process.
    ASSERT_TRUE(zweite->Execute_SQL(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where "
                                                   "datname = current_database() and pid <> pg_backend_pid()")));
    EXPECT_FALSE(laden.anzeige_in_liste(ergebnis(*k, Seite::W, QStringLiteral("01"), QStringLiteral("4:00"))));
    erwarteText(QStringLiteral("Keine Verbindung zur Datenbank"));
    EXPECT_EQ(laden.nicht_gespeichert(), 1);
    // reconnect before the next fight opens a new connection and stores the waiting result with
    // the white winner.
    laden.reconnect();
    EXPECT_EQ(laden.nicht_gespeichert(), 0);
    EXPECT_EQ(zeile(k->lpos).sieger, k->stnr_w);
}

TEST_P(Anzeige, UnterbrochenerCommitWirdNichtBlindWiederholt)
{
    if (!istPostgres())
        GTEST_SKIP() << "braucht einen Trigger, der beim Festschreiben die Verbindung beendet";
    // A deferred trigger kills the connection while COMMIT runs: nobody can
    // know whether it went through.
    ASSERT_TRUE(sql(QStringLiteral("create function obitest_abbruch() returns trigger language plpgsql as $$ begin "
                                   "perform pg_terminate_backend(pg_backend_pid()); return null; end $$")));
    ASSERT_TRUE(sql(QStringLiteral("create constraint trigger obitest_abbruch after update on wk_liste deferrable "
                                   "initially deferred for each row execute function obitest_abbruch()")));
    AnzeigeLaden laden(wk);
    const auto k = laden.kampf_laden(ak, gk, 0);
    ASSERT_TRUE(k);
    // The write's outcome is unknown, so the entry becomes unsicher rather than offen.
    EXPECT_FALSE(laden.anzeige_in_liste(ergebnis(*k, Seite::B, QStringLiteral("10"), QStringLiteral("0:12"))));
    erwarteText(QStringLiteral("Keine Verbindung zur Datenbank"));
    ASSERT_EQ(laden.journal().offene().size(), 1);
    EXPECT_EQ(laden.journal().offene().first().status, JournalStatus::unsicher);

    // After the new connection the trigger is dropped, so the next write survives.
    ASSERT_TRUE(laden.db_reconn());
    ASSERT_TRUE(sql(QStringLiteral("drop trigger obitest_abbruch on wk_liste")));
    // The bout is open: stored and annulled since, or never stored? The operator decides.
    const Abgleich a = laden.abgleichen(false);
    EXPECT_EQ(a.gespeichert, 0);
    ASSERT_EQ(a.konflikte.size(), 1);
    EXPECT_EQ(zeile(k->lpos).stat, 1);
    const auto s = kampf_stand_lesen(a.konflikte.first());
    ASSERT_TRUE(s && *s);
    // No other result is in the list, so the entry can be taken over, and uebernehmen stores the
    // blue winner.
    EXPECT_TRUE(Ergebnisjournal::uebernehmbar(a.konflikte.first(), **s));
    EXPECT_TRUE(laden.journal().uebernehmen(a.konflikte.first().id));
    EXPECT_EQ(zeile(k->lpos).sieger, k->stnr_b);
    EXPECT_EQ(laden.nicht_gespeichert(), 0);
}

// ---- The board's worker ---------------------------------------------------------------------

namespace {

// Processes the worker's answers until nothing waits any more.
bool arbeiter_fertig(AnzeigeLaden &laden, int ms = 20000)
{
    // Waits up to ms milliseconds, pumping events so the worker's answers reach this thread.
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < ms) {
        QCoreApplication::processEvents();
        // The second processEvents and check catch work that an answer just delivered queued
        // again.
        if (laden.arbeiter()->anstehend() == 0) {
            QCoreApplication::processEvents();
            if (laden.arbeiter()->anstehend() == 0)
                return true;
        }
        QThread::msleep(5);
    }
    // false after the time is up; callers assert on it.
    return false;
}

} // namespace

class HaengendeDatenbank : public Anzeige
{
protected:
    // A fight on a board whose database stops answering after the first
    // score (halt) and answers again at frei: keys and the clock go on, the
    // next fight is waited for a bounded time only, and once the database is
    // back the result and every protocol row are stored exactly once.
    void kampf_bei_haengender_datenbank(const std::function<void(AnzeigeLaden &)> &halt,
                                        const std::function<void()> &frei)
    {
        HandTakt takt;
        Anzeigetafel t(takt);
        AnzeigeParameter p = param_aus_ini(false);
        p.ak = ak;
        p.gewk = gk;
        t.setze_parameter(p);
        t.defaults();
        AnzeigeLaden laden(wk);
        // mit_arbeiter hands database work to the worker, and setze_frist(300) bounds how long the
        // board waits for it.
        laden.mit_arbeiter();
        laden.setze_frist(300);
        t.quelle = &laden;
        ASSERT_TRUE(t.kampf_laden(1));
        const KampfDaten k = t.kampf();
        auto sek = [&](int n) {
            for (int i = 0; i < n * 10; ++i) {
                takt.vor(100);
                t.tick();
            }
        };
        t.taste(Taste::Uhr);
        t.taste(Taste::WazaB);
        // The Waza-ari row must be stored before halt, or it would wait with the others.
        ASSERT_TRUE(arbeiter_fertig(laden));
        halt(laden);

        // Measures wall time from the stall on, to show the board does not hang.
        QElapsedTimer uhr;
        uhr.start();
        // Three seconds, then Yuko and Shido at the same clock time, two more seconds: 50 ticks
        // read 3:56.
        sek(3);
        t.taste(Taste::YukoB);
        t.taste(Taste::ShidoW);
        sek(2);
        EXPECT_EQ(t.zeit_text(), QStringLiteral("3:56")); // a second counts once more than 1000 ms passed
        t.taste(Taste::IpponB);
        ASSERT_EQ(t.sieger(), Seite::B);
        // Storing and loading cannot reach the stuck database; the board gives up within the
        // bound.
        t.taste(Taste::NaechsterKampf);
        // Bounded: the board gave up on the next fight and said why.
        EXPECT_LT(uhr.elapsed(), 20000);
        erwarteMeldung(19909);
        erwarteMeldung(306);
        EXPECT_EQ(laden.nicht_gespeichert(), 1);
        // The row stays pending while the result waits in the journal.
        EXPECT_EQ(zeile(1).stat, 1);
        // The board still takes keys.
        t.taste(Taste::SiegerW);
        EXPECT_EQ(t.sieger(), Seite::W);
        t.taste(Taste::SiegerKeiner);

        // frei releases the database; arbeiter_fertig drains the stuck job.
        frei();
        ASSERT_TRUE(arbeiter_fertig(laden));
        // The retry every few seconds, or the next change of fight, writes it.
        laden.abgleichen_anstossen(false);
        ASSERT_TRUE(arbeiter_fertig(laden));
        EXPECT_EQ(laden.nicht_gespeichert(), 0);
        const Zeile z = zeile(1);
        EXPECT_EQ(z.stat, 5);
        EXPECT_EQ(z.sieger, k.stnr_b);
        EXPECT_EQ(z.wertung, QStringLiteral("10"));
        // Ordered by time: Waza-ari at 0 s, Shido and Yuko at 3 s sorted by text, then Ippon at 5
        // s; ShidoW writes "Bestrafung für blau" as in the ProtokollText table.
        EXPECT_EQ(protokoll(1),
                  (QStringList {QStringLiteral("Wazaari für weiss |1"), QStringLiteral("Bestrafung für blau |1"),
                                QStringLiteral("Yuko für weiss |1"), QStringLiteral("Ippon für weiss |1")}));
    }
};

OBITRACK_AUF_BEIDEN_DATENBANKEN(HaengendeDatenbank);

TEST_P(HaengendeDatenbank, BlockierteVerbindungHaeltTafelUndUhrNichtAuf)
{
    // The worker is stuck in a statement that does not return.
    auto los = std::make_shared<std::promise<void>>();
    // The promise is held through a shared_ptr so both lambdas can keep it by value; the job
    // blocks the worker thread on the shared future until frei sets it.
    std::shared_future<void> warten = los->get_future().share();
    kampf_bei_haengender_datenbank(
        [warten](AnzeigeLaden &laden) { laden.arbeiter()->auftrag([warten] { warten.wait(); }); },
        [los] { los->set_value(); });
}

TEST_P(HaengendeDatenbank, AngehaltenerServerprozessHaeltTafelUndUhrNichtAuf)
{
#ifdef Q_OS_UNIX
    if (!istPostgres())
        GTEST_SKIP() << "nur PostgreSQL hat Serverprozesse";
    // Only root may stop the server process, which runs under another user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "den Serverprozess anhalten darf nur root";
    // The server process of the board's connection is stopped (SIGSTOP), as
    // a hung server would be.
    qint64 pid = 0;
    kampf_bei_haengender_datenbank(
        [&pid](AnzeigeLaden &laden) {
            // The backend pid is asked on the worker thread with a 5000 ms limit, so it belongs to
            // the worker's connection. A failing ASSERT inside the lambda leaves only the lambda;
            // pid then stays 0.
            const auto p = laden.arbeiter()->warten<qint64>(
                [] { return dm().einzelwert(QStringLiteral("select pg_backend_pid()")).toLongLong(); }, 5000);
            ASSERT_TRUE(p && *p > 0);
            pid = *p;
            ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
        },
        [&pid] {
            // With pid 0 no process was stopped, so no signal is sent.
            if (pid > 0)
                ::kill(pid_t(pid), SIGCONT);
        });
#else
    GTEST_SKIP() << "Signale gibt es nur auf Unix";
#endif
}

TEST_P(Anzeige, ZweiTafelnAufEinerListeGleichzeitig)
{
    if (!istPostgres())
        GTEST_SKIP() << "mehrere Rechner teilen sich PostgreSQL";
    // M1 takes bouts 1 to 8 and M2 9 to 15: eight and seven bouts, all fifteen between them.
    matte(QStringLiteral("M1"), QStringLiteral("1-8"));
    matte(QStringLiteral("M2"), QStringLiteral("9-"));
    // Each board on its own thread with its own connection and journal, as
    // two computers would; the lower start number always wins.
    std::atomic<int> fehler {0};
    // Each thread builds its own Tdm from the fixture's settings and makes it its thread instance;
    // the loader lives in an inner scope so it is destroyed before the instance is cleared.
    auto tafel = [&](const QString &name, int kaempfe) {
        Tdm d;
        if (!d.verbinden(einstellungen())) {
            ++fehler;
            return;
        }
        Tdm::setze_thread_instanz(&d);
        {
            // A separate journal file per mat, so the two boards never share one.
            AnzeigeLaden laden(wk, QDir(tempOrdner()).filePath(name + QStringLiteral(".journal")));
            AnzeigeParameter p;
            p.matte = name;
            // The mat name selects which filter this loader applies.
            laden.setze_parameter(p);
            for (int i = 0; i < kaempfe; ++i) {
                KampfDaten k;
                if (!laden.kampf_laden(ak, gk, true, k)) {
                    ++fehler;
                    break;
                }
                // The lower start number wins, the same rule the checks below use.
                const Seite s = k.stnr_b < k.stnr_w ? Seite::B : Seite::W;
                if (!laden.anzeige_in_liste(ergebnis(k, s, QStringLiteral("10"), QStringLiteral("1:00"))))
                    ++fehler;
            }
            // Anything still unsaved when a board ends counts as an error.
            if (laden.nicht_gespeichert() != 0)
                ++fehler;
        }
        Tdm::setze_thread_instanz(nullptr);
    };
    std::thread a(tafel, QStringLiteral("M1"), 8);
    std::thread b(tafel, QStringLiteral("M2"), 7);
    a.join();
    b.join();
    EXPECT_EQ(fehler.load(), 0);
    // Every bout is decided once with the lower start number winning, although both boards wrote
    // at the same time.
    for (int pos = 1; pos <= 15; ++pos) {
        const Zeile z = zeile(pos);
        EXPECT_EQ(z.stat, 5) << pos;
        EXPECT_EQ(z.sieger, qMin(z.blau, z.weis)) << pos;
    }
    // The complete table was ranked: 5 wins, 4, …
    erwarteMeldung(310);
    // Start number 1 beats all five others and is placed "1.".
    EXPECT_EQ(datenmodul().einzelwert(QStringLiteral("select STPLTZ from starter where STSTNR = 1")).toString(),
              QStringLiteral("1."));
}

// ---- The journal file ------------------------------------------------------------------------

TEST(Regelwerk, BenanntesRegelwerkZeigtWasEsWertet)
{
    // An age class set up the older way hides yuko (AKYUKO 1).
    AkWerte klasse;
    // AKYUKO 1 in the class makes ak_werte_anwenden set ohne_yuko.
    klasse.yuko = 1;
    klasse.max_shido = 4;
    Regeln r;
    ak_werte_anwenden(klasse, r);
    EXPECT_TRUE(r.ohne_yuko);
    Regeln ohne_name = r;
    // An empty rule-set name leaves the rules as the class set them.
    regelwerk_ueber_klasse(QString(), ohne_name);
    EXPECT_EQ(ohne_name, r); // the class decides without a named rule set
    // Lower-case "ijf2025" is accepted and replaces the class's choices: yuko and waza-ari shown,
    // max_shido 3 although the class said 4, a yuko hold-down of 5.
    regelwerk_ueber_klasse(QStringLiteral("ijf2025"), r);
    EXPECT_FALSE(r.ohne_yuko);
    EXPECT_FALSE(r.ohne_waza);
    EXPECT_EQ(r.max_shido, 3);
    EXPECT_EQ(r.haltegriff_yuko, 5);
}

TEST(Ergebnisjournal, OhneSchreibrechtBeiDerIniImDatenordner)
{
    // Qt's test mode sends writable standard locations to test folders, so the fallback below does
    // not touch the user's real data folder.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    setze_ini_pfad(dir.filePath(QStringLiteral("obitrack.ini")));
    // With the ini folder writable, the journal lies beside the ini.
    EXPECT_EQ(Ergebnisjournal::standard_pfad(), dir.filePath(QStringLiteral("obitrack-journal.txt")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()); // the probe leaves nothing behind
    // A folder nobody may write to, not even root.
    setze_ini_pfad(QStringLiteral("/proc/obitrack-gibt-es-nicht/obitrack.ini"));
    // The /proc folder cannot be written, so the path falls back to an obitrack folder in
    // GenericDataLocation.
    const QString pfad = Ergebnisjournal::standard_pfad();
    EXPECT_TRUE(pfad.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)))
        << pfad.toStdString();
    EXPECT_TRUE(pfad.endsWith(QStringLiteral("/obitrack/obitrack-journal.txt")));
    // Resets the ini path and test mode for later tests; EXPECT rather than ASSERT above keeps
    // these lines reached.
    setze_ini_pfad(QString());
    QStandardPaths::setTestModeEnabled(false);
}

TEST(Ergebnisjournal, AbgeschnitteneZeileWirdUebersprungen)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("j.txt"));
    Ergebnisjournal j(pfad);
    JournalEintrag e;
    e.id = QStringLiteral("eins");
    e.ak = QStringLiteral("U18m");
    // Umlauts, a comma and quotes in the name check that a stored line keeps them intact on
    // reading back.
    e.name_blau = QStringLiteral("Müller, Jörg \"Jo\"");
    e.wertung = QStringLiteral("10");
    e.protokoll = {{3, QStringLiteral("Ippon für blau "), QStringLiteral("1")}};
    e.mit_protokoll = true;
    ASSERT_TRUE(j.eintragen(e));
    {
        // A crash in the middle of the next line.
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // The truncated line has no newline; reading the journal must skip it.
        f.write("{\"art\":\"ergebnis\",\"id\":\"zw");
    }
    ASSERT_EQ(j.eintraege().size(), 1);
    {
        // A damaged line of several megabytes is skipped, not read whole.
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // 3 << 20 is 3,145,728 bytes of 'x' framed by newlines, which also ends the truncated line
        // before it.
        f.write("\n" + QByteArray(3 << 20, 'x') + "\n");
    }
    ASSERT_EQ(j.eintraege().size(), 1);
    e.id = QStringLiteral("drei");
    // A new entry after the damaged lines is read back as the second entry.
    ASSERT_TRUE(j.eintragen(e));
    // Changing the status of "eins" adds no third entry; the first entry now reads gespeichert.
    ASSERT_TRUE(j.status_setzen(QStringLiteral("eins"), JournalStatus::gespeichert));
    const auto alle = j.eintraege();
    ASSERT_EQ(alle.size(), 2);
    EXPECT_EQ(alle[0].status, JournalStatus::gespeichert);
    EXPECT_EQ(alle[1].id, QStringLiteral("drei"));
    EXPECT_EQ(alle[1].name_blau, e.name_blau);
    EXPECT_EQ(alle[1].protokoll, e.protokoll);
    // Compacting keeps the open entry only.
    ASSERT_TRUE(j.verdichten());
    ASSERT_EQ(j.eintraege().size(), 1);
    EXPECT_EQ(j.eintraege().first().id, QStringLiteral("drei"));
}

} // namespace
