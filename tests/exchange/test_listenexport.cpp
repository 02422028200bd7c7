// The list exports on a real database (SQLite and PostgreSQL): the sectioned
// competition file byte for byte, the lot list, the selection, and the same
// tables as UTF-8 CSV and as a workbook.
#include "transfer_testdaten.h"

#include "support/dbtest.h"
#include "support/texte.h"

#include "core/textcodec.h"
#include "exchange/listenexport.h"
#include "exchange/textdatei.h"
#include "register/teilnehmer.h"

#include <QDir>
#include <QFile>

#include <unzip.h>

using namespace obi;

namespace {

// Reads a file whole; a failed open is a non-fatal test failure and yields an empty array, so the
// caller's comparison fails too.
QByteArray dateiinhalt(const QString &pfad)
{
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
    return f.readAll();
}

// One member of a zip archive (an .xlsx workbook) as text. Read with the
// minizip libxlsxwriter itself uses: QuaZip carries its own copy of the same
// symbols and cannot share a process with libxlsxwriter.
QString zip_eintrag(const QString &archiv, const QString &name)
{
    // When the archive cannot be opened the result is empty text, so the callers' contains and
    // indexOf checks fail rather than crash.
    unzFile zip = unzOpen(QFile::encodeName(archiv).constData());
    if (!zip)
        return {};
    QByteArray inhalt;
    // The member name is matched case-sensitively (third argument 1); a missing member also yields
    // empty text.
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char puffer[4096];
        int n = 0;
        // Reads in 4 KiB chunks until unzReadCurrentFile returns 0 at the end or a negative error;
        // what was read before an error is kept.
        while ((n = unzReadCurrentFile(zip, puffer, sizeof puffer)) > 0)
            inhalt.append(puffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return QString::fromUtf8(inhalt);
}

class Listenexport : public test::DbTest
{
protected:
    // Adds to the transfer data of tournament 3 what the exports must handle: a federation for the
    // club of lot 5, an empty place for starter 14, list and protocol rows with non-ASCII text, a
    // ";" inside a text and null values.
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tdm &d = datenmodul();
        ASSERT_TRUE(test::transfer_testdaten(d)) << d.letzter_fehler().toStdString();
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral("update vereine set VEVERB = 'BAD' where VEWKNR = 3 and VELOS = 5")));
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral("update starter set STPLTZ = '' where STWKNR = 3 and STSTNR = 14")));
        ASSERT_TRUE(d.Execute_SQL(
            QStringLiteral("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLBLAU, WLWEIS, "
                           "WLSTAT, WLWRTG, WLZEIT, WLTEXT) values "
                           "(3, 'U15w', '-40', 'RR5', 2, -1, 14, 0, 1, null, null, null), "
                           "(3, 'U15w', '-40', 'RR5', 1, 11, 11, 14, 5, '10', '1:23', 'Haltegriff; 20 s'), "
                           "(3, 'U15w', '-40', 'RR5', 1001, 11, -1, -1, 9, null, null, null), "
                           "(3, ?, '-73', 'RR5', 1, -1, 12, -1, 0, null, null, null)"),
            {QStringLiteral("Männer")}));
        ASSERT_TRUE(d.Execute_SQL(
            QStringLiteral("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT, WPAKTI, WPSTAT) "
                           "values (3, 'U15w', '-40', 1, 83, 'Ippon blau', '1', 0), "
                           "(3, 'U15w', '-40', 1, 5, ?, '-1', 0), (3, 'U15w', '-40', 1, 7, 'alt', '1', 1)"),
            {QStringLiteral("Shido weiß")}));
    }

    // A file name inside the test's temporary folder.
    QString pfad(const char *name) const { return QDir(tempOrdner()).filePath(QString::fromUtf8(name)); }
};

TEST_P(Listenexport, WettkampfdateiEntsprichtDerErwartetenDatei)
{
    // Federations left out, starters in; the whole file is compared byte for byte with the
    // checked-in fixture, and on a mismatch its Windows-1252 text is printed.
    const auto tabellen = wettkampflisten_lesen(datenmodul(), 3, {.verband = false, .starter = true});
    ASSERT_TRUE(tabellen.has_value());
    const QByteArray datei = abschnittsdatei(3, *tabellen, ExportFormat::Text, test::transfer_testdatum());
    EXPECT_EQ(datei, dateiinhalt(test::testdatei("listen_klein.obw"))) << aus_windows1252(datei).toStdString();
}

