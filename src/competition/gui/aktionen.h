#pragma once

#include "core/gui/aktionen.h"

namespace obi {

// Draw, bout lists, tables, withdrawal.
void competition_aktionen_anmelden(Aktionsregister &r);

} // namespace obi
