#include "fensterregeln.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace obi {

namespace {

// The edit windows' "&Beenden" is disabled while their changed flag is on.
bool schliessen_gesperrt(QWidget *fenster)
{
    if (!fenster)
        return false;
    const auto *beenden = fenster->findChild<QPushButton *>(QStringLiteral("btnBeenden"));
    return beenden && beenden->window() == fenster && !beenden->isEnabled();
}

// Set on a dialog this filter placed, so a dialog shown again is centred
// again while one the program placed itself keeps its place.
constexpr char kZentriert[] = "obi_zentriert";

// The frame a window system puts around a window, from its own window once
// known; before that (a window manager tells only after mapping) the frame of
// a window already on screen, which the new one will get the same.
QMargins rahmen(const QWidget *fenster)
{
    if (const QWindow *w = fenster->windowHandle(); w && !w->frameMargins().isNull())
        return w->frameMargins();
    if (fenster->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    QList<const QWidget *> kandidaten;
    if (fenster->parentWidget())
        kandidaten << fenster->parentWidget()->window();
    for (const QWidget *t : QApplication::topLevelWidgets())
        kandidaten << t;
    for (const QWidget *k : std::as_const(kandidaten)) {
        if (k == fenster || !k->isVisible() || k->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        if (const QWindow *w = k->windowHandle(); w && !w->frameMargins().isNull())
            return w->frameMargins();
    }
    return {};
}

// A dialog opens centred over its parent window, unless the program placed
// it itself.
void ueber_eltern_zentrieren(QWidget *dlg)
{
    if (!qobject_cast<QDialog *>(dlg) || dlg->windowType() != Qt::Dialog || !dlg->parentWidget())
        return;
    if (dlg->testAttribute(Qt::WA_Moved) && !dlg->property(kZentriert).toBool())
        return;
    const QWidget *eltern = dlg->parentWidget()->window();
    if (!eltern->isVisible() || eltern->isMinimized())
        return;
    const QMargins r = rahmen(dlg);
    const QSize aussen = dlg->size().grownBy(r);
    const QPoint mitte = eltern->frameGeometry().center();
    dlg->move(mitte.x() - (aussen.width() - 1) / 2, mitte.y() - (aussen.height() - 1) / 2);
    dlg->setProperty(kZentriert, true);
}

} // namespace

Fensterregeln::Fensterregeln(QObject *parent)
    : QObject(parent)
{
}

void Fensterregeln::installieren()
{
    auto *app = qApp;
    if (!app || app->findChild<Fensterregeln *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new Fensterregeln(app));
}

void Fensterregeln::auf_bildschirm(QWidget *fenster)
{
    QScreen *schirm = fenster->screen();
    if (!schirm)
        schirm = QGuiApplication::primaryScreen();
    if (!schirm)
        return;
    const QRect frei = schirm->availableGeometry();
    // The frame (title bar, borders) needs room too, also while the window
    // system has not told it yet.
    const QMargins r = rahmen(fenster);
    const int randB = r.left() + r.right();
    const int randH = r.top() + r.bottom();
    const int breite = std::min(fenster->width(), frei.width() - randB);
    const int hoehe = std::min(fenster->height(), frei.height() - randH);
    if (breite != fenster->width() || hoehe != fenster->height())
        fenster->resize(std::max(breite, fenster->minimumWidth()), std::max(hoehe, fenster->minimumHeight()));
    QPoint pos = fenster->pos();
    pos.setX(std::clamp(pos.x(), frei.left(), std::max(frei.left(), frei.right() + 1 - fenster->width() - randB)));
    pos.setY(std::clamp(pos.y(), frei.top(), std::max(frei.top(), frei.bottom() + 1 - fenster->height() - randH)));
    if (pos != fenster->pos())
        fenster->move(pos);
}

bool Fensterregeln::eventFilter(QObject *obj, QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto *taste = static_cast<QKeyEvent *>(e);
        const int k = taste->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && taste->modifiers() == Qt::NoModifier) {
            auto *knopf = qobject_cast<QPushButton *>(obj);
            if (knopf && knopf->hasFocus() && knopf->isEnabled() && knopf->isVisible()) {
                knopf->click();
                return true;
            }
        }
        if (k == Qt::Key_Escape) {
            auto *w = qobject_cast<QWidget *>(obj);
            QWidget *fenster = w ? w->window() : nullptr;
            if (qobject_cast<QDialog *>(fenster) && schliessen_gesperrt(fenster)) {
                QApplication::beep();
                return true;
            }
        }
        break;
    }
    case QEvent::Close: {
        auto *w = qobject_cast<QWidget *>(obj);
        if (w && w->isWindow() && qobject_cast<QDialog *>(w) && e->spontaneous() && schliessen_gesperrt(w)) {
            e->ignore();
            QApplication::beep();
            return true;
        }
        break;
    }
    case QEvent::Show: {
        auto *w = qobject_cast<QWidget *>(obj);
        const bool fenster = w && w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
        if (fenster && !w->isMaximized() && !w->isFullScreen()) {
            // Shown by the program, not restored by the window system.
            if (!e->spontaneous())
                ueber_eltern_zentrieren(w);
            auf_bildschirm(w);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

namespace {

// Lives from a failed leave check until the press it cancels is over.
class Klicksperre final : public QObject
{
public:
    explicit Klicksperre(QAbstractButton *knopf)
        : QObject(knopf)
        , m_knopf(knopf)
    {
        knopf->installEventFilter(this);
        // The focus moved without a press (Tab): nothing to cancel.
        QTimer::singleShot(0, this, [this] {
            if (!m_gedrueckt)
                deleteLater();
        });
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (obj != m_knopf)
            return false;
        if (e->type() == QEvent::MouseButtonPress) {
            m_gedrueckt = true;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            // Released while not down: QAbstractButton emits no clicked().
            m_knopf->setDown(false);
            deleteLater();
        }
        return false;
    }

private:
    QAbstractButton *m_knopf;
    bool m_gedrueckt = false;
};

} // namespace

void klick_verwerfen(QWidget *fokus)
{
    if (auto *knopf = qobject_cast<QAbstractButton *>(fokus))
        new Klicksperre(knopf);
}

} // namespace obi
