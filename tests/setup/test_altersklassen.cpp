/*
 * Tests the age class setup functions against a real database, covering field checks, saving,
 * weight class generation and deletion. The Altersklassen fixture builds on DbTest. Its helpers
 * write weight tables and participants straight into the tables, read weight classes back as
 * "name:sort:weight" strings and can make inserts fail with a trigger. Tests call the checking and
 * saving functions with kWk and then compare the stored rows. Each expected message is consumed
 * with erwarteMeldung. The TEST cases only exercise the pure weight class splitter, while the
 * TEST_P cases run once for each database the macro at the end instantiates.
 */
#include "support/dbtest.h"
#include "support/texte.h"

#include "altersklassen_testdaten.h"

#include "core/basis.h"
#include "setup/altersklassen.h"
#include "setup/einteilung.h"

#include <QSqlQuery>
#include <QStringList>

using namespace obi;
using obi::test::DbTest;

namespace {

// Competition number used by every helper insert and query, so all rows written and counted here
// belong to one competition.
constexpr int kWk = 1;

class Altersklassen : public DbTest
{
protected:
    // Writes an ini without scoreboard keys before each test, so new rows fall back to the
    // program's own defaults unless a test writes its own ini.
    void SetUp() override
    {
        DbTest::SetUp();
        // Returns before writing the ini when the base setup skipped the test or failed fatally,
        // since there may be no usable database then.
        if (IsSkipped() || HasFatalFailure())
            return;
        // No scoreboard keys: the values of a new row stay as they are.
        schreibeIni();
    }

    // A complete, valid age class as the window would hold it.
    static AltersklasseEingabe gueltig(const QString &akid, const QString &gewt = QStringLiteral("U15M"))
    {
        // kati is set to 180 on top of the shared test input; SpeichernSchreibtAlleSpalten reads
        // it back as the integer 180.
        AltersklasseEingabe e = obi::test::altersklasse_testeingabe(akid, gewt);
        e.kati = QStringLiteral("180");
        return e;
    }

    // A new row as the window opens it: defaults, then the field texts.
    static AltersklasseEingabe neuerSatz()
    {
        // Same order as the window uses: an empty input, then the program and ini defaults, then
        // the texts derived from the field values.
        AltersklasseEingabe e = altersklasse_neu_eingabe();
        altersklasse_vorgaben(e);
        altersklasse_feldtexte(e);
        return e;
    }

    // The values a new row takes from the program and the ini.
    struct Vorgaben {
        // Plain char pointers let each test write its expectations as one brace list; they are
        // turned into QString as UTF-8, so umlauts like in "berücksichtigt" compare correctly.
        const char *mshd;
        const char *rstr;
        const char *rstrBez;
        const char *hgtm;
        const char *htg2;
        bool ohneWaza;
        bool ohneYuko;
        bool wazaZuIppon;
    };
    static void erwarteVorgaben(const AltersklasseEingabe &e, const Vorgaben &v)
    {
        EXPECT_EQ(e.mshd, QString::fromUtf8(v.mshd));
        EXPECT_EQ(e.rstr, QString::fromUtf8(v.rstr));
        EXPECT_EQ(e.rstrBez, QString::fromUtf8(v.rstrBez));
        EXPECT_EQ(e.hgtm, QString::fromUtf8(v.hgtm));
        EXPECT_EQ(e.htg2, QString::fromUtf8(v.htg2));
        EXPECT_EQ(e.ohneWaza, v.ohneWaza);
        EXPECT_EQ(e.ohneYuko, v.ohneYuko);
        EXPECT_EQ(e.wazaZuIppon, v.wazaZuIppon);
    }

    // Takes the input by value because saving may rewrite fields, as with the empty mshd that
    // becomes "0", and the caller's copy must stay as it was. On failure the assertion prints the
    // message number and field code.
    void speichern(AltersklasseEingabe e, bool neu = true)
    {
        const AkErgebnis r = altersklasse_speichern(e, neu, kWk);
        ASSERT_TRUE(r.ok()) << r.meldung << " " << r.feld.toStdString();
    }

