// The exports the main menu starts without a window of their own: the
// transfer file of the tournament or of one age class, the lot list and the
// participants of the register's selection. Each asks for the file, asks
// before replacing one, writes and shows 101 "Datei wurde erstellt".
#pragma once

#include <QString>

class QWidget;

namespace obi {

// "Export Wettkampf" (altersklasse empty) and "Export Altersklasse" (the age
// class of the main window's search bar; 3003 when that is empty).
void export_wettkampf(QWidget *eltern, bool nurAltersklasse, const QString &altersklasse = {});

// "Export Los-Liste": counts the participants of the clubs, then writes the list.
void export_losliste(QWidget *eltern);

// "Export Judokas (lt. Auswahl)": the participants of the register's last selection.
void export_auswahl(QWidget *eltern);

} // namespace obi
