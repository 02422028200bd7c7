// The scoreboard's rules and clocks without any window: the state of one
// fight, the fight and hold-down clocks on a millisecond tick source, scores,
// penalties, points mode, the end of a fight and its result. The board
// window and the control panel send it the same key events and render what
// it holds; tests and the replay verb drive it with a clock stepped by hand.
#pragma once

#include "scoreboard/anzeigeparameter.h"

#include <QElapsedTimer>
#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <utility>

namespace obi {

// Millisecond tick counter the clocks are measured against.
class Taktgeber
{
public:
    virtual ~Taktgeber() = default;
    virtual qint64 jetzt_ms() const = 0;
};

class SystemTakt final : public Taktgeber
{
public:
    SystemTakt() { m_uhr.start(); }
    qint64 jetzt_ms() const override { return m_uhr.elapsed(); }

private:
    QElapsedTimer m_uhr;
};

// A tick counter moved by hand (tests, replay, benchmarks).
class HandTakt final : public Taktgeber
{
public:
    qint64 jetzt_ms() const override { return m_ms; }
    void vor(qint64 ms) { m_ms += ms; }

private:
    qint64 m_ms = 0;
};

// Result codes of a decided fight (WLWRTG) by the score that decided it.
inline constexpr char16_t wertung_ippon[] = u"10"; // also a fight ended before time
inline constexpr char16_t wertung_waza[] = u"07";
inline constexpr char16_t wertung_yuko[] = u"05";
inline constexpr char16_t wertung_sonst[] = u"01"; // equal scores, decided otherwise

// The change a points-mode protocol row carries for a penalty (±47).
inline constexpr int punkte_strafcode = 47;

// How much penalties count for the decision (strafen_relevanz).
enum Strafenrelevanz : int { strafen_nie = 0, strafen_im_golden_score = 1, strafen_immer = 2 };

// Side B is the first fighter of a bout (top row), W the second.
enum class Seite { B, W, Keine };

inline Seite gegner(Seite s)
{
    return s == Seite::B ? Seite::W : s == Seite::W ? Seite::B : Seite::Keine;
}
inline int index(Seite s)
{
    return s == Seite::W ? 1 : 0;
}
QChar seiten_buchstabe(Seite s); // 'B', 'W', 'X'

// Every input of the board: the keys of the key map and the board's extras.
enum class Taste {
    KreuzB,
    KreuzW,
    Uhr,
    IpponB,
    IpponW,
    WazaB,
    WazaW,
    YukoB,
    YukoW,
    ShidoB,
    ShidoW,
    HaltegriffB,
    HaltegriffW,
    HaltegriffStop,
    HaltegriffReset,
    IpponBZurueck,
    IpponWZurueck,
    WazaBZurueck,
    WazaWZurueck,
    YukoBZurueck,
    YukoWZurueck,
    ShidoBZurueck,
    ShidoWZurueck,
    HansokuB,
    HansokuW,
    NaechsterKampf,
    ErgebnisSchreiben,
    KampfWaehlen,
    Signal,
    Titel,
    OverlayAn,
    OverlayAus,
    ZeitPlus,
    ZeitMinus,
    HaltegriffPlus,
    HaltegriffMinus,
    Oeffnen,
    GoldenScore,
    SiegerB,
    SiegerW,
    SiegerKeiner,
    Steuerung,
    Info,
    // Extras: no-show countdown, medical visits, event log, audience board.
    FusenB,
    FusenW,
    ArztB,
    ArztW,
    ArztBZurueck,
    ArztWZurueck,
    Korrektur,
    Ereignisse,
    Zuschauer,
};

// Which modifiers a key needs: none, Shift (Ctrl may be held too), Ctrl
// without Shift, Ctrl with or without Shift, Ctrl and Shift, anything.
enum class Umschalter { ohne, umschalt, strg, strg_beliebig, strg_umschalt, beliebig };

// One key of the board: its name for the replay verb and README, the key
// combination as the operator reads it, the Qt key code (and the code the
// German layout gives with Shift, else 0), the modifiers it needs, and the
// object name of the control-panel control that sends it (or none).
// Adding a key: a Taste, one row of the table, its rule in Anzeigetafel.
struct TastenInfo {
    Taste taste;
    const char *name;
    const char *kombination;
    int qt_taste;
    int qt_taste2;
    Umschalter umschalter;
    const char *knopf;
};
std::span<const TastenInfo> tastentabelle();
const TastenInfo *tasten_info(Taste t);

// Key names as the replay verb and README list them ("ippon-blau" …).
QString tasten_name(Taste t);
std::optional<Taste> taste_aus_name(const QString &name);
QVector<Taste> alle_tasten();
// The key a control of the control panel sends ("btnGong", "ud_I_b_hoch").
std::optional<Taste> taste_fuer_knopf(const QString &knopf);

// A key press as the window sees it: Qt key code and modifiers (German
// layout: Shift+1 arrives as "!"). Keypad keys and unknown keys give nothing.
std::optional<Taste> taste_aus_tastendruck(int qt_taste, bool shift, bool ctrl, bool ziffernblock = false);

// Where a fight stands. Open: the clock may run and the end signal sounds
// when it ends. Decided: a winner is shown. Ended: closed without a winner
// (time ran out on equal scores, or the winner was cleared): golden score
// or Ctrl+A opens it again.
enum class Kampfphase { offen, entschieden, beendet };

// How a decided fight was won besides the scores.
enum class Entscheidungsart { Wertung, Fusen, Kiken };

// One protocol row: change, score code ("lbl_W_b" …, or "b"/"w" for points)
// and the elapsed fight time.
struct ProtokollEintrag {
    int aenderung = 0;
    QString code;
    int sekunden = 0;
};

// The result handed to the bout list.
struct KampfErgebnis {
    Seite sieger = Seite::Keine;
    QString wertung; // WLWRTG: "10", "07", "05", "01" or a points total
    QString zeit; // "m:ss"
    int sekunden = 0;
    Entscheidungsart art = Entscheidungsart::Wertung;
    QString ak, gewk;
    int lpos = 0;
    // The fight as it was loaded: its fighters (start numbers, -1 when the
    // board was not given them), their names and the loader's fight id.
    int stnr_b = -1, stnr_w = -1;
    QString name_b, name_w;
    QString kampf_id;
};

// A fight as the loader hands it over.
struct KampfDaten {
    QString ak, gewk, text;
    int lpos = 0;
    QString name_b, verein_b, name_w, verein_w;
    int kampfzeit = 0;
    int stnr_b = -1, stnr_w = -1; // WLBLAU and WLWEIS when it was loaded
    QString id; // one fought fight, set by the loader
};

// One entry of the fight's event log: a user action with the counts it changed.
struct Ereignis {
    enum class Art { Ippon, Waza, Yuko, Shido, Punkte, Arzt, Entscheidung };
    struct Aenderung {
        Art art;
        Seite seite;
        int alt;
        int neu;
    };
    int nr = 0;
    int sekunden = 0; // elapsed fight time
    QString text;
    QVector<Aenderung> aenderungen;
    Seite sieger_vorher = Seite::Keine;
    Seite sieger_nachher = Seite::Keine;
    bool zurueckgenommen = false;
};

// What the board needs from the database side (fight loading and result
// write-back); not set on a board opened without a loader.
class Kampfquelle
{
public:
    virtual ~Kampfquelle() = default;
    // Before every change of fight.
    virtual void reconnect() { }
    // Loads the next fight of ak/gewk (automatisch) or the one chosen in the
    // selection dialog; false when none was loaded.
    virtual bool kampf_laden(const QString &ak, const QString &gewk, bool automatisch, KampfDaten &k) = 0;
    // Loads bout nummer of ak/gewk, which must be pending.
    virtual bool kampf_laden_nummer(const QString &ak, const QString &gewk, int nummer, KampfDaten &k) = 0;
    // Age and weight class the board's mat is assigned, if exactly one.
    virtual std::optional<std::pair<QString, QString>> klasse_der_matte() { return std::nullopt; }
    // Rule values and fight time of the loaded fight's age class.
    virtual void regeln_anwenden(const QString &ak, Regeln &r, int &kampfzeit) = 0;
    virtual void ergebnis_schreiben(const KampfErgebnis &e) = 0;
    virtual void protokoll_schreiben(const KampfErgebnis &kampf, const ProtokollEintrag &p) = 0;
    virtual void protokoll_loeschen(const QString &ak, const QString &gewk, int lpos) = 0;
};

// Windows the board asks its window to show.
enum class Fensteraktion { Titel, Sieger, OverlayAn, OverlayAus, Steuerung, Info, Ereignisse, Zuschauer };

class Anzeigetafel
{
public:
    explicit Anzeigetafel(const Taktgeber &takt);