TEST_P(Listenexport, ProtokollUndAbschnitteWieGewaehlt)
{
    Protokoll p;
    QString fehler;
    const QString ziel = pfad("nur_starter.obw");
    ASSERT_TRUE(wettkampflisten_exportieren(datenmodul(), 3,
                                            {.verband = false, .starter = true, .wettkampfliste = false}, ziel,
                                            ExportFormat::Text, p, &fehler))
        << fehler.toStdString();
    // The protocol lists only the starter section, with its count of two rows, between the begin
    // and end lines.
    EXPECT_EQ(p.zeilen(),
              texte({"Export beginnt", " ", "Export Starter (Name, Verein und Platz)", "STARTER .... 2 Sätze",
                     "Export beendet"}));
    // Lines end in CRLF; empty lines are dropped before counting.
    const QStringList zeilen = aus_windows1252(dateiinhalt(ziel)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 5 + 4);
    EXPECT_EQ(zeilen.at(3), QStringLiteral("START;WKNR;3"));
    EXPECT_EQ(zeilen.at(5), QStringLiteral("START;TAB_STARTER"));

    // Federations: every row of the lookup table, whatever case its name has.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral(
        "insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) values ('000', 'Verband', 'BW', 'Baden-Wü')")));
    Protokoll alle;
    const auto tabellen = wettkampflisten_lesen(datenmodul(), 3, {.verband = true, .starter = true}, &alle);
    ASSERT_TRUE(tabellen.has_value());
    // Federations plus starters gives five tables, the federation table first; the row inserted
    // with TPTAB "Verband" counts among its 18 rows.
    ASSERT_EQ(tabellen->size(), 5);
    EXPECT_EQ(tabellen->first().name, QStringLiteral("TAB_VERBAND"));
    EXPECT_EQ(tabellen->first().zeilen.size(), 18);
    EXPECT_EQ(alle.zeilen().mid(0, 3), texte({" ", "Export Tabelle >VERBAND<", "Tabelle >VERBAND< .... 18 Sätze"}));
    // Each table adds three protocol lines: a blank, the section title and the row count, so five
    // tables give 15.
    EXPECT_EQ(alle.zeilen().size(), 5 * 3);
    // Starters alone are a valid selection; federations alone are not.
    EXPECT_TRUE(listen_auswahl_gueltig({.verband = false, .starter = true, .wettkampfliste = false}));
    EXPECT_FALSE(listen_auswahl_gueltig({.verband = true, .starter = false, .wettkampfliste = false}));
}

TEST_P(Listenexport, PlatzAlsZahlVorDemPunkt)
{
    // Starter 12's place becomes "10." so the export must take the number before the dot.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("update starter set STPLTZ = '10.' where STSTNR = 12")));
    const auto tabellen = wettkampflisten_lesen(datenmodul(), 3, {.starter = true, .wettkampfliste = false});
    ASSERT_TRUE(tabellen.has_value());
    // Column 7 of a starter row holds the place as a number: 1 for the first starter, 10 for the
    // changed one.
    EXPECT_EQ(tabellen->first().zeilen.at(0).at(7), QVariant(1));
    EXPECT_EQ(tabellen->first().zeilen.at(1).at(7), QVariant(10));
}

TEST_P(Listenexport, CsvBehaeltAlleZeichenUndQuotet)
{
    const auto tabellen = wettkampflisten_lesen(datenmodul(), 3, {});
    ASSERT_TRUE(tabellen.has_value());
    const QByteArray csv = abschnittsdatei(3, *tabellen, ExportFormat::Csv, test::transfer_testdatum());
    // The UTF-8 CSV starts with a byte order mark, which is cut off before decoding.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(csv.mid(3));
    // "Ł" survives, unlike in the Windows-1252 text, and the field holding ";" is quoted.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "TAB_LISTE;U15w;-40;1;11;10;1:23;11;14;5;\"Haltegriff; 20 s\";Brändle, Lea;JC Süd/BAD;Kurz, Łucja;;RR5;")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
}

