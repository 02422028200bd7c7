/*
 * Shows the board's state to the audience in a frameless full-screen window. It draws the same
 * Anzeigetafel through an AnzeigeFlaeche of its own, optionally mirrored, with the focus circle
 * hidden. Keys are mapped as on the board and emitted through the taste signal, so the board
 * applies them.
 */
#include "scoreboard/gui/frmzuschauertafel.h"

#include "scoreboard/gui/anzeigeflaeche.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace obi {

TfrmZuschauertafel::TfrmZuschauertafel(const Anzeigetafel &tafel, bool gespiegelt, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfrmZuschauertafel"));
    setWindowTitle(QStringLiteral("OBITRACK - Anzeigetafel (Zuschauer)"));
    // Closing only hides the window; the board deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_flaeche = new AnzeigeFlaeche(tafel, gespiegelt, this);
    m_flaeche->fokus_kreis()->hide();
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_flaeche);
}

void TfrmZuschauertafel::zeigen(std::optional<int> links, QScreen *tafel_bildschirm)
{
    // A screen containing links wins, the last match if several. Otherwise the last screen that is
    // not the board's, then the board's or the primary screen.
    QScreen *ziel = nullptr;
    if (links) {
        for (QScreen *s : QGuiApplication::screens())
            if (*links >= s->geometry().left() && *links <= s->geometry().right())
                ziel = s;
    }
    if (!ziel) {
        for (QScreen *s : QGuiApplication::screens())
            if (s != tafel_bildschirm)
                ziel = s;
    }
    if (!ziel)
        ziel = tafel_bildschirm ? tafel_bildschirm : QGuiApplication::primaryScreen();
    if (ziel)
        setGeometry(ziel->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
    show();
    // Laid out after show, once the full-screen size is set.
    m_flaeche->layout_anwenden();
}

void TfrmZuschauertafel::aktualisieren()
{
    m_flaeche->aktualisieren();
}

void TfrmZuschauertafel::keyPressEvent(QKeyEvent *e)
{
    // A key held too long must not score twice.
    if (e->isAutoRepeat()) {
        e->accept();
        return;
    }
    const Qt::KeyboardModifiers m = e->modifiers();
    const auto t = taste_aus_tastendruck(e->key(), m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
                                         m.testFlag(Qt::KeypadModifier));
    if (t) {
        emit taste(*t);
        e->accept();
        return;
    }
    e->ignore();
}

} // namespace obi
