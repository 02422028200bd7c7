/*
 * A modal picker over the master club list. The filter field is kept in upper case, and each
 * reading replaces both the grid model and m_zeilen with the rows vereinsliste_lesen returns, so
 * row numbers in the grid index m_zeilen directly. Enter, double click or OK copies the current
 * row into m_gewaehlt and accepts the dialog. Cancel, and every new showing, reset it, so
 * gewaehlt() is only set after a choice.
 */
#include "frmmatchcodevereinsliste.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"
#include "core/meldungen.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace obi {

TfrmMatchcode_Vereinsliste::TfrmMatchcode_Vereinsliste(QWidget *parent, const QString &filter)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMatchcode_Vereinsliste"));
    setWindowTitle(QStringLiteral("OBITRACK - Auswahl Verein "));
    setModal(true);

    m_edtAusw = eingabefeld(this, "edtAusw");
    // Normalised the same way lesen does, so the first reading compares equal.
    m_edtAusw->setText(gross_schreiben(trim_rechts(filter)));
    auto *lbl = beschriftung(this, QStringLiteral("Auswahl"), m_edtAusw);

    m_modell = new QStandardItemModel(0, 2, this);
    m_modell->setHorizontalHeaderLabels({QStringLiteral("Verein"), QStringLiteral("Verb.")});
    m_grdSFL = new QTableView(this);
    m_grdSFL->setObjectName(QStringLiteral("grdSFL"));
    m_grdSFL->setModel(m_modell);
    datengrid_einrichten(m_grdSFL);
    m_grdSFL->setColumnWidth(0, 340);

    auto *btnOK = knopf(this, "btnOK", QStringLiteral("&OK"));
    auto *btnAbbrechen = knopf(this, "btnAbbrechen", QStringLiteral("&Abbrechen"));
    // With no auto-default button, Enter is left to eventFilter.
    btnOK->setAutoDefault(false);
    btnAbbrechen->setAutoDefault(false);

    auto *oben = new QHBoxLayout;
    oben->addWidget(lbl);
    oben->addWidget(m_edtAusw, 1);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addWidget(m_grdSFL, 1);
    haupt->addLayout(knopfleiste({}, {btnOK, btnAbbrechen}));
    resize(520, 460);
    tabfolge({m_edtAusw, m_grdSFL, btnOK, btnAbbrechen});

    m_edtAusw->installEventFilter(this);
    m_grdSFL->installEventFilter(this);
    connect(m_grdSFL, &QAbstractItemView::doubleClicked, this, [this] { uebernehmen(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { uebernehmen(); });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] {
        // Cancelling clears any earlier choice, so the caller gets nothing.
        m_gewaehlt.reset();
        reject();
    });
}

void TfrmMatchcode_Vereinsliste::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Each showing starts without a choice and reads the current filter.
    m_gewaehlt.reset();
    lesen();
    m_grdSFL->setFocus();
}

void TfrmMatchcode_Vereinsliste::lesen()
{
    m_edtAusw->setText(gross_schreiben(trim_rechts(m_edtAusw->text())));
    // Remembered so that leaving the filter only reads again when the text has changed.
    m_gelesen = m_edtAusw->text();
    const auto zeilen = vereinsliste_lesen(dm(), m_gelesen);
    // After a read error the grid is still emptied, so it never shows stale rows.
    if (!zeilen)
        zeige_meldung(19902);
    m_zeilen = zeilen.value_or(QVector<Vereinstreffer> {});
    m_modell->removeRows(0, m_modell->rowCount());
    for (const Vereinstreffer &t : std::as_const(m_zeilen))
        m_modell->appendRow({new QStandardItem(t.name), new QStandardItem(t.verband)});
    // The first row is selected so Enter takes it at once. 9901 is shown only when the read worked
    // but found nothing.
    if (m_modell->rowCount() > 0)
        m_grdSFL->setCurrentIndex(m_modell->index(0, 0));
    else if (zeilen)
        zeige_meldung(9901);
}

void TfrmMatchcode_Vereinsliste::uebernehmen()
{
    const QModelIndex i = m_grdSFL->currentIndex();
    // Without a valid row nothing happens and the dialog stays open.
    if (!i.isValid() || i.row() >= m_zeilen.size())
        return;
    m_gewaehlt = m_zeilen.at(i.row());
    accept();
}

bool TfrmMatchcode_Vereinsliste::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        // Enter in the filter reads again; Enter anywhere else takes the current row. Returning
        // true swallows the key.
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            if (obj == m_edtAusw)
                lesen();
            else
                uebernehmen();
            return true;
        }
    }
    // Leaving the filter reads with it, unless the window is being cancelled.
    if (obj == m_edtAusw && e->type() == QEvent::FocusOut && verlassen_im_fenster(static_cast<QFocusEvent *>(e))) {
        // During the focus-out, focusWidget is already the widget that gets the focus, which shows
        // whether the user is moving to cancel.
        auto *ziel = qobject_cast<QPushButton *>(QApplication::focusWidget());
        const bool abbruch = ziel && ziel->objectName() == QStringLiteral("btnAbbrechen");
        if (!abbruch && gross_schreiben(trim_rechts(m_edtAusw->text())) != m_gelesen)
            lesen();
    }
    return QDialog::eventFilter(obj, e);
}

std::optional<Vereinstreffer> vereinsliste_waehlen(QWidget *eltern, const QString &filter)
{
    TfrmMatchcode_Vereinsliste dlg(eltern, filter);
    // The exec result is not needed: m_gewaehlt is set only through uebernehmen.
    dlg.exec();
    return dlg.gewaehlt();
}

} // namespace obi
