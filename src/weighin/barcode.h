// The machine-readable forms of the weigh-in: the start number with its
// check digit, and the three lines of a barcode label with the escapes for
// characters a barcode cannot carry (table bc_convert).
#pragma once

#include <QChar>
#include <QString>

namespace obi {

class Tdm;

// ---- Start number ------------------------------------------------------------

// A start number as typed or scanned from a start card: its digits followed
// by the check digit ("1239" for 123), or as printed with a point before the
// check digit ("123.9"). 21003 when it is neither, 31008 when the check
// digit is wrong; 0 with stnr set otherwise.
int startnummer_mit_pruefziffer(const QString &eingabe, int &stnr);

// The printed form of a start number: "123.9".
QString startnummer_gedruckt(int stnr);

// ---- Label lines ------------------------------------------------------------

// The plain character for a substitute: the one row of bc_convert whose
// CDBARC is x (trailing blanks ignored); "B" is always a blank. Without one
// the warning "Zeichen nicht umsetzbar (x)" is shown and the result is empty.
QString barc2char(Tdm &d, QChar x);

// Decodes a raw label line: "%" and the character after it become
// barc2char of that character, everything else is copied.
QString convbarc2text(Tdm &d, const QString &roh);

// The fields of a decoded G line: "G", three year digits, the first name and
// two check characters.
struct LabelRest {
    QString jahrgang; // "987" -> "1987", "005" -> "2005"
    QString geburtsdatum; // "01.01." and the year
    QString vorname; // in name writing
    QString pruefung; // the last two characters: the length check of the label
};
LabelRest label_rest(const QString &dekodiert);

// The surname of a decoded N line or the club of a decoded V line: the text
// after the letter in name writing.
QString label_text(const QString &dekodiert);

// The label check: the summed length of the three raw lines as decimal text.
QString label_laenge(const QString &rohN, const QString &rohV, const QString &rohG);

} // namespace obi
