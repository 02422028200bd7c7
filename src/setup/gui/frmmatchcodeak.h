#pragma once

#include "setup/gui/klassenauswahldialog.h"

namespace obi {

// Picks an age class of the current tournament; gewaehlt() is its AKAKID.
class TfrmMatchcodeAK : public KlassenauswahlDialog
{
    Q_OBJECT
public:
    explicit TfrmMatchcodeAK(QWidget *parent = nullptr, const QString &vorgabe = {});

protected:
    std::optional<QList<QStringList>> zeilen(const QString &filter) override;
};

} // namespace obi
