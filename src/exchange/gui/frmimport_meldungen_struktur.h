#pragma once

#include "exchange/gui/meldeimportfenster.h"

namespace obi {

// Registrations from files whose layout a type of obitrack.ini describes
// (line records or tags): the type is recognised from the file's contents.
class TfrmImport_Meldungen_struktur : public Meldeimportfenster
{
    Q_OBJECT
public:
    explicit TfrmImport_Meldungen_struktur(QWidget *parent = nullptr);

protected:
    Einlesen datei_einlesen(const QString &pfad, Protokoll &protokoll) override;
    void nach_dem_einlesen(const QString &pfad, int zeilen, Protokoll &protokoll) override;
    void datei_gewaehlt() override;

private:
    // The type of the file, nothing (and "Dateityp" emptied) when none fits.
    std::optional<Importtyp> typ_erkennen(const QStringList &zeilen);

    QLineEdit *m_edtDTYP_Bez = nullptr;
    Importtyp m_typ; // name and function of the recognised type
};

} // namespace obi
