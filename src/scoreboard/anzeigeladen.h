// The scoreboard's link to the database (the service behind TfrmAnzeigeLaden):
// the checks of the fight selection, the next fight of a mat, fight time and
// rule values of an age class, the protocol rows, the result write-back
// through the local journal and the result store, the control panel's list
// of fights, and the reconnect before every change of fight.
//
// On the board every access goes through a Datenbankarbeiter (mit_arbeiter):
// protocol rows and results are written in the background, and what the
// board must have at once (the next fight, its rules) is waited for a few
// seconds at most. A busy, stopped or hung database server thus never stops
// the clock or the keys; what could not be written waits in the journal.
// Without a worker (the CLI, tests) everything runs on the caller's connection.
#pragma once

#include "scoreboard/anzeigetafel.h"
#include "scoreboard/ergebnisjournal.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QTimer;

namespace obi {

class Auswahlhilfe;
class Datenbankarbeiter;

// The values of an age class the board uses (klassen).
struct AkWerte {
    int kampfzeit = 0; // AKKATI
    int golden_score = 0; // AKGSTI
    int waza = 0, yuko = 0, zwei_waza = 0, max_shido = 0; // AKWAZA, AKYUKO, AK2WAZ, AKMSHD
    QString strafen; // AKRSTR, may be the lookup key "X"
    int haltegriff = 0, haltegriff_waza = 0; // AKHGTM, AKHTG2
};
// The row of exactly one age class; nullopt when none or several (or on a read error).
std::optional<AkWerte> ak_werte_lesen(int wk, const QString &ak);
// The age class's rule values over r: values out of their range leave r's.
void ak_werte_anwenden(const AkWerte &w, Regeln &r);
// The rules of a fight: the age class's values over the board's rules, then
// a named rule set, which fixes the counted rules and shows every score it
// awards, whatever the age class hides.
void regelwerk_ueber_klasse(const QString &regelwerk, Regeln &r);

// Writes one protocol row of a bout.
bool protokollzeile_schreiben(int wk, const QString &ak, const QString &gewk, int lpos, const ProtokollZeile &z);

// The text of a protocol row: a score label's code ("lbl_I_b": kind in the
// fifth place, side in the seventh) or a points-mode side letter ("b", "w").
// "Ippon für blau ", "Rücknahme: Yuko blau ", "2 Punkte für weiss ", …
QString protokoll_text(int aenderung, const QString &code, bool blau_oben);

// The control panel's list of fights (anzeige_kaempfe).
struct KaempfeZeile {
    QString nr, name1, name2, ergebnis, zeit;
};
struct KaempfeAnzeige {
    bool sichtbar = false;
    QStringList ueberschriften; // five columns
    QVector<KaempfeZeile> zeilen; // the last decided bout (maybe empty), then up to three open ones
};

class AnzeigeLaden final : public Kampfquelle
{
public:
    // wk: the tournament; journal: where results wait for the database.
    explicit AnzeigeLaden(int wk, const QString &journalpfad = Ergebnisjournal::standard_pfad());
    ~AnzeigeLaden() override;
    AnzeigeLaden(const AnzeigeLaden &) = delete;
    AnzeigeLaden &operator=(const AnzeigeLaden &) = delete;

    // From now on through a worker with a connection of its own, opened with
    // the settings of the program's connection (the board's way). Call on
    // the thread that owns the board.
    void mit_arbeiter();
    void mit_arbeiter(std::unique_ptr<Datenbankarbeiter> arbeiter);
    Datenbankarbeiter *arbeiter() const { return m_arbeiter.get(); }
    // How long the board waits for the database when it must (the next
    // fight, the rules of its age class), in ms.
    void setze_frist(int ms) { m_frist = ms; }

    int wettkampf() const { return m_wk; }
    // The board's settings: mat, colour words, rule set.
    void setze_parameter(const AnzeigeParameter &p);
    const QString &matte() const { return m_matte; }
    bool protokoll_an() const { return m_protokoll_an; }

    // ---- Selection (pruefen_eingabe, kampf_laden) ----------------------------------
    enum class Feld { keins, altersklasse, gewichtsklasse, kampf };
    // Checks (and completes) age class, weight class and bout number; with
    // melden the messages 31002, 31003, 3004, 21004; 31047 always. The field
    // in error, keins when all are valid.
    Feld pruefen_eingabe(QString &ak, QString &gewk, QString &lpos, bool melden, Auswahlhilfe *hilfe = nullptr);
    // Bout nummer of ak/gewk, or with 0 the next one the mat's bout filter
    // allows; never one whose result still waits in the journal. 305 when
    // no bout is left.
    std::optional<KampfDaten> kampf_laden(const QString &ak, const QString &gewk, int nummer);

    // ---- Age class, mat, bout text ---------------------------------------------------
    int get_kampfzeit(const QString &ak, bool golden_score);
    // The age class's rule values over r (values out of their range leave r's);
    // 3016 when the age class is not found.
    bool changeParameterAK(const QString &ak, Regeln &r);
    std::optional<std::pair<QString, QString>> lesen_zuordnung_matte_gewk(const QString &matte);
    QString get_kampftext(int lpos, const QString &ltyp);

