/*
 * Keeps the tournament data a registration import consults while it writes: its clubs in memory,
 * the lot and start-number allocators, and the prepared inserts for clubs and participants. laden
 * must run first. It fills both allocators, then reads the clubs in lot order and builds the
 * lookup by compared name and federation. verein_anlegen and teilnehmer_anlegen write through the
 * prepared inserts. Only after a successful insert is the in-memory state updated, so clubs
 * created earlier in the same import are found by later lookups. Each successful insert is
 * announced to Tdm through melde.
 */
#include "meldebestand.h"

#include "core/basis.h"
#include "core/datenbank.h"

#include <QSqlQuery>

#include <algorithm>

namespace obi {

QString meldevergleich(const QString &text)
{
    return gross_schreiben(trim_rechts(text));
}

namespace {

// The newline joins the two compared forms, so name "Judo Club  " with federation "nrw" gives the
// key "JUDO CLUB\nNRW".
QString schluessel(const QString &name, const QString &verb)
{
    return meldevergleich(name) + u'\n' + meldevergleich(verb);
}

} // namespace

Meldebestand::Meldebestand(Tdm &d, int wknr)
    : m_dm(d)
    , m_wknr(wknr)
    , m_vereinEinfuegen(d, QStringLiteral("vereine"),
                        {QStringLiteral("VENAME"), QStringLiteral("VEVERB"), QStringLiteral("VEMLDG"),
                         QStringLiteral("VEANZA"), QStringLiteral("VESGLD"), QStringLiteral("VEPKTE"),
                         QStringLiteral("VETEXT"), QStringLiteral("VENAME_UPC"), QStringLiteral("VEWKNR"),
                         QStringLiteral("VELOS"), QStringLiteral("VEALOS")})
    , m_starterEinfuegen(d, QStringLiteral("starter"),
                         {QStringLiteral("STAKID"), QStringLiteral("STNAME"), QStringLiteral("STVNAM"),
                          QStringLiteral("STGEWK"), QStringLiteral("STJG"), QStringLiteral("STLOS"),
                          QStringLiteral("STSETZ"), QStringLiteral("STWKNR"), QStringLiteral("STSTNR"),
                          QStringLiteral("STTEXT"), QStringLiteral("STSORT"), QStringLiteral("STSTAT")})
{
}

bool Meldebestand::laden()
{
    // Lots before start numbers, the order every import takes the two locks in.
    if (!m_lose.laden(m_dm, QStringLiteral("vereine"), QStringLiteral("VELOS"), QStringLiteral("VEWKNR"), m_wknr)
        || !m_startnummern.laden(m_dm, QStringLiteral("starter"), QStringLiteral("STSTNR"), QStringLiteral("STWKNR"),
                                 m_wknr))
        return false;
    auto q = m_dm.abfrage(QStringLiteral("select VELOS, VENAME, VEVERB from vereine where VEWKNR = ? order by VELOS"),
                          {m_wknr});
    if (!q)
        return false;
    // Clearing both containers first means a second laden replaces the clubs instead of adding
    // them twice.
    m_vereine.clear();
    m_nachName.clear();
    while (q->next()) {
        const Verein v {q->value(0).toInt(), q->value(1).toString(), q->value(2).toString()};
        m_vereine.append(v);
        // A club with lot 0 stays in m_vereine, so it counts for lose_des_verbands and
        // hoechstes_los, but verein_finden never returns it.
        if (v.los != 0)
            m_nachName.insert(schluessel(v.name, v.verb), v.los); // keeps the lowest
    }
    return true;
}

std::optional<int> Meldebestand::verein_finden(const QString &name, const QString &verb) const
{
    const auto it = m_nachName.constFind(schluessel(name, verb));
    if (it == m_nachName.constEnd())
        return std::nullopt;
    return *it;
}

QVector<int> Meldebestand::lose_des_verbands(const QString &verb) const
{
    const QString v = meldevergleich(verb);
    QVector<int> lose;
    for (const Verein &e : m_vereine)
        if (meldevergleich(e.verb) == v)
            lose.append(e.los);
    // Clubs added by verein_anlegen are appended after the ones laden read in lot order, so
    // sorting restores lot order.
    std::sort(lose.begin(), lose.end());
    return lose;
}

int Meldebestand::hoechstes_los() const
{
    // Starting at 0 makes a tournament without clubs give 0.
    int mx = 0;
    for (const Verein &e : m_vereine)
        mx = std::max(mx, e.los);
    return mx;
}

bool Meldebestand::verein_anlegen(const QString &name, const QString &verb, int los, QString *fehler)
{
    // The values follow the column list of m_vereinEinfuegen: the counters start at 0, VENAME_UPC
    // gets the upper-cased name and VEALOS gets 0.
    if (!m_vereinEinfuegen.ausfuehren(
            {name, verb, 0, 0, 0, 0, QStringLiteral("Import aus Meldung"), gross_schreiben(name), m_wknr, los, 0},
            fehler))
        return false;
    // Runs only after the row was written, so a failed insert leaves the lots, the club list and
    // the lookup unchanged.
    m_lose.belegen(los);
    m_vereine.append({los, name, verb});
    const QString k = schluessel(name, verb);
    // Unlike laden, an existing entry for the same name and federation is kept, and lot 0 is never
    // indexed.
    if (los != 0 && !m_nachName.contains(k))
        m_nachName.insert(k, los);
    m_dm.melde(Aenderung::Vereine);
    return true;
}

bool Meldebestand::teilnehmer_anlegen(const Teilnehmer &t, QString *fehler)
{
    const int stnr = m_startnummern.naechste();
    // A number of 0 or below is taken as no start number left, and nothing is written.
    if (stnr <= 0) {
        if (fehler)
            *fehler = QStringLiteral("keine Startnummer mehr frei");
        return false;
    }
    // A null text becomes a typed null QVariant so the column gets NULL; an empty but non-null
    // text is stored as an empty string.
    const QVariant text = t.text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t.text);
    // The order matches STAKID through STSTAT, and STSORT and STSTAT start at 0.
    if (!m_starterEinfuegen.ausfuehren({t.akid, t.name, t.vnam, t.gewk, t.jg, t.los, t.setz, m_wknr, stnr, text, 0, 0},
                                       fehler))
        return false;
    m_dm.melde(Aenderung::Teilnehmer);
    return true;
}

} // namespace obi
