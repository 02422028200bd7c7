#pragma once

#include "core/gui/aktionen.h"

namespace obi {

// The tournament record window. The main window's own entries (loading and
// deleting tournaments, finding, counting, deleting the selection) stay with
// the main window.
void register_aktionen_anmelden(Aktionsregister &r);

} // namespace obi
