// Printing the bout lists of weight classes: druck_liste of the list window
// (generate when needed, then the sheets of the ticked boxes) and the sheets
// of several classes in one go, GUI-free.
#pragma once

#include "competition/wkboegen.h"

#include <QString>

#include <vector>

namespace obi {

class Druckauftrag;
class Fortschritt;

enum class DruckStatus {
    Gedruckt, // sheets drawn
    NurErzeugt, // no print box ticked: the list was only generated
    KeinBogen, // the list type has no sheets for the ticked boxes
    NichtErzeugt, // generation failed (its message was shown)
    Druckfehler, // the target failed: auftrag.ziel().fehler() says why
};

// Generates the class's list if needed (schreiben_liste with the regenerate
// flag; typ in and out as there), then draws its sheets for the boxes as the
// next pages of the job. The sheets read the list after generation.
DruckStatus druck_liste(int wk, const QString &akid, const QString &gewk, QString &typ, bool neu,
                        const Druckauswahl &auswahl, Druckauftrag &auftrag);

struct Gewichtsklasse {
    QString akid, gewk;
};

// The weight classes of the tournament that "Alle drucken" and the CLI print:
// of one age class (or all), of one weight class when given, in GKSORT order;
// classes named "ohne" and classes without participants are left out.
std::vector<Gewichtsklasse> druckbare_klassen(int wk, const QString &akid = {}, const QString &gewk = {});

struct DruckSumme {
    int klassen = 0; // classes with sheets
    int boegen = 0;
    bool abgebrochen = false; // cancelled through the progress
    bool fehler = false; // a generation or the target failed
};

// The sheets of several classes into one job, in the order given; each class
// without a list gets its preset list first (as "Alle drucken" does). Stops at
// the first failure or when fortschritt says so.
DruckSumme drucke_klassen(int wk, const std::vector<Gewichtsklasse> &klassen, const Druckauswahl &auswahl,
                          Druckauftrag &auftrag, Fortschritt *fortschritt = nullptr);

} // namespace obi
