/*
 * Exercises the tournament register against a logged-in test database: creating, reading,
 * changing, validating, listing and deleting tournaments, and handing out numbers to two
 * connections at once. The fixture helpers create tournaments from the defaults, read single
 * columns back, count rows per related table and seed one row in each such table. Validation is
 * driven separately through a table of Feldfall cases that needs no database. Deletion tests walk
 * wettkampf_tabellen, the list of each table with its tournament-number column, and a schema check
 * makes sure that list covers every column ending in wknr.
 */
#include "support/dbtest.h"

#include "core/basis.h"
#include "core/schema.h"
#include "core/zustand.h"
#include "register/wettkampf.h"

#include <QSqlRecord>

#include <barrier>
#include <set>
#include <thread>

using namespace obi;
using obi::test::AngemeldetDbTest;

namespace {

class Wettkampf : public AngemeldetDbTest
{
protected:
    // Saves the defaults under a new name and date; a failed save is recorded as a test failure
    // and yields 0 instead of aborting the test.
    int neu(const QString &name, const QString &datum = QStringLiteral("01.02.2027"))
    {
        WettkampfDaten d = wettkampf_vorgabe();
        d.bezeichnung = name;
        d.datum = datum;
        const auto nr = wettkampf_speichern(d);
        EXPECT_TRUE(nr.has_value());
        return nr.value_or(0);
    }
    // The column name is pasted into the query text, so spalte must be a plain column name; only
    // the tournament number is bound as a parameter.
    QVariant wert(const char *spalte, int nr)
    {
        return datenmodul().einzelwert(QStringLiteral("select ") + QString::fromLatin1(spalte)
                                           + QStringLiteral(" from wettkampf where WKWKNR = ?"),
                                       {nr});
    }
    // Counts rows of table t whose tournament column equals nr; table and column come from a
    // WettkampfTabelle entry, and the number is bound.
    int zeilen(const WettkampfTabelle &t, int nr)
    {
        return datenmodul().anzahl_Saetze(QStringLiteral("select * from ") + QString::fromLatin1(t.tabelle)
                                              + QStringLiteral(" where ") + QString::fromLatin1(t.spalte)
                                              + QStringLiteral(" = ?"),
                                          {nr});
    }
    // One row of tournament nr in every table that holds tournament rows.
    void fuellen(int nr)
    {
        Tdm &d = datenmodul();
        const QVariantList w {nr};
        // An ASSERT in this void helper returns only from fuellen, so a failed insert leaves the
        // later tables unfilled while the calling test carries on with the failure recorded.
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into klassen (AKWKNR, AKAKID) values (?, 'U15')"), w));
        ASSERT_TRUE(d.Execute_SQL(
            QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK) values (?, 'U15', '-40')"), w));
        ASSERT_TRUE(
            d.Execute_SQL(QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME) values (?, 1, 'TSV')"), w));
        ASSERT_TRUE(d.Execute_SQL(
            QStringLiteral(
                "insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STLOS) values (?, 1, 'U15', '-40', 1)"),
            w));
        ASSERT_TRUE(d.Execute_SQL(
            QStringLiteral("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLPOS) values (?, 'U15', '-40', 1)"), w));
        ASSERT_TRUE(d.Execute_SQL(
            QStringLiteral("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS) values (?, 'U15', '-40', 1)"),
            w));
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into matten_belegung (MBWKNR, MBMATT) values (?, 'M1')"), w));
        // temp_vereine is the table LoeschenIstAllesOderNichts drops, so it is filled too, so that
        // every table in the deletion list has a row.
        ASSERT_TRUE(d.Execute_SQL(
            QStringLiteral("insert into temp_vereine (TMUSER, TMWKNR, TMLFDN) values ('tester', ?, 1)"), w));
    }
};

TEST_P(Wettkampf, LeereTabelleErsterWettkampfIstEins)
{
    EXPECT_TRUE(wettkampf_liste().isEmpty());
    // On an empty table numbering starts at 1, and the next save takes 2.
    EXPECT_EQ(neu(QStringLiteral("Kreismeisterschaft")), 1);
    EXPECT_EQ(neu(QStringLiteral("Bezirksmeisterschaft")), 2);
    ASSERT_EQ(wettkampf_liste().size(), 2);
}

TEST_P(Wettkampf, AnlegenSchreibtAlleSpalten)
{
    WettkampfDaten d = wettkampf_vorgabe();
    // Defaults: a placeholder name, today's date as text and the entry fee 0,00 written with a
    // decimal comma.
    EXPECT_EQ(d.bezeichnung, QStringLiteral("neuer Wettkampf"));
    EXPECT_EQ(d.datum, zahl_zu_datum(heute_zahl()));
    EXPECT_EQ(d.startgeld, QStringLiteral("0,00"));
    // The apostrophe exercises quoting in the insert; the readback below expects it stored as an
    // acute accent.
    d.bezeichnung = QStringLiteral("O'Brien Pokal");
    d.ort = QStringLiteral("Ort");
    d.leitung = QStringLiteral("Leitung");
    d.startgeld = QStringLiteral("12,50");
    d.bemerkung = QStringLiteral("Bem");
    const auto nr = wettkampf_speichern(d);
    ASSERT_TRUE(nr.has_value());
    // The fee text 12,50 with a comma is stored as the number 12.5.
    EXPECT_DOUBLE_EQ(wert("WKSGLD", *nr).toDouble(), 12.5);
    EXPECT_EQ(wert("WKBEZ", *nr).toString(), QStringLiteral("O´Brien Pokal"));
    // The date was left at its default, so the stored date number equals heute_zahl().
    EXPECT_EQ(wert("WKDATU", *nr).toInt(), heute_zahl());
    EXPECT_EQ(wert("WKUSER", *nr).toString(), QStringLiteral("tester"));
    EXPECT_EQ(wert("WKERUS", *nr).toString(), QStringLiteral("tester"));
    EXPECT_EQ(wert("WKERDA", *nr).toInt(), heute_zahl());
    EXPECT_EQ(wert("WKAEDA", *nr).toInt(), heute_zahl());
    EXPECT_FALSE(wert("WKERTI", *nr).isNull());
    // A new tournament starts with all five field activations at 0.
    for (const char *aktivierung : {"WKFLDJ", "WKFLDL", "WKFLDP", "WKFLDB", "WKFLDS"}) {
        EXPECT_EQ(wert(aktivierung, *nr), QVariant(0)) << aktivierung;
    }

    const auto gelesen = wettkampf_lesen(*nr);
    ASSERT_TRUE(gelesen.has_value());
    // Reading back turns the stored 12.5 into the text 12,50 with two decimals again.
    EXPECT_EQ(gelesen->startgeld, QStringLiteral("12,50"));
    EXPECT_EQ(gelesen->ort, QStringLiteral("Ort"));
    EXPECT_EQ(gelesen->leitung, QStringLiteral("Leitung"));
    EXPECT_EQ(gelesen->bemerkung, QStringLiteral("Bem"));
}

TEST_P(Wettkampf, AendernBehaeltNummerUndErstellung)
{
    const int nr = neu(QStringLiteral("Alt"));
    // The creation date is set to an old value so an update that kept it can be told apart from
    // one that wrote today.
    ASSERT_TRUE(
        datenmodul().Execute_SQL(QStringLiteral("update wettkampf set WKERDA = 20000101 where WKWKNR = ?"), {nr}));
    auto d = wettkampf_lesen(nr);
    ASSERT_TRUE(d.has_value());
    d->bezeichnung = QStringLiteral("Neu");
    d->startgeld = QStringLiteral("7,5");
    // Data that carries an existing number updates that row and returns the same number, so the
    // table still holds one row.
    EXPECT_EQ(wettkampf_speichern(*d), nr);
    EXPECT_EQ(wert("WKBEZ", nr).toString(), QStringLiteral("Neu"));
    EXPECT_DOUBLE_EQ(wert("WKSGLD", nr).toDouble(), 7.5);
    EXPECT_EQ(wert("WKERDA", nr).toInt(), 20000101);
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral("select * from wettkampf")), 1);

