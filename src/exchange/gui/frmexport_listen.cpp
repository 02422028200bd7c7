/*
 * Reads from three check boxes which parts of the current tournament to export. starten checks
 * that selection, asks for a file, confirms an overwrite and calls wettkampflisten_exportieren
 * with a Protokoll that appends to the list. The file format follows the extension of the chosen
 * path. A failure shows the reason as an error message. A success is visible only through the
 * protocol lines the export writes.
 */
#include "frmexport_listen.h"

#include "dateidialog.h"

#include "core/datenbank.h"
#include "core/gui/bausteine.h"
#include "core/meldungen.h"
#include "core/zustand.h"
#include "exchange/listenexport.h"
#include "exchange/textdatei.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace obi {

TfrmExport_listen::TfrmExport_listen(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExport_listen"));
    setWindowTitle(QStringLiteral("OBITRACK - Export Wettkampflisten"));

    auto *daten = new QGroupBox(QStringLiteral("Daten"), this);
    m_chkVerband = new QCheckBox(QStringLiteral("Tabelle (Verband)"), daten);
    m_chkVerband->setObjectName(QStringLiteral("chkVerband"));
    m_chkStarter = new QCheckBox(QStringLiteral("Starter"), daten);
    m_chkStarter->setObjectName(QStringLiteral("chkStarter"));
    m_chkWettkampfliste = new QCheckBox(QStringLiteral("Wettkampfliste"), daten);
    m_chkWettkampfliste->setObjectName(QStringLiteral("chkWettkampfliste"));
    // The dialog opens with one part already selected.
    m_chkWettkampfliste->setChecked(true);
    auto *kaesten = new QVBoxLayout(daten);
    kaesten->addWidget(m_chkVerband);
    kaesten->addWidget(m_chkStarter);
    kaesten->addWidget(m_chkWettkampfliste);

    m_lstProtokoll = new QListWidget(this);
    m_lstProtokoll->setObjectName(QStringLiteral("lstProtokoll"));
    m_lstProtokoll->setSelectionMode(QAbstractItemView::NoSelection);
    // This line stays until the first start clears the list.
    m_lstProtokoll->addItem(QStringLiteral("Willkommen zum Export ...."));

    m_btnStart = knopf(this, "btnStart", QStringLiteral("Export Starten"));
    m_btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"));
    connect(m_btnStart, &QPushButton::clicked, this, &TfrmExport_listen::starten);
    connect(m_btnBeenden, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(daten);
    layout->addWidget(beschriftung(this, QStringLiteral("Protokoll "), m_lstProtokoll));
    layout->addWidget(m_lstProtokoll, 1);
    layout->addLayout(knopfleiste({m_btnStart}, {m_btnBeenden}));
    tabfolge({m_chkVerband, m_chkStarter, m_chkWettkampfliste, m_btnStart, m_btnBeenden});
    resize(520, 460);
}

void TfrmExport_listen::protokoll(const QString &zeile)
{
    m_lstProtokoll->addItem(zeile);
    m_lstProtokoll->scrollToBottom();
}

void TfrmExport_listen::starten()
{
    const ListenAuswahl auswahl {m_chkVerband->isChecked(), m_chkStarter->isChecked(),
                                 m_chkWettkampfliste->isChecked()};
    // A selection that listen_auswahl_gueltig rejects stops with 31048 before the list is cleared
    // or a dialog opens.
    if (!listen_auswahl_gueltig(auswahl)) {
        zeige_meldung(31048);
        return;
    }
    // The list is cleared before the save dialog, so even a cancelled dialog leaves it empty.
    m_lstProtokoll->clear();
    const QString pfad = speichern_dialog(this, QStringLiteral("Export"),
                                          {{QStringLiteral("Obitrack"), QStringLiteral("obw")},
                                           {QStringLiteral("CSV (UTF-8)"), QStringLiteral("csv")},
                                           {QStringLiteral("Excel-Arbeitsmappe"), QStringLiteral("xlsx")},
                                           {QStringLiteral("Alle Dateien"), {}}});
    if (pfad.isEmpty())
        return;
    // Existence is checked before the confirmation, so that after a yes the protocol can note that
    // the file is being replaced.
    const bool vorhanden = QFileInfo::exists(pfad);
    if (!ueberschreiben_bestaetigt(pfad))
        return;
    if (vorhanden)
        protokoll(QStringLiteral("Datei wird überschrieben"));

    Protokoll p([this](const QString &zeile) { protokoll(zeile); });
    // The wait cursor covers only the export call. No return lies between set and restore, so the
    // cursor is restored after both outcomes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString fehler;
    const bool ok = wettkampflisten_exportieren(dm(), aktueller_wettkampf_nr(), auswahl, pfad,
                                                export_format_aus_dateiname(pfad), p, &fehler);
    QApplication::restoreOverrideCursor();
    // Only the failure case shows a message box, carrying the reason from fehler.
    if (!ok)
        zeige_text(QStringLiteral("Export abgebrochen, nichts geschrieben: ") + fehler, QStringLiteral("F"));
}

} // namespace obi
