#include "simulation.h"

#include "kampf.h"
#include "positionen.h"
#include "tabelle.h"
#include "tabelle_daten.h"

#include "core/datenbank.h"
#include "core/meldungen.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace obi {

namespace {

// Passes every message on except the table notes the engine shows after
// each completed table; a simulation completes hundreds of them.
class StillerMelder final : public Melder
{
public:
    StillerMelder()
        : m_weiter(melder())
        , m_310(meldungs_anzeige(310))
        , m_3011(meldungs_anzeige(3011))
    {
        setze_melder(this);
    }
    ~StillerMelder() override { setze_melder(&m_weiter); }
    StillerMelder(const StillerMelder &) = delete;
    StillerMelder &operator=(const StillerMelder &) = delete;

    void zeige(const QString &text, QChar art, const QString &titel) override
    {
        if (text != m_310 && text != m_3011)
            m_weiter.zeige(text, art, titel);
    }
    bool frage(const QString &frage) override { return m_weiter.frage(frage); }

private:
    Melder &m_weiter;
    QString m_310, m_3011;
};

int kampfzeit(int wk, const QString &akid)
{
    const QVariant v
        = dm().einzelwert(QStringLiteral("select AKKATI from klassen where AKWKNR = ? and AKAKID = ?"), {wk, akid});
    const int sekunden = v.isValid() && !v.isNull() ? v.toInt() : 0;
    return sekunden > 0 ? sekunden : 240;
}

// Saves the places of a complete table the engine left unsaved (equal wins):
// ranked by the table's rule, equal scores in table order, as an operator
// confirming the proposal would. True when anything was written.
bool tabelle_nachtragen(int wk, const QString &akid, const QString &gewk)
{
    const auto info = pruefen_auswahl(wk, akid, gewk, false);
    if (!info || !listedit_ok(wk, akid, gewk, info->tabk, false))
        return false;
    bool geschrieben = false;
    for (int pool = 1; pool <= (info->zwei_pools() ? 2 : 1); ++pool) {
        bool ok = false;
        std::vector<TabellenZeile> zeilen = tabelle_lesen(wk, akid, gewk, *info, pool, &ok);
        if (!ok || zeilen.empty())
            return geschrieben;
        const bool gespeichert = std::all_of(zeilen.begin(), zeilen.end(),
                                             [](const TabellenZeile &z) { return !z.platz.trimmed().isEmpty(); });
        if (gespeichert)
            continue;
        // calc_plaetze sorts the lines; the operator keeps that order.
        calc_plaetze(zeilen, false, false);
        std::vector<int> rangfolge;
        for (const TabellenZeile &z : zeilen)
            rangfolge.push_back(z.stnr);
        if (tabelle_nach_rangfolge_speichern(wk, akid, gewk, *info, pool, rangfolge) != 0)
            return geschrieben;
        geschrieben = true;
    }
    return geschrieben;
}

struct Anstehend {
    int pos = 0;
    int blau = 0;
    int weis = 0;
};

std::optional<Anstehend> naechster_kampf(int wk, const QString &akid, const QString &gewk, bool *fehler)
{
    auto q = dm().abfrage(QStringLiteral("select WLLPOS, WLBLAU, WLWEIS from wk_liste where WLWKNR = ? and WLAKID = ? "
                                         "and WLGEWK = ? and WLLPOS >= ? and WLLPOS <= ? and WLSTAT = ? "
                                         "and WLBLAU > 0 and WLWEIS > 0 order by WLSORT, WLLPOS"),
                          {wk, akid, gewk, kErsterKampf, kLetzterKampf, status_zahl(Kampfstatus::anstehend)});
    *fehler = !q.has_value();
    if (!q || !q->next())
        return std::nullopt;
    return Anstehend {q->value(0).toInt(), q->value(1).toInt(), q->value(2).toInt()};
}

} // namespace