    // A tournament deleted meanwhile is not reported as saved.
    ASSERT_TRUE(wettkampf_loeschen(nr));
    // Saving to a number whose row is gone returns no value and raises message 9002.
    EXPECT_FALSE(wettkampf_speichern(*d).has_value());
    erwarteMeldung(9002);
    EXPECT_FALSE(wettkampf_lesen(nr).has_value());
}

// One validation case: the field to check ('*' for all), the three inputs, the expected message,
// the field reported as refused, and the date text after the check, since a valid date is
// rewritten in place.
struct Feldfall {
    const char *feld;
    const char *bez;
    const char *datum;
    const char *startgeld;
    int meldung; // 0 = accepted
    const char *fehler; // key of the refused field
    const char *datumDanach;
};

// Validation needs no database, so this suite derives from ObiTest rather than the database
// fixture.
class WettkampfPruefung : public obi::test::ObiTest, public ::testing::WithParamInterface<Feldfall>
{
};

TEST_P(WettkampfPruefung, Feld)
{
    const Feldfall &f = GetParam();
    WettkampfDaten d;
    d.bezeichnung = QString::fromUtf8(f.bez);
    d.datum = QString::fromUtf8(f.datum);
    d.startgeld = QString::fromUtf8(f.startgeld);
    QString fehlerFeld;
    // The check returns true only when the case expects no message; it names the refused field in
    // fehlerFeld and may normalise d.datum.
    EXPECT_EQ(wettkampf_pruefen(d, QString::fromLatin1(f.feld), &fehlerFeld), f.meldung == 0);
    if (f.meldung != 0)
        erwarteMeldung(f.meldung);
    EXPECT_EQ(fehlerFeld, QString::fromLatin1(f.fehler));
    EXPECT_EQ(d.datum, QString::fromUtf8(f.datumDanach));
}

// Case 0 rewrites 010203 to 01.02.2003; case 1 checks only DATU, so the fee 'x' is ignored and
// 1.2.27 becomes 01.02.2027; 31.04.2003 gives 21002 and stays unchanged; a blank date or name
// gives 21001; with '*' an empty name is reported before the bad date 'x'; 12.50 with a dot, an
// empty fee and 'zwölf' give 21003; the last case accepts 1,5 although name and date are empty,
// because only SGLD is checked.
INSTANTIATE_TEST_SUITE_P(Faelle, WettkampfPruefung,
                         ::testing::Values(Feldfall {"*", "WK", "010203", "12,50", 0, "", "01.02.2003"},
                                           Feldfall {"DATU", "WK", "1.2.27", "x", 0, "", "01.02.2027"},
                                           Feldfall {"DATU", "WK", "31.04.2003", "0", 21002, "DATU", "31.04.2003"},
                                           Feldfall {"*", "WK", "31.04.2003", "0", 21002, "DATU", "31.04.2003"},
                                           Feldfall {"DATU", "WK", "   ", "0", 21001, "DATU", "   "},
                                           Feldfall {"BEZ", "   ", "x", "x", 21001, "BEZ", "x"},
                                           Feldfall {"*", "", "x", "x", 21001, "BEZ", "x"},
                                           Feldfall {"SGLD", "", "x", "12.50", 21003, "SGLD", "x"},
                                           Feldfall {"SGLD", "", "x", "", 21003, "SGLD", "x"},
                                           Feldfall {"*", "WK", "01.01.2027", "zwölf", 21003, "SGLD", "01.01.2027"},
                                           Feldfall {"SGLD", "", "", "1,5", 0, "", ""}),
                         [](const ::testing::TestParamInfo<Feldfall> &fall) {
                             // Instances are named Fall0, Fall1 and so on by their index.
                             return "Fall" + std::to_string(fall.index);
                         });

TEST_P(Wettkampf, UngueltigesDatumWirdNichtGespeichert)
{
    WettkampfDaten d = wettkampf_vorgabe();
    d.datum = QStringLiteral("31.04.2003");
    // The impossible date is refused before anything is written, so the table stays empty.
    EXPECT_FALSE(wettkampf_speichern(d).has_value());
    erwarteMeldung(21002);
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral("select * from wettkampf")), 0);

    // Six digits are read as day, month and two-digit year: 010203 is stored as 20030201.
    d.datum = QStringLiteral("010203");
    const auto nr = wettkampf_speichern(d);
    ASSERT_TRUE(nr.has_value());
    EXPECT_EQ(wert("WKDATU", *nr).toInt(), 20030201);
}

