/*
 * Tests the schema module on each database configuration that OBITRACK_AUF_BEIDEN_DATENBANKEN
 * instantiates. A fresh schema must have exactly the listed tables and readable views, its seed
 * lookup rows, its column defaults and its primary keys. Creation must refuse to run over any
 * existing table and must leave no partial tables or open transaction behind. The Schema fixture
 * starts from a created schema and offers small query helpers plus a fixed small tournament that
 * the view tests read back column by column. LeereDatenbank starts without the schema and issues
 * raw DDL to build the failure cases.
 */
#include "support/dbtest.h"

#include "core/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <vector>

using namespace obi;
using obi::test::DbTest;

namespace {

// The tests keep umlauts in UTF-8 source literals, so every text goes through here before it
// reaches Qt or SQL.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

class Schema : public DbTest
{
protected:
    // Returns the module's success flag instead of asserting, so callers can choose ASSERT or
    // EXPECT and can test inserts that are meant to fail.
    bool sql(const char *text, const QVariantList &werte = {}) { return datenmodul().Execute_SQL(u8(text), werte); }

    // A failing query is recorded as a test failure together with the module's last error. It then
    // yields an empty vector instead of aborting, so the caller's size assertion reports it as
    // well.
    std::vector<QSqlRecord> lesen(const QString &text, const QVariantList &werte = {})
    {
        std::vector<QSqlRecord> zeilen;
        auto q = datenmodul().abfrage(text, werte);
        EXPECT_TRUE(q.has_value()) << text.toStdString() << ": " << datenmodul().letzter_fehler().toStdString();
        while (q && q->next())
            zeilen.push_back(q->record());
        return zeilen;
    }

    int anzahl(const char *text, const QVariantList &werte = {}) { return datenmodul().anzahl_Saetze(u8(text), werte); }

    // Names are lowercased and sorted because backends report identifiers in different case.
    // QSql::Tables leaves views out of the list.
    QStringList tabellenKlein()
    {
        QStringList namen;
        for (const QString &n : datenmodul().db().tables(QSql::Tables))
            namen << n.toLower();
        namen.sort();
        return namen;
    }

    // One tournament, two clubs, three participants, a slot row and two bouts
    // of a pool whose first bout has a caption in the list template.
    void kleinesTurnier()
    {
        // Every other row of the tournament uses WKWKNR 1, so all view queries filter on 1.
        ASSERT_TRUE(sql("insert into wettkampf (WKWKNR, WKBEZ) values (1, 'Bezirksmeisterschaft')"));
        const char *verein = "insert into vereine (VEWKNR, VELOS, VENAME, VENAME_UPC, VEVERB) values (1, ?, ?, ?, ?)";
        ASSERT_TRUE(sql(verein, {1, u8("JC Köln"), u8("JC KÖLN"), u8("NRW")}));
        ASSERT_TRUE(sql(verein, {2, u8("TSV München"), u8("TSV MÜNCHEN"), u8("BAY")}));
        const char *starter = "insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STJG, STLOS, "
                              "STPLTZ) values (1, ?, 'U15', '-40', ?, ?, ?, ?, ?)";
        // STLOS links a starter to the club whose VELOS is the same: Anna goes to JC Köln (NRW),
        // and Berta and Clara go to TSV München (BAY). The places give NRW one first place and BAY
        // two third places.
        ASSERT_TRUE(sql(starter, {1, u8("Müller"), u8("Anna"), 2011, 1, u8("1.")}));
        ASSERT_TRUE(sql(starter, {2, u8("Schmidt"), u8("Berta"), 2012, 2, u8("3.1")}));
        ASSERT_TRUE(sql(starter, {3, u8("Weiß"), u8("Clara"), 2011, 2, u8("3.2")}));
        // A caption exists only for POOL3 position 1, so bout 2 must show an empty caption.
        ASSERT_TRUE(sql("insert into listdef (LDLTYP, LDLPOS, LDTEXT) values ('POOL3', 1, 'Vorrunde')"));
        const char *liste
            = "insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLBLAU, WLWEIS, "
              "WLSTAT, WLWRTG, WLZEIT, WLDEL, WLSORT) values (1, 'U15', '-40', 'POOL3', ?, ?, ?, ?, ?, ?, "
              "?, 0, ?)";
        // Position 1001 has starter 1 but both sides 0, and it is the row the bout view must leave
        // out. Position 1 pairs starters 1 and 2 with a rating and time. Position 2 has only blue
        // starter 3, with white set to -1.
        ASSERT_TRUE(sql(liste, {1001, 1, 0, 0, 9, u8(""), u8(""), 0}));
        ASSERT_TRUE(sql(liste, {1, 1, 1, 2, 5, u8("10"), u8("2:13"), 1}));
        ASSERT_TRUE(sql(liste, {2, -1, 3, -1, 0, u8(""), u8(""), 2}));
    }
};

class LeereDatenbank : public DbTest
{
protected:
    // Returning false leaves the database without the schema. AnlegenAufLeererDatenbank checks
    // that schema_vorhanden is false at the start.
    bool mitSchema() const override { return false; }

