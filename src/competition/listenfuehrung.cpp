/*
 * Reads and writes what the competition desk needs from the bout list view v_wkliste_kaempfe, the
 * tables wk_liste and wk_protokoll, and the starter data. Every bout reader appends a where clause
 * to the shared column list kSpalten and passes the rows through zeile_aus. That keeps the column
 * layout and the derived calcSieger/calcStatus fields the same in every result. A typed result is
 * checked by pruefe_ergebnis and then written through schreibe_kampf by ergebnis_speichern.
 * Protocol lines are read in time order and replaced as a whole inside one transaction.
 */
#include "listenfuehrung.h"

#include "competition/kampf.h"
#include "competition/kampf_lesen.h"
#include "core/aenderungen.h"
#include "core/basis.h"
#include "core/datenbank.h"

#include <QSqlQuery>

#include <algorithm>

namespace obi {

namespace {

constexpr int kProtokollGrenze = 599; // 9:59, what the board's clock shows
constexpr int kProtokollTextLaenge = 80; // WPTEXT

// The list ends in a space and has no where clause; callers append "where …". zeile_aus reads
// columns 0–25 by index in exactly this order, so adding or moving a column means changing both
// places.
const QString kSpalten = QStringLiteral(
    "select WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLBLAU, WLWEIS, WLSTAT, WLWRTG, WLZEIT, WLTEXT, WLDEL, WLSORT, "
    "WLLTXT, STNAME_blau, STVNAM_blau, STJG_blau, STPLTZ_blau, VENAME_blau, VEVERB_blau, "
    "STNAME_weiss, STVNAM_weiss, STJG_weiss, STPLTZ_weiss, VENAME_weiss, VEVERB_weiss from v_wkliste_kaempfe ");

int zahl(const QVariant &v, int ohne = kUnbekannt)
{
    // Nulls read as the given default: kUnbekannt for start numbers, 0 where callers pass it.
    return v.isNull() ? ohne : v.toInt();
}

QString text(const QVariant &v)
{
    return trim_rechts(v.toString());
}

QString name_vorname(const KampfAnzeige::Seite &s)
{
    // Empty only when both parts are empty; one missing part still yields e.g. "Name, ".
    if (s.name.isEmpty() && s.vnam.isEmpty())
        return {};
    return s.name + QStringLiteral(", ") + s.vnam;
}

KampfAnzeige zeile_aus(const QSqlQuery &q)
{
    KampfAnzeige k;
    k.akid = text(q.value(0));
    k.gewk = text(q.value(1));
    k.ltyp = text(q.value(2));
    k.pos = zahl(q.value(3), 0);
    k.stnr = zahl(q.value(4));
    k.blau = zahl(q.value(5));
    k.weis = zahl(q.value(6));
    k.stat = zahl(q.value(7), 0);
    k.wrtg = text(q.value(8));
    k.zeit = text(q.value(9));
    k.text = text(q.value(10));
    k.del = zahl(q.value(11), 0);
    k.sort = zahl(q.value(12), 0);
    k.ltxt = text(q.value(13));
    // Each side fills six consecutive columns: blue starts at 14, white at 20.
    const auto seite = [&q](int i) {
        KampfAnzeige::Seite s;
        s.name = text(q.value(i));
        s.vnam = text(q.value(i + 1));
        s.jg = zahl(q.value(i + 2), 0);
        s.pltz = text(q.value(i + 3));
        s.verein = text(q.value(i + 4));
        s.verband = text(q.value(i + 5));
        return s;
    };
    k.seite_blau = seite(14);
    k.seite_weiss = seite(20);
    // The winner's name comes from the side whose start number equals WLSTNR. With no match,
    // calcSieger stays empty.
    if (k.stnr == k.blau)
        k.calcSieger = name_vorname(k.seite_blau);
    else if (k.stnr == k.weis)
        k.calcSieger = name_vorname(k.seite_weiss);
    k.calcStatus = kampf_status(k.stat);
    return k;
}

std::optional<QVector<KampfAnzeige>> zeilen(const QString &sql, const QVariantList &werte)
{
    auto q = dm().abfrage(sql, werte);
    // nullopt only when the query fails; no matching rows give an empty vector.
    if (!q)
        return std::nullopt;
    QVector<KampfAnzeige> z;
    while (q->next())
        z.append(zeile_aus(*q));
    return z;
}

} // namespace

QString kampf_name(const KampfAnzeige &k, bool blau)
{
    // A side holding kFreilos shows the bye text whatever its name columns hold.
    if ((blau ? k.blau : k.weis) == kFreilos)
        return QStringLiteral(" - kampflos - ");
    return name_vorname(blau ? k.seite_blau : k.seite_weiss);
}

QString kampf_verein(const KampfAnzeige &k, bool blau)
{
    const KampfAnzeige::Seite &s = blau ? k.seite_blau : k.seite_weiss;
    // One part alone still gives "Verein/" or "/Verband".
    if (s.verein.isEmpty() && s.verband.isEmpty())
        return {};
    return s.verein + u'/' + s.verband;
}

std::optional<QVector<KampfAnzeige>> kaempfe_lesen(int wk, const QString &akid, const QString &gewk,
                                                   bool nur_anstehende)
{
    QString sql = kSpalten + QStringLiteral("where WLWKNR = ? and WLAKID = ? and WLGEWK = ?");
    // Appended before the order clause so the filter stays inside the where.
    if (nur_anstehende)
        sql += QStringLiteral(" and WLSTAT = 1");
    // WLSORT decides first; WLLPOS orders bouts that share a sort number.
    sql += QStringLiteral(" order by WLSORT, WLLPOS");
    return zeilen(sql, {wk, akid, gewk});
}

std::optional<KampfAnzeige> kampf_lesen(int wk, const QString &akid, const QString &gewk, int pos)
{
    const auto z = zeilen(kSpalten + QStringLiteral("where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS = ?"),
                          {wk, akid, gewk, pos});
    // Zero rows and more than one row both give nullopt, so a duplicated position reads like a
    // missing bout.
    if (!z || z->size() != 1)
        return std::nullopt;
    return z->first();
}

std::optional<QVector<KampfAnzeige>> kaempfe_des_starters(int wk, int stnr)
{
    // The start number is passed twice, once for each side's placeholder.
    return zeilen(kSpalten + QStringLiteral("where WLWKNR = ? and (WLBLAU = ? or WLWEIS = ?) order by WLLPOS, WLAKID"),
                  {wk, stnr, stnr});
}

int erster_anstehender_kampf(int wk, const QString &akid, const QString &gewk)
{
    // Reads wk_liste directly, looking only at rows with WLSTAT 1. min() is null when there are
    // none.
    const QVariant mp = dm().einzelwert(QStringLiteral("select min(WLSORT) from wk_liste where WLWKNR = ? and "
                                                       "WLAKID = ? and WLGEWK = ? and WLSTAT = 1"),
                                        {wk, akid, gewk});
    const int sort = mp.isNull() ? 0 : mp.toInt();
    // A sort number outside 1..999 is also reported as 0, e.g. 1050 gives 0.
    return sort >= 1 && sort <= 999 ? sort : 0;
}

bool liste_vorhanden(int wk, const QString &akid, const QString &gewk)
{
    return dm().anzahl_Saetze(
               QStringLiteral("select WLLPOS from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ?"),
               {wk, akid, gewk})
        > 0;
}

bool tabelle_vorhanden(int wk, const QString &akid, const QString &gewk)
{
    auto q = dm().abfrage(QStringLiteral("select LKPOOL from wk_liste inner join listkopf on WLLTYP = LKLTYP "
                                         "where WLWKNR = ? and WLAKID = ? and WLGEWK = ?"),
                          {wk, akid, gewk});
    if (!q)
        return false;
    int n = 0;
    int pool = 0;
    while (q->next()) {
        // Only the first row's LKPOOL is kept; the rest are only counted. A list of a single row
        // never counts as having a table.
        if (n++ == 0)
            pool = q->value(0).toInt();
    }
    return n > 1 && pool > 0;
}

int pruefe_ergebnis(bool blau, bool weiss, const QString &wertung, const QString &zeit)
{
    // The side check comes first, so an empty tick with a blank score returns 31046.
    if (!blau && !weiss)
        return 31046;
    // Whitespace-only text counts as blank.
    if (wertung.trimmed().isEmpty() || zeit.trimmed().isEmpty())
        return 21001;
    return 0;
}

bool ergebnis_speichern(int wk, const KampfAnzeige &k, bool sieger_blau, const QString &wertung, const QString &zeit,
                        const QString &bemerkung, bool gestrichen)
{
    Kampfergebnis e;
    // The ticked side becomes winner and the other side loser. The texts are trimmed on the right
    // only.
    e.sieger = sieger_blau ? k.blau : k.weis;
    e.verlierer = sieger_blau ? k.weis : k.blau;
    e.wertung = trim_rechts(wertung);
    e.zeit = trim_rechts(zeit);
    e.bemerkung = trim_rechts(bemerkung);
    e.streichung = gestrichen;
    return schreibe_kampf(wk, k.akid, k.gewk, k.pos, e);
}

QString kampf_ausgang(const KampfAnzeige &k, int stnr)
{
    // A bye is won without a bout: it is shown as such, not as a win.
    if (k.blau == kFreilos || k.weis == kFreilos)
        return QStringLiteral("Freilos");
    // Only rows with the entschieden status number and a positive WLSTNR count as decided. Any
    // stnr other than the winner then reads "Niederlage".
    if (k.stat == status_zahl(Kampfstatus::entschieden) && k.stnr > 0) {
        if (k.stnr == stnr)
            return QStringLiteral("Sieg");
        return QStringLiteral("Niederlage");
    }
    return QStringLiteral("noch offen");
}

QString protokoll_zeit(int sekunden)
{
    return sekunden_zu_text(sekunden, 0);
}

int protokoll_sekunden(const QString &text)
{
    // Out-of-range values are clamped: a parsed 750 becomes 599 and a negative value becomes 0.
    return std::clamp(sekunden_aus_text(text), 0, kProtokollGrenze);
}

std::optional<QVector<Protokollzeile>> protokoll_lesen(int wk, const QString &akid, const QString &gewk, int pos)
{
    auto q = dm().abfrage(QStringLiteral("select WPZEIT, WPTEXT, WPAKTI from wk_protokoll where WPWKNR = ? and "
                                         "WPAKID = ? and WPGEWK = ? and WPLPOS = ? order by WPZEIT"),
                          {wk, akid, gewk, pos});
    if (!q)
        return std::nullopt;
    QVector<Protokollzeile> z;
    while (q->next())
        z.append({q->value(0).toInt(), trim_rechts(q->value(1).toString()), q->value(2).toString().toInt() < 0});
    return z;
}

bool protokoll_ersetzen(int wk, const QString &akid, const QString &gewk, int pos,
                        const QVector<Protokolleingabe> &zeilen)
{
    // Every failure returns before commit, so the delete and the inserts are only committed
    // together.
    Transaktion t(dm());
    if (!t.aktiv())
        return false;
    // Deleting first makes the inserted lines the bout's complete protocol.
    if (!dm().Execute_SQL(QStringLiteral("delete from wk_protokoll where WPWKNR = ? and WPAKID = ? and WPGEWK = ? "
                                         "and WPLPOS = ?"),
                          {wk, akid, gewk, pos}))
        return false;
    for (const Protokolleingabe &z : zeilen) {
        const QString aktion = trim_rechts(z.text);
        // Lines whose action is blank are skipped. Any non-blank withdrawal field stores WPAKTI
        // -1, otherwise 1.
        if (aktion.trimmed().isEmpty())
            continue;
        const int akti = z.ruecknahme.trimmed().isEmpty() ? 1 : -1;
        // The action is right-trimmed, cut to 80 characters and then masked. WPSTAT is always
        // written as 0 and WPAKTI as its text form.
        if (!dm().Execute_SQL(QStringLiteral("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, "
                                             "WPTEXT, WPAKTI, WPSTAT) values (?, ?, ?, ?, ?, ?, ?, 0)"),
                              {wk, akid, gewk, pos, protokoll_sekunden(z.zeit),
                               sql_maskieren(aktion.left(kProtokollTextLaenge)), QString::number(akti)}))
            return false;
    }
    return t.commit();
}

std::optional<StarterKopf> starter_kopf(int wk, int stnr)
{
    // The inner join to vereine on STLOS means a participant without a matching club row is not
    // found. Only the first row is used.
    auto q = dm().abfrage(QStringLiteral("select STNAME, STVNAM, VENAME, VEVERB, STAKID, STGEWK, STPLTZ from starter "
                                         "inner join vereine on STWKNR = VEWKNR and STLOS = VELOS where STWKNR = ? "
                                         "and STSTNR = ?"),
                          {wk, stnr});
    if (!q || !q->next())
        return std::nullopt;
    StarterKopf k;
    k.name = text(q->value(0));
    k.vnam = text(q->value(1));
    k.verein = text(q->value(2));
    k.verband = text(q->value(3));
    k.akid = text(q->value(4));
    k.gewk = text(q->value(5));
    k.pltz = text(q->value(6));
    return k;
}

} // namespace obi
