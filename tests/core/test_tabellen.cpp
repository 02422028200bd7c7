/*
 * Tests the lookup-table module: reading headers (tabkopf) and entries (tabpos), prefix search by
 * key, key and value checks with their messages, and saving, changing and deleting entries. The
 * fixture derives from AngemeldetDbTest, and rows saved there get TPUSER 'tester'. Its helpers
 * read a header by name, list a table's keys, and insert a header with neither value nor extra
 * columns. Most tests use the seeded Matten table, whose header allows three-character keys, a
 * value and a first extra column.
 */
#include "support/dbtest.h"

#include "core/tabellen.h"

using namespace obi;
using obi::test::AngemeldetDbTest;

namespace {

class Tabellen : public AngemeldetDbTest
{
protected:
    TabKopf kopf(const char *tab)
    {
        // A missing header is recorded as a failure, but a default TabKopf is still returned so
        // the test can go on.
        const auto k = tabkopf_lesen(QString::fromLatin1(tab));
        EXPECT_TRUE(k.has_value()) << tab;
        return k.value_or(TabKopf {});
    }
    // Returns keys only, in the order tabpos_liste gives them, which the tests expect to be
    // ascending. An empty suche lists the whole table.
    QStringList schluessel(const QString &tab, const QString &suche = {})
    {
        QStringList s;
        for (const TabEintrag &e : tabpos_liste(tab, suche))
            s << e.schluessel;
        return s;
    }
    // A table without value and additional columns.
    TabKopf ohneSpalten()
    {
        // TKWERT is a blank, TKZUS1 is empty and TKZUS2 is null. OhneWertspalteWirdNullGespeichert
        // checks that all three read as absent.
        EXPECT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into tabkopf (TKFIRM, TKTAB, TKBEZ, TKKLEN, TKWERT, TKZUS1, TKZUS2) "
                           "values ('000', 'Probe', 'Probetabelle', 4, ' ', '', null)")));
        return kopf("Probe");
    }
};

TEST_P(Tabellen, KopfListeUndSpaltenbeschriftungen)
{
    const auto liste = tabkopf_liste();
    ASSERT_FALSE(liste.isEmpty());
    // Strictly ascending table names also rule out duplicate headers.
    for (qsizetype i = 1; i < liste.size(); ++i)
        EXPECT_LT(liste.at(i - 1).tab, liste.at(i).tab);
    const TabKopf matten = kopf("Matten");
    EXPECT_EQ(matten.klen, 3);
    EXPECT_TRUE(matten.hatWert());
    EXPECT_TRUE(matten.hatZus1());
    EXPECT_FALSE(matten.hatZus2());
    EXPECT_FALSE(tabkopf_lesen(QStringLiteral("gibtsnicht")).has_value());
}

