// The club picker as other subsystems' windows open it: the choice comes
// back, the club window itself stays private to setup.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace obi {

// What the club window is opened for.
struct Vereinsanfrage {
    // Empty = maintenance, "0" = selection, a positive number = quick entry
    // for that lot number, "W" = quick entry from the weigh-in.
    QString modus;
    // "W": the name and federation the new club starts with.
    QString name;
    QString verband;
};

// A club chosen or saved in one of the selection modes.
struct GewaehlterVerein {
    QString los;
    QString name;
    QString verband;
};

// Opens the club window modally for a selection or quick entry.
std::optional<GewaehlterVerein> verein_waehlen(QWidget *eltern, const Vereinsanfrage &anfrage);

} // namespace obi
