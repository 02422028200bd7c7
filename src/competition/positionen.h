// The position arithmetic of a bout list (wk_liste.WLLPOS) and of its
// template's codes (listdef.LDBLAU, LDWEIS, LDSIEG, LDVERL), and the bout
// states (WLSTAT). Stored lists, printed sheets and other copies rely on
// these numbers, so they are fixed here once and named.
#pragma once

namespace obi {

// Start numbers in the fighter columns: above 0 a participant.
inline constexpr int kFreilos = 0; // a bye: the bout is won without fighting
inline constexpr int kUnbekannt = -1; // not yet known

// WLSTAT of a row.
enum class Kampfstatus : int {
    offen = 0, // a fighter is still unknown
    anstehend = 1, // both fighters known (byes included)
    entschieden = 5,
    platzzeile = 9, // participant, loser, repechage and pool place rows
};

constexpr int status_zahl(Kampfstatus s)
{
    return static_cast<int>(s);
}
constexpr Kampfstatus kampfstatus(int wert)
{
    return static_cast<Kampfstatus>(wert);
}
// Open or pending: the advancement pass still works on it.
constexpr bool unentschieden(Kampfstatus s)
{
    return s == Kampfstatus::offen || s == Kampfstatus::anstehend;
}

// ---- Positions ---------------------------------------------------------------

// Bouts 1..999; the position is the bout number shown.
inline constexpr int kErsterKampf = 1;
inline constexpr int kLetzterKampf = 999;
constexpr bool ist_kampf(int pos)
{
    return pos >= kErsterKampf && pos <= kLetzterKampf;
}

// Participant slots 1001..: slot k ("Listenplatz") is position 1000 + k.
inline constexpr int kTeilnehmerBasis = 1000;
constexpr int teilnehmerplatz(int k)
{
    return kTeilnehmerBasis + k;
}
constexpr int listenplatz(int pos)
{
    return pos - kTeilnehmerBasis;
}
constexpr bool ist_teilnehmerplatz(int pos)
{
    return pos > kTeilnehmerBasis && pos < 2 * kTeilnehmerBasis;
}
// Pools: "Pool A" holds the odd slots, "Pool B" the even ones.
constexpr int pool_des_platzes(int pos)
{
    return listenplatz(pos) % 2 == 1 ? 1 : 2;
}

// Loser slots 2001..2999 (repechage group slots among them).
inline constexpr int kVerliererBasis = 2000;
constexpr bool ist_verliererplatz(int pos)
{
    return pos > kVerliererBasis && pos < 3000;
}
// Double knock-out templates send the loser of bout b to slot 2000 + b.
constexpr int verliererplatz_von(int kampf)
{
    return kVerliererBasis + kampf;
}

// Repechage group j (1..4) of a "KO" type: slots 2j01..2j0m, m = LKTRPO <= 9.
inline constexpr int kTrostgruppen = 4;
inline constexpr int kMaxTrostplaetze = 9;
constexpr int trostplatz(int gruppe, int i)
{
    return kVerliererBasis + 100 * gruppe + i;
}
// The group size is read from the template: the largest white-side source
// 2001..2499 ends in the digit of the highest slot of every group.
constexpr bool ist_trostgruppen_quelle(int pos)
{
    return pos > kVerliererBasis && pos < 2500;
}
constexpr int trostgruppen_stelle(int pos)
{
    return pos % 10;
}

// Pool place rows: position 5000 + 100·pool + place (5101 winner of Pool A,
// 5202 second of Pool B).
inline constexpr int kPoolplatzBasis = 5000;
inline constexpr int kPoolplatzEnde = 6000;
constexpr int poolplatz(int pool, int platz)
{
    return kPoolplatzBasis + 100 * pool + platz;
}
constexpr bool ist_poolplatz(int pos)
{
    return pos > kPoolplatzBasis && pos < kPoolplatzEnde;
}
constexpr int pool_von(int pos)
{
    return (pos - kPoolplatzBasis) / 100;
}
constexpr int platz_im_pool(int pos)
{
    return pos % 100;
}
inline constexpr int kMaxPoolplatz = 99;

// ---- Destination codes of LDSIEG and LDVERL ---------------------------------

// 9nnn: final place nnn.
constexpr bool ist_platzcode(int code)
{
    return code / 1000 == 9;
}
constexpr int platz_aus_code(int code)
{
    return code % 1000;
}
constexpr int platzcode(int platz)
{
    return 9000 + platz;
}
// 2001..2999 (LDVERL only): the loser goes into that loser slot.
constexpr bool ist_verliererplatz_code(int code)
{
    return code / 1000 == 2;
}
// 8j00 (LDVERL only): the opponents beaten by the winner fill group j.
constexpr bool ist_trostgruppen_code(int code)
{
    return code / 1000 == 8;
}
constexpr int trostgruppen_code(int gruppe)
{
    return 8000 + 100 * gruppe;
}
constexpr int trostgruppe(int code)
{
    return code / 100 % 10;
}

} // namespace obi
