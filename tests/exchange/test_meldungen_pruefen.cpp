// Checking and saving the registration check grid and the DEM import on a
// real database (SQLite and PostgreSQL): conversions, class and club
// resolution, lot-number blocks, protocol lines, and saves that either
// store everything of one press or nothing.
#include "support/dbtest.h"

#include "core/aenderungsmelder.h"
#include "exchange/meldungen.h"
#include "setup/klassenpruefung.h"
#include "support/texte.h"

#include <QHash>

#include <set>
#include <thread>

using namespace obi;

namespace {

// Tests call meldungen_verarbeiten, meldekopf_pruefen and dem_importieren against a database that
// SetUp seeds with two tournaments, three age classes and their weight classes. Each test then
// compares the grid cells left behind, the protocol lines, the counts and answers passed to
// callbacks, and rows read back with SQL. Small builders assemble rows, headers, DEM orders and an
// ini reader. The Meldungen fixture wraps the grid call so each run starts with an empty protocol,
// and DemImport does the same for the DEM import with a scripted answer to its questions. Tests
// often call several times on one grid, so later expectations depend on which rows an earlier save
// removed from the grid and stored.
Meldezeile zeile(const QStringList &zellen)
{
    Meldezeile z;
    // At most meldespalten cells are copied. Extra list entries are dropped, and cells beyond the
    // list keep their default empty value.
    for (qsizetype i = 0; i < zellen.size() && i < meldespalten; ++i)
        z.zellen[std::size_t(i)] = zellen.at(i);
    return z;
}

// Columns: Alterskl., Gew-Klasse, Name, Vorname, Jahrgang, M/W, Verein, Verband, L-Pos., Text.
Meldezeile teilnehmer(const QString &name, const QString &verein, const QString &verband = QStringLiteral("BW"),
                      const QString &ak = QStringLiteral("U15m"), const QString &gewk = QStringLiteral("-40"))
{
    // Defaults give class U15m and weight -40, which SetUp creates, so a row with a name and a
    // club passes unless the test changes a cell. List position and text stay empty.
    return zeile({ak, gewk, name, QStringLiteral("Max"), QStringLiteral("2008"), QStringLiteral("m"), verein, verband,
                  QString(), QString()});
}

// Only lot and class text are set, so vename and veverb start empty; tests check that
// meldekopf_pruefen fills them from the lot.
Meldekopf kopf_mit(const QString &los, const QString &akid)
{
    Meldekopf k;
    k.los = los;
    k.akid = akid;
    return k;
}

// With loeschen set, los_von and los_bis bound the lot numbers deleted before the import. They are
// passed as text because the import itself checks them; "1x" is refused further down.
DemAuftrag auftrag_mit(const QString &akid, bool loeschen = false, const QString &von = {}, const QString &bis = {})
{
    DemAuftrag a;
    a.akid = akid;
    a.loeschen = loeschen;
    a.los_von = von;
    a.los_bis = bis;
    return a;
}

// The lambda keeps its own copy of the hash and looks up "section/key". A key that is absent
// yields an empty QString through QHash::value.
IniLeser ini_mit(const QHash<QString, QString> &werte)
{
    return [werte](const QString &sektion, const QString &schluessel) {
        return werte.value(sektion + u'/' + schluessel);
    };
}

// Fixture for the registration grid. Each test gets its own seeded database from DbTest and is run
// for each database parameter registered at the end.
class Meldungen : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops before any insert when the base class skipped the test or could not set up the
        // connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tdm &d = datenmodul();
        // Runs one statement with bound values and returns whether it succeeded, so the inserts
        // below can be chained.
        const auto sql = [&d](const char *text, const QVariantList &werte = {}) {
            return d.Execute_SQL(QString::fromUtf8(text), werte);
        };
        // The && chain stops at the first failing insert, and the message shows that statement's
        // error. Tournament 2 exists so that clubs and lists of another tournament can be shown
        // not to match. GKGEWN is the weight limit; "+50" has 999 and "ohne" has 0. U15w
        // deliberately has no "ohne" class.
        ASSERT_TRUE(
            sql("insert into wettkampf (WKWKNR, WKBEZ) values (1, 'Test'), (2, 'Anderer')")
            && sql("insert into klassen (AKWKNR, AKAKID, AKJGMI, AKJGMA, AKMW) values "
                   "(1, 'U15m', 2008, 2009, 'M'), (1, 'U15w', 2008, 2009, 'W'), (1, 'Senioren', 1955, 1999, 'M')")
            && sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) values "
                   "(1, 'U15m', '-40', 1, 40), (1, 'U15m', '-45', 2, 45), (1, 'U15m', '-50', 3, 50), "
                   "(1, 'U15m', '+50', 4, 999), (1, 'U15m', 'ohne', 5, 0), "
                   "(1, 'U15w', '-44', 1, 44), (1, 'U15w', '-48', 2, 48), (1, 'Senioren', '-60', 1, 60)"))
            << d.letzter_fehler().toStdString();
    }

    // Works on tournament 1 with a fresh Protokoll, so each expectation sees only this run's
    // lines. m_anzahlen is not cleared and collects counts over the whole test. No confirmation
    // callback is passed, which matters for rows already registered.
    Meldeverarbeitung verarbeiten(Meldegrid &grid, bool speichern, Meldeart art = Meldeart::Universell,
                                  const Meldekopf &kopf = {}, const IniLeser &ini = {}, Tdm *d = nullptr)
    {
        m_protokoll = Protokoll();
        return meldungen_verarbeiten(d ? *d : datenmodul(), 1, art, kopf, grid, speichern, ini, m_protokoll,
                                     [this](int n) { m_anzahlen << n; });
    }

    // Reads one text column. A failing query is reported as a test failure and yields an empty
    // list, so the comparison after it fails instead of the test crashing.
    QStringList spalte(const QString &sql, const QVariantList &werte = {})
    {
        auto l = datenmodul().textspalte(sql, werte);
        EXPECT_TRUE(l.has_value()) << sql.toStdString();
        return l.value_or(QStringList());
    }
    // Single value as an int; an SQL NULL converts to 0 through toInt.
    int zahl(const QString &sql, const QVariantList &werte = {}) { return datenmodul().einzelwert(sql, werte).toInt(); }
    // Lot number of a club, matched by its exact name in tournament 1.
    int los_von(const QString &verein)
    {
        return zahl(QStringLiteral("select VELOS from vereine where VEWKNR = 1 and VENAME = ?"), {verein});
    }

    // Replaced at the start of each verarbeiten call.
    Protokoll m_protokoll;
    // Numbers the processing hands to its information callback; the structured import reports how
    // many age classes fit a row.
    QVector<int> m_anzahlen;
};

