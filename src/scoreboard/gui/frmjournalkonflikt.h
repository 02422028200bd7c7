// Results of this board that the bout list refused because the bout changed
// meanwhile (or whose write was interrupted): both versions side by side,
// and the operator decides which one stays.
#pragma once

#include "scoreboard/ergebnisjournal.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace obi {

class TfrmJournalKonflikt : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmJournalKonflikt(Ergebnisjournal &journal, QWidget *parent = nullptr);

    // Entries waiting for a decision.
    int anzahl() const { return int(m_eintraege.size()); }

private:
    void lesen();
    void zeigen();
    void verwerfen();
    void uebernehmen();

    Ergebnisjournal &m_journal;
    QVector<JournalEintrag> m_eintraege;
    QListWidget *m_liste = nullptr;
    QLabel *m_tafel = nullptr;
    QLabel *m_wkliste = nullptr;
    QLabel *m_hinweis = nullptr;
    QPushButton *m_behalten = nullptr;
    QPushButton *m_uebernehmen = nullptr;
    QPushButton *m_spaeter = nullptr;
};

} // namespace obi
