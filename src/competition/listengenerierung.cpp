/*
 * Builds the bout list of one class in wk_liste from the starter table and the list-type templates
 * in listkopf and listdef. schreiben_liste is the entry point. It counts participants, proposes or
 * checks a type, and asks before regeneration discards decided bouts, placements or withdrawals.
 * Then, inside one transaction with the class locked, it deletes the old rows and lays out
 * participant slots with plaetze_verteilen. It writes slot, loser and consolation rows and the
 * template's bouts, and lets auto_kampf settle the automatic results before commit.
 * pruefen_listentyp uses the same slot layout, so the check and the build agree on which pool each
 * participant lands in.
 */
#include "listengenerierung.h"

#include "kampf.h"
#include "positionen.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace obi {

namespace {

// Both filters start and end with a space and follow "where". Their three placeholders take
// klasse's list in its order.
const QString st_filter = QStringLiteral(" STWKNR = ? and STAKID = ? and STGEWK = ? ");
const QString wl_filter = QStringLiteral(" WLWKNR = ? and WLAKID = ? and WLGEWK = ? ");

QVariantList klasse(int wk, const QString &akid, const QString &gewk)
{
    return {wk, akid, gewk};
}

int zahl(const QVariant &v)
{
    // An invalid result, such as a failed einzelwert, reads 0 just like a null.
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// The key reads as a number made of its digits; missing reads 0.
bool sort_ohne_verein()
{
    // Non-digits are dropped before the number is read: " 1 " and "01" give true, "10" gives
    // false. A missing key or no digits gives 0 and so false.
    QString ziffern;
    for (const QChar c : ini_lesen(QStringLiteral("programm"), QStringLiteral("sort_ohne_verein")))
        if (c.isDigit())
            ziffern += c;
    return ziffern.toLongLong() == 1;
}

struct Teilnehmer {
    int stnr = 0;
    int setz = 0;
    QVariant los;
};

// Participant slot -> start number as generation lays them out: fixed list
// positions (STSETZ) first, the others in the given order on the next free
// slots from the first one up.
std::map<int, int> plaetze_verteilen(const std::vector<Teilnehmer> &teilnehmer)
{
    // Fixed positions are placed first. Two participants with the same STSETZ would share a slot,
    // which pruefen_listentyp rejects with 31052 before any layout.
    std::map<int, int> platz;
    for (const Teilnehmer &tn : teilnehmer)
        if (tn.setz > 0)
            platz[teilnehmerplatz(tn.setz)] = tn.stnr;
    // pos is raised before use, so the first candidate slot is kTeilnehmerBasis + 1. Slots already
    // taken by fixed positions are skipped; if that slot is fixed, the first unfixed participant
    // gets kTeilnehmerBasis + 2.
    int pos = kTeilnehmerBasis;
    for (const Teilnehmer &tn : teilnehmer) {
        if (tn.setz > 0)
            continue;
        do
            ++pos;
        while (platz.count(pos));
        platz[pos] = tn.stnr;
    }
    return platz;
}

// The fewest participants each pool of a type needs: the final round names
// pool place rows, and place k of a pool exists only with k participants in
// it. Empty for types without pools.
std::map<int, int> pool_mindestens(const QString &typ)
{
    std::map<int, int> mindestens;
    // A failed query leaves the map empty, so the type counts as having no pools.
    auto q = dm().abfrage(QStringLiteral("select LDBLAU, LDWEIS from listdef where LDLTYP = ?"), {typ});
    while (q && q->next())
        for (const int quelle : {zahl(q->value(0)), zahl(q->value(1))})
            if (ist_poolplatz(quelle)) {
                // Each pool keeps the largest place named for it; sources for places 2 and 3 of
                // pool 1 give mindestens[1] = 3.
                int &n = mindestens[pool_von(quelle)];
                n = std::max(n, platz_im_pool(quelle));
            }
    return mindestens;
}

} // namespace

int calc_anzahl(int wk, const QString &akid, const QString &gewk)
{
    return zahl(
        dm().einzelwert(QStringLiteral("select count(*) from starter where") + st_filter, klasse(wk, akid, gewk)));
}

QString vorschlag_liste(int n)
{
    // Picks the smallest capacity that holds n, with LKSORT breaking ties. With none, message
    // 31041 is shown and an empty type returned.
    auto q = dm().abfrage(QStringLiteral("select LKLTYP from listkopf where LKMAXT >= ? order by LKMAXT, LKSORT"), {n});
    if (q && q->next())
        return q->value(0).toString();
    zeige_meldung(31041);
    return {};
}

int pruefen_listentyp(const QString &typ, int wk, const QString &akid, const QString &gewk)
{
    const QVariant max = dm().einzelwert(QStringLiteral("select LKMAXT from listkopf where LKLTYP = ?"), {typ});
    // An invalid lookup result means the type is unknown: 31042.
    if (!max.isValid())
        return 31042;
    const int lkmaxt = zahl(max);
    auto q = dm().abfrage(QStringLiteral("select count(*), max(STSETZ) from starter where") + st_filter,
                          klasse(wk, akid, gewk));
    int anzahl = 0;
    int maxlos = 0;
    if (q && q->next()) {
        anzahl = zahl(q->value(0));
        maxlos = zahl(q->value(1));
    }
    // The checks run in a fixed order and the first failure wins. For example, capacity 8 with 9
    // participants returns 31043 even if other checks would also fail.
    if (lkmaxt < anzahl)
        return 31043;
    if (lkmaxt < maxlos)
        return 31044;
    if (anzahl == 0)
        return 31007;
    // Counts the STSETZ values that more than one participant holds.
    const int doppelt = dm().anzahl_Saetze(QStringLiteral("select STSETZ from starter where") + st_filter
                                               + QStringLiteral(" and STSETZ > 0 group by STSETZ having count(*) > 1"),
                                           klasse(wk, akid, gewk));
    if (doppelt > 0)
        return 31052;
    // Every pool must fill the pool places its final round names, counted on
    // the slots the participants will take (fixed list positions included).
    const std::map<int, int> mindestens = pool_mindestens(typ);
    if (mindestens.empty())
        return 0;
    std::vector<Teilnehmer> teilnehmer;
    auto s
        = dm().abfrage(QStringLiteral("select STSTNR, STSETZ from starter where") + st_filter, klasse(wk, akid, gewk));
    while (s && s->next())
        teilnehmer.push_back({zahl(s->value(0)), zahl(s->value(1)), QVariant()});
    std::map<int, int> im_pool;
    // Only occupied slots are counted per pool, fixed positions included; byes are not.
    for (const auto &[slot, stnr] : plaetze_verteilen(teilnehmer))
        ++im_pool[pool_des_platzes(slot)];
    for (const auto &[pool, n] : mindestens)
        if (im_pool[pool] < n)
            return 31067;
    return 0;
}

bool los_frei(int wk, const QString &akid, const QString &gewk, int pos)
{
    QVariantList w = klasse(wk, akid, gewk);
    w << pos;
    // True when no row exists at that position.
    return dm().anzahl_Saetze(
               QStringLiteral("select WLLPOS from wk_liste where") + wl_filter + QStringLiteral(" and WLLPOS = ?"), w)
        == 0;
}

bool schreiben_liste(int wk, const QString &akid, const QString &gewk, QString &typ, bool neu)
{
    Tdm &db = dm();
    const QVariantList kl = klasse(wk, akid, gewk);
    const int n = calc_anzahl(wk, akid, gewk);
    if (n == 0) {
        zeige_meldung(31007);
        return false;
    }

    // With regeneration, an empty type is proposed and checked before any question is asked.
    if (neu) {
        // An unusable type is named before anyone is asked to give up results.
        if (typ.trimmed().isEmpty()) {
            typ = vorschlag_liste(n);
            if (typ.isEmpty())
                return false;
        }
        if (const int fehler = pruefen_listentyp(typ, wk, akid, gewk)) {
            zeige_meldung(fehler);
            return false;
        }
        // Only decided bouts with two real sides are counted. Each later question is asked only
        // while the answers so far were yes; any no ends with message 2002.
        const int entschieden = db.anzahl_Saetze(QStringLiteral("select WLLPOS from wk_liste where") + wl_filter
                                                     + QStringLiteral(" and WLSTAT = ? and WLBLAU > 0 and WLWEIS > 0"),
                                                 kl + QVariantList {status_zahl(Kampfstatus::entschieden)});
        bool weiter = true;
        if (entschieden > 0)
            weiter = frage_ok(QString::number(entschieden) + QStringLiteral(" entschiedene Kämpfe löschen ?"));
        if (weiter
            && db.anzahl_Saetze(QStringLiteral("select STSTNR from starter where") + st_filter
                                    + QStringLiteral(" and STPLTZ <> ''"),
                                kl)
                > 0)
            weiter = frage_ok(QStringLiteral("Platzierungen löschen ?"));
        if (weiter
            && db.anzahl_Saetze(QStringLiteral("select STSTNR from starter where") + st_filter
                                    + QStringLiteral(" and STSTAT > 0"),
                                kl)
                > 0)
            weiter = frage_ok(QStringLiteral("Streichungen löschen ?"));
        if (!weiter) {
            zeige_meldung(2002);
            return false;
        }
    }

    Transaktion t(db);
    // The transaction is opened before the class lock; either failing gives 19902.
    if (!t.aktiv() || !klasse_sperren(wk, akid, gewk)) {
        zeige_meldung(19902);
        return false;
    }

    // Without regeneration an existing list stays, and its type wins. A
    // participant of the list who has left the class (weighed into another
    // one) stays in it as withdrawn and is not counted on either side.
    if (!neu) {
        // Only slot rows with a participant between kTeilnehmerBasis and 2 * kTeilnehmerBasis are
        // read. A participant whose starter row is gone reads null and is counted as still in the
        // class.
        auto q = db.abfrage(QStringLiteral("select w.WLLTYP, s.STSTNR, s.STAKID = w.WLAKID and s.STGEWK = w.WLGEWK "
                                           "from wk_liste w left join starter s "
                                           "on s.STWKNR = w.WLWKNR and s.STSTNR = w.WLSTNR "
                                           "where w.WLWKNR = ? and w.WLAKID = ? and w.WLGEWK = ? and w.WLSTNR > 0 "
                                           "and w.WLLPOS > ? and w.WLLPOS < ?"),
                            kl + QVariantList {kTeilnehmerBasis, 2 * kTeilnehmerBasis});
        int belegt = 0; // slots holding a participant
        int m = 0; // of them, participants still in the class
        QString alt;
        while (q && q->next()) {
            if (belegt++ == 0)
                alt = q->value(0).toString();
            const bool weg = !q->value(1).isNull() && !q->value(2).toBool();
            if (!weg)
                ++m;
        }
        // An existing list keeps its type (message 304 when another one was typed), and its
        // remaining participants must match the class count. For example, 5 slots with one
        // participant moved away give m = 4; the list is kept if the class now holds 4, and 31040
        // is shown if it holds 5.
        if (belegt > 0) {
            if (!typ.trimmed().isEmpty() && typ != alt)
                zeige_meldung(304);
            typ = alt;
            if (m != n) {
                zeige_meldung(31040);
                return false;
            }
            return true;
        }
    }

    // Reached with regeneration, or without it when the class has no participant rows yet.
    if (typ.trimmed().isEmpty()) {
        typ = vorschlag_liste(n);
        if (typ.isEmpty())
            return false;
    }
    // Checked before anything is deleted, so an unusable type keeps the old list.
    if (const int fehler = pruefen_listentyp(typ, wk, akid, gewk)) {
        zeige_meldung(fehler);
        return false;
    }

    bool ok = true;
    // Protocols, placements and withdrawals are reset only on regeneration.
    if (neu) {
        ok = ok
            && db.Execute_SQL(QStringLiteral("delete from wk_protokoll where WPWKNR = ? and WPAKID = ? and WPGEWK = ?"),
                              kl);
        ok = ok && db.Execute_SQL(QStringLiteral("update starter set STPLTZ = '', STSTAT = 0 where") + st_filter, kl);
    }
    // Rows without a participant (a half-built list) would block the new ones.
    ok = ok && db.Execute_SQL(QStringLiteral("delete from wk_liste where") + wl_filter, kl);
    // A lone participant is given the placement "1." directly.
    if (n == 1)
        ok = ok && db.Execute_SQL(QStringLiteral("update starter set STPLTZ = '1.' where") + st_filter, kl);
    // Null fixed positions are stored as 0, matching how zahl reads them.
    ok = ok && db.Execute_SQL(QStringLiteral("update starter set STSETZ = 0 where STSETZ is null and") + st_filter, kl);

    int lkmaxt = 0;
    int trpo = 0;
    if (auto q = db.abfrage(QStringLiteral("select LKMAXT, LKTRPO from listkopf where LKLTYP = ?"), {typ});
        q && q->next()) {
        lkmaxt = zahl(q->value(0));
        trpo = zahl(q->value(1));
    } else {
        ok = false;
    }

    // Slot -> start number; positions are decided in memory.
    std::vector<Teilnehmer> teilnehmer;
    // This order decides which unfixed participant takes which free slot.
    if (auto q = db.abfrage(QStringLiteral("select STSTNR, STSETZ, STLOS from starter where") + st_filter
                                + QStringLiteral(" order by STSORT, STLOS, STNAME, STVNAM"),
                            kl)) {
        while (q->next())
            teilnehmer.push_back({zahl(q->value(0)), zahl(q->value(1)), q->value(2)});
    } else {
        ok = false;
    }
    std::map<int, int> platz = plaetze_verteilen(teilnehmer);
    std::map<int, QVariant> los_von; // start number -> club lot number
    if (auto q = db.abfrage(QStringLiteral("select STSTNR, STLOS from starter where") + st_filter, kl))
        while (q->next())
            los_von[zahl(q->value(0))] = q->value(1);

    // Every slot up to the type's capacity without a participant becomes a bye.
    for (int p = teilnehmerplatz(1); p <= teilnehmerplatz(lkmaxt); ++p)
        if (!platz.count(p))
            platz[p] = kFreilos;

    // Table types are recognised by their prefix. Club mates come first only for them, and only
    // when sort_ohne_verein does not read 1.
    const bool tabelle = typ.startsWith(QStringLiteral("JGJ")) || typ.startsWith(QStringLiteral("POO"));
    const bool mit_verein = tabelle && !sort_ohne_verein();
    // Table lists sort behind the others, club mates' bouts first among them.
    constexpr int kTabellenSortierung = 200;
    constexpr int kVereinskampfVorn = 100;
    // For example, a table-list bout at position 5 between club mates sorts as 5 + 200 - 100 =
    // 105.
    const int sort_zusatz = tabelle ? kTabellenSortierung : 0;
    const int platzzeile = status_zahl(Kampfstatus::platzzeile);

    const QString einfuegen
        = QStringLiteral("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLSTAT, WLSORT) "
                         "values (?, ?, ?, ?, ?, ?, ?, ?)");
    // Once ok is false, every later insert is skipped.
    auto zeile = [&](int p, int stnr, int stat, int sort) {
        ok = ok && db.Execute_SQL(einfuegen, {wk, akid, gewk, typ, p, stnr, stat, sort});
    };

    for (const auto &[p, stnr] : platz)
        zeile(p, stnr, platzzeile, p + sort_zusatz);

    // A set, so a loser position named by several template rows gets one row.
    std::set<int> verlierer;
    struct Kampf {
        int pos, blau, weis;
    };
    std::vector<Kampf> kaempfe;
    if (auto q = db.abfrage(QStringLiteral("select LDLPOS, LDBLAU, LDWEIS, LDVERL from listdef where LDLTYP = ? "
                                           "order by LDLPOS"),
                            {typ})) {
        while (q->next()) {
            kaempfe.push_back({zahl(q->value(0)), zahl(q->value(1)), zahl(q->value(2))});
            const int verl = zahl(q->value(3));
            if (ist_verliererplatz(verl))
                verlierer.insert(verl);
        }
    } else {
        ok = false;
    }
    for (int p : verlierer)
        zeile(p, kUnbekannt, platzzeile, p + sort_zusatz);
    // Only KO types get consolation rows: LKTRPO rows for each of the kTrostgruppen groups.
    if (typ.startsWith(QStringLiteral("KO")))
        for (int i = 1; i <= trpo; ++i)
            for (int j = 1; j <= kTrostgruppen; ++j)
                zeile(trostplatz(j, i), kUnbekannt, platzzeile, trostplatz(j, i) + sort_zusatz);

    // Club mates meeting in a bout fixed by the draw are listed first.
    auto vereinskampf = [&](const Kampf &k) {
        // Template sources are looked up among the slots. A source that is not a slot, or a slot
        // holding a bye, never counts as a club bout.
        const auto b = platz.find(k.blau);
        const auto w = platz.find(k.weis);
        if (!mit_verein || b == platz.end() || w == platz.end() || b->second <= 0 || w->second <= 0)
            return false;
        // A start number missing from los_von yields an invalid QVariant, which isNull, so the
        // bout does not count.
        const QVariant lb = los_von[b->second];
        const QVariant lw = los_von[w->second];
        return !lb.isNull() && !lw.isNull() && lb.toInt() == lw.toInt();
    };
    // Template bouts start open, with an unknown winner.
    for (const Kampf &k : kaempfe)
        zeile(k.pos, kUnbekannt, status_zahl(Kampfstatus::offen),
              k.pos + sort_zusatz - (vereinskampf(k) ? kVereinskampfVorn : 0));

    // Byes and withdrawn participants are decided at once, in the same transaction.
    ok = ok && auto_kampf(wk, akid, gewk);

    // Any failed step or commit gives 19902 and false.
    if (!ok || !t.commit()) {
        zeige_meldung(19902);
        return false;
    }
    return true;
}

} // namespace obi
