/*
 * Lets the user pick one key from a lookup table whose rows are filtered by a search text. The
 * constructor builds the search field, a grid over a Tabellenmodell and the two buttons. It also
 * routes the key and focus events of the field and the grid through this dialog's own eventFilter.
 * Each showing clears the last choice and the search, then laden installs a reader for the current
 * search text in the model and reads it. uebernehmen stores the key of the current row and
 * accepts; done empties the model and keeps the choice only on acceptance.
 */
#include "frmtabmatchcode.h"

#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"

#include "core/basis.h"
#include "core/meldungen.h"
#include "core/tabellen.h"
#include "core/tabellenmodell.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace obi {

TfrmTabMatchcode::TfrmTabMatchcode(const QString &tabelle, QWidget *parent)
    : QDialog(parent)
    , m_tabelle(tabelle)
{
    setObjectName(QStringLiteral("frmTabMatchcode"));
    setWindowTitle(QStringLiteral("OBITRACK - Auswahl Tabelle <") + m_tabelle + u'>');

    m_edtSuche = eingabefeld(this, "edtSuche");
    // The filter turns Enter in this field into a new search, and leaving the field into a reload
    // when its text changed.
    m_edtSuche->installEventFilter(this);

    m_modell = tabpos_modell(QStringLiteral("Zusatz 1"), QStringLiteral("Zusatz 2"));
    m_grid = datengrid_anlegen(this, "grdTabPos", m_modell);
    m_grid->setColumnWidth(1, 220);
    m_grid->setMinimumSize(600, 300);
    m_grid->installEventFilter(this);

    m_btnOK = knopf(this, "btnOK", QStringLiteral("&OK"));
    m_btnAbbrechen = knopf(this, "btnAbbrechen", QStringLiteral("&Abbrechen"));
    // Without auto-default, Enter never presses a button by default; eventFilter gives Enter its
    // meaning in the field and in the grid.
    m_btnOK->setAutoDefault(false);
    m_btnAbbrechen->setAutoDefault(false);

    auto *suche = new QFormLayout;
    suche->addRow(QStringLiteral("Tabellenschlüssel"), m_edtSuche);
    auto *knoepfe = knopfleiste({}, {m_btnOK, m_btnAbbrechen});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(suche);
    layout->addWidget(m_grid);
    layout->addLayout(knoepfe);

    tabfolge({m_edtSuche, m_grid, m_btnOK, m_btnAbbrechen});

    connect(m_grid, &QTableView::doubleClicked, this, &TfrmTabMatchcode::uebernehmen);
    connect(m_btnOK, &QPushButton::clicked, this, &TfrmTabMatchcode::uebernehmen);
    connect(m_btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTabMatchcode::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog object that is shown again starts with no choice and an empty search, so its first
    // read uses the empty search text.
    m_gewaehlt.reset();
    m_edtSuche->clear();
    laden();
    m_grid->setFocus();
    if (m_modell->rowCount() == 0)
        zeige_text(QStringLiteral("Keinen Eintrag in dieser Tabelle gefunden"), QStringLiteral("W"));
}

void TfrmTabMatchcode::done(int r)
{
    if (r != QDialog::Accepted)
        m_gewaehlt.reset();
    // Rows are dropped on every close, accepted or not; the next showEvent reads them again.
    m_modell->leeren();
    QDialog::done(r);
}

void TfrmTabMatchcode::laden()
{
    m_letzteSuche = m_edtSuche->text();
    // The reader captures copies of the table name and the search text, so a later edit of the
    // field does not change what lesen reads until laden runs again. m_letzteSuche also lets
    // eventFilter skip a reload when the text is unchanged.
    m_modell->setze_leser(
        [tabelle = m_tabelle, suche = m_letzteSuche] { return std::optional(tabpos_liste(tabelle, suche)); });
    m_modell->lesen();
    if (m_modell->rowCount() > 0)
        m_grid->selectRow(0);
}

void TfrmTabMatchcode::uebernehmen()
{
    const QModelIndex i = m_grid->currentIndex();
    // Without a current index the first row is taken. With an empty model, row 0 is not below
    // rowCount 0, so the choice stays empty but the dialog is still accepted.
    const int zeile = i.isValid() ? i.row() : 0;
    if (zeile < m_modell->rowCount())
        m_gewaehlt = m_modell->zeile(zeile).schluessel;
    else
        m_gewaehlt.reset();
    accept();
}

bool TfrmTabMatchcode::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        const bool enter = taste == Qt::Key_Return || taste == Qt::Key_Enter;
        if (obj == m_grid && enter) {
            uebernehmen();
            // The Enter is consumed, so nothing else acts on it after the row is taken.
            return true;
        }
        if (obj == m_edtSuche && enter) {
            laden();
            m_grid->setFocus();
            return true;
        }
    }
    // Leaving the search field selects again, unless it did not change.
    if (obj == m_edtSuche && e->type() == QEvent::FocusOut && m_edtSuche->text() != m_letzteSuche)
        laden();
    return QDialog::eventFilter(obj, e);
}

} // namespace obi
