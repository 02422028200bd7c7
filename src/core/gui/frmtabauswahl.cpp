/*
 * Lists the lookup tables from tabkopf_liste in a grid keyed by table name and opens TfrmTabEdit
 * modally for the current row on "&OK", a double click or Enter in the grid. Each show reads the
 * list again and keeps the table chosen before; closing empties the model until the next show.
 */
#include "frmtabauswahl.h"

#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"

#include "frmtabedit.h"

#include "core/tabellen.h"
#include "core/tabellenmodell.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace obi {

TfrmTabAuswahl::TfrmTabAuswahl(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTabAuswahl"));
    setWindowTitle(QStringLiteral("OBITRACK - Tabellenverwaltung"));

    enum Spalte { sTabelle, sBeschreibung };
    m_modell = new Tabellenmodell<TabKopf>({
        {sTabelle, QStringLiteral("Tabelle"), &TabKopf::tab},
        {sBeschreibung, QStringLiteral("Beschreibung"), &TabKopf::bez},
    });
    m_modell->setze_schluessel([](const TabKopf &k) { return k.tab; });
    m_modell->setze_leser([] { return std::optional(tabkopf_liste()); });
    m_modell->folgen(Aenderung::Nachschlagetabellen);
    m_grid = datengrid_anlegen(this, "grdTabKopf", m_modell);
    m_grid->setColumnWidth(0, 160);
    m_grid->setMinimumSize(560, 320);
    // The filter below turns Enter on the grid into opening the editor.
    m_grid->installEventFilter(this);

    m_btnOK = knopf(this, "btnOK", QStringLiteral("&OK"));
    m_btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"));
    // With autoDefault off, no button becomes the dialog's default when it takes the focus.
    m_btnOK->setAutoDefault(false);
    m_btnBeenden->setAutoDefault(false);

    auto *knoepfe = knopfleiste({m_btnOK}, {m_btnBeenden});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(knoepfe);

    setTabOrder(m_grid, m_btnOK);
    setTabOrder(m_btnOK, m_btnBeenden);
    connect(m_grid, &QTableView::doubleClicked, this, &TfrmTabAuswahl::bearbeiten);
    connect(m_btnOK, &QPushButton::clicked, this, &TfrmTabAuswahl::bearbeiten);
    connect(m_btnBeenden, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTabAuswahl::showEvent(QShowEvent *e)
{
    laden();
    QDialog::showEvent(e);
    m_grid->setFocus();
}

void TfrmTabAuswahl::done(int r)
{
    // The rows are dropped on every close; showEvent reads them again.
    m_modell->leeren();
    QDialog::done(r);
}

void TfrmTabAuswahl::laden()
{
    const QString vorher = gewaehlteTabelle();
    m_modell->lesen();
    // If zeile_mit gives a negative row for the earlier table, std::max selects the first row
    // instead; with no rows nothing is selected.
    if (m_modell->rowCount() > 0)
        m_grid->selectRow(std::max(m_modell->zeile_mit(vorher), 0));
}

QString TfrmTabAuswahl::gewaehlteTabelle() const
{
    const QModelIndex i = m_grid->currentIndex();
    if (const TabKopf *k = m_modell->zeile_bei(i))
        return k->tab;
    return {};
}

void TfrmTabAuswahl::bearbeiten()
{
    const QString tabelle = gewaehlteTabelle();
    if (tabelle.isEmpty())
        return;
    TfrmTabEdit editor(tabelle, this);
    editor.exec();
    // The focus goes back to the grid after the modal editor closes, so Enter can open the next
    // table.
    m_grid->setFocus();
}

bool TfrmTabAuswahl::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_grid && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            bearbeiten();
            // The key is consumed, so the grid does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

} // namespace obi