    // Adds a weight table row under firm '000'; the description is the semicolon list that saving
    // splits into weight classes.
    void tabelle(const QString &key, const QString &bez)
    {
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) values ('000', 'Gewichtsklassen', ?, ?)"),
            {key, bez}));
    }

    // Adds a participant with a fixed name, lot and sort; only the age class and weight class
    // vary, which is all the counting and deletion checks depend on.
    void teilnehmer(int stnr, const QString &akid, const QString &gewk)
    {
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STLOS, STSORT) "
                           "values (?, ?, ?, ?, 'Name', 1, 0)"),
            {kWk, stnr, akid, gewk}));
    }

    // "name:sort:weight" of each weight class of the age class, by sort number.
    QStringList klassen(const QString &akid)
    {
        QStringList l;
        // Ordered by GKSORT, so each list compares position by position with an expected list such
        // as "-48,5:3:485".
        auto q = datenmodul().abfrage(QStringLiteral("select GKGEWK, GKSORT, GKGEWN, GKSTAT from gew_klassen "
                                                     "where GKWKNR = ? and GKAKID = ? order by GKSORT"),
                                      {kWk, akid});
        // EXPECT rather than ASSERT: a failed query returns an empty list and the calling test
        // continues to its own checks.
        EXPECT_TRUE(q.has_value());
        while (q && q->next())
            l << q->value(0).toString() + u':' + q->value(1).toString() + u':' + q->value(2).toString();
        return l;
    }

    int anzahlKlassen()
    {
        // Counts the age class rows of the competition; tests use it to show that a refused or
        // failed save stored nothing.
        return datenmodul().einzelwert(QStringLiteral("select count(*) from klassen where AKWKNR = ?"), {kWk}).toInt();
    }

    // Makes every insert of the weight class name fail in the database.
    void einfuegenScheitertBei(const QString &gewk)
    {
        // Runs on the module's own connection so the trigger applies to the inserts made by the
        // code under test.
        QSqlQuery q(datenmodul().db());
        // PostgreSQL needs a separate plpgsql trigger function, while the other branch uses a
        // single trigger with WHEN and RAISE(ABORT). gewk is pasted into the SQL text, so it must
        // not contain a single quote.
        if (istPostgres()) {
            ASSERT_TRUE(q.exec(QStringLiteral("create function gk_sperre() returns trigger as $$ begin "
                                              "if new.GKGEWK = '")
                               + gewk
                               + QStringLiteral("' then raise exception 'gesperrt'; end if; return new; end $$ "
                                                "language plpgsql")));
            ASSERT_TRUE(q.exec(QStringLiteral("create trigger gk_sperre before insert on gew_klassen "
                                              "for each row execute function gk_sperre()")));
        } else {
            ASSERT_TRUE(q.exec(QStringLiteral("create trigger gk_sperre before insert on gew_klassen when "
                                              "new.GKGEWK = '")
                               + gewk + QStringLiteral("' begin select raise(abort, 'gesperrt'); end")));
        }
    }
};

// ---- Fields ----------------------------------------------------------------

TEST_P(Altersklassen, LeererWettkampfZeigtWerteEinesNeuenSatzes)
{
    // An empty competition yields an empty list, not an empty optional.
    const auto liste = altersklassen_lesen(kWk);
    ASSERT_TRUE(liste.has_value());
    EXPECT_TRUE(liste->isEmpty());

    const AltersklasseEingabe e = neuerSatz();
    EXPECT_EQ(e.mw, QStringLiteral("M"));
    EXPECT_EQ(e.jgmi, QStringLiteral("0"));
    EXPECT_EQ(e.jgma, QStringLiteral("9999"));
    EXPECT_TRUE(e.akid.isEmpty());
    EXPECT_TRUE(e.gewt.isEmpty());
    // Without scoreboard keys in the INI: the scoreboard's own values.
    erwarteVorgaben(e, {"4", "X", "in INI-Datei gesetzt", "20", "10", false, false, false});
}

// A newcomer types a name, picks a weight table and saves: the form's own
// values pass every check, without a single message.
TEST_P(Altersklassen, NeuerSatzMitSeinenVorgabenBestehtDiePruefung)
{
    // Only the name and weight table are filled in; the saved row reads back the defaults as
    // integers 20 and 10 and the penalty value "X".
    AltersklasseEingabe e = neuerSatz();
    e.akid = QStringLiteral("U15");
    e.gewt = QStringLiteral("U15M");
    speichern(e);
    const auto a = altersklasse_lesen(kWk, QStringLiteral("U15"));
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->hgtm, 20);
    EXPECT_EQ(a->htg2, 10);
    EXPECT_EQ(a->rstr, QStringLiteral("X"));

    // The INI's hold-down time alone: the waza-ari time follows it down.
    schreibeIni(QStringLiteral("[anzeige]\nhaltegr_ippon=15\n"));
    // With haltegr_ippon=15 in the ini, the new row shows 15 and 10, which still passes the save
    // below.
    e = neuerSatz();
    EXPECT_EQ(e.hgtm, QStringLiteral("15"));
    EXPECT_EQ(e.htg2, QStringLiteral("10"));
    e.akid = QStringLiteral("U13");
    e.gewt = QStringLiteral("U15M");
    speichern(e);
}

