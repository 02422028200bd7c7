/*
 * Dialog that asks for one start number and checks it against the current tournament before
 * accepting it. ok validates the text, stores the number and closes. reject and every new showing
 * reset the number to 0, so callers read stnr() after exec.
 */
#include "frmeingabestnr.h"

#include "core/datenbank.h"
#include "core/gui/bausteine.h"
#include "core/meldungen.h"
#include "core/zustand.h"
#include "register/teilnehmer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace obi {

TfrmEingabe_STNR::TfrmEingabe_STNR(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEingabe_STNR"));
    setWindowTitle(QStringLiteral("OBITRACK"));
    auto *label = new QLabel(QStringLiteral("Eingabe Start-Nr."), this);
    m_edtSTNR = eingabefeld(this, "edtSTNR");
    label->setBuddy(m_edtSTNR);
    m_btnOK = knopf(this, "btnOK", QStringLiteral("&OK"));
    m_btnAbbrechen = knopf(this, "btnAbbrechen", QStringLiteral("&Abbrechen"));
    // Enter in the field (a scanner ends with it) acts as OK.
    m_btnOK->setDefault(true);
    m_btnOK->setAutoDefault(true);
    m_btnAbbrechen->setAutoDefault(false);

    auto *knoepfe = knopfleiste({}, {m_btnOK, m_btnAbbrechen});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edtSTNR);
    layout->addLayout(knoepfe);
    setTabOrder(m_edtSTNR, m_btnOK);
    setTabOrder(m_btnOK, m_btnAbbrechen);

    connect(m_btnOK, &QPushButton::clicked, this, &TfrmEingabe_STNR::ok);
    connect(m_btnAbbrechen, &QPushButton::clicked, this, &TfrmEingabe_STNR::reject);
}

// The dialog is cleared on every show, so a reused dialog starts empty and stnr() never reports an
// earlier result. The focus is set after the base handler so the field gets it once visible.
void TfrmEingabe_STNR::showEvent(QShowEvent *e)
{
    m_edtSTNR->clear();
    m_stnr = 0;
    QDialog::showEvent(e);
    m_edtSTNR->setFocus();
}

// stnr_eingabe_pruefen returns 0 when the text is accepted and fills stnr. Any other value is a
// message number; it is shown while the dialog stays open with the text selected.
void TfrmEingabe_STNR::ok()
{
    int stnr = 0;
    const int meldung = stnr_eingabe_pruefen(dm(), aktueller_wettkampf_nr(), m_edtSTNR->text(), stnr);
    if (meldung != 0) {
        zeige_meldung(meldung);
        m_edtSTNR->setFocus();
        m_edtSTNR->selectAll();
        return;
    }
    m_stnr = stnr;
    accept();
}

// Escape, the close box and Abbrechen all end here, so a cancelled dialog reports 0.
void TfrmEingabe_STNR::reject()
{
    m_stnr = 0;
    QDialog::reject();
}

} // namespace obi
