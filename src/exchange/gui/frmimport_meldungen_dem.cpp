/*
 * A modal form takes a file, an age class and an optional lot range to delete. import_starten
 * checks the age class, reads the whole file and passes a DemAuftrag to dem_importieren, together
 * with a class picker and a confirmation callback. While the import runs, the wait indication from
 * the Wartehinweis set by setze_wartehinweis is on. It is switched off around each question and
 * each class choice, so the user can answer. The event filter turns F4 or a double click in the
 * file field or the age-class field into the matching picker.
 */
#include "frmimport_meldungen_dem.h"

#include "exchange/gui/dateidialog.h"
#include "exchange/gui/importwarten.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/gui/auswahlfeld.h"
#include "core/gui/bausteine.h"
#include "core/meldungen.h"
#include "core/zustand.h"
#include "setup/gui/klassenwahl.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace obi {

namespace {

// The weight-class picker of an unknown class, with the wait indication
// off while it is open.
class WartendeKlassenwahl : public Klassenwahl
{
public:
    WartendeKlassenwahl(QWidget *eltern, Importwarten &warten)
        : Klassenwahl(eltern)
        , m_warten(warten)
    {
    }
    // The base picker's result is returned unchanged. Only the wait indication is switched off
    // while it is open and on again afterwards.
    std::optional<QString> gewichtsklasse_waehlen(const QString &akid, const QString &filter) override
    {
        m_warten.aus();
        auto gewk = Klassenwahl::gewichtsklasse_waehlen(akid, filter);
        m_warten.an();
        return gewk;
    }

private:
    // A reference, so the Importwarten must outlive this picker. In import_starten both live in
    // the same block, with warten declared first and therefore destroyed last.
    Importwarten &m_warten;
};

} // namespace

TfrmImport_Meldungen_DEM::TfrmImport_Meldungen_DEM(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImport_Meldungen_DEM"));
    setWindowTitle(QStringLiteral("OBITRACK - Import Meldungen (DEM)"));
    setModal(true);

    m_edtfn = auswahlfeld_einrichten(eingabefeld(this, "edtfn"));
    m_edtAKID = auswahlfeld_einrichten(eingabefeld(this, "edtAKID"));
    spaltenlaenge_setzen(m_edtAKID, "klassen", "AKAKID");
    m_chkLoeschen = new QCheckBox(QStringLiteral("Sätze &löschen"), this);
    m_chkLoeschen->setObjectName(QStringLiteral("chkLoeschen"));
    m_edtLosVon = eingabefeld(this, "edtLosVon", 9);
    m_edtLosBis = eingabefeld(this, "edtLosBis", 9);
    // Accepts whole numbers from 0 to 999999999. An empty field is still possible and reaches the
    // order as an empty string.
    for (QLineEdit *f : {m_edtLosVon, m_edtLosBis})
        f->setValidator(new QIntValidator(0, 999999999, f));
    m_memProtokoll = new QPlainTextEdit(this);
    m_memProtokoll->setObjectName(QStringLiteral("memProtokoll"));
    m_memProtokoll->setReadOnly(true);
    m_memProtokoll->setPlainText(QStringLiteral("Willkommen zum Import ...."));
    m_btnGO = knopf(this, "btnGO", QStringLiteral("&Import Starten"), false);
    m_btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"), false);
    // The filter catches F4 and double clicks in these two fields only.
    for (QLineEdit *f : {m_edtfn, m_edtAKID})
        f->installEventFilter(this);

    auto *kopf = new QGridLayout;
    kopf->addWidget(beschriftung(this, QStringLiteral("&Dateiname"), m_edtfn), 0, 0);
    kopf->addWidget(m_edtfn, 0, 1, 1, 4);
    kopf->addWidget(beschriftung(this, QStringLiteral("&Altersklasse"), m_edtAKID), 1, 0);
    kopf->addWidget(m_edtAKID, 1, 1);
    kopf->addWidget(m_chkLoeschen, 2, 0);
    kopf->addWidget(beschriftung(this, QStringLiteral("Löschen Starter über Losnummer &von .. bis "), m_edtLosVon), 2,
                    1);
    kopf->addWidget(m_edtLosVon, 2, 2);
    kopf->addWidget(m_edtLosBis, 2, 3);
    kopf->setColumnStretch(4, 1);

    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(kopf);
    haupt->addWidget(beschriftung(this, QStringLiteral("&Protokoll "), m_memProtokoll));
    haupt->addWidget(m_memProtokoll, 1);
    haupt->addLayout(knopfleiste({m_btnGO}, {m_btnBeenden}));
    resize(760, 520);
    tabfolge({m_edtfn, m_edtAKID, m_chkLoeschen, m_edtLosVon, m_edtLosBis, m_btnGO, m_btnBeenden});

    connect(m_chkLoeschen, &QCheckBox::toggled, this, &TfrmImport_Meldungen_DEM::loeschen_umschalten);
    connect(m_btnGO, &QPushButton::clicked, this, &TfrmImport_Meldungen_DEM::import_starten);
    connect(m_btnBeenden, &QPushButton::clicked, this, &QDialog::accept);
    // Called once so that the range fields start disabled, matching the unchecked box.
    loeschen_umschalten();
    m_edtfn->setFocus();
}