// 31065 says which values are allowed.
TEST_P(Altersklassen, HaltegriffMeldungNenntDenBereich)
{
    AltersklasseEingabe e = gueltig(QStringLiteral("U15"));
    e.hgtm = QStringLiteral("5");
    // Checks only the field "HGTM"; 5 lies below the allowed 10 to 60 seconds.
    EXPECT_EQ(altersklasse_pruefen(e, QStringLiteral("HGTM"), true, kWk).meldung, 31065);
    // angezeigt() holds the messages shown so far; exactly one must have appeared, with the
    // allowed range appended to its text.
    ASSERT_EQ(angezeigt().size(), 1);
    EXPECT_EQ(angezeigt().first().text,
              QStringLiteral("Haltegriffzeit nicht im gültigen Bereich (31065)\n\nErlaubt sind 10 bis 60 Sekunden."));
    erwarteMeldung(31065);
}

TEST_P(Altersklassen, IniVorgabenFuerNeuenSatz)
{
    // Every scoreboard key is set, so each expected default below comes from the ini: three
    // shidos, penalty mode 2 with its description, 25 and 15 seconds, and the three flags.
    schreibeIni(QStringLiteral("[anzeige]\nhaltegr_ippon=25\nhaltegr_waza=15\n[control]\nMax_Shido=3\n"
                               "ohne_waza=0\nohne_yuko=1\nwaza2ippon=1\n[sieger]\nstrafen=2\n"));
    erwarteVorgaben(neuerSatz(), {"3", "2", "werden immer berücksichtigt", "25", "15", false, true, true});

    // A row with its own hold-down time keeps its values.
    AltersklasseEingabe vorhanden = gueltig(QStringLiteral("U15"));
    vorhanden.mshd = QStringLiteral("5");
    // Applying the defaults to a row that is already filled keeps its values, so mshd stays 5 and
    // the hold-down time stays 20 instead of the ini's 25.
    altersklasse_vorgaben(vorhanden);
    EXPECT_EQ(vorhanden.mshd, QStringLiteral("5"));
    EXPECT_EQ(vorhanden.hgtm, QStringLiteral("20"));
}

TEST_P(Altersklassen, JahrgaengeWerdenGetauscht)
{
    AltersklasseEingabe e = gueltig(QStringLiteral("U15"));
    // A minimum year above the maximum is not refused: the save succeeds, shows message 301 and
    // stores 2008 and 2010 in swapped order.
    e.jgmi = QStringLiteral("2010");
    e.jgma = QStringLiteral("2008");
    speichern(e);
    erwarteMeldung(301);
    const auto a = altersklasse_lesen(kWk, QStringLiteral("U15"));
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->jgmi, 2008);
    EXPECT_EQ(a->jgma, 2010);
}

TEST_P(Altersklassen, ShidosLeerWirdAbgelehnt)
{
    AltersklasseEingabe e = gueltig(QStringLiteral("U15"));
    // The empty shido count is refused with field MSHD. The input object is left holding "0", and
    // no age class row is written.
    e.mshd = QString();
    const AkErgebnis r = altersklasse_speichern(e, true, kWk);
    erwarteMeldung(31063);
    EXPECT_EQ(r.feld, QStringLiteral("MSHD"));
    EXPECT_EQ(e.mshd, QStringLiteral("0"));
    EXPECT_EQ(anzahlKlassen(), 0);
}

