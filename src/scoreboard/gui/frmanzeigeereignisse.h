// Event log of the running fight: every score, penalty, medical visit and
// decision, any of which can be taken back.
#pragma once

#include "scoreboard/anzeigetafel.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace obi {

class TfrmAnzeigeEreignisse : public QDialog
{
    Q_OBJECT
public:
    TfrmAnzeigeEreignisse(Anzeigetafel &tafel, QWidget *parent = nullptr);

    // Takes back the selected event.
    void zuruecknehmen();

private:
    void liste_fuellen();

    Anzeigetafel &m_tafel;
    QListWidget *m_liste = nullptr;
    QPushButton *m_zurueck = nullptr;
};

} // namespace obi
