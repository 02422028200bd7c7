#pragma once

#include "exchange/gui/meldeimportfenster.h"

namespace obi {

// Registrations from ";"-separated files and spreadsheets in the universal
// layout of section Import of obitrack.ini.
class TfrmImport_Meldungen_uni : public Meldeimportfenster
{
    Q_OBJECT
public:
    explicit TfrmImport_Meldungen_uni(QWidget *parent = nullptr);

protected:
    Einlesen datei_einlesen(const QString &pfad, Protokoll &protokoll) override;
    void nach_dem_einlesen(const QString &pfad, int zeilen, Protokoll &protokoll) override;
    QVector<Dateityp> dateitypen() const override;
};

} // namespace obi