    // Settings from the INI file (param_aus_ini); sets the rules too.
    void setze_parameter(const AnzeigeParameter &p);
    const AnzeigeParameter &parameter() const { return m_param; }
    // Rule values of the loaded fight (age-class overrides).
    void setze_regeln(const Regeln &r) { m_regeln = r; }
    const Regeln &regeln() const { return m_regeln; }

    // Display defaults: names, clubs, classes from the settings, all zero.
    void defaults();
    // Takes a loaded fight and resets the board to its fight time. A running
    // clock keeps running.
    void kampf_setzen(const KampfDaten &k);
    // Loads a fight through the loader as the next fight would be (protocol
    // deleted, the age class's rules and fight time); nummer 0 the next one
    // of the board's class. False when none was loaded.
    bool kampf_laden(int nummer);
    // Age and weight class of the fights to load (Start_Anzeigetafel).
    void klasse_setzen(const QString &ak, const QString &gewk);
    // Whether the last automatic load found a fight (the control panel's grid).
    bool letzte_ladung_erfolgreich() const { return m_geladen; }
    void reset_kampf(int sekunden);

    // The key handler.
    void taste(Taste t);
    // The 100 ms timer.
    void tick();

    // Operations of the rules (the keys reach them through taste()).
    void schalten_stoppuhr();
    void setze_haltegriff(Seite s);
    void kampfende(Seite s);
    // B or W: shown as winner, the fight is decided. Keine: no winner
    // shown (a decided fight stays closed; Ctrl+A opens it).
    void zeigen_sieger(Seite s);
    // The fight may run again: no winner, the clock may start.
    void oeffnen();
    void golden_score_starten();
    bool zuruecknehmen(int nr); // takes back event nr of the log