TEST_P(Listenexport, ArbeitsmappeMitEinemBlattJeAbschnitt)
{
    const auto tabellen = wettkampflisten_lesen(datenmodul(), 3, {.verband = true, .starter = true});
    ASSERT_TRUE(tabellen.has_value());
    const QString ziel = pfad("listen.xlsx");
    QString fehler;
    ASSERT_TRUE(export_schreiben(ziel, ExportFormat::Xlsx, *tabellen, 3, true, &fehler)) << fehler.toStdString();
    const QString mappe = zip_eintrag(ziel, QStringLiteral("xl/workbook.xml"));
    // Each sheet name must be found after the previous one, which proves the sheets follow the
    // section order.
    qsizetype pos = 0;
    for (const char *blatt : {"TAB_VERBAND", "TAB_STARTER", "TAB_LISTE", "TAB_PROTOKOLL", "TAB_MEDAILLEN"}) {
        const qsizetype n = mappe.indexOf(QStringLiteral("name=\"%1\"").arg(QString::fromLatin1(blatt)), pos);
        EXPECT_GT(n, pos) << blatt << " " << mappe.toStdString();
        pos = n;
    }
    // Texts in full Unicode, numbers as numbers.
    const QString texte = zip_eintrag(ziel, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(texte.contains(QStringLiteral("Kurz, Łucja")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Startnummer")));
    // The second sheet stores the starter number 11 as a numeric value, not as a shared string.
    EXPECT_TRUE(zip_eintrag(ziel, QStringLiteral("xl/worksheets/sheet2.xml")).contains(QStringLiteral("<v>11</v>")));
}

TEST_P(Listenexport, LoslisteZaehltVorher)
{
    // A club "Leer" under lot 8 with no starters of its own.
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEMLDG, VEANZA) values (3, 8, 'Leer', 0, 4)")));
    const auto t = losliste_lesen(datenmodul(), 3);
    ASSERT_TRUE(t.has_value());
    // Rows sorted by lot; for "Leer" the columns gemeldet and anwesend show the inserted VEMLDG 0
    // and VEANZA 4, and its missing federation is an empty field.
    EXPECT_EQ(aus_windows1252(tabellendatei(*t, ExportFormat::Text)),
              QStringLiteral("Los;Verein;Verband;gemeldet;anwesend\r\n5;JC Süd;BAD;4;1\r\n7;TSV Nord;BW;2;1\r\n"
                             "8;Leer;;0;4\r\n"));
}

TEST_P(Listenexport, AuswahlInDerReihenfolgeDesGrids)
{
    // Empty search fields select every participant of tournament 3.
    Suchfelder s;
    auto t = auswahl_lesen(datenmodul(), teilnehmer_auswahl(datenmodul(), 3, s));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(
        aus_windows1252(tabellendatei(*t, ExportFormat::Text)),
        QStringLiteral("AK;Gew.;Name;Vorname;Platz;Verein;Verb.;Jahrg.\r\nU15w;-40;Brändle;Lea;1.;JC Süd;BAD;2010\r\n"
                       "Männer;-73;O´Neil;Tom;;TSV Nord;BW;1990\r\n"));
    // A name that matches no one leaves only the title line.
    s.name = QStringLiteral("XYZ");
    t = auswahl_lesen(datenmodul(), teilnehmer_auswahl(datenmodul(), 3, s));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(tabellendatei(*t, ExportFormat::Text), QByteArray("AK;Gew.;Name;Vorname;Platz;Verein;Verb.;Jahrg.\r\n"));
}

OBITRACK_AUF_BEIDEN_DATENBANKEN(Listenexport);

// feld_text writes doubles with a decimal comma, without trailing zeros or exponent; a null and a
// typed but unset variant both give empty text.
TEST(Textdatei, WerteWieDerDatenbanktreiber)
{
    EXPECT_EQ(feld_text(QVariant(12.5)), QStringLiteral("12,5"));
    EXPECT_EQ(feld_text(QVariant(45.0)), QStringLiteral("45"));
    EXPECT_EQ(feld_text(QVariant(1234567.25)), QStringLiteral("1234567,25"));
    EXPECT_EQ(feld_text(QVariant(0.1)), QStringLiteral("0,1"));
    EXPECT_EQ(feld_text(QVariant(qlonglong(-7))), QStringLiteral("-7"));
    EXPECT_EQ(feld_text(QVariant()), QString());
    EXPECT_EQ(feld_text(QVariant(QMetaType::fromType<int>())), QString());
    // Letters outside Windows-1252 lose their accent, "€" stays, and a sign with no counterpart
    // becomes "?".
    EXPECT_EQ(fuer_windows1252(QStringLiteral("Łódź Őrs € ✓")), QStringLiteral("Lódz Ors € ?"));
    // The field separator ";" becomes "," and a line break a blank, so a value can split neither a
    // field nor a line.
    EXPECT_EQ(feld_bereinigt(QStringLiteral("a;b\nc")), QStringLiteral("a,b c"));
}

// datei_schreiben into a folder that does not exist must fail with a message and leave the earlier
// file untouched.
TEST(Textdatei, SchreibenLaesstBeiFehlerDieAlteDateiStehen)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("a.txt"));
    QString fehler;
    ASSERT_TRUE(datei_schreiben(pfad, "alt", &fehler));
    EXPECT_FALSE(datei_schreiben(ordner.filePath(QStringLiteral("fehlt/b.txt")), "neu", &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(dateiinhalt(pfad), QByteArray("alt"));
}

} // namespace
