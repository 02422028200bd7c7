/*
 * Lists the running fight's events from an Anzeigetafel and lets the operator take one back. Each
 * row keeps its event number in Qt::UserRole and its taken-back flag in UserRole + 1. The
 * take-back button is enabled only for a selected row that is not yet taken back. After a
 * take-back the list is rebuilt from the board and the same row is selected again.
 */
#include "scoreboard/gui/frmanzeigeereignisse.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace obi {

TfrmAnzeigeEreignisse::TfrmAnzeigeEreignisse(Anzeigetafel &tafel, QWidget *parent)
    : QDialog(parent)
    , m_tafel(tafel)
{
    setObjectName(QStringLiteral("TfrmAnzeigeEreignisse"));
    setWindowTitle(QStringLiteral("OBITRACK - Ereignisse des Kampfes"));
    m_liste = new QListWidget(this);
    m_liste->setObjectName(QStringLiteral("lstEreignisse"));
    m_zurueck = new QPushButton(QStringLiteral("&Zurücknehmen"), this);
    m_zurueck->setObjectName(QStringLiteral("btnZuruecknehmen"));
    auto *schliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    schliessen->setObjectName(QStringLiteral("btnSchliessen"));
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(m_zurueck);
    knoepfe->addWidget(schliessen);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_liste);
    l->addLayout(knoepfe);
    resize(520, 420);
    connect(m_zurueck, &QPushButton::clicked, this, &TfrmAnzeigeEreignisse::zuruecknehmen);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_liste, &QListWidget::currentRowChanged, this, [this] {
        const QListWidgetItem *i = m_liste->currentItem();
        // Re-checked on every selection change, from the flag stored on the row.
        m_zurueck->setEnabled(i && !i->data(Qt::UserRole + 1).toBool());
    });
    liste_fuellen();
}

void TfrmAnzeigeEreignisse::liste_fuellen()
{
    m_liste->clear();
    for (const Ereignis &e : m_tafel.ereignisse()) {
        QString text
            = QString::number(e.nr) + QStringLiteral(".  ") + zeit_als_text(e.sekunden) + QStringLiteral("  ") + e.text;
        if (e.zurueckgenommen)
            text += QStringLiteral("  (zurückgenommen)");
        auto *i = new QListWidgetItem(text, m_liste);
        i->setData(Qt::UserRole, e.nr);
        i->setData(Qt::UserRole + 1, e.zurueckgenommen);
    }
    // Selects the newest event, so a take-back defaults to the last one. An empty list gives row
    // −1, which selects nothing and disables the button.
    m_liste->setCurrentRow(m_liste->count() - 1);
    m_zurueck->setEnabled(m_liste->currentItem() && !m_liste->currentItem()->data(Qt::UserRole + 1).toBool());
}

void TfrmAnzeigeEreignisse::zuruecknehmen()
{
    const QListWidgetItem *i = m_liste->currentItem();
    if (!i)
        return;
    const int zeile = m_liste->currentRow();
    // The board is addressed by the stored event number, not by the list row.
    m_tafel.zuruecknehmen(i->data(Qt::UserRole).toInt());
    liste_fuellen();
    // The rebuild moved the selection to the last row; this restores the row, and the selection
    // change updates the button.
    m_liste->setCurrentRow(zeile);
}

} // namespace obi
