// Reading the first sheet of a spreadsheet (.xlsx, .ods) into rows of the
// texts its cells display. Empty cells keep their column, empty rows their
// place; trailing empty cells and rows are not produced.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace obi {

using Tabellenzeilen = QVector<QStringList>;

enum class Tabellenformat { Xlsx, Ods };

// The format of a file name's extension, nothing for any other file.
std::optional<Tabellenformat> tabellenformat(const QString &pfad);

// The first sheet of a workbook held in bytes; nothing, with the reason in
// fehler, for a broken file, an encrypted one or one whose parts unpack to
// more than the limit (so a small zip cannot fill the memory).
std::optional<Tabellenzeilen> tabelle_lesen(const QByteArray &daten, Tabellenformat format, QString *fehler);
std::optional<Tabellenzeilen> tabelle_lesen(const QString &pfad, QString *fehler);

// The limits of what is read: unpacked size of one part, rows, cells in all.
inline constexpr qint64 tabelle_max_entpackt = 64 * 1024 * 1024;
inline constexpr int tabelle_max_zeilen = 1048576;
inline constexpr qint64 tabelle_max_zellen = 2000000;

} // namespace obi