    // ---- Protocol ------------------------------------------------------------------------
    bool schreiben_protokoll(const QString &ak, const QString &gewk, int aenderung, const QString &code, int sekunden,
                             int lpos);
    bool loeschen_protokoll(const QString &ak, const QString &gewk, int lpos);

    // ---- Result -----------------------------------------------------------------------
    // Puts the result into the journal and writes it (and whatever else waits)
    // into the bout list. True when it is stored.
    bool anzeige_in_liste(const KampfErgebnis &e);

    // ---- Control panel ------------------------------------------------------------------
    // ak/gewk: the board's classes; taken from the mat's active assignment
    // when empty, or after the operator agreed to change to it.
    KaempfeAnzeige anzeige_kaempfe(QString &ak, QString &gewk);

    // ---- Connection and journal ---------------------------------------------------------
    // Closes and opens the connection again.
    bool db_reconn();
    Ergebnisjournal &journal() { return *m_journal; }
    // Entries not yet in the database.
    int nicht_gespeichert() const;
    // Writes what waits; with neu_verbinden after a reconnect. Conflicts go
    // to bei_konflikt. With a worker the run happens there and this returns
    // at once (keine_verbindung set when the worker does not answer); its
    // outcome reaches bei_abgleich.
    Abgleich abgleichen(bool neu_verbinden);
    // Starts a run in the background when none is under way (with a worker;
    // without one it runs at once).
    void abgleichen_anstossen(bool neu_verbinden, bool vom_bediener = false);

    // The selection dialog (Ctrl+K); nothing when cancelled.
    std::function<std::optional<KampfDaten>(const QString &ak, const QString &gewk)> auswahl;
    // Results in conflict for the operator to decide.
    std::function<void(const QVector<JournalEintrag> &)> bei_konflikt;
    // The number of waiting entries may have changed.
    std::function<void()> bei_journal;
    // A run asked for by the operator (the "nicht gespeichert" button) ended.
    std::function<void(const Abgleich &)> bei_abgleich;

    // ---- Kampfquelle --------------------------------------------------------------------
    void reconnect() override;
    bool kampf_laden(const QString &ak, const QString &gewk, bool automatisch, KampfDaten &k) override;
    bool kampf_laden_nummer(const QString &ak, const QString &gewk, int nummer, KampfDaten &k) override;
    std::optional<std::pair<QString, QString>> klasse_der_matte() override;
    void regeln_anwenden(const QString &ak, Regeln &r, int &kampfzeit) override;
    void ergebnis_schreiben(const KampfErgebnis &e) override;
    void protokoll_schreiben(const KampfErgebnis &kampf, const ProtokollEintrag &p) override;
    void protokoll_loeschen(const QString &ak, const QString &gewk, int lpos) override;

    // What the worker read for a fight to load.
    struct Geladen;

private:
    void journal_geaendert();
    void konflikte_melden(const Abgleich &a);
    void abgleich_fertig(const Abgleich &a, bool vom_bediener);
    void protokoll_in_journal();
    void kampf_beginnen(const KampfDaten &k);
    void keine_antwort();
    JournalEintrag eintrag_fuer(const KampfDaten &k) const;
    QVector<int> wartende_kaempfe(const QString &ak, const QString &gewk) const;
    std::optional<KampfDaten> geladen_melden(const Geladen &g);

    int m_wk;
    QString m_matte;
    bool m_blau_oben = false;
    QString m_regelwerk;
    bool m_protokoll_an = true; // [control] log, fixed when created
    // Shared with jobs of the worker, which may outlive this object.
    std::shared_ptr<Ergebnisjournal> m_journal;
    bool m_journal_gemeldet = false;
    bool m_verbindung_gemeldet = false; // told once per change of fight

    // The fight on the board and its protocol rows so far; offen once a row
    // could not be written, from then on they wait in the journal.
    // unbestaetigt: rows handed to the worker and not yet written.
    KampfDaten m_kampf;
    QVector<ProtokollZeile> m_zeilen;
    bool m_protokoll_offen = false;
    int m_unbestaetigt = 0;

    // Read with the loaded fight by the worker, used instead of reading again.
    std::optional<std::pair<QString, std::optional<AkWerte>>> m_vorab_werte;
    int m_vorab_geloescht = 0; // bout whose old protocol the load deleted

    int m_frist = 4000;
    bool m_abgleich_laeuft = false;
    bool m_nochmal = false, m_nochmal_verbinden = false, m_nochmal_bediener = false;
    bool m_ohne_verbindung = false; // the last run found no connection
    std::unique_ptr<QTimer> m_wiederholung; // tries again what waits
    // Last: destroyed first, so no answer reaches a half-destroyed object.
    std::unique_ptr<Datenbankarbeiter> m_arbeiter;
};

} // namespace obi
