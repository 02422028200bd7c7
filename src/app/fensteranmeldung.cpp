/*
 * Calls each subsystem's registration function on the one shared action registry, core first and
 * weigh-in last; the order of these calls is the order in which the subsystems register.
 */
#include "fensteranmeldung.h"

#include "competition/gui/aktionen.h"
#include "core/gui/aktionen.h"
#include "exchange/gui/aktionen.h"
#include "register/gui/aktionen.h"
#include "scoreboard/gui/aktionen.h"
#include "setup/gui/aktionen.h"
#include "weighin/gui/aktionen.h"

namespace obi {

void alle_aktionen_anmelden()
{
    Aktionsregister &r = Aktionsregister::instanz();
    core_aktionen_anmelden(r);
    setup_aktionen_anmelden(r);
    register_aktionen_anmelden(r);
    competition_aktionen_anmelden(r);
    scoreboard_aktionen_anmelden(r);
    exchange_aktionen_anmelden(r);
    weighin_aktionen_anmelden(r);
}

} // namespace obi
