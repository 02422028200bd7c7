/*
 * Reads single facts about bouts and participants from the competition database through dm(), and
 * makes two small writes that go with them: a participant's place text and the deletion of a
 * bout's protocol rows. Position lookups share one filter on competition, age class and weight
 * class. Most lookups expect exactly one row and answer with a neutral value (-1, 0, empty text or
 * nullopt) when there is none or more than one. lesen_ergebnisse tallies wins and points over a
 * range of bout positions by joining the bout list to the participant's own class.
 */
#include "kampf_lesen.h"

#include "positionen.h"
#include "tabelle.h"

#include "core/datenbank.h"

#include <algorithm>

namespace obi {

namespace {

// Callers must bind wk, akid and gewk in this order, ahead of any parameter they append.
const QString wl_filter = QStringLiteral(" WLWKNR = ? and WLAKID = ? and WLGEWK = ? ");

// An invalid or NULL column reads as 0, so a missing deletion flag or number counts as nothing.
int zahl(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

NameVerein name_verein(const QVariant &name, const QVariant &vorname, const QVariant &verein, const QVariant &verband)
{
    return {name.toString() + QStringLiteral(", ") + vorname.toString(),
            verein.toString() + QLatin1Char('/') + verband.toString()};
}

} // namespace

void schreibe_platz(int wk, int stnr, int platz)
{
    // The stored text comes from platz_text; the result of Execute_SQL is not checked.
    dm().Execute_SQL(QStringLiteral("update starter set STPLTZ = ? where STWKNR = ? and STSTNR = ?"),
                     {platz_text(platz), wk, stnr});
}

QString kampf_status(int status)
{
    // Any raw value that kampfstatus does not map to one of the three named states is shown as its
    // plain number.
    switch (kampfstatus(status)) {
    case Kampfstatus::offen:
        return QStringLiteral("noch offen");
    case Kampfstatus::anstehend:
        return QStringLiteral("anstehend");
    case Kampfstatus::entschieden:
        return QStringLiteral("entschieden");
    default:
        return QString::number(status);
    }
}

int get_stnr(int wk, const QString &akid, const QString &gewk, int pos)
{
    auto q = dm().abfrage(QStringLiteral("select WLSTNR from wk_liste where") + wl_filter
                              + QStringLiteral(" and WLLPOS = ?"),
                          {wk, akid, gewk, pos});
    if (!q || !q->next())
        return -1;
    const QVariant v = q->value(0);
    // A second row makes the position ambiguous, so it gets the same -1 as no row.
    if (q->next())
        return -1;
    // A NULL start number is treated like a missing row.
    return v.isNull() ? -1 : v.toInt();
}

int get_status_starter(int wk, int stnr)
{
    auto q = dm().abfrage(QStringLiteral("select STSTAT from starter where STWKNR = ? and STSTNR = ?"), {wk, stnr});
    if (!q || !q->next())
        return 0;
    const int s = zahl(q->value(0));
    // More than one row for a start number gives 0, the same as none.
    return q->next() ? 0 : s;
}

Ergebnisse lesen_ergebnisse(int wk, int stnr, int bis_pos)
{
    Ergebnisse e;
    // The join keeps only bouts of the participant's own class where he stood blue or white; both
    // sides must hold a positive number, and positions run from kErsterKampf to bis_pos, capped at
    // kLetzterKampf.
    auto q = dm().abfrage(QStringLiteral("select w.WLSTNR, w.WLWRTG from wk_liste w inner join starter s "
                                         "on s.STWKNR = w.WLWKNR and s.STAKID = w.WLAKID and s.STGEWK = w.WLGEWK "
                                         "where s.STWKNR = ? and s.STSTNR = ? and (w.WLBLAU = ? or w.WLWEIS = ?) "
                                         "and w.WLLPOS >= ? and w.WLLPOS <= ? and w.WLBLAU > 0 and w.WLWEIS > 0"),
                          {wk, stnr, stnr, stnr, kErsterKampf, std::min(bis_pos, kLetzterKampf)});
    while (q && q->next()) {
        const int sieger = zahl(q->value(0));
        // WLSTNR holds the winner. Example: he won a bout scored "10" and lost one scored "7",
        // giving siege 1, plus 10, minus 7; a row whose winner is not positive counts for nothing.
        if (sieger == stnr) {
            ++e.siege;
            e.plus += wertung_zahl(q->value(1).toString());
        } else if (sieger > 0) {
            e.minus += wertung_zahl(q->value(1).toString());
        }
    }
    return e;
}

QString lese_platz(int wk, int stnr, QChar art)
{
    Tdm &db = dm();
    // 'E' reads the stored place text; any other art takes the pool-place path below.
    if (art == QLatin1Char('E')) {
        auto q = db.abfrage(QStringLiteral("select STPLTZ from starter where STWKNR = ? and STSTNR = ?"), {wk, stnr});
        if (q && q->next())
            return q->value(0).toString();
        return {};
    }
    // A pool place is a row between kPoolplatzBasis and kPoolplatzEnde (both excluded) holding the
    // participant; platz_im_pool turns its position into the place number, and a dot is appended.
    auto q = db.abfrage(QStringLiteral("select w.WLLPOS from wk_liste w inner join starter s "
                                       "on s.STWKNR = w.WLWKNR and s.STAKID = w.WLAKID and s.STGEWK = w.WLGEWK "
                                       "where s.STWKNR = ? and s.STSTNR = ? and w.WLSTNR = ? "
                                       "and w.WLLPOS > ? and w.WLLPOS < ?"),
                        {wk, stnr, stnr, kPoolplatzBasis, kPoolplatzEnde});
    if (!q || !q->next())
        return {};
    const int pos = zahl(q->value(0));
    // A participant found in two pool place rows gets no place text.
    if (q->next())
        return {};
    return QString::number(platz_im_pool(pos)) + QLatin1Char('.');
}

std::optional<NameVerein> get_name_verein_stnr(int wk, int stnr)
{
    auto q = dm().abfrage(QStringLiteral("select STNAME, STVNAM, VENAME, VEVERB from starter inner join vereine "
                                         "on STWKNR = VEWKNR and STLOS = VELOS where STWKNR = ? and STSTNR = ?"),
                          {wk, stnr});
    if (!q || !q->next())
        return std::nullopt;
    const NameVerein nv = name_verein(q->value(0), q->value(1), q->value(2), q->value(3));
    // A start number matching more than one joined row is treated as unknown.
    if (q->next())
        return std::nullopt;
    return nv;
}

NameVerein get_name_verein(int wk, const QString &akid, const QString &gewk, int pos)
{
    const int stnr = get_stnr(wk, akid, gewk, pos);
    // This catches the -1 from get_stnr as well as byes and other non-positive numbers. Unlike
    // get_name_verein_stnr, a second matching row here is ignored and the first one is used.
    if (stnr <= 0)
        return {};
    auto q = dm().abfrage(QStringLiteral("select STNAME, STVNAM, VENAME, VEVERB from starter inner join vereine "
                                         "on STWKNR = VEWKNR and STLOS = VELOS where STWKNR = ? and STSTNR = ?"),
                          {wk, stnr});
    if (!q || !q->next())
        return {};
    return name_verein(q->value(0), q->value(1), q->value(2), q->value(3));
}

NameWertung get_name_wrtg(int wk, const QString &akid, const QString &gewk, int pos)
{
    // A non-positive position returns empty texts without running a query.
    if (pos <= 0)
        return {};
    auto q
        = dm().abfrage(QStringLiteral("select STNAME, STVNAM, WLWRTG, WLZEIT, WLDEL from wk_liste inner join starter "
                                      "on WLWKNR = STWKNR and WLSTNR = STSTNR where")
                           + wl_filter + QStringLiteral(" and WLLPOS = ?"),
                       {wk, akid, gewk, pos});
    if (!q || !q->next())
        return {};
    NameWertung n {q->value(0).toString() + QStringLiteral(", ") + q->value(1).toString(), q->value(2).toString(),
                   q->value(3).toString()};
    // WLDEL 1 masks the stored score and time with asterisks.
    if (zahl(q->value(4)) == 1) {
        n.wertung = QStringLiteral("**");
        n.zeit = QStringLiteral("***");
    }
    return n;
}

bool loeschen_protokoll(int wk, const QString &akid, const QString &gewk, int pos)
{
    // The caller receives the result of Execute_SQL, so a failed delete shows up as false.
    return dm().Execute_SQL(QStringLiteral("delete from wk_protokoll where WPWKNR = ? and WPAKID = ? and WPGEWK = ? "
                                           "and WPLPOS = ?"),
                            {wk, akid, gewk, pos});
}

} // namespace obi
