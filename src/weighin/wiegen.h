// The weigh-in without its window: loading a registered participant by start
// number, the checks of the person fields with the age class they lead to,
// resolving the club through the tournament's clubs and the master club
// list, the weight class of a weight, saving a registered participant and
// the participants still to be weighed. Choices among several clubs are
// asked through Vereinswahl, so nothing here opens a window.
#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace obi {

class Tdm;

// The person fields of the weigh-in as typed.
struct Wiegeperson {
    QString altersklasse; // empty: found from year and sex
    QString geschlecht; // "M", "W" or empty
    QString name;
    QString vorname;
    QString jahrgang;
    QString geburtsdatum; // "01.01." and the year
    QString los = QStringLiteral("0"); // "0": no club of the tournament yet
    QString verein;
    QString verband;
    QString stnr = QStringLiteral("0"); // "0": a new participant
};

// Loads the registered participant of a start number with check digit
// (startnummer_mit_pruefziffer): 31008 for a wrong check digit, 31009 when
// there is no such participant with a club row, 19902 on a read error, 0
// with p filled otherwise (sex emptied, the age class decides it).
int lesen_datensatz(Tdm &d, int wk, const QString &eingabe, Wiegeperson &p);

// Year completion when the year field is left: "00" is 2000, 2 to 60 count
// as 20xx, 61 to 99 as 19xx; everything else stays as typed.
QString jahrgang_vervollstaendigen(const QString &jahrgang);

// A club as a choice or a search result; los is empty for an entry of the
// master club list.
struct Vereinstreffer {
    QString los;
    QString name;
    QString verband;
};

// The windows the club resolution may need; the weigh-in window opens them,
// batch callers pass nullptr (several matches then stay unresolved).
class Vereinswahl
{
public:
    virtual ~Vereinswahl() = default;
    // One of the tournament's clubs (the club window's selection).
    virtual std::optional<Vereinstreffer> verein_auswaehlen(const QString &text) = 0;
    // An entry of the master club list whose name contains filter.
    virtual std::optional<Vereinstreffer> vereinsliste_auswaehlen(const QString &filter) = 0;
    // The club window's quick entry of a new club with this name and
    // federation; the club it saved.
    virtual std::optional<Vereinstreffer> verein_anlegen(const QString &name, const QString &verband) = 0;
};

// Resolves the typed club into name, federation and lot number: the club of
// the lot number when its name is the typed one, else a single tournament
// club containing the text (or the one named exactly so among several), else
// a single entry of the master club list (a tournament club of that name
// preferred), else a choice, else the question "Verein nicht bekannt -
// trotzdem anlegen ?". A club that is not yet one of the tournament is
// created through the quick entry; false when it was not (message 31030
// in meldung) or when the question was cancelled (meldung 0).
bool finden_verein(Tdm &d, int wk, Wiegeperson &p, Vereinswahl *wahl, int &meldung);

// Result of a field check: the message (0 = none to show) and the field to
// put the focus on ("AK", "NAME", "VNAM", "JG", "VERN").
struct Wiegepruefung {
    bool ok = true;
    int meldung = 0;
    QString feld;
};

// The checks by field code ("AK", "NAME", "VNAM", "JG", "VERN") or all of
// them in this order for "*", stopping at the first failure: the age class
// must exist (31002) and gives the sex, names must not be empty (21001), the
// year must be a number (21003) from 1930 to 2060 (31039) and fit the given
// age class (31031) or lead to exactly one (31032 none, 3002 several), the
// club must not be empty (21001) and is resolved by finden_verein.
// ermittelt is the age class the year led to (emptied by the year check).
// Completed values are written back into p.
Wiegepruefung waage_pruefen(Tdm &d, int wk, Wiegeperson &p, const QString &code, QString &ermittelt, Vereinswahl *wahl);

// A weight as typed or read ("72,5" or "72.5"); nothing when it is no number.
std::optional<double> gewicht_aus_text(const QString &text);

// The weight class of a weight in an age class: the first (by upper limit)
// whose limit is at least the weight, else the only one of the age class,
// else empty. Empty for a weight of 0 or less, or no number.
QString get_gewKlasse(Tdm &d, int wk, const QString &gewicht, const QString &altersklasse);

// The generated bout list of the class a registered participant is in now,
// when the weigh-in would move him into another class.
struct FremdeListe {
    QString altersklasse;
    QString gewichtsklasse;
    int entschieden = 0; // his bouts decided against a real opponent
    int offen = 0; // his bouts not yet decided
};

// "Wettkampfliste U18 -73 (2 Kämpfe entschieden, 1 offen)"
QString fremde_liste_text(const FremdeListe &l);
// The weigh-in window's question before such a move.
QString umsetzen_frage(const Wiegeperson &p, const FremdeListe &l, const QString &altersklasse,
                       const QString &gewichtsklasse);

// update_stnr refused: the participant stands in the list of the class he
// would leave (not a message number; the caller asks or refuses).
inline constexpr int kInFremderListe = -1;

// Stores the weigh-in of a registered participant: name, first name, age
// class, weight class and weight, and the checked year and club. 31009 when
// the participant is gone, 19902 on a database error, 0 otherwise.
// A participant whose class has a generated list holding him is moved into
// another class only with umsetzen (the operator confirmed); otherwise
// kInFremderListe and that list in *fremd, nothing stored. A move leaves the
// old list as a withdrawal does, in the same transaction: his open bouts
// there are decided against him, now and in later rounds, and the place and
// withdrawal code of the old list are taken from him. d must be dm(), the
// data module of the advancement pass.
int update_stnr(Tdm &d, int wk, int stnr, const Wiegeperson &p, const QString &altersklasse,
                const QString &gewichtsklasse, const QString &gewicht, bool umsetzen = false,
                std::optional<FremdeListe> *fremd = nullptr);

// A registered, active participant without a weight yet.
struct Ungewogen {
    int stnr = 0;
    QString name;
    QString vorname;
    QString altersklasse;
    QString verein;
    QString verband;
};

// The participants of the tournament (of one age class, compared in upper
// case) still to be weighed, by age class and name; nothing on a read error.
std::optional<QVector<Ungewogen>> nicht_gewogen(Tdm &d, int wk, const QString &altersklasse);
// Their number; -1 on a read error.
int nicht_gewogen_anzahl(Tdm &d, int wk, const QString &altersklasse);

// The master club list (table vereinsliste) whose names contain filter
// (upper case, trailing blanks removed; empty = all), by name.
std::optional<QVector<Vereinstreffer>> vereinsliste_lesen(Tdm &d, const QString &filter);

} // namespace obi
