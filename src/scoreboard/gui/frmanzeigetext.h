// Text screen of the scoreboard: three large lines (title screens before a
// fight, the winner after it), shown modally for a few seconds.
#pragma once

#include "scoreboard/anzeigeparameter.h"
#include "scoreboard/anzeigetexte.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <optional>

class QLabel;

namespace obi {

class TfrmWait;

class TfrmAnzeigeText : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAnzeigeText(QWidget *parent = nullptr);

    // Shows the page in its colour scheme until the display time has passed
    // (titel_dauer; 0 or less: until clicked).
    void anzeigen(const TextSeite &seite, const AnzeigeParameter &p);
    // Lays out the lines for the current size (also used by tests).
    void layout_anwenden();
    int sekunden() const { return m_zaehler; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void timer_schritt();

    QLabel *m_lbl[3] = {};
    QTimer m_timer;
    int m_zaehler = 0;
    int m_dauer = 1;
    std::optional<int> m_links;
    int m_anzeigen = 0;
    QPointer<TfrmWait> m_wait;
};

} // namespace obi
