// Reading registration files into the check grid, without a database: file
// type recognition, the line and tag imports of structured types, the
// universal layout, text encodings and the first sheet of xlsx and ods files.
#include "transfer_testdaten.h"

#include "core/konfig.h"
#include "exchange/meldungen.h"
#include "exchange/tabellendatei.h"
#include "support/feindlich.h"
#include "support/texte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <memory>
#include <zip.h>

using namespace obi;

namespace {

// Shorthand for UTF-8 literals with umlauts.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// An IniLeser over an INI text, read through the program's INI reader.
IniLeser ini_text(const char *text)
{
    // The temporary file is owned by the returned lambda, so it lives as long as the reader; a
    // local file would be deleted on return and every lookup would find nothing.
    auto datei = std::make_shared<QTemporaryFile>();
    EXPECT_TRUE(datei->open());
    datei->write(text);
    // Flushed so that ini_wert, which opens the file by name, reads the full text.
    datei->flush();
    return [datei](const QString &s, const QString &k) {
        return ini_wert(datei->fileName(), s, k);
    };
}

// Lookups in the checked-in INI that describes the sample files, opened by path on each call.
IniLeser fixture_ini()
{
    const QString pfad = test::testdatei("meldungen/obitrack_meldungen.ini");
    return [pfad](const QString &s, const QString &k) {
        return ini_wert(pfad, s, k);
    };
}

// Expected lines or cells as a QStringList.
QStringList zeilen(std::initializer_list<const char *> l)
{
    return texte(l);
}

// The cells of columns 1 to 10 of a grid row.
QStringList zellen(const Meldezeile &z)
{
    QStringList l;
    // Copies the row's cells in order, so a whole row is compared at once.
    for (const QString &c : z.zellen)
        l << c;
    return l;
}

// One column of every row.
QStringList spalte(const Meldegrid &g, Meldespalte s)
{
    QStringList l;
    // One entry per grid row, in grid order, so the row count and order are checked with the
    // values.
    for (const Meldezeile &z : g)
        l << z[s];
    return l;
}

// The QFile closes when the function returns, so the bytes are on disk before the path is used.
QString schreiben(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString pfad = dir.filePath(QString::fromUtf8(name));
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return pfad;
}

// A zip archive with the given parts, made with minizip.
QByteArray zip_bauen(const QVector<QPair<QString, QByteArray>> &teile)
{
    // Built as a real file in a temporary folder and read back into memory; the folder is removed
    // on return.
    QTemporaryDir dir;
    const QByteArray pfad = dir.filePath(QStringLiteral("a.zip")).toUtf8();
    zipFile zf = zipOpen64(pfad.constData(), 0);
    EXPECT_NE(zf, nullptr);
    for (const auto &[name, inhalt] : teile) {
        // Each part is deflated at the default level; the last argument asks for zip64 records.
        EXPECT_EQ(zipOpenNewFileInZip64(zf, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1),
                  ZIP_OK);
        EXPECT_EQ(zipWriteInFileInZip(zf, inhalt.constData(), unsigned(inhalt.size())), ZIP_OK);
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
    QFile f(QString::fromUtf8(pfad));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A minimal workbook whose only sheet is reached through relationship rId7 and a file named
// erstes.xml, so a reader must follow the relationship rather than assume sheet1.xml. Shared
// strings and styles are added only when given; mappe_pr lands before <sheets> to carry
// workbookPr.
QByteArray xlsx_bauen(const QByteArray &blatt, const QByteArray &texte_xml = {}, const QByteArray &stile = {},
                      const QByteArray &mappe_pr = {})
{
    QVector<QPair<QString, QByteArray>> teile = {
        {QStringLiteral("xl/workbook.xml"),
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             + mappe_pr + "<sheets><sheet name=\"Meldung\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"worksheets/erstes.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/erstes.xml"),
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + blatt
             + "</sheetData></worksheet>"},
    };
    if (!texte_xml.isEmpty())
        teile.append(
            {QStringLiteral("xl/sharedStrings.xml"),
             "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + texte_xml + "</sst>"});
    if (!stile.isEmpty())
        teile.append({QStringLiteral("xl/styles.xml"),
                      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + stile
                          + "</styleSheet>"});
    return zip_bauen(teile);
}

QByteArray ods_bauen(const QByteArray &tabelle)
{
    // An ODS package: the mimetype part and content.xml with the given tables in its spreadsheet
    // body.
    return zip_bauen({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                      {QStringLiteral("content.xml"),
                       "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                       "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
                           + tabelle + "</office:spreadsheet></office:body></office:document-content>"}});
}

// Rows of expected cells; an empty inner list is an empty row.
Tabellenzeilen zeilen_tabelle(std::initializer_list<std::initializer_list<const char *>> l)
{
    Tabellenzeilen t;
    for (const auto &z : l)
        t.append(texte(z));
    return t;
}

} // namespace

// ---- Configuration and text files ----------------------------------------

TEST(MeldungenLesen, GridTitelUndLosAbstand)
{
    // meldespalten + 1 titles: the running number first, then one per grid column.
    const QStringList uni = meldegrid_titel(true);
    ASSERT_EQ(uni.size(), meldespalten + 1);
    EXPECT_EQ(uni.first(), u8("Lfd."));
    EXPECT_EQ(uni.at(2), u8("Gew-Klasse"));
    EXPECT_EQ(uni.at(9), u8("L-Pos."));
    // With false only the first title differs.
    EXPECT_EQ(meldegrid_titel(false).mid(1), uni.mid(1));

    // Lot spacing: 20 by default, for values under 10 and for text that is no number; a number too
    // large to read gives 1000000.
    const struct {
        const char *ini;
        int abstand;
    } faelle[] = {
        {"[Import]\n", 20},
        {"[Import]\nlos_abstand=9\n", 20},
        {"[Import]\nlos_abstand=10\n", 10},
        {"[Import]\nlos_abstand=50\n", 50},
        {"[Import]\nlos_abstand=zwanzig\n", 20},
        {"[Import]\nlos_abstand=99999999999999999999\n", 1000000},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(los_abstand(ini_text(f.ini)), f.abstand) << f.ini;
}

TEST(MeldungenLesen, TextzeilenInJederKodierung)
{
    QTemporaryDir dir;
    const QString utf16le = u8("Müller;Jörg\r\nWeiß\r\n");
    // UTF-16 written by hand after a byte order mark, low byte first for le and high byte first
    // for be; every character here lies below U+10000, so each takes one unit.
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
    for (const QChar c : utf16le) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    // The byte order mark is dropped; CRLF, LF and a bare CR each end a line; a final line end
    // adds no empty line, but an empty line inside is kept; \x80 in Windows-1252 is "€"; an empty
    // file gives an empty list, not a failure.
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList zeilen;
    } faelle[] = {
        {"utf8_bom", QByteArray("\xEF\xBB\xBFM\xC3\xBCller;J\xC3\xB6rg\r\nWei\xC3\x9F\r\n"),
         zeilen({"Müller;Jörg", "Weiß"})},
        {"utf8", QByteArray("M\xC3\xBCller;J\xC3\xB6rg\nWei\xC3\x9F"), zeilen({"Müller;Jörg", "Weiß"})},
        {"win1252", QByteArray("M\xFCller;J\xF6rg\r\nWei\xDF \x80\r\n"), zeilen({"Müller;Jörg", "Weiß €"})},
        {"utf16le", le, zeilen({"Müller;Jörg", "Weiß"})},
        {"utf16be", be, zeilen({"Müller;Jörg", "Weiß"})},
        {"nur_cr", QByteArray("a\rb\r\rc"), zeilen({"a", "b", "", "c"})},
        {"leer", QByteArray(), QStringList()},
    };
    // Each failure message names the case.
    for (const auto &f : faelle) {
        QString fehler;
        const auto z = textzeilen_lesen(schreiben(dir, f.name, f.bytes), &fehler);
        ASSERT_TRUE(z) << f.name << " " << fehler.toStdString();
        EXPECT_EQ(*z, f.zeilen) << f.name;
    }

    QString fehler;
    // A missing file, a folder and bytes with NULs each fail with a message; fehler is cleared
    // between checks so each sees its own.
    EXPECT_FALSE(textzeilen_lesen(dir.filePath(QStringLiteral("fehlt.txt")), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    fehler.clear();
    EXPECT_FALSE(textzeilen_lesen(dir.path(), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    fehler.clear();
    EXPECT_FALSE(textzeilen_lesen(schreiben(dir, "binaer", QByteArray("\x01\x00\x02\x00\x00\x03\xFF", 7)), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
}

// ---- File types --------------------------------------------------------------

TEST(MeldungenLesen, DateitypBrauchtAlleKennungenInBeliebigenZeilen)
{
    // Types come from [import_typen] keys 1, 2, 3 and on; key 4 is missing, so "nie" under key 5
    // is never tried. A type matches when every ";"-separated id marker occurs somewhere in the
    // text; "a" is tried before "b", and "leer" has no id and never matches.
    const IniLeser ini = ini_text("[import_typen]\n1=a\n2=b\n3=leer\n5=nie\n"
                                  "[import_a]\nid=KOPF;FUSS\nbez=Typ A\nfunction=INI\n"
                                  "[import_b]\nid=KOPF\nbez=Typ B\nfunction=XML\n"
                                  "[import_leer]\nbez=leer\n"
                                  "[import_nie]\nid=X\n");
    // Trace for "FUSS" alone: "a" also needs KOPF, "b" needs KOPF, so no type is found.
    const struct {
        QStringList zeilen;
        const char *typ; // "" none
    } faelle[] = {
        {zeilen({"KOPF", "daten", "FUSS"}), "a"},
        {zeilen({"FUSS und KOPF in einer Zeile"}), "a"},
        {zeilen({"KOPF", "daten"}), "b"},
        {zeilen({"FUSS"}), ""},
        {zeilen({"X"}), ""}, // the list ends at the missing key 4
        {{}, ""},
    };
    for (const auto &f : faelle) {
        const auto t = importtyp_erkennen(f.zeilen, ini);
        if (!*f.typ) {
            EXPECT_FALSE(t) << f.zeilen.join(u'|').toStdString();
            continue;
        }
        ASSERT_TRUE(t) << f.zeilen.join(u'|').toStdString();
        EXPECT_EQ(t->name, u8(f.typ));
    }
    // The type found carries the bez and the function of its INI section.
    const auto b = importtyp_erkennen(zeilen({"KOPF"}), ini);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->bez, u8("Typ B"));
    EXPECT_EQ(b->funktion, u8("XML"));
}

// ---- Line import -------------------------------------------------------------

TEST(MeldungenLesen, SatzPrefixMitUndOhneStern)
{
    // "X" appears at the start, after blanks, inside a line and not at all.
    const QStringList datei = zeilen({"[T]", "X;Meier", "   X;Huber", "ab X;Kunz", "Lang"});
    const struct {
        const char *prefix;
        QStringList namen;
    } faelle[] = {
        {"*X", zeilen({"Meier", "Huber", "Kunz"})}, // "X" anywhere, the text after it
        {"X", zeilen({"Meier", "Huber"})}, // at the start, after leading blanks
        {"", zeilen({"X", "X", "ab X", "Lang"})},
    };
    for (const auto &f : faelle) {
        // Participant records (kind 3) follow the marker "[T]"; slot 1 goes to Name and slot 2 to
        // Vorname. With a prefix the text after "X" is ";Meier", so slot 1 is empty and the names
        // land in Vorname; without one, "X;Meier" gives Name "X".
        const QByteArray ini = "[import_t]\nInhalt3=[T]\nfeld_trenner=;\nsatz_prefix=" + QByteArray(f.prefix)
            + "\n301=31\n302=32\nOB3=31\nOB4=32\n";
        Protokoll p;
        const Meldegrid g = struktur_ini_lesen(datei, u8("t"), ini_text(ini.constData()), p);
        const QStringList namen = *f.prefix ? spalte(g, Meldespalte::Vorname) : spalte(g, Meldespalte::Name);
        // Without a prefix the marker line is a record too.
        if (!*f.prefix)
            EXPECT_EQ(namen.mid(1), f.namen) << f.prefix;
        else
            EXPECT_EQ(namen, f.namen) << f.prefix;
    }
}

TEST(MeldungenLesen, FilterUndFelder)
{
    // Line boundary, record begin and end, field begin/end cut by length, a
    // separator of two characters.
    const IniLeser ini = ini_text("[import_t]\nInhalt3=@@\nzeilen_grenze=>>\nsatz_beginn={\nsatz_ende=}\n"
                                  "feld_beginn=\"\nfeld_ende=\"\nfeld_trenner=||\n"
                                  "301=31\n302=32\n303=33\nOB3=31\nOB4=32\nOB5=33\n");
    // Only the first and fifth lines are complete: the second lacks the line boundary ">>", the
    // third the record begin, the fourth the record end, and the last has no field between its
    // braces.
    const QStringList datei = zeilen({
        "@@ 001>> { \"Meier\" || \"Eva\"||\"2010\" }", "@@ ohne Grenze { \"Kunz\" }",
        "@@ >> \"Lang\" }", // no record begin
        "@@ >> { \"Ott\" ", // no record end
        "@@ >> {\"Roth\"||||\"2009\"}", // empty second field
        "@@ >> {  }", // nothing left: no record
    });
    Protokoll p;
    const Meldegrid g = struktur_ini_lesen(datei, u8("t"), ini, p);
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(zellen(g[0]).mid(2, 3), zeilen({"Meier", "Eva", "2010"}));
    EXPECT_EQ(zellen(g[1]).mid(2, 3), zeilen({"Roth", "", "2009"}));
    // The skipped lines are not logged.
    EXPECT_TRUE(p.zeilen().isEmpty());
}

TEST(MeldungenLesen, SatzartGiltBisZurNaechstenKennung)
{
    // Lines without a marker after a kind-1 line are kind-1 records; the
    // lookup then finds them.
    const IniLeser ini = ini_text("[import_t]\nInhalt1=VEREINE\nInhalt3=STARTER\nfeld_trenner=;\n"
                                  "101=11\n102=12\n301=31\n302=32\n"
                                  "OB3=31\nOB7=32|11|12\n");
    // The line before any marker yields no row and blank lines are skipped. Trace: "Meier;V2"
    // finds "V2" and gets "TSV Altdorf"; "V3" is no club, so Ott gets "*****".
    const QStringList datei = zeilen({"vorspann;ohne Satzart", "VEREINE", "V1;JC Neustadt", "", "V2;TSV Altdorf",
                                      "STARTER", "Meier;V2", "  ", "Kunz;V1", "Ott;V3", ""});
    Protokoll p;
    const Meldegrid g = struktur_ini_lesen(datei, u8("t"), ini, p);
    ASSERT_EQ(g.size(), 3 + 1); // the marker line "STARTER" is a record of its own
    EXPECT_EQ(spalte(g, Meldespalte::Name), zeilen({"STARTER", "Meier", "Kunz", "Ott"}));
    EXPECT_EQ(spalte(g, Meldespalte::Verein), zeilen({"*****", "TSV Altdorf", "JC Neustadt", "*****"}));
}

TEST(MeldungenLesen, Spaltenquellen)
{
    // A header value is a marker and a length: "1=KOPF1;5" takes five characters after "KOPF1",
    // "2=AK=;3" three after "AK="; OB1 and OB2 read those values.
    const IniLeser ini = ini_text("[import_t]\nInhalt1=#V\nInhalt3=#S\nsatz_prefix=*:\nfeld_trenner=;\n"
                                  "1=KOPF1;5\n2=AK=;3\n"
                                  "101=11\n102=12\n301=31\n302=32\n305=35\n"
                                  "OB1=2\nOB2=1\nOB3=31\nOB4=45\nOB5=11\nOB6=35|11|12\nOB7=35|41|12\nOB8=9\nOB9=0\n"
                                  "OB10=35|11\n");
    const QStringList datei = zeilen(
        {"KOPF1abcdefg", "AK=U15xx", "#V:V1;Club eins", "#V:V2;Club zwei", "#S:Meier;Eva;;;V2", "#S:Kunz;Tom;;;V9"});
    Protokoll p;
    // The two "#V" lines are clubs and the two "#S" lines participants; the header lines give no
    // row.
    const Meldegrid g = struktur_ini_lesen(datei, u8("t"), ini, p);
    ASSERT_EQ(g.size(), 2);
    const QStringList erwartet0 = zeilen({
        "U15", // header value 2, three characters after the marker
        "abcde", // header value 1
        "Meier", // slot 1
        "V2", // 45: any n above 30 names slot n mod 10 of the participant
        "*****", // 11 is no source
        "Club zwei", // lookup
        "*****", // x of kind 4: no kind
        "", // header value 9 was never set
        "*****", // 0 is no source either
        "*****", // only two numbers
    });
    EXPECT_EQ(zellen(g[0]), erwartet0);
    EXPECT_EQ(g[1][Meldespalte::MW], u8("*****")); // V9 not among the clubs
    // The faulty lookups are named once each, not once per row.
    EXPECT_EQ(p.zeilen().size(), 2) << p.zeilen().join(u'\n').toStdString();
}

TEST(MeldungenLesen, TabellengrenzenWerdenGemeldetNieUeberschritten)
{
    const IniLeser ini = ini_text("[import_t]\nInhalt1=V:\nInhalt3=S:\nsatz_prefix=*:\nfeld_trenner=;\n"
                                  "101=11\n102=12\n103=23\n301=31\n302=32\n"
                                  "OB3=31\nOB7=32|11|12\n");
    // 51 clubs and 501 participants, one over each limit; participant i names club i % 52 + 1.
    QStringList datei;
    for (int i = 1; i <= 51; ++i)
        datei << QStringLiteral("V:%1;Club %1;x").arg(i);
    for (int i = 1; i <= 501; ++i)
        datei << QStringLiteral("S:Name %1;%2").arg(i).arg(i % 52 + 1);
    Protokoll p;
    const Meldegrid g = struktur_ini_lesen(datei, u8("t"), ini, p);
    // Only the first 500 participants are kept. Trace: i = 1 names club 2; i = 49 names club 50; i
    // = 50 names club 51, which was dropped, so its club is "*****".
    ASSERT_EQ(g.size(), 500);
    EXPECT_EQ(g[0][Meldespalte::Verein], u8("Club 2"));
    EXPECT_EQ(g[49][Meldespalte::Verein], u8("*****")); // club 51 was not taken
    EXPECT_EQ(g[48][Meldespalte::Verein], u8("Club 50"));
    const QString protokoll = p.zeilen().join(u'\n');
    EXPECT_TRUE(protokoll.contains(u8("Satzart 1: mehr als 50 Sätze, 1 Sätze"))) << protokoll.toStdString();
    EXPECT_TRUE(protokoll.contains(u8("Satzart 3: mehr als 500 Sätze, 1 Sätze"))) << protokoll.toStdString();
    EXPECT_TRUE(protokoll.contains(u8("Schlüssel 103"))) << protokoll.toStdString(); // 23 is no slot of kind 1
}

TEST(MeldungenLesen, StrukturierteBeispieldatei)
{
    // The sample file is recognised by its markers and read into three rows; the third row's club
    // key is not among the clubs, so club and federation show "*****".
    const IniLeser ini = fixture_ini();
    const auto datei = textzeilen_lesen(test::testdatei("meldungen/meldebogen.txt"), nullptr);
    ASSERT_TRUE(datei);
    const auto typ = importtyp_erkennen(*datei, ini);
    ASSERT_TRUE(typ);
    EXPECT_EQ(typ->name, u8("vereinsmeldung"));
    EXPECT_EQ(typ->bez, u8("Vereinsmeldung (Zeilen)"));
    EXPECT_EQ(typ->funktion, u8("INI"));

    Protokoll p;
    const Meldegrid g = struktur_ini_lesen(*datei, typ->name, ini, p);
    ASSERT_EQ(g.size(), 3);
    EXPECT_EQ(zellen(g[0]), zeilen({"U15", "-40", "Müller", "Anna", "12.03.12", "F", "JC Neustadt", "BY", "", ""}));
    EXPECT_EQ(zellen(g[1]), zeilen({"U15", "-46", "Schmidt", "Jonas", "2011", "m", "TSV Altdorf", "BW", "1", ""}));
    EXPECT_EQ(zellen(g[2]), zeilen({"U15", "-40", "Weiß", "Lena", "2012", "w", "*****", "*****", "", ""}));
    EXPECT_TRUE(p.zeilen().isEmpty()) << p.zeilen().join(u'\n').toStdString();
}

// ---- Tag import ----------------------------------------------------------------

TEST(MeldungenLesen, TagImportMitXmlUebernimmtDenVerein)
{
    const IniLeser ini = fixture_ini();
    // The XML sample is recognised as "verbandsxml", whose function is XML, and read with the tag
    // importer.
    const auto datei = textzeilen_lesen(test::testdatei("meldungen/meldung_verband.xml"), nullptr);
    ASSERT_TRUE(datei);
    const auto typ = importtyp_erkennen(*datei, ini);
    ASSERT_TRUE(typ);
    EXPECT_EQ(typ->name, u8("verbandsxml"));
    Protokoll p;
    const Meldegrid g = struktur_xml_lesen(*datei, typ->name, ini, p);
    ASSERT_EQ(g.size(), 3);
    EXPECT_EQ(zellen(g[0]), zeilen({"", "", "Müller", "Anna", "2012", "w", "JC Neustadt", "BY", "", ""}));
    // No sex of her own: the previous participant's stays; the entity is decoded.
    EXPECT_EQ(zellen(g[1]),
              zeilen({"", "", "Groß & Klein", "Lena", "2011", "w", "JC Neustadt", "BY", "", "Erste Meldung"}));
    EXPECT_EQ(zellen(g[2]),
              zeilen({"", "", "Schmidt", "Jonas", "2011", "m", "TSV Altdorf", "BW", "", "Erste Meldung"}));
    EXPECT_TRUE(p.zeilen().isEmpty());
}

TEST(MeldungenLesen, TagImportInJederKodierung)
{
    // The declared encoding does not matter: the file was decoded already.
    QTemporaryDir dir;
    // %1 is filled with a different declared encoding per case; the UTF-16 bytes are written low
    // byte first after their order mark.
    const QString xml = u8("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<Meldung><Starter><Name>Müller</Name>"
                           "<Vereinsname>Jöhstadt</Vereinsname></Starter></Meldung>\r\n");
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : xml.arg(u8("UTF-16"))) {
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }
    const struct {
        const char *name;
        QByteArray bytes;
    } faelle[] = {
        {"latin1", xml.arg(u8("ISO-8859-1")).toLatin1()},
        {"utf8", "\xEF\xBB\xBF" + xml.arg(u8("UTF-8")).toUtf8()},
        {"utf16", utf16},
    };
    // Each form must give one row with the umlauts of name and club intact.
    for (const auto &f : faelle) {
        const auto datei = textzeilen_lesen(schreiben(dir, f.name, f.bytes), nullptr);
        ASSERT_TRUE(datei) << f.name;
        Protokoll p;
        const Meldegrid g = struktur_xml_lesen(*datei, u8("verbandsxml"), fixture_ini(), p);
        ASSERT_EQ(g.size(), 1) << f.name << " " << p.zeilen().join(u'\n').toStdString();
        EXPECT_EQ(g[0][Meldespalte::Name], u8("Müller")) << f.name;
        EXPECT_EQ(g[0][Meldespalte::Verein], u8("Jöhstadt")) << f.name;
    }
}

// What a strict XML parser refuses is read: a bare "&", entities it does not
// know, a stray <br>, elements left open, several roots, attributes.
TEST(MeldungenLesen, TagImportLiestUnsauberesXml)
{
    const IniLeser ini = fixture_ini();
    const struct {
        const char *name;
        QStringList datei;
        QStringList namen; // column Name of every row
        QStringList vereine; // column Verein of every row
    } faelle[] = {
        {"nacktes &",
         zeilen({"<Meldung><Vereinsname>TSV Judo & Ju-Jutsu</Vereinsname>",
                 "<Starter><Name>Meier & Sohn</Name></Starter></Meldung>"}),
         zeilen({"Meier & Sohn"}), zeilen({"TSV Judo & Ju-Jutsu"})},
        {"entitaeten",
         zeilen({"<Starter><Name>A &unbekannt; &lt;B&gt; &quot;C&quot; &apos;D&apos; &#228;&#xF6;</Name>",
                 "<Vereinsname>JC &amp;amp;</Vereinsname></Starter>"}),
         zeilen({"A &unbekannt; <B> \"C\" 'D' äö"}), zeilen({"JC &amp;"})},
        {"br und offene elemente",
         zeilen({"<Meldung>", "<Starter><Name>Meier<br></Name></Starter>", "<Starter><Name>Kunz</Starter>",
                 "<p>frei</Meldung>"}),
         zeilen({"Meier", "Kunz"}), zeilen({"", ""})},
        {"mehrere wurzeln und attribute",
         zeilen({"<?xml version=\"1.0\"?><!-- <Name>nicht</Name> -->",
                 "<Verein nr=\"3\"><Vereinsname art=\"e.V.\">JC Ost</Vereinsname></Verein>",
                 "<Starter id=\"1\"><Name lang=\"de\"> Ott </Name></Starter >",
                 "<Starter><Name><![CDATA[Groß <&> Klein]]></Name><Vereinsname/></Starter>"}),
         zeilen({"Ott", "Groß <&> Klein"}), zeilen({"JC Ost", ""})},
        {"klasse mit kleiner als", zeilen({"<Starter><Name>Klasse <50 kg</Name></Starter>"}), zeilen({"Klasse <50 kg"}),
         zeilen({""})},
        {"ohne ende", zeilen({"<Meldung>", "<Starter><Name>Ende"}), {}, {}},
    };
    // A bare "&" stays literal; known entities and numeric references are decoded, an unknown one
    // is kept and "&amp;amp;" is decoded once; an end tag closes elements left open; comments,
    // CDATA markers and attributes never reach a value and " Ott " is trimmed; "<50" is text; a
    // participant never closed gives no row. None of this is logged.
    for (const auto &f : faelle) {
        Protokoll p;
        const Meldegrid g = struktur_xml_lesen(f.datei, u8("verbandsxml"), ini, p);
        EXPECT_EQ(spalte(g, Meldespalte::Name), f.namen) << f.name;
        EXPECT_EQ(spalte(g, Meldespalte::Verein), f.vereine) << f.name;
        EXPECT_TRUE(p.zeilen().isEmpty()) << f.name << ": " << p.zeilen().join(u'|').toStdString();
    }
}

TEST(MeldungenLesen, TagImportMitAnderenZeichen)
{
    // Other delimiters: the text is scanned as it stands, lines joined.
    const IniLeser ini = ini_text("[import_t]\ntag_beginn=[\ntag_ende=]\nexec=ENDE\nOB3=NAME\nOB7=VEREIN\n");
    const QStringList datei = zeilen(
        {"[VEREIN]JC Neu", "stadt[NAME]Meier[ENDE]", "[NAME]Kunz[ENDE][VEREIN]TSV[NAME]", "Ott[ENDE] [NAME]Rest"});
    Protokoll p;
    const Meldegrid g = struktur_xml_lesen(datei, u8("t"), ini, p);
    // Lines are joined without a separator, so "JC Neu" and "stadt" form "JC Neustadt"; the club
    // carries over to Kunz, and "[NAME]Rest" without [ENDE] gives no row.
    EXPECT_EQ(spalte(g, Meldespalte::Name), zeilen({"Meier", "Kunz", "Ott"}));
    EXPECT_EQ(spalte(g, Meldespalte::Verein), zeilen({"JC Neustadt", "JC Neustadt", "TSV"}));

    // A long run of one delimiter is read in one sweep.
    const QStringList lang = {QString(400000, u']') + u8("[NAME]Ende[ENDE]")};
    EXPECT_EQ(spalte(struktur_xml_lesen(lang, u8("t"), ini, p), Meldespalte::Name), zeilen({"Ende"}));

    Protokoll ohne;
    // A type with no section in the INI gives no rows and one log line.
    EXPECT_TRUE(struktur_xml_lesen(datei, u8("fehlt"), ini, ohne).isEmpty());
    EXPECT_EQ(ohne.zeilen().size(), 1);
}

// ---- Universal layout ------------------------------------------------------------

TEST(MeldungenLesen, SpaltenAusserhalbDesBereichs)
{
    // spalten must be a number from 1 to 19; blanks around it are ignored, while empty, 0, 20 and
    // text are refused.
    const struct {
        const char *spalten;
        int erwartet; // 0: refused
    } faelle[] = {{"", 0}, {"0", 0}, {"20", 0}, {"abc", 0}, {"1", 1}, {"19", 19}, {" 8 ", 8}};
    for (const auto &f : faelle) {
        // Key 3 fills the third grid column, index 2.
        const QByteArray ini = "[Import]\ntitel=2\nspalten=" + QByteArray(f.spalten) + "\n3=3;4\n";
        const auto l = uni_layout(ini_text(ini.constData()));
        if (f.erwartet == 0) {
            EXPECT_FALSE(l) << f.spalten;
            continue;
        }
        ASSERT_TRUE(l) << f.spalten;
        EXPECT_EQ(l->spalten, f.erwartet);
        EXPECT_EQ(l->titel, 2);
        EXPECT_EQ(l->zuordnung[2], u8("3;4"));
    }
}

TEST(MeldungenLesen, UniversellZuordnungen)
{
    // titel 1 skips the first line; only the first five fields of a line are used.
    UniLayout l;
    l.titel = 1;
    l.spalten = 5;
    l.zuordnung[std::size_t(Meldespalte::Name)] = u8("3;4"); // join
    l.zuordnung[std::size_t(Meldespalte::MW)] = u8("2;1=m "); // substitution
    l.zuordnung[std::size_t(Meldespalte::Vorname)] = u8("4");
    l.zuordnung[std::size_t(Meldespalte::Verein)] = u8("7"); // above spalten
    l.zuordnung[std::size_t(Meldespalte::Text)] = u8("5;=x"); // neither field nor substitution
    l.zuordnung[std::size_t(Meldespalte::Jahrgang)] = u8("0;5");
    const QVector<QStringList> saetze = {
        texte({"Titel", "MW", "Name"}),
        texte({"a", "1", "Meier", "Eva", "x", "6", "Club"}),
        {},
        texte({" ", "  "}), // only blanks
        texte({"b", "2", "Kunz"}), // fewer fields than spalten
        texte({"c", "1", "Ott", "", ""}),
        texte({"c", "1", "Ott", "", ""}), // two equal lines, two rows
    };
    // The empty and the blanks-only line give no row, the two equal lines two, so four. Name joins
    // fields 3 and 4 with nothing between ("MeierEva"); "1=m " turns "1" into "m" and keeps "2";
    // field 7 lies beyond spalten, so Verein stays empty though the line has "Club"; "=x" is
    // ignored, leaving field 5; the 0 in "0;5" empties Jahrgang in every row.
    const Meldegrid g = uni_lesen(saetze, l);
    ASSERT_EQ(g.size(), 4);
    EXPECT_EQ(spalte(g, Meldespalte::Name), zeilen({"MeierEva", "Kunz", "Ott", "Ott"}));
    EXPECT_EQ(spalte(g, Meldespalte::MW), zeilen({"m", "2", "m", "m"}));
    EXPECT_EQ(spalte(g, Meldespalte::Vorname), zeilen({"Eva", "", "", ""}));
    EXPECT_EQ(spalte(g, Meldespalte::Verein), zeilen({"", "", "", ""}));
    EXPECT_EQ(spalte(g, Meldespalte::Text), zeilen({"x", "", "", ""}));
    EXPECT_EQ(spalte(g, Meldespalte::Jahrgang), zeilen({"", "", "", ""}));

    // With titel 0 the title line is read as a row too; a titel beyond the last line leaves
    // nothing.
    l.titel = 0;
    EXPECT_EQ(uni_lesen(saetze, l).size(), 5); // the title line is a row now
    l.titel = 100;
    EXPECT_TRUE(uni_lesen(saetze, l).isEmpty());
}

// The same registration as CSV, xlsx and ods (made with LibreOffice from the CSV).
TEST(MeldungenLesen, UniversellCsvXlsxUndOdsGleich)
{
    // All three files must give the same records, including an empty record for the blank line,
    // which uni_lesen later drops.
    const Tabellenzeilen erwartet = zeilen_tabelle({
        {"AK", "Gewicht", "Name", "Vorname", "Geburtsdatum", "Geschlecht", "Verein", "Verband"},
        {"U15", "44,5", "Müller", "Anna", "12.03.2012", "2", "JC Neustadt", "BY"},
        {"U15", "-46", "Schmidt", "Jonas", "05.11.2011", "1", "TSV Altdorf", "BW"},
        {},
        {"U18", "61,25", "Weiß", "Jörg", "01.01.2009", "1", "JC Neustadt", "BY"},
    });
    const auto layout = uni_layout(fixture_ini());
    ASSERT_TRUE(layout);
    for (const char *name : {"meldung_uni.csv", "meldung_uni.xlsx", "meldung_uni.ods"}) {
        QString fehler;
        const auto saetze = meldesaetze_lesen(test::testdatei("meldungen/") + u8(name), &fehler);
        ASSERT_TRUE(saetze) << name << " " << fehler.toStdString();
        EXPECT_EQ(*saetze, erwartet) << name;
        const Meldegrid g = uni_lesen(*saetze, *layout);
        // Geschlecht "1" becomes "m" through the sample INI's layout, while "2" stays as it is.
        ASSERT_EQ(g.size(), 3) << name;
        EXPECT_EQ(zellen(g[0]),
                  zeilen({"U15", "44,5", "Müller", "Anna", "12.03.2012", "2", "JC Neustadt", "BY", "", ""}));
        EXPECT_EQ(g[1][Meldespalte::MW], u8("m"));
        EXPECT_EQ(g[2][Meldespalte::Vorname], u8("Jörg"));
    }
}

// ---- Spreadsheets ------------------------------------------------------------------

TEST(MeldungenLesen, XlsxZellen)
{
    // Cells skipped in the XML become empty: A1 and C1 leave an empty B1, the missing row 2 an
    // empty row, and the cell without r in row 4 follows A4 as B4.
    const QByteArray blatt
        = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
          "<row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>inline</t></is></c>"
          "<c r=\"D3\"><v>45.0</v></c><c r=\"E3\"><v>0.30000000000000004</v></c>"
          "<c r=\"F3\" s=\"1\"><v>39522</v></c><c r=\"G3\" s=\"2\"><v>40000.75</v></c>"
          "<c r=\"H3\" t=\"b\"><v>1</v></c><c r=\"I3\" s=\"3\"><v>2.5</v></c><c r=\"J3\"><v>-1E3</v></c></row>"
          "<row r=\"4\"><c r=\"A4\" t=\"str\"><f>A1</f><v>Formel</v></c><c><v>7</v></c></row>";
    // The second shared string has two runs joined to "Müller"; the phonetic text in rPh is left
    // out.
    const QByteArray texte_xml = "<si><t>Name</t></si>"
                                 "<si><r><rPr><b/></rPr><t xml:space=\"preserve\">Mü</t></r><r><t>ller</t></r>"
                                 "<rPh><t>ミュラー</t></rPh></si>";
    // Style 1 uses built-in format 14 and style 2 a custom day-month-year format, both dates;
    // style 3's custom format "0.00 d" is no date.
    const QByteArray stile = "<numFmts><numFmt numFmtId=\"170\" formatCode=\"[$-407]DD\\.MM\\.YYYY\"/>"
                             "<numFmt numFmtId=\"171\" formatCode=\"0.00&quot; d&quot;\"/></numFmts>"
                             "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"170\"/>"
                             "<xf numFmtId=\"171\"/></cellXfs>";
    QString fehler;
    // Trace: 45.0 gives "45", 0.30000000000000004 gives "0,3", -1E3 gives "-1000"; serial 39522
    // gives 15.03.2008 and 40000.75 gives 06.07.2009 with the time dropped; a boolean 1 gives
    // "WAHR"; a formula cell gives its cached value.
    const auto t = tabelle_lesen(xlsx_bauen(blatt, texte_xml, stile), Tabellenformat::Xlsx, &fehler);
    ASSERT_TRUE(t) << fehler.toStdString();
    EXPECT_EQ(*t,
              zeilen_tabelle({
                  {"Name", "", "Müller"},
                  {},
                  {"", "inline", "", "45", "0,3", "15.03.2008", "06.07.2009", "WAHR", "2,5", "-1000"},
                  {"Formel", "7"},
              }));

    // The 1904 date system.
    const auto t1904
        = tabelle_lesen(xlsx_bauen("<row><c s=\"1\"><v>0</v></c></row>", {}, stile, "<workbookPr date1904=\"1\"/>"),
                        Tabellenformat::Xlsx, &fehler);
    ASSERT_TRUE(t1904) << fehler.toStdString();
    EXPECT_EQ(*t1904, zeilen_tabelle({{"01.01.1904"}}));
}

TEST(MeldungenLesen, OdsWiederholungenUndTexte)
{
    // Only the first table is read. Two paragraphs join with a blank and text:s c=3 gives three
    // blanks; annotation text is skipped; a covered cell still takes a column; the float shows as
    // "72,5" and the date comes from office:date-value, not from the displayed "03/15/08".
    const QByteArray tabelle
        = "<table:table table:name=\"Meldung\"><table:table-column table:number-columns-repeated=\"1024\"/>"
          "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Groß</text:p>"
          "<text:p>und<text:s text:c=\"3\"/>klein</text:p></table:table-cell>"
          "<table:table-cell table:number-columns-repeated=\"3\"/>"
          "<table:table-cell office:value-type=\"float\" office:value=\"72.5\"><text:p>72.5</text:p></table:table-cell>"
          "<table:table-cell office:value-type=\"date\" office:date-value=\"2008-03-15T00:00:00\">"
          "<text:p>03/15/08</text:p></table:table-cell>"
          "<table:table-cell office:value-type=\"string\"><office:annotation><text:p>Notiz</text:p></office:annotation>"
          "<text:p>x</text:p></table:table-cell>"
          "<table:table-cell table:number-columns-repeated=\"16000\"/></table:table-row>"
          "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell table:number-columns-repeated=\"2\" "
          "office:value-type=\"float\" office:value=\"1\"><text:p>1</text:p></table:table-cell></table:table-row>"
          "<table:table-row table:number-rows-repeated=\"5\"><table:table-cell/></table:table-row>"
          "<table:table-row><table:covered-table-cell/><table:table-cell><text:p>Ende</text:p></table:table-cell>"
          "</table:table-row>"
          "<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell "
          "table:number-columns-repeated=\"16384\"/></table:table-row></table:table>"
          "<table:table table:name=\"Zweites\"><table:table-row><table:table-cell><text:p>nein</text:p>"
          "</table:table-cell></table:table-row></table:table>";
    QString fehler;
    // Repeated cells and rows are expanded, and the five empty rows stay because a later row has
    // content; the trailing empty repeats (16000 cells, 1048576 rows) are dropped instead of being
    // refused as too big.
    const auto t = tabelle_lesen(ods_bauen(tabelle), Tabellenformat::Ods, &fehler);
    ASSERT_TRUE(t) << fehler.toStdString();
    EXPECT_EQ(*t,
              zeilen_tabelle({
                  {"Groß und   klein", "", "", "", "72,5", "15.03.2008", "x"},
                  {"1", "1"},
                  {"1", "1"},
                  {},
                  {},
                  {},
                  {},
                  {},
                  {"", "Ende"},
              }));
}

TEST(MeldungenLesen, KaputteTabellenWerdenAbgewiesen)
{
    // 65 MiB of "0" deflates to a small entry, so the refusal must go by the unpacked size.
    QByteArray nullen(65 * 1024 * 1024, '0');
    // A PK header without a real archive and empty input are no zip; a package without its main
    // part names that part; XML with an unclosed cell names the line; a row past 1048576 and
    // 100000 × 100 = 10 million cells are too big.
    const struct {
        const char *name;
        QByteArray daten;
        Tabellenformat format;
        const char *grund; // part of the reason
    } faelle[] = {
        {"kein zip", QByteArray("PK\x03\x04 nicht wirklich"), Tabellenformat::Xlsx, "kein Zip"},
        {"leer", QByteArray(), Tabellenformat::Ods, "kein Zip"},
        {"ohne Inhalt", zip_bauen({{QStringLiteral("mimetype"), "x"}}), Tabellenformat::Ods, "content.xml"},
        {"ohne Mappe", zip_bauen({{QStringLiteral("x"), "x"}}), Tabellenformat::Xlsx, "workbook.xml"},
        {"kaputtes xml", xlsx_bauen("<row><c><v>1</v></row>"), Tabellenformat::Xlsx, "Zeile 1"},
        {"zip-bombe", zip_bauen({{QStringLiteral("content.xml"), nullen}}), Tabellenformat::Ods, "zu groß"},
        {"zu viele zeilen", xlsx_bauen("<row r=\"1048577\"><c><v>1</v></c></row>"), Tabellenformat::Xlsx, "zu groß"},
        {"zu viele zellen",
         ods_bauen("<table:table><table:table-row table:number-rows-repeated=\"100000\"><table:table-cell "
                   "table:number-columns-repeated=\"100\"><text:p>x</text:p></table:table-cell></table:table-row>"
                   "</table:table>"),
         Tabellenformat::Ods, "zu groß"},
    };
    for (const auto &f : faelle) {
        QString fehler;
        EXPECT_FALSE(tabelle_lesen(f.daten, f.format, &fehler)) << f.name;
        EXPECT_TRUE(fehler.contains(u8(f.grund))) << f.name << ": " << fehler.toStdString();
    }
    // A zip whose end is cut off.
    const QByteArray ganz = faelle[4].daten;
    QString fehler;
    EXPECT_FALSE(tabelle_lesen(ganz.left(ganz.size() / 2), Tabellenformat::Xlsx, &fehler));
    EXPECT_FALSE(fehler.isEmpty());
}

// A tab or a NUL in a file never reaches a cell, whatever the reader.
TEST(MeldungenLesen, SteuerzeichenErreichenKeineZelle)
{
    // Three columns mapped straight to Name, Vorname and Verein.
    UniLayout l;
    l.spalten = 3;
    l.zuordnung[std::size_t(Meldespalte::Name)] = u8("1");
    l.zuordnung[std::size_t(Meldespalte::Vorname)] = u8("2");
    l.zuordnung[std::size_t(Meldespalte::Verein)] = u8("3");
    const Meldegrid uni = uni_lesen({{u8("Mül\tler"), QString::fromUtf8("E\0va", 4), u8("JC\x01Nord\u0085")}}, l);
    ASSERT_EQ(uni.size(), 1);
    EXPECT_EQ(zellen(uni[0]), zeilen({"", "", "Mül ler", "E va", "", "", "JC Nord ", "", "", ""}));

    const IniLeser ini = fixture_ini();
    Protokoll p;
    // A literal tab and the reference &#9; become blanks; &#0; is not decoded and stays as text.
    const Meldegrid tags = struktur_xml_lesen(
        {u8("<Starter><Name>Groß\tKlein</Name><Vorname>A&#9;B&#0;</Vorname></Starter>")}, u8("verbandsxml"), ini, p);
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags[0][Meldespalte::Name], u8("Groß Klein"));
    EXPECT_EQ(tags[0][Meldespalte::Vorname], u8("A B&#0;"));

    const auto datei = textzeilen_lesen(test::testdatei("meldungen/meldebogen.txt"), nullptr);
    ASSERT_TRUE(datei);
    // The sample file with a tab put into a name, read through the line import.
    QStringList mitTab = *datei;
    for (QString &z : mitTab)
        z.replace(u8("Schmidt"), u8("Sch\tmidt"));
    const auto typ = importtyp_erkennen(mitTab, ini);
    ASSERT_TRUE(typ);
    const Meldegrid zeilenimport = struktur_ini_lesen(mitTab, typ->name, ini, p);
    EXPECT_TRUE(spalte(zeilenimport, Meldespalte::Name).contains(u8("Sch midt")))
        << spalte(zeilenimport, Meldespalte::Name).join(u'|').toStdString();
}

// Files far beyond any registration are refused before they are read, by
// every reader: text files, sheets and the universal import's records.
TEST(MeldungenLesen, FeindlicheDateienWerdenAbgewiesen)
{
    QTemporaryDir dir;
    // Each hostile file is made without extension, as .xlsx and as .ods; textzeilen_lesen is tried
    // only on those without extension.
    for (const QString &endung : {QString(), u8(".xlsx"), u8(".ods")}) {
        for (const test::FeindlicheDatei &f : test::feindliche_dateien(dir, endung)) {
            QString fehler;
            if (endung.isEmpty()) {
                EXPECT_FALSE(textzeilen_lesen(f.pfad, &fehler)) << f.name;
                EXPECT_TRUE(fehler.contains(u8(f.grund))) << f.name << ": " << fehler.toStdString();
                fehler.clear();
            }
            // meldesaetze_lesen must refuse every hostile file with its own reason, whatever its
            // extension.
            EXPECT_FALSE(meldesaetze_lesen(f.pfad, &fehler)) << f.name << endung.toStdString();
            EXPECT_TRUE(fehler.contains(u8(f.grund))) << f.name << endung.toStdString() << ": " << fehler.toStdString();
            fehler.clear();
            // The device has no sheet's extension: that alone refuses it.
            if (!endung.isEmpty() && f.pfad.endsWith(endung)) {
                EXPECT_FALSE(tabelle_lesen(f.pfad, &fehler)) << f.name;
                EXPECT_TRUE(fehler.contains(u8(f.grund))) << f.name << ": " << fehler.toStdString();
            }
        }
    }
}

TEST(MeldungenLesen, MeldesaetzeAusTextdateien)
{
    QTemporaryDir dir;
    QString fehler;
    // "M\xFC" is decoded as Windows-1252 "Mü"; a field of blanks becomes empty while "Eva " keeps
    // its blank; blank lines and ";;" give empty records that stay in place; equal lines stay two
    // records; the last line needs no line end.
    const auto s = meldesaetze_lesen(
        schreiben(dir, "m.txt", QByteArray("Titel\r\nM\xFCller;Eva ;  \r\n\r\n  \r\n;;\r\na;b\r\na;b")), &fehler);
    ASSERT_TRUE(s) << fehler.toStdString();
    EXPECT_EQ(*s, zeilen_tabelle({{"Titel"}, {"Müller", "Eva ", ""}, {}, {}, {}, {"a", "b"}, {"a", "b"}}));
    EXPECT_FALSE(meldesaetze_lesen(dir.filePath(QStringLiteral("fehlt.csv")), &fehler));
    // A .xlsx name with text content is refused, not read as text.
    EXPECT_FALSE(meldesaetze_lesen(schreiben(dir, "falsch.xlsx", "a;b"), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    // An upper-case .XLS with the old binary header is refused with a message naming .xlsx.
    EXPECT_FALSE(meldesaetze_lesen(schreiben(dir, "alt.XLS", QByteArray("\xD0\xCF\x11\xE0", 4)), &fehler));
    EXPECT_TRUE(fehler.contains(u8(".xlsx"))) << fehler.toStdString();
}
