// What the registration imports need of a tournament while they write: its
// clubs, and the lot and start numbers in use, read once inside the open
// Transaktion under the numbers' lock, and the prepared inserts of clubs and
// participants.
#pragma once

#include "import_hilfen.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

namespace obi {

class Tdm;

// Upper case without trailing blanks: how club names and federations compare.
QString meldevergleich(const QString &text);

class Meldebestand
{
public:
    struct Verein {
        int los = 0;
        QString name; // stored form
        QString verb;
    };

    Meldebestand(Tdm &d, int wknr);

    // Takes the lot and start-number locks and reads clubs and numbers.
    bool laden();

    // The lot number of the first club (lowest lot) with that name and
    // federation whose lot is not 0.
    std::optional<int> verein_finden(const QString &name, const QString &verb) const;
    // The clubs of a federation, in lot order.
    QVector<int> lose_des_verbands(const QString &verb) const;
    // The highest lot number of the tournament, 0 when it has no club.
    int hoechstes_los() const;
    bool hat_vereine() const { return !m_vereine.isEmpty(); }

    // Inserts a club of the import with lot number los (name and federation
    // in their stored form); false with the reason in fehler.
    bool verein_anlegen(const QString &name, const QString &verb, int los, QString *fehler);

    // Inserts a participant with the next start number.
    struct Teilnehmer {
        QString akid, name, vnam, gewk, text;
        qint64 jg = 0, los = 0, setz = 0; // a null text is stored as NULL
    };
    bool teilnehmer_anlegen(const Teilnehmer &t, QString *fehler);

    Nummernvergabe &lose() { return m_lose; }
    Nummernvergabe &startnummern() { return m_startnummern; }

private:
    Tdm &m_dm;
    int m_wknr;
    QVector<Verein> m_vereine;
    QHash<QString, int> m_nachName; // compared name + "\n" + compared federation -> lot
    Nummernvergabe m_lose;
    Nummernvergabe m_startnummern;
    Einfuegung m_vereinEinfuegen;
    Einfuegung m_starterEinfuegen;
};

} // namespace obi
