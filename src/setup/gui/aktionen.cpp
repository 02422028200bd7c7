#include "setup/gui/aktionen.h"

#include "core/basis.h"
#include "setup/gui/frmaltersklassen.h"
#include "setup/gui/frmeinteilung.h"
#include "setup/gui/frmvereine.h"

namespace obi {

void setup_aktionen_anmelden(Aktionsregister &r)
{
    r.anmelden(QStringLiteral("mnuVereine"), [](Aktionskontext &k) {
        {
            TfrmVereine dlg(k.eltern());
            dlg.exec();
        }
        k.neu_lesen(); // club names in the grid may have changed
    });
    r.anmelden(QStringLiteral("mnuEinteilung"), [](Aktionskontext &k) {
        {
            // The window preselects the search bar's age class.
            TfrmEinteilung dlg(k.eltern(), trim_rechts(k.registerstand().altersklasse));
            dlg.exec();
        }
        k.neu_lesen();
    });
    r.anmelden(QStringLiteral("mnuAltersklassen"), [](Aktionskontext &k) {
        {
            TfrmAltersklassen dlg(k.eltern());
            dlg.exec();
        }
        k.neu_lesen(); // the repair after saving may change weight classes
    });
}

} // namespace obi
