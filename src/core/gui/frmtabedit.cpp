/*
 * Edits the entries of one lookup table: a search field filters the grid, the group below shows
 * the current entry, and the buttons save, add, copy, delete or cancel. laden reads the entries
 * for the search text and shows the current row, or opens a new entry when there is none.
 * setzeGeaendert switches between browsing and editing; while editing, only "&Speichern" and
 * "&Abbrechen" work. Key and value are checked when the focus leaves their fields and again on
 * saving.
 */
#include "frmtabedit.h"

#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"

#include "core/basis.h"
#include "core/meldungen.h"
#include "core/tabellenmodell.h"
#include "core/zustand.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace obi {

TfrmTabEdit::TfrmTabEdit(const QString &tabelle, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTabEdit"));
    // When the header cannot be read, only the table name is kept, the error is shown and the
    // window is still built from the default header.
    if (auto k = tabkopf_lesen(tabelle)) {
        m_kopf = *k;
    } else {
        m_kopf.tab = tabelle;
        zeige_text(QStringLiteral("Fehler beim Datenzugriff"), QStringLiteral("F"));
    }
    aufbauen();
}

void TfrmTabEdit::aufbauen()
{
    setWindowTitle(QStringLiteral("OBITRACK - Bearbeiten Tabelle <") + m_kopf.tab + QStringLiteral("> - ")
                   + m_kopf.bez);

    m_edtSuche = eingabefeld(this, "edtSuche");
    m_edtSchluessel = eingabefeld(this, "edtSchluessel");
    m_edtBez = eingabefeld(this, "edtBezeichnung");
    m_edtZus1 = eingabefeld(this, "edtZus1");
    m_edtZus2 = eingabefeld(this, "edtZus2");
    m_edtWert = eingabefeld(this, "edtWert");
    // For example, klen 4 allows 24 characters in the field; with klen 0 the field keeps its
    // default limit.
    if (m_kopf.klen > 0)
        m_edtSchluessel->setMaxLength(qMax(m_kopf.klen, 1) + 20); // longer input is refused with a message

    m_modell = tabpos_modell(QStringLiteral("Kennzeichen 1"), QStringLiteral("Kennzeichen 2"));
    m_grid = datengrid_anlegen(this, "grdTabPos", m_modell);
    datengrid_dehnen(m_grid, {1}); // the description is the long text
    m_grid->setMinimumSize(640, 260);

    m_gruppe = new QGroupBox(this);
    m_gruppe->setObjectName(QStringLiteral("grpSatz"));
    m_lblZus1 = new QLabel(this);
    m_lblZus1->setObjectName(QStringLiteral("lblZus1"));
    m_lblZus2 = new QLabel(this);
    m_lblZus2->setObjectName(QStringLiteral("lblZus2"));
    m_lblWert = new QLabel(this);
    m_lblWert->setObjectName(QStringLiteral("lblWert"));
    auto *g = new QGridLayout(m_gruppe);
    g->addWidget(beschriftung(this, QStringLiteral("Schlüssel"), m_edtSchluessel), 0, 0);
    g->addWidget(m_edtSchluessel, 0, 1);
    g->addWidget(beschriftung(this, QStringLiteral("Bezeichnung"), m_edtBez), 1, 0);
    g->addWidget(m_edtBez, 1, 1, 1, 2);
    g->addWidget(beschriftung(this, QStringLiteral("Kennz. 1"), m_edtZus1), 2, 0);
    g->addWidget(m_edtZus1, 2, 1);
    g->addWidget(m_lblZus1, 2, 2);
    g->addWidget(beschriftung(this, QStringLiteral("Kennz. 2"), m_edtZus2), 3, 0);
    g->addWidget(m_edtZus2, 3, 1);
    g->addWidget(m_lblZus2, 3, 2);
    g->addWidget(beschriftung(this, QStringLiteral("Wert"), m_edtWert), 4, 0);
    g->addWidget(m_edtWert, 4, 1);
    g->addWidget(m_lblWert, 4, 2);

    m_btnSpeichern = knopf(this, "btnSpeichern", QStringLiteral("&Speichern"), false);
    m_btnNeu = knopf(this, "btnNeu", QStringLiteral("&Neuer Satz"), false);
    m_btnKopieren = knopf(this, "btnKopieren", QStringLiteral("&Kopieren"), false);
    m_btnLoeschen = knopf(this, "btnLoeschen", QStringLiteral("&Löschen"), false);
    m_btnAbbrechen = knopf(this, "btnAbbrechen", QStringLiteral("&Abbrechen"), false);
    m_btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"), false);

    auto *suche = new QHBoxLayout;
    suche->addWidget(beschriftung(this, QStringLiteral("Schlüssel"), m_edtSuche));
    suche->addWidget(m_edtSuche);
    suche->addStretch();
    auto *knoepfe = new QHBoxLayout;
    for (QPushButton *b : {m_btnSpeichern, m_btnNeu, m_btnKopieren, m_btnLoeschen, m_btnAbbrechen})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    knoepfe->addWidget(m_btnBeenden);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(suche);
    layout->addWidget(m_grid);
    layout->addWidget(m_gruppe);
    layout->addLayout(knoepfe);

    QWidget *reihe[]
        = {m_edtSuche,     m_grid,   m_edtSchluessel, m_edtBez,      m_edtZus1,      m_edtZus2,   m_edtWert,
           m_btnSpeichern, m_btnNeu, m_btnKopieren,   m_btnLoeschen, m_btnAbbrechen, m_btnBeenden};
    for (size_t i = 1; i < std::size(reihe); ++i)
        setTabOrder(reihe[i - 1], reihe[i]);

    // Captions of the optional columns; a column without one is not used.
    m_lblZus1->setText(m_kopf.zus1);
    m_lblZus2->setText(m_kopf.zus2);
    m_lblWert->setText(m_kopf.wert);
    m_edtZus1->setEnabled(m_kopf.hatZus1());
    m_edtZus2->setEnabled(m_kopf.hatZus2());
    m_edtWert->setEnabled(m_kopf.hatWert());

    // textEdited fires on typing but not on setText, so showing an entry does not count as a
    // change.
    for (QLineEdit *e : {m_edtSchluessel, m_edtBez, m_edtZus1, m_edtZus2, m_edtWert})
        connect(e, &QLineEdit::textEdited, this, [this] { setzeGeaendert(true); });
    m_edtSchluessel->installEventFilter(this);
    m_edtWert->installEventFilter(this);
    m_edtSuche->installEventFilter(this);

    // m_laedt keeps this from showing rows while laden selects one, because laden shows the row
    // itself at its end; during an edit the typed values stay.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_laedt && !m_geaendert)
            zeileAnzeigen();
    });
    // Re-read after a change elsewhere: the grid stayed on its entry and showed
    // it; an emptied table opens a new entry as reading it here does.
    connect(m_modell, &Tabellenmodellbasis::nachgelesen, this, [this] {
        if (m_modell->rowCount() == 0 && !m_geaendert)
            neuerSatz();
    });
    connect(m_btnSpeichern, &QPushButton::clicked, this, &TfrmTabEdit::speichern);
    connect(m_btnNeu, &QPushButton::clicked, this, &TfrmTabEdit::neuerSatz);
    connect(m_btnKopieren, &QPushButton::clicked, this, &TfrmTabEdit::kopieren);
    connect(m_btnLoeschen, &QPushButton::clicked, this, &TfrmTabEdit::loeschen);
    connect(m_btnAbbrechen, &QPushButton::clicked, this, &TfrmTabEdit::abbrechen);
    connect(m_btnBeenden, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTabEdit::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    laden();
}

