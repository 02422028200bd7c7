/*
 * Adds a read-only "Dateityp" field to the shared registration import form. It fills the field
 * from the recognised type, reading the file once when it is chosen and again when it is imported.
 * datei_einlesen chooses the reader from the type's funktion, INI or XML, compared
 * case-insensitively. m_typ keeps the last recognised type for the closing protocol lines.
 */
#include "frmimport_meldungen_struktur.h"

#include "core/gui/bausteine.h"
#include "core/meldungen.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace obi {

namespace {

const QString nicht_erkannt = QStringLiteral("Dateityp nicht erkannt");

} // namespace

TfrmImport_Meldungen_struktur::TfrmImport_Meldungen_struktur(QWidget *parent)
    : Meldeimportfenster(parent, Meldeart::Struktur, "frmImport_Meldungen_struktur",
                         QStringLiteral("OBITRACK - Import Meldungen (Strukturierte Dateien)"))
{
    m_edtDTYP_Bez = anzeigefeld(this, "edtDTYP_Bez");
    kopfraster()->addWidget(beschriftung(this, QStringLiteral("Dateityp"), m_edtDTYP_Bez), 3, 0);
    kopfraster()->addWidget(m_edtDTYP_Bez, 3, 1, 1, 3);
    // Editing the file name by hand clears the shown type, because it no longer belongs to the
    // text.
    connect(dateifeld(), &QLineEdit::textEdited, m_edtDTYP_Bez, &QLineEdit::clear);
}

std::optional<Importtyp> TfrmImport_Meldungen_struktur::typ_erkennen(const QStringList &zeilen)
{
    const auto typ = importtyp_erkennen(zeilen, ini());
    // Without a match m_typ goes back to a default Importtyp, so the type of an earlier file is
    // not reported later.
    m_typ = typ.value_or(Importtyp {});
    m_edtDTYP_Bez->setText(typ ? typ->bez : QString());
    return typ;
}

void TfrmImport_Meldungen_struktur::datei_gewaehlt()
{
    // The type shows as soon as the file is chosen; the import recognises it again.
    QString fehler;
    const auto zeilen = textzeilen_lesen(dateifeld()->text().trimmed(), &fehler);
    // An unreadable file only empties the field here. The read error appears when the import
    // itself reads the file.
    if (!zeilen) {
        m_edtDTYP_Bez->clear();
        return;
    }
    if (!typ_erkennen(*zeilen))
        m_edtDTYP_Bez->setText(nicht_erkannt);
}

Meldeimportfenster::Einlesen TfrmImport_Meldungen_struktur::datei_einlesen(const QString &pfad, Protokoll &protokoll)
{
    QString fehler;
    const auto zeilen = textzeilen_lesen(pfad, &fehler);
    if (!zeilen) {
        m_edtDTYP_Bez->clear();
        protokoll.zeile(QStringLiteral("Datei %1 kann nicht gelesen werden: %2").arg(pfad, fehler));
        // No records, message 19905, and the read error as detail.
        return {std::nullopt, 19905, fehler, {}};
    }
    const auto typ = typ_erkennen(*zeilen);
    if (!typ) {
        m_edtDTYP_Bez->setText(nicht_erkannt);
        protokoll.zeile(nicht_erkannt + QStringLiteral(": ") + pfad);
        protokoll.zeile(
            QStringLiteral("Keiner der Dateitypen in [import_typen] der obitrack.ini passt zu dieser Datei."));
        // No message number here; the "nicht erkannt" text goes back in the last field.
        return {std::nullopt, 0, {}, nicht_erkannt};
    }
    if (typ->funktion.compare(QStringLiteral("INI"), Qt::CaseInsensitive) == 0)
        return {struktur_ini_lesen(*zeilen, typ->name, ini(), protokoll), 0, {}, {}};
    if (typ->funktion.compare(QStringLiteral("XML"), Qt::CaseInsensitive) == 0)
        return {struktur_xml_lesen(*zeilen, typ->name, ini(), protokoll), 0, {}, {}};
    // A recognised type whose funktion is neither INI nor XML ends with 31056.
    return {std::nullopt, 31056, {}, {}};
}

void TfrmImport_Meldungen_struktur::nach_dem_einlesen(const QString &pfad, int zeilen, Protokoll &protokoll)
{
    protokoll.zeile(QStringLiteral("%1 Sätze importiert").arg(zeilen));
    protokoll.zeile(QStringLiteral("Dateiname: ") + pfad);
    protokoll.zeile(QStringLiteral("Dateityp: ") + m_typ.bez);
    // 102 is shown after the three protocol lines are written.
    zeige_meldung(102);
}

} // namespace obi
