/*
 * Shows a modal decision list of this board's journal results that are in conflict or uncertain.
 * For the selected entry it shows the board's version next to the bout's current state in the
 * list. The operator either drops the board's result, stores it, or postpones. The constructor
 * builds the widgets, connects row changes to zeigen and the buttons to the two decisions, and
 * calls lesen last. lesen takes a fresh copy of the matching entries. Row i of the list always
 * stands for m_eintraege[i], so every decision rereads both before anything else.
 */
#include "scoreboard/gui/frmjournalkonflikt.h"

#include "core/gui/bausteine.h"
#include "core/meldungen.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace obi {

namespace {

// Label for one version of a result: plain text format shows names and scores from the journal
// literally, and the minimum width keeps the two boxes side by side readable.
QLabel *textfeld(QWidget *eltern, const char *name)
{
    auto *l = new QLabel(eltern);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(260);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// The layout is created on the box, so adding the label reparents it to the box.
QGroupBox *kasten(QWidget *eltern, const QString &titel, QLabel *inhalt)
{
    auto *k = new QGroupBox(titel, eltern);
    auto *l = new QVBoxLayout(k);
    l->addWidget(inhalt);
    return k;
}

} // namespace

TfrmJournalKonflikt::TfrmJournalKonflikt(Ergebnisjournal &journal, QWidget *parent)
    : QDialog(parent)
    , m_journal(journal)
{
    setObjectName(QStringLiteral("TfrmJournalKonflikt"));
    setWindowTitle(QStringLiteral("OBITRACK - Nicht gespeicherte Ergebnisse"));
    setModal(true);

    auto *erklaerung = new QLabel(QStringLiteral("Diese Ergebnisse der Anzeigetafel hat die Wettkampfliste nicht "
                                                 "angenommen, weil der Kampf inzwischen geändert wurde. Sie bleiben "
                                                 "auf diesem Rechner gesichert, bis entschieden ist, welches gilt."),
                                  this);
    erklaerung->setWordWrap(true);
    m_liste = new QListWidget(this);
    m_liste->setObjectName(QStringLiteral("lstErgebnisse"));
    m_tafel = textfeld(this, "lblAnzeigetafel");
    m_wkliste = textfeld(this, "lblWettkampfliste");
    m_hinweis = textfeld(this, "lblHinweis");
    m_behalten = knopf(this, "btnListeBehalten", QStringLiteral("Ergebnis der &Liste behalten"));
    m_uebernehmen = knopf(this, "btnTafelUebernehmen", QStringLiteral("Ergebnis der &Anzeigetafel speichern"));
    m_spaeter = knopf(this, "btnSpaeter", QStringLiteral("&Später entscheiden"));

    auto *versionen = new QHBoxLayout;
    versionen->addWidget(kasten(this, QStringLiteral("Anzeigetafel"), m_tafel));
    versionen->addWidget(kasten(this, QStringLiteral("Wettkampfliste jetzt"), m_wkliste));
    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(erklaerung);
    haupt->addWidget(m_liste, 1);
    haupt->addLayout(versionen);
    haupt->addWidget(m_hinweis);
    haupt->addLayout(knopfleiste({m_behalten, m_uebernehmen}, {m_spaeter}));
    resize(640, 420);

    // No button answers Enter or Space by itself: the board's result is
    // discarded only by a deliberate choice.
    for (QPushButton *b : {m_behalten, m_uebernehmen, m_spaeter}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // No button is default, so the list takes the focus and the arrow keys move through the
    // entries at once.
    m_liste->setFocus();

    // The row argument is dropped; zeigen reads currentRow itself and checks it against
    // m_eintraege.
    connect(m_liste, &QListWidget::currentRowChanged, this, [this] { zeigen(); });
    connect(m_behalten, &QPushButton::clicked, this, &TfrmJournalKonflikt::verwerfen);
    connect(m_uebernehmen, &QPushButton::clicked, this, &TfrmJournalKonflikt::uebernehmen);
    // Postponing leaves the journal untouched, so the same entries come back the next time the
    // dialog opens.
    connect(m_spaeter, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after the connections, but lesen blocks the list's signals and calls zeigen itself, so
    // the first entry is shown either way.
    lesen();
}

void TfrmJournalKonflikt::lesen()
{
    // Only result entries in konflikt or unsicher state are decided here; other open journal
    // entries stay out of this list.
    m_eintraege.clear();
    for (const JournalEintrag &e : m_journal.offene())
        if (e.art == JournalEintrag::Art::Ergebnis
            && (e.status == JournalStatus::konflikt || e.status == JournalStatus::unsicher))
            m_eintraege.append(e);
    // Clearing and refilling would emit row changes while rows and m_eintraege disagree; the
    // blocker suppresses them and zeigen runs once at the end.
    const QSignalBlocker sperre(m_liste);
    m_liste->clear();
    // For ak "U18", gewk "-66", lpos 12 and erfasst at 14:05 the row reads "U18 -66, Kampf 12
    // (14:05)".
    for (const JournalEintrag &e : m_eintraege)
        m_liste->addItem(e.ak + u' ' + e.gewk + QStringLiteral(", Kampf ") + QString::number(e.lpos)
                         + QStringLiteral(" (") + e.erfasst.toString(QStringLiteral("HH:mm")) + u')');
    // With no entries the row stays -1, and zeigen clears the labels and disables both decision
    // buttons.
    if (!m_eintraege.isEmpty())
        m_liste->setCurrentRow(0);
    zeigen();
}

void TfrmJournalKonflikt::zeigen()
{
    // Keeping the list's version needs only a selected entry; storing the board's version stays
    // disabled until the current bout state has been read and allows it.
    const int i = m_liste->currentRow();
    const bool da = i >= 0 && i < m_eintraege.size();
    m_behalten->setEnabled(da);
    m_uebernehmen->setEnabled(false);
    if (!da) {
        m_tafel->clear();
        m_wkliste->clear();
        m_hinweis->clear();
        return;
    }
    const JournalEintrag &e = m_eintraege.at(i);
    // The winner is taken from sieger_blau: true puts name_blau first and name_weiss after
    // "gegen", false the other way round.
    m_tafel->setText(QStringLiteral("Sieger: ") + (e.sieger_blau ? e.name_blau : e.name_weiss) + QStringLiteral("\n")
                     + QStringLiteral("gegen: ") + (e.sieger_blau ? e.name_weiss : e.name_blau) + QStringLiteral("\n")
                     + QStringLiteral("Wertung: ") + e.wertung + QStringLiteral("\nZeit: ") + e.zeit);
    m_hinweis->setText(e.hinweis);
    // Two levels of answer: an empty outer value means the database could not be asked, an empty
    // inner value means the bout is no longer in the list.
    const auto stand = kampf_stand_lesen(e);
    if (!stand) {
        m_wkliste->setText(QStringLiteral("Keine Verbindung zur Datenbank"));
        return;
    }
    if (!*stand) {
        m_wkliste->setText(QStringLiteral("Kampf nicht mehr in der Liste"));
        return;
    }
    const KampfStand &s = **stand;
    m_wkliste->setText(s.beschreibung());
    const bool uebernehmbar = Ergebnisjournal::uebernehmbar(e, s);
    m_uebernehmen->setEnabled(uebernehmbar);
    // Tell the operator the way to the board's version instead of a grey button alone.
    if (!uebernehmbar && e.art == JournalEintrag::Art::Ergebnis)
        m_hinweis->setText(e.hinweis
                           + QStringLiteral(". Das Ergebnis der Anzeigetafel kann erst gespeichert werden, wenn der "
                                            "Kampf am Wettkampftisch aufgehoben ist."));
}

void TfrmJournalKonflikt::verwerfen()
{
    const int i = m_liste->currentRow();
    if (i < 0 || i >= m_eintraege.size())
        return;
    // Dropping the board's result is confirmed first; saying no leaves the entry unchanged.
    if (!frage_ok_vorsichtig(QStringLiteral("Das Ergebnis der Anzeigetafel verwerfen? Es gilt dann das Ergebnis der "
                                            "Wettkampfliste.")))
        return;
    // Addressed by id, not by row: m_eintraege holds only a filtered part of the journal's open
    // entries.
    m_journal.verwerfen(m_eintraege.at(i).id);
    // The journal changed, so the list is rebuilt and the selection goes back to the first
    // remaining entry.
    lesen();
    // Once nothing is left to decide, the dialog ends with accept, unlike the postpone button's
    // reject.
    if (m_eintraege.isEmpty())
        accept();
}

void TfrmJournalKonflikt::uebernehmen()
{
    const int i = m_liste->currentRow();
    if (i < 0 || i >= m_eintraege.size())
        return;
    // No question here: the button is enabled only when zeigen found the board's version storable.
    m_journal.uebernehmen(m_eintraege.at(i).id);
    lesen();
    if (m_eintraege.isEmpty())
        accept();
}

} // namespace obi
