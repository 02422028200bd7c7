#pragma once

#include <QDialog>

#include <optional>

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

// Clubs of the current tournament and their lot numbers.
class TfrmVereine : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVereine(QWidget *parent = nullptr, Vereinsanfrage anfrage = {});
    ~TfrmVereine() override;

    const Vereinsanfrage &anfrage() const;
    // The club handed back in a selection mode; nothing when none was.
    const std::optional<GewaehlterVerein> &gewaehlt() const;

private:
    struct Impl;
    Impl *d;
};

// Opens the club window modally for a selection or quick entry.
std::optional<GewaehlterVerein> verein_waehlen(QWidget *eltern, const Vereinsanfrage &anfrage);

} // namespace obi