TEST_P(Altersklassen, FeldpruefungenMitMeldungUndFeld)
{
    // Each case breaks exactly one field of an otherwise valid row and names the message and field
    // code the check must report.
    struct Fall {
        const char *name;
        void (*setze)(AltersklasseEingabe &);
        int meldung;
        const char *feld;
    };
    const Fall faelle[] = {
        {"Name leer", [](AltersklasseEingabe &e) { e.akid = QStringLiteral("   "); }, 21001, "AKID"},
        {"Name zu lang", [](AltersklasseEingabe &e) { e.akid = QString(21, u'A'); }, 21005, "AKID"},
        {"Name vorhanden", [](AltersklasseEingabe &e) { e.akid = QStringLiteral("alt"); }, 18001, "AKID"},
        {"Geschlecht", [](AltersklasseEingabe &e) { e.mw = QStringLiteral("X"); }, 21005, "MW"},
        {"Tabelle", [](AltersklasseEingabe &e) { e.gewt = QStringLiteral("GIBTESNICHT"); }, 31001, "GEWT"},
        {"Tabelle leer", [](AltersklasseEingabe &e) { e.gewt = QString(); }, 31001, "GEWT"},
        {"Jahrgang alt", [](AltersklasseEingabe &e) { e.jgmi = QStringLiteral("20x1"); }, 21004, "JGMI"},
        {"Jahrgang jung", [](AltersklasseEingabe &e) { e.jgma = QStringLiteral("2,5"); }, 21004, "JGMA"},
        {"Kampfzeit", [](AltersklasseEingabe &e) { e.kati = QStringLiteral("3 Min"); }, 21004, "KATI"},
        {"Kampfzeit negativ", [](AltersklasseEingabe &e) { e.kati = QStringLiteral("-1"); }, 21005, "KATI"},
        {"Shidos keine Zahl", [](AltersklasseEingabe &e) { e.mshd = QStringLiteral("drei"); }, 21004, "MSHD"},
        {"Shidos 1", [](AltersklasseEingabe &e) { e.mshd = QStringLiteral("1"); }, 31063, "MSHD"},
        {"Shidos 10", [](AltersklasseEingabe &e) { e.mshd = QStringLiteral("10"); }, 31063, "MSHD"},
        {"Strafen", [](AltersklasseEingabe &e) { e.rstr = QStringLiteral("7"); }, 31064, "RSTR"},
        {"Strafen blank", [](AltersklasseEingabe &e) { e.rstr = QStringLiteral(" "); }, 31064, "RSTR"},
        {"Haltegriff 9", [](AltersklasseEingabe &e) { e.hgtm = QStringLiteral("9"); }, 31065, "HGTM"},
        {"Haltegriff 61", [](AltersklasseEingabe &e) { e.hgtm = QStringLiteral("61"); }, 31065, "HGTM"},
        {"Haltegriff leer", [](AltersklasseEingabe &e) { e.hgtm = QString(); }, 31065, "HGTM"},
        {"Waza keine Zahl", [](AltersklasseEingabe &e) { e.htg2 = QStringLiteral("x"); }, 21004, "HTG2"},
        {"Waza 9", [](AltersklasseEingabe &e) { e.htg2 = QStringLiteral("9"); }, 31065, "HTG2"},
    };
    // "ALT" is stored first so the "Name vorhanden" case collides with it, even though that case
    // uses lowercase "alt".
    speichern(gueltig(QStringLiteral("ALT")));
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        AltersklasseEingabe e = gueltig(QStringLiteral("NEU"));
        f.setze(e);
        // "*" checks all fields, and true marks a new row, which enables the duplicate name check.
        const AkErgebnis r = altersklasse_pruefen(e, QStringLiteral("*"), true, kWk);
        EXPECT_EQ(r.meldung, f.meldung);
        EXPECT_EQ(r.feld, QLatin1String(f.feld));
        // Each case's message is consumed here, so the next case starts with no pending messages.
        erwarteMeldung(f.meldung);
    }
    // Only the new row is checked against existing names.
    AltersklasseEingabe alt = gueltig(QStringLiteral("ALT"));
    // With false as for an existing row, its own stored name is not reported as a duplicate.
    EXPECT_TRUE(altersklasse_pruefen(alt, QStringLiteral("*"), false, kWk).ok());
}

TEST_P(Altersklassen, PruefungSchreibtNormalisierteWerteZurueck)
{
    // Starts from a name with trailing blanks, lowercase sex and table, empty times and penalty
    // mode "1", so the check has something to normalize in each of these fields.
    AltersklasseEingabe e = gueltig(QStringLiteral("U18  "), QStringLiteral("u18w"));
    e.mw = QStringLiteral("w");
    e.kati = QString();
    e.gsti = QString();
    e.rstr = QStringLiteral("1");
    // On success the check writes back the trimmed name, uppercase sex and table, the table's
    // class list, "0" for empty times and the text for penalty mode "1".
    ASSERT_TRUE(altersklasse_pruefen(e, QStringLiteral("*"), true, kWk).ok());
    EXPECT_EQ(e.akid, QStringLiteral("U18"));
    EXPECT_EQ(e.mw, QStringLiteral("W"));
    EXPECT_EQ(e.gewt, QStringLiteral("U18W"));
    EXPECT_EQ(e.gewtBez, QStringLiteral("-40;-44;-48;-52;-57;-63;-70;+70"));
    EXPECT_EQ(e.kati, QStringLiteral("0"));
    EXPECT_EQ(e.gsti, QStringLiteral("0"));
    EXPECT_EQ(e.rstrBez, QStringLiteral("nur im Golden Score"));

    // A failed lookup clears the description.
    e.gewt = QStringLiteral("NIX");
    // Checking only "GEWT" with an unknown table returns 31001 and empties gewtBez, so no stale
    // class list stays visible.
    EXPECT_EQ(altersklasse_pruefen(e, QStringLiteral("GEWT"), true, kWk).meldung, 31001);
    erwarteMeldung(31001);
    EXPECT_TRUE(e.gewtBez.isEmpty());
}

