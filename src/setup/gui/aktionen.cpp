#include "setup/gui/aktionen.h"

#include "core/basis.h"
#include "setup/gui/frmaltersklassen.h"
#include "setup/gui/frmeinteilung.h"
#include "setup/gui/frmvereine.h"

namespace obi {

void setup_aktionen_anmelden(Aktionsregister &r)
{
    // The register follows the changes of these windows itself.
    r.anmelden(QStringLiteral("mnuVereine"), [](Aktionskontext &k) {
        TfrmVereine dlg(k.eltern());
        dlg.exec();
    });
    r.anmelden(QStringLiteral("mnuEinteilung"), [](Aktionskontext &k) {
        // The window preselects the search bar's age class.
        TfrmEinteilung dlg(k.eltern(), trim_rechts(k.registerstand().altersklasse));
        dlg.exec();
    });
    r.anmelden(QStringLiteral("mnuAltersklassen"), [](Aktionskontext &k) {
        TfrmAltersklassen dlg(k.eltern());
        dlg.exec();
    });
}

} // namespace obi