// Structured import: dates are cut to their year, and a sex of "F" becomes "w".
TEST_P(Meldungen, StrukturWandeltGeschlechtUndGeburtsdatum)
{
    struct Fall {
        const char *jahrgang;
        const char *erwartet;
    };
    // Two-digit years map into 1950 … 2050, so "08" gives 2008 and "60" gives 1960. "20080312"
    // gives 2008.
    const Fall faelle[] = {
        {"12.03.08", "2008"}, {"12.03.60", "1960"},         {"1.1.1999", "1999"},
        {"20080312", "2008"}, {"12.03.1940", "12.03.1940"}, // outside 1950 … 2050: left for the user
        {"2008", "2008"},
    };
    Meldegrid grid;
    // Class and weight cells are empty, so the structured import must derive the class from year
    // and sex.
    for (const Fall &f : faelle)
        grid << zeile({QString(), QString(), QStringLiteral("Name"), QString(), QString::fromLatin1(f.jahrgang),
                       QStringLiteral("F"), QStringLiteral("Verein"), QStringLiteral("BW")});
    // Checking only (speichern false): the cells are rewritten, but nothing is stored.
    const Meldeverarbeitung r = verarbeiten(grid, false, Meldeart::Struktur);
    ASSERT_TRUE(r.ok);
    // Checking keeps every row, faulty ones included.
    ASSERT_EQ(grid.size(), qsizetype(std::size(faelle)));
    for (qsizetype i = 0; i < grid.size(); ++i) {
        EXPECT_EQ(grid[i][Meldespalte::Jahrgang], QString::fromLatin1(faelle[i].erwartet)) << faelle[i].jahrgang;
        EXPECT_EQ(grid[i][Meldespalte::MW], QStringLiteral("w"));
    }
    // 2008 and female: exactly one age class, derived and told.
    EXPECT_EQ(grid[0][Meldespalte::Altersklasse], QStringLiteral("U15w"));
    EXPECT_EQ(grid[0][Meldespalte::Gewichtsklasse], QString()); // U15w has no "ohne" class
    // Count 1 comes from row 1, where 2008 and "w" fit only U15w (2008 … 2009).
    EXPECT_TRUE(m_anzahlen.contains(1));
    EXPECT_TRUE(m_anzahlen.contains(0)); // 1960, no female class
    // Row 1 gets U15w, but its empty weight would need an "ohne" class, which U15w lacks.
    EXPECT_TRUE(m_protokoll.zeilen().contains(QStringLiteral("Zeile 1: Fehler bei Gewichtsklasse")))
        << m_protokoll.zeilen().join(u'|').toStdString();
    // A date the year window refuses is no year; it is never stored as a number of eight digits.
    EXPECT_TRUE(m_protokoll.zeilen().contains(QStringLiteral("Zeile 5: Fehler bei Altersklasse, Jahrgang")))
        << m_protokoll.zeilen().join(u'|').toStdString();
    // Checking never writes a participant.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 0);
}

// Weight classes are resolved by class name, by weight or by default.
TEST_P(Meldungen, Gewichtsklassen)
{
    struct Fall {
        const char *ak;
        const char *eingabe;
        const char *erwartet; // empty: error
    };
    // The cases match taking the first class by sort order whose limit is at least the weight:
    // 44.5 ≤ 45 gives -45, 47 ≤ 50 gives -50, and U15w 45 ≤ 48 gives -48. 1200 exceeds even 999.
    // Comma and point both work as the decimal sign, and an empty cell gives "ohne" where it
    // exists.
    const Fall faelle[] = {
        {"U15m", "", "ohne"},
        {"U15m", "44,5", "-45"},
        {"U15m", "44.5", "-45"},
        {"U15m", "-45", "-45"},
        {"u15M", "+50", "+50"},
        {"U15m", "47", "-50"},
        {"U15m", "1200", ""},
        {"U15w", "", ""},
        {"U15w", "xyz", ""},
        {"U15w", "-44", "-44"},
        {"U15w", "45", "-48"},
        // A number of 0 or below is no weight, unless it names a class.
        {"U15m", "-999", ""},
        {"U15m", "0", ""},
        {"U15m", "0,0", ""},
        {"U15m", "-4", ""},
        {"U15w", "-45", ""},
        {"U15m", "+0", ""},
    };
    Meldegrid grid;
    // Every row gets name "N" and club "V", so the weight cell alone decides whether a row is
    // faulty.
    for (const Fall &f : faelle)
        grid << teilnehmer(QStringLiteral("N"), QStringLiteral("V"), QStringLiteral("BW"), QString::fromLatin1(f.ak),
                           QString::fromLatin1(f.eingabe));
    ASSERT_TRUE(verarbeiten(grid, false).ok);
    for (qsizetype i = 0; i < grid.size(); ++i) {
        const Fall &f = faelle[i];
        const QString zeile_i = QStringLiteral("Zeile %1: Fehler bei Gewichtsklasse").arg(i + 1);
        // A non-empty expected value means the cell must be rewritten and its row must produce no
        // weight protocol line. An empty one means the line must appear; the cell is not checked
        // then.
        if (*f.erwartet) {
            EXPECT_EQ(grid[i][Meldespalte::Gewichtsklasse], QString::fromLatin1(f.erwartet)) << f.eingabe;
            EXPECT_FALSE(m_protokoll.zeilen().contains(zeile_i)) << f.eingabe;
        } else {
            EXPECT_TRUE(m_protokoll.zeilen().contains(zeile_i)) << f.eingabe;
        }
    }
    // "u15M" matched U15m regardless of case, and the class cell was rewritten with the spelling
    // from the klassen table.
    EXPECT_EQ(grid[4][Meldespalte::Altersklasse], QStringLiteral("U15m")); // stored spelling
}

TEST_P(Meldungen, FehlerwoerterUndNummernBeimPruefenUndSpeichern)
{
    // Row 2 has neither name nor club. Row 3 gets a list position that is not a number.
    Meldegrid grid {teilnehmer(QStringLiteral("Eins"), QStringLiteral("TSV")), teilnehmer(QString(), QString()),
                    teilnehmer(QStringLiteral("Drei"), QStringLiteral("TSV"))};
    grid[2][Meldespalte::Listenposition] = QStringLiteral("x");
    Meldeverarbeitung r = verarbeiten(grid, false);
    ASSERT_TRUE(r.ok);
    // geprueft counts all rows and fehlerhaft the rows with at least one fault.
    EXPECT_EQ(r.geprueft, 3);
    EXPECT_EQ(r.fehlerhaft, 2);
    // One line per faulty row, its faulty fields joined by commas in column order. Valid rows add
    // nothing.
    EXPECT_EQ(m_protokoll.zeilen(),
              QStringList({QStringLiteral("Zeile 2: Fehler bei Name, Verein"),
                           QStringLiteral("Zeile 3: Fehler bei Listenposition")}));
    EXPECT_EQ(grid.size(), 3);

    // Row 3 is fixed, so this save stores rows 1 and 3 and keeps row 2.
    grid[2][Meldespalte::Listenposition] = QStringLiteral("4");
    r = verarbeiten(grid, true);
    ASSERT_TRUE(r.ok) << r.fehler.toStdString();
    // Both participants share the club TSV, which is created once.
    EXPECT_EQ(r.gespeichert, 2);
    EXPECT_EQ(r.vereine_neu, 1);
    // Only the bad row stays, numbered by its new place.
    ASSERT_EQ(grid.size(), 1);
    // The remaining row is the one without a name.
    EXPECT_EQ(grid[0][Meldespalte::Name], QString());
    EXPECT_EQ(m_protokoll.zeilen(), QStringList({QStringLiteral("Zeile 1: Fehler bei Name, Verein")}));
    // Start numbers count up in row order from 1. TSV, the first club of the tournament, gets lot
    // 1. STSETZ takes the list position and is 0 when the cell was empty.
    EXPECT_EQ(spalte(QStringLiteral("select STNAME || '|' || STSTNR || '|' || STLOS || '|' || STSETZ || '|' || STGEWK "
                                    "|| '|' || STJG from starter where STWKNR = 1 order by STSTNR")),
              QStringList({QStringLiteral("Eins|1|1|0|-40|2008"), QStringLiteral("Drei|2|1|4|-40|2008")}));
    // A club created by the import gets the text "Import aus Meldung" and an upper-case copy of
    // its name.
    EXPECT_EQ(spalte(QStringLiteral("select VENAME || '|' || VEVERB || '|' || VETEXT || '|' || VENAME_UPC from "
                                    "vereine")),
              QStringList({QStringLiteral("TSV|BW|Import aus Meldung|TSV")}));

    // Saving again stores nothing twice.
    r = verarbeiten(grid, true);
    // The grid now holds only the faulty row, so nothing is saved a second time.
    EXPECT_EQ(r.gespeichert, 0);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 2);
}

