#include "exchange/gui/aktionen.h"

#include "exchange/gui/exportdialoge.h"
#include "exchange/gui/frmdownload.h"
#include "exchange/gui/frmexport_listen.h"
#include "exchange/gui/frmimportwettkampf.h"

#include "core/zustand.h"

namespace obi {

void exchange_aktionen_anmelden(Aktionsregister &r)
{
    r.anmelden(QStringLiteral("mnuExportWettkampf"), [](Aktionskontext &k) { export_wettkampf(k.eltern(), false); });
    r.anmelden(QStringLiteral("mnuExportAltersklasse"),
               [](Aktionskontext &k) { export_wettkampf(k.eltern(), true, k.registerstand().altersklasse); });
    r.anmelden(QStringLiteral("mnuExportJudokas"), [](Aktionskontext &k) { export_auswahl(k.eltern()); });
    r.anmelden(QStringLiteral("mnuExportLosliste"), [](Aktionskontext &k) { export_losliste(k.eltern()); });
    r.anmelden(QStringLiteral("mnuExportWKListen"), [](Aktionskontext &k) {
        TfrmExport_listen dlg(k.eltern());
        dlg.exec();
    });
    r.anmelden(QStringLiteral("mnuImportWettkampfNeu"), [](Aktionskontext &k) {
        const QString vorher = zustand().aktueller_wettkampf;
        {
            TfrmImportWettkampf dlg(k.eltern(), 0);
            dlg.exec();
        }
        if (zustand().aktueller_wettkampf != vorher)
            k.wettkampf_gewechselt();
        else
            k.suche_setzen({});
    });
    r.anmelden(QStringLiteral("mnuImportWettkampfMischen"), [](Aktionskontext &k) {
        {
            TfrmImportWettkampf dlg(k.eltern(), aktueller_wettkampf_nr());
            dlg.exec();
        }
        k.suche_setzen({});
    });
    r.anmelden(QStringLiteral("mnuDownloadVereine"), [](Aktionskontext &k) {
        TfrmDownload dlg(k.eltern());
        dlg.exec();
    });
}

} // namespace obi
