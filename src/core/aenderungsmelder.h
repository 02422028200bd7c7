// The change notifier: one object per process that says, after a write was
// committed, which kinds of data changed. Models and windows that show such
// data connect to it instead of being re-read by whoever opened a dialog.
#pragma once

#include "aenderungen.h"

#include <QObject>

namespace obi {

class Aenderungsmelder : public QObject
{
    Q_OBJECT
public:
    // Emits geaendert; nothing for an empty set. Tdm calls it after a
    // statement outside a transaction or at the outermost commit.
    void melden(Aenderungen arten);

Q_SIGNALS:
    // Emitted in the thread that committed. A receiver in another thread (a
    // window while a worker thread writes) gets it queued, so it always runs
    // in its own thread. In the same thread it runs at once, in the middle of
    // the writing code: a receiver only notes the change and does its
    // reading later (Tabellenmodell re-reads on the next event-loop turn).
    void geaendert(obi::Aenderungen arten);

private:
    friend Aenderungsmelder &aenderungsmelder();
    Aenderungsmelder();
};

// The notifier of this process; it lives in the main thread.
Aenderungsmelder &aenderungsmelder();

} // namespace obi