// The kein_treffer marker counts as a missing value, not as text.
TEST_P(Meldungen, UnaufgeloesteSpaltenquelleIstEinFehler)
{
    // A lookup of the line import that found nothing shows "*****"; saving
    // it would create a club of that name.
    Meldegrid grid {teilnehmer(QStringLiteral("Eins"), kein_treffer(), kein_treffer()),
                    teilnehmer(kein_treffer(), QStringLiteral("TSV"))};
    // Saving with faults saves the valid rows, and here there are none.
    ASSERT_TRUE(verarbeiten(grid, true, Meldeart::Struktur).ok);
    EXPECT_EQ(m_protokoll.zeilen(),
              QStringList(
                  {QStringLiteral("Zeile 1: Fehler bei Verein, Verband"), QStringLiteral("Zeile 2: Fehler bei Name")}));
    // The marker never reaches the club table.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vereine")), 0);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 0);

    // With the club in the header the club cells are not used.
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, 7, 'JC Süd', 'BW')")));
    // With header lot 7, row 1 no longer needs its club cells and is saved. It leaves the grid,
    // and the nameless row is reported as row 1.
    ASSERT_TRUE(verarbeiten(grid, true, Meldeart::Struktur, kopf_mit(QStringLiteral("7"), QString())).ok);
    EXPECT_EQ(m_protokoll.zeilen(), QStringList({QStringLiteral("Zeile 1: Fehler bei Name")}));
}

// Each federation gets lots in its own block.
TEST_P(Meldungen, LosnummernInBloeckenJeVerband)
{
    Meldegrid grid {teilnehmer(QStringLiteral("A"), QStringLiteral("Verein A"), QStringLiteral("BW")),
                    teilnehmer(QStringLiteral("B"), QStringLiteral("Verein B"), QStringLiteral("NW")),
                    teilnehmer(QStringLiteral("C"), QStringLiteral("Verein C"), QStringLiteral("BW")),
                    teilnehmer(QStringLiteral("A2"), QStringLiteral("verein a "), QStringLiteral("bw"))};
    // BW opens block 1 … 20 with Verein A at lot 1. NW opens the next block at 21. Verein C is
    // BW's second club and gets 2. "verein a " with "bw" finds Verein A despite case and the
    // trailing space.
    ASSERT_TRUE(verarbeiten(grid, true).ok);
    EXPECT_EQ(los_von(QStringLiteral("Verein A")), 1); // first club of the tournament
    EXPECT_EQ(los_von(QStringLiteral("Verein B")), 21); // next federation, next block
    EXPECT_EQ(los_von(QStringLiteral("Verein C")), 2);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vereine")), 3); // same club, other spelling
    EXPECT_EQ(zahl(QStringLiteral("select STLOS from starter where STNAME = 'A2'")), 1);

    // A full block: the federation's next club opens a new block after the highest one.
    grid.clear();
    // Clubs 3 … 21 are 19 new BW clubs. They fill lots 3 … 20 of the BW block, which leaves Klub
    // 21 without a place.
    for (int i = 3; i <= 21; ++i)
        grid << teilnehmer(QStringLiteral("T%1").arg(i), QStringLiteral("Klub %1").arg(i), QStringLiteral("BW"));
    ASSERT_TRUE(verarbeiten(grid, true).ok);
    EXPECT_EQ(los_von(QStringLiteral("Klub 20")), 20);
    // The highest lot so far is NW's 21, in block 21 … 40, so BW's new block starts at 41.
    EXPECT_EQ(los_von(QStringLiteral("Klub 21")), 41);

    // los_abstand below 10 means 20; 50 gives blocks of 50.
    grid = {teilnehmer(QStringLiteral("X"), QStringLiteral("Neu X"), QStringLiteral("SN"))};
    // With blocks of 50, the highest lot 41 lies in 1 … 50, so the new federation SN starts at 51.
    ASSERT_TRUE(verarbeiten(grid, true, Meldeart::Universell, {},
                            ini_mit({{QStringLiteral("Import/los_abstand"), QStringLiteral("50")}}))
                    .ok);
    EXPECT_EQ(los_von(QStringLiteral("Neu X")), 51);
}

// Header lot and header class are checked on their own and then used for the rows.
TEST_P(Meldungen, KopfLosUndKopfAltersklasse)
{
    Tdm &d = datenmodul();
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values "
                                             "(1, 7, 'JC Süd', 'BW'), (2, 8, 'Fremd', 'BW')")));
    // The lot has surrounding spaces, and the class is a lower-case prefix.
    Meldekopf kopf = kopf_mit(QStringLiteral(" 7 "), QStringLiteral("senio"));
    // meldung 0 means the header passed. A null picker means an ambiguous class cannot be resolved
    // by asking.
    EXPECT_EQ(meldekopf_pruefen(d, 1, kopf, nullptr).meldung, 0);
    // The header is corrected in place: the lot trimmed, the class completed to its stored name.
    EXPECT_EQ(kopf.los, QStringLiteral("7"));
    EXPECT_EQ(kopf.akid, QStringLiteral("Senioren"));
    // Club name and federation are filled from the club with lot 7 in tournament 1.
    EXPECT_EQ(kopf.vename, QStringLiteral("JC Süd"));
    EXPECT_EQ(kopf.veverb, QStringLiteral("BW"));

    struct Fall {
        const char *los;
        const char *ak;
        int meldung;
        Kopfpruefung::Feld feld;
    };
    const Fall faelle[] = {
        {"x", "", 21004, Kopfpruefung::Feld::Los},
        {"8", "", 21005, Kopfpruefung::Feld::Los}, // club of another tournament
        {"", "U15", 31002, Kopfpruefung::Feld::Altersklasse}, // two partial matches, no picker
        {"", "", 0, Kopfpruefung::Feld::Keins},
    };
    for (const Fall &f : faelle) {
        Meldekopf k = kopf_mit(QString::fromLatin1(f.los), QString::fromLatin1(f.ak));
        const Kopfpruefung p = meldekopf_pruefen(d, 1, k, nullptr);
        EXPECT_EQ(p.meldung, f.meldung) << f.los << f.ak;
        EXPECT_EQ(p.feld, f.feld) << f.los << f.ak;
        // Whether it fails or is empty, a header here leaves the club name empty.
        EXPECT_TRUE(k.vename.isEmpty());
    }

    // Structured: the header lot replaces a missing club, the header class every row's.
    Meldegrid grid {
        teilnehmer(QStringLiteral("Alt"), QString(), QString(), QStringLiteral("U15m"), QStringLiteral("60"))};
    // The row has no club and no federation, so lot 7 supplies them. Senioren replaces U15m, and
    // 60 resolves to Senioren's -60.
    Meldeverarbeitung r = verarbeiten(grid, true, Meldeart::Struktur, kopf);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.gespeichert, 1);
    EXPECT_EQ(spalte(QStringLiteral("select STAKID || '|' || STGEWK || '|' || STLOS from starter")),
              QStringList({QStringLiteral("Senioren|-60|7")}));

    // Universal: a club is always required.
    grid = {teilnehmer(QStringLiteral("Uni"), QString())};
    // The universal import does not use the header lot to stand in for a missing club.
    r = verarbeiten(grid, true, Meldeart::Universell, kopf);
    EXPECT_EQ(r.gespeichert, 0);
    EXPECT_EQ(m_protokoll.zeilen(), QStringList({QStringLiteral("Zeile 1: Fehler bei Verein")}));
}