TEST_P(Wettkampf, ListeNeuesteZuerst)
{
    neu(QStringLiteral("A"), QStringLiteral("01.01.2020"));
    neu(QStringLiteral("B"), QStringLiteral("01.01.2025"));
    neu(QStringLiteral("C"), QStringLiteral("01.01.2025"));
    // Newest date first, and among equal dates the higher number first: B and C share 2025 and C,
    // saved third, leads; A from 2020 comes last with number 1.
    const auto liste = wettkampf_liste();
    ASSERT_EQ(liste.size(), 3);
    EXPECT_EQ(liste.at(0).bezeichnung, QStringLiteral("C"));
    EXPECT_EQ(liste.at(1).bezeichnung, QStringLiteral("B"));
    EXPECT_EQ(liste.at(2).nummer, 1);
    EXPECT_EQ(liste.at(2).datum, 20200101);
}

TEST_P(Wettkampf, LoeschenEntferntAlleZeilenNurDiesesWettkampfs)
{
    const int a = neu(QStringLiteral("A"));
    const int b = neu(QStringLiteral("B"));
    fuellen(a);
    fuellen(b);
    // Making b current shows that deleting another tournament leaves the current one untouched.
    zustand().aktueller_wettkampf = QString::number(b);

    ASSERT_TRUE(wettkampf_loeschen(a));
    for (const WettkampfTabelle &t : wettkampf_tabellen()) {
        EXPECT_EQ(zeilen(t, a), 0) << t.tabelle;
        EXPECT_EQ(zeilen(t, b), 1) << t.tabelle;
    }
    // Another tournament stays current.
    EXPECT_EQ(zustand().aktueller_wettkampf, QString::number(b));

    ASSERT_TRUE(wettkampf_loeschen(b));
    // Deleting the current tournament sets the current number to the text 0 and empties its name.
    EXPECT_EQ(zustand().aktueller_wettkampf, QStringLiteral("0"));
    EXPECT_TRUE(zustand().aktueller_wettkampfname.isEmpty());
}

