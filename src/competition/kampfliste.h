// The bout list of one weight class in memory: the advancement pass, a
// result with everything it causes (places, loser slots, repechage groups,
// automatic tables), the correction of a stored result and the annulment
// chain. No database here: the store (kampf.cpp) loads a list, runs one
// operation and writes back what changed; tests and benchmarks fill a list
// from a template directly.
#pragma once

#include "competition/positionen.h"
#include "competition/tabelle.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace obi {

struct Listenvorlage;

// A bout's result as it is stored (WLSTNR, WLWRTG, WLZEIT, WLTEXT, WLDEL).
struct Kampfergebnis {
    int sieger = kUnbekannt;
    int verlierer = kUnbekannt;
    QString wertung; // e.g. "10"; its digits are the winner's points in tables
    QString zeit; // "m:ss"
    QString bemerkung;
    bool streichung = false; // decided by a withdrawal
};

class Kampfliste
{
public:
    // One row of wk_liste.
    struct Zeile {
        int stnr = kUnbekannt;
        int blau = kUnbekannt;
        int weis = kUnbekannt;
        Kampfstatus stat = Kampfstatus::offen;
        QString wrtg, zeit, text;
        int del = 0;
        int sort = 0;
        bool in_db = false; // stored already; otherwise inserted when written
        bool geaendert = false;
    };
    // One row of listdef: sources and destination codes of a bout.
    struct Vorlage {
        int blau = 0;
        int weis = 0;
        int sieg = 0;
        int verl = 0;
    };
    // The list type's header as far as results need it (listkopf).
    struct Kopf {
        QString typ; // LKLTYP
        int tabk = 0; // LKTABK: last table bout, 0 = no table
        int pool = 0; // LKPOOL: 1 one table, 2 two pools
    };
    // INI options of a single table (read only when a table is ranked).
    struct Optionen {
        bool platz32 = false;
        bool platz52 = false;
    };

    // What a result for a bout amounts to.
    enum class Pruefung {
        speichern, // pending with exactly these fighters
        schon_gespeichert, // the very same result is stored already: nothing to do
        abgelehnt, // the bout changed under the caller (3005)
        wertung_zu_hoch, // the score is more than the ranking can hold (3018)
    };

    explicit Kampfliste(Kopf kopf, std::function<Optionen()> optionen = nullptr);

    // ---- filling -------------------------------------------------------------------
    void zeile_setzen(int pos, const Zeile &z);
    void vorlage_setzen(int pos, const Vorlage &v);
    // A withdrawn participant: code of lookup table "Streichungen" and its text.
    void streichung_setzen(int stnr, int code, const QString &text);

    // ---- operations ----------------------------------------------------------------
    // Advancement passes until nothing changes: fills the fighters of open
    // bouts and decides walk-overs (byes, withdrawn participants).
    void pass_bis_stabil();
    Pruefung ergebnis_pruefen(int pos, const Kampfergebnis &e) const;
    // Stores a result and what follows from it: places, the loser slot, the
    // repechage group, the automatic table. Only a bout that is not decided
    // yet causes anything; a decided one is left alone.
    void ergebnis(int pos, const Kampfergebnis &e);
    // Changes score, time and remark of a decided bout when it still holds
    // exactly alt (winner, score, time, remark); the winner stays. 0 or the
    // message that refuses it (3005 changed meanwhile, 3010 the table is
    // closed, 3018 score too high).
    int korrektur(int pos, const Kampfergebnis &alt, const Kampfergebnis &neu);
    // Annuls a bout and everything that depends on it.
    void storno(int pos);
    // Ranks the table(s) of a round robin or pool list when complete.
    void tabelle_auto();

    // ---- reading -------------------------------------------------------------------
    const Kopf &kopf() const { return m_kopf; }
    int stnr_an(int pos) const;
    const Zeile *zeile_an(int pos) const;
    const std::map<int, Zeile> &zeilen() const { return m_z; }
    // Bouts decided since the list was filled.
    int entschieden() const { return m_entschieden; }
    // Highest score a bout may carry: the table formula counts points below
    // 1000 per participant, so a table bout gets 999 / (table bouts of one
    // participant), any other bout 999.
    int wertung_grenze(int pos) const;

    // ---- what the store writes back --------------------------------------------------
    const std::set<int> &geloescht() const { return m_geloescht; }
    bool alle_plaetze_loeschen() const { return m_alle_plaetze_loeschen; }
    const std::vector<std::pair<int, QString>> &plaetze() const { return m_plaetze; }
    const std::set<int> &protokoll_loeschen() const { return m_protokoll; }
    // Places of the class after the changes, from the places before.
    std::map<int, QString> plaetze_nach(std::map<int, QString> vorher) const;

    std::vector<int> meldungen; // shown by the caller once the transaction has ended

private:
    Zeile *kampf(int pos);
    bool pass();
    void setze(Zeile &z, int stnr, int blau, int weis, Kampfstatus stat);
    void setze_stnr(int pos, int stnr, bool *gefunden = nullptr);
    void setze_texte(Zeile &z, const QString &wrtg, const QString &zeit, const QString *text, int del);
    void platz(int stnr, int n);
    void plaetze_loeschen();
    void entfernen(int pos);
    void einfuegen(int pos, int stnr);
    void trostrunde(int pos, int sieger, int code);
    void trostrunde_storno(int code);
    void storno_naechste(int quelle);
    void storno_pool_platz(int pos);
    std::vector<TabellenZeile> tabelle(int pool) const;
    int tabelle_zustand() const;
    int streichcode(int stnr) const;
    const Optionen &optionen();

    Kopf m_kopf;
    std::function<Optionen()> m_optionen_lesen;
    std::optional<Optionen> m_optionen;
    std::map<int, Zeile> m_z;
    std::set<int> m_geloescht;
    std::map<int, Vorlage> m_ld;
    struct Nachfolger {
        int kampf = 0;
        bool blau = false;
        int anzahl = 0; // bouts naming the source; the annulment follows only one
    };
    std::map<int, Nachfolger> m_nachfolger; // source -> the bout naming it
    int m_gruppe = 0; // highest slot digit of a repechage group
    std::map<int, int> m_ststat;
    std::map<int, QString> m_streich_texte;
    bool m_alle_plaetze_loeschen = false;
    std::vector<std::pair<int, QString>> m_plaetze;
    std::set<int> m_protokoll;
    std::set<int> m_storniert;
    int m_entschieden = 0;
};

bool ist_tabellenliste(const QString &typ);

// A new list as generation lays it out, in memory: participants in slot
// order (0 for a free slot), loser and repechage slots, open bouts; then
// the advancement pass. For tests and benchmarks without a database.
Kampfliste kampfliste_aus_vorlage(const Listenvorlage &v, const std::vector<int> &teilnehmer,
                                  const std::map<int, int> &streichungen = {});

} // namespace obi