// Universal import: the class cell is resolved by name; an empty one is derived from year and sex.
TEST_P(Meldungen, UniversellAltersklasseNachNameOderJahrgang)
{
    Meldegrid grid {
        zeile({QStringLiteral("u15m"),
               QStringLiteral("-40"),
               QStringLiteral("A"),
               {},
               QStringLiteral("2009"),
               QStringLiteral("m"),
               QStringLiteral("V")}),
        zeile({QString(),
               QStringLiteral("-44"),
               QStringLiteral("B"),
               {},
               QStringLiteral("2009"),
               QStringLiteral("W"),
               QStringLiteral("V")}),
        // No name match, no conversion of the date, no year: an error.
        zeile({QStringLiteral("U1"),
               QStringLiteral("-44"),
               QStringLiteral("C"),
               {},
               QStringLiteral("1.1.2009"),
               QStringLiteral("F"),
               QStringLiteral("V")}),
    };
    // The check leaves row 3 in the grid with the fault it logs.
    ASSERT_TRUE(verarbeiten(grid, false).ok);
    // The lower-case name is rewritten in stored spelling.
    EXPECT_EQ(grid[0][Meldespalte::Altersklasse], QStringLiteral("U15m"));
    // An empty class cell with 2009 and "W" fits U15w only.
    EXPECT_EQ(grid[1][Meldespalte::Altersklasse], QStringLiteral("U15w"));
    // Unlike the structured import, the universal one leaves the sex cell as typed.
    EXPECT_EQ(grid[2][Meldespalte::MW], QStringLiteral("F"));
    EXPECT_TRUE(m_anzahlen.isEmpty()); // no information box in the universal import
    // Row 3: "U1" names no class, and "1.1.2009" is not read as a year, so both fields are faulty.
    EXPECT_EQ(m_protokoll.zeilen(), QStringList({QStringLiteral("Zeile 3: Fehler bei Altersklasse, Jahrgang")}));
}

// Quotes and length limits of the text fields.
TEST_P(Meldungen, TexteHochkommaUndFeldlaengen)
{
    // 31 characters, one more than the name passes; the club cell is tested with the same string.
    const QString lang = QString(31, u'x');
    // Rows 2 to 4 break the name, club and federation lengths; the federation gets 21 characters.
    Meldegrid grid {teilnehmer(QStringLiteral("O'Neil"), QStringLiteral("Jörg's Judoka"), QStringLiteral("B'W")),
                    teilnehmer(lang, QStringLiteral("V")), teilnehmer(QStringLiteral("Kurz"), lang),
                    teilnehmer(QStringLiteral("Kurz"), QStringLiteral("V"), QString(21, u'v'))};
    grid[0][Meldespalte::Text] = QStringLiteral("Gast's");
    // 29 characters and a quote that becomes two: one too many.
    grid << teilnehmer(QString(29, u'n') + u'"', QStringLiteral("V"));
    // Only row 1 can be saved.
    const Meldeverarbeitung r = verarbeiten(grid, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.gespeichert, 1);
    // Row 1 was saved and left the grid, so the four faulty rows are renumbered 1 to 4.
    EXPECT_EQ(m_protokoll.zeilen(),
              QStringList({QStringLiteral("Zeile 1: Fehler bei Name"), QStringLiteral("Zeile 2: Fehler bei Verein"),
                           QStringLiteral("Zeile 3: Fehler bei Verband"), QStringLiteral("Zeile 4: Fehler bei Name")}));
    // Each apostrophe is stored as ´ in name, text, club and federation alike. The join on lot
    // confirms the created club belongs to the participant.
    EXPECT_EQ(spalte(QStringLiteral("select STNAME || '|' || STTEXT || '|' || VENAME || '|' || VEVERB from starter "
                                    "join vereine on VEWKNR = STWKNR and VELOS = STLOS")),
              QStringList({QStringLiteral("O´Neil|Gast´s|Jörg´s Judoka|B´W")}));
}

// A file without a federation column: the one club of that name is taken,
// several of that name need the federation, a new one is named when created.
TEST_P(Meldungen, OhneVerbandDerEinzigeVereinDesNamens)
{
    // JSV Oranienburg appears once in tournament 1 and TSV Nord twice. Neuer Klub exists only in
    // tournament 2 and does not count.
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, 46, 'JSV Oranienburg', "
                       "'BRA'), (1, 47, 'TSV Nord', 'BW'), (1, 48, 'TSV Nord', 'NW'), (2, 5, 'Neuer Klub', 'BW')")));
    Meldegrid grid {teilnehmer(QStringLiteral("A"), QStringLiteral("JSV Oranienburg"), QString()),
                    teilnehmer(QStringLiteral("B"), QStringLiteral("jsv oranienburg "), QString()),
                    teilnehmer(QStringLiteral("C"), QStringLiteral("TSV Nord"), QString()),
                    teilnehmer(QStringLiteral("D"), QStringLiteral("Neuer Klub"), QString())};
    // The check fills the federation where exactly one club matches. Row 3 gets a second line
    // listing both candidates.
    Meldeverarbeitung r = verarbeiten(grid, false);
    ASSERT_TRUE(r.ok);
    // Row 4's unknown club is not a fault when checking; it is created on save.
    EXPECT_EQ(r.fehlerhaft, 1);
    EXPECT_EQ(m_protokoll.zeilen(),
              texte({"Zeile 3: Fehler bei Verband",
                     "Zeile 3: Verein TSV Nord gibt es mehrmals (BW Los 47, NW Los 48): Verband angeben"}));
    EXPECT_EQ(grid[0][Meldespalte::Verband], QStringLiteral("BRA"));
    EXPECT_EQ(grid[1][Meldespalte::Verband], QStringLiteral("BRA"));

    // Rows 1, 2 and 4 are stored. The highest lot in tournament 1 is 48, in block 41 … 60, so
    // Neuer Klub opens the next block at 61.
    r = verarbeiten(grid, true);
    ASSERT_TRUE(r.ok) << r.fehler.toStdString();
    EXPECT_EQ(r.gespeichert, 3);
    EXPECT_EQ(r.vereine_neu, 1);
    EXPECT_EQ(m_protokoll.zeilen(),
              texte({"D, Max: Verein Neuer Klub ohne Verband angelegt (Los 61)", "Zeile 1: Fehler bei Verband",
                     "Zeile 1: Verein TSV Nord gibt es mehrmals (BW Los 47, NW Los 48): Verband angeben"}));
    // B's club name differed in case and trailing space but still resolved to lot 46.
    EXPECT_EQ(spalte(QStringLiteral("select STNAME || ':' || STLOS from starter order by STNAME")),
              texte({"A:46", "B:46", "D:61"}));

    // The new club without federation is then that club.
    grid = {teilnehmer(QStringLiteral("E"), QStringLiteral("Neuer Klub"), QString())};
    // Neuer Klub now exists once, without a federation, and is found by name alone.
    r = verarbeiten(grid, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.vereine_neu, 0);
    EXPECT_TRUE(m_protokoll.zeilen().isEmpty()) << m_protokoll.zeilen().join(u'|').toStdString();
    EXPECT_EQ(zahl(QStringLiteral("select STLOS from starter where STNAME = 'E'")), 61);
    // Three seeded clubs plus the one created above.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vereine where VEWKNR = 1")), 4);
}

