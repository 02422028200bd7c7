#pragma once

#include "core/gui/aktionen.h"

namespace obi {

// Clubs, weight-class division, age classes.
void setup_aktionen_anmelden(Aktionsregister &r);

} // namespace obi
