/*
 * Handles the start number with its check digit and the barcode label lines of the weigh-in. A
 * start number is accepted typed or in its printed form and is split into the number and the digit
 * checked by pruefziffer. A label line is decoded by replacing each "%" escape with its plain
 * character from bc_convert, and the decoded lines are then cut into year, first name, surname or
 * club and check characters.
 */
#include "barcode.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

#include <QSqlQuery>

#include <algorithm>
#include <climits>

namespace obi {

int startnummer_mit_pruefziffer(const QString &eingabe, int &stnr)
{
    QString text = eingabe.trimmed();
    // The printed form: digits, a point, the check digit.
    if (text.size() >= 3 && text.at(text.size() - 2) == u'.')
        text.remove(text.size() - 2, 1);
    // At most 11 digits always fit in qint64, so toLongLong cannot overflow. Only the int check
    // below can still refuse the number.
    if (text.isEmpty() || text.size() > 11
        || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 21003;
    const qint64 zahl = text.toLongLong();
    // The last digit is the check digit: 1239 gives number 123 and digit 9.
    const qint64 nummer = zahl / 10;
    if (nummer > INT_MAX)
        return 21003;
    if (pruefziffer(nummer) != int(zahl % 10))
        return 31008;
    stnr = int(nummer);
    return 0;
}

QString startnummer_gedruckt(int stnr)
{
    return QString::number(stnr) + u'.' + QString::number(pruefziffer(stnr));
}

QString barc2char(Tdm &d, QChar x)
{
    QString ergebnis;
    if (x == u'B') {
        ergebnis = QStringLiteral(" ");
    } else {
        // The table is small; comparing here ignores trailing blanks the same
        // way on both engines.
        auto q = d.abfrage(QStringLiteral("select CDORG, CDBARC from bc_convert"));
        QStringList treffer;
        // Every row is compared here. Two rows with the same CDBARC also count as no match.
        while (q && q->next())
            if (trim_rechts(q->value(1).toString()) == QString(x))
                treffer << trim_rechts(q->value(0).toString());
        if (treffer.size() == 1)
            ergebnis = treffer.first();
    }
    if (ergebnis.isEmpty())
        zeige_text(QStringLiteral("Zeichen nicht umsetzbar (") + x + u')', QStringLiteral("W"));
    return ergebnis;
}

QString convbarc2text(Tdm &d, const QString &roh)
{
    QString text;
    // A "%" as the last character has nothing to escape and is dropped: "AB%" gives "AB".
    for (qsizetype i = 0; i < roh.size(); ++i) {
        if (roh.at(i) != u'%') {
            text += roh.at(i);
            continue;
        }
        if (i + 1 < roh.size()) {
            text += barc2char(d, roh.at(i + 1));
            ++i;
        }
    }
    return text;
}

LabelRest label_rest(const QString &dekodiert)
{
    LabelRest r;
    const QString ziffern = dekodiert.mid(1, 3);
    // A leading 9 means the 1900s: "987" gives "1987", while "005" gives "2005".
    r.jahrgang = (ziffern.startsWith(u'9') ? QStringLiteral("1") : QStringLiteral("2")) + ziffern;
    r.geburtsdatum = QStringLiteral("01.01.") + r.jahrgang;
    // Skips the "G" and the three year digits and drops the last two check characters. A line
    // shorter than six characters gives an empty first name.
    r.vorname = name_schreibweise(dekodiert.mid(4, std::max<qsizetype>(0, dekodiert.size() - 6)));
    r.pruefung = dekodiert.size() >= 6 ? dekodiert.right(2) : QString();
    return r;
}

QString label_text(const QString &dekodiert)
{
    return name_schreibweise(trim_rechts(dekodiert.mid(1)));
}

QString label_laenge(const QString &rohN, const QString &rohV, const QString &rohG)
{
    return QString::number(rohN.size() + rohV.size() + rohG.size());
}

} // namespace obi