// The same registrations imported twice: the second time every row is
// " bereits gemeldet," and saved only on an explicit yes.
TEST_P(Meldungen, BereitsGemeldetNurMitBestaetigung)
{
    const Meldegrid datei {teilnehmer(QStringLiteral("Adler"), QStringLiteral("TSV")),
                           teilnehmer(QStringLiteral("Berger"), QStringLiteral("TSV")),
                           teilnehmer(QStringLiteral("Cramer"), QStringLiteral("TSV"))};
    Meldegrid grid = datei;
    // The first import stores all three.
    ASSERT_TRUE(verarbeiten(grid, true).ok);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 3);

    grid = datei;
    grid[0][Meldespalte::Name] = QStringLiteral("ADLER "); // the same name, written otherwise
    grid[2][Meldespalte::Jahrgang] = QStringLiteral("2009"); // another Cramer
    // A second Berger like the first.
    grid << teilnehmer(QStringLiteral("Berger"), QStringLiteral("TSV"));
    // Row 4 also has a list position that is not a number.
    grid[3][Meldespalte::Listenposition] = QStringLiteral("x"); // a fault of its own as well
    // ADLER matches Adler despite case and the trailing space. Cramer with 2009 does not match, so
    // the year takes part in the comparison.
    Meldeverarbeitung r = verarbeiten(grid, false);
    ASSERT_TRUE(r.ok);
    // Rows 1, 2 and 4 are faulty. Row 3 is a new participant.
    EXPECT_EQ(r.fehlerhaft, 3);
    // Row 4 lists its own fault before the registration note.
    EXPECT_EQ(m_protokoll.zeilen(),
              texte({"Zeile 1: Fehler bei bereits gemeldet", "Zeile 2: Fehler bei bereits gemeldet",
                     "Zeile 4: Fehler bei Listenposition, bereits gemeldet"}));

    // Not confirmed: only the new row is stored; the question came once.
    QList<int> gefragt;
    // Called directly to pass the confirmation callback; no information callback is given.
    m_protokoll = Protokoll();
    r = meldungen_verarbeiten(datenmodul(), 1, Meldeart::Universell, {}, grid, true, {}, m_protokoll, {},
                              [&gefragt](int n) {
                                  gefragt << n;
                                  return false;
                              });
    ASSERT_TRUE(r.ok);
    // Asked once with 2, the rows whose only fault is the earlier registration. Row 4 still has
    // its list fault and is not counted.
    EXPECT_EQ(gefragt, QList<int> {2});
    // Refusing stores only the new Cramer.
    EXPECT_EQ(r.gespeichert, 1);
    // ADLER, Berger and the faulty Berger stay in the grid.
    EXPECT_EQ(grid.size(), 3);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 4);
    // Without anyone to ask, nothing registered already is saved either.
    r = verarbeiten(grid, true);
    // Without a confirmation callback, rows already registered stay unsaved.
    EXPECT_EQ(r.gespeichert, 0);

    // Confirmed: the two are stored again and the protocol says so.
    m_protokoll = Protokoll();
    // The callback answers yes for every question.
    r = meldungen_verarbeiten(datenmodul(), 1, Meldeart::Universell, {}, grid, true, {}, m_protokoll, {},
                              [](int) { return true; });
    ASSERT_TRUE(r.ok);
    // ADLER and Berger are stored. The row with its list fault stays and becomes row 1.
    EXPECT_EQ(r.gespeichert, 2);
    EXPECT_EQ(m_protokoll.zeilen(),
              texte({"ADLER, Max: bereits gemeldet, trotzdem gespeichert",
                     "Berger, Max: bereits gemeldet, trotzdem gespeichert",
                     "Zeile 1: Fehler bei Listenposition, bereits gemeldet"}));
    // The original Berger and the confirmed one.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter where STNAME = 'Berger'")), 2);
}

// A participant added to a class whose list exists is not in that list.
TEST_P(Meldungen, KlasseMitListeBrauchtNeueListe)
{
    // Tournament 1 has list rows for U15m -45, and tournament 2 has one for U15m -40.
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLPOS, WLSTNR) values (1, 'U15m', '-45', 1001, "
                       "1), (1, 'U15m', '-45', 1, 0), (2, 'U15m', '-40', 1001, 1)")));
    // "Mit" resolves to U15m -45, which has a list. "Ohne" keeps -40, whose only list belongs to
    // tournament 2.
    Meldegrid grid {teilnehmer(QStringLiteral("Mit"), QStringLiteral("V"), QStringLiteral("BW"), QStringLiteral("u15m"),
                               QStringLiteral("45")),
                    teilnehmer(QStringLiteral("Ohne"), QStringLiteral("V"))};
    ASSERT_TRUE(verarbeiten(grid, false).ok);
    // The note is given while checking and names the row.
    EXPECT_EQ(m_protokoll.zeilen(),
              texte({"Zeile 1: Klasse U15m -45 hat schon eine Liste: Liste muss neu erstellt werden"}));
    ASSERT_TRUE(verarbeiten(grid, true).ok);
    // On saving, the note names the participant. Both rows are still stored, so the note is no
    // fault.
    EXPECT_EQ(m_protokoll.zeilen(),
              texte({"Mit, Max: Klasse U15m -45 hat schon eine Liste: Liste muss neu erstellt werden"}));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 2);
}