void TfrmTabEdit::laden()
{
    // This is the row to keep after reading: the current entry's key, or, when there is no current
    // row, the key field's text, which speichern sets to a new entry's key after clearing the
    // current index.
    const TabEintrag *alt = m_modell->zeile_bei(m_grid->currentIndex());
    const QString vorher = alt ? alt->schluessel : m_edtSchluessel->text();
    m_laedt = true;
    m_letzteSuche = m_edtSuche->text();
    // The reader captures the table and the search text by value, so later reads of the model use
    // this call's search until laden runs again.
    m_modell->setze_leser(
        [tabelle = m_kopf.tab, suche = m_letzteSuche] { return std::optional(tabpos_liste(tabelle, suche)); });
    m_modell->lesen();
    if (m_modell->rowCount() > 0)
        m_grid->selectRow(std::max(m_modell->zeile_mit(vorher), 0));
    m_laedt = false;

    // An empty result, such as a search that matches nothing, opens a new entry at once.
    if (m_modell->rowCount() == 0) {
        neuerSatz();
        return;
    }
    setzeGeaendert(false);
    zeileAnzeigen();
}

void TfrmTabEdit::zeileAnzeigen()
{
    const TabEintrag *t = m_modell->zeile_bei(m_grid->currentIndex());
    if (!t)
        return;
    // A shown entry is changed, not added: its key stays read-only, and only a new entry's key is
    // checked and saved as new.
    m_neu = false;
    m_gruppe->setTitle(QStringLiteral("Datensatz ändern"));
    m_edtSchluessel->setText(t->schluessel);
    m_edtSchluessel->setReadOnly(true);
    m_edtBez->setText(t->bez);
    m_edtZus1->setText(t->zus1);
    m_edtZus2->setText(t->zus2);
    m_edtWert->setText(t->wert);
}

