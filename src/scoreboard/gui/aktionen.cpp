#include "scoreboard/gui/aktionen.h"

#include "core/basis.h"
#include "core/zustand.h"
#include "scoreboard/anzeigeladen.h"
#include "scoreboard/gui/frmmainanzeige.h"

namespace obi {

void Start_Anzeigetafel(QWidget *eltern, const QString &ak, const QString &gewk, int lpos)
{
    AnzeigeLaden laden(aktueller_wettkampf_nr());
    // The board reads and writes on a connection of its own in the
    // background: a slow or hung database never stops its clock or keys.
    laden.mit_arbeiter();
    TfrmMainAnzeige tafel(eltern, nullptr, &laden);
    if (!trim_rechts(ak).isEmpty())
        tafel.tafel().klasse_setzen(trim_rechts(ak), trim_rechts(gewk));
    if (lpos > 0)
        tafel.beim_zeigen_laden(lpos);
    tafel.exec();
}

void scoreboard_aktionen_anmelden(Aktionsregister &r)
{
    // From the menu the board starts from its configuration: the INI's
    // classes or those its mat is assigned, ready for Ctrl+N.
    r.anmelden(QStringLiteral("mnuAnzeigetafel"),
               [](Aktionskontext &k) { Start_Anzeigetafel(k.eltern(), QString(), QString(), 0); });
    // A bout window hands over its class and bout.
    r.anmelden(QStringLiteral("Start_Anzeigetafel"), [](Aktionskontext &k) {
        const Kampfwahl w = k.kampfwahl();
        Start_Anzeigetafel(k.eltern(), w.altersklasse, w.gewichtsklasse, w.position);
    });
}

} // namespace obi