// A tab or a NUL typed or pasted into the grid is never stored.
TEST_P(Meldungen, SteuerzeichenWerdenNichtGespeichert)
{
    // Tab in the name, CR LF in the club.
    Meldegrid grid {teilnehmer(QStringLiteral("Mül\tler"), QStringLiteral("JC\r\nSüd"))};
    // The explicit length keeps the embedded NUL in the string.
    grid[0][Meldespalte::Vorname] = QString::fromUtf8("E\0va", 4);
    // An escape character.
    grid[0][Meldespalte::Text] = QStringLiteral("a\x1b[31mb");
    const Meldeverarbeitung r = verarbeiten(grid, true);
    ASSERT_TRUE(r.ok) << r.fehler.toStdString();
    EXPECT_EQ(r.gespeichert, 1);
    // Each control character became one space, so CR LF gives two. Printable characters after them
    // stay.
    EXPECT_EQ(
        spalte(QStringLiteral("select STNAME || '|' || STVNAM || '|' || STTEXT || '|' || VENAME from starter join "
                              "vereine on VEWKNR = STWKNR and VELOS = STLOS")),
        texte({"Mül ler|E va|a [31mb|JC  Süd"}));
}

// A database error during a save undoes the whole save.
TEST_P(Meldungen, DatenbankfehlerBeimSpeichernLaesstAllesWieEsWar)
{
    Tdm &d = datenmodul();
    // The second participant's insert fails after a club and a participant were written.
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("create unique index ix_test_name on starter (STWKNR, STNAME)")));
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into starter (STWKNR, STSTNR, STNAME) values (1, 9, 'Doppelt')")));
    // Row 1 brings a new club, and row 2 a second new club in NW. Row 3 has no name and would stay
    // in any case.
    Meldegrid grid {teilnehmer(QStringLiteral("Gut"), QStringLiteral("Neuer Verein")),
                    teilnehmer(QStringLiteral("Doppelt"), QStringLiteral("Noch ein Verein"), QStringLiteral("NW")),
                    teilnehmer(QString(), QStringLiteral("V"))};
    // Copy to prove the grid is not touched on failure.
    const Meldegrid vorher = grid;
    const Meldeverarbeitung r = verarbeiten(grid, true);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.fehler.isEmpty());
    // After the rollback no count claims anything was stored or created.
    EXPECT_EQ(r.gespeichert, 0);
    EXPECT_EQ(r.vereine_neu, 0);
    // No row was removed, not even the one saved before the failure.
    ASSERT_EQ(grid.size(), vorher.size());
    for (qsizetype i = 0; i < grid.size(); ++i)
        EXPECT_EQ(grid[i].zellen, vorher[i].zellen);
    // Only the participant inserted above remains.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 1);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vereine")), 0);
    ASSERT_FALSE(m_protokoll.zeilen().isEmpty());
    // The protocol opens by saying nothing was stored.
    EXPECT_TRUE(m_protokoll.zeilen().first().startsWith(QStringLiteral("Nichts gespeichert")));
    // The connection is usable afterwards.
    grid.remove(1);
    // Without the conflicting row, the same connection saves again.
    EXPECT_TRUE(verarbeiten(grid, true).ok);
    // "Gut" plus the seeded "Doppelt"; the nameless row is not stored.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 2);

    // A failed reading is no verdict on the rows: nothing is marked or stored.
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("alter table gew_klassen rename to gk_weg")));
    // Renaming gew_klassen makes reading the weight classes fail.
    grid = {teilnehmer(QStringLiteral("Lesen"), QStringLiteral("V"))};
    // Both checking and saving must stop before judging the row.
    for (const bool speichern : {false, true}) {
        const Meldeverarbeitung l = verarbeiten(grid, speichern);
        EXPECT_FALSE(l.ok);
        EXPECT_FALSE(l.fehler.isEmpty());
        // The cell keeps its value and is not marked as an error.
        EXPECT_EQ(grid[0][Meldespalte::Gewichtsklasse], QStringLiteral("-40"));
        // The protocol holds one line, the reading error, and no row lines.
        EXPECT_EQ(m_protokoll.zeilen().size(), 1);
    }
    // Still the two participants stored above.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 2);
}

// Change notifications are sent only after a commit.
TEST_P(Meldungen, MeldetTeilnehmerUndVereineNurNachDemCommit)
{
    std::vector<Aenderungen> meldungen;
    // Records every change notice sent during the test.
    const auto verbindung = QObject::connect(&aenderungsmelder(), &Aenderungsmelder::geaendert,
                                             [&meldungen](Aenderungen a) { meldungen.push_back(a); });
    Meldegrid grid {teilnehmer(QStringLiteral("A"), QStringLiteral("Neu"))};
    EXPECT_TRUE(verarbeiten(grid, false).ok);
    EXPECT_TRUE(meldungen.empty()); // checking writes nothing

    ASSERT_TRUE(
        datenmodul().Execute_SQL(QStringLiteral("create unique index ix_test_name on starter (STWKNR, STNAME)")));
    ASSERT_TRUE(
        datenmodul().Execute_SQL(QStringLiteral("insert into starter (STWKNR, STSTNR, STNAME) values (1, 9, 'B')")));
    meldungen.clear();
    // Row "B" collides with the unique index, so this save fails and is rolled back.
    grid << teilnehmer(QStringLiteral("B"), QStringLiteral("Neu"));
    EXPECT_FALSE(verarbeiten(grid, true).ok);
    EXPECT_TRUE(meldungen.empty()); // rolled back: nobody reads what never was

    // Without "B" the save goes through.
    grid.removeLast();
    ASSERT_TRUE(verarbeiten(grid, true).ok);
    // A single notice for the whole save, with both participants and clubs flagged.
    ASSERT_EQ(meldungen.size(), size_t(1)); // once, at the commit
    EXPECT_TRUE(meldungen.front().testFlag(Aenderung::Teilnehmer));
    EXPECT_TRUE(meldungen.front().testFlag(Aenderung::Vereine));
    // The lambda holds a reference to a local vector, so the connection must not outlive this
    // test.
    QObject::disconnect(verbindung);
}

// Two connections save at the same time into one tournament.
TEST_P(Meldungen, ZweiPulteSpeichernGleichzeitig)
{
    const DbEinstellungen e = einstellungen();
    constexpr int proPult = 25;
    // Each thread writes only its own element, and they are read after join.
    Meldeverarbeitung ergebnis[2];
    std::vector<std::thread> pulte;
    for (int k = 0; k < 2; ++k)
        pulte.emplace_back([&, k] {
            // Each desk uses a connection of its own, built from the same settings.
            Tdm d;
            if (!d.verbinden(e))
                return;
            Meldegrid grid;
            // 25 participants per desk over five clubs (i % 5). Desk 0 uses BW and desk 1 uses NW.
            for (int i = 0; i < proPult; ++i)
                grid << teilnehmer(QStringLiteral("P%1-%2").arg(k).arg(i),
                                   QStringLiteral("Klub %1-%2").arg(k).arg(i % 5),
                                   k == 0 ? QStringLiteral("BW") : QStringLiteral("NW"));
            Protokoll p;
            // No ini reader and no callbacks.
            ergebnis[k] = meldungen_verarbeiten(d, 1, Meldeart::Universell, {}, grid, true, {}, p);
        });
    // Results are read only after both threads have finished.
    for (std::thread &t : pulte)
        t.join();
    for (const Meldeverarbeitung &r : ergebnis) {
        EXPECT_TRUE(r.ok) << r.fehler.toStdString();
        EXPECT_EQ(r.gespeichert, proPult);
        // Each desk creates its own five clubs.
        EXPECT_EQ(r.vereine_neu, 5);
    }
    // Start numbers 1 … 50 are all distinct, and the maximum being 50 shows there is no gap.
    EXPECT_EQ(zahl(QStringLiteral("select count(distinct STSTNR) from starter where STWKNR = 1")), 2 * proPult);
    EXPECT_EQ(zahl(QStringLiteral("select max(STSTNR) from starter where STWKNR = 1")), 2 * proPult);
    // Ten clubs with ten different lots.
    EXPECT_EQ(zahl(QStringLiteral("select count(distinct VELOS) from vereine where VEWKNR = 1")), 10);
    // Each desk's federation keeps one block.
    EXPECT_EQ(zahl(QStringLiteral("select count(distinct (VELOS - 1) / 20) from vereine")), 2);
}

