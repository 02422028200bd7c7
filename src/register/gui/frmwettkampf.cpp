/*
 * Creates a new tournament or edits the current one. The mode is fixed once in the constructor:
 * creating when aktueller_wettkampf_nr() is 0, editing otherwise. laden fills the fields, either
 * from the defaults or from the stored row. speichern runs check_zusammen("*"), writes the row
 * and, when creating, puts the new number and name into zustand() before accepting. Leaving
 * Bezeichnung, Datum or Startgeld also checks that field, deferred by a zero timer from the event
 * filter. m_pruefeAus suppresses these checks while a message box, the calendar or a save holds
 * the focus, and once the dialog is closing.
 */
#include "frmwettkampf.h"

#include "core/gui/bausteine.h"
#include "frmgetdate.h"

#include "core/basis.h"
#include "core/meldungen.h"
#include "core/zustand.h"
#include "register/wettkampf.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace obi {

TfrmWettkampf::TfrmWettkampf(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWettkampf"));
    // Decided once here; a change of the current tournament while the window is open does not
    // switch the mode.
    m_neu = aktueller_wettkampf_nr() == 0;
    setWindowTitle(m_neu ? QStringLiteral("OBITRACK - Wettkampf anlegen")
                         : QStringLiteral("OBITRACK - Stammdaten Wettkampf"));

    m_edtNummer = eingabefeld(this, "edtNummer", 0);
    // Shown only: the number comes from the defaults, the stored row or wettkampf_speichern, never
    // from typing, and the tab order skips it.
    m_edtNummer->setReadOnly(true);
    m_edtNummer->setFocusPolicy(Qt::NoFocus);
    m_edtBez = eingabefeld(this, "edtBezeichnung", 60);
    m_edtDatum = eingabefeld(this, "edtDatum", 10);
    // Yellow marks the fields with a picker (F4 or double-click).
    m_edtDatum->setStyleSheet(QStringLiteral("QLineEdit { background-color: #ffff80; }"));
    m_edtDatum->setToolTip(QStringLiteral("F4 oder Doppelklick: Kalender"));
    m_edtOrt = eingabefeld(this, "edtOrt", 60);
    m_edtLeitung = eingabefeld(this, "edtLeitung", 60);
    m_edtStartgeld = eingabefeld(this, "edtStartgeld", 20);
    m_edtText = eingabefeld(this, "edtBemerkung", 60);

    m_btnSpeichern = knopf(this, "btnSpeichern", QStringLiteral("&Speichern"));
    m_btnAbbrechen = knopf(this, "btnAbbrechen", QStringLiteral("&Abbrechen"));
    // Enter is handled by the fields themselves (it saves).
    m_btnSpeichern->setAutoDefault(false);
    m_btnAbbrechen->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nummer"), m_edtNummer);
    form->addRow(QStringLiteral("Wettkampf, Bezeichnung"), m_edtBez);
    auto *datumOrt = new QHBoxLayout;
    datumOrt->addWidget(m_edtDatum, 1);
    datumOrt->addWidget(m_edtOrt, 3);
    form->addRow(QStringLiteral("Datum, Ort"), datumOrt);
    form->addRow(QStringLiteral("Sportliche Leitung"), m_edtLeitung);
    form->addRow(QStringLiteral("Startgeld (EUR je Teiln.)"), m_edtStartgeld);
    form->addRow(QStringLiteral("Bemerkung"), m_edtText);

    auto *knoepfe = knopfleiste({}, {m_btnSpeichern, m_btnAbbrechen});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(knoepfe);
    setMinimumWidth(520);

    // Only these six fields save on Enter and pass through the event filter; the read-only number
    // field does neither.
    for (QLineEdit *e : {m_edtBez, m_edtDatum, m_edtOrt, m_edtLeitung, m_edtStartgeld, m_edtText}) {
        connect(e, &QLineEdit::returnPressed, this, &TfrmWettkampf::speichern);
        e->installEventFilter(this);
    }
    tabfolge({m_edtBez, m_edtDatum, m_edtOrt, m_edtLeitung, m_edtStartgeld, m_edtText, m_btnSpeichern, m_btnAbbrechen});

    connect(m_btnSpeichern, &QPushButton::clicked, this, &TfrmWettkampf::speichern);
    connect(m_btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // Runs last, after every field exists, because laden writes into them and may already schedule
    // the dialog's closing.
    laden();
}

void TfrmWettkampf::laden()
{
    WettkampfDaten d;
    if (m_neu) {
        d = wettkampf_vorgabe();
    } else {
        const auto gelesen = wettkampf_lesen(aktueller_wettkampf_nr());
        if (!gelesen) {
            zeige_meldung(9002);
            // Closes as soon as the event loop of exec() or show() runs.
            QTimer::singleShot(0, this, &QDialog::reject);
            m_pruefeAus = true;
            return;
        }
        d = *gelesen;
    }
    m_edtNummer->setText(QString::number(d.nummer));
    m_edtBez->setText(d.bezeichnung);
    m_edtDatum->setText(d.datum);
    m_edtOrt->setText(d.ort);
    m_edtLeitung->setText(d.leitung);
    m_edtStartgeld->setText(d.startgeld);
    m_edtText->setText(d.bemerkung);
    m_edtBez->setFocus();
}

bool TfrmWettkampf::check_zusammen(const QString &feldSchluessel)
{
    WettkampfDaten d;
    d.bezeichnung = m_edtBez->text();
    d.datum = m_edtDatum->text();
    d.startgeld = m_edtStartgeld->text();
    QString fehlerFeld;
    // The same suppression pattern recurs around every call below that can open a window.
    m_pruefeAus = true; // the message box takes the focus; no second check meanwhile
    const bool ok = wettkampf_pruefen(d, feldSchluessel, &fehlerFeld);
    m_pruefeAus = false;
    if (ok) {
        // d.datum is read back only for these keys, so the form wettkampf_pruefen leaves in d
        // replaces the typed date; the other keys never touch the field.
        if (feldSchluessel == u"*" || feldSchluessel == u"DATU")
            m_edtDatum->setText(d.datum);
        return true;
    }
    // Any error key other than BEZ or DATU, including an empty one, sends the focus to Startgeld.
    QLineEdit *zurueck = fehlerFeld == u"BEZ" ? m_edtBez : fehlerFeld == u"DATU" ? m_edtDatum : m_edtStartgeld;
    zurueck->setFocus();
    zurueck->selectAll();
    return false;
}

void TfrmWettkampf::speichern()
{
    if (!check_zusammen(QStringLiteral("*")))
        return;
    WettkampfDaten d;
    // 0 asks for a new number; wettkampf_speichern returns the number it used, and an empty result
    // means failure.
    d.nummer = m_neu ? 0 : aktueller_wettkampf_nr();
    d.bezeichnung = m_edtBez->text();
    d.datum = m_edtDatum->text();
    d.ort = m_edtOrt->text();
    d.leitung = m_edtLeitung->text();
    d.startgeld = m_edtStartgeld->text();
    d.bemerkung = m_edtText->text();
    m_pruefeAus = true;
    const auto nummer = wettkampf_speichern(d);
    m_pruefeAus = false;
    if (!nummer)
        return; // message shown; the window stays open with what was typed
    if (m_neu) {
        // Written only when creating. TfrmWKLaden::neu reads the number after exec() to tell a
        // saved new tournament from a cancel.
        zustand().aktueller_wettkampf = QString::number(*nummer);
        zustand().aktueller_wettkampfname = d.bezeichnung;
    }
    // Set before accept(), so the focus-out caused by closing queues no field check.
    m_pruefeAus = true;
    accept();
}

void TfrmWettkampf::kalender()
{
    TfrmGetDate kal(QStringLiteral("Datum Wettkampf"), true, this);
    // A value laid out as year*10000 + month*100 + day is split by integer division and modulo.
    // Values below 1000, such as the result for an empty field, leave the calendar on its own
    // start date.
    const int zahl = datum_zu_zahl(m_edtDatum->text().trimmed());
    if (zahl >= 1000)
        kal.setzeDatum(QDate(zahl / 10000, zahl / 100 % 100, zahl % 100));
    m_pruefeAus = true;
    const bool ok = kal.exec() == QDialog::Accepted;
    m_pruefeAus = false;
    // A cancel or an empty choice keeps the typed text, and the date field gets the focus back
    // either way.
    if (ok && !kal.datum().isEmpty())
        m_edtDatum->setText(kal.datum());
    m_edtDatum->setFocus();
}

bool TfrmWettkampf::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_edtDatum) {
        // Both triggers are consumed with true, so the field itself never sees F4 or the
        // double-click.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4) {
            kalender();
            return true;
        }
        if (e->type() == QEvent::MouseButtonDblClick) {
            kalender();
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut && !m_pruefeAus) {
        const auto grund = static_cast<QFocusEvent *>(e)->reason();
        QWidget *neu = QApplication::focusWidget();
        // Only a move inside this window checks; leaving towards "Abbrechen" never does.
        const bool innen = neu && neu != m_btnAbbrechen && isAncestorOf(neu) && grund != Qt::ActiveWindowFocusReason
            && grund != Qt::PopupFocusReason;
        if (innen) {
            QString schluessel;
            if (obj == m_edtBez)
                schluessel = QStringLiteral("BEZ");
            else if (obj == m_edtDatum)
                schluessel = QStringLiteral("DATU");
            else if (obj == m_edtStartgeld)
                schluessel = QStringLiteral("SGLD");
            // Only these three fields have a check key; a focus-out from Ort, Leitung or Bemerkung
            // passes through unchecked.
            if (!schluessel.isEmpty()) {
                // After the focus change has finished, so the field can take it back.
                QTimer::singleShot(0, this, [this, schluessel] {
                    // Tested again when the timer fires, because a save, the calendar or the
                    // dialog's closing may have started since the focus-out.
                    if (!m_pruefeAus && isVisible())
                        check_zusammen(schluessel);
                });
            }
        }
    }
    // The base filter decides the result for every event not consumed above.
    return QDialog::eventFilter(obj, e);
}

} // namespace obi
