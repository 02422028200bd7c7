// The tournament transfer file (extension "ob4"): its record kinds with their
// fields, and the reader that turns the bytes of a file into checked records.
// The reader touches no database, so a broken file is found before anything
// is stored, and it can be fuzzed on its own.
//
// Layout: "--- Obitrack -- <version>", "--- Datum    -- dd.mm.yyyy", separator
// lines of "-", then WK, AK, GK, VE and ST records (fields separated by ";",
// no quoting), and an end line beginning with "Co". Windows-1252, CR LF.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace obi {

enum class Satzart { WK, AK, GK, VE, ST };

// One column of a record: its database column, what it holds and, for texts,
// the column width in characters.
struct Transferfeld {
    const char *spalte;
    char typ; // 'T' text, 'I' integer, 'N' decimal number
    int laenge = 0; // texts: at most this many characters (after sql_maskieren)
    bool pflicht = false; // must not be empty (integers: must be 1 or more)
};

// The fields after the kind, in file order.
const QVector<Transferfeld> &transfer_felder(Satzart art);
QString satzart_text(Satzart art); // "WK", "AK", ...

struct TransferSatz {
    Satzart art = Satzart::WK;
    int zeile = 0; // line in the file, from 1
    QStringList felder; // the fields after the kind, checked against transfer_felder
};

struct TransferDatei {
    QVector<TransferSatz> saetze; // in file order
};

struct TransferLesen {
    bool ok = false;
    TransferDatei datei;
    int zeile = 0; // the line that failed
    QString fehler; // why, in German
    // "Zeile <n>: <fehler>"
    QString meldung() const;
};

// Reads a transfer file (Windows-1252, or UTF-8 when it is valid UTF-8).
// Checked: the first line, every record's kind, field count, numbers, text
// widths and control characters, and the end line, whose absence means the
// file was cut off. Lines of "-" and empty lines are skipped; everything
// after the end line is ignored.
TransferLesen transfer_lesen(const QByteArray &inhalt);

// A decimal field as a number: "12,50" and "12.5" both give 12.5.
double transfer_dezimal(const QString &feld);

} // namespace obi
