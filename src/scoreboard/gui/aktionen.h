#pragma once

#include "core/gui/aktionen.h"

namespace obi {

// The scoreboard ("Anzeigetafel"): the menu entry and "Start_Anzeigetafel",
// which a window runs with its bout (Aktionskontext::kampfwahl).
void scoreboard_aktionen_anmelden(Aktionsregister &r);

// Opens the board modally for the current tournament with its fight loader:
// with an age class, the board fights that class (else what its
// configuration or its mat's assignment names); with a bout position, that
// bout is loaded when the board shows.
void Start_Anzeigetafel(QWidget *eltern, const QString &ak, const QString &gewk, int lpos);

} // namespace obi
