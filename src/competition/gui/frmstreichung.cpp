/*
 * Withdraws one participant, found by start number, from the bout list. daten_lesen loads the
 * participant through streichung_lesen into read-only fields, leaving only the status code
 * editable. check_zusammen runs streichung_pruefen and writes back the normalised code and its
 * description; it runs on open, on Enter, after Abbrechen and before saving. speichern stores the
 * code with streichung_speichern and accepts only when that succeeds; Beenden rejects. F4 or a
 * double click in the status field opens the Streichungen match-code list.
 */
#include "frmstreichung.h"

#include "core/gui/auswahlfeld.h"
#include "core/gui/bausteine.h"

#include "core/datenbank.h"
#include "core/gui/matchcode.h"
#include "core/meldungen.h"
#include "core/zustand.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace obi {

TfrmStreichung::TfrmStreichung(const QString &stnr, QWidget *parent)
    : QDialog(parent)
    , m_stnr(stnr)
{
    setObjectName(QStringLiteral("frmStreichung"));
    setWindowTitle(QStringLiteral("OBITRACK - Judoka aus Wettkampfliste streichen"));

    m_edtAKID = anzeigefeld(this, "edtAKID");
    m_edtGEWK = anzeigefeld(this, "edtGEWK");
    m_edtNAME = anzeigefeld(this, "edtNAME");
    m_edtVNAM = anzeigefeld(this, "edtVNAM");
    m_edtVENAME = anzeigefeld(this, "edtVENAME");
    m_edtVEVERB = anzeigefeld(this, "edtVEVERB");
    m_edtVENAME->setEnabled(false);
    m_edtVEVERB->setEnabled(false);

    m_edtSTAT = eingabefeld(this, "edtSTAT");
    m_edtSTAT->setMaxLength(10);
    auswahlfeld_einrichten(m_edtSTAT);
    // The dialog filters its own status field to catch F4 and double clicks.
    m_edtSTAT->installEventFilter(this);
    m_lblSTAT = new QLabel(this);
    m_lblSTAT->setObjectName(QStringLiteral("lblSTAT"));
    m_lblSTAT->setMinimumWidth(200);

    // The remark is shown for information; this window stores only the code,
    // so it cannot be edited here (a typed remark would be lost).
    m_edtTEXT = eingabefeld(this, "edtTEXT");
    m_edtTEXT->setReadOnly(true);

    // Enter belongs to the status field (it checks), never to a button.
    m_btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"), false);
    m_btnSpeichern = knopf(this, "btnSpeichern", QStringLiteral("&Speichern"), false);
    m_btnAbbrechen = knopf(this, "btnAbbrechen", QStringLiteral("&Abbrechen"), false);

    auto paar = [](QWidget *a, QWidget *b, int sa, int sb) {
        auto *h = new QHBoxLayout;
        h->addWidget(a, sa);
        h->addWidget(b, sb);
        return h;
    };
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Altersklasse"), m_edtAKID);
    form->addRow(QStringLiteral("Gewichtsklasse"), m_edtGEWK);
    form->addRow(QStringLiteral("Name, Vorname"), paar(m_edtNAME, m_edtVNAM, 1, 1));
    form->addRow(QStringLiteral("Verein, Verband"), paar(m_edtVENAME, m_edtVEVERB, 3, 1));
    form->addRow(QStringLiteral("Status"), paar(m_edtSTAT, m_lblSTAT, 1, 3));
    form->addRow(QStringLiteral("Bemerkung"), m_edtTEXT);

    auto *knoepfe = knopfleiste({m_btnBeenden}, {m_btnSpeichern, m_btnAbbrechen});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(knoepfe);
    setMinimumWidth(560);

    tabfolge({m_edtSTAT, m_edtTEXT, m_btnSpeichern, m_btnAbbrechen, m_btnBeenden});

    // Enter checks only when a participant was loaded, so a missing participant shows no further
    // messages.
    connect(m_edtSTAT, &QLineEdit::returnPressed, this, [this] {
        if (m_gefunden)
            check_zusammen();
    });
    connect(m_btnSpeichern, &QPushButton::clicked, this, &TfrmStreichung::speichern);
    connect(m_btnAbbrechen, &QPushButton::clicked, this, &TfrmStreichung::abbrechen);
    connect(m_btnBeenden, &QPushButton::clicked, this, &QDialog::reject);

    daten_lesen();
    if (m_gefunden)
        check_zusammen();
    m_edtSTAT->setFocus();
}

