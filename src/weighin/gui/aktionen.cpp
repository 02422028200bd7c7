#include "weighin/gui/aktionen.h"

#include "core/datenbank.h"
#include "core/zustand.h"
#include "weighin/gui/frmwaage.h"
#include "weighin/waage.h"
#include "weighin/wiegen.h"

namespace obi {

void weighin_aktionen_anmelden(Aktionsregister &r)
{
    // The weigh-in loop: a new participant the weigh-in hands over is saved
    // by the register, then the weigh-in opens again; closing it any other
    // way, or a save the register refuses, ends the loop.
    r.anmelden(QStringLiteral("mnuWiegen"), [](Aktionskontext &k) {
        TfrmWaage waage(k.eltern());
        zustand().wiegen_weiter = true;
        while (zustand().wiegen_weiter) {
            zustand().wiegen_weiter = false;
            waage.exec();
            const auto neu = waage.uebergabe();
            if (!zustand().wiegen_weiter || !neu)
                break;
            if (!k.teilnehmer_uebernehmen(*neu)) {
                zustand().wiegen_weiter = false;
                return; // the refused row stays in the register's panel
            }
            zustand().wiegen_weiter = true;
        }
        zustand().wiegen_weiter = false;
        // Weights saved inside the weigh-in show in the register.
        if (waage.zuletzt_gespeichert() > 0)
            k.neu_lesen(waage.zuletzt_gespeichert());
    });

    // Double click on the register's weight field.
    r.anmelden(QStringLiteral("waageGewichtLesen"), [](Aktionskontext &k) {
        const Waagenergebnis e = auslesen_waage(waage_einstellungen());
        waagenergebnis_melden(e);
        const QString gewk = e.gewicht.isEmpty()
            ? QString()
            : get_gewKlasse(dm(), aktueller_wettkampf_nr(), e.gewicht, k.registerstand().panel_altersklasse);
        k.gewicht_uebernehmen(e.gewicht, gewk);
    });
}

} // namespace obi
