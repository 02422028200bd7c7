/*
 * Tests the INI reader across encodings, comment lines and case-insensitive sections, and shows
 * that it rereads the file on every lookup. It also tests how the INI path is chosen from the
 * environment and the option, and how size limits and hostile files are refused. Further tests
 * cover Windows-1252 conversion, control-character cleanup, reading a file up to a byte limit, and
 * splitting a server address into host and port. Several tests then check that
 * DbEinstellungen::ausIni and Tdm::verbinden pass a bad INI or a bad port on as a refused
 * connection with its reason. Tests that change the global INI path reset it with
 * setze_ini_pfad(QString()) right after use.
 */
#include "support/feindlich.h"
#include "support/testbasis.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/konfig.h"
#include "core/textcodec.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace obi;
using obi::test::ObiTest;

namespace {

QString datenPfad(const char *name)
{
    // Resolves a fixture name inside the test data folder fixed at build time.
    return QDir(QStringLiteral(OBITRACK_TEST_DATA_DIR)).filePath(QString::fromLatin1(name));
}

TEST_F(ObiTest, IniWindows1252UndUtf8)
{
    // Each row is a file, section and key with the value ini_wert should return. A missing key,
    // section or file gives an empty string, just as an empty value does.
    const struct {
        const char *datei;
        const char *sektion;
        const char *schluessel;
        const char *erwartet;
    } faelle[] = {
        {"win1252.ini", "database", "db_file", "München.db"},
        {"win1252.ini", "ANZEIGE", "text", "Grüß Gott €"}, // case-insensitive, quotes dropped
        {"win1252.ini", "anzeige", "leer", ""},
        {"win1252.ini", "anzeige", "fehlt", ""},
        {"win1252.ini", "fehlt", "text", ""},
        {"utf8.ini", "anzeige", "Text", "Grüß Gott €"},
        {"utf8.ini", "waage", "port", "3"}, // the first of two entries counts
        {"gibt-es-nicht.ini", "database", "db_file", ""},
    };
    // The streamed row names the failing case, since all rows share one assertion.
    for (const auto &f : faelle)
        EXPECT_EQ(ini_wert(datenPfad(f.datei), QString::fromLatin1(f.sektion), QString::fromLatin1(f.schluessel)),
                  QString::fromUtf8(f.erwartet))
            << f.datei << " " << f.sektion << " " << f.schluessel;
}

TEST_F(ObiTest, IniWirdBeiJedemLesenNeuGelesen)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("obitrack.ini"));
    setze_ini_pfad(pfad);
    // The file does not exist yet, so the lookup returns an empty string.
    EXPECT_EQ(ini_lesen(QStringLiteral("control"), QStringLiteral("platz32")), QString());
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[control]\nplatz32=1\n");
    }
    // The same call now sees the new content, so nothing from the first lookup was cached.
    EXPECT_EQ(ini_lesen(QStringLiteral("control"), QStringLiteral("platz32")), QStringLiteral("1"));
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[control]\nplatz32=x7y\n");
    }
    // The digits of the value give 7, and the upper bound 2 caps it. A missing key yields the
    // third argument, as the next two lines show.
    EXPECT_EQ(ini_zahl(QStringLiteral("control"), QStringLiteral("platz32"), 0, 2), 2); // digits 7, lowered to 2
    EXPECT_EQ(ini_zahl(QStringLiteral("control"), QStringLiteral("fehlt"), 0, 2), 0);
    EXPECT_EQ(ini_zahl(QStringLiteral("control"), QStringLiteral("fehlt"), 5, 9), 5);
}

