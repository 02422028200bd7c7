/*
 * Lets the operator pick the fight the board loads, by age class, weight class and bout number.
 * AnzeigeLaden::pruefen_eingabe checks and completes the three fields, and kampf_laden then loads
 * the fight. Saving (the button, or Enter in the weight class or bout field) checks with messages
 * and help. It writes the corrected texts back and focuses the field pruefen_eingabe names.
 * Leaving a class field checks silently, and F4 or a double-click on a class field opens that
 * field's picker. On success the fight is kept in m_kampf and the dialog is accepted.
 */
#include "scoreboard/gui/frmanzeigeladen.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/gui/bausteine.h"
#include "scoreboard/anzeigeladen.h"
#include "setup/gui/klassenwahl.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace obi {

TfrmAnzeigeLaden::TfrmAnzeigeLaden(AnzeigeLaden &laden, const QString &ak, const QString &gewk, QWidget *parent)
    : QDialog(parent)
    , m_laden(laden)
{
    setObjectName(QStringLiteral("TfrmAnzeigeLaden"));
    setWindowTitle(QStringLiteral("OBITRACK - Auswahl Kampf"));
    setModal(true);

    const Klassenfelder klasse = klassenfelder_anlegen(this, this);
    m_ak = klasse.altersklasse;
    m_gewk = klasse.gewichtsklasse;
    klasse.lblGewichtsklasse->setText(QStringLiteral("&Gewichts-Klasse"));
    m_lpos = eingabefeld(this, "edtLPOS", 4);
    m_lpos->installEventFilter(this);
    // Enter belongs to the fields: in the weight class and the bout number it saves.
    m_speichern = knopf(this, "btnSave", QStringLiteral("&Speichern"), false);
    m_abbrechen = knopf(this, "btnCancel", QStringLiteral("&Abbrechen"), false);

    auto *haupt = new QVBoxLayout(this);
    auto *raster = new QGridLayout;
    raster->addWidget(klasse.lblAltersklasse, 0, 0);
    raster->addWidget(m_ak, 0, 1);
    raster->addWidget(klasse.lblGewichtsklasse, 1, 0);
    raster->addWidget(m_gewk, 1, 1);
    raster->addWidget(beschriftung(this, QStringLiteral("&Kampf-Nr."), m_lpos), 2, 0);
    raster->addWidget(m_lpos, 2, 1);
    haupt->addLayout(raster);
    haupt->addLayout(knopfleiste({m_speichern}, {m_abbrechen}));
    tabfolge({m_ak, m_gewk, m_lpos, m_speichern, m_abbrechen});

    connect(m_gewk, &QLineEdit::returnPressed, this, &TfrmAnzeigeLaden::speichern);
    connect(m_lpos, &QLineEdit::returnPressed, this, &TfrmAnzeigeLaden::speichern);
    connect(m_speichern, &QPushButton::clicked, this, &TfrmAnzeigeLaden::speichern);
    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    m_ak->setText(trim_rechts(ak));
    m_gewk->setText(trim_rechts(gewk));
    // 0 is the next open bout of the class.
    m_lpos->setText(QStringLiteral("0"));
    // Without a preset class the operator starts at the age class. With one, they start at the
    // bout number, selected so that typing replaces the 0.
    if (m_ak->text().isEmpty())
        m_ak->setFocus();
    else {
        m_lpos->setFocus();
        m_lpos->selectAll();
    }
}

void TfrmAnzeigeLaden::speichern()
{
    QString ak = m_ak->text();
    QString gewk = m_gewk->text();
    QString lpos = m_lpos->text();
    Klassenwahl hilfe(this);
    // pruefen_eingabe may rewrite all three strings and returns the first field at fault, or
    // keins.
    const AnzeigeLaden::Feld fehler = m_laden.pruefen_eingabe(ak, gewk, lpos, true, &hilfe);
    text_setzen(m_ak, ak);
    text_setzen(m_gewk, gewk);
    text_setzen(m_lpos, lpos);
    QLineEdit *feld = nullptr;
    switch (fehler) {
    case AnzeigeLaden::Feld::keins:
        break;
    case AnzeigeLaden::Feld::altersklasse:
        feld = m_ak;
        break;
    case AnzeigeLaden::Feld::gewichtsklasse:
        feld = m_gewk;
        break;
    case AnzeigeLaden::Feld::kampf:
        feld = m_lpos;
        break;
    }
    // The faulty field gets the focus with its text selected, and nothing is loaded.
    if (feld) {
        feld->setFocus();
        feld->selectAll();
        return;
    }
    const auto k = m_laden.kampf_laden(ak, gewk, lpos.toInt());
    // A failed load keeps the dialog open on the bout number.
    if (!k) {
        m_lpos->setFocus();
        m_lpos->selectAll();
        return;
    }
    m_kampf = k;
    // Shows the bout actually loaded, so a 0 typed in becomes that bout's number.
    m_lpos->setText(QString::number(k->lpos));
    accept();
}

// Leaving a class field completes what was typed, without messages.
void TfrmAnzeigeLaden::stumm_pruefen()
{
    QString ak = m_ak->text();
    QString gewk = m_gewk->text();
    QString lpos = m_lpos->text();
    // A check without messages or help: it only completes what was typed.
    m_laden.pruefen_eingabe(ak, gewk, lpos, false);
    text_setzen(m_ak, ak);
    // An empty weight class result leaves the typed text as it is.
    if (!trim_rechts(gewk).isEmpty())
        text_setzen(m_gewk, gewk);
}

void TfrmAnzeigeLaden::ak_waehlen()
{
    if (const auto ak = altersklasse_waehlen(this, trim_rechts(m_ak->text())))
        m_ak->setText(*ak);
}

void TfrmAnzeigeLaden::gewk_waehlen()
{
    QString ak = trim_rechts(m_ak->text());
    Klassenwahl hilfe(this);
    // Weight classes need a valid age class; without one the focus goes back to the age class.
    if (ak.isEmpty() || !pruefen_altersklasse(dm(), m_laden.wettkampf(), ak, &hilfe)) {
        m_ak->setFocus();
        return;
    }
    m_ak->setText(ak);
    if (const auto gk = gewichtsklasse_waehlen(this, ak, trim_rechts(m_gewk->text())))
        m_gewk->setText(*gk);
}

bool TfrmAnzeigeLaden::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_ak || o == m_gewk) {
        // F4 or a double-click opens the picker of the field it happened in and is consumed.
        const bool f4 = e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4;
        if (f4 || e->type() == QEvent::MouseButtonDblClick) {
            if (o == m_ak)
                ak_waehlen();
            else
                gewk_waehlen();
            return true;
        }
        // The silent check is skipped when the focus leaves for Abbrechen, by key or by mouse, so
        // cancelling is not held up by a completion.
        if (e->type() == QEvent::FocusOut && verlassen_im_fenster(static_cast<QFocusEvent *>(e))
            && focusWidget() != m_abbrechen && !m_abbrechen->underMouse())
            stumm_pruefen();
    }
    return QDialog::eventFilter(o, e);
}

} // namespace obi
