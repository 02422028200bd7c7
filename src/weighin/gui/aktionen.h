#pragma once

#include "core/gui/aktionen.h"

namespace obi {

// The weigh-in ("Wiegen", the weigh-in loop) and the scale reading behind
// the register's weight field ("waageGewichtLesen").
void weighin_aktionen_anmelden(Aktionsregister &r);

} // namespace obi
