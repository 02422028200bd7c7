// Withdrawal of a participant from the bout list of their weight class: the
// participant row gets a code of lookup table "Streichungen" (STSTAT, 0 =
// active), and the advancement pass then decides their open bouts against
// them. The window TfrmStreichung and the CLI verb "withdraw" both work
// through these functions on dm(), the data module the advancement pass uses
// too. None of them shows a message of its own (the advancement pass may show
// its own); they return the number of the message to show.
#pragma once

#include "core/meldungen.h"

#include <QList>
#include <QString>

#include <optional>

namespace obi {

// Holds the messages of the advancement pass until the transaction around it
// is over, so no message box waits while other copies are locked out; every
// write that withdraws a participant runs the pass inside its own transaction.
class Meldungspuffer final : public Melder
{
public:
    Meldungspuffer()
        : m_alt(melder())
    {
        setze_melder(this);
    }
    ~Meldungspuffer() override { setze_melder(&m_alt); }
    Meldungspuffer(const Meldungspuffer &) = delete;
    Meldungspuffer &operator=(const Meldungspuffer &) = delete;

    void zeige(const QString &text, QChar art, const QString &titel) override { m_gemerkt.append({text, art, titel}); }
    bool frage(const QString &frage) override { return m_alt.frage(frage); }
    // Shows what was held back, in order.
    void weitergeben()
    {
        for (const Gemerkt &g : std::as_const(m_gemerkt))
            m_alt.zeige(g.text, g.art, g.titel);
        m_gemerkt.clear();
    }

private:
    struct Gemerkt {
        QString text;
        QChar art;
        QString titel;
    };
    Melder &m_alt;
    QList<Gemerkt> m_gemerkt;
};

// The participant as the withdrawal window shows it.
struct StreichungStarter {
    int stnr = 0;
    QString akid;
    QString gewk;
    QString name;
    QString vnam;
    QString vename;
    QString veverb;
    QString stat; // STSTAT as text, "0" when it is no integer
    QString text; // STTEXT
};

// Reads a participant of tournament wknr by start number, joined with their
// club. nullopt when the start number is no integer, there is no such
// participant, the participant has no club row or reading fails.
std::optional<StreichungStarter> streichung_lesen(int wknr, const QString &stnr);

// The status field read as the integer of its digits ("x12" -> "12", empty
// -> "0").
QString streichung_code(const QString &eingabe);

struct StreichungPruefung {
    int meldung = 0; // 0 passed; 21005 unknown code, 31054 no open bout, 19902 database error
    QString code; // the field as it is shown after the check: the lookup row's key when found
    QString bezeichnung; // description of the code; empty when the check failed on the code
};

// The check before a withdrawal: the code must be a key of lookup table
// "Streichungen" and the participant must still have an open bout (status
// below 5) in the list of their weight class. Code 0 also passes for a
// participant who lost a bout by withdrawal, so a mistaken withdrawal can be
// taken back (the bouts it decided are then annulled one by one).
StreichungPruefung streichung_pruefen(int wknr, const StreichungStarter &s, const QString &eingabe);

struct StreichungErgebnis {
    int meldung = 0; // 0 saved; 3014 participant gone, else as the check, 19902 on a failed write
    StreichungStarter starter; // as read again when saving
    QString code;
    QString bezeichnung;
    int entschieden = 0; // bouts the save decided, knock-on bouts of later rounds included
};

// Saves the withdrawal code of a participant: reads the participant again,
// repeats the check and updates STSTAT; for a code other than 0 the
// advancement pass then decides the bouts of the withdrawn participant. All of
// it runs in one transaction, so the code and the decided bouts are stored
// together or not at all (19902). Messages of the advancement pass (31045,
// 310 ...) are shown after the transaction has ended, before returning.
StreichungErgebnis streichung_speichern(int wknr, int stnr, const QString &eingabe);

} // namespace obi
