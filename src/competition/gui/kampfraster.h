// The grids the bout windows share: bouts as the list keeping shows them
// and the protocol of a bout.
#pragma once

#include "competition/listenfuehrung.h"
#include "core/tabellenmodell.h"

namespace obi {

namespace kampfraster {
enum KampfSpalte { ksNr, ksName1, ksVorname1, ksName2, ksVorname2, ksSieger, ksWertung, ksZeit, ksStatus };
enum ProtokollSpalte { psZeit, psAktion };
} // namespace kampfraster

// "KampfNr.", "Name (1)" ... "Status"; keyed by class and bout number.
Tabellenmodell<KampfAnzeige> *kaempfe_modell_anlegen();
// "Zeit" (m:ss) and "Aktion".
Tabellenmodell<Protokollzeile> *protokoll_modell_anlegen();

} // namespace obi
