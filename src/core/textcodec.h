// Conversion between the program's Unicode texts and the 8-bit Windows-1252
// files that older installations and other programs exchange, and what every
// reader of a file the user names needs: a bounded read and texts without
// control characters.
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

// A whole file of at most hoechstens bytes, counted as they are read (the
// size the system reports is not trusted). Refused with a reason in fehler:
// anything that is not a regular file (a folder, a device such as /dev/zero,
// a pipe) and a file larger than hoechstens, without reading it.
std::optional<QByteArray> datei_begrenzt_lesen(const QString &pfad, qint64 hoechstens, QString *fehler);

// Control characters (C0, DEL, C1, line and paragraph separators) become
// blanks: a value read from a file never stores a tab or a NUL.
QString ohne_steuerzeichen(const QString &text);
bool hat_steuerzeichen(const QString &text);

} // namespace obi