void TfrmTabEdit::setzeGeaendert(bool geaendert)
{
    m_geaendert = geaendert;
    m_modell->zurueckhalten(geaendert); // a change elsewhere waits for the edit
    m_btnSpeichern->setEnabled(geaendert);
    m_btnAbbrechen->setEnabled(geaendert);
    // "&Beenden" is disabled while changed; the application-wide window rules find it by the name
    // btnBeenden and then ignore Escape and the close box.
    m_btnBeenden->setEnabled(!geaendert);
    m_btnLoeschen->setEnabled(!geaendert);
    m_btnNeu->setEnabled(!geaendert);
    m_btnKopieren->setEnabled(!geaendert);
    m_grid->setEnabled(!geaendert);
    // With a search that found nothing the search must stay editable, or the
    // editor could never leave the empty result.
    m_edtSuche->setReadOnly(geaendert && m_modell->rowCount() > 0);
}

void TfrmTabEdit::neuerSatz()
{
    m_neu = true;
    m_gruppe->setTitle(QStringLiteral("Neuer Datensatz"));
    for (QLineEdit *e : {m_edtSchluessel, m_edtBez, m_edtZus1, m_edtZus2})
        e->clear();
    // A new entry starts with the value 0, the same value speichern writes when the value column
    // is unused.
    m_edtWert->setText(QStringLiteral("0"));
    m_edtSchluessel->setReadOnly(false);
    setzeGeaendert(true);
    m_edtSchluessel->setFocus();
}

void TfrmTabEdit::kopieren()
{
    // A copy keeps the other fields as shown and empties only the key, which must be entered anew.
    m_neu = true;
    m_gruppe->setTitle(QStringLiteral("Neuer Datensatz"));
    m_edtSchluessel->clear();
    m_edtSchluessel->setReadOnly(false);
    setzeGeaendert(true);
    m_edtSchluessel->setFocus();
}

void TfrmTabEdit::abbrechen()
{
    // The changed state is cleared first so laden shows the stored row again; if laden opens a new
    // entry for an empty result, the focus stays on the key field.
    setzeGeaendert(false);
    laden();
    if (!m_neu)
        m_grid->setFocus();
}

