/*
 * Registers the transfer and list menu actions by object name in the Aktionsregister. Each handler
 * opens a modal dialog on k.eltern(), lets it close, and then asks the context to refresh the main
 * window in the way that import or export requires.
 */
#include "exchange/gui/aktionen.h"

#include "exchange/gui/exportdialoge.h"
#include "exchange/gui/frmdownload.h"
#include "exchange/gui/frmexport_listen.h"
#include "exchange/gui/frmimport_meldungen_dem.h"
#include "exchange/gui/frmimport_meldungen_struktur.h"
#include "exchange/gui/frmimport_meldungen_uni.h"
#include "exchange/gui/frmimportwettkampf.h"

#include "core/zustand.h"

namespace obi {

namespace {

// A registration import: the main window's wait indication while it works,
// the register's search repeated afterwards.
template<typename Fenster> void meldungen_importieren(Aktionskontext &k)
{
    {
        // The inner scope destroys the dialog before neu_lesen runs.
        Fenster dlg(k.eltern());
        dlg.setze_wartehinweis([&k](bool an) { k.beschaeftigt(an); });
        dlg.exec();
    }
    k.neu_lesen();
}

} // namespace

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
        // Compared after the dialog: a changed current tournament triggers wettkampf_gewechselt,
        // otherwise only the search is reset.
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
            // Mixing passes the current tournament number, while a new import passes 0.
            TfrmImportWettkampf dlg(k.eltern(), aktueller_wettkampf_nr());
            dlg.exec();
        }
        k.suche_setzen({});
    });
    r.anmelden(QStringLiteral("mnuImportStruktur"), meldungen_importieren<TfrmImport_Meldungen_struktur>);
    r.anmelden(QStringLiteral("mnuImportUniv"), meldungen_importieren<TfrmImport_Meldungen_uni>);
    r.anmelden(QStringLiteral("mnuImportDEM"), meldungen_importieren<TfrmImport_Meldungen_DEM>);
    r.anmelden(QStringLiteral("mnuDownloadVereine"), [](Aktionskontext &k) {
        TfrmDownload dlg(k.eltern());
        dlg.exec();
    });
}

} // namespace obi