TEST_F(ObiTest, IniPfadAusUmgebungUndOption)
{
    qputenv("OBITRACK_INI", "/tmp/aus-umgebung.ini");
    EXPECT_EQ(ini_pfad(), QStringLiteral("/tmp/aus-umgebung.ini"));
    setze_ini_pfad(QStringLiteral("/tmp/aus-option.ini"));
    // A path set by setze_ini_pfad takes precedence over OBITRACK_INI.
    EXPECT_EQ(ini_pfad(), QStringLiteral("/tmp/aus-option.ini")); // --config wins
    // Clearing both sources leaves the process state as other tests expect it and falls back to a
    // default name.
    setze_ini_pfad(QString());
    qunsetenv("OBITRACK_INI");
    EXPECT_TRUE(ini_pfad().endsWith(QStringLiteral("/obitrack.ini")));
}

TEST_F(ObiTest, Windows1252Umwandlung)
{
    // The conversion must work both ways and give back exactly these nine bytes.
    const QByteArray bytes("\xC4\xD6\xDC\xE4\xF6\xFC\xDF\x80\xB4", 9);
    EXPECT_EQ(aus_windows1252(bytes), QStringLiteral("ÄÖÜäöüß€´"));
    EXPECT_EQ(nach_windows1252(QStringLiteral("ÄÖÜäöüß€´")), bytes);
    EXPECT_EQ(text_dekodieren(QByteArray("Gr\xC3\xBC\xC3\x9F")), QStringLiteral("Grüß"));
    // Two different byte forms of one word both decode to the same text, so text_dekodieren
    // chooses the encoding from the content.
    EXPECT_EQ(text_dekodieren(QByteArray("Gr\xFC\xDF")), QStringLiteral("Grüß"));
}

TEST_F(ObiTest, WindowsBenutzerIstNichtLeer)
{
    EXPECT_FALSE(windows_benutzer().isEmpty());
}

// Notepad saves "Unicode" as UTF-16 with a byte-order mark; without one the
// ASCII text still shows by its NUL bytes. Anything else with NUL bytes is no
// text and must not read as an empty INI.
TEST_F(ObiTest, IniInUtf16UndUnlesbar)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("[database]\r\ndb_server=10.0.0.5:5432\r\ndb_file=Grüße\r\n");
    // Writes the bytes to a file in the temporary folder and returns its path.
    const auto schreiben = [&dir](const char *name, const QByteArray &daten) {
        const QString pfad = dir.filePath(QString::fromLatin1(name));
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(daten);
        return pfad;
    };
    QStringEncoder le(QStringConverter::Utf16LE), be(QStringConverter::Utf16BE);
    const QByteArray utf16le = le.encode(text), utf16be = be.encode(text);
    // Three forms of one text: little-endian with a byte-order mark, big-endian with one, and
    // little-endian without one. All three must read the same and report no error.
    for (const QString &pfad :
         {schreiben("le.ini", QByteArray("\xFF\xFE", 2) + utf16le),
          schreiben("be.ini", QByteArray("\xFE\xFF", 2) + utf16be), schreiben("ohne-bom.ini", utf16le)}) {
        EXPECT_EQ(ini_wert(pfad, QStringLiteral("database"), QStringLiteral("db_server")),
                  QStringLiteral("10.0.0.5:5432"))
            << pfad.toStdString();
        EXPECT_EQ(ini_wert(pfad, QStringLiteral("database"), QStringLiteral("db_file")), QStringLiteral("Grüße"));
        EXPECT_TRUE(ini_fehler(pfad).isEmpty());
    }
    const QString kaputt = schreiben("kaputt.ini",
                                     QByteArray("[database]\0\x01\x02"
                                                "db_server=x\0\0\0\x7f",
                                                28));
    EXPECT_TRUE(ini_fehler(kaputt).contains(QStringLiteral("kaputt.ini")));
    // A missing file is not an error for ini_fehler, only an unreadable one is.
    EXPECT_TRUE(ini_fehler(dir.filePath(QStringLiteral("fehlt.ini"))).isEmpty());

    // The database settings then refuse to connect instead of using a local file.
    setze_ini_pfad(kaputt);
    const DbEinstellungen e = DbEinstellungen::ausIni();
    // The path is reset right after ausIni, so the hostile file does not reach other tests.
    setze_ini_pfad(QString());
    EXPECT_FALSE(e.inifehler.isEmpty());
    Tdm d;
    QString fehler;
    EXPECT_FALSE(d.verbinden(e, &fehler));
    // The refusal reports the INI problem with its message number, not a database error.
    EXPECT_TRUE(fehler.startsWith(QStringLiteral("Fehler in INI-Datei (19904)"))) << fehler.toStdString();
    EXPECT_TRUE(fehler.contains(QStringLiteral("kaputt.ini")));
}