TEST_P(Wettkampf, JedeTabelleMitWettkampfnummerWirdGeloescht)
{
    // Guards against a new table whose rows would outlive their tournament.
    QStringList erfasst;
    // Keys are lower-cased as table.column so case differences between the register list and the
    // database field names do not matter.
    for (const WettkampfTabelle &t : wettkampf_tabellen())
        erfasst << QString::fromLatin1(t.tabelle).toLower() + u'.' + QString::fromLatin1(t.spalte).toLower();
    for (const QString &tabelle : schema_tabellen()) {
        const QSqlRecord r = datenmodul().db().record(tabelle);
        for (int i = 0; i < r.count(); ++i) {
            const QString spalte = r.fieldName(i).toLower();
            // Any column whose name ends in wknr counts as a tournament-number column and must
            // appear in the deletion list.
            if (spalte.endsWith(QStringLiteral("wknr"))) {
                EXPECT_TRUE(erfasst.contains(tabelle.toLower() + u'.' + spalte)) << tabelle.toStdString();
            }
        }
    }
}

TEST_P(Wettkampf, LoeschenIstAllesOderNichts)
{
    const int a = neu(QStringLiteral("A"));
    fuellen(a);
    // A table that cannot be deleted from stops the whole deletion.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("drop table temp_vereine")));
    // Deleting fails with message 11015, and every other table still holds its row, so no single
    // delete stays in effect.
    EXPECT_FALSE(wettkampf_loeschen(a));
    erwarteMeldung(11015);
    for (const WettkampfTabelle &t : wettkampf_tabellen())
        if (QString::fromLatin1(t.tabelle) != u"temp_vereine") {
            EXPECT_EQ(zeilen(t, a), 1) << t.tabelle;
        }
}

TEST_P(Wettkampf, ZweiKopienGleichzeitigBekommenVerschiedeneNummern)
{
    constexpr int proKopie = 10;
    const DbEinstellungen e = einstellungen();
    // Both threads connect first, then start saving together, so their number assignments overlap
    // as much as possible.
    std::barrier start(2);
    std::vector<int> nummern[2];
    // Each slot is written only by its own thread and read after join.
    bool verbunden[2] = {false, false};
    auto kopie = [&](int k) {
        // Each copy has its own connection in its own thread.
        Tdm eigene;
        verbunden[k] = eigene.verbinden(e);
        start.arrive_and_wait();
        // A thread that could not connect still reaches the barrier first, so the other thread is
        // never left waiting; the check after join reports the failure.
        if (!verbunden[k])
            return;
        for (int i = 0; i < proKopie; ++i) {
            WettkampfDaten d = wettkampf_vorgabe();
            d.bezeichnung = QStringLiteral("Kopie %1 / %2").arg(k).arg(i);
            // This overload saves through the thread's own connection instead of the shared one.
            if (auto nr = wettkampf_speichern(d, eigene))
                nummern[k].push_back(*nr);
        }
    };
    std::thread t1(kopie, 0);
    std::thread t2(kopie, 1);
    t1.join();
    t2.join();
    ASSERT_TRUE(verbunden[0] && verbunden[1]);
    std::set<int> alle;
    for (const auto &n : nummern) {
        EXPECT_EQ(n.size(), size_t(proKopie));
        alle.insert(n.begin(), n.end());
    }
    // Twenty distinct numbers running from 1 to exactly 20 mean no number was given twice and none
    // was skipped.
    EXPECT_EQ(alle.size(), size_t(2 * proKopie));
    EXPECT_EQ(*alle.begin(), 1);
    EXPECT_EQ(*alle.rbegin(), 2 * proKopie);
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral("select * from wettkampf")), 2 * proKopie);
}

} // namespace

// Instantiates the TEST_P cases of the Wettkampf fixture, which googletest would otherwise not
// run.
OBITRACK_AUF_BEIDEN_DATENBANKEN(Wettkampf);
