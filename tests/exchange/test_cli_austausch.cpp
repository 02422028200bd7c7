// The exchange verbs of obitrack-cli, in-process on a real database.
#include "transfer_testdaten.h"

#include "support/clitest.h"
#include "support/feindlich.h"
#include "support/texte.h"

#include "core/textcodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace obi;
using Lauf = obi::test::CliLauf;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file fails the comparison
// rather than the test run.
QByteArray inhalt(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

class CliAustausch : public test::CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // ASSERT in the base SetUp returns only from that function, so skip and fatal failure are
        // checked again before the data is loaded.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The transfer data adds tournament 3 with its starters to the database.
        ASSERT_TRUE(test::transfer_testdaten(datenmodul())) << datenmodul().letzter_fehler().toStdString();
    }

    QString pfad(const char *name) const { return QDir(tempOrdner()).filePath(QString::fromUtf8(name)); }
    int anzahl(const char *sql) { return datenmodul().anzahl_Saetze(QString::fromUtf8(sql)); }
    // The text is split on spaces and empty parts are dropped, so arguments containing spaces,
    // such as " " in FalscheAufrufeUndDaten, must go in zusatz.
    Lauf lauf(const char *text, const QStringList &zusatz = {})
    {
        return cli(QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts) + zusatz);
    }
};

TEST_P(CliAustausch, ExportUndImport)
{
    ASSERT_TRUE(test::transfer_testverein(datenmodul()));
    const QString datei = pfad("wk.ob4");
    Lauf l = lauf("export tournament --tournament 3", {datei});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out, QStringLiteral("2 Altersklassen, 4 Gewichtsklassen, 3 Vereine, 3 Teilnehmer\n"));
    EXPECT_TRUE(l.err.contains(QStringLiteral("Datei wurde erstellt (101)")));
    QByteArray erwartet = inhalt(test::testdatei("transfer_klein.ob4"));
    // The reference file holds a fixed date, and the export writes today's, so it is swapped in
    // dd.MM.yyyy form before the byte comparison.
    erwartet.replace("01.04.2024", QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1());
    EXPECT_EQ(inhalt(datei), erwartet);

    // Importing without --merge creates a new tournament, here 4.
    l = lauf("import tournament", {datei});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.out.startsWith(QStringLiteral("Wettkampf 4 angelegt\nVerein JC Süd angelegt (LosNr 5)")))
        << l.out.toStdString();
    EXPECT_TRUE(l.err.contains(QStringLiteral("Daten erfolgreich importiert (104)")));
    l = lauf("participant list --tournament 4");
    QStringList liste = l.out.split(u'\n', Qt::SkipEmptyParts);
    liste.sort(); // the list's own order is not the point here
    EXPECT_EQ(liste,
              texte({"1;Brändle;Lea;U15w;-40;5;JC Süd;2010;1.", "2;O´Neil;Tom;Männer;-73;7;TSV Nord;1990;",
                     "3;Kurz;Lucja;U15w;-44;9;Budokan Lahr;2011;3.1"}))
        << l.out.toStdString();

    l = lauf("import tournament --merge 4", {datei});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.out.startsWith(QStringLiteral("Verein JC Süd gefunden (LosNr 5) --> alte Losnummer: 5\n")));
    // Merging the same file into 4 adds its 3 starters again: 3 + 3 = 6.
    EXPECT_EQ(anzahl("select * from starter where STWKNR = 4"), 6);
}

TEST_P(CliAustausch, UeberschreibenNurMitYes)
{
    const QString datei = pfad("wk.ob4");
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("alt");
    f.close();
    Lauf l = lauf("export tournament --tournament 3", {datei});
    // Without --yes an existing file is not overwritten: rc 1 and the old bytes stay.
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Datei existiert - Überschreiben ?"))) << l.err.toStdString();
    EXPECT_EQ(inhalt(datei), QByteArray("alt"));
    // --yes comes before the verb, and --age-class U15W narrows the export to 1 age class.
    l = lauf("--yes export tournament --tournament 3 --age-class U15W", {datei});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out, QStringLiteral("1 Altersklassen, 3 Gewichtsklassen, 2 Vereine, 2 Teilnehmer\n"));
}