TEST_P(Altersklassen, WazaHaltegriffWirdErsetzt)
{
    struct Fall {
        const char *hgtm;
        const char *htg2;
        bool ersetzt;
        int meldung;
        const char *danach;
    };
    // A waza-ari time above the hold-down time is replaced by the hold-down time with message
    // 3015. A value of 0 or empty is replaced as well, but that first check still returns 31065.
    const Fall faelle[] = {
        {"20", "15", false, 0, "15"},
        {"20", "20", false, 0, "20"},
        {"20", "30", true, 0, "20"},
        // An entered 0 is replaced and still refused once.
        {"20", "0", true, 31065, "20"},
        {"20", "", true, 31065, "20"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.hgtm) + "/" + f.htg2);
        AltersklasseEingabe e = gueltig(QStringLiteral("U15"));
        e.hgtm = QLatin1String(f.hgtm);
        e.htg2 = QLatin1String(f.htg2);
        const AkErgebnis r = altersklasse_pruefen(e, QStringLiteral("HTG2"), true, kWk);
        if (f.ersetzt)
            erwarteMeldung(3015);
        EXPECT_EQ(r.meldung, f.meldung);
        if (f.meldung)
            erwarteMeldung(f.meldung);
        EXPECT_EQ(e.htg2, QLatin1String(f.danach));
        // The second try with the replaced value passes.
        EXPECT_TRUE(altersklasse_pruefen(e, QStringLiteral("HTG2"), true, kWk).ok());
    }
}

TEST_P(Altersklassen, Feldcode)
{
    EXPECT_EQ(altersklasse_feldcode(QStringLiteral("edtAKID")), QStringLiteral("AKID"));
    EXPECT_EQ(altersklasse_feldcode(QStringLiteral("edtHTG2")), QStringLiteral("HTG2"));
    // The expected values are the control names minus their first three characters, so "cbMW"
    // gives "W" rather than "MW".
    EXPECT_EQ(altersklasse_feldcode(QStringLiteral("cbMW")), QStringLiteral("W"));
}

// ---- Weight classes ----------------------------------------------------------

