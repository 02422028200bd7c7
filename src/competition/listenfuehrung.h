// List keeping at the competition desk: the bouts of a weight class or of a
// participant as the bout windows show them, the checks of a typed result,
// and the protocol of a bout with its replacement as a whole.
#pragma once

#include "competition/kampfliste.h"

#include <QString>
#include <QVector>

#include <optional>

namespace obi {

// One row of v_wkliste_kaempfe with the calculated columns.
struct KampfAnzeige {
    QString akid, gewk, ltyp;
    int pos = 0; // WLLPOS, the bout number
    int stnr = kUnbekannt, blau = kUnbekannt, weis = kUnbekannt;
    int stat = 0;
    QString wrtg, zeit, text;
    int del = 0;
    int sort = 0;
    QString ltxt; // the bout's caption in the template
    struct Seite {
        QString name, vnam, pltz, verein, verband;
        int jg = 0;
    };
    Seite seite_blau, seite_weiss;
    QString calcSieger; // "Name, Vorname" of the winner, empty while undecided
    QString calcStatus; // "noch offen", "anstehend", "entschieden" or the number

    bool sieger_blau() const { return stnr > 0 && stnr == blau; }
    bool sieger_weiss() const { return stnr > 0 && stnr == weis; }
};

// A side of a bout as the detail panel shows it: "Name, Vorname" and
// "Verein/Verband"; " - kampflos - " for start number 0.
QString kampf_name(const KampfAnzeige &k, bool blau);
QString kampf_verein(const KampfAnzeige &k, bool blau);

// The bouts of a weight class in WLSORT order, only the pending ones when
// nur_anstehende. nullopt on a read error.
std::optional<QVector<KampfAnzeige>> kaempfe_lesen(int wk, const QString &akid, const QString &gewk,
                                                   bool nur_anstehende);
// One bout; nullopt when it does not exist (or on a read error).
std::optional<KampfAnzeige> kampf_lesen(int wk, const QString &akid, const QString &gewk, int pos);
// The bouts of one participant in bout-number order (over all his classes).
std::optional<QVector<KampfAnzeige>> kaempfe_des_starters(int wk, int stnr);

// WLSORT of the first pending bout (1..999), 0 when there is none.
int erster_anstehender_kampf(int wk, const QString &akid, const QString &gewk);
// Whether the class has a list (rows in wk_liste).
bool liste_vorhanden(int wk, const QString &akid, const QString &gewk);
// Whether "Tabelle" applies: a list of a type with a table (LKPOOL > 0).
bool tabelle_vorhanden(int wk, const QString &akid, const QString &gewk);

// The checks of "&Speichern": 31046 without a winner, 21001 for a blank
// score or time; 0 when the result can be stored.
int pruefe_ergebnis(bool blau, bool weiss, const QString &wertung, const QString &zeit);

// Stores the result of bout k as typed: the ticked side wins. The engine
// refuses it (message shown, false) when the bout is no longer pending with
// these two fighters.
bool ergebnis_speichern(int wk, const KampfAnzeige &k, bool sieger_blau, const QString &wertung, const QString &zeit,
                        const QString &bemerkung, bool gestrichen);

// The outcome of a bout for a participant: "Sieg", "Niederlage", "Freilos"
// (either side 0) or "noch offen".
QString kampf_ausgang(const KampfAnzeige &k, int stnr);

// ---- Protocol ----------------------------------------------------------------

struct Protokollzeile {
    int zeit = 0; // WPZEIT, seconds
    QString text; // WPTEXT
    bool ruecknahme = false; // WPAKTI negative
};

// "m:ss" of a protocol time.
QString protokoll_zeit(int sekunden);
// A typed time in seconds ("12:30", "1.05", "0:01:10"), bounded to 0..599.
int protokoll_sekunden(const QString &text);

// The protocol of a bout in WPZEIT order; nullopt on a read error.
std::optional<QVector<Protokollzeile>> protokoll_lesen(int wk, const QString &akid, const QString &gewk, int pos);

// One line of the protocol editor as typed.
struct Protokolleingabe {
    QString zeit, text, ruecknahme;
};
// Replaces the protocol of a bout in one transaction: every line with an
// action, its time in 0..599 s, in the order given; lines without action are
// dropped. False (nothing changed) when the database refused.
bool protokoll_ersetzen(int wk, const QString &akid, const QString &gewk, int pos,
                        const QVector<Protokolleingabe> &zeilen);

// "Kämpfe von:" of the participant view.
struct StarterKopf {
    QString name, vnam, verein, verband, akid, gewk, pltz;
};
// The participant with this start number; nullopt when there is none.
std::optional<StarterKopf> starter_kopf(int wk, int stnr);

} // namespace obi
