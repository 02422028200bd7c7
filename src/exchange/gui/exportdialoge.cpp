/*
 * Runs the main menu's direct exports. Every export gets its path from zieldatei, which returns a
 * path only after the save dialog and, for an existing file, the overwrite confirmation. It then
 * writes the file and shows 101. The transfer export checks the age class before any dialog opens,
 * so a missing class stops before a file is chosen. The two table exports share
 * tabelle_exportieren, which reports an absent table as 19902 before asking for a file. Write
 * errors go through schreibfehler with the path and the reason.
 */
#include "exportdialoge.h"

#include "dateidialog.h"

#include "core/datenbank.h"
#include "core/meldungen.h"
#include "core/zustand.h"
#include "exchange/listenexport.h"
#include "exchange/textdatei.h"
#include "exchange/transferdatei.h"
#include "register/teilnehmer.h"

namespace obi {

namespace {

const QVector<Dateityp> &tabellentypen()
{
    // Built once on the first call and shared by later calls. The last entry has an empty
    // extension, so it matches all files.
    static const QVector<Dateityp> typen = {{QStringLiteral("Text-Dateien"), QStringLiteral("txt")},
                                            {QStringLiteral("CSV (UTF-8)"), QStringLiteral("csv")},
                                            {QStringLiteral("Excel-Arbeitsmappe"), QStringLiteral("xlsx")},
                                            {QStringLiteral("Alle Dateien"), {}}};
    return typen;
}

// The file to write: chosen and, when it exists, confirmed. Empty otherwise.
QString zieldatei(QWidget *eltern, const QVector<Dateityp> &typen)
{
    const QString pfad = speichern_dialog(eltern, QStringLiteral("Export"), typen);
    // A cancelled dialog and a refused overwrite both come back as an empty path, so callers need
    // only one check.
    if (pfad.isEmpty() || !ueberschreiben_bestaetigt(pfad))
        return {};
    return pfad;
}

void schreibfehler(const QString &pfad, const QString &fehler)
{
    zeige_text(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2").arg(pfad, fehler),
               QStringLiteral("F"));
}

void tabelle_exportieren(QWidget *eltern, const std::optional<ExportTabelle> &tabelle)
{
    // No table gives 19902 at once, without opening the save dialog.
    if (!tabelle) {
        zeige_meldung(19902);
        return;
    }
    const QString pfad = zieldatei(eltern, tabellentypen());
    if (pfad.isEmpty())
        return;
    QString fehler;
    // The format follows the path's extension, so choosing "Excel-Arbeitsmappe" without typing an
    // extension writes a workbook.
    if (!export_schreiben(pfad, export_format_aus_dateiname(pfad), {*tabelle}, 0, false, &fehler)) {
        schreibfehler(pfad, fehler);
        return;
    }
    zeige_meldung(101);
}

} // namespace

void export_wettkampf(QWidget *eltern, bool nurAltersklasse, const QString &altersklasse)
{
    const int wknr = aktueller_wettkampf_nr();
    const QString ak = trim_rechts(altersklasse);
    // Both age-class checks come before the save dialog, so an empty or unknown class never leads
    // to a chosen file.
    if (nurAltersklasse) {
        if (ak.isEmpty()) {
            zeige_meldung(3003);
            return;
        }
        if (!transfer_altersklasse_da(dm(), wknr, ak)) {
            zeige_text(QStringLiteral("Die Altersklasse %1 gibt es in diesem Wettkampf nicht.").arg(ak),
                       QStringLiteral("W"));
            return;
        }
    }
    const QString pfad = zieldatei(
        eltern, {{QStringLiteral("Obitrack"), QStringLiteral("ob4")}, {QStringLiteral("Alle Dateien"), {}}});
    if (pfad.isEmpty())
        return;
    // The whole tournament is exported with an empty age class. The trimmed ak is passed only in
    // the age-class variant.
    const TransferExport e = transfer_schreiben(dm(), wknr, nurAltersklasse ? ak : QString());
    if (!e.ok) {
        zeige_meldung(19902);
        return;
    }
    // A missing tournament only warns with 19905; the data are still written.
    if (e.wettkampf_fehlt)
        zeige_meldung(19905);
    QString fehler;
    if (!datei_schreiben(pfad, e.daten, &fehler)) {
        schreibfehler(pfad, fehler);
        return;
    }
    zeige_meldung(101);
}

void export_losliste(QWidget *eltern)
{
    tabelle_exportieren(eltern, losliste_lesen(dm(), aktueller_wettkampf_nr()));
}

void export_auswahl(QWidget *eltern)
{
    tabelle_exportieren(eltern, auswahl_lesen(dm(), auswahl_bedingung()));
}

} // namespace obi