// --config /dev/zero, OBITRACK_INI=/dev/urandom, a pipe or an INI of hundreds of
// megabytes: refused at once with the file named, never read whole.
TEST_F(ObiTest, IniOhneGrenzeWirdAbgelehnt)
{
    QTemporaryDir dir;
    QVector<test::FeindlicheDatei> dateien = test::feindliche_dateien(dir, QStringLiteral(".ini"));
    // The expected reason is added next to the device path, as for the entries from
    // feindliche_dateien.
    dateien.append({"urandom", QStringLiteral("/dev/urandom"), "Keine gewöhnliche Datei"});
    // Larger than the cap by one byte, and otherwise a sound INI.
    const QString gross = dir.filePath(QStringLiteral("knapp.ini"));
    {
        QFile f(gross);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray kopf("[database]\ndb_file=x.db\n");
        // The padding is one line of semicolons, a comment line, so the only fault of the file is
        // its size: one byte over ini_hoechstgroesse.
        f.write(kopf + QByteArray(ini_hoechstgroesse + 1 - kopf.size(), ';'));
    }
    dateien.append({"knapp", gross, "zu groß"});
    for (const test::FeindlicheDatei &f : dateien) {
        const QString grund = ini_fehler(f.pfad);
        // The reason must name the path in the platform's own separator form.
        EXPECT_TRUE(grund.contains(QDir::toNativeSeparators(f.pfad))) << f.name << ": " << grund.toStdString();
        EXPECT_TRUE(grund.contains(QString::fromUtf8(f.grund))) << f.name << ": " << grund.toStdString();
        // A refused file yields no values at all.
        EXPECT_EQ(ini_wert(f.pfad, QStringLiteral("database"), QStringLiteral("db_file")), QString()) << f.name;
        setze_ini_pfad(f.pfad);
        const DbEinstellungen e = DbEinstellungen::ausIni();
        setze_ini_pfad(QString());
        EXPECT_FALSE(e.inifehler.isEmpty()) << f.name;
    }
}

// A comment starts only at the beginning of a line, as in Windows INI files.
TEST_F(ObiTest, IniKommentarNurAmZeilenanfang)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("k.ini"));
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[database]\n; db_file=alt.db\ndb_file=turnier.db\n# db_user=x\ndb_pw=a;b\n");
    f.close();
    // A line starting with a semicolon is skipped, so the later entry counts.
    EXPECT_EQ(ini_wert(pfad, QStringLiteral("database"), QStringLiteral("db_file")), QStringLiteral("turnier.db"));
    EXPECT_EQ(ini_wert(pfad, QStringLiteral("database"), QStringLiteral("db_user")), QString());
    // A semicolon inside a value stays part of the value.
    EXPECT_EQ(ini_wert(pfad, QStringLiteral("database"), QStringLiteral("db_pw")), QStringLiteral("a;b"));
}

QString txt(const char *text)
{
    return QString::fromUtf8(text);
}

TEST_F(ObiTest, SteuerzeichenWerdenLeerzeichen)
{
    const struct {
        QString text;
        QString erwartet;
    } faelle[] = {
        {txt("Müller"), txt("Müller")},
        {txt("Mül\tler"), txt("Mül ler")},
        {QString::fromUtf8("TSV\0Nord", 8), txt("TSV Nord")},
        {txt("a\r\nb\x7f\u0085c\u2028"), txt("a  b  c ")},
        {txt("€ ß ´"), txt("€ ß ´")}, // printable beyond ASCII stays
    };
    for (const auto &f : faelle) {
        EXPECT_EQ(ohne_steuerzeichen(f.text), f.erwartet) << f.text.toStdString();
        // hat_steuerzeichen must be true exactly when ohne_steuerzeichen would change the text.
        EXPECT_EQ(hat_steuerzeichen(f.text), f.text != f.erwartet) << f.text.toStdString();
    }
}

