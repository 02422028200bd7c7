// Logo overlay: covers the board during breaks with up to three pictures in
// rotation ([pause] logo1 … logo3, zeit1 … zeit3 of obitrack.ini).
#pragma once

#include "scoreboard/anzeigetexte.h"

#include <QDialog>
#include <QTimer>

#include <memory>
#include <optional>

class QLabel;

namespace obi {

class TfrmOverlay : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOverlay(QWidget *parent = nullptr);

    // Shows the overlay without blocking on the screen of links.
    void zeigen(std::optional<int> links);
    // The picture shown now (0 … 2), -1 for none.
    int bild() const { return m_bild; }
    // One step of the rotation (the timer's, also used by tests).
    void schritt();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void erstes_zeigen(std::optional<int> links);

    QLabel *m_logo = nullptr;
    QTimer m_timer;
    std::unique_ptr<LogoFolge> m_folge;
    std::array<QString, 3> m_dateien;
    std::optional<QRect> m_lage;
    int m_bild = -1;
};

} // namespace obi
