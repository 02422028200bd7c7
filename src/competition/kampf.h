// The result store of a weight class's bout list: the advancement pass, a
// result with everything it causes, the correction of a stored result and
// the annulment chain, each as one transaction on the database.
//
// Every operation takes the weight class's writer lock (SQLite's write lock,
// an advisory lock on PostgreSQL), reads list, template and withdrawals once,
// works on the list in memory (kampfliste.h) and writes back only changed
// rows. Several copies storing results for one list therefore queue and
// never work on a stale reading. Messages are shown after the transaction.
#pragma once

#include "competition/kampf_lesen.h"
#include "competition/kampfliste.h"

#include <QString>

#include <optional>
#include <vector>

namespace obi {

// What an operation on a class's list did. Refused: ablehnung names the
// catalogue message that says why (3005 the list changed, 3018 a score too
// high, 31045 no list; 19902 a failed database access, with the database's
// own reason in ursache). meldungen are every message the operation has for
// the user, in order, the refusal among them; zeigen() shows them as the
// windows do. Code that must not open a window (the scoreboard's worker,
// the result journal) reads the value instead.
struct Listenausgang {
    bool ok = false;
    int ablehnung = 0;
    QString ursache;
    std::vector<int> meldungen;

    bool datenbankfehler() const { return !ok && ablehnung == 19902; }
    void zeigen() const;
};

// A participant who stands in a participant slot of a list but has left its
// class (weighed into another one) can no longer fight in it: the
// advancement pass counts him as withdrawn with this code, above every key of
// lookup table "Streichungen" (two digits), and this description.
inline constexpr int kStreichungUmgesetzt = 100;
inline const QString kUmgesetztText = QStringLiteral("in eine andere Gewichtsklasse umgesetzt");

// Advancement pass: fills the fighters of every open bout from the positions
// its template row names and decides walk-overs (byes, withdrawn
// participants, participants who left the class), repeated until nothing
// changes. 31045 when the class has no
// list or rows of several types. False when nothing could be written. With
// entschieden the number of bouts the pass decided.
bool auto_kampf(int wk, const QString &akid, const QString &gewk, int *entschieden = nullptr);

// Stores the result of bout pos and everything it causes, then runs the
// advancement pass, all in one transaction. The bout must be pending with
// exactly these two fighters. A bout that is decided already is refused
// (3005): someone else stored it meanwhile. Only the very same result sent
// again (winner, score, time, remark) is taken as stored and changes nothing.
// 3018 for a score the table ranking cannot hold (wertung_grenze); 3006 when
// the bout has no template row (the bout row is stored nevertheless).
bool schreibe_kampf(int wk, const QString &akid, const QString &gewk, int pos, const Kampfergebnis &e);
// The same without showing anything.
Listenausgang kampf_speichern(int wk, const QString &akid, const QString &gewk, int pos, const Kampfergebnis &e);

// Corrects score, time and remark of a decided bout for someone who saw its
// stored values alt: refused (3005) when the bout no longer holds them, and
// the winner cannot change (that needs an annulment). Nothing else of the
// list is rebuilt; a complete table is ranked again. 3010 for a table bout
// once a later bout is decided; 3018 for a score too high.
bool korrigiere_kampf(int wk, const QString &akid, const QString &gewk, int pos, const Kampfergebnis &alt,
                      const Kampfergebnis &neu);
Listenausgang kampf_korrigieren(int wk, const QString &akid, const QString &gewk, int pos, const Kampfergebnis &alt,
                                const Kampfergebnis &neu);

// Annuls a decided bout and everything that depends on it (places, loser
// slots, repechage group, later bouts, the protocol, table places and a pool
// list's final round), then runs the advancement pass, in one transaction.
// With erwarteter_sieger the annulment is refused (3005) when the bout no
// longer holds that winner, so a newer result is never taken back unseen.
bool storno_kampf(int wk, const QString &akid, const QString &gewk, int pos,
                  std::optional<int> erwarteter_sieger = std::nullopt);

// Takes the weight class's writer lock for the rest of the current
// transaction (a no-op on SQLite, whose transactions hold the write lock).
// Everything that rewrites a list takes it first.
bool klasse_sperren(int wk, const QString &akid, const QString &gewk);

// Automatic table of a round robin or pool list: when the table bouts are
// complete and nothing after them is decided, ranks the table(s) and saves
// the places unless equal wins need the operator (3011); 310 otherwise.
void plaetze_rechnen_auto(int wk, const QString &akid, const QString &gewk);

} // namespace obi