bool TfrmTabEdit::pruefeSchluessel()
{
    // Existing entries keep their key, so only a new key is checked.
    if (!m_neu)
        return true;
    QString schluessel = m_edtSchluessel->text();
    // The check gets the key by reference; whatever it leaves there is written back into the
    // field.
    const bool ok = tab_schluessel_pruefen(m_kopf, schluessel, true);
    m_edtSchluessel->setText(schluessel);
    if (!ok)
        m_edtSchluessel->setFocus();
    return ok;
}

bool TfrmTabEdit::pruefeWert()
{
    // A disabled value field means the table has no value column, so there is nothing to check.
    if (!m_edtWert->isEnabled())
        return true;
    if (tab_wert_pruefen(m_edtWert->text()))
        return true;
    m_edtWert->setFocus();
    return false;
}

void TfrmTabEdit::speichern()
{
    if (!pruefeSchluessel() || !pruefeWert())
        return;
    TabEintrag e;
    e.schluessel = m_edtSchluessel->text();
    e.bez = m_edtBez->text();
    e.zus1 = m_edtZus1->text();
    e.zus2 = m_edtZus2->text();
    e.wert = m_edtWert->isEnabled() ? m_edtWert->text() : QStringLiteral("0");
    if (!tabpos_speichern(m_kopf, e, m_neu)) {
        // The typed values and the changed state stay.
        m_edtSchluessel->setFocus();
        return;
    }
    if (m_neu) {
        // Show the new row after reloading.
        m_neu = false;
        // The stored form of the key goes into the field and the current index is cleared, so
        // laden finds and selects the new row by that key.
        m_edtSchluessel->setText(tab_schluessel_normal(e.schluessel));
        m_grid->setCurrentIndex(QModelIndex());
    }
    setzeGeaendert(false);
    laden();
    m_grid->setFocus();
}

void TfrmTabEdit::loeschen()
{
    const TabEintrag *t = m_modell->zeile_bei(m_grid->currentIndex());
    if (!t)
        return;
    // The key is copied before the question, so the delete does not read through t after the modal
    // question has run.
    const QString schluessel = t->schluessel;
    if (!frage_ok(QStringLiteral("Diesen Datensatz löschen ?")))
        return;
    if (tabpos_loeschen(m_kopf.tab, schluessel))
        laden();
}

bool TfrmTabEdit::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_edtSuche && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        // Enter starts the search unless an edit has locked the search; the key is consumed so it
        // goes no further.
        if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && !m_edtSuche->isReadOnly()) {
            laden();
            return true;
        }
    }
    // The checks run only while the dialog is shown, and only for moves to another widget in this
    // dialog that do not come from switching windows or opening a popup.
    if (e->type() == QEvent::FocusOut && isVisible()) {
        const auto grund = static_cast<QFocusEvent *>(e)->reason();
        QWidget *neu = QApplication::focusWidget();
        // Every move inside the window checks; only "&Abbrechen" and "&Beenden" skip it.
        const bool innen
            = neu && isAncestorOf(neu) && grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason;
        // Leaving the search field with new text searches, as Enter does.
        if (obj == m_edtSuche && innen && !m_edtSuche->isReadOnly() && m_edtSuche->text() != m_letzteSuche) {
            laden();
        } else if (obj == m_edtSchluessel && innen && m_neu && !m_edtSchluessel->isReadOnly() && neu != m_btnAbbrechen
                   && neu != m_btnBeenden) {
            // The check runs from the event loop once the focus move has finished, so a failed
            // check can take the focus back to the field. The state is tested again because the
            // move may have ended the edit or hidden the dialog.
            QTimer::singleShot(0, this, [this] {
                if (m_neu && m_geaendert && isVisible())
                    pruefeSchluessel();
            });
        } else if (obj == m_edtWert && innen && m_geaendert && neu != m_btnAbbrechen && neu != m_btnBeenden) {
            // The value is checked for new and shown entries alike, with the same deferral.
            QTimer::singleShot(0, this, [this] {
                if (m_geaendert && isVisible())
                    pruefeWert();
            });
        }
    }
    return QDialog::eventFilter(obj, e);
}

} // namespace obi
