/*
 * Defines the fields of each record kind and reads a transfer file into checked records without
 * touching a database. transfer_lesen decodes the bytes, walks the text line by line, takes the
 * first field of each line as the record kind and checks the other fields against transfer_felder
 * through feld_pruefen, which uses ganzzahl, dezimalzahl and transfer_dezimal for the number
 * kinds. The first failing line empties every record already collected, so a caller gets either
 * the whole file or no records with a line number and a German reason.
 */
#include "transferformat.h"

#include "core/basis.h"
#include "core/textcodec.h"

#include <cmath>
#include <limits>

namespace obi {

// The five tables are built once, on the first call, and returned by reference; Satzart::ST and
// any value outside the listed enumerators fall through to the ST table.
const QVector<Transferfeld> &transfer_felder(Satzart art)
{
    // Widths as the columns have them, so both engines take every checked
    // record and a file cannot fail halfway on one of them.
    static const QVector<Transferfeld> wk = {
        {"WKWKNR", 'I'},    {"WKBEZ", 'T', 60}, {"WKORT", 'T', 60},  {"WKDATU", 'I'},
        {"WKLTG", 'T', 60}, {"WKSGLD", 'N'},    {"WKTEXT", 'T', 60}, {"WKFLDJ", 'I'},
        {"WKFLDP", 'I'},    {"WKFLDL", 'I'},    {"WKFLDB", 'I'},
    };
    static const QVector<Transferfeld> ak = {
        {"AKAKID", 'T', 20, true}, {"AKGEWT", 'T', 255}, {"AKJGMI", 'I'},
        {"AKJGMA", 'I'},           {"AKTEXT", 'T', 255}, {"AKMW", 'T', 1},
    };
    static const QVector<Transferfeld> gk = {
        {"GKAKID", 'T', 20, true}, {"GKGEWK", 'T', 10, true}, {"GKSORT", 'I'}, {"GKTEXT", 'T', 80}, {"GKGEWN", 'I'},
    };
    static const QVector<Transferfeld> ve = {
        {"VELOS", 'I', 0, true}, {"VENAME", 'T', 30},     {"VEVERB", 'T', 20}, {"VETEXT", 'T', 60},
        {"VEORT", 'T', 30},      {"VENAME_UPC", 'T', 30}, {"VEMLDG", 'I'},
    };
    static const QVector<Transferfeld> st = {
        {"STAKID", 'T', 20}, {"STNAME", 'T', 30}, {"STVNAM", 'T', 30},  {"STGEWK", 'T', 10}, {"STJG", 'I'},
        {"STLOS", 'I'},      {"STSETZ", 'I'},     {"STTEXT", 'T', 255}, {"STPLTZ", 'T', 10}, {"STGEWN", 'N'},
    };
    switch (art) {
    case Satzart::WK:
        return wk;
    case Satzart::AK:
        return ak;
    case Satzart::GK:
        return gk;
    case Satzart::VE:
        return ve;
    case Satzart::ST:
        break;
    }
    return st;
}

// The same fall-through as transfer_felder: anything not WK, AK, GK or VE is written as "ST".
QString satzart_text(Satzart art)
{
    switch (art) {
    case Satzart::WK:
        return QStringLiteral("WK");
    case Satzart::AK:
        return QStringLiteral("AK");
    case Satzart::GK:
        return QStringLiteral("GK");
    case Satzart::VE:
        return QStringLiteral("VE");
    case Satzart::ST:
        break;
    }
    return QStringLiteral("ST");
}

QString TransferLesen::meldung() const
{
    return QStringLiteral("Zeile %1: %2").arg(zeile).arg(fehler);
}

namespace {

bool ziffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// An optional sign and decimal digits that fit a 32-bit integer.
bool ganzzahl(const QString &t, qint64 &wert)
{
    // The loop stops once the value passes INT_MAX + 1, so a long run of digits cannot overflow
    // qint64. The extra one lets "-2147483648" through, while "2147483648" fails the range check
    // after the sign is applied. Empty text and a lone sign are refused, and wert is written only
    // on success.
    qsizetype i = 0;
    bool negativ = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negativ = t.at(i) == u'-';
        ++i;
    }
    if (i == t.size())
        return false;
    qint64 z = 0;
    for (; i < t.size(); ++i) {
        if (!ziffer(t.at(i)))
            return false;
        z = z * 10 + (t.at(i).unicode() - u'0');
        if (z > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    z = negativ ? -z : z;
    if (z > std::numeric_limits<int>::max() || z < std::numeric_limits<int>::min())
        return false;
    wert = z;
    return true;
}

// Digits with at most one decimal separator ("," or "."), an optional sign.
bool dezimalzahl(const QString &t)
{
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        ++i;
    int ziffern = 0;
    bool trenner = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (ziffer(c)) {
            ++ziffern;
        } else if ((c == u',' || c == u'.') && !trenner) {
            trenner = true;
        } else {
            return false;
        }
    }
    return ziffern > 0 && ziffern <= 300 && std::isfinite(transfer_dezimal(t));
}

QString zitat(const QString &t)
{
    // Field values in messages are cut to 40 characters plus an ellipsis, so a long text cannot
    // swamp the message.
    constexpr qsizetype laenge = 40;
    return QStringLiteral(u"„") + (t.size() > laenge ? t.left(laenge) + QStringLiteral(u"…") : t)
        + QStringLiteral(u"“");
}

// Why a field does not fit its column; empty when it does.
QString feld_pruefen(const Transferfeld &f, const QString &wert)
{
    // The checks run in a fixed order: an empty mandatory field, then control characters
    // (everything below 0x20, tab included, and DEL), then the kind. An empty integer or decimal
    // passes unless it is mandatory, and a mandatory integer must be at least 1, so "0" and "-3"
    // fail.
    const QString name = QString::fromLatin1(f.spalte);
    if (f.pflicht && wert.isEmpty())
        return QStringLiteral("Feld %1 ist leer").arg(name);
    for (const QChar c : wert)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("Feld %1 enthält ein Steuerzeichen").arg(name);
    switch (f.typ) {
    case 'I': {
        qint64 z = 0;
        if (wert.isEmpty())
            return {};
        if (!ganzzahl(wert, z))
            return QStringLiteral("Feld %1 (%2) ist keine ganze Zahl").arg(name, zitat(wert));
        if (f.pflicht && z < 1)
            return QStringLiteral("Feld %1 (%2) muss größer als 0 sein").arg(name, zitat(wert));
        return {};
    }
    case 'N':
        if (!wert.isEmpty() && !dezimalzahl(wert))
            return QStringLiteral("Feld %1 (%2) ist keine Zahl").arg(name, zitat(wert));
        return {};
    default:
        // Text width is measured on the sql_maskieren form, the form that laenge is given for.
        if (sql_maskieren(wert).size() > f.laenge)
            return QStringLiteral("Feld %1 ist länger als %2 Zeichen").arg(name).arg(f.laenge);
        return {};
    }
}

} // namespace

double transfer_dezimal(const QString &feld)
{
    QString t = feld;
    t.replace(u',', u'.');
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d : 0.0;
}

TransferLesen transfer_lesen(const QByteArray &inhalt)
{
    TransferLesen r;
    const QString text = text_dekodieren(inhalt);
    // Every failure returns through this lambda. It empties the records already collected, so a
    // failed read never hands over part of a file.
    auto fehler = [&r](int zeile, const QString &warum) {
        r.ok = false;
        r.zeile = zeile;
        r.fehler = warum;
        r.datei.saetze.clear();
        return r;
    };

    qsizetype pos = 0;
    int nr = 0;
    bool ende = false;
    // Lines are split at LF and a trailing CR is removed, so CR LF and LF files read alike. nr
    // counts every line, skipped ones too, so the line numbers in errors match the file.
    while (pos < text.size() && !ende) {
        qsizetype lf = text.indexOf(u'\n', pos);
        if (lf < 0)
            lf = text.size();
        QString zeile = text.mid(pos, lf - pos);
        pos = lf + 1;
        ++nr;
        if (zeile.endsWith(u'\r'))
            zeile.chop(1);

        if (nr == 1) {
            // Only the prefix of the first line is checked; the version and date after it are not
            // read.
            if (!zeile.startsWith(QStringLiteral("--- Obitrack")))
                return fehler(nr,
                              QStringLiteral("keine Obitrack-Transferdatei (die erste Zeile beginnt nicht "
                                             "mit „--- Obitrack“)"));
            continue;
        }
        if (zeile.isEmpty() || zeile.startsWith(u'-'))
            continue;
        // The end line stops the loop, so nothing after it is examined.
        if (zeile.startsWith(QStringLiteral("Co"))) {
            ende = true;
            continue;
        }

        // There is no quoting: a ";" inside a text adds a field, and the count check below reports
        // it.
        QStringList felder = zeile.split(u';');
        const QString art = felder.takeFirst();
        Satzart satzart = Satzart::WK;
        bool bekannt = false;
        for (const Satzart a : {Satzart::WK, Satzart::AK, Satzart::GK, Satzart::VE, Satzart::ST}) {
            if (art == satzart_text(a)) {
                satzart = a;
                bekannt = true;
            }
        }
        if (!bekannt)
            return fehler(nr, QStringLiteral("unbekannte Satzart %1").arg(zitat(art)));

        const QVector<Transferfeld> &def = transfer_felder(satzart);
        if (felder.size() != def.size()) {
            // The counts in the message include the kind itself: an ST line with eleven fields
            // after "ST" reads "ST-Satz mit 12 Feldern statt 11".
            QString warum
                = QStringLiteral("%1-Satz mit %2 Feldern statt %3").arg(art).arg(felder.size() + 1).arg(def.size() + 1);
            if (felder.size() > def.size())
                warum += QStringLiteral(" (enthält ein Text ein Semikolon?)");
            return fehler(nr, warum);
        }
        for (qsizetype i = 0; i < def.size(); ++i) {
            const QString warum = feld_pruefen(def.at(i), felder.at(i));
            if (!warum.isEmpty())
                return fehler(nr, warum);
        }
        r.datei.saetze.append({satzart, nr, felder});
    }
    // nr stays 0 only when the decoded text is empty.
    if (nr == 0)
        return fehler(1, QStringLiteral("die Datei ist leer"));
    // Without the end line the file counts as cut off, even if every record in it was valid.
    if (!ende)
        return fehler(nr, QStringLiteral("die Schlusszeile fehlt - die Datei ist unvollständig"));
    r.ok = true;
    return r;
}

} // namespace obi
