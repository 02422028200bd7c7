/*
 * Universal registration import on top of Meldeimportfenster. It widens the file types to
 * spreadsheets. Reading takes the layout from the ini first and only then reads the records, which
 * uni_lesen maps with that layout.
 */
#include "frmimport_meldungen_uni.h"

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

Meldeimportfenster::Einlesen TfrmImport_Meldungen_uni::datei_einlesen(const QString &pfad, Protokoll &protokoll)
{
    // A wrong layout stops before the file is read.
    const auto layout = uni_layout(ini());
    // A layout that uni_layout rejects puts uni_layout_fehler's reason into the protocol and sends
    // it as detail with 31051.
    if (!layout) {
        const QString grund = uni_layout_fehler(ini());
        protokoll.zeile(grund);
        return {std::nullopt, 31051, grund, {}};
    }
    QString fehler;
    const auto saetze = meldesaetze_lesen(pfad, &fehler);
    if (!saetze) {
        protokoll.zeile(QStringLiteral("Datei %1 kann nicht gelesen werden: %2").arg(pfad, fehler));
        return {std::nullopt, 19905, fehler, {}};
    }
    return {uni_lesen(*saetze, *layout), 0, {}, {}};
}

void TfrmImport_Meldungen_uni::nach_dem_einlesen(const QString &pfad, int zeilen, Protokoll &protokoll)
{
    protokoll.zeile(QStringLiteral("%1 Sätze importiert").arg(zeilen));
    protokoll.zeile(QStringLiteral("Dateiname: ") + pfad);
    // Unlike the structured import, no message box follows; the protocol ends with this line.
    protokoll.zeile(QStringLiteral("Import beendet"));
}

} // namespace obi
