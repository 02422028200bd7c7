#pragma once

#include <initializer_list>

class QTableView;
class QWidget;

namespace obi {

class Tabellenmodellbasis;

// The program's data grid: whole rows, one at a time, read-only, no row
// header, last column stretched; Tab leaves the grid instead of walking cells.
void datengrid_einrichten(QTableView *grid);

// Shows the model in the grid. When the model re-reads itself after a change
// (Tabellenmodell::folgen), the grid stays on the row with the same key and
// keeps the selected keys; a row that is gone gives its place to the next
// one. The model's re-read moves the current row like a user would, so a
// window that fills its fields from the current row sees it; a window that
// connects to Tabellenmodellbasis::nachgelesen itself does so after this
// call and finds the grid already back on its row. Columns are never
// narrower than their captions.
void datengrid_modell_setzen(QTableView *grid, Tabellenmodellbasis *modell);

// These columns share the grid's width left over by the others (instead of
// the last column taking it all), so the longest texts are seen whole.
void datengrid_dehnen(QTableView *grid, std::initializer_list<int> spalten);

// A grid set up by datengrid_einrichten, named for tests, showing the model
// (datengrid_modell_setzen). A model without parent becomes the grid's.
QTableView *datengrid_anlegen(QWidget *eltern, const char *name, Tabellenmodellbasis *modell);

} // namespace obi
