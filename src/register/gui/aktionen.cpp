/*
 * Registers mnuWettkampfBearbeiten: each trigger opens a modal TfrmWettkampf over the context's
 * parent window.
 */
#include "register/gui/aktionen.h"

#include "register/gui/frmwettkampf.h"

namespace obi {

void register_aktionen_anmelden(Aktionsregister &r)
{
    r.anmelden(QStringLiteral("mnuWettkampfBearbeiten"), [](Aktionskontext &k) {
        TfrmWettkampf dlg(k.eltern());
        dlg.exec();
    });
}

} // namespace obi
