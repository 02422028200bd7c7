#pragma once

#include "setup/gui/klassenauswahldialog.h"

namespace obi {

// Picks a weight class of one age class; gewaehlt() is its GKGEWK.
class TfrmMatchcodeGew : public KlassenauswahlDialog
{
    Q_OBJECT
public:
    TfrmMatchcodeGew(QWidget *parent, const QString &altersklasse, const QString &vorgabe = {});

protected:
    std::optional<QList<QStringList>> zeilen(const QString &filter) override;

private:
    QString m_altersklasse;
};

} // namespace obi
