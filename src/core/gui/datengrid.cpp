/*
 * Sets up the shared table grid and ties a Tabellenmodellbasis to it. Two connections share one
 * Gridstand. Before the model re-reads, wird_nachgelesen stores the current row's key, position
 * and the selected keys. After the re-read, nachgelesen finds those keys again with zeile_mit and
 * restores the current row and the selection. A separate connection on the header widens any
 * interactive column that would become narrower than its caption.
 */
#include "datengrid.h"

#include "core/tabellenmodell.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <utility>

namespace obi {

void datengrid_einrichten(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    // One line per record: long names are cut with "...", not wrapped into
    // rows of different heights.
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    // Row height is the font's line height plus 6 px, the same for every row.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setStretchLastSection(true);
}

namespace {

// Where the grid stood before its model re-read itself.
struct Gridstand {
    QVariant aktuell;
    // -1 means no current row before the re-read; restoring is then skipped.
    int zeile = -1;
    int spalte = 0;
    QVariantList ausgewaehlt;
};

} // namespace

namespace {

int kopfbreite(const QHeaderView *kopf, int spalte)
{
    QFont f = kopf->font();
    // Measuring with the bold font gives the wider of the two possible caption widths.
    f.setBold(true); // some styles draw captions bold; never too narrow then
    const QFontMetrics fm(f);
    const QString text = kopf->model()->headerData(spalte, Qt::Horizontal).toString();
    const int rand = kopf->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf);
    // Caption width plus the style's header margin on both sides plus 4 px. For example, a 60 px
    // text with a margin of 4 gives 60 + 8 + 4 = 72.
    return fm.horizontalAdvance(text) + 2 * rand + 4;
}

// A caption is never cut: a column is at least as wide as its caption,
// whatever width a window or the operator gives it.
void kopfbreiten_halten(QTableView *grid)
{
    QHeaderView *kopf = grid->horizontalHeader();
    const auto anpassen = [kopf](int spalte, int breite) {
        // Hidden columns, widths of 1 px or less, and columns whose width the header controls
        // itself (Stretch and the other non-Interactive modes) are left alone.
        if (spalte < 0 || spalte >= kopf->count() || kopf->isSectionHidden(spalte) || breite <= 1
            || kopf->sectionResizeMode(spalte) != QHeaderView::Interactive)
            return;
        const int mindestens = kopfbreite(kopf, spalte);
        // resizeSection emits sectionResized again with the new width, which now passes the check,
        // so the widening does not repeat.
        if (breite < mindestens)
            kopf->resizeSection(spalte, mindestens);
    };
    QObject::connect(kopf, &QHeaderView::sectionResized, grid,
                     [anpassen](int spalte, int, int neu) { anpassen(spalte, neu); });
    // Columns that already exist when the model is set are checked once here; later changes arrive
    // through the signal.
    for (int c = 0; c < kopf->count(); ++c)
        anpassen(c, kopf->sectionSize(c));
}

} // namespace

void datengrid_dehnen(QTableView *grid, std::initializer_list<int> spalten)
{
    QHeaderView *kopf = grid->horizontalHeader();
    // Otherwise the last column would keep taking the leftover width as well as the chosen ones.
    kopf->setStretchLastSection(false);
    // The others keep a width a window gave them, else their caption's.
    for (int c = 0; c < kopf->count(); ++c)
        if (kopf->sectionSize(c) == kopf->defaultSectionSize())
            kopf->resizeSection(c, kopfbreite(kopf, c));
    // Stretch mode also makes kopfbreiten_halten skip these columns.
    for (const int c : spalten)
        kopf->setSectionResizeMode(c, QHeaderView::Stretch);
}

void datengrid_modell_setzen(QTableView *grid, Tabellenmodellbasis *modell)
{
    grid->setModel(modell);
    kopfbreiten_halten(grid);
    // The state is shared by both lambdas and lives as long as either connection does.
    auto stand = std::make_shared<Gridstand>();
    QTableView *g = grid;
    // The grid is the context object, so both connections end when the grid is destroyed.
    QObject::connect(modell, &Tabellenmodellbasis::wird_nachgelesen, grid, [g, modell, stand] {
        const QModelIndex i = g->currentIndex();
        *stand = {};
        stand->zeile = i.isValid() ? i.row() : -1;
        stand->spalte = i.isValid() ? i.column() : 0;
        stand->aktuell = modell->schluessel(stand->zeile);
        if (g->selectionModel())
            for (const QModelIndex &s : g->selectionModel()->selectedRows())
                stand->ausgewaehlt << modell->schluessel(s.row());
    });
    QObject::connect(modell, &Tabellenmodellbasis::nachgelesen, grid, [g, modell, stand] {
        QItemSelectionModel *auswahl = g->selectionModel();
        const int n = modell->rowCount();
        // Nothing is restored when the model is now empty or no row was current before.
        if (!auswahl || n == 0 || stand->zeile < 0)
            return;
        int zeile = modell->zeile_mit(stand->aktuell);
        // When the key is gone, the same row number is used, clamped to the end: the old row 7
        // with 5 rows left becomes row 4.
        if (zeile < 0)
            zeile = std::min(stand->zeile, n - 1);
        // The column is clamped in the same way in case the model now has fewer columns.
        const QModelIndex ziel = modell->index(zeile, std::min(stand->spalte, modell->columnCount() - 1));
        if (g->selectionMode() == QAbstractItemView::SingleSelection) {
            // Single selection: the target becomes current and its whole row the only selection,
            // just as a user's click would.
            auswahl->setCurrentIndex(ziel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            // Several rows: the ones still there stay selected, none is added.
            QItemSelection s;
            for (const QVariant &k : std::as_const(stand->ausgewaehlt))
                if (const int r = modell->zeile_mit(k); r >= 0)
                    s.select(modell->index(r, 0), modell->index(r, modell->columnCount() - 1));
            // NoUpdate moves the current index without touching the selection; the next line then
            // replaces the selection with the surviving rows.
            auswahl->setCurrentIndex(ziel, QItemSelectionModel::NoUpdate);
            auswahl->select(s, QItemSelectionModel::ClearAndSelect);
        }
        // Scrolls so the restored row is visible even when it moved far in the list.
        g->scrollTo(ziel);
    });
}

QTableView *datengrid_anlegen(QWidget *eltern, const char *name, Tabellenmodellbasis *modell)
{
    auto *grid = new QTableView(eltern);
    grid->setObjectName(QLatin1String(name));
    // A model that already has an owner keeps it; only an ownerless one is deleted with the grid.
    if (!modell->parent())
        modell->setParent(grid);
    datengrid_modell_setzen(grid, modell);
    datengrid_einrichten(grid);
    return grid;
}

} // namespace obi