TEST_P(CliAustausch, FalscheAufrufeUndDaten)
{
    const QString datei = pfad("x.ob4");
    // rc 2 marks wrong calls (missing file or tournament, non-numeric --merge); rc 1 marks data
    // that cannot be used.
    EXPECT_EQ(lauf("export tournament --tournament 3").rc, 2);
    EXPECT_EQ(lauf("export tournament", {datei}).rc, 2);
    EXPECT_EQ(lauf("export tournament --tournament 9", {datei}).rc, 1);
    Lauf l = lauf("export tournament --tournament 3 --age-class U18", {datei});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Altersklasse U18 nicht gefunden")));
    // The blank age class is passed through zusatz, because lauf would drop it; it is refused with
    // 3003.
    l = lauf("export tournament --tournament 3 --age-class", {QStringLiteral(" "), datei});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("(3003)")));
    EXPECT_FALSE(QFile::exists(datei));

    EXPECT_EQ(lauf("import tournament").rc, 2);
    EXPECT_EQ(lauf("import tournament --merge x", {datei}).rc, 2);
    l = lauf("import tournament", {pfad("fehlt.ob4")});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("(303)")));
}

TEST_P(CliAustausch, FehlerhafteDateiAendertNichts)
{
    const QString datei = pfad("kaputt.ob4");
    QByteArray daten = inhalt(test::testdatei("transfer_klein.ob4"));
    daten.replace("2011;9;2;", "2011;9;;;");
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(daten);
    f.close();
    // Both the plain import and the merge stop on the bad line, before anything is stored.
    for (const char *aufruf : {"import tournament", "import tournament --merge 3"}) {
        const Lauf l = lauf(aufruf, {datei});
        EXPECT_EQ(l.rc, 1);
        EXPECT_EQ(l.out,
                  QStringLiteral("Zeile 20: ST-Satz mit 12 Feldern statt 11 (enthält ein Text ein Semikolon?)\n"
                                 "Import abgebrochen - die Datenbank bleibt unverändert\n"));
        EXPECT_TRUE(l.err.contains(QStringLiteral("Datei fehlerhaft (19905)")));
    }
    // Still only the fixture's single tournament and its 3 starters.
    EXPECT_EQ(anzahl("select * from wettkampf"), 1);
    EXPECT_EQ(anzahl("select * from starter"), 3);
    const Lauf l = lauf("import tournament --merge 5", {test::testdatei("transfer_klein.ob4")});
    EXPECT_EQ(l.rc, 1);
    // Merging into a tournament that does not exist is refused on the first output line.
    EXPECT_EQ(l.out.section(u'\n', 0, 0), QStringLiteral("Wettkampf 5 gibt es nicht"));
}

// A device, a pipe, a folder or a file of gigabytes is refused before it is
// read, with its reason, and nothing is stored.
TEST_P(CliAustausch, ImportOhneGrenzeWirdAbgelehnt)
{
    QTemporaryDir dir;
    // Each file comes with the reason the import must give for it; every one also carries 303.
    for (const test::FeindlicheDatei &f : test::feindliche_dateien(dir, QStringLiteral(".ob4"))) {
        const Lauf l = lauf("import tournament", {f.pfad});
        EXPECT_EQ(l.rc, 1) << f.name;
        EXPECT_TRUE(l.err.contains(QString::fromUtf8(f.grund))) << f.name << ": " << l.err.toStdString();
        EXPECT_TRUE(l.err.contains(QStringLiteral("(303)"))) << f.name;
    }
    EXPECT_EQ(anzahl("select * from wettkampf"), 1);
    EXPECT_EQ(anzahl("select * from starter"), 3);
}

TEST_P(CliAustausch, Listenexporte)
{
    const QString datei = pfad("listen.obw");
    Lauf l = lauf("export lists --tournament 3 --sections participants", {datei});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out,
              QStringLiteral("Export beginnt\n \nExport Starter (Name, Verein und Platz)\nSTARTER .... 2 Sätze\n"
                             "Export beendet\n"));
    // The starter section begins right after its header line, and lines end in CRLF.
    EXPECT_TRUE(inhalt(datei).contains("START;TAB_STARTER\r\nTAB_STARTER;11;Br\xE4ndle;"));

    l = lauf("--yes export lists --tournament 3", {datei});
    ASSERT_EQ(l.rc, 0);
    EXPECT_TRUE(l.out.startsWith(QStringLiteral("Datei wird überschrieben\nExport beginnt\n")));
    EXPECT_TRUE(inhalt(datei).contains("START;TAB_MEDAILLEN"));
    // Without --sections the overwritten file has medals but no starters.
    EXPECT_FALSE(inhalt(datei).contains("TAB_STARTER"));

    l = lauf("export lists --tournament 3 --sections federations", {pfad("nur_verband.obw")});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Keine Wettkampf-Daten ausgewählt (31048)")));
    // Federations alone hold no tournament data, so 31048 is given and no file is written.
    EXPECT_FALSE(QFile::exists(pfad("nur_verband.obw")));
    EXPECT_EQ(lauf("export lists --tournament 3 --sections medals", {datei}).rc, 2);
    EXPECT_EQ(lauf("export lists --tournament 3 --format pdf", {datei}).rc, 2);

    // The format follows the extension unless given.
    ASSERT_EQ(lauf("export lists --tournament 3 --sections federations,participants,lists", {pfad("l.xlsx")}).rc, 0);
    // An xlsx file is a zip archive, which starts with "PK".
    EXPECT_TRUE(inhalt(pfad("l.xlsx")).startsWith("PK"));
    ASSERT_EQ(lauf("export lists --tournament 3 --format csv", {pfad("l.txt")}).rc, 0);
    // csv output starts with the UTF-8 byte order mark.
    EXPECT_TRUE(inhalt(pfad("l.txt")).startsWith("\xEF\xBB\xBF---"));
}

