#pragma once

#include "setup/gui/vereinswahl.h"

#include <QDialog>

#include <optional>

namespace obi {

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

} // namespace obi
