#include "competition/gui/aktionen.h"

#include "competition/gui/frmkaempfe.h"
#include "competition/gui/frmkaempfe_starter.h"
#include "competition/gui/frmlosen.h"
#include "competition/gui/frmstatus.h"
#include "competition/gui/frmstreichung.h"
#include "competition/gui/frmtabelle.h"
#include "competition/gui/frmwklisten.h"
#include "competition/listekaempfe.h"
#include "core/gui/druckausgabe.h"
#include "core/meldungen.h"
#include "core/zustand.h"

namespace obi {

namespace {

// drucke_listekaempfe: "FINALS" or "PLATZ3" on the output the user picks.
void drucke_listekaempfe_menue(Aktionskontext &k, const QString &art, const QString &titel)
{
    static Ausgabeziel ziel = Ausgabeziel::Vorschau;
    static Druckoptionen optionen;
    if (!ausgabe_waehlen(k.eltern(), titel, ziel, optionen))
        return;
    const int wk = aktueller_wettkampf_nr();
    QString name = titel;
    name.replace(u' ', u'_');
    drucke_bericht(k.eltern(), ziel, optionen, {name, false, 0},
                   [&](Druckauftrag &auftrag, Fortschritt *) { return drucke_listekaempfe(auftrag, wk, art); });
}

} // namespace

void competition_aktionen_anmelden(Aktionsregister &r)
{
    r.anmelden(QStringLiteral("mnuLosen"), [](Aktionskontext &k) {
        TfrmLosen dlg(k.eltern());
        dlg.exec();
    });
    r.anmelden(QStringLiteral("mnuWettkampflisten"), [](Aktionskontext &k) {
        // Places and withdrawals the generation writes reach the register by
        // the change notifier.
        TfrmWKListen dlg(k.eltern());
        dlg.setze_beschaeftigt([&k](bool an) { k.beschaeftigt(an); });
        dlg.exec();
    });
    r.anmelden(QStringLiteral("mnuTabelleBerechnen"), [](Aktionskontext &k) {
        // Opened from the menu with empty class fields.
        TfrmTabelle dlg(k.eltern());
        dlg.exec();
    });
    r.anmelden(QStringLiteral("mnuListeFinale"), [](Aktionskontext &k) {
        drucke_listekaempfe_menue(k, QStringLiteral("FINALS"), QStringLiteral("Liste Finalkämpfe"));
    });
    r.anmelden(QStringLiteral("mnuListePlatz3"), [](Aktionskontext &k) {
        drucke_listekaempfe_menue(k, QStringLiteral("PLATZ3"), QStringLiteral("Liste Kampf um Platz3"));
    });
    r.anmelden(QStringLiteral("mnuListenfuehrung"), [](Aktionskontext &k) {
        // Places the results give reach the register by the change notifier.
        TfrmKaempfe dlg(k.eltern());
        dlg.exec();
    });
    r.anmelden(QStringLiteral("mnuUebersicht"), [](Aktionskontext &k) {
        // A double click on a class shows its participants in the register.
        TfrmStatus dlg(k.eltern(), k.registerstand().altersklasse, [&k](const QString &ak, const QString &gk) {
            Registerstand s;
            s.altersklasse = ak;
            s.gewichtsklasse = gk;
            k.suche_setzen(s);
        });
        dlg.exec();
    });
    r.anmelden(QStringLiteral("btnKaempfe"), [](Aktionskontext &k) {
        TfrmKaempfe_starter dlg(k.registerstand().stnr, k.eltern());
        if (dlg.gefunden())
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
