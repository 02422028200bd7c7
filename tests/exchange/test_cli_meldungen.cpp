// import registrations of obitrack-cli, in-process on both engines: reading
// and checking store nothing, --save stores the good rows.
#include "meldungen_testdaten.h"
#include "transfer_testdaten.h"

#include "support/clitest.h"
#include "support/feindlich.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace obi;
using Lauf = obi::test::CliLauf;

namespace {

// Path of a fixture file in the "meldungen/" folder of the test data.
QString datei(const char *name)
{
    return test::testdatei("meldungen/") + QString::fromUtf8(name);
}

class CliMeldungen : public test::CliTest
{
protected:
    // Writes the registration INI and creates a demo tournament of 120 participants; the number
    // the demo verb prints is kept in m_wk for every test.
    void SetUp() override
    {
        CliTest::SetUp();
        // A skipped engine or a failed base setup ends here, before the INI or the database is
        // touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        schreibeIni(test::meldungen_ini());
        const Lauf l = lauf("demo --participants 120 --seed 5");
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        m_wk = l.out.trimmed();
    }

    // Splits only the fixed option text at spaces; zusatz is appended as given, so the tournament
    // number and file paths stay single arguments even when a path holds blanks.
    Lauf lauf(const char *text, const QStringList &zusatz = {})
    {
        return cli(QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts) + zusatz);
    }
    // Starters of the demo tournament; each test compares this count before and after a run to
    // prove whether anything was stored.
    int teilnehmer()
    {
        return datenmodul().anzahl_Saetze(QStringLiteral("select * from starter where STWKNR = ?"), {m_wk.toInt()});
    }

    QString m_wk;
};

