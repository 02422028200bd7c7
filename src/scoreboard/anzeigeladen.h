// The scoreboard's link to the database (the service behind TfrmAnzeigeLaden):
// the checks of the fight selection, the next fight of a mat, fight time and
// rule values of an age class, the protocol rows, the result write-back
// through the local journal and the result store, the control panel's list
// of fights, and the reconnect before every change of fight.
#pragma once

#include "scoreboard/anzeigetafel.h"
#include "scoreboard/ergebnisjournal.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>
#include <utility>

namespace obi {

class Auswahlhilfe;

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
    Ergebnisjournal &journal() { return m_journal; }
    // Entries not yet in the database.
    int nicht_gespeichert() const;
    // Writes what waits; with neu_verbinden after a reconnect. Conflicts go
    // to bei_konflikt.
    Abgleich abgleichen(bool neu_verbinden);

    // The selection dialog (Ctrl+K); nothing when cancelled.
    std::function<std::optional<KampfDaten>(const QString &ak, const QString &gewk)> auswahl;
    // Results in conflict for the operator to decide.
    std::function<void(const QVector<JournalEintrag> &)> bei_konflikt;
    // The number of waiting entries may have changed.
    std::function<void()> bei_journal;

    // ---- Kampfquelle --------------------------------------------------------------------
    void reconnect() override;
    bool kampf_laden(const QString &ak, const QString &gewk, bool automatisch, KampfDaten &k) override;
    bool kampf_laden_nummer(const QString &ak, const QString &gewk, int nummer, KampfDaten &k) override;
    void regeln_anwenden(const QString &ak, Regeln &r, int &kampfzeit) override;
    void ergebnis_schreiben(const KampfErgebnis &e) override;
    void protokoll_schreiben(const KampfErgebnis &kampf, const ProtokollEintrag &p) override;
    void protokoll_loeschen(const QString &ak, const QString &gewk, int lpos) override;

private:
    void journal_geaendert();
    void konflikte_melden(const Abgleich &a);
    QVector<int> wartende_kaempfe(const QString &ak, const QString &gewk) const;

    int m_wk;
    QString m_matte;
    bool m_blau_oben = false;
    QString m_regelwerk;
    bool m_protokoll_an = true; // [control] log, fixed when created
    Ergebnisjournal m_journal;
    bool m_journal_gemeldet = false;
    bool m_verbindung_gemeldet = false; // told once per change of fight

    // The fight on the board and its protocol rows so far; offen once a row
    // could not be written, from then on they wait in the journal.
    KampfDaten m_kampf;
    QVector<ProtokollZeile> m_zeilen;
    bool m_protokoll_offen = false;
};

} // namespace obi