    // Directly, since PostgreSQL cannot prepare DDL.
    bool ddl(const char *text) { return QSqlQuery(datenmodul().db()).exec(u8(text)); }
};

TEST_P(Schema, GenauDieTabellenDesSchemas)
{
    // Both sides are lowercased, so the comparison ignores how the backend folds identifier case.
    // Any extra or missing table still fails.
    QStringList erwartet;
    for (const QString &n : schema_tabellen())
        erwartet << n.toLower();
    erwartet.sort();
    EXPECT_EQ(tabellenKlein(), erwartet);
    EXPECT_TRUE(schema_vorhanden(datenmodul()));
    // The views are spelled differently by different windows.
    for (const char *sicht : {"v_wkliste_kaempfe", "V_Wkliste_kaempfe", "V_wkliste_export", "V_medaillen_verband"})
        EXPECT_TRUE(datenmodul().abfrage(QStringLiteral("select * from ") + u8(sicht)).has_value()) << sicht;
}

TEST_P(Schema, DatenbankversionGenauEinmal)
{
    // Exactly one DB-VER row must exist. It holds the version as key text and as a number in
    // TPWERT.
    const auto zeilen = lesen(QStringLiteral("select TPKEY, TPWERT from tabpos where TPTAB = 'DB-VER'"));
    ASSERT_EQ(zeilen.size(), 1u);
    EXPECT_EQ(zeilen[0].value(0).toString(), QStringLiteral("5.3.0.1"));
    EXPECT_EQ(zeilen[0].value(1).toDouble(), 5301.0);
}

TEST_P(Schema, ZweitesAnlegenWirdAbgelehntUndAendertNichts)
{
    ASSERT_TRUE(sql("insert into wettkampf (WKWKNR, WKBEZ) values (1, 'Kreisturnier')"));
    // Counts are taken before the second creation so that any row added or removed by the refused
    // call shows up as a difference.
    const int positionen = anzahl("select * from tabpos");
    const int koepfe = anzahl("select * from tabkopf");

    QString fehler;
    // The schema exists already, so the call must fail and report why through fehler.
    EXPECT_FALSE(schema_anlegen(datenmodul(), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(anzahl("select * from tabpos"), positionen);
    EXPECT_EQ(anzahl("select * from tabkopf"), koepfe);
    EXPECT_EQ(anzahl("select * from wettkampf"), 1);
    // Depth 0 shows that the refused call left no transaction open.
    EXPECT_EQ(datenmodul().transaktionsTiefe(), 0);
}

// Columns the upgrade adds with defaults; rows written without them must get
// the same values in a new database.
TEST_P(Schema, StandardwerteDerNachgetragenenSpalten)
{
    // Only key columns are given, so every other column takes its default.
    ASSERT_TRUE(sql("insert into klassen (AKWKNR, AKAKID) values (1, 'U15')"));
    ASSERT_TRUE(sql("insert into starter (STWKNR, STSTNR) values (1, 1)"));
    const struct {
        const char *abfrage;
        const char *erwartet;
    } faelle[] = {
        {"select AKWAZA from klassen", "0"}, {"select AKYUKO from klassen", "0"},  {"select AK2WAZ from klassen", "0"},
        {"select AKMSHD from klassen", "4"}, {"select AKHGTM from klassen", "20"}, {"select AKHTG2 from klassen", "20"},
        {"select AKRSTR from klassen", "X"}, {"select STSORT from starter", "0"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(datenmodul().einzelwert(u8(f.abfrage)).toString(), u8(f.erwartet)) << f.abfrage;
}

TEST_P(Schema, SichtKaempfeNurKaempfeMitBeidenSeiten)
{
    kleinesTurnier();
    const auto zeilen = lesen(QStringLiteral("select * from v_wkliste_kaempfe where WLWKNR = ? order by WLLPOS"), {1});
    ASSERT_EQ(zeilen.size(), 2u); // the slot row 1001 is no bout

    // Every column of the list itself comes through.
    const QSqlRecord liste = datenmodul().db().record(QStringLiteral("wk_liste"));
    // Each wk_liste field is looked up by name in the view's record, so a view that drops any list
    // column fails here.
    for (int i = 0; i < liste.count(); ++i)
        EXPECT_TRUE(zeilen[0].contains(liste.fieldName(i))) << liste.fieldName(i).toStdString();

    const struct {
        int lpos;
        const char *text, *nameBlau, *vornameBlau, *jgBlau, *platzBlau, *vereinBlau, *verbandBlau;
        const char *nameWeiss, *vereinWeiss, *verbandWeiss;
    } faelle[] = {
        {1, "Vorrunde", "Müller", "Anna", "2011", "1.", "JC Köln", "NRW", "Schmidt", "TSV München", "BAY"},
        // Unknown white fighter and no caption: the columns stay empty.
        {2, "", "Weiß", "Clara", "2011", "3.2", "TSV München", "BAY", "", "", ""},
    };
    // The rows come in WLLPOS order, so faelle[i] pairs with zeilen[i]: position 1, then position
    // 2.
    for (size_t i = 0; i < std::size(faelle); ++i) {
        const auto &f = faelle[i];
        const QSqlRecord &z = zeilen[i];
        SCOPED_TRACE(f.lpos);
        EXPECT_EQ(z.value(QStringLiteral("WLLPOS")).toInt(), f.lpos);
        EXPECT_EQ(z.value(QStringLiteral("WLLTXT")).toString(), u8(f.text));
        EXPECT_EQ(z.value(QStringLiteral("STNAME_blau")).toString(), u8(f.nameBlau));
        EXPECT_EQ(z.value(QStringLiteral("STVNAM_blau")).toString(), u8(f.vornameBlau));
        EXPECT_EQ(z.value(QStringLiteral("STJG_blau")).toString(), u8(f.jgBlau));
        EXPECT_EQ(z.value(QStringLiteral("STPLTZ_blau")).toString(), u8(f.platzBlau));
        EXPECT_EQ(z.value(QStringLiteral("VENAME_blau")).toString(), u8(f.vereinBlau));
        EXPECT_EQ(z.value(QStringLiteral("VEVERB_blau")).toString(), u8(f.verbandBlau));
        EXPECT_EQ(z.value(QStringLiteral("STNAME_weiss")).toString(), u8(f.nameWeiss));
        EXPECT_EQ(z.value(QStringLiteral("VENAME_weiss")).toString(), u8(f.vereinWeiss));
        EXPECT_EQ(z.value(QStringLiteral("VEVERB_weiss")).toString(), u8(f.verbandWeiss));
    }
}

TEST_P(Schema, SichtExportMitSieger)
{
    kleinesTurnier();
    // Like the bout view, the export view must drop the slot row 1001, leaving positions 1 and 2.
    const auto zeilen = lesen(QStringLiteral("select * from V_wkliste_export where WLWKNR = ? order by WLLPOS"), {1});
    ASSERT_EQ(zeilen.size(), 2u);
    const struct {
        const char *spalte;
        const char *kampf1;
        const char *kampf2;
    } faelle[] = {
        {"WLWRTG", "10", ""},
        {"WLZEIT", "2:13", ""},
        {"STNAME_Blau", "Müller", "Weiß"},
        {"STVNAM_Blau", "Anna", "Clara"},
        {"VENAME_Blau", "JC Köln", "TSV München"},
        {"VEVERB_Blau", "NRW", "BAY"},
        {"STNAME_Weiss", "Schmidt", ""},
        {"STVNAM_Weiss", "Berta", ""},
        {"VENAME_Weiss", "TSV München", ""},
        {"VEVERB_Weiss", "BAY", ""},
        {"STNAME_Sieger", "Müller", ""},
        {"STVNAM_Sieger", "Anna", ""},
        {"VENAME_Sieger", "JC Köln", ""},
        {"VEVERB_Sieger", "NRW", ""},
    };
    // Bout 1 carries rating 10 and time 2:13, and its winner columns equal the blue side, Müller
    // of JC Köln. Bout 2 has no white fighter and no result, so its white and winner columns stay
    // empty.
    for (const auto &f : faelle) {
        EXPECT_EQ(zeilen[0].value(u8(f.spalte)).toString(), u8(f.kampf1)) << f.spalte;
        EXPECT_EQ(zeilen[1].value(u8(f.spalte)).toString(), u8(f.kampf2)) << f.spalte;
    }
}

TEST_P(Schema, MedaillenspiegelJeVerband)
{
    kleinesTurnier();
    const auto zeilen = lesen(QStringLiteral("select VEVERB, TPBEZ, P1, P2, P3, P5, P7, TN from V_medaillen_verband "
                                             "where STWKNR = ? order by VEVERB"),
                              {1});
    const struct {
        const char *verband, *name;
        int p1, p2, p3, p5, p7, tn;
    } erwartet[] = {
        {"BAY", "Bayern", 0, 0, 2, 0, 0, 2}, // "3.1" and "3.2" are both third places
        {"NRW", "Nordrhein-Westfalen", 1, 0, 0, 0, 0, 1},
    };
    // One row per federation, ordered by code: BAY has the two München starters with two in P3 and
    // TN 2, and NRW has Anna with one P1 and TN 1.
    ASSERT_EQ(zeilen.size(), std::size(erwartet));
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const auto &e = erwartet[i];
        const QSqlRecord &z = zeilen[i];
        EXPECT_EQ(z.value(0).toString(), u8(e.verband));
        EXPECT_EQ(z.value(1).toString(), u8(e.name));
        EXPECT_EQ((QList<int> {z.value(2).toInt(), z.value(3).toInt(), z.value(4).toInt(), z.value(5).toInt(),
                               z.value(6).toInt(), z.value(7).toInt()}),
                  (QList<int> {e.p1, e.p2, e.p3, e.p5, e.p7, e.tn}))
            << e.verband;
    }
}

TEST_P(Schema, MedailleNachPlatztext)
{
    kleinesTurnier();
    const struct {
        const char *platz;
        int spalte; // index into P1, P2, P3, P5, P7; -1 = no medal column
    } faelle[] = {
        {"1.", 0},  {"2.", 1},  {"3.1", 2}, {"3.2", 2},  {"5.1", 3}, {"5.2", 3},
        {"7.1", 4}, {"7.2", 4}, {"9.", -1}, {"11.", -1}, {"", -1},
    };
    // Each case rewrites Anna's place and re-reads the NRW row, where only the column that the
    // place text maps to may hold 1. Sub-places such as 5.1 and 5.2 share a column, and 9., 11. or
    // empty text count in no medal column.
    for (const auto &f : faelle) {
        ASSERT_TRUE(sql("update starter set STPLTZ = ? where STWKNR = 1 and STSTNR = 1", {u8(f.platz)}));
        const auto zeilen = lesen(QStringLiteral("select P1, P2, P3, P5, P7, TN from V_medaillen_verband "
                                                 "where STWKNR = 1 and VEVERB = 'NRW'"));
        ASSERT_EQ(zeilen.size(), 1u) << f.platz;
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(zeilen[0].value(s).toInt(), s == f.spalte ? 1 : 0) << "Platz '" << f.platz << "' Spalte " << s;
        // TN stays 1 for every place text, so participants are counted apart from medals.
        EXPECT_EQ(zeilen[0].value(5).toInt(), 1);
    }
}

// The DEM import keeps its federations under "Verband".
TEST_P(Schema, MedaillenspiegelVerbandsname)
{
    kleinesTurnier();
    // A lookup row under the table name 'Verband' supplies the name for code TST.
    ASSERT_TRUE(
        sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) values ('000', 'Verband', 'TST', 'Testverband')"));
    const struct {
        const char *code, *name;
    } faelle[] = {
        {"BAY", "Bayern"}, {"TST", "Testverband"}, {"XYZ", "XYZ"}, // unknown code: the code itself
    };
    // Each case moves the Köln club to another code. The view then shows the looked-up name, or,
    // for XYZ with no row, the code itself.
    for (const auto &f : faelle) {
        ASSERT_TRUE(sql("update vereine set VEVERB = ? where VEWKNR = 1 and VELOS = 1", {u8(f.code)}));
        const auto zeilen = lesen(
            QStringLiteral("select TPBEZ, TN from V_medaillen_verband where STWKNR = 1 and VEVERB = ?"), {u8(f.code)});
        ASSERT_EQ(zeilen.size(), 1u) << f.code;
        EXPECT_EQ(zeilen[0].value(0).toString(), u8(f.name));
        // With the code BAY, Anna's club joins the two München starters, giving TN 3. Any other
        // code holds Anna alone, giving TN 1.
        EXPECT_EQ(zeilen[0].value(1).toInt(), qstrcmp(f.code, "BAY") == 0 ? 3 : 1);
    }
}

TEST_P(Schema, UmlauteBleibenErhalten)
{
    const char *texte[] = {"Müller", "Weiß", "Jörg-Ünal Öztürk", "Ärztesport Böblingen", "O´Brien", "€-Cup Café"};
    int los = 0;
    for (const char *text : texte) {
        // Both the read-back and an equality search with a bound parameter must match, so the
        // backend must store and compare these texts unchanged.
        ASSERT_TRUE(sql("insert into vereine (VEWKNR, VELOS, VENAME) values (1, ?, ?)", {++los, u8(text)}));
        EXPECT_EQ(datenmodul()
                      .einzelwert(QStringLiteral("select VENAME from vereine where VEWKNR = 1 and VELOS = ?"), {los})
                      .toString(),
                  u8(text));
        EXPECT_EQ(anzahl("select * from vereine where VENAME = ?", {u8(text)}), 1) << text;
    }
    // The rows of a new database as well.
    EXPECT_EQ(anzahl("select * from tabpos where TPTAB = 'Status' and TPBEZ = ?", {u8("läuft")}), 1);
    // The seed description with ü must also be found by an exact, parameter-bound comparison.
    EXPECT_EQ(anzahl("select * from tabkopf where TKBEZ = ?", {u8("Ursachen für Streichen aus WK-Liste")}), 1);
}

TEST_P(Schema, SchluesselLassenKeineDoppeltenZu)
{
    const struct {
        const char *tabelle, *spalten;
        QVariantList werte;
        int schluesselSpalten; // the first columns form the key; 0 = no key
    } faelle[] = {
        {"wettkampf", "WKWKNR, WKBEZ", {7, u8("A")}, 1},
        {"klassen", "AKWKNR, AKAKID, AKTEXT", {7, u8("U15"), u8("A")}, 2},
        {"gew_klassen", "GKWKNR, GKAKID, GKGEWK, GKSORT", {7, u8("U15"), u8("-40"), 1}, 3},
        {"vereine", "VEWKNR, VELOS, VENAME", {7, 1, u8("A")}, 2},
        {"starter", "STWKNR, STSTNR, STNAME", {7, 1, u8("A")}, 2},
        {"wk_liste", "WLWKNR, WLAKID, WLGEWK, WLLPOS, WLSTNR", {7, u8("U15"), u8("-40"), 1, 0}, 4},
        {"listkopf", "LKLTYP, LKMAXT", {u8("POOL3"), 3}, 1},
        {"listdef", "LDLTYP, LDLPOS, LDBLAU", {u8("POOL3"), 1, 1001}, 2},
        {"matten_belegung", "MBWKNR, MBMATT, MBAKTV", {7, u8("M1"), 1}, 2},
        {"tabkopf", "TKFIRM, TKTAB, TKBEZ", {u8("000"), u8("Test"), u8("A")}, 2},
        {"tabpos", "TPFIRM, TPTAB, TPKEY, TPBEZ", {u8("000"), u8("Test"), u8("1"), u8("A")}, 3},
        {"bc_convert", "CDORG, CDBARC", {u8("A"), u8("B")}, 1},
        {"vereinsliste", "VLVEID, VLNAME", {7, u8("A")}, 1},
        {"temp_vereine", "TMUSER, TMWKNR, TMLFDN, TMLOS", {u8("judo"), 7, 1, 1}, 3},
        {"wk_protokoll", "WPWKNR, WPAKID, WPGEWK, WPLPOS, WPTEXT", {7, u8("U15"), u8("-40"), 1, u8("Ippon")}, 0},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.tabelle);
        // One placeholder per value: three values give "?, ?, ?".
        const QString platzhalter = QStringList(f.werte.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        const QString einfuegen = QStringLiteral("insert into ") + u8(f.tabelle) + QStringLiteral(" (") + u8(f.spalten)
            + QStringLiteral(") values (") + platzhalter + u')';
        ASSERT_TRUE(datenmodul().Execute_SQL(einfuegen, f.werte)) << datenmodul().letzter_fehler().toStdString();
        // A second identical insert must fail exactly when the table has a key. wk_protokoll has
        // none, so there the duplicate succeeds.
        EXPECT_EQ(datenmodul().Execute_SQL(einfuegen, f.werte), f.schluesselSpalten == 0);
        // Changing any one key column gives a different row: the key is no narrower.
        for (int i = 0; i < f.schluesselSpalten; ++i) {
            QVariantList andere = f.werte;
            const QVariant w = andere.at(i);
            // Same length for texts: TKFIRM/TPFIRM have no room for more.
            const QString t = w.toString();
            // Integers are incremented. Texts get their last character replaced by Z, or by Y if
            // it already is Z: '000' becomes '00Z' and 'POOL3' becomes 'POOLZ'.
            andere[i] = w.typeId() == QMetaType::Int ? QVariant(w.toInt() + 1)
                                                     : QVariant(t.chopped(1) + (t.endsWith(u'Z') ? u'Y' : u'Z'));
            // The row with the original values already exists, so success shows that column i is
            // part of the key.
            EXPECT_TRUE(datenmodul().Execute_SQL(einfuegen, andere)) << "Schlüsselspalte " << i;
        }
    }
}

// ---- Lookup rows: consistency rather than content --------------------------------

TEST_P(Schema, JedeNachschlagezeileHatKopfUndPassendeSchluessellaenge)
{
    // The first count finds positions whose header is missing or has no description. The second
    // finds keys longer than the header's TKKLEN. Both must be zero.
    EXPECT_EQ(anzahl("select * from tabpos p left join tabkopf k on k.TKFIRM = p.TPFIRM and k.TKTAB = p.TPTAB "
                     "where k.TKTAB is null or k.TKBEZ is null or k.TKBEZ = ''"),
              0);
    EXPECT_EQ(anzahl("select * from tabpos p join tabkopf k on k.TKFIRM = p.TPFIRM and k.TKTAB = p.TPTAB "
                     "where length(p.TPKEY) > k.TKKLEN"),
              0);
    // All seed rows belong to firm '000'.
    EXPECT_EQ(anzahl("select * from tabkopf where TKFIRM <> '000'"), 0);
    EXPECT_EQ(anzahl("select * from tabpos where TPFIRM <> '000'"), 0);
    // Every table the program reads by key has rows.
    for (const char *tab : {"Status", "Streichungen", "Strafen", "Matten", "Infotexte", "Gewichtsklassen", "VERBAND",
                            "Startgeldbeleg", "Teamwertung"})
        EXPECT_GT(anzahl("select * from tabpos where TPTAB = ?", {u8(tab)}), 0) << tab;
}

TEST_P(Schema, GewichtstabellenAufsteigendMitOffenerKlasseAmEnde)
{
    const auto zeilen = lesen(QStringLiteral("select TPKEY, TPBEZ from tabpos where TPTAB = 'Gewichtsklassen'"));
    ASSERT_GE(zeilen.size(), 8u);
    for (const QSqlRecord &z : zeilen) {
        const QString key = z.value(0).toString();
        // Every entry but the last must be '-' plus a limit strictly above the one before it, and
        // the last must be '+' plus the final limit. For example, '-40;-44;+44' passes, while
        // '-44;-40;+40' fails.
        const QStringList klassen = z.value(1).toString().split(u';');
        SCOPED_TRACE(key.toStdString());
        ASSERT_GE(klassen.size(), 2);
        // Starts at 0, so the first limit only has to be positive.
        int vorher = 0;
        for (qsizetype i = 0; i + 1 < klassen.size(); ++i) {
            EXPECT_TRUE(klassen[i].startsWith(u'-')) << klassen[i].toStdString();
            const int grenze = klassen[i].mid(1).toInt();
            EXPECT_GT(grenze, vorher) << klassen[i].toStdString();
            vorher = grenze;
        }
        // The open class starts where the heaviest limited class ends.
        EXPECT_EQ(klassen.last(), QStringLiteral("+") + QString::number(vorher));
    }
}

TEST_P(Schema, VerbaendeStatusUndPunkteGeordnet)
{
    // Each federation gets its own block of lot numbers.
    const auto verbaende = lesen(QStringLiteral("select TPKEY, TPWERT from tabpos where TPTAB = 'VERBAND'"));
    // Seventeen federations are seeded, each with a positive TPWERT that is a multiple of 100.
    EXPECT_EQ(verbaende.size(), 17u);
    QList<int> lose;
    for (const QSqlRecord &z : verbaende) {
        lose << z.value(1).toInt();
        EXPECT_EQ(z.value(1).toInt() % 100, 0) << z.value(0).toString().toStdString();
        EXPECT_GT(z.value(1).toInt(), 0);
    }
    // After sorting, adjacent_find returns end only when no two neighbours are equal, which means
    // all lot blocks differ.
    std::sort(lose.begin(), lose.end());
    EXPECT_EQ(std::adjacent_find(lose.begin(), lose.end()), lose.end());

    // Bar length grows with the status and is full when the class is done.
    const auto status = lesen(QStringLiteral("select TPKEY, TPWERT from tabpos where TPTAB = 'Status'"));
    std::vector<std::pair<int, double>> balken;
    for (const QSqlRecord &z : status)
        balken.emplace_back(z.value(0).toInt(), z.value(1).toDouble());
    // Pairs sort by numeric key, so the checks follow status order rather than read order. The
    // lowest status has bar 0, the highest has 20, and the values rise strictly in between.
    std::sort(balken.begin(), balken.end());
    ASSERT_FALSE(balken.empty());
    EXPECT_EQ(balken.front().second, 0.0);
    EXPECT_EQ(balken.back().second, 20.0);
    for (size_t i = 1; i < balken.size(); ++i)
        EXPECT_GT(balken[i].second, balken[i - 1].second);

    // A better place never earns fewer points.
    const auto punkte = lesen(QStringLiteral("select TPKEY, TPWERT from tabpos where TPTAB = 'Teamwertung'"));
    std::vector<std::pair<int, double>> jePlatz;
    for (const QSqlRecord &z : punkte)
        jePlatz.emplace_back(z.value(0).toInt(), z.value(1).toDouble());
    // Keys are places, and points must fall strictly as the place number rises, so two places
    // never tie.
    std::sort(jePlatz.begin(), jePlatz.end());
    for (size_t i = 1; i < jePlatz.size(); ++i)
        EXPECT_LT(jePlatz[i].second, jePlatz[i - 1].second);
}

TEST_P(LeereDatenbank, AnlegenAufLeererDatenbank)
{
    EXPECT_FALSE(schema_vorhanden(datenmodul()));
    QString fehler;
    // On an empty database creation must succeed. The error text is printed only if it fails.
    ASSERT_TRUE(schema_anlegen(datenmodul(), &fehler)) << fehler.toStdString();
    EXPECT_TRUE(schema_vorhanden(datenmodul()));
    EXPECT_EQ(datenmodul().transaktionsTiefe(), 0);
}

TEST_P(LeereDatenbank, FehlschlagHinterlaesstNichts)
{
    // A table where a view belongs makes the creation fail late, after all tables.
    ASSERT_TRUE(ddl("create table v_medaillen_verband (x integer)"));
    QString fehler;
    EXPECT_FALSE(schema_anlegen(datenmodul(), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_FALSE(schema_vorhanden(datenmodul()));
    QStringList da;
    for (const QString &n : datenmodul().db().tables(QSql::Tables))
        da << n.toLower();
    // Only the pre-made table remains, so every table created before the failing view was removed
    // again.
    EXPECT_EQ(da, QStringList {QStringLiteral("v_medaillen_verband")});
    EXPECT_EQ(datenmodul().transaktionsTiefe(), 0);
}

TEST_P(LeereDatenbank, VorhandeneTabelleVerhindertAnlegen)
{
    // Even a lone table of a half-made database is not built upon.
    ASSERT_TRUE(ddl("create table starter (STWKNR integer)"));
    QString fehler;
    EXPECT_FALSE(schema_anlegen(datenmodul(), &fehler));
    // The message must name the table that blocked creation.
    EXPECT_TRUE(fehler.contains(QStringLiteral("starter"))) << fehler.toStdString();
    // Still one table: nothing was created next to it.
    EXPECT_EQ(datenmodul().db().tables(QSql::Tables).size(), 1);
}

// Each TEST_P of this fixture runs once for every database configuration the macro instantiates.
OBITRACK_AUF_BEIDEN_DATENBANKEN(Schema);
OBITRACK_AUF_BEIDEN_DATENBANKEN(LeereDatenbank);

} // namespace