// ---- Files -----------------------------------------------------------------

TEST_F(ObiTest, DateiBegrenztLesen)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("klein.txt"));
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'x'));
    }
    QString fehler;
    // A file exactly at the limit is accepted and read whole.
    const auto genau = datei_begrenzt_lesen(pfad, 1000, &fehler);
    ASSERT_TRUE(genau.has_value()) << fehler.toStdString();
    EXPECT_EQ(*genau, QByteArray(1000, 'x'));
    EXPECT_FALSE(datei_begrenzt_lesen(pfad, 999, &fehler).has_value());
    // One byte over the limit fails, and the message names the limit in bytes.
    EXPECT_EQ(fehler, txt("Die Datei ist zu groß (mehr als 999 Bytes)"));
    EXPECT_FALSE(datei_begrenzt_lesen(dir.filePath(QStringLiteral("fehlt")), 1000, &fehler).has_value());
    EXPECT_FALSE(fehler.isEmpty());

    // Refused without being read: each would take the memory or the time of
    // the machine (the sparse file is far larger than the limit, the device
    // never ends, the pipe waits for a writer).
    for (const test::FeindlicheDatei &f : test::feindliche_dateien(dir)) {
        fehler.clear();
        // Even a limit of 64 MiB does not let these files through, because they are refused before
        // reading.
        EXPECT_FALSE(datei_begrenzt_lesen(f.pfad, 64 * 1024 * 1024, &fehler).has_value()) << f.name;
        EXPECT_TRUE(fehler.contains(txt(f.grund))) << f.name << ": " << fehler.toStdString();
    }
}

TEST(Serveradresse, HostUndPort)
{
    const struct {
        const char *text;
        const char *host;
        int port;
        // gueltig means fehler stays empty. A port of -1 means that the text gave no port.
        bool gueltig;
    } faelle[] = {
        {"db.example", "db.example", -1, true},
        {"127.0.0.1:55499", "127.0.0.1", 55499, true},
        {" 10.0.0.1:1 ", "10.0.0.1", 1, true},
        {"h:65535", "h", 65535, true},
        {"[::1]:5433", "::1", 5433, true},
        {"[::1]", "::1", -1, true},
        {"fe80::1", "fe80::1", -1, true},
        {"127.0.0.1:99999999999999999999", "", 0, false},
        {"127.0.0.1:0x10", "", 0, false},
        {"h:0", "", 0, false},
        {"h:65536", "", 0, false},
        {"h:", "", 0, false},
        {"h:-1", "", 0, false},
        {"127.0.0.1:55499 ; host", "", 0, false},
        {"[::1]x", "", 0, false},
        {":5432", "", 0, false},
    };
    for (const auto &f : faelle) {
        const ServerAdresse a = server_zerlegen(QString::fromLatin1(f.text));
        EXPECT_EQ(a.fehler.isEmpty(), f.gueltig) << f.text << " " << a.fehler.toStdString();
        if (f.gueltig) {
            EXPECT_EQ(a.host, QString::fromLatin1(f.host)) << f.text;
            EXPECT_EQ(a.port, f.port) << f.text;
        }
    }
    // Never silently the default port: the connection is refused with the reason.
    Tdm d;
    QString fehler;
    // A port written in hex is invalid, so verbinden refuses instead of using a default port.
    EXPECT_FALSE(d.verbinden({QStringLiteral("127.0.0.1:0x10"), QStringLiteral("x"), {}, {}, {}}, &fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("Port"))) << fehler.toStdString();
}

} // namespace