    // ---- State -------------------------------------------------------------
    int restzeit() const { return m_restzeit; }
    int kampfzeit() const { return m_kampfzeit; }
    int kampfzeit_verstrichen() const;
    bool golden_score() const { return m_golden_score; }
    bool laeuft() const { return m_laeuft; }
    Kampfphase phase() const { return m_phase; }
    bool kampf_offen() const { return m_phase == Kampfphase::offen; }
    Seite haltegriff_seite() const { return m_hg_seite; }
    int haltegriff_zeit() const { return m_hg_zeit; }
    Seite hg_save_seite() const { return m_hg_save_seite; }
    Seite hg_farbe() const { return m_hg_farbe; } // whose colours lblHG has
    Seite sieger() const { return m_sieger; }
    Entscheidungsart entscheidungsart() const { return m_art; }

    int ippon(Seite s) const { return m_ippon[index(s)]; }
    int waza(Seite s) const { return m_waza[index(s)]; }
    int yuko(Seite s) const { return m_yuko[index(s)]; }
    int shido(Seite s) const { return m_shido[index(s)]; }
    int punkte(Seite s) const { return m_punkte[index(s)]; }
    int kreuze(Seite s) const { return m_kreuze[index(s)]; }
    int arzt(Seite s) const { return m_arzt[index(s)]; }
    Seite fusen_seite() const { return m_fusen_seite; } // the absent side while the countdown runs
    int fusen_rest() const { return m_fusen_rest; }

    // Display texts as the labels show them.
    QString zeit_text() const; // lblZeit
    QString hg_text() const; // lblHG
    QString hg_save_text() const { return m_hg_save; } // lblHG_Save
    QString ippon_text(Seite s) const;
    QString waza_text(Seite s) const;
    QString yuko_text(Seite s) const;
    QString shido_text(Seite s) const;
    QString kreuz_text(Seite s, int nr) const; // nr 1 or 2: "+" or empty

    const QString &name(Seite s) const { return s == Seite::W ? m_kampf.name_w : m_kampf.name_b; }
    const QString &verein(Seite s) const { return s == Seite::W ? m_kampf.verein_w : m_kampf.verein_b; }
    const KampfDaten &kampf() const { return m_kampf; }