TEST(Gewichtsklassen, ZerlegenUeberspringtLeereStuecke)
{
    // The empty pieces between and after the separators are skipped, and sort numbers stay
    // consecutive: 1, 2, 3 for "-40", "-44", "-48".
    const QVector<GewichtsklasseVorlage> k = gewichtsklassen_zerlegen(QStringLiteral("-40;-44;;-48;"));
    ASSERT_EQ(k.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(k.at(i).sort, i + 1);
    EXPECT_EQ(k.at(2).name, QStringLiteral("-48"));
    EXPECT_EQ(k.at(2).gewicht, 48);
    // A list of only separators and blanks yields no weight class at all.
    EXPECT_TRUE(gewichtsklassen_zerlegen(QStringLiteral(";; ;")).isEmpty());
    // Trailing blanks go, leading ones stay.
    EXPECT_EQ(gewichtsklassen_zerlegen(QStringLiteral("-40  ; -44")).at(1).name, QStringLiteral(" -44"));
}

TEST(Gewichtsklassen, NumerischesGewicht)
{
    struct Fall {
        const char *name;
        int gewicht;
        bool ohneZiffer;
    };
    // The expected weights follow the digits: "-46,5" gives 465 and "-47Kg" gives 47. A leading
    // "+" gives 999, and a piece without digits gives 0 or 999 and sets ohneZiffer.
    const Fall faelle[] = {
        {"-46,5", 465, false}, {"+90", 999, false}, {"+", 999, true},     {"-100", 100, false},
        {"offen", 0, true},    {"P1", 1, false},    {"-47Kg", 47, false},
    };
    for (const Fall &f : faelle) {
        const auto k = gewichtsklassen_zerlegen(QString::fromUtf8(f.name));
        ASSERT_EQ(k.size(), 1) << f.name;
        EXPECT_EQ(k.at(0).gewicht, f.gewicht) << f.name;
        EXPECT_EQ(k.at(0).ohneZiffer, f.ohneZiffer) << f.name;
    }
}

TEST_P(Altersklassen, NeueAltersklasseErzeugtGewichtsklassen)
{
    // The table holds an empty piece and a trailing separator, so only four classes result.
    // "-48,5" is weighted 485 and "+48,5" is weighted 999.
    tabelle(QStringLiteral("TEST"), QStringLiteral("-40;-44;;-48,5;+48,5;"));
    speichern(gueltig(QStringLiteral("U15"), QStringLiteral("TEST")));
    EXPECT_EQ(klassen(QStringLiteral("U15")), (texte({"-40:1:40", "-44:2:44", "-48,5:3:485", "+48,5:4:999"})));
    const auto liste = gewichtsklassen_lesen(kWk, QStringLiteral("U15"));
    ASSERT_TRUE(liste.has_value());
    ASSERT_EQ(liste->size(), 4);
    EXPECT_EQ(liste->at(3).gewk, QStringLiteral("+48,5"));
}

TEST_P(Altersklassen, StueckOhneZiffernWarnt)
{
    tabelle(QStringLiteral("POOL"), QStringLiteral("-30;offen"));
    // A piece without digits only warns: the save succeeds, and "offen" is stored with weight 0
    // after "-30".
    speichern(gueltig(QStringLiteral("U11"), QStringLiteral("POOL")));
    erwarteText(QStringLiteral("Fehler bei Umsetzung: offen"));
    EXPECT_EQ(klassen(QStringLiteral("U11")), (texte({"-30:1:30", "offen:2:0"})));
}

TEST_P(Altersklassen, TabelleMitDoppeltenOderZuLangenNamenWirdAbgelehnt)
{
    tabelle(QStringLiteral("DOPPELT"), QStringLiteral("-40;-44;-40"));
    tabelle(QStringLiteral("LANG"), QStringLiteral("-40;bis 44 Kilogramm"));
    // A table with a repeated name or an over-long name is refused at save with field GEWT and
    // message 31001, and no age class is stored.
    for (const char *gewt : {"DOPPELT", "LANG"}) {
        AltersklasseEingabe e = gueltig(QStringLiteral("U15"), QLatin1String(gewt));
        EXPECT_EQ(altersklasse_speichern(e, true, kWk).feld, QStringLiteral("GEWT")) << gewt;
        erwarteMeldung(31001);
    }
    EXPECT_EQ(anzahlKlassen(), 0);
}

TEST_P(Altersklassen, NurBemerkungGeaendertBehaeltGewichtsklassen)
{
    speichern(gueltig(QStringLiteral("U15")));
    // Marked as the overview would, so regeneration would show.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("update gew_klassen set GKSTAT = 4 where GKWKNR = ?"), {kWk}));
    teilnehmer(1, QStringLiteral("U15"), QStringLiteral("-40"));

    // altersklasse_eingabe turns the stored row back into window input, so only the remark differs
    // from what is in the database.
    AltersklasseEingabe e = altersklasse_eingabe(*altersklasse_lesen(kWk, QStringLiteral("U15")));
    e.text = QStringLiteral("geändert");
    speichern(e, false);
    EXPECT_EQ(altersklasse_lesen(kWk, QStringLiteral("U15"))->text, QStringLiteral("geändert"));
    // All ten classes of the U15M table still have status 4, so changing only the remark left them
    // untouched.
    EXPECT_EQ(datenmodul()
                  .einzelwert(QStringLiteral("select count(*) from gew_klassen where GKWKNR = ? and GKSTAT = 4"), {kWk})
                  .toInt(),
              10);
}

TEST_P(Altersklassen, NeueTabelleErzeugtKlassenNeuNach3001)
{
    speichern(gueltig(QStringLiteral("U15")));
    teilnehmer(1, QStringLiteral("U15"), QStringLiteral("-34"));
    AltersklasseEingabe e = altersklasse_eingabe(*altersklasse_lesen(kWk, QStringLiteral("U15")));
    e.gewt = QStringLiteral("U15W");
    // A new weight table on a row with participants shows message 3001 and replaces the classes:
    // nine from U15W, starting with "-33".
    speichern(e, false);
    erwarteMeldung(3001);
    EXPECT_EQ(klassen(QStringLiteral("U15")).size(), 9);
    EXPECT_EQ(klassen(QStringLiteral("U15")).first(), QStringLiteral("-33:1:33"));
    // The participant's class is gone now: the repair window has work.
    EXPECT_EQ(ungueltige_gewichtsklassen(kWk, QStringLiteral("U15")), QStringList {QStringLiteral("-34")});

    // Without participants no message.
    speichern(gueltig(QStringLiteral("U18"), QStringLiteral("U18M")));
    AltersklasseEingabe u18 = altersklasse_eingabe(*altersklasse_lesen(kWk, QStringLiteral("U18")));
    u18.gewt = QStringLiteral("U18W");
    // The same change without participants shows no message and gives the eight classes of U18W.
    speichern(u18, false);
    EXPECT_EQ(klassen(QStringLiteral("U18")).size(), 8);
}

TEST_P(Altersklassen, ScheiterndeGewichtsklasseLaesstNichtsHalbGeschrieben)
{
    // U18W contains "-44", so the fourth insert fails; the save returns 19902 and leaves neither
    // the age class nor any of its classes.
    einfuegenScheitertBei(QStringLiteral("-44"));
    AltersklasseEingabe e = gueltig(QStringLiteral("U18"), QStringLiteral("U18W"));
    EXPECT_EQ(altersklasse_speichern(e, true, kWk).meldung, 19902);
    erwarteMeldung(19902);
    EXPECT_EQ(anzahlKlassen(), 0);
    EXPECT_TRUE(klassen(QStringLiteral("U18")).isEmpty());

    // A change of the weight table that fails keeps the old table and classes.
    speichern(gueltig(QStringLiteral("U15"), QStringLiteral("U15M")));
    AltersklasseEingabe u15 = altersklasse_eingabe(*altersklasse_lesen(kWk, QStringLiteral("U15")));
    u15.gewt = QStringLiteral("U18W");
    // A failed change of table keeps the stored table name U15M and all ten old classes, so the
    // update and the regeneration either both happen or neither does.
    EXPECT_EQ(altersklasse_speichern(u15, false, kWk).meldung, 19902);
    erwarteMeldung(19902);
    EXPECT_EQ(altersklasse_lesen(kWk, QStringLiteral("U15"))->gewt, QStringLiteral("U15M"));
    EXPECT_EQ(klassen(QStringLiteral("U15")).size(), 10);
}

TEST_P(Altersklassen, AnlegenGewichtsklassenAllesOderNichts)
{
    speichern(gueltig(QStringLiteral("U15")));
    einfuegenScheitertBei(QStringLiteral("-3"));
    // The insert of "-3" fails after "-1" and "-2" went in. The function returns false with 19902,
    // and the old ten classes are still all there.
    EXPECT_FALSE(anlegen_gewichtsklassen(kWk, QStringLiteral("U15"), QStringLiteral("-1;-2;-3;-4")));
    erwarteMeldung(19902);
    EXPECT_EQ(klassen(QStringLiteral("U15")).size(), 10);
    // Without a blocked name the call replaces the ten classes entirely with the two new ones,
    // numbered from 1.
    EXPECT_TRUE(anlegen_gewichtsklassen(kWk, QStringLiteral("U15"), QStringLiteral("-1;-2")));
    EXPECT_EQ(klassen(QStringLiteral("U15")), (texte({"-1:1:1", "-2:2:2"})));
}

// ---- Changing and deleting ---------------------------------------------------

TEST_P(Altersklassen, AenderungEinerGeloeschtenAltersklasse)
{
    speichern(gueltig(QStringLiteral("U15")));
    AltersklasseEingabe e = altersklasse_eingabe(*altersklasse_lesen(kWk, QStringLiteral("U15")));
    ASSERT_TRUE(altersklasse_loeschen(kWk, QStringLiteral("U15")).ok());
    // Saving an existing row whose record was deleted in the meantime returns 9901 and does not
    // recreate it.
    EXPECT_EQ(altersklasse_speichern(e, false, kWk).meldung, 9901);
    erwarteMeldung(9901);
    EXPECT_EQ(anzahlKlassen(), 0);
}

// Round trip of every column: number fields entered as text come back as integers, while the
// penalty mode stays the text "2".
TEST_P(Altersklassen, SpeichernSchreibtAlleSpalten)
{
    AltersklasseEingabe e = gueltig(QStringLiteral("Frauen"), QStringLiteral("FRAUEN"));
    e.mw = QStringLiteral("W");
    e.text = QStringLiteral("Frauen ab 18");
    e.gsti = QStringLiteral("60");
    e.mshd = QStringLiteral("3");
    e.rstr = QStringLiteral("2");
    e.hgtm = QStringLiteral("25");
    e.htg2 = QStringLiteral("15");
    e.ohneYuko = true;
    e.wazaZuIppon = true;
    speichern(e);
    const auto a = altersklasse_lesen(kWk, QStringLiteral("Frauen"));
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->gewt, QStringLiteral("FRAUEN"));
    EXPECT_EQ(a->mw, QStringLiteral("W"));
    EXPECT_EQ(a->text, QStringLiteral("Frauen ab 18"));
    EXPECT_EQ(a->kati, 180);
    EXPECT_EQ(a->gsti, 60);
    EXPECT_EQ(a->mshd, 3);
    EXPECT_EQ(a->rstr, QStringLiteral("2"));
    EXPECT_EQ(a->hgtm, 25);
    EXPECT_EQ(a->htg2, 15);
    EXPECT_FALSE(a->ohneWaza);
    EXPECT_TRUE(a->ohneYuko);
    EXPECT_TRUE(a->wazaZuIppon);
}

