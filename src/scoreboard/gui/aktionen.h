#pragma once

#include "core/gui/aktionen.h"

namespace obi {

// The scoreboard ("Anzeigetafel").
void scoreboard_aktionen_anmelden(Aktionsregister &r);

} // namespace obi
