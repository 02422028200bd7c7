// The printed bout lists of a weight class: bracket sheets of the knock-out
// types (main round in sections of 16, repechage, final round), the round
// robin sheet and the pool sheet, drawn with QPainter on any Seitenziel.
//
// Each sheet is described as data (Bogen: its bracket parts with their root
// bouts, leaves, labels and marks); one drawing routine lays out any such
// tree from the list template, so every list type shares the same bout box,
// winner line, slot line and source label.
#pragma once

#include "competition/bogendaten.h"

#include <QString>

#include <map>
#include <set>
#include <vector>

namespace obi {

class Druckauftrag;

// The print boxes of the list window.
struct Druckauswahl {
    bool haupt = false; // "Hauptrunde drucken"
    bool trost = false; // "Trostrunde drucken"
    bool final = false; // "Finalrunde drucken"
    bool irgendeine() const { return haupt || trost || final; }
};

// How a leaf of a bracket (a source that is not a bout of the same part) is drawn.
enum class Blattart {
    Slot, // participant slot line with the slot number (main round)
    Eintrag, // entry box with name, club and a label (final round, pool final)
    Quelle, // source label and line with the occupant's name (repechage)
};

// One bracket on a sheet: the trees under its root bouts, top to bottom.
struct Baumteil {
    std::vector<int> wurzeln;
    std::set<int> blaetter; // bouts shown as entries instead of their own tree
    Blattart blatt = Blattart::Slot;
    bool buchstaben = false; // letter labels for repechage and 25xx slots
    std::map<int, QString> labels; // explicit labels of entries and bouts
    std::map<int, QString> marken; // "1.", "3.", "C", ...
    QString ueberschrift; // caption above the part ("Trostrunde")
    int zeilen_je_blatt = 1; // rows per leaf
};

struct Bogen {
    enum class Art { Baum, JederGegenJeden, Pool };
    Art art = Art::Baum;
    QString rundenname; // in the page header: "Hauptrunde A", "Trostrunde", ...
    std::vector<Baumteil> teile;
    int ergebnis_bis = 0; // results box: 0 none, 3 (1. to 3.), 7 (1. to 7.)
};

// The sheets of a list type for the ticked boxes, in print order; none for
// other types or when no box is ticked.
std::vector<Bogen> boegen_fuer(const QString &typ, const Druckauswahl &auswahl);

// The source label of a position: number mode position mod 1000; letter mode
// "A(1)" ... "D(9)" for the repechage slots 2101..2499, "A/B" or "C/D" for the
// 2500s (last digit 2 gives "A/B").
QString quellen_label(int pos, bool buchstaben);

// Draws one sheet as the next page of the job. False when the target failed.
bool zeichne_bogen(Druckauftrag &auftrag, const Bogendaten &d, const Bogen &bogen);

// All sheets of the class for the boxes; the number drawn, -1 when the target failed.
int zeichne_boegen(Druckauftrag &auftrag, const Bogendaten &d, const Druckauswahl &auswahl);

} // namespace obi