    // The result as it would be written now (winner Keine when none is shown).
    KampfErgebnis ergebnis() const;
    const QVector<Ereignis> &ereignisse() const { return m_ereignisse; }

    // ---- Connections -------------------------------------------------------
    Kampfquelle *quelle = nullptr;
    std::function<void()> bei_signal;
    std::function<void(const ProtokollEintrag &)> bei_protokoll;
    std::function<void(Fensteraktion)> bei_fenster;
    std::function<void()> bei_aenderung;
    // Ctrl+E re-reads the configuration through this (param_aus_ini).
    std::function<AnzeigeParameter()> parameter_lesen;

private:
    void uhr_starten();
    void uhr_anhalten();
    void nachholen();
    bool sekunde_uhr();
    void sekunde_haltegriff();
    bool schreiben_zeit();
    bool schreiben_zeit_hg(bool hoch, bool mit_wertung = true);
    void aendern_haltegriff(Seite s);
    void save_haltegriff();
    void reset_haltegriff();
    void haltegriff_loesen();
    int change_wertung(Ereignis::Art art, Seite s, int maximum, int delta);
    void change_punkte(Seite s, int delta);
    void change_shido_punkte(Seite s, int delta);
    void wertung(Ereignis::Art art, Seite s);
    void shido_geben(Seite s);
    void hansoku(Seite s);
    void zuruecknahme(Ereignis::Art art, Seite s);
    void arzt_besuch(Seite s, int delta);
    void fusen_schalten(Seite s);
    void setzen_verletzungskreuz(Seite s, int schritt);
    void punkte_grenze();
    // Ends the fight without touching a winner shown.
    void schliessen();
    void neuer_kampf(bool laden, bool automatisch);
    // Whether the board has a weight class to load from (else it says what is missing).
    bool klasse_bereit();
    void neuer_kampf_teams_simple();
    // The key handler's groups; true when the key belongs to the group.
    bool wertungstaste(Taste t);
    bool uhrtaste(Taste t);
    bool entscheidungstaste(Taste t);
    bool kampftaste(Taste t);
    bool fenstertaste(Taste t);
    bool erweiterungstaste(Taste t);
    void geladen_uebernehmen(KampfDaten k);
    void signal();
    void fenster(Fensteraktion a);
    void geaendert();
    void protokoll(const ProtokollEintrag &p);
    int &zaehler(Ereignis::Art art, Seite s);
    int zaehler_maximum(Ereignis::Art art) const;
    void ereignis_beginnen(const QString &text);
    void ereignis_abschliessen();
    int shido_ziffern(Seite s) const;

    const Taktgeber &m_takt;
    AnzeigeParameter m_param;
    Regeln m_regeln;
    KampfDaten m_kampf;

    int m_restzeit = 0;
    int m_kampfzeit = 0;
    bool m_golden_score = false;
    bool m_laeuft = false;
    Kampfphase m_phase = Kampfphase::offen;
    Seite m_hg_seite = Seite::Keine;
    int m_hg_zeit = 0;
    QString m_hg_save;
    Seite m_hg_save_seite = Seite::Keine;
    Seite m_hg_farbe = Seite::Keine;
    bool m_hg_vergeben = false; // the running hold-down already scored at its limit
    qint64 m_basis = 0;
    qint64 m_hg_basis = 0;
    qint64 m_rest_ms = 0;
    qint64 m_hg_rest_ms = 0;
    Seite m_sieger = Seite::Keine;
    Entscheidungsart m_art = Entscheidungsart::Wertung;
    bool m_geladen = false;

    std::array<int, 2> m_ippon {}, m_waza {}, m_yuko {}, m_shido {}, m_punkte {}, m_kreuze {}, m_arzt {};
    std::array<bool, 2> m_hansoku {}; // points mode: shido shown "H" after hansoku-make

    Seite m_fusen_seite = Seite::Keine;
    int m_fusen_rest = 0;
    qint64 m_fusen_basis = 0;

    QVector<Ereignis> m_ereignisse;
    std::optional<Ereignis> m_offenes_ereignis;
};

// "m:ss"
QString zeit_als_text(int sekunden);

} // namespace obi