TEST_P(Altersklassen, LoeschenMitTeilnehmernAbgelehnt)
{
    speichern(gueltig(QStringLiteral("U15")));
    speichern(gueltig(QStringLiteral("U18"), QStringLiteral("U18M")));
    teilnehmer(1, QStringLiteral("U15"), QStringLiteral("-40"));

    // One participant in U15 blocks deletion: both the pre-check and the delete report 18002, and
    // the ten classes stay.
    EXPECT_FALSE(altersklasse_loeschen_moeglich(kWk, QStringLiteral("U15")));
    erwarteMeldung(18002);
    EXPECT_EQ(altersklasse_loeschen(kWk, QStringLiteral("U15")).meldung, 18002);
    erwarteMeldung(18002);
    EXPECT_EQ(klassen(QStringLiteral("U15")).size(), 10);

    EXPECT_TRUE(altersklasse_loeschen_moeglich(kWk, QStringLiteral("U18")));
    // U18 has no participants, so deleting it removes the row and its weight classes, leaving one
    // age class.
    EXPECT_TRUE(altersklasse_loeschen(kWk, QStringLiteral("U18")).ok());
    EXPECT_FALSE(altersklasse_lesen(kWk, QStringLiteral("U18")).has_value());
    EXPECT_TRUE(klassen(QStringLiteral("U18")).isEmpty());
    EXPECT_EQ(anzahlKlassen(), 1);
}

