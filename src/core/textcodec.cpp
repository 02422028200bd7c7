#include "textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace obi {

namespace {

// What Windows-1252 places in 0x80-0x9F; the five bytes it leaves undefined
// keep their C1 control character, as the system converters do.
constexpr char16_t bereich80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character, or -1 when Windows-1252 has none.
int cp1252_byte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (bereich80[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

// A table instead of the system converter: the same on every platform and
// cheap for large files.
QString aus_windows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *ziel = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *ziel++ = QChar(b >= 0x80 && b < 0xA0 ? bereich80[b - 0x80] : char16_t(b));
    }
    return text;
}

QByteArray nach_windows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const int b = cp1252_byte(c.unicode());
        bytes += b < 0 ? '?' : char(b);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character, one "?"
    }
    return bytes;
}

bool in_windows1252(QChar zeichen)
{
    return cp1252_byte(zeichen.unicode()) >= 0;
}

QString text_dekodieren(const QByteArray &bytes)
{
    QByteArray daten = bytes;
    if (daten.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(daten.mid(3));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(daten);
    if (!utf8.hasError())
        return text;
    return aus_windows1252(daten);
}

namespace {

// UTF-16 without byte-order mark: ASCII text then has a NUL in every second byte.
std::optional<QStringConverter::Encoding> utf16_ohne_bom(const QByteArray &b)
{
    if (b.size() < 2 || b.size() % 2 != 0)
        return std::nullopt;
    qsizetype geradeNull = 0, ungeradeNull = 0;
    for (qsizetype i = 0; i < b.size(); ++i)
        if (b.at(i) == '\0')
            ++(i % 2 == 0 ? geradeNull : ungeradeNull);
    // Mostly Latin text: almost every high byte is NUL, no low byte is.
    const qsizetype genug = b.size() / 2 * 9 / 10;
    if (ungeradeNull >= genug && geradeNull == 0)
        return QStringConverter::Utf16LE;
    if (geradeNull >= genug && ungeradeNull == 0)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

std::optional<QString> utf16(const QByteArray &b, QStringConverter::Encoding e)
{
    QStringDecoder dec(e, QStringConverter::Flag::Stateless);
    const QString text = dec.decode(b);
    if (dec.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> textdatei_dekodieren(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return utf16(bytes.mid(2), QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return utf16(bytes.mid(2), QStringConverter::Utf16BE);
    if (!bytes.contains('\0'))
        return text_dekodieren(bytes);
    if (const auto e = utf16_ohne_bom(bytes))
        return utf16(bytes, *e);
    return std::nullopt;
}

namespace {
bool steuerzeichen(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}
} // namespace

bool hat_steuerzeichen(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), steuerzeichen);
}

QString ohne_steuerzeichen(const QString &text)
{
    if (!hat_steuerzeichen(text))
        return text;
    QString s = text;
    for (QChar &c : s)
        if (steuerzeichen(c))
            c = u' ';
    return s;
}

std::optional<QByteArray> datei_begrenzt_lesen(const QString &pfad, qint64 hoechstens, QString *fehler)
{
    const auto scheitern = [fehler](const QString &text) -> std::optional<QByteArray> {
        if (fehler)
            *fehler = text;
        return std::nullopt;
    };
    const QString keine_datei = QStringLiteral("Keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine Pipe)");
    const QString grenze = hoechstens >= 1024 * 1024 ? QStringLiteral("%1 MB").arg(hoechstens / (1024 * 1024))
        : hoechstens >= 1024                         ? QStringLiteral("%1 KB").arg(hoechstens / 1024)
                                                     : QStringLiteral("%1 Bytes").arg(hoechstens);
    const QString zu_gross = QStringLiteral("Die Datei ist zu groß (mehr als %1)").arg(grenze);
    // Checked before opening: opening a pipe waits for a writer, and a
    // device such as /dev/zero never ends.
    const QFileInfo info(pfad);
    if (info.exists() && !info.isFile())
        return scheitern(keine_datei);
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return scheitern(datei.errorString());
    if (datei.isSequential())
        return scheitern(keine_datei);
    if (datei.size() > hoechstens)
        return scheitern(zu_gross);
    QByteArray daten;
    daten.reserve(qsizetype(datei.size()));
    constexpr qint64 block = 64 * 1024;
    for (;;) {
        // One byte more than allowed shows a file that grew meanwhile.
        const qint64 rest = hoechstens + 1 - daten.size();
        const qsizetype alt = daten.size();
        daten.resize(alt + qsizetype(std::min(block, rest)));
        const qint64 n = datei.read(daten.data() + alt, daten.size() - alt);
        if (n < 0)
            return scheitern(datei.errorString());
        daten.resize(alt + qsizetype(n));
        if (daten.size() > hoechstens)
            return scheitern(zu_gross);
        if (n == 0)
            break;
    }
    return daten;
}

} // namespace obi