TEST_P(CliAustausch, LoslisteUndAuswahl)
{
    Lauf l = lauf("export lots --tournament 3", {pfad("lose.txt")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // Two data rows, one per lot, under a header line.
    EXPECT_EQ(l.out, QStringLiteral("2 Zeilen\n"));
    EXPECT_EQ(aus_windows1252(inhalt(pfad("lose.txt"))),
              QStringLiteral("Los;Verein;Verband;gemeldet;anwesend\r\n5;JC Süd;BW;4;1\r\n7;TSV Nord;BW;2;1\r\n"));

    // The name "brä" matches Brändle despite the case.
    l = lauf("export selection --tournament 3 --name brä --format csv", {pfad("auswahl.csv")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(inhalt(pfad("auswahl.csv")),
              "\xEF\xBB\xBF"
                  + QStringLiteral(
                        "AK;Gew.;Name;Vorname;Platz;Verein;Verb.;Jahrg.\r\nU15w;-40;Brändle;Lea;1.;JC Süd;BW;2010\r\n")
                        .toUtf8());
    EXPECT_EQ(lauf("export selection --tournament 3 --lot x", {pfad("a.txt")}).rc, 2);
    l = lauf("export selection --tournament 3 --age-class m --lot 7", {pfad("m.txt")});
    ASSERT_EQ(l.rc, 0);
    // Age class m together with lot 7 leaves one row.
    EXPECT_EQ(l.out, QStringLiteral("1 Zeilen\n"));
}

// A whole tournament with lists and results: the imported copy reads back the
// same in every verb, start numbers renumbered in their old order.
TEST_P(CliAustausch, SimuliertesDemoTurnierUeberlebtDieUebertragung)
{
    Lauf l = lauf("demo --participants 120 --seed 7");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The demo verb prints the new tournament's number on stdout.
    const QString wk = l.out.trimmed();
    ASSERT_EQ(lauf("draw --tournament", {wk}).rc, 0);
    ASSERT_EQ(lauf("lists generate --tournament", {wk}).rc, 0);
    ASSERT_EQ(lauf("simulate --tournament", {wk}).rc, 0);
    const QString datei = pfad("demo.ob4");
    ASSERT_EQ(lauf("export tournament --tournament", {wk, datei}).rc, 0);
    l = lauf("import tournament", {datei});
    ASSERT_EQ(l.rc, 0) << l.out.toStdString();
    // The import takes the next tournament number, as 3 became 4 in ExportUndImport.
    const QString neu = QString::number(wk.toInt() + 1);

    // The demo's start numbers are 1..n already, so the renumbering keeps them.
    for (const char *verb : {"participant list --tournament", "weight-class list --tournament", "places --tournament",
                             "age-class list --tournament"}) {
        const Lauf alt = lauf(verb, {wk});
        const Lauf kopie = lauf(verb, {neu});
        ASSERT_EQ(alt.rc, 0) << verb;
        EXPECT_FALSE(alt.out.isEmpty()) << verb;
        // Equal names leave the order of the list open, so compare sorted.
        QStringList a = alt.out.split(u'\n');
        QStringList k = kopie.out.split(u'\n');
        a.sort();
        k.sort();
        EXPECT_EQ(k.size(), a.size()) << verb;
        // Only the first differing line is reported, so one bad list gives one failure rather than
        // hundreds.
        for (qsizetype i = 0; i < std::min(a.size(), k.size()); ++i)
            if (k.at(i) != a.at(i)) {
                ADD_FAILURE() << verb << ": " << a.at(i).toStdString() << " | " << k.at(i).toStdString();
                break;
            }
    }
}

OBITRACK_AUF_BEIDEN_DATENBANKEN(CliAustausch);

} // namespace
