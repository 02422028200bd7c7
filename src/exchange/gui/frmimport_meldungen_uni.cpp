#include "frmimport_meldungen_uni.h"

#include "core/meldungen.h"

namespace obi {

TfrmImport_Meldungen_uni::TfrmImport_Meldungen_uni(QWidget *parent)
    : Meldeimportfenster(parent, Meldeart::Universell, "frmImport_Meldungen_uni",
                         QStringLiteral("OBITRACK - Import Meldungen (universell)"))
{
}

QVector<Dateityp> TfrmImport_Meldungen_uni::dateitypen() const
{
    // Clubs send their sheets as they are: spreadsheets are read too.
    return {{QStringLiteral("CSV-Dateien"), QStringLiteral("csv")},
            {QStringLiteral("Text-Dateien"), QStringLiteral("txt")},
            {QStringLiteral("Tabellen"), QStringLiteral("xlsx ods")},
            {QStringLiteral("Alle Dateien"), {}}};
}

std::optional<Meldegrid> TfrmImport_Meldungen_uni::datei_einlesen(const QString &pfad, Protokoll &protokoll)
{
    // A wrong layout stops before the file is read.
    const auto layout = uni_layout(ini());
    if (!layout) {
        zeige_meldung(31051);
        return std::nullopt;
    }
    QString fehler;
    const auto saetze = meldesaetze_lesen(pfad, &fehler);
    if (!saetze) {
        protokoll.zeile(QStringLiteral("Datei %1 kann nicht gelesen werden: %2").arg(pfad, fehler));
        zeige_meldung(19905, fehler);
        return std::nullopt;
    }
    return uni_lesen(*saetze, *layout);
}

void TfrmImport_Meldungen_uni::nach_dem_einlesen(const QString &pfad, int zeilen, Protokoll &protokoll)
{
    protokoll.zeile(QStringLiteral("%1 Sätze importiert").arg(zeilen));
    protokoll.zeile(QStringLiteral("Dateiname: ") + pfad);
    protokoll.zeile(QStringLiteral("Import beendet"));
}

} // namespace obi
