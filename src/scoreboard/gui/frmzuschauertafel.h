// Audience board: a second screen with the same state as the board, for
// spectators on the far side optionally with the sides swapped.
#pragma once

#include "scoreboard/anzeigetafel.h"

#include <QWidget>

#include <optional>

class QScreen;

namespace obi {

class AnzeigeFlaeche;

class TfrmZuschauertafel : public QWidget
{
    Q_OBJECT
public:
    TfrmZuschauertafel(const Anzeigetafel &tafel, bool gespiegelt, QWidget *parent = nullptr);

    // Full screen on the screen of links; without one on a screen other than
    // the board's when there is one.
    void zeigen(std::optional<int> links, QScreen *tafel_bildschirm);
    void aktualisieren();
    AnzeigeFlaeche *flaeche() const { return m_flaeche; }

signals:
    // Keys typed on the audience board go to the board.
    void taste(obi::Taste t);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    AnzeigeFlaeche *m_flaeche = nullptr;
};

} // namespace obi
