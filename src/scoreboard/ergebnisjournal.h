// The scoreboard's local journal of results: every finished result is put
// into a file next to obitrack.ini and forced to disk before the database
// write is tried, so a lost connection or a crash never loses it. Entries
// wait there until the bout list holds them; a result that the list already
// holds is recognised and never stored twice. The fight's protocol rows
// travel the same way when they could not be written while it was fought.
//
// One line per record (JSON), appended only: an entry, later its states. A
// line cut short by a crash is skipped when the file is read.
#pragma once

#include <QDateTime>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <vector>

namespace obi {

// One row of wk_protokoll.
struct ProtokollZeile {
    int sekunden = 0; // WPZEIT
    QString text; // WPTEXT
    QString aktion; // WPAKTI
    bool operator==(const ProtokollZeile &) const = default;
};

enum class JournalStatus {
    offen, // waits for the database
    unsicher, // the connection broke while the write was being committed
    konflikt, // the list changed meanwhile: the operator decides
    gespeichert,
    verworfen, // the operator kept the list's version
};

QString status_text(JournalStatus s);

struct JournalEintrag {
    enum class Art { Ergebnis, Protokoll };
    Art art = Art::Ergebnis;
    QString id; // unique per result (per fight for protocol entries)
    QString kampf_id; // the fought fight
    QDateTime erfasst;
    QString matte;
    int wk = 0;
    QString ak, gewk;
    int lpos = 0;
    // The fighters as the board loaded them, and the result.
    int blau = -1, weis = -1;
    bool sieger_blau = true;
    QString name_blau, name_weiss;
    QString wertung, zeit, bemerkung;
    // The fight's complete protocol, rewritten with the result when some of
    // its rows could not be written while it was fought.
    bool mit_protokoll = false;
    QVector<ProtokollZeile> protokoll;

    JournalStatus status = JournalStatus::offen;
    QString hinweis; // why it waits

    int sieger() const { return sieger_blau ? blau : weis; }
    int verlierer() const { return sieger_blau ? weis : blau; }
    bool erledigt() const { return status == JournalStatus::gespeichert || status == JournalStatus::verworfen; }
    // "U18w -52, Kampf 5: Berger, Anna (blau) 10 3:12"
    QString beschreibung() const;
};

// A bout row as the list holds it now.
struct KampfStand {
    int stat = 0;
    int blau = -1, weis = -1, sieger = -1, del = 0;
    QString wertung, zeit, bemerkung;
    QString name_sieger;
    // Whether it holds exactly the result of e (winner, score, time, remark).
    bool traegt(const JournalEintrag &e) const;
    QString beschreibung() const;
};

// The bout row of an entry: nullopt when the database cannot be read, an
// empty inner optional when the row is gone.
std::optional<std::optional<KampfStand>> kampf_stand_lesen(const JournalEintrag &e);

// What one run over the open entries did.
struct Abgleich {
    int gespeichert = 0; // stored now (or found stored)
    QStringList gespeicherte; // their ids
    int offen = 0; // still waiting, conflicts included
    bool keine_verbindung = false; // stopped: the database cannot be reached
    bool datei_fehler = false; // the journal file could not be written
    QVector<JournalEintrag> konflikte; // waiting for the operator's decision
    int neue_konflikte = 0; // of these, found in this run
    std::vector<int> hinweise; // messages of the stored results for the operator (a table to rank by hand)
};

class Ergebnisjournal
{
public:
    // obitrack-journal.txt in the folder of obitrack.ini; in the user's data
    // folder (…/obitrack) when that folder cannot be written.
    static QString standard_pfad();

    explicit Ergebnisjournal(QString pfad = standard_pfad());
    const QString &pfad() const { return m_pfad; }

    // Appends the entry and forces it to disk; false when the file cannot
    // be written (fehler() says why).
    bool eintragen(const JournalEintrag &e);
    bool status_setzen(const QString &id, JournalStatus s, const QString &hinweis = {});

    // Every entry with its latest state, oldest first. A protocol entry is
    // left out once a result of the same fight carries the protocol.
    QVector<JournalEintrag> eintraege() const;
    // Those not yet stored or discarded.
    QVector<JournalEintrag> offene() const;
    std::optional<JournalEintrag> eintrag(const QString &id) const;

    // Writes every open entry, oldest first, through the result store of the
    // bout list (one transaction per entry, protocol included). Stops at the
    // first entry that finds no connection. Entries in conflict are not
    // written again until the operator decides.
    Abgleich abgleichen();

    // The operator's decisions on an entry in conflict (or uncertain):
    // keep the list's version,
    bool verwerfen(const QString &id);
    // or store the board's: for a bout open again with the same fighters
    // the result itself, for a bout decided with the same winner a
    // correction of score and time. False (with the message) otherwise.
    bool uebernehmen(const QString &id);
    // Whether uebernehmen can work for this entry as the list stands now.
    static bool uebernehmbar(const JournalEintrag &e, const KampfStand &s);

    // Writes one entry without keeping it (when the file cannot be written);
    // true when the list holds it.
    bool direkt_schreiben(const JournalEintrag &e);

    // Rewrites the file with the open entries only, when it holds any other.
    bool verdichten();

    QString fehler() const
    {
        const QMutexLocker halten(&m_mutex);
        return m_fehler;
    }

private:
    enum class Ausgang { gespeichert, keine_verbindung, unsicher, konflikt, verworfen };
    struct Versuch {
        Ausgang ausgang;
        QString hinweis;
        std::vector<int> hinweise = {};
    };
    Versuch schreiben(const JournalEintrag &e, bool bestaetigt);
    Versuch ergebnis_schreiben(const JournalEintrag &e, bool bestaetigt);
    Versuch protokoll_schreiben(const JournalEintrag &e);
    bool anhaengen(const QByteArray &zeile);

    QString m_pfad;
    QString m_fehler;
    // The board's window and its database worker share the file.
    mutable QRecursiveMutex m_mutex;
};

// Replaces the protocol of a bout with rows; runs inside the caller's transaction.
bool protokoll_ersetzen(int wk, const QString &ak, const QString &gewk, int lpos,
                        const QVector<ProtokollZeile> &zeilen);

} // namespace obi
