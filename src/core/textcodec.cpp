#include "textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace obi {

QString aus_windows1252(const QByteArray &bytes)
{
    QStringDecoder dec("windows-1252");
    if (dec.isValid())
        return dec.decode(bytes);
    return QString::fromLatin1(bytes); // Qt without ICU: Latin-1 covers the umlauts
}

QByteArray nach_windows1252(const QString &text)
{
    QStringEncoder enc("windows-1252", QStringConverter::Flag::Default);
    if (enc.isValid())
        return enc.encode(text);
    return text.toLatin1();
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

} // namespace obi
