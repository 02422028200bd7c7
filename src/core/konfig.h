// Location and reading of the configuration file "obitrack.ini".
// The file is read anew at every call so edits take effect at the next read.
#pragma once

#include <QString>

namespace obi {

// Where obitrack.ini is looked for: the file given by setze_ini_pfad
// (--config), else $OBITRACK_INI, else "obitrack.ini" beside the executable.
QString ini_pfad();
void setze_ini_pfad(const QString &pfad); // empty resets to the default
QString ini_ordner(); // folder of ini_pfad()

// An obitrack.ini is a few kilobytes; anything beyond this is refused
// unread (it is read anew for every value).
inline constexpr qint64 ini_hoechstgroesse = 1024 * 1024;

// Reads one value; missing file, section or key give the empty text, and so
// does a file ini_fehler refuses.
// Sections and keys compare case-insensitively, as Windows INI files do.
// The file may be UTF-8, UTF-16 (as Windows editors save it) or Windows-1252.
// A ';' or '#' starts a comment only at the beginning of a line, as in
// Windows INI files: "key=value ; text" has the value "value ; text".
QString ini_wert(const QString &pfad, const QString &sektion, const QString &schluessel);

// Why the INI file cannot be read although it exists (no regular file,
// larger than ini_hoechstgroesse, or no text in any encoding the program
// knows); empty when it is readable or missing.
QString ini_fehler(const QString &pfad);

} // namespace obi
