/*
 * Renders field values and header lines as text, cleans and reduces texts for the separated
 * exchange files, and collects lines in a Zeilenschreiber that encodes them as Windows-1252 or as
 * UTF-8 CSV. Callers add header lines with zeile and records with felder, take the bytes from
 * daten and hand them to datei_schreiben, which writes through QSaveFile. feld_text,
 * feld_bereinigt and fuer_windows1252 are also called on their own by code that prepares fields
 * before the writer sees them.
 */
#include "textdatei.h"

#include "core/basis.h"
#include "core/meldungen.h"
#include "core/textcodec.h"
#include "core/version.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace obi {

QString kopfzeile_programm()
{
    return QStringLiteral("--- Obitrack -- ") + QString::fromLatin1(programm_version);
}

QString kopfzeile_datum(const QDate &datum)
{
    return QStringLiteral("--- Datum    -- ") + datum.toString(QStringLiteral("dd.MM.yyyy"));
}

QString trennlinie()
{
    return QString(60, u'-');
}

// An invalid or null variant gives an empty field, and so do NaN and infinities. Integer types go
// through 64-bit conversions so neither sign nor width is lost. Any other type falls back to
// QVariant::toString.
QString feld_text(const QVariant &wert)
{
    if (!wert.isValid() || wert.isNull())
        return {};
    switch (wert.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = wert.toDouble();
        if (!std::isfinite(d))
            return {};
        QLocale locale = zahlen_locale();
        // Without group separators, 1234.5 stays "1234,5" with only the decimal comma that
        // zahlen_locale supplies.
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Shortest form that reads back to the same number: 12.5 -> "12,5", 45.0 -> "45".
        return locale.toString(d, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(wert.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(wert.toULongLong());
    default:
        return wert.toString();
    }
}

// Each character is replaced in place, so the result keeps the input's length: "a;b\r\nc" becomes
// "a,b  c" with two blanks. U+2028 and U+2029, the line and paragraph separators, count as line
// breaks too.
QString feld_bereinigt(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        if (c == u';')
            c = u',';
        else if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar(0x2028) || c == QChar(0x2029))
            c = u' ';
    }
    return s;
}

namespace {

bool in_cp1252(char16_t u)
{
    return in_windows1252(QChar(u));
}

// The base letter of a character Windows-1252 lacks, or "?".
QString ersatzzeichen(const QString &zeichen)
{
    // These letters have no decomposition into a base letter plus a mark, so NFKD would leave them
    // unchanged; they are looked up here first.
    static const QString ohneZerlegung[][2] = {
        {QStringLiteral(u"ł"), QStringLiteral("l")}, {QStringLiteral(u"Ł"), QStringLiteral("L")},
        {QStringLiteral(u"đ"), QStringLiteral("d")}, {QStringLiteral(u"Đ"), QStringLiteral("D")},
        {QStringLiteral(u"ı"), QStringLiteral("i")},
    };
    for (const auto &paar : ohneZerlegung)
        if (paar[0] == zeichen)
            return paar[1];
    QString basis;
    // Compatibility decomposition splits "ő" into "o" plus a combining mark. Marks are dropped,
    // and every remaining character must be in Windows-1252, otherwise the whole character becomes
    // "?". A decomposition made only of marks leaves basis empty and also gives "?".
    for (const QChar c : zeichen.normalized(QString::NormalizationForm_KD)) {
        if (c.isMark())
            continue;
        if (!in_cp1252(c.unicode()))
            return QStringLiteral("?");
        basis += c;
    }
    return basis.isEmpty() ? QStringLiteral("?") : basis;
}

} // namespace

QString fuer_windows1252(const QString &text)
{
    // A text that fits entirely is returned as it is, without building a copy.
    bool alles = true;
    for (const QChar c : text)
        alles = alles && in_cp1252(c.unicode());
    if (alles)
        return text;
    QString s;
    s.reserve(text.size());
    // A surrogate pair is consumed as one character and becomes a single "?". Any other character
    // goes through ersatzzeichen, which may return several letters, so the result can differ in
    // length from the input.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (in_cp1252(c.unicode())) {
            s += c;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            s += u'?'; // nothing outside the basic plane has a Windows-1252 form
            ++i;
        } else {
            s += ersatzzeichen(QString(c));
        }
    }
    return s;
}

Zeilenschreiber::Zeilenschreiber(Art art)
    : m_art(art)
{
}

QString Zeilenschreiber::feld(const QString &text) const
{
    // Text1252 fields are cleaned rather than quoted, because that format has no escape. CSV
    // fields are quoted only when they hold the separator, a quote or a line break, and inner
    // quotes are doubled: a"b becomes "a""b".
    if (m_art == Art::Text1252)
        return feld_bereinigt(text);
    const bool quoten = text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
    if (!quoten)
        return text;
    QString s = text;
    s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

void Zeilenschreiber::felder(const QStringList &felder)
{
    QStringList teile;
    teile.reserve(felder.size());
    for (const QString &f : felder)
        teile << feld(f);
    zeile(teile.join(u';'));
}

void Zeilenschreiber::zeile(const QString &text)
{
    // Every line, whether header or record, ends in CR LF and counts toward anzahl_zeilen.
    m_text += text;
    m_text += QStringLiteral("\r\n");
    ++m_zeilen;
}

QByteArray Zeilenschreiber::daten() const
{
    // CsvUtf8 gets the byte-order mark followed by UTF-8. The other kind reduces the whole
    // collected text with fuer_windows1252 first, so nach_windows1252 receives only characters
    // that have a Windows-1252 form.
    if (m_art == Art::CsvUtf8)
        return QByteArray("\xEF\xBB\xBF") + m_text.toUtf8();
    return nach_windows1252(fuer_windows1252(m_text));
}

bool datei_schreiben(const QString &pfad, const QByteArray &daten, QString *fehler)
{
    QSaveFile datei(pfad);
    // Folders shared with Windows machines may refuse the rename; writing in
    // place is the fallback there.
    datei.setDirectWriteFallback(true);
    // The three steps short-circuit, so a failed open skips the write. A write shorter than daten
    // counts as failure. fehler is optional and receives QSaveFile's error text before writing is
    // cancelled.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(daten) != daten.size() || !datei.commit()) {
        if (fehler)
            *fehler = datei.errorString();
        datei.cancelWriting();
        return false;
    }
    return true;
}

bool datei_lesen(const QString &pfad, QByteArray &daten, QString *fehler, qint64 hoechstens)
{
    // daten is assigned only on success; on failure it keeps whatever the caller passed in.
    std::optional<QByteArray> gelesen = datei_begrenzt_lesen(pfad, hoechstens, fehler);
    if (!gelesen)
        return false;
    daten = std::move(*gelesen);
    return true;
}

bool ueberschreiben_bestaetigt(const QString &pfad)
{
    // Only an existing path needs confirmation; a missing file is always allowed.
    if (!QFileInfo::exists(pfad))
        return true;
    return frage_ok(QStringLiteral("Datei existiert - Überschreiben ?"));
}

} // namespace obi
