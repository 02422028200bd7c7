// What the printed sheets of one weight class show, read in a few queries:
// the tournament, the list rows, the template and the participants of the
// class. The sheets draw from this alone, so drawing never touches the
// database and a sheet is a picture of one moment of the list.
#pragma once

#include "competition/kampf.h"
#include "competition/listenvorlagen.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace obi {

struct BogenPerson {
    QString name, vorname, verein, verband;
    QString platz; // STPLTZ
};

struct BogenPosition {
    int pos = 0;
    int stnr = -1; // WLSTNR
    int blau = -1, weis = -1;
    int status = 0;
    QString wertung, zeit;
    int del = 0;
    int sort = 0;
};

struct Bogendaten {
    int wk = 0;
    QString akid, gewk, typ;
    QString turnier, ort, datum; // WKBEZ, WKORT, date as dd.mm.yyyy
    int teilnehmer = 0; // participants of the class, withdrawn ones included
    bool blau_oben = false; // INI anzeige/blau_oben
    std::map<int, BogenPosition> positionen;
    std::map<int, Listenzeile> vorlage;
    std::map<int, BogenPerson> personen; // by start number

    const BogenPosition *position(int pos) const;
    const BogenPerson *person(int stnr) const;
    // "Name, Vorname" and "Verein/Verband" of the occupant of a position;
    // empty for a bye, an unknown occupant or a missing row.
    NameVerein name_verein(int pos) const;
    NameVerein name_verein_stnr(int stnr) const;
    // The winner of a bout (or the occupant of a slot) with score and time;
    // "**" and "***" when the bout was decided by a withdrawal.
    NameWertung name_wrtg(int pos) const;
    // Wins and points over the decided bouts up to bis_pos against real opponents.
    Ergebnisse ergebnisse(int stnr, int bis_pos) const;
    // 'E' the final place text, 'P' the pool place ("2.") from the pool place rows.
    QString platz(int stnr, QChar art) const;
    // Bouts (positions below 1000) in bout order (WLSORT, position).
    std::vector<const BogenPosition *> kaempfe() const;
};

// One row of the results box: the place label and the participant, if any.
struct Ergebniszeile {
    QString platz; // "1.", "2.", "3.", "3.", "5.", ...
    int stnr = 0; // 0: nobody holds it yet
};
// Rows "1.", "2.", "3.", "3." and, with bis 7, "5.", "5.", "7.", "7."; each
// participant with a place from "1" to "9" fills the first free row of its
// place's first character, in place order.
std::vector<Ergebniszeile> ergebnisbox(const Bogendaten &d, int bis);

// Reads everything the sheets of a weight class need. nullopt after a
// database error (logged); a class without a list gives empty positions.
std::optional<Bogendaten> lies_bogendaten(int wk, const QString &akid, const QString &gewk);

} // namespace obi
