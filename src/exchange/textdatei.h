// The pieces every exchange file shares: lines of ";"-separated fields in
// Windows-1252 (or UTF-8 CSV) with CR LF, values rendered the way the
// database driver renders them, the header lines, and writing a file so that
// it is either complete or not touched at all.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace obi {

// Every file begins with these: "--- Obitrack -- 5.3.02", "--- Datum    -- "
// with the date as dd.mm.yyyy, and a separator line.
QString kopfzeile_programm();
QString kopfzeile_datum(const QDate &datum);
QString trennlinie(); // 60 "-"

// A value as the database driver renders it as text: NULL empty, integers in
// decimal, floating-point numbers with the decimal comma of the program's
// number format, shortest exact form, no thousands separators.
QString feld_text(const QVariant &wert);

// A text made safe for a field of the separated files: the separator has no
// escape, so ";" becomes "," and line breaks and tabs become blanks.
QString feld_bereinigt(const QString &text);

// A text reduced to what Windows-1252 can hold: characters outside it fall
// back to their base letter where one exists ("ő" -> "o", "ł" -> "l"), else "?".
QString fuer_windows1252(const QString &text);

// Collects the lines of one file and encodes them with CR LF.
class Zeilenschreiber
{
public:
    enum class Art {
        Text1252, // fields cleaned with feld_bereinigt, Windows-1252
        CsvUtf8, // fields quoted where needed (RFC 4180), UTF-8 with byte-order mark
    };

    explicit Zeilenschreiber(Art art);

    // One record: the fields joined by ";".
    void felder(const QStringList &felder);
    // A line written as it stands (header and separator lines).
    void zeile(const QString &text);

    int anzahl_zeilen() const { return m_zeilen; }
    Art art() const { return m_art; }
    QByteArray daten() const;

private:
    QString feld(const QString &text) const;

    Art m_art;
    QString m_text;
    int m_zeilen = 0;
};

// Writes the bytes so that path holds either the old file or the complete new
// one, never a part. False with the system's reason in fehler.
bool datei_schreiben(const QString &pfad, const QByteArray &daten, QString *fehler);

// Files the imports read are refused beyond this size, unread: a transfer
// file or a club's registrations are far smaller.
inline constexpr qint64 austausch_hoechstgroesse = 64 * 1024 * 1024;

// Reads a whole regular file of at most hoechstens bytes; false with the
// reason in fehler (datei_begrenzt_lesen).
bool datei_lesen(const QString &pfad, QByteArray &daten, QString *fehler, qint64 hoechstens = austausch_hoechstgroesse);

// Whether an export may write to path: true when it does not exist, else the
// answer to "Datei existiert - Überschreiben ?".
bool ueberschreiben_bestaetigt(const QString &pfad);

} // namespace obi
