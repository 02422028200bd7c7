#include "competition/gui/aktionen.h"

#include "competition/gui/frmlosen.h"
#include "competition/gui/frmstreichung.h"
#include "competition/gui/frmtabelle.h"
#include "competition/gui/frmwklisten.h"
#include "core/meldungen.h"

namespace obi {

void competition_aktionen_anmelden(Aktionsregister &r)
{
    r.anmelden(QStringLiteral("mnuLosen"), [](Aktionskontext &k) {
        TfrmLosen dlg(k.eltern());
        dlg.exec();
    });
    r.anmelden(QStringLiteral("mnuWettkampflisten"), [](Aktionskontext &k) {
        {
            TfrmWKListen dlg(k.eltern());
            dlg.setze_beschaeftigt([&k](bool an) { k.beschaeftigt(an); });
            dlg.exec();
        }
        k.neu_lesen(); // generation may set places and clear withdrawals
    });
    r.anmelden(QStringLiteral("mnuTabelleBerechnen"), [](Aktionskontext &k) {
        // Opened from the menu with empty class fields.
        TfrmTabelle dlg(k.eltern());
        dlg.exec();
    });
    r.anmelden(QStringLiteral("mnuStreichung"), [](Aktionskontext &k) {
        const int stnr = k.registerstand().stnr;
        if (stnr <= 0) {
            zeige_meldung(3013);
            return;
        }
        {
            TfrmStreichung dlg(QString::number(stnr), k.eltern());
            dlg.exec();
        }
        // The status shown in the panel may have changed; stay on this participant.
        k.neu_lesen(stnr);
    });
}

} // namespace obi
