/*
 * Opens the age-class and weight-class pickers modally and gives back the chosen key with trailing
 * blanks removed. A cancelled or blank choice gives nothing. Klassenwahl forwards its two picker
 * calls to these functions with the parent widget it was built with.
 */
#include "klassenwahl.h"

#include "core/basis.h"
#include "setup/gui/frmmatchcodeak.h"
#include "setup/gui/frmmatchcodegew.h"

namespace obi {

namespace {

std::optional<QString> ergebnis(KlassenauswahlDialog &dlg)
{
    dlg.exec();
    // Abbrechen leaves gewaehlt empty, which becomes an empty string here and so nothing.
    const QString k = trim_rechts(dlg.gewaehlt().value_or(QString()));
    if (k.isEmpty())
        return std::nullopt;
    return k;
}

} // namespace

std::optional<QString> altersklasse_waehlen(QWidget *eltern, const QString &filter)
{
    TfrmMatchcodeAK dlg(eltern, filter);
    return ergebnis(dlg);
}

std::optional<QString> gewichtsklasse_waehlen(QWidget *eltern, const QString &altersklasse, const QString &filter)
{
    TfrmMatchcodeGew dlg(eltern, altersklasse, filter);
    return ergebnis(dlg);
}

std::optional<QString> Klassenwahl::altersklasse_waehlen(const QString &filter)
{
    return obi::altersklasse_waehlen(m_eltern, filter);
}

std::optional<QString> Klassenwahl::gewichtsklasse_waehlen(const QString &akid, const QString &filter)
{
    return obi::gewichtsklasse_waehlen(m_eltern, akid, filter);
}

} // namespace obi