TEST_P(CliMeldungen, UniversellErstPruefenDannSpeichern)
{
    const int vorher = teilnehmer();
    // Both the CSV and the xlsx are read and checked, but without --save the count must stay
    // unchanged.
    for (const char *pfad : {"fenster_uni.csv", "fenster_uni.xlsx"}) {
        Lauf l = lauf("import registrations --kind uni --tournament", {m_wk, datei(pfad)});
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        EXPECT_EQ(teilnehmer(), vorher) << pfad;
        EXPECT_TRUE(l.out.contains(QStringLiteral("Nichts gespeichert (--save fehlt)"))) << l.out.toStdString();
    }
    Lauf l = lauf("import registrations --kind uni --tournament", {m_wk, datei("fenster_uni.csv")});
    EXPECT_EQ(l.out,
              QStringLiteral("Gelesen: 4 Zeilen\nZeile 4: Fehler bei Verein\nGeprüft: 4\nMit Fehlern: 1\n"
                             "Nichts gespeichert (--save fehlt)\nProtokollzeilen: 1\n"));

    l = lauf("import registrations --save --kind uni --tournament", {m_wk, datei("fenster_uni.csv")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // Three good rows of four are saved, and the two clubs not yet known are created with them.
    EXPECT_TRUE(l.out.contains(QStringLiteral("Gespeichert: 3\nNeue Vereine: 2\n"))) << l.out.toStdString();
    EXPECT_EQ(teilnehmer(), vorher + 3);
}

TEST_P(CliMeldungen, StrukturErkanntOderVorgegeben)
{
    const int vorher = teilnehmer();
    Lauf l = lauf("import registrations --kind struktur --age-class u15m --tournament",
                  {m_wk, datei("fenster_struktur.txt")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.out.startsWith(QStringLiteral("Dateityp: vereinsmeldung (Vereinsmeldung mit Vereinssätzen)\n"
                                                "Gelesen: 3 Zeilen\nZeile 3: Fehler bei Name\n")))
        << l.out.toStdString();

    // --type skips the recognition: a type without records reads no row...
    l = lauf("import registrations --kind struktur --type andere --tournament", {m_wk, datei("fenster_struktur.txt")});
    // Forcing the type "andere" reads no line, which counts as a failure with exit code 1.
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.out.startsWith(QStringLiteral("Dateityp: andere (Passt nicht)\nGelesen: 0 Zeilen\n")));
    EXPECT_TRUE(l.err.contains(QStringLiteral("(9901)")));
    // ...the file's own type by name saves.
    l = lauf("import registrations --kind struktur --type vereinsmeldung --save --age-class U15m --tournament",
             {m_wk, datei("fenster_struktur.txt")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // Two of the three lines are stored; the one with the bad name is left out.
    EXPECT_TRUE(l.out.contains(QStringLiteral("Gespeichert: 2\n"))) << l.out.toStdString();
    EXPECT_EQ(teilnehmer(), vorher + 2);

    // Not recognised: exit 1, nothing read.
    l = lauf("import registrations --kind struktur --tournament", {m_wk, datei("fenster_uni.csv")});
    // The universal CSV matches no structured type, so the import stops before reading.
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Dateityp nicht erkannt"))) << l.err.toStdString();
}

TEST_P(CliMeldungen, DemZurProbeUndGespeichert)
{
    const int vorher = teilnehmer();
    // Kind dem with a fixed age class: one line has an invalid birth year, three are imported.
    Lauf l = lauf("import registrations --kind dem --age-class U15m --tournament", {m_wk, datei("fenster_dem.csv")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.out.contains(QStringLiteral("Iversen, Ingo: Jahrgang ungültig\n"))) << l.out.toStdString();
    EXPECT_TRUE(l.out.contains(QStringLiteral("Importiert: 3\nNichts gespeichert (--save fehlt)\n")));
    EXPECT_EQ(teilnehmer(), vorher);
    // Without --save neither starters nor the file's club are written.
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral("select * from vereine where VENAME = 'TSV Demdorf'")), 0);

    l = lauf("import registrations --kind dem --save --age-class U15m --tournament", {m_wk, datei("fenster_dem.csv")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(teilnehmer(), vorher + 3);

    // Every line refused (names too long): nothing imported is an exit 1.
    QTemporaryDir dir;
    QFile lang(dir.filePath(QStringLiteral("lang.csv")));
    ASSERT_TRUE(lang.open(QIODevice::WriteOnly));
    // One line whose surname is 80 characters long; it is refused, so even with --save nothing is
    // imported and the exit code is 1.
    lang.write(";-50;x;1;" + QByteArray(80, 'N') + ";Hans;2012;BAY;Judofreunde Demstadt\r\n");
    lang.close();
    l = lauf("import registrations --kind dem --save --age-class U15m --tournament", {m_wk, lang.fileName()});
    EXPECT_EQ(l.rc, 1) << l.out.toStdString();
    EXPECT_TRUE(l.out.contains(QStringLiteral("Importiert: 0\n"))) << l.out.toStdString();
    EXPECT_EQ(teilnehmer(), vorher + 3);

    // Deleting asks; without --yes the answer is no and nothing changes.
    l = lauf("import registrations --kind dem --save --age-class U15m --delete-from 1 --delete-to 1000 --tournament",
             {m_wk, datei("fenster_dem.csv")});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("(2002)"))) << l.err.toStdString();
    EXPECT_EQ(teilnehmer(), vorher + 3);
}

TEST_P(CliMeldungen, FalscheAufrufeUndDateien)
{
    // One wrong call: its arguments, the file, the expected exit code and a piece of the expected
    // error text. Exit 2 marks a malformed call ("Aufruf:"), exit 1 a failure found while running.
    struct Fall {
        const char *args;
        const char *datei;
        int rc;
        const char *fehler;
    };
    // WK stands for the demo tournament.
    const Fall faelle[] = {
        {"--kind csv --tournament WK", "fenster_uni.csv", 2, "Unbekannte Art"},
        {"--tournament WK", "fenster_uni.csv", 2, "Aufruf:"},
        {"--kind uni --type x --tournament WK", "fenster_uni.csv", 2, "Aufruf:"},
        {"--kind dem --delete-from 1 --age-class U15m --tournament WK", "fenster_dem.csv", 2, "Aufruf:"},
        {"--kind uni --tournament WK", "fenster_kaputt.xlsx", 1, "(19905)"},
        {"--kind uni --tournament WK", "gibt_es_nicht.csv", 1, "kann nicht gelesen werden"},
        {"--kind uni --lot 99999 --tournament WK", "fenster_uni.csv", 1, "(21005)"},
        {"--kind dem --age-class XYZ --tournament WK", "fenster_dem.csv", 1, "(31002)"},
        {"--kind uni --tournament 77", "fenster_uni.csv", 1, "Wettkampf 77"},
        {"--kind uni --allow-duplicates --tournament WK", "fenster_uni.csv", 2, "Aufruf:"},
        {"--kind dem --save --allow-duplicates --age-class U15m --tournament WK", "fenster_dem.csv", 2, "Aufruf:"},
    };
    const int vorher = teilnehmer();
    for (const Fall &f : faelle) {
        // Split at each single space without SkipEmptyParts; the case texts hold no double blanks,
        // so no empty argument arises.
        QStringList args = QStringList {QStringLiteral("import"), QStringLiteral("registrations")}
            + QString::fromUtf8(f.args).split(u' ');
        // Only the placeholder "WK" is replaced; no option name contains those two capitals.
        args.replaceInStrings(QStringLiteral("WK"), m_wk);
        const Lauf l = cli(args << datei(f.datei));
        EXPECT_EQ(l.rc, f.rc) << f.args << ' ' << f.datei << ": " << l.err.toStdString();
        EXPECT_TRUE(l.err.contains(QString::fromUtf8(f.fehler))) << f.args << ": " << l.err.toStdString();
    }
    // None of the wrong calls may store a starter.
    EXPECT_EQ(teilnehmer(), vorher);
}

// The same file imported twice: its rows are registered already and are
// saved again only with --allow-duplicates.
TEST_P(CliMeldungen, ZweitenImportNurMitAllowDuplicates)
{
    const int vorher = teilnehmer();
    // The first import stores three rows, as in the universal test above.
    Lauf l = lauf("import registrations --save --kind uni --tournament", {m_wk, datei("fenster_uni.csv")});
    ASSERT_TRUE(l.out.contains(QStringLiteral("Gespeichert: 3\n"))) << l.out.toStdString();

    l = lauf("import registrations --save --kind uni --tournament", {m_wk, datei("fenster_uni.csv")});
    // Every row now matches a registration already stored; with --save they are reported and
    // skipped.
    EXPECT_TRUE(l.out.contains(QStringLiteral("Zeile 1: Fehler bei bereits gemeldet\n"))) << l.out.toStdString();
    EXPECT_TRUE(l.out.contains(
        QStringLiteral("3 Zeilen bereits gemeldet, nicht gespeichert (--allow-duplicates speichert sie)\n")));
    EXPECT_TRUE(l.out.contains(QStringLiteral("Gespeichert: 0\n"))) << l.out.toStdString();
    // Asked to save, nothing saved: a script sees it in the exit code.
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Nichts gespeichert"))) << l.err.toStdString();
    EXPECT_EQ(teilnehmer(), vorher + 3);

    // With --allow-duplicates the same three rows are stored again, each named in the report, so
    // the count ends six above the start.
    l = lauf("import registrations --save --allow-duplicates --kind uni --tournament",
             {m_wk, datei("fenster_uni.csv")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.out.contains(QStringLiteral("Adler, Anton: bereits gemeldet, trotzdem gespeichert\n")))
        << l.out.toStdString();
    EXPECT_TRUE(l.out.contains(QStringLiteral("Gespeichert: 3\n")));
    EXPECT_EQ(teilnehmer(), vorher + 6);
}

// Without section [Import] the message names the INI in use and the section.
TEST_P(CliMeldungen, OhneImportAbschnittNenntDieIni)
{
    // Overwrites the INI from SetUp with the default text, which lacks the section.
    schreibeIni();
    const Lauf l = lauf("import registrations --kind uni --tournament", {m_wk, datei("fenster_uni.csv")});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("(31051)"))) << l.err.toStdString();
    EXPECT_TRUE(l.err.contains(QStringLiteral("fehlt der Abschnitt [Import]"))) << l.err.toStdString();
    // The path is compared in native form, so the check holds with backslashes on Windows as well.
    EXPECT_TRUE(l.err.contains(QDir::toNativeSeparators(iniPfad()))) << l.err.toStdString();
    // The message also names the key „spalten“ of that section.
    EXPECT_TRUE(l.err.contains(QStringLiteral("„spalten“"))) << l.err.toStdString();
}

// Endless or huge files are refused by every kind of registration import.
TEST_P(CliMeldungen, FeindlicheDateienWerdenAbgewiesen)
{
    QTemporaryDir dir;
    const int vorher = teilnehmer();
    // Each kind crossed with each hostile file: every run must exit 1 with that file's reason and
    // the code 19905.
    for (const char *art : {"uni", "struktur", "dem"}) {
        for (const test::FeindlicheDatei &f : test::feindliche_dateien(dir)) {
            const Lauf l = lauf("import registrations --save --age-class U15m --kind",
                                {QString::fromLatin1(art), QStringLiteral("--tournament"), m_wk, f.pfad});
            EXPECT_EQ(l.rc, 1) << art << ' ' << f.name;
            EXPECT_TRUE(l.err.contains(QString::fromUtf8(f.grund)))
                << art << ' ' << f.name << ": " << l.err.toStdString();
            EXPECT_TRUE(l.err.contains(QStringLiteral("(19905)"))) << art << ' ' << f.name;
        }
    }
    // No hostile file may lead to a stored starter.
    EXPECT_EQ(teilnehmer(), vorher);
}

// Instantiates the fixture's parameterised tests for both database engines.
OBITRACK_AUF_BEIDEN_DATENBANKEN(CliMeldungen);

} // namespace