TEST_P(Altersklassen, GewichtsklassenListeZaehltTeilnehmer)
{
    speichern(gueltig(QStringLiteral("U15")));
    speichern(gueltig(QStringLiteral("U18"), QStringLiteral("U18W")));
    teilnehmer(1, QStringLiteral("U15"), QStringLiteral("-40"));
    teilnehmer(2, QStringLiteral("U15"), QStringLiteral("-40"));
    teilnehmer(3, QStringLiteral("U18"), QStringLiteral("-40"));
    const auto alle = gewichtsklassen_lesen(kWk);
    ASSERT_TRUE(alle.has_value());
    // All classes of the competition: 10 from U15M plus 8 from U18W.
    EXPECT_EQ(alle->size(), 18);
    const auto u15 = gewichtsklassen_lesen(kWk, QStringLiteral("U15"));
    ASSERT_TRUE(u15.has_value());
    ASSERT_EQ(u15->size(), 10);
    EXPECT_EQ(u15->at(2).gewk, QStringLiteral("-40"));
    // The third U15 class "-40" counts its two participants. The U18 participant in its own "-40"
    // class is not counted here, because participants are matched by age class as well as weight
    // class.
    EXPECT_EQ(u15->at(2).teilnehmer, 2);
    EXPECT_EQ(u15->at(2).sort, 3);
    EXPECT_EQ(u15->at(2).gewicht, 40);
    EXPECT_EQ(u15->at(0).teilnehmer, 0);
}

} // namespace

// Instantiates the TEST_P cases of the fixture; einfuegenScheitertBei's backend branch exists
// because these run on more than one database.
OBITRACK_AUF_BEIDEN_DATENBANKEN(Altersklassen);
