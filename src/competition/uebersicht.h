// The competition overview: every weight class of a tournament with its
// participants, status, mat and open bouts, the automatic status that follows
// mats and open bouts, the checks and the save of one row, the single-key
// entry, and the printed status list.
#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace obi {

class Druckauftrag;

// One row of the overview (gew_klassen with its computed columns).
struct UebersichtZeile {
    QString akid; // GKAKID
    QString gewk; // GKGEWK
    int stat = 0; // GKSTAT
    QString matt; // GKMATT
    QString text; // GKTEXT
    int anza = 0; // calcANZA: participants
    QString sttx; // calcSTTX: status text, "unbekannt" without lookup row
    int stba = 0; // calcSTBA: bar length 0..20
    QString blkn; // calcBLKN: the bar
    QString offn; // calcOFFN: open bout slots as text, empty when none
    bool liste = false; // the class has bout-list rows
    int offen() const { return offn.toInt(); }
    QString pkey() const { return akid + gewk; }
};

// Status values with a fixed role.
inline constexpr int kStatusNeu = 0;
inline constexpr int kStatusMatte = 4;
inline constexpr int kStatusLaeuft = 6;
inline constexpr int kStatusBeendet = 8;

// The status the automatic rules give a class with status s, a mat or not,
// and this many open bouts; the rules never lower a status except from 8 or
// more back to 6. A class without a list has no bouts to be open or done:
// only the mat counts, and it is never "beendet" (8 or more go back to 4
// with a mat, else 0).
int status_automatisch(int s, bool matte, int offen, bool liste);

// The rows of the overview in GKAKID, GKSORT order (only age class akid, in
// any case, when not empty) with their computed columns, from a fixed number of queries
// whatever the number of classes. nullopt on a read error.
std::optional<QVector<UebersichtZeile>> uebersicht_lesen(int wk, const QString &akid = {});

// daten_lesen: runs the automatic status over the classes (a failed update is
// not reported and keeps the old status) and returns the rows as they are
// then. Only changed statuses are written.
std::optional<QVector<UebersichtZeile>> uebersicht_aktualisieren(int wk, const QString &akid = {});

// Field checks of one row. The texts are normalised in place; the result is
// 0 or the message number (not shown).
// Status: trailing blanks off, digits only (31010), a lookup row of table
// Status (31011); its key replaces the text, text and bar are given back.
int pruefe_status(QString &status, QString *text = nullptr, int *balken = nullptr);
// Mat: all blanks removed; empty is allowed; otherwise a lookup row of table
// Matten (31066) whose key replaces the text.
int pruefe_matte(QString &matte);

// btnSaveClick: checks status and mat (in this order) and stores status, mat
// and remark of the class. 0 when stored, else the message number (not
// shown; 31003 when the class is not there, 19902 for a failed write).
int uebersicht_speichern(int wk, const QString &akid, const QString &gewk, QString status, QString matte,
                         const QString &bemerkung);

// grdSFLKeyDown: the text of a pressed key ("F1".."F12", a digit, ...)
// applied to a row: a status key sets the status, a mat shortcut sets the mat
// (and status 4 when below). True when the row was stored; *meldung gets a
// message number when the store failed.
bool uebersicht_taste(int wk, const UebersichtZeile &zeile, const QString &taste, int *meldung = nullptr);

// The text of a key for the single-key entry: "F" + number for F1..F12, the
// character of other keys; empty for keys that give none.
QString tastentext(int taste, const QString &zeichen);

// TqrStatusListe: the rows as the overview shows them, as the next pages of
// the job. False when nothing was printed or the target failed.
bool drucke_statusliste(Druckauftrag &auftrag, int wk, const QVector<UebersichtZeile> &zeilen);

} // namespace obi
