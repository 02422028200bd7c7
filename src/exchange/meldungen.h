// Registration imports: reading the clubs' files into the check grid
// (structured types described in obitrack.ini, the universal ";" layout,
// spreadsheets), checking and saving its rows, and the DEM import that writes
// directly.
//
// Reading never touches the database. Checking only reads. Saving writes the
// good rows of one press in one transaction: clubs that are missing are
// created with lot numbers, participants get start numbers, and numbers are
// allocated under the lock other copies queue on, so two desks importing at
// once never hand out a number twice.
#pragma once

#include "protokoll.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

namespace obi {

class Tdm;
class Auswahlhilfe;

// ---- The check grid ------------------------------------------------------

// Columns 1 to 10 of the grid (column 0 is the row number the window shows).
enum class Meldespalte : int {
    Altersklasse,
    Gewichtsklasse,
    Name,
    Vorname,
    Jahrgang,
    MW,
    Verein,
    Verband,
    Listenposition,
    Text,
};
inline constexpr int meldespalten = 10;

struct Meldezeile {
    std::array<QString, meldespalten> zellen;

    QString &operator[](Meldespalte s) { return zellen[std::size_t(s)]; }
    const QString &operator[](Meldespalte s) const { return zellen[std::size_t(s)]; }
    // Grid column 1 to 10 (the window's numbering).
    QString &spalte(int c) { return zellen[std::size_t(c - 1)]; }
    const QString &spalte(int c) const { return zellen[std::size_t(c - 1)]; }
};
using Meldegrid = QVector<Meldezeile>;

// What a cell shows when its column source found nothing ("*****"); such a
// cell is an error of its column when the rows are checked.
QString kein_treffer();

// Captions of grid columns 0 to 10; column 0 is "Lfd." in the universal import.
QStringList meldegrid_titel(bool universell);

// ---- Configuration -------------------------------------------------------

// One value of obitrack.ini; tests hand in their own sections.
using IniLeser = std::function<QString(const QString &sektion, const QString &schluessel)>;
IniLeser ini_leser(); // the program's obitrack.ini (ini_lesen)

// `los_abstand` of section Import: values below 10 or missing give 20.
int los_abstand(const IniLeser &ini);

// ---- Reading files (no database) -----------------------------------------
// Every reader gives cells without control characters: they become blanks.

// The lines of a text file: UTF-16 or UTF-8 with byte-order mark, valid UTF-8,
// else Windows-1252; CR LF, LF or CR end a line. Nothing, with the system's
// reason in fehler, when it cannot be read or is no text.
std::optional<QStringList> textzeilen_lesen(const QString &pfad, QString *fehler);

// The records of a universal registration file: .xlsx and .ods give the cells
// of their first sheet as displayed (numbers without a needless ".0", dates
// as dd.mm.yyyy), any other file its text lines split at ";". A blank line or
// a row without any non-blank cell is an empty list, so title lines count as
// in the file. Nothing, with a reason in fehler, for an unreadable or broken
// file.
std::optional<QVector<QStringList>> meldesaetze_lesen(const QString &pfad, QString *fehler);

// A structured file type of section import_typen.
struct Importtyp {
    QString name; // T of section import_T
    QString bez; // description for "Dateityp"
    QString funktion; // "INI" or "XML"
};

// The first type of import_typen (keys 1, 2, … up to the first missing one)
// whose `id` identifiers all occur in some line; nothing when none matches.
std::optional<Importtyp> importtyp_erkennen(const QStringList &zeilen, const IniLeser &ini);

// The line import ("INI") of type name: record kinds, header values, field
// targets and the OB column sources. Limits beyond the tables' sizes are
// reported in protokoll, never written past.
Meldegrid struktur_ini_lesen(const QStringList &zeilen, const QString &typ, const IniLeser &ini, Protokoll &protokoll);

// The tag import ("XML") of type name: tag_beginn/tag_ende, exec and the OB
// column tag names; column values carry over between participants. The
// text is scanned for the tags, so nothing in it makes the import fail; with
// "<" and ">" a tag's name is the element's name (attributes ignored, "<X/>"
// an empty element), comments and declarations are skipped, and texts get
// CDATA and the predefined entities decoded ("&amp;"; a bare "&" stays).
Meldegrid struktur_xml_lesen(const QStringList &zeilen, const QString &typ, const IniLeser &ini, Protokoll &protokoll);

// Section Import of the universal layout.
struct UniLayout {
    int titel = 0; // title records skipped
    int spalten = 0; // fields taken per record, 1 to 19
    std::array<QString, meldespalten> zuordnung; // keys 1 to 10 as written
};
// Nothing when `spalten` lies outside 1 to 19 (message 31051).
std::optional<UniLayout> uni_layout(const IniLeser &ini);
// What to tell below 31051: the obitrack.ini in use, whether it lacks the
// section [Import] or only a sound `spalten`, and what the section needs.
QString uni_layout_fehler(const IniLeser &ini);

// One grid row per non-empty record after the title records, the columns
// filled by their mappings (field, joined second field or substitution).
Meldegrid uni_lesen(const QVector<QStringList> &saetze, const UniLayout &layout);

// ---- Checking and saving (database) --------------------------------------

enum class Meldeart {
    Struktur, // converts sex and dates of birth, header age class fills empty cells
    Universell, // the row's own age class only, a club is always required
};

// The header fields of the import windows.
struct Meldekopf {
    QString los; // "Los-Nr./Verein": every row goes to this club when set
    QString akid; // "Altersklasse"
    QString vename; // filled by meldekopf_pruefen
    QString veverb;
};

struct Kopfpruefung {
    enum class Feld { Keins, Los, Altersklasse };
    int meldung = 0; // 0 when the header is sound, else the message to show
    Feld feld = Feld::Keins; // the field to put the focus on
};

// Trims and checks lot number and age class (the age class resolved through
// hilfe as in the register, nullptr: no picker) and fills club name and
// federation of the lot number.
Kopfpruefung meldekopf_pruefen(Tdm &d, int wknr, Meldekopf &kopf, Auswahlhilfe *hilfe);

struct Meldeverarbeitung {
    bool ok = false; // false: the database failed, nothing of this press was stored
    QString fehler; // the database's reason when !ok
    int geprueft = 0; // rows looked at
    int fehlerhaft = 0; // rows with errors (they stay in the grid)
    int gespeichert = 0; // participants written (saving only)
    int vereine_neu = 0; // clubs created (saving only)
};

// "Daten prüfen" (speichern false) or "Daten speichern" on the grid, after
// meldekopf_pruefen. Protocol lines "Zeile n: Fehler bei …"; cells are
// completed as the checks resolve them (age class, weight class, sex, year,
// the federation of the one club of that name when the row has none) and
// lose their control characters. A row whose name, first name and year
// match a participant of the tournament is an error " bereits gemeldet,";
// when saving, doppelte_speichern is asked once with the number of rows that
// have no other error and saves them on true (empty: never). Further lines
// name a club name several federations share, a club created without a
// federation, and rows going into a class whose list exists ("Liste muss neu
// erstellt werden").
// Saving writes every good row in one transaction and leaves only the rows with
// errors in the grid, in order; on a database failure the grid is unchanged.
// anzahl_altersklassen is told how many age classes a year of birth matched
// when the structured import derives one (may be empty). All checks and
// questions come before the write lock is taken; an empty grid is ok with
// nothing checked (the window shows 9901). A header age class is the class of
// every row of the structured import.
Meldeverarbeitung meldungen_verarbeiten(Tdm &d, int wknr, Meldeart art, const Meldekopf &kopf, Meldegrid &grid,
                                        bool speichern, const IniLeser &ini, Protokoll &protokoll,
                                        const std::function<void(int)> &anzahl_altersklassen = {},
                                        const std::function<bool(int)> &doppelte_speichern = {});

// ---- DEM import ----------------------------------------------------------

struct DemAuftrag {
    QString akid; // already resolved by the window (pruefen_altersklasse)
    bool loeschen = false; // "Sätze löschen"
    QString los_von; // range of lot numbers deleted first, upper bound excluded
    QString los_bis;
};

struct DemErgebnis {
    bool ok = false; // false: nothing was changed
    // Message shown when !ok: 31002 age class, 21004 range, 19905 no importable
    // line while deleting, 31049 empty range, 2002 refused or range changed
    // meanwhile, 19902 the database failed (reason in fehler).
    int meldung = 0;
    QString fehler; // the database's reason, when that failed
    int geloescht = 0;
    int importiert = 0;
};

// Deletes the range when asked (the question "M von N Sätzen löschen" goes to
// bestaetigen), then imports every line with a numeric list position. Weight
// classes are resolved through hilfe (nullptr: no picker) before anything is
// written; deletion, new clubs and participants are one transaction. The
// protocol gets the deletion lines, the lines of clubs, weight classes and
// years, and "N Sätze importiert"; the window adds the file-name lines. A
// file without an importable line deletes nothing.
DemErgebnis dem_importieren(Tdm &d, int wknr, const DemAuftrag &auftrag, const QStringList &zeilen, Auswahlhilfe *hilfe,
                            const std::function<bool(const QString &)> &bestaetigen, Protokoll &protokoll);

} // namespace obi
