// Resolving typed class names, years and lot numbers of a tournament, shared
// by the register, the weigh-in, the imports and every window with class
// fields. A choice among several matches is asked through Auswahlhilfe, so
// the checks never open a window themselves.
#pragma once

#include <QString>

#include <optional>

namespace obi {

class Tdm;

// Pickers the checks may need; the window opens its dialogs, batch callers
// pass nullptr (several matches then count as not found).
class Auswahlhilfe
{
public:
    virtual ~Auswahlhilfe() = default;
    // Age-class picker with a filter; the chosen class, nothing when cancelled.
    virtual std::optional<QString> altersklasse_waehlen(const QString &filter) = 0;
    // Weight-class picker of one age class.
    virtual std::optional<QString> gewichtsklasse_waehlen(const QString &akid, const QString &filter) = 0;
    // Club window for a lot number without club; the lot number of the club
    // it created or chose.
    virtual std::optional<QString> verein_anlegen(const QString &los) = 0;
};

// Resolves an age class: exact (upper-case) match, else a single substring
// match, else the picker with "%" + text. The text becomes the stored form.
bool pruefen_altersklasse(Tdm &d, int wknr, QString &akid, Auswahlhilfe *hilfe);
// The same without picker: several matches give false (registration imports).
bool pruefen_altersklasse_batch(Tdm &d, int wknr, QString &akid);
// Resolves a weight class of an age class the same way.
bool pruefen_gewichtsklasse(Tdm &d, int wknr, const QString &akid, QString &gewk, Auswahlhilfe *hilfe);
// Whether the year lies within the age class's limits (both 0 = any year).
bool pruefen_jahrgang(Tdm &d, int wknr, const QString &akid, int jahr);
// Looks the club of a lot number up; with anlegen and no club the club window
// is asked through hilfe and its lot number looked up again. Fills vename and
// veverb (emptied when not found).
bool pruefen_losnummer(Tdm &d, int wknr, QString &los, bool anlegen, Auswahlhilfe *hilfe, QString &vename,
                       QString &veverb);

} // namespace obi
