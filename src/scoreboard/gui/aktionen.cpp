#include "scoreboard/gui/aktionen.h"

#include "scoreboard/gui/frmmainanzeige.h"

namespace obi {

void scoreboard_aktionen_anmelden(Aktionsregister &r)
{
    // Opened from the menu the board starts without a fight, from its configuration.
    r.anmelden(QStringLiteral("mnuAnzeigetafel"), [](Aktionskontext &k) {
        TfrmMainAnzeige tafel(k.eltern());
        tafel.exec();
    });
}

} // namespace obi