TfrmImport_Meldungen_DEM::~TfrmImport_Meldungen_DEM()
{
    // Removed here, before the base class destroys the child fields, so their events no longer
    // reach this object's eventFilter.
    m_edtfn->removeEventFilter(this);
    m_edtAKID->removeEventFilter(this);
}

// The range only counts with "Sätze löschen".
void TfrmImport_Meldungen_DEM::loeschen_umschalten()
{
    m_edtLosVon->setEnabled(m_chkLoeschen->isChecked());
    m_edtLosBis->setEnabled(m_chkLoeschen->isChecked());
}

void TfrmImport_Meldungen_DEM::datei_waehlen()
{
    const QString pfad = oeffnen_dialog(this, QStringLiteral("Dateiname"),
                                        {{QStringLiteral("CSV-Dateien"), QStringLiteral("csv")},
                                         {QStringLiteral("Text-Dateien"), QStringLiteral("txt")},
                                         {QStringLiteral("Alle Dateien"), {}}});
    if (!pfad.isEmpty())
        m_edtfn->setText(pfad);
}

bool TfrmImport_Meldungen_DEM::import_starten()
{
    const int wk = aktueller_wettkampf_nr();
    QString akid = trim_rechts(m_edtAKID->text());
    // A plain Klassenwahl is enough here, because the wait indication is not yet on.
    Klassenwahl hilfe(this);
    // An empty age class or one that pruefen_altersklasse rejects shows 31002. The field text is
    // then selected so it can be typed over.
    if (akid.isEmpty() || !pruefen_altersklasse(dm(), wk, akid, &hilfe)) {
        zeige_meldung(31002);
        m_edtAKID->setFocus();
        m_edtAKID->selectAll();
        return false;
    }
    text_setzen(m_edtAKID, akid);
    // An empty file field opens the open dialog. Cancelling it leaves the field empty, and the
    // import returns false without a message.
    if (m_edtfn->text().trimmed().isEmpty())
        datei_waehlen();
    const QString pfad = m_edtfn->text().trimmed();
    if (pfad.isEmpty())
        return false;

    m_memProtokoll->clear();
    Protokoll protokoll([this](const QString &zeile) { m_memProtokoll->appendPlainText(zeile); });
    // The whole file is read before anything is deleted: an unreadable file
    // leaves the earlier import in place.
    QString fehler;
    // Reading finishes before dem_importieren can delete anything.
    const auto zeilen = textzeilen_lesen(pfad, &fehler);
    if (!zeilen) {
        protokoll.zeile(QStringLiteral("Datei %1 kann nicht gelesen werden: %2").arg(pfad, fehler));
        zeige_meldung(19905, fehler);
        return false;
    }
    DemAuftrag auftrag;
    auftrag.akid = akid;
    auftrag.loeschen = m_chkLoeschen->isChecked();
    // The range fields keep their text when disabled, so these values are passed even when
    // loeschen is false.
    auftrag.los_von = m_edtLosVon->text().trimmed();
    auftrag.los_bis = m_edtLosBis->text().trimmed();
    DemErgebnis e;
    {
        // The block ends the lifetimes of warten and wahl before the result messages below are
        // shown.
        Importwarten warten(m_warten);
        WartendeKlassenwahl wahl(this, warten);
        // Each question from the import switches the wait indication off around frage_ok and back
        // on afterwards.
        const auto bestaetigen = [&warten](const QString &frage) {
            warten.aus();
            const bool ja = frage_ok(frage);
            warten.an();
            return ja;
        };
        // Switched on only after the picker and the callback exist, directly before the import.
        warten.an();
        e = dem_importieren(dm(), wk, auftrag, *zeilen, &wahl, bestaetigen, protokoll);
    }
    if (!e.ok) {
        // The import's own message number is used when it gives one, otherwise the general 19902.
        // Both carry e.fehler as detail.
        if (e.meldung != 0)
            zeige_meldung(e.meldung, e.fehler);
        else
            zeige_meldung(19902, e.fehler);
        return false;
    }
    protokoll.zeile(QStringLiteral("Dateiname: ") + pfad);
    protokoll.zeile(QStringLiteral("Import beendet"));
    return true;
}

bool TfrmImport_Meldungen_DEM::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_edtfn || obj == m_edtAKID) {
        // Only a key press of F4 counts; other keys and events pass through.
        const bool f4 = e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4;
        if (f4 || e->type() == QEvent::MouseButtonDblClick) {
            if (obj == m_edtfn) {
                datei_waehlen();
            } else if (const auto akid = altersklasse_waehlen(this, trim_rechts(m_edtAKID->text()))) {
                m_edtAKID->setText(*akid);
            }
            // Returning true consumes the event, so the field itself does not also handle the F4
            // key or the double click.
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

} // namespace obi
