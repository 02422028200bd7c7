/*
 * Reads and writes the round robin table of one weight class in wk_liste. pruefen_auswahl finds
 * the list type and the number of table bouts (LKTABK), listedit_zustand judges whether those
 * bouts are complete, and tabelle_lesen builds the lines with names, current places, wins and
 * points. A single table stores its places in starter.STPLTZ, while two pools store them as pool
 * place rows 5x01..5x99. tabelle_nach_rangfolge_speichern chains these steps: check, read, assign
 * places from a given order, write. Both write functions run inside a Transaktion and show 31050
 * when anything fails.
 */
#include "tabelle_daten.h"

#include "competition/kampf.h"
#include "competition/positionen.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

#include <map>
#include <set>

namespace obi {

namespace {

// The spaces around it let it follow "where" directly and precede " and"; it binds the three
// values in the order klasse returns them.
const QString wl_filter = QStringLiteral(" WLWKNR = ? and WLAKID = ? and WLGEWK = ? ");

QVariantList klasse(int wk, const QString &akid, const QString &gewk)
{
    return {wk, akid, gewk};
}

// NULL or an invalid value reads as 0, so a type without LKTABK fails the tabk check below with
// 3008.
int zahl(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// Place texts fit the STPLTZ column.
constexpr int kPlatzLaenge = 10;

} // namespace

std::optional<TabellenInfo> pruefen_auswahl(int wk, const QString &akid, const QString &gewk, bool meldungen,
                                            int *fehler)
{
    // Sets *fehler, shows the message only when asked to, and returns nullopt, so each failure is
    // a single return.
    auto melden = [&](int n) -> std::optional<TabellenInfo> {
        if (fehler)
            *fehler = n;
        if (meldungen)
            zeige_meldung(n);
        return std::nullopt;
    };
    // Reset first, so a caller sees 0 after success.
    if (fehler)
        *fehler = 0;
    // All rows of a class carry the same type; one row tells it.
    auto q = dm().abfrage(QStringLiteral("select LKLTYP, LKLBEZ, LKTABK, LKPOOL from wk_liste "
                                         "inner join listkopf on WLLTYP = LKLTYP where")
                              + wl_filter + QStringLiteral(" order by WLLPOS"),
                          klasse(wk, akid, gewk));
    if (!q)
        return melden(19902);
    if (!q->next())
        return melden(3004);
    TabellenInfo info;
    info.ltyp = q->value(0).toString();
    info.lbez = q->value(1).toString();
    info.tabk = zahl(q->value(2));
    info.pool = zahl(q->value(3));
    if (info.tabk <= 0)
        return melden(3008);
    return info;
}

bool listedit_ok(int wk, const QString &akid, const QString &gewk, int lktabk, bool meldungen)
{
    const int ergebnis = listedit_zustand(wk, akid, gewk, lktabk);
    if (ergebnis != 0 && meldungen)
        zeige_meldung(ergebnis);
    return ergebnis == 0;
}

int listedit_zustand(int wk, const QString &akid, const QString &gewk, int lktabk)
{
    // A bout still open (fighters not known yet) counts as undecided just like a
    // pending one, so a table is never complete while one of its bouts waits.
    auto q = dm().abfrage(QStringLiteral("select min(case when WLSTAT < ? then WLLPOS end), "
                                         "max(case when WLSTAT >= ? then WLLPOS end) from wk_liste where")
                              + wl_filter + QStringLiteral(" and WLLPOS >= ? and WLLPOS <= ?"),
                          QVariantList {status_zahl(Kampfstatus::entschieden), status_zahl(Kampfstatus::entschieden)}
                              + klasse(wk, akid, gewk) + QVariantList {kErsterKampf, kLetzterKampf});
    if (!q || !q->next())
        return 19902;
    // The empty cases become 9998 (nothing undecided) and 0 (nothing decided), the values
    // tabelle_vollstaendig expects.
    const int anstehend = q->value(0).isNull() ? 9998 : q->value(0).toInt();
    const int entschieden = q->value(1).isNull() ? 0 : q->value(1).toInt();
    return tabelle_vollstaendig(lktabk, anstehend, entschieden);
}

int pool_nummer(const QString &text)
{
    if (text == QStringLiteral("Pool A"))
        return 1;
    if (text == QStringLiteral("Pool B"))
        return 2;
    return 99;
}

// With two pools, pool 2 keeps the even slots and every other pool number keeps the odd ones. For
// example, slot 1003 (Listenplatz 3) shows in pool 1 and slot 1004 in pool 2.
bool richtiger_pool(const TabellenInfo &info, int pool, int slot)
{
    if (!info.zwei_pools())
        return true;
    // Any pool number but 2 shows the odd slots.
    return (pool == 2) == (pool_des_platzes(slot) == 2);
}

std::vector<TabellenZeile> tabelle_lesen(int wk, const QString &akid, const QString &gewk, const TabellenInfo &info,
                                         int pool, bool *ok)
{
    if (ok)
        *ok = true;
    std::vector<TabellenZeile> zeilen;
    const QVariantList kl = klasse(wk, akid, gewk);
    // A participant whose club row is missing still belongs to the table.
    auto q = dm().abfrage(
        QStringLiteral("select w.WLLPOS, w.WLSTNR, s.STNAME, s.STVNAM, s.STPLTZ, v.VENAME, v.VEVERB "
                       "from wk_liste w inner join starter s on w.WLWKNR = s.STWKNR and w.WLSTNR = s.STSTNR "
                       "left join vereine v on s.STWKNR = v.VEWKNR and s.STLOS = v.VELOS "
                       "where w.WLWKNR = ? and w.WLAKID = ? and w.WLGEWK = ? "
                       "and w.WLLPOS > ? and w.WLLPOS < ? order by w.WLLPOS"),
        kl + QVariantList {kTeilnehmerBasis, 2 * kTeilnehmerBasis});
    if (!q) {
        if (ok)
            *ok = false;
        return zeilen;
    }
    // Kept parallel to zeilen, so a single table's STPLTZ can be assigned by index after the loop.
    std::vector<QString> final_platz;
    while (q->next()) {
        const int slot = zahl(q->value(0));
        if (!richtiger_pool(info, pool, slot))
            continue;
        TabellenZeile z;
        z.slot = slot;
        z.stnr = zahl(q->value(1));
        z.name = q->value(2).toString() + QStringLiteral(", ") + q->value(3).toString();
        // With the left join, both club columns are NULL when no club row matched, and the club
        // text then stays empty.
        if (!q->value(5).isNull() || !q->value(6).isNull())
            z.verein = q->value(5).toString() + u'/' + q->value(6).toString();
        final_platz.push_back(q->value(4).toString());
        zeilen.push_back(z);
    }

    // Pool places come from the rows 5001..5999, collected per start number across both pools.
    if (info.zwei_pools()) {
        // Pool place of a participant: the one pool place row holding him.
        std::map<int, std::vector<int>> plaetze;
        auto p = dm().abfrage(QStringLiteral("select WLSTNR, WLLPOS from wk_liste where") + wl_filter
                                  + QStringLiteral(" and WLLPOS > ? and WLLPOS < ?"),
                              kl + QVariantList {kPoolplatzBasis, kPoolplatzEnde});
        if (!p) {
            if (ok)
                *ok = false;
        } else {
            while (p->next())
                plaetze[zahl(p->value(0))].push_back(zahl(p->value(1)));
        }
        for (TabellenZeile &z : zeilen) {
            const auto it = plaetze.find(z.stnr);
            // A participant found in more than one pool place row gets no place. For example, the
            // single row 5102 gives "2.".
            if (it != plaetze.end() && it->second.size() == 1)
                z.platz = QString::number(platz_im_pool(it->second.front())) + u'.';
        }
    } else {
        for (std::size_t i = 0; i < zeilen.size(); ++i)
            zeilen[i].platz = trim_rechts(final_platz[i]);
    }

    // The bound handed to lesen_ergebnisse is the table bout count for two pools and 9999
    // otherwise.
    const int bis = info.zwei_pools() ? info.tabk : 9999;
    for (TabellenZeile &z : zeilen) {
        const Ergebnisse e = lesen_ergebnisse(wk, z.stnr, bis);
        z.siege = e.siege;
        z.plus = e.plus;
        z.minus = e.minus;
    }
    return zeilen;
}

bool write_plaetze_starter(int wk, const QString &akid, const QString &gewk, const std::vector<TabellenZeile> &zeilen)
{
    // Checked before the transaction starts, so a text that is too long writes nothing.
    for (const TabellenZeile &z : zeilen)
        if (z.platz.trimmed().size() > kPlatzLaenge) {
            zeige_meldung(31050);
            return false;
        }
    Tdm &db = dm();
    Transaktion t(db);
    bool ok = t.aktiv();
    const QVariantList kl = klasse(wk, akid, gewk);
    // Every place of the class is cleared first, so a line with an empty place leaves that
    // participant without one. Once ok is false, && skips every further statement and the commit.
    ok = ok
        && db.Execute_SQL(
            QStringLiteral("update starter set STPLTZ = '' where STWKNR = ? and STAKID = ? and STGEWK = ?"), kl);
    for (const TabellenZeile &z : zeilen) {
        const QString platz = z.platz.trimmed();
        if (platz.isEmpty())
            continue;
        // Only participants of this class: a stale line never writes elsewhere.
        ok = ok
            && db.Execute_SQL(QStringLiteral("update starter set STPLTZ = ? where STWKNR = ? and STSTNR = ? "
                                             "and STAKID = ? and STGEWK = ?"),
                              {sql_maskieren(platz), wk, z.stnr, akid, gewk});
    }
    if (!ok || !t.commit()) {
        zeige_meldung(31050);
        return false;
    }
    return true;
}

bool write_plaetze_pool(int wk, const QString &akid, const QString &gewk, const QString &typ, int pool,
                        const std::vector<TabellenZeile> &zeilen)
{
    // Pools 1..9 keep basis + 99 inside 5100..5999; pool 9, for example, uses 5900..5999.
    if (pool < 1 || pool > 9) {
        zeige_meldung(31050);
        return false;
    }
    const int basis = poolplatz(pool, 0);
    // Checked before anything is deleted: a place number that does not fit the
    // pool's rows, or two participants on one row, would lose saved places.
    std::set<int> belegt;
    for (const TabellenZeile &z : zeilen) {
        // The place text's digits give the row: in pool 1, "2." goes to 5102 and "3.2" to 5132.
        const int k = platz_zahl(z.platz);
        if (k == 0)
            continue;
        if (k > kMaxPoolplatz || !belegt.insert(k).second) {
            zeige_meldung(31050);
            return false;
        }
    }

    Tdm &db = dm();
    Transaktion t(db);
    bool ok = t.aktiv();
    QVariantList w = klasse(wk, akid, gewk);
    // Only this pool's rows, basis..basis + 99, are deleted and rewritten.
    w << basis << basis + kMaxPoolplatz;
    ok = ok
        && db.Execute_SQL(QStringLiteral("delete from wk_liste where") + wl_filter
                              + QStringLiteral(" and WLLPOS >= ? and WLLPOS <= ?"),
                          w);
    for (const TabellenZeile &z : zeilen) {
        const int k = platz_zahl(z.platz);
        if (k == 0)
            continue;
        const int pos = basis + k;
        ok = ok
            && db.Execute_SQL(QStringLiteral("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, "
                                             "WLSTAT, WLSORT) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                              {wk, akid, gewk, typ, pos, z.stnr, status_zahl(Kampfstatus::platzzeile), pos});
    }
    // The final round names these rows; the pass fills its bouts. It joins
    // this transaction, so a failure there keeps the old places too.
    if (ok)
        auto_kampf(wk, akid, gewk);
    if (!ok || !t.commit()) {
        zeige_meldung(31050);
        return false;
    }
    return true;
}

int tabelle_nach_rangfolge_speichern(int wk, const QString &akid, const QString &gewk, const TabellenInfo &info,
                                     int pool, const std::vector<int> &rangfolge)
{
    // Shows the message and returns its number, which becomes the function's result.
    auto melden = [](int n) {
        zeige_meldung(n);
        return n;
    };
    // The pool number is checked only for two pools; a single table ignores it because
    // richtiger_pool returns true.
    if (info.zwei_pools() && (pool < 1 || pool > 2))
        return melden(31050);
    // Completeness is checked here again, independently of the caller, before any place is
    // written.
    if (const int zustand = listedit_zustand(wk, akid, gewk, info.tabk))
        return melden(zustand);
    bool ok = true;
    std::vector<TabellenZeile> zeilen = tabelle_lesen(wk, akid, gewk, info, pool, &ok);
    if (!ok)
        return melden(19902);
    std::map<int, std::size_t> rang; // start number -> index in the ranking
    // Index i in the ranking becomes rank i + 1, so each participant gets a distinct place; a
    // start number given twice yields 21005.
    for (std::size_t i = 0; i < rangfolge.size(); ++i)
        if (!rang.emplace(rangfolge[i], i).second)
            return melden(21005);
    // Equal sizes, together with every line finding its start number below, make the ranking
    // exactly the table's start numbers.
    if (rang.size() != zeilen.size())
        return melden(21005);
    const TabellenOptionen o = tabellen_optionen(info);
    for (TabellenZeile &z : zeilen) {
        const auto it = rang.find(z.stnr);
        if (it == rang.end())
            return melden(21005);
        // For example, with platz32 set, index 3 becomes rank 4 and the text "3.2".
        z.platz = rang_text(static_cast<int>(it->second) + 1, o.platz32, o.platz52);
    }
    const bool gespeichert = info.zwei_pools() ? write_plaetze_pool(wk, akid, gewk, info.ltyp, pool, zeilen)
                                               : write_plaetze_starter(wk, akid, gewk, zeilen);
    return gespeichert ? 0 : 31050;
}

std::vector<KampfZeile> kaempfe_von(int wk, const QString &akid, const QString &gewk, int stnr, int lktabk)
{
    std::vector<KampfZeile> kaempfe;
    QVariantList w = klasse(wk, akid, gewk);
    // stnr is bound twice, for the blue and the white column, and lktabk last, matching the order
    // of the placeholders.
    w << stnr << stnr << lktabk;
    auto q = dm().abfrage(QStringLiteral("select WLBLAU, WLSTNR, WLSTAT, WLWRTG, STNAME_blau, STVNAM_blau, "
                                         "STNAME_weiss, STVNAM_weiss from v_wkliste_kaempfe where")
                              + wl_filter
                              + QStringLiteral(" and (WLBLAU = ? or WLWEIS = ?) and WLBLAU > 0 and WLWEIS > 0 "
                                               "and WLLPOS <= ? order by WLLPOS"),
                          w);
    while (q && q->next()) {
        KampfZeile k;
        // When the participant fought blue, the opponent is the white fighter (columns 6 and 7),
        // and otherwise the blue one.
        const bool blau = zahl(q->value(0)) == stnr;
        k.gegner = blau ? q->value(6).toString() + QStringLiteral(", ") + q->value(7).toString()
                        : q->value(4).toString() + QStringLiteral(", ") + q->value(5).toString();
        // A status above 4 counts as decided; the bout is "gewonnen" when WLSTNR equals the
        // participant's start number.
        if (zahl(q->value(2)) > 4) {
            k.ergebnis = zahl(q->value(1)) == stnr ? QStringLiteral("gewonnen") : QStringLiteral("verloren");
            k.wertung = q->value(3).toString();
        } else {
            k.ergebnis = QStringLiteral("offen");
            k.wertung = QStringLiteral(" ");
        }
        kaempfe.push_back(k);
    }
    return kaempfe;
}

TabellenOptionen tabellen_optionen(const TabellenInfo &info)
{
    TabellenOptionen o;
    // Only LKPOOL 1 reads the two options from the ini file; every other value leaves both false.
    if (info.pool != 1)
        return o;
    constexpr qint64 kGross = 999999999;
    o.platz32 = ini_zahl(QStringLiteral("control"), QStringLiteral("platz32"), 0, kGross) > 0;
    o.platz52 = ini_zahl(QStringLiteral("control"), QStringLiteral("platz52"), 0, kGross) > 0;
    return o;
}

} // namespace obi