// ---- DEM -------------------------------------------------------------------

class DemImport : public Meldungen
{
protected:
    // The default order uses the lower-case class "u15m". antwort is the reply to every question
    // the import asks.
    DemErgebnis importieren(const QStringList &zeilen, const DemAuftrag &a = auftrag_mit(QStringLiteral("u15m")),
                            bool antwort = true)
    {
        // Protocol and questions are reset for each import.
        m_protokoll = Protokoll();
        m_fragen.clear();
        // No picker is passed, so an ambiguous weight class cannot be resolved by asking.
        return dem_importieren(
            datenmodul(), 1, a, zeilen, nullptr,
            [this, antwort](const QString &frage) {
                m_fragen << frage;
                return antwort;
            },
            m_protokoll);
    }
    // Questions the import asked during the last call.
    QStringList m_fragen;
};

TEST_P(DemImport, ImportiertMitProtokoll)
{
    Tdm &d = datenmodul();
    // tabpos gives each federation's first lot: NW 300, BW 5.
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPWERT) values "
                                             "('000', 'Verband', 'NW', 300), ('000', 'Verband', 'BW', 5)")));
    // Lots 300 and 301 are already taken, by clubs of federation XX.
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values "
                                             "(1, 300, 'Alt', 'XX'), (1, 301, 'Alt2', 'XX')")));
    // Fields: class (unused here), weight, ignored, list position, name, first name, year,
    // federation, club. The header line adds no participant and no protocol line. "6;-50" has
    // fewer than four fields and is skipped, as is the empty line.
    const QStringList datei {
        QStringLiteral("Kopf;Gew;x;L-Pos;Name;Vorname;Jg;Verband;Verein"),
        QStringLiteral("1;- 40;x;1;Erster;Eva;2008;NW;JC Rhein"),
        QStringLiteral("2;-45;x;2 ;Zweiter;Tom;1990;NW;TV Ruhr"),
        QStringLiteral("3;-99;x;0;Dritter;Udo;abc;NW;JC Rhein"),
        QStringLiteral("4;-50;x;3;Vierter;Ali;2009;SN;SV Elbe"),
        QStringLiteral("5;-50;x;4;Fünfter;Bo;2009;SN;SV Elbe"),
        QStringLiteral("6;-50"),
        QString(),
    };
    // The order's class u15m applies to every line.
    const DemErgebnis r = importieren(datei);
    ASSERT_TRUE(r.ok) << r.fehler.toStdString();
    EXPECT_EQ(r.importiert, 5);
    // NW starts at 300, finds 300 and 301 taken and logs both, so JC Rhein gets 302 and TV Ruhr
    // 303. 1990 lies outside U15m's 2008 … 2009. "-99" names no class and falls back to "ohne". SN
    // has no tabpos entry and is logged.
    EXPECT_EQ(m_protokoll.zeilen(),
              QStringList({
                  QStringLiteral("Doppelte Losnummer: 300"),
                  QStringLiteral("Doppelte Losnummer: 301"),
                  QStringLiteral("Zweiter, Tom: Jahrgang ungültig"),
                  QStringLiteral("Dritter, Udo: Gewichtsklasse ungültig"),
                  QStringLiteral("Dritter, Udo: Jahrgang ungültig"),
                  QStringLiteral("Verband unbekannt: SN"),
                  QStringLiteral("5 Sätze importiert"),
              }));
    // No range is deleted, so nothing is asked.
    EXPECT_TRUE(m_fragen.isEmpty());
    // "- 40" loses its space and "2 " is trimmed. Invalid years are stored as 0. Dritter reuses JC
    // Rhein's 302, and SV Elbe gets 304 without an SN start value. Start numbers follow file
    // order.
    EXPECT_EQ(
        spalte(QStringLiteral("select STNAME || '|' || STAKID || '|' || STGEWK || '|' || STJG || '|' || STLOS "
                              "|| '|' || STSETZ || '|' || STSTNR from starter order by STSTNR")),
        QStringList({QStringLiteral("Erster|U15m|-40|2008|302|1|1"), QStringLiteral("Zweiter|U15m|-45|0|303|2|2"),
                     QStringLiteral("Dritter|U15m|ohne|0|302|0|3"), QStringLiteral("Vierter|U15m|-50|2009|304|3|4"),
                     QStringLiteral("Fünfter|U15m|-50|2009|304|4|5")}));
    EXPECT_EQ(spalte(QStringLiteral("select VENAME || '|' || VETEXT from vereine where VELOS > 301 order by VELOS")),
              QStringList({QStringLiteral("JC Rhein|Import aus Meldung"), QStringLiteral("TV Ruhr|Import aus Meldung"),
                           QStringLiteral("SV Elbe|Import aus Meldung")}));

    // A federation's start value: BW begins at 5.
    ASSERT_TRUE(importieren({QStringLiteral("1;-40;x;1;Neu;Ina;2008;BW;JC Baden")}).ok);
    EXPECT_EQ(los_von(QStringLiteral("JC Baden")), 5);
}

// The schema keeps the federations' first lot numbers as "VERBAND"; the
// import asks for "Verband".
TEST_P(DemImport, ErsteLosnummerAusDerVerbandstabelle)
{
    // BRA and the lower-case "bay" are found without any tabpos rows inserted by this test.
    ASSERT_TRUE(importieren({QStringLiteral("1;-40;x;1;Neu;Ina;2008;BRA;JSV Oranienburg"),
                             QStringLiteral("1;-40;x;2;Neu;Tom;2008;bay;JC Bayern")})
                    .ok);
    // No federation was logged as unknown.
    EXPECT_EQ(m_protokoll.zeilen(), texte({"2 Sätze importiert"}));
    EXPECT_EQ(los_von(QStringLiteral("JSV Oranienburg")), 400);
    EXPECT_EQ(los_von(QStringLiteral("JC Bayern")), 200);
}

