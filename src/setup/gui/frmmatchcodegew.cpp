/*
 * Weight-class picker for one fixed age class with a single column. The age class is stored at
 * construction, shown in the window title and passed to every gewichtsklassen_auswahl read.
 */
#include "frmmatchcodegew.h"

#include "core/zustand.h"
#include "setup/klassenauswahl.h"

namespace obi {

TfrmMatchcodeGew::TfrmMatchcodeGew(QWidget *parent, const QString &altersklasse, const QString &vorgabe)
    : KlassenauswahlDialog(parent, vorgabe, {QStringLiteral("Gewichtsklasse")}, {}, 360, Aenderung::Gewichtsklassen)
    , m_altersklasse(altersklasse)
{
    setObjectName(QStringLiteral("frmMatchcodeGew"));
    setWindowTitle(QStringLiteral("OBITRACK - Auswahl Gewichtsklasse <") + m_altersklasse + u'>');
}

std::optional<QList<QStringList>> TfrmMatchcodeGew::zeilen(const QString &filter)
{
    const auto gelesen = gewichtsklassen_auswahl(aktueller_wettkampf_nr(), m_altersklasse, filter);
    if (!gelesen)
        return std::nullopt;
    QList<QStringList> z;
    for (const QString &gewk : *gelesen)
        z << QStringList {gewk};
    return z;
}

} // namespace obi
