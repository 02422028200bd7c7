#pragma once

#include "core/gui/aktionen.h"

namespace obi {

// Transfer file export and import, list exports.
void exchange_aktionen_anmelden(Aktionsregister &r);

} // namespace obi