// Deleting a range of lots before the import.
TEST_P(DemImport, LoeschtDenBereichVorDemImport)
{
    Tdm &d = datenmodul();
    // Tournament 1 has lots 99, 100, 150, 199 and 200. Tournament 2's 150 must survive.
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into starter (STWKNR, STSTNR, STLOS, STNAME) values "
                                             "(1, 1, 99, 'a'), (1, 2, 100, 'b'), (1, 3, 150, 'c'), (1, 4, 199, 'd'), "
                                             "(1, 5, 200, 'e'), (2, 1, 150, 'f')")));
    const QStringList datei {QStringLiteral("1;-40;x;1;Neu;Ina;2008;BW;JC Baden")};
    // With bounds 100 and 200, the data below show 100, 150 and 199 deleted and 99 and 200 kept.
    const DemAuftrag auftrag = auftrag_mit(QStringLiteral("U15m"), true, QStringLiteral("100"), QStringLiteral("200"));

    // Refused: nothing happens.
    DemErgebnis r = importieren(datei, auftrag, false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.meldung, 2002);
    // The question counts the 3 rows in range against the 5 of tournament 1.
    EXPECT_EQ(m_fragen, QStringList({QStringLiteral("3 von 5 Sätzen löschen")}));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 6);

    // A file without one importable line deletes nothing either.
    r = importieren({QStringLiteral("1;-40;x")}, auftrag);
    // A file with no importable line stops before the question is asked.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.meldung, 19905);
    EXPECT_TRUE(m_fragen.isEmpty());
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 6);

    // A bound that is not a number is refused.
    r = importieren(datei, auftrag_mit(QStringLiteral("U15m"), true, QStringLiteral("1x"), QStringLiteral("200")));
    EXPECT_EQ(r.meldung, 21004);

    // Another desk adds to the range while the question is open: nothing is deleted.
    m_protokoll = Protokoll();
    // The answer callback inserts a row into the range and returns true for the insert's success.
    r = dem_importieren(
        d, 1, auftrag, datei, nullptr,
        [&d](const QString &) {
            return d.Execute_SQL(QStringLiteral("insert into starter (STWKNR, STSTNR, STLOS, STNAME) values "
                                                "(1, 7, 120, 'spaet')"));
        },
        m_protokoll);
    EXPECT_FALSE(r.ok);
    // The range no longer holds the 3 rows that were asked about, so nothing is deleted.
    EXPECT_EQ(r.meldung, 2002);
    // Six seeded rows plus "spaet".
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 7);
    // Removes "spaet" so the range holds the three rows again.
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("delete from starter where STNAME = 'spaet'")));

    r = importieren(datei, auftrag);
    ASSERT_TRUE(r.ok) << r.fehler.toStdString();
    // b, c and d are deleted, and Neu is imported.
    EXPECT_EQ(r.geloescht, 3);
    EXPECT_EQ(r.importiert, 1);
    // a (99) and e (200) remain, and f belongs to tournament 2.
    EXPECT_EQ(spalte(QStringLiteral("select STNAME from starter order by STWKNR, STNAME")),
              QStringList({QStringLiteral("Neu"), QStringLiteral("a"), QStringLiteral("e"), QStringLiteral("f")}));
    // No tabpos row exists in this test, so BW is logged as unknown.
    EXPECT_EQ(m_protokoll.zeilen(),
              QStringList({QStringLiteral("3 Sätze gelöscht"), QStringLiteral("Sätze erfolreich gelöscht"),
                           QStringLiteral("Verband unbekannt: BW"), QStringLiteral("1 Sätze importiert")}));
    // The new participant's start number follows the highest, deleted ones included no more.
    EXPECT_EQ(zahl(QStringLiteral("select STSTNR from starter where STNAME = 'Neu'")), 6);

    // An empty range stops with 31049.
    r = importieren(datei, auftrag);
    // The second run finds no rows in the range to delete.
    EXPECT_EQ(r.meldung, 31049);
}

// Answers the weight-class picker and notes whether a write lock was held.
class Waehler final : public Auswahlhilfe
{
public:
    // Keeps the connection to ask it about transactions while the picker runs.
    explicit Waehler(Tdm &d)
        : m_dm(d)
    {
    }
    // Declines every age-class question.
    std::optional<QString> altersklasse_waehlen(const QString &) override { return std::nullopt; }
    // Records class and filter of each question and answers "-45".
    std::optional<QString> gewichtsklasse_waehlen(const QString &akid, const QString &filter) override
    {
        fragen << akid + u'|' + filter;
        // Sticky, so one call inside a transaction stays recorded even if later calls come outside
        // one.
        in_transaktion = in_transaktion || m_dm.transaktionsTiefe() > 0;
        return QStringLiteral("-45");
    }
    // Declines every request to create a club.
    std::optional<QString> verein_anlegen(const QString &) override { return std::nullopt; }

    QStringList fragen;
    bool in_transaktion = false;

private:
    // Connection the transaction depth is read from.
    Tdm &m_dm;
};

// An ambiguous weight is resolved by asking before anything is written.
TEST_P(DemImport, GewichtsklasseAusDemPickerVorDemSchreiben)
{
    // The picker reads the transaction depth of the fixture's connection, the same one the import
    // uses.
    Waehler w(datenmodul());
    // "-4" matches -40 and -45: the picker is asked once for both lines.
    const QStringList datei {QStringLiteral("1;-4;x;1;A;B;2008;BW;V"), QStringLiteral("1;- 4;x;2;C;D;2008;BW;V")};
    m_protokoll = Protokoll();
    // The picker is given, but no question callback.
    const DemErgebnis r
        = dem_importieren(datenmodul(), 1, auftrag_mit(QStringLiteral("U15m")), datei, &w, {}, m_protokoll);
    ASSERT_TRUE(r.ok) << r.fehler.toStdString();
    // "- 4" lost its space and equals "-4", so one question with the filter "%-4" serves both
    // lines.
    EXPECT_EQ(w.fragen, QStringList({QStringLiteral("U15m|%-4")}));
    // The picker was never asked while a transaction was open.
    EXPECT_FALSE(w.in_transaktion);
    // Both lines took the picked class.
    EXPECT_EQ(spalte(QStringLiteral("select STGEWK from starter order by STSTNR")),
              QStringList({QStringLiteral("-45"), QStringLiteral("-45")}));
}

TEST_P(DemImport, WenigerAlsVierFelderUndUnbekannteAltersklasse)
{
    // Lines with too few fields, or only empty ones, are skipped without a protocol line. The
    // import still succeeds.
    DemErgebnis r = importieren({QStringLiteral("1;-40;x"), QStringLiteral("a;b"), QStringLiteral(";;;")});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.importiert, 0);
    EXPECT_EQ(m_protokoll.zeilen(), QStringList({QStringLiteral("0 Sätze importiert")}));

    // "Jugend" matches no age class, so the import stops before storing anything.
    r = importieren({QStringLiteral("1;-40;x;1;A;B;2008;BW;V")}, auftrag_mit(QStringLiteral("Jugend")));
    EXPECT_EQ(r.meldung, 31002);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from starter")), 0);

    // Too long for its column: logged, not imported, never cut.
    r = importieren({QStringLiteral("1;-40;x;1;") + QString(31, u'n') + QStringLiteral(";B;2008;BW;V")});
    // The import succeeds, but the line is left out.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.importiert, 0);
    // A name of 31 characters is logged with the participant's names and is not stored shortened.
    EXPECT_EQ(m_protokoll.zeilen().first(), QString(31, u'n') + QStringLiteral(", B: Name zu lang, nicht importiert"));
}

} // namespace

// TEST_P tests run only once their fixture is instantiated; this registers Meldungen with the
// macro's database parameters.
OBITRACK_AUF_BEIDEN_DATENBANKEN(Meldungen);
// Registers the DEM tests in the same way.
OBITRACK_AUF_BEIDEN_DATENBANKEN(DemImport);
