/*
 * Imports a transfer file. On the first show it opens the file dialog, reads the whole file and
 * passes its contents and the target to transfer_importieren, which logs into the list. With no
 * target given, the imported tournament becomes the current one afterwards.
 */
#include "frmimportwettkampf.h"

#include "dateidialog.h"

#include "core/datenbank.h"
#include "core/gui/bausteine.h"
#include "core/meldungen.h"
#include "core/zustand.h"
#include "exchange/textdatei.h"
#include "exchange/transferdatei.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace obi {

TfrmImportWettkampf::TfrmImportWettkampf(QWidget *parent, int ziel)
    : QDialog(parent)
    , m_ziel(ziel > 0 ? ziel : 0)
{
    setObjectName(QStringLiteral("frmImportWettkampf"));
    setWindowTitle(QStringLiteral("OBITRACK - Import Wettkampf"));

    m_lstProtokoll = new QListWidget(this);
    m_lstProtokoll->setObjectName(QStringLiteral("lstProtokoll"));
    m_lstProtokoll->setSelectionMode(QAbstractItemView::NoSelection);
    m_btnVerlassen = knopf(this, "btnVerlassen", QStringLiteral("&Verlassen"));
    connect(m_btnVerlassen, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lstProtokoll);
    layout->addLayout(knopfleiste({}, {m_btnVerlassen}));
    resize(780, 420);
}

void TfrmImportWettkampf::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // m_gestartet makes sure only the first show opens the dialog.
    if (m_gestartet)
        return;
    m_gestartet = true;
    // After the window is on screen, so the dialog opens over it.
    QTimer::singleShot(0, this, &TfrmImportWettkampf::starten);
}

void TfrmImportWettkampf::starten()
{
    const QString pfad
        = oeffnen_dialog(this, QStringLiteral("Import"),
                         {{QStringLiteral("Obitrack"), QStringLiteral("ob4")}, {QStringLiteral("alle Dateien"), {}}});
    if (pfad.isEmpty()) {
        // Cancelling shows 303 and leaves the window open with an empty protocol.
        zeige_meldung(303);
        return;
    }
    importieren(pfad);
}

bool TfrmImportWettkampf::importieren(const QString &pfad)
{
    m_lstProtokoll->clear();
    QByteArray inhalt;
    QString fehler;
    // A read failure is written to the list before 303, so the reason remains visible after the
    // message.
    if (!datei_lesen(pfad, inhalt, &fehler)) {
        m_lstProtokoll->addItem(QStringLiteral("Datei %1 kann nicht gelesen werden: %2").arg(pfad, fehler));
        zeige_meldung(303);
        return false;
    }
    Protokoll protokoll([this](const QString &zeile) {
        m_lstProtokoll->addItem(zeile);
        m_lstProtokoll->scrollToBottom();
    });
    // The wait cursor covers only the import. No return lies between set and restore, so the
    // cursor is restored after both outcomes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TransferImport e = transfer_importieren(dm(), inhalt, m_ziel, protokoll);
    QApplication::restoreOverrideCursor();
    if (!e.ok) {
        zeige_meldung(19905);
        return false;
    }
    if (m_ziel == 0) {
        // With target 0 the imported tournament number becomes current, and its name is read again
        // from the database through get_WKName.
        zustand().aktueller_wettkampf = QString::number(e.wettkampf);
        zustand().aktueller_wettkampfname = dm().get_WKName(zustand().aktueller_wettkampf);
    }
    zeige_meldung(104);
    return true;
}

} // namespace obi