TEST_P(Tabellen, SucheNachSchluesselanfang)
{
    EXPECT_EQ(schluessel(QStringLiteral("Matten")),
              (QStringList {QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")}));
    EXPECT_EQ(schluessel(QStringLiteral("Matten"), QStringLiteral("M")).size(), 3);
    // Keys are capitals; a search typed in small letters finds them too.
    EXPECT_EQ(schluessel(QStringLiteral("Matten"), QStringLiteral("m2 ")), QStringList {QStringLiteral("M2")});
    EXPECT_TRUE(schluessel(QStringLiteral("Matten"), QStringLiteral("X")).isEmpty());
    // A '%' finds nothing while 'M' finds three, so the search text is not treated as a pattern.
    EXPECT_TRUE(schluessel(QStringLiteral("Matten"), QStringLiteral("%")).isEmpty());
    const auto m1 = tabpos_lesen(QStringLiteral("Matten"), QStringLiteral("M1"));
    ASSERT_TRUE(m1.has_value());
    EXPECT_EQ(m1->bez, QStringLiteral("Matte 1"));
    EXPECT_EQ(m1->zus1, QStringLiteral("F1"));
    EXPECT_EQ(m1->wert, QStringLiteral("0"));
}

TEST_P(Tabellen, SchluesselpruefungBeimVerlassen)
{
    const TabKopf matten = kopf("Matten");
    QString s = QStringLiteral("m4  ");
    // For a new entry the key is trimmed and uppercased in place ('m4  ' becomes 'M4') and
    // accepted, because M4 does not exist yet.
    EXPECT_TRUE(tab_schluessel_pruefen(matten, s, true));
    EXPECT_EQ(s, QStringLiteral("M4"));

    s = QStringLiteral("m1");
    // The existing M1 is refused with message 18001, but the key is still normalised to 'M1'.
    EXPECT_FALSE(tab_schluessel_pruefen(matten, s, true));
    erwarteMeldung(18001);
    EXPECT_EQ(s, QStringLiteral("M1"));
    // Only a new entry must not exist yet.
    EXPECT_TRUE(tab_schluessel_pruefen(matten, s, false));

    // 'MABC' has four characters, one more than Matten's klen of 3, so it is refused with a text
    // message.
    s = QStringLiteral("mabc");
    EXPECT_FALSE(tab_schluessel_pruefen(matten, s, true));
    erwarteText(QStringLiteral("Schlüsselfeld ist zu lang"));
    EXPECT_EQ(angezeigt().size(), 0);
}

TEST_P(Tabellen, WertMussZahlSein)
{
    // The comma decimal '1,5' counts as numeric. An empty string is refused like letters.
    EXPECT_TRUE(tab_wert_pruefen(QStringLiteral("1,5")));
    EXPECT_TRUE(tab_wert_pruefen(QStringLiteral("-3")));
    EXPECT_FALSE(tab_wert_pruefen(QStringLiteral("abc")));
    erwarteText(QStringLiteral("Eingabe ist nicht numerisch"));
    EXPECT_FALSE(tab_wert_pruefen(QString()));
    erwarteText(QStringLiteral("Eingabe ist nicht numerisch"));
}

TEST_P(Tabellen, NeuUndAendern)
{
    const TabKopf matten = kopf("Matten");
    TabEintrag e;
    e.schluessel = QStringLiteral("m4");
    e.bez = QStringLiteral("Matte 'vier'");
    e.zus1 = QStringLiteral("F4");
    e.zus2 = QStringLiteral("unbenutzt");
    e.wert = QStringLiteral("1,5");
    // New mode normalises the key to 'M4' and turns the apostrophes in the description into ´. It
    // drops zus2 because Matten has no second extra column.
    ASSERT_TRUE(tabpos_speichern(matten, e, true));
    auto m4 = tabpos_lesen(QStringLiteral("Matten"), QStringLiteral("M4"));
    ASSERT_TRUE(m4.has_value());
    EXPECT_EQ(m4->bez, QStringLiteral("Matte ´vier´"));
    EXPECT_EQ(m4->zus1, QStringLiteral("F4"));
    EXPECT_TRUE(m4->zus2.isEmpty()); // the table has no second additional column
    EXPECT_EQ(m4->wert, QStringLiteral("1,5"));
    EXPECT_EQ(datenmodul()
                  .einzelwert(QStringLiteral("select TPUSER from tabpos where TPTAB = 'Matten' and TPKEY = 'M4'"))
                  .toString(),
              QStringLiteral("tester"));

    // The same key again in new mode is refused and changes nothing.
    e.bez = QStringLiteral("doppelt");
    EXPECT_FALSE(tabpos_speichern(matten, e, true));
    erwarteMeldung(18001);
    EXPECT_EQ(tabpos_lesen(QStringLiteral("Matten"), QStringLiteral("M4"))->bez, QStringLiteral("Matte ´vier´"));

    // Change mode updates by key.
    e.schluessel = QStringLiteral("M4");
    e.bez = QStringLiteral("Matte 4");
    e.wert = QStringLiteral("0");
    ASSERT_TRUE(tabpos_speichern(matten, e, false));
    EXPECT_EQ(tabpos_lesen(QStringLiteral("Matten"), QStringLiteral("M4"))->bez, QStringLiteral("Matte 4"));
    // Four entries now: M1 to M3 plus M4, which was updated rather than duplicated.
    EXPECT_EQ(schluessel(QStringLiteral("Matten")).size(), 4);

    // Too long and empty keys never reach the table.
    e.schluessel = QStringLiteral("M10X");
    EXPECT_FALSE(tabpos_speichern(matten, e, true));
    erwarteText(QStringLiteral("Schlüsselfeld ist zu lang"));
    // A key of blanks only trims to empty and gives message 21001 instead of the length text.
    e.schluessel = QStringLiteral("  ");
    EXPECT_FALSE(tabpos_speichern(matten, e, true));
    erwarteMeldung(21001);
    // A valid new key with a non-numeric value is refused as well, so the count stays at 4.
    e.schluessel = QStringLiteral("M5");
    e.wert = QStringLiteral("x");
    EXPECT_FALSE(tabpos_speichern(matten, e, true));
    erwarteText(QStringLiteral("Eingabe ist nicht numerisch"));
    EXPECT_EQ(schluessel(QStringLiteral("Matten")).size(), 4);
}

TEST_P(Tabellen, OhneWertspalteWirdNullGespeichert)
{
    const TabKopf probe = ohneSpalten();
    EXPECT_FALSE(probe.hatWert());
    EXPECT_FALSE(probe.hatZus1());
    EXPECT_FALSE(probe.hatZus2());
    TabEintrag e;
    e.schluessel = QStringLiteral("a");
    e.bez = QStringLiteral("A");
    e.wert = QStringLiteral("unlesbar"); // ignored: the table has no value column
    e.zus1 = QStringLiteral("x");
    ASSERT_TRUE(tabpos_speichern(probe, e, true));
    const auto a = tabpos_lesen(QStringLiteral("Probe"), QStringLiteral("A"));
    ASSERT_TRUE(a.has_value());
    // Without a value column the value reads back as '0', and zus1 is dropped because the table
    // has no first extra column.
    EXPECT_EQ(a->wert, QStringLiteral("0"));
    EXPECT_TRUE(a->zus1.isEmpty());
}

TEST_P(Tabellen, LoeschenEinesEintrags)
{
    // Only M2 goes, and the order of the remaining keys is kept.
    ASSERT_TRUE(tabpos_loeschen(QStringLiteral("Matten"), QStringLiteral("M2")));
    EXPECT_EQ(schluessel(QStringLiteral("Matten")), (QStringList {QStringLiteral("M1"), QStringLiteral("M3")}));
    // Other tables keep their rows.
    EXPECT_EQ(schluessel(QStringLiteral("Infotexte")), QStringList {QStringLiteral("010")});
}

// The schema seeds "VERBAND"; windows and imports name it "Verband".
TEST_P(Tabellen, TabellennamenOhneUnterschiedDerSchreibung)
{
    const TabKopf verband = kopf("verband");
    // The header lookup ignores case and returns the stored spelling of the name.
    EXPECT_EQ(verband.tab, QStringLiteral("VERBAND"));
    // The prefix 'b' is uppercased and finds the seeded codes under the table name 'Verband'.
    EXPECT_EQ(schluessel(QStringLiteral("Verband"), QStringLiteral("b")),
              (QStringList {QStringLiteral("BAD"), QStringLiteral("BAY"), QStringLiteral("BER"), QStringLiteral("BRA"),
                            QStringLiteral("BRE")}));
    const auto bra = tabpos_lesen(QStringLiteral("Verband"), QStringLiteral("BRA"));
    ASSERT_TRUE(bra.has_value());
    EXPECT_EQ(bra->wert, QStringLiteral("400"));

    // Entries stored under another spelling are the same table's: the key
    // exists already, and changing and deleting reach them.
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) values ('000', 'Verband', 'XY', "
                       "'Anders geschrieben', 5)")));
    QString s = QStringLiteral("xy");
    EXPECT_FALSE(tab_schluessel_pruefen(verband, s, true));
    erwarteMeldung(18001);
    // The entry is read under the upper-case name, saved in change mode and re-read in lower case.
    // All three reach the one row stored as 'Verband'.
    TabEintrag e = *tabpos_lesen(QStringLiteral("VERBAND"), QStringLiteral("XY"));
    e.bez = QStringLiteral("Geändert");
    ASSERT_TRUE(tabpos_speichern(verband, e, false));
    EXPECT_EQ(tabpos_lesen(QStringLiteral("verband"), QStringLiteral("XY"))->bez, QStringLiteral("Geändert"));
    ASSERT_TRUE(tabpos_loeschen(QStringLiteral("VERBAND"), QStringLiteral("XY")));
    EXPECT_FALSE(tabpos_lesen(QStringLiteral("Verband"), QStringLiteral("XY")).has_value());
    // After the delete, the 17 seeded federations remain.
    EXPECT_EQ(schluessel(QStringLiteral("verband")).size(), 17);
}

} // namespace

// Runs every Tabellen test once for each database configuration the macro instantiates.
OBITRACK_AUF_BEIDEN_DATENBANKEN(Tabellen);