void TfrmStreichung::daten_lesen()
{
    const auto s = streichung_lesen(aktueller_wettkampf_nr(), m_stnr);
    m_gefunden = s.has_value();
    // The default value clears every field when the participant is not found.
    m_starter = s.value_or(StreichungStarter {});
    m_edtAKID->setText(m_starter.akid);
    m_edtGEWK->setText(m_starter.gewk);
    m_edtNAME->setText(m_starter.name);
    m_edtVNAM->setText(m_starter.vnam);
    m_edtVENAME->setText(m_starter.vename);
    m_edtVEVERB->setText(m_starter.veverb);
    m_edtSTAT->setText(m_gefunden ? m_starter.stat : QString());
    m_edtTEXT->setText(m_starter.text);
    m_lblSTAT->clear();
    // Without a participant, only Beenden remains active.
    m_btnSpeichern->setEnabled(m_gefunden);
    m_btnAbbrechen->setEnabled(m_gefunden);
    if (!m_gefunden)
        zeige_meldung(0);
}

bool TfrmStreichung::check_zusammen()
{
    const StreichungPruefung p = streichung_pruefen(aktueller_wettkampf_nr(), m_starter, m_edtSTAT->text());
    // The code and description are written back even when the check fails.
    m_edtSTAT->setText(p.code);
    m_lblSTAT->setText(p.bezeichnung);
    if (p.meldung == 0)
        return true;
    zeige_meldung(p.meldung);
    // Only message 21005 puts focus back in the status field with the text selected; other
    // messages leave focus where it is.
    if (p.meldung == 21005) {
        m_edtSTAT->setFocus();
        m_edtSTAT->selectAll();
    }
    return false;
}

void TfrmStreichung::speichern()
{
    if (!m_gefunden || !check_zusammen())
        return;
    // Saves under the loaded record's stnr. A failed save writes back the returned code as well.
    const StreichungErgebnis e = streichung_speichern(aktueller_wettkampf_nr(), m_starter.stnr, m_edtSTAT->text());
    m_edtSTAT->setText(e.code);
    if (e.meldung != 0) {
        // Nothing was stored: the window stays open with the code typed.
        zeige_meldung(e.meldung);
        m_edtSTAT->setFocus();
        return;
    }
    accept();
}

void TfrmStreichung::abbrechen()
{
    // Discards the typed code by reading the stored record again and checking it.
    daten_lesen();
    if (m_gefunden)
        check_zusammen();
    m_edtSTAT->setFocus();
}

void TfrmStreichung::auswahl()
{
    // A cancelled or empty choice leaves the field unchanged, though focus still returns to it.
    const QString schluessel = get_matchcode(QStringLiteral("Streichungen"), this).value_or(QString());
    m_edtSTAT->setFocus();
    if (schluessel.isEmpty())
        return;
    m_edtSTAT->setText(schluessel);
    // The label shows the table's description, or is cleared if no record with that key exists.
    m_lblSTAT->setText(dm().get_tabsatz(QStringLiteral("Streichungen"), schluessel) ? dm().tabsatz().tab_bezeichnung
                                                                                    : QString());
}

bool TfrmStreichung::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_edtSTAT) {
        // Unlike the overview, only F4 without a modifier opens the list.
        const bool f4 = e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4
            && static_cast<QKeyEvent *>(e)->modifiers() == Qt::NoModifier;
        if (f4 || e->type() == QEvent::MouseButtonDblClick) {
            auswahl();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

} // namespace obi
