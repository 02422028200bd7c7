/*
 * Builds the shared picker window: a filter field, a grid of QStringList rows, and OK and
 * Abbrechen buttons. Each time the window is shown, the filter is reset to the preset and the
 * choice is cleared. The derived picker gets its beim_oeffnen call, and then the grid is read
 * through its zeilen for the normalised filter. Pressing Return in the filter field rereads the
 * grid. Return in the grid, a double click or OK takes the current row's first column and accepts;
 * Abbrechen clears the choice and rejects.
 */
#include "klassenauswahldialog.h"

#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"

#include "core/meldungen.h"
#include "core/tabellenmodell.h"
#include "setup/klassenauswahl.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace obi {

KlassenauswahlDialog::KlassenauswahlDialog(QWidget *parent, const QString &vorgabe, const QStringList &spalten,
                                           QList<int> rechts, int breite, Aenderungen folgt)
    : QDialog(parent)
    , m_vorgabe(vorgabe)
{
    setModal(true);

    m_edtAusw = eingabefeld(this, "edtAusw");
    auto *lbl = new QLabel(QStringLiteral("Auswahl"), this);
    lbl->setBuddy(m_edtAusw);

    // A row is the texts of its columns; the first is the key handed back.
    using Spalte = Tabellenmodell<QStringList>::Spalte;
    QVector<Spalte> s;
    // Column i shows field i of a row, and a missing field shows as empty text; an index listed in
    // rechts right-aligns that column, so rechts {2} right-aligns only the third.
    for (int i = 0; i < spalten.size(); ++i)
        s.append(Spalte {i, spalten.at(i), [i](const QStringList &z) { return z.value(i); },
                         rechts.contains(i) ? rechtsbuendig : Qt::AlignLeft | Qt::AlignVCenter});
    m_modell = new Tabellenmodell<QStringList>(s);
    m_modell->setze_schluessel([](const QStringList &z) { return z.value(0); });
    m_modell->folgen(folgt);
    m_grdSFL = datengrid_anlegen(this, "grdSFL", m_modell);

    auto *btnOK = knopf(this, "btnOK", QStringLiteral("&OK"));
    auto *btnAbbrechen = knopf(this, "btnAbbrechen", QStringLiteral("&Abbrechen"));

    auto *oben = new QHBoxLayout;
    oben->addWidget(lbl);
    oben->addWidget(m_edtAusw, 1);
    auto *unten = knopfleiste({}, {btnOK, btnAbbrechen});
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addWidget(m_grdSFL, 1);
    haupt->addLayout(unten);
    resize(breite, 420);

    tabfolge({m_edtAusw, m_grdSFL, btnOK, btnAbbrechen});

    // The dialog filters events for the field, the grid and itself, so it sees its own Show and
    // catches Return before either widget acts on it.
    m_edtAusw->installEventFilter(this);
    m_grdSFL->installEventFilter(this);
    installEventFilter(this);
    connect(m_grdSFL, &QAbstractItemView::doubleClicked, this, [this] { uebernehmen(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { uebernehmen(); });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] {
        m_gewaehlt.reset();
        reject();
    });
}

void KlassenauswahlDialog::lesen()
{
    // The field is overwritten with the trimmed, upper-cased filter so the user sees what was
    // searched; the reader captures that text now, so later typing changes nothing until the next
    // read.
    m_edtAusw->setText(auswahl_filter(m_edtAusw->text()));
    m_modell->setze_leser([this, filter = m_edtAusw->text()] { return zeilen(filter); });
    if (!m_modell->lesen())
        zeige_meldung(19902);
    if (m_modell->rowCount() > 0)
        m_grdSFL->setCurrentIndex(m_modell->index(0, 0));
}

void KlassenauswahlDialog::uebernehmen()
{
    const QModelIndex i = m_grdSFL->currentIndex();
    // With no current row, as in an empty grid, OK and Return do nothing and the window stays
    // open.
    if (!i.isValid())
        return;
    m_gewaehlt = m_modell->zeile(i.row()).value(0);
    accept();
}

bool KlassenauswahlDialog::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == this) {
        if (e->type() == QEvent::Show) {
            beim_oeffnen();
            m_edtAusw->setText(m_vorgabe);
            m_gewaehlt.reset();
            lesen();
            if (m_modell->rowCount() == 0)
                zeige_meldung(9901);
            m_grdSFL->setFocus();
        }
        // Events on the dialog itself are never consumed, so the Show still reaches Qt.
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            if (obj == m_edtAusw)
                lesen();
            else
                uebernehmen();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

} // namespace obi
