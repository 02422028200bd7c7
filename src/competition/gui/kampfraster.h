// The grids the bout windows share: bouts as the list keeping shows them
// and the protocol of a bout.
#pragma once

#include "competition/listenfuehrung.h"
#include "core/tabellenmodell.h"

class QTableView;

namespace obi {

namespace kampfraster {
enum KampfSpalte { ksNr, ksName1, ksVorname1, ksName2, ksVorname2, ksSieger, ksWertung, ksZeit, ksStatus };
enum ProtokollSpalte { psZeit, psAktion };
} // namespace kampfraster

// "KampfNr.", "Name (1)" ... "Status"; keyed by class and bout number.
Tabellenmodell<KampfAnzeige> *kaempfe_modell_anlegen();
// Column widths of a bout grid: numbers as wide as their titles, the names
// and the winner share the rest.
void kaempfe_spalten_breiten(QTableView *grid);

// "Zeit" (m:ss) and "Aktion".
Tabellenmodell<Protokollzeile> *protokoll_modell_anlegen();

} // namespace obi
