// Menu handlers by the object name of their menu entry.
//
// Each subsystem's gui/ folder registers the handlers of its windows
// (<subsystem>_aktionen_anmelden in its aktionen.cpp); the program entry
// calls them all once (alle_aktionen_anmelden, src/app). The main window
// builds the menu skeleton, connects every entry to the handler registered
// under its object name and disables the entries without one. A handler sees
// the main window only through Aktionskontext, so a new window never touches
// the main window's code. Handlers can also be run by name from anywhere
// (the register's "Kämpfe" button, the weight field's double click).
#pragma once

#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace obi {

// What the register shows when a handler runs.
struct Registerstand {
    QString altersklasse; // search bar, as typed
    QString name;
    QString gewichtsklasse;
    QString los;
    int stnr = 0; // the participant in the edit panel, 0 = none
    QString panel_altersklasse; // the edit panel's age class
};

// A new participant the weigh-in hands to the register.
struct NeuerTeilnehmer {
    QString altersklasse;
    QString name;
    QString vorname;
    QString gewichtsklasse;
    QString gewicht;
    QString los;
    QString jahrgang;
};

// The bout a window hands to the handler it runs (the bout window's
// "Anzeigetafel" button); empty from the menu.
struct Kampfwahl {
    QString altersklasse;
    QString gewichtsklasse;
    int position = 0; // WLLPOS, 0 = none
};

// The main window as a handler sees it.
class Aktionskontext
{
public:
    virtual ~Aktionskontext() = default;
    // Parent of the windows the handler opens.
    virtual QWidget *eltern() = 0;
    virtual Registerstand registerstand() const = 0;
    // Reads the participant list again; stays on start number stnr when > 0.
    virtual void neu_lesen(int stnr = 0) = 0;
    // Fills the search bar and reads the list for it.
    virtual void suche_setzen(const Registerstand &suche) = 0;
    // Shows (true) or hides the "Bitte warten ...." window during long work.
    virtual void beschaeftigt(bool an) = 0;
    // After the handler made another tournament the current one (an import):
    // title, field activations, empty search fields and the list follow it.
    virtual void wettkampf_gewechselt() { suche_setzen({}); }
    // Enters a new participant into the edit panel and saves it with the
    // register's checks; false when the save was refused (the panel keeps
    // the values for correcting them, the message was shown).
    virtual bool teilnehmer_uebernehmen(const NeuerTeilnehmer &) { return false; }
    // Puts a weight read from the scale (empty after a failed reading) and,
    // when one was found, its weight class into the edit panel.
    virtual void gewicht_uebernehmen(const QString &, const QString &) { }
    // The bout a window other than the main window hands over.
    virtual Kampfwahl kampfwahl() const { return {}; }
};

using Aktion = std::function<void(Aktionskontext &)>;

class Aktionsregister
{
public:
    static Aktionsregister &instanz();

    // Registers (or replaces) the handler of the entry with this object name.
    void anmelden(const QString &name, Aktion aktion);
    bool vorhanden(const QString &name) const;
    // Runs the handler registered under name; false when there is none.
    bool ausloesen(const QString &name, Aktionskontext &kontext) const;

private:
    std::map<QString, Aktion> m_aktionen;
};

// The handlers of the core's own windows (lookup tables, program info).
void core_aktionen_anmelden(Aktionsregister &r);

} // namespace obi
