/*
 * Age-class picker: the base dialog shows five columns and calls zeilen with the filter text.
 * zeilen reads altersklassen_auswahl for the current tournament and turns each row into strings. A
 * failed read returns nullopt rather than an empty list, so a failure stays distinguishable from
 * finding no match.
 */
#include "frmmatchcodeak.h"

#include "core/zustand.h"
#include "setup/klassenauswahl.h"

namespace obi {

TfrmMatchcodeAK::TfrmMatchcodeAK(QWidget *parent, const QString &vorgabe)
    : KlassenauswahlDialog(parent, vorgabe,
                           {QStringLiteral("Altersklasse"), QStringLiteral("Gewichtstabelle"),
                            QStringLiteral("Ältester Jahrg."), QStringLiteral("Jüngster Jahrg."),
                            QStringLiteral("Bemerkung")},
                           {2, 3}, 620, Aenderung::Altersklassen)
{
    setObjectName(QStringLiteral("frmMatchcodeAK"));
    setWindowTitle(QStringLiteral("OBITRACK - Auswahl Altersklasse"));
}

std::optional<QList<QStringList>> TfrmMatchcodeAK::zeilen(const QString &filter)
{
    const auto gelesen = altersklassen_auswahl(aktueller_wettkampf_nr(), filter);
    if (!gelesen)
        return std::nullopt;
    QList<QStringList> z;
    // The oldest and youngest birth years are shown as plain numbers, in that column order.
    for (const AltersklasseZeile &a : *gelesen)
        z << QStringList {a.akid, a.gewichtstabelle, QString::number(a.aeltester), QString::number(a.juengster),
                          a.text};
    return z;
}

} // namespace obi