int simuliere_klasse(int wk, const QString &akid, const QString &gewk, std::mt19937 &zufall, int max_kaempfe,
                     bool *vollstaendig)
{
    StillerMelder still;
    bool fertig = false;
    // Whatever way the loop ends, the caller learns whether anything is left.
    struct Melden {
        bool *ziel;
        const bool &fertig;
        ~Melden()
        {
            if (ziel)
                *ziel = fertig;
        }
    } melden {vollstaendig, fertig};
    if (max_kaempfe == 0) {
        fertig = true;
        return 0;
    }
    // A server restarted meanwhile leaves a dead connection: it is opened
    // again once, and the run goes on where it stopped.
    bool neu_verbunden = false;
    const auto wieder_verbinden = [&neu_verbunden] {
        if (std::exchange(neu_verbunden, true))
            return false;
        Tdm *d = Tdm::instanz();
        return d && d->neu_verbinden();
    };
    const auto zaehlen = [&] {
        return dm().einzelwert(QStringLiteral("select count(*) from wk_liste where WLWKNR = ? and WLAKID = ? and "
                                              "WLGEWK = ? and WLLPOS >= ? and WLLPOS <= ?"),
                               {wk, akid, gewk, kErsterKampf, kLetzterKampf});
    };
    QVariant bouts = zaehlen();
    if (!bouts.isValid() && wieder_verbinden())
        bouts = zaehlen();
    if (!bouts.isValid()) {
        zeige_meldung(19902, dm().letzter_fehler());
        return 0;
    }
    neu_verbunden = false;
    if (bouts.toInt() == 0) {
        fertig = true;
        return 0;
    }
    // Withdrawals made since the last pass are decided first.
    if (!auto_kampf(wk, akid, gewk))
        return 0;

    static const char *const wertungen[] = {"10", "07", "05", "01"};
    const int zeit_max = kampfzeit(wk, akid);
    int anzahl = 0;
    bool tabelle_versucht = false;
    while (max_kaempfe < 0 || anzahl < max_kaempfe) {
        bool fehler = false;
        const auto k = naechster_kampf(wk, akid, gewk, &fehler);
        if (fehler) {
            if (wieder_verbinden())
                continue;
            zeige_meldung(19902, dm().letzter_fehler());
            break;
        }
        if (!k) {
            // Once per standstill: a saved table can make the final round pending.
            if (tabelle_versucht || !tabelle_nachtragen(wk, akid, gewk)) {
                fertig = true;
                break;
            }
            tabelle_versucht = true;
            continue;
        }
        // Plain modulo keeps the sequence the same on every standard library.
        const bool blau = zufall() % 2 == 0;
        const QString wertung = QString::fromLatin1(wertungen[zufall() % 4]);
        const int sekunden = static_cast<int>(zufall() % static_cast<unsigned>(zeit_max)) + 1;
        const QString zeit = QStringLiteral("%1:%2").arg(sekunden / 60).arg(sekunden % 60, 2, 10, QLatin1Char('0'));
        const int sieger = blau ? k->blau : k->weis;
        const int verlierer = blau ? k->weis : k->blau;
        const Listenausgang a = kampf_speichern(wk, akid, gewk, k->pos, {sieger, verlierer, wertung, zeit, QString()});
        if (!a.ok && a.datenbankfehler() && wieder_verbinden())
            continue; // the same bout again: stored already or not at all
        a.zeigen();
        if (!a.ok)
            break; // never loop on a bout that cannot be stored
        ++anzahl;
        neu_verbunden = false;
        tabelle_versucht = false;
    }
    // Stopping at max_kaempfe is what was asked for.
    if (max_kaempfe >= 0 && anzahl >= max_kaempfe)
        fertig = true;
    return anzahl;
}

int simuliere_turnier(int wk, quint32 seed, bool *vollstaendig)
{
    StillerMelder still;
    std::vector<std::pair<QString, QString>> klassen;
    const QString sql = QStringLiteral("select distinct WLAKID, WLGEWK from wk_liste where WLWKNR = ?");
    auto q = dm().abfrage(sql, {wk});
    if (!q && Tdm::instanz() && Tdm::instanz()->neu_verbinden())
        q = dm().abfrage(sql, {wk}); // a server restarted since the connection was opened
    if (!q)
        zeige_meldung(19902, dm().letzter_fehler());
    bool alle = q.has_value();
    while (q && q->next())
        klassen.emplace_back(q->value(0).toString(), q->value(1).toString());
    // Sorted here, not by the engine's collation, so both engines agree.
    std::sort(klassen.begin(), klassen.end());
    std::mt19937 zufall(seed);
    int anzahl = 0;
    for (const auto &[akid, gewk] : klassen) {
        bool fertig = false;
        anzahl += simuliere_klasse(wk, akid, gewk, zufall, -1, &fertig);
        alle = alle && fertig;
    }
    if (vollstaendig)
        *vollstaendig = alle;
    return anzahl;
}

} // namespace obi
