// Conversion between the program's Unicode texts and the 8-bit Windows-1252
// files that older installations and other programs exchange.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace obi {

QString aus_windows1252(const QByteArray &bytes);
QByteArray nach_windows1252(const QString &text); // unmappable characters become '?'
bool in_windows1252(QChar zeichen); // whether Windows-1252 has a byte for it

// UTF-8 when the bytes are valid UTF-8 (BOM or not), Windows-1252 otherwise.
QString text_dekodieren(const QByteArray &bytes);

// A text file as Windows editors save it: UTF-16 with its byte-order mark
// (or plain ASCII text saved as UTF-16 without one), UTF-8, or Windows-1252.
// Nothing when the bytes are no text at all (NUL bytes of no known encoding).
std::optional<QString> textdatei_dekodieren(const QByteArray &bytes);

} // namespace obi
