// Read services on the bout lists for windows and printed sheets: single
// positions, names, places, a participant's results, and the small writes
// that belong to them (a place text, a bout's protocol). None of them takes
// the class's writer lock; the result store is kampf.h.
#pragma once

#include <QString>

#include <optional>

namespace obi {

// Sets STPLTZ of a participant to the text of place n (0 clears it).
void schreibe_platz(int wk, int stnr, int platz);

// 0 "noch offen", 1 "anstehend", 5 "entschieden", else the number.
QString kampf_status(int status);

// WLSTNR at a position; -1 when there is not exactly one row.
int get_stnr(int wk, const QString &akid, const QString &gewk, int pos);

// STSTAT of a participant; 0 when there is not exactly one row.
int get_status_starter(int wk, int stnr);

struct Ergebnisse {
    int siege = 0;
    int plus = 0; // points scored in won bouts
    int minus = 0; // points of the bouts the opponents won
};
// Decided bouts against real opponents up to bout position bis_pos.
Ergebnisse lesen_ergebnisse(int wk, int stnr, int bis_pos);

// art 'E': the final place text; art 'P': the pool place ("2.") or empty.
QString lese_platz(int wk, int stnr, QChar art);

struct NameVerein {
    QString name; // "Name, Vorname"
    QString verein; // "Verein/Verband"
};
// The participant at a position; empty texts for a bye or an unknown one.
NameVerein get_name_verein(int wk, const QString &akid, const QString &gewk, int pos);

struct NameWertung {
    QString name, wertung, zeit;
};
// Winner's name, score and time of a decided bout ("**"/"***" after a withdrawal).
NameWertung get_name_wrtg(int wk, const QString &akid, const QString &gewk, int pos);

// Name and club of a start number; nullopt when there is not exactly one.
std::optional<NameVerein> get_name_verein_stnr(int wk, int stnr);

// Deletes the protocol rows of one bout.
bool loeschen_protokoll(int wk, const QString &akid, const QString &gewk, int pos);

} // namespace obi
