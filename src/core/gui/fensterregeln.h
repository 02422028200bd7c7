#pragma once

#include <QObject>

namespace obi {

// Application-wide rules every window of the program follows, installed once
// on the QApplication:
// - Enter on a focused button presses it, as Space does (in dialogs and in
//   the main window alike); fields keep their own Enter rules.
// - Escape and the window's close box do nothing while the window's
//   "&Beenden" button is disabled, i.e. while an edit is not saved or
//   cancelled: no typed text is lost by a key press.
// - A window never opens larger than the free area of the screen it opens
//   on, nor outside it (the main window of a 1366x768 laptop shows its
//   buttons and status bar).
class Fensterregeln : public QObject
{
    Q_OBJECT
public:
    explicit Fensterregeln(QObject *parent = nullptr);

    // Installs one filter on the running application (owned by it).
    static void installieren();

    // Fits a window into the available area of its screen: shrinks it when
    // larger, moves it inside when it reaches past an edge.
    static void auf_bildschirm(QWidget *fenster);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;
};

// A leave-field check failed while the focus went to a button: the mouse
// press that moved the focus there does not press the button as well (the
// operator first sees the message and the field again). Call it from the
// field's focus-out check with the widget that got the focus; nothing
// happens when that is no button or the move came from the keyboard.
void klick_verwerfen(QWidget *fokus);

} // namespace obi
