/*
 * Reads the last bouts of every list of a competition from the view v_wkliste_kaempfe and prints
 * them as a banded report with one band per bout. lies_endkaempfe sends one query that joins each
 * row to the highest WLLPOS of its WLAKID/WLGEWK pair. It keeps either that position (FINALS) or
 * the two just below it (PLATZ3), and turns each row into an Endkampf. drucke_listekaempfe reads
 * the competition's name, place and date for the page title, then adds one drawing closure per
 * bout to a Bandbericht; each closure uses endkampf_ergebnis for its score column.
 */
#include "listekaempfe.h"

#include "core/basis.h"
#include "core/bericht.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

#include <QFontMetricsF>

namespace obi {

namespace {

int zahl(const QVariant &v)
{
    // A null column becomes -1. Because of the sieger > 0 tests in endkampf_ergebnis, a null
    // winner cannot match a side whose start number is also null.
    return v.isNull() ? -1 : v.toInt();
}

QString name(const QVariant &n, const QVariant &v)
{
    // Only the surname column decides emptiness, so an unfilled side prints nothing rather than a
    // lone ", ". A surname with a null first name still gives "Name, ".
    if (n.isNull())
        return {};
    return trim_rechts(n.toString()) + QStringLiteral(", ") + trim_rechts(v.toString());
}

QString verein(const QVariant &n, const QVariant &v)
{
    // As in name, only the first value decides; a null second value gives "Verein/".
    if (n.isNull())
        return {};
    return trim_rechts(n.toString()) + QLatin1Char('/') + trim_rechts(v.toString());
}

} // namespace

std::optional<std::vector<Endkampf>> lies_endkaempfe(int wk, const QString &art)
{
    QString bedingung;
    // Only these two exact spellings are accepted. The suffix both filters relative to max_pos and
    // sets the order, so it must stay the last part of the SQL. For example, with max_pos 10,
    // FINALS keeps position 10 and PLATZ3 keeps positions 8 and 9.
    if (art == QStringLiteral("FINALS"))
        bedingung = QStringLiteral(" and v.WLLPOS = m.max_pos order by g.GKGEWN, g.GKAKID, g.GKGEWK");
    else if (art == QStringLiteral("PLATZ3"))
        bedingung = QStringLiteral(" and v.WLLPOS < m.max_pos and v.WLLPOS >= (m.max_pos - 2)"
                                   " order by g.GKGEWN, g.GKAKID, g.GKGEWK, v.WLLPOS");
    else {
        zeige_meldung(2003);
        return std::nullopt;
    }
    // Both placeholders take wk: the first limits the max_pos subquery, the second the outer rows.
    // The left join to listdef keeps bouts without a caption, whose text then reads empty.
    const QString sql
        = QStringLiteral("select v.WLAKID, v.WLGEWK, v.WLLPOS, v.WLSTNR, v.WLBLAU, v.WLWEIS, v.WLSTAT, v.WLWRTG, "
                         "v.WLZEIT, v.STNAME_blau, v.STVNAM_blau, v.VENAME_blau, v.VEVERB_blau, v.STNAME_weiss, "
                         "v.STVNAM_weiss, v.VENAME_weiss, v.VEVERB_weiss, l.LDTEXT "
                         "from v_wkliste_kaempfe v "
                         "inner join (select WLAKID as MAKID, WLGEWK as MGEWK, max(WLLPOS) as max_pos "
                         "from v_wkliste_kaempfe where WLWKNR = ? group by WLAKID, WLGEWK) m "
                         "on m.MAKID = v.WLAKID and m.MGEWK = v.WLGEWK "
                         "inner join gew_klassen g on g.GKWKNR = v.WLWKNR and g.GKAKID = v.WLAKID "
                         "and g.GKGEWK = v.WLGEWK "
                         "left join listdef l on l.LDLTYP = v.WLLTYP and l.LDLPOS = v.WLLPOS "
                         "where v.WLWKNR = ?")
        + bedingung;
    // The value list follows placeholder order: subquery first, then the outer where.
    auto q = dm().abfrage(sql, {wk, wk});
    if (!q) {
        // A failed query gives message 19902 and nullopt, which callers can tell apart from an
        // empty vector.
        zeige_meldung(19902);
        return std::nullopt;
    }
    std::vector<Endkampf> k;
    while (q->next()) {
        Endkampf e;
        e.akid = trim_rechts(q->value(0).toString());
        e.gewk = trim_rechts(q->value(1).toString());
        e.pos = zahl(q->value(2));
        e.sieger = zahl(q->value(3));
        e.blau = zahl(q->value(4));
        e.weis = zahl(q->value(5));
        e.status = zahl(q->value(6));
        e.wertung = trim_rechts(q->value(7).toString());
        e.zeit = trim_rechts(q->value(8).toString());
        e.name_blau = name(q->value(9), q->value(10));
        e.verein_blau = verein(q->value(11), q->value(12));
        e.name_weiss = name(q->value(13), q->value(14));
        e.verein_weiss = verein(q->value(15), q->value(16));
        e.text = trim_rechts(q->value(17).toString());
        k.push_back(e);
    }
    return k;
}

QString endkampf_ergebnis(const Endkampf &k)
{
    // A score is printed only for status 5 with a positive winner equal to one side. Blue's WLWRTG
    // goes on the left and white's on the right. Every other case, including a winner matching
    // neither side, prints the blank placeholder.
    if (k.status == 5 && k.sieger > 0 && k.sieger == k.blau)
        return k.wertung + QStringLiteral(" : 0");
    if (k.status == 5 && k.sieger > 0 && k.sieger == k.weis)
        return QStringLiteral("0 : ") + k.wertung;
    return QStringLiteral("___ : ___");
}

bool drucke_listekaempfe(Druckauftrag &auftrag, int wk, const QString &art)
{
    const auto kaempfe = lies_endkaempfe(wk, art);
    // An unknown kind or a read error has already shown its message inside lies_endkaempfe.
    if (!kaempfe)
        return false;
    if (kaempfe->empty()) {
        zeige_meldung(9901);
        return false;
    }
    QString turnier, ort, datum;
    // If this lookup fails or finds no row, the title parts stay empty and printing goes on. The
    // date column is an integer turned into text by zahl_zu_datum.
    if (auto w = dm().abfrage(QStringLiteral("select WKBEZ, WKORT, WKDATU from wettkampf where WKWKNR = ?"), {wk});
        w && w->next()) {
        turnier = w->value(0).toString();
        ort = w->value(1).toString();
        datum = zahl_zu_datum(w->value(2).toLongLong());
    }
    Bandbericht b;
    b.seite_von = false;
    b.titel(
        {turnier, QStringLiteral("Finalkämpfe"), {QStringLiteral("Am ") + datum + QStringLiteral(" in ") + ort}, {}});
    b.titel_auf_jeder_seite(true);
    for (const Endkampf &k : *kaempfe) {
        // The bout is captured by copy, so each band keeps its own values whenever the report
        // calls it.
        b.band(17, [k](QPainter &p, const QRectF &r, Seitenziel &z) {
            // The band holds three rows of 4.6 mm below a 1.5 mm margin: class and caption with
            // the bout number, then the names with score and time, then the clubs. The first row
            // splits the width 0.3/0.5/0.2.
            const double zeile = z.mm(4.6);
            QFont f = berichtsschrift(10, true);
            f.setUnderline(true);
            p.setFont(f);
            const double y0 = r.top() + z.mm(1.5);
            p.drawText(QRectF(r.left(), y0, r.width() * 0.3, zeile), Qt::AlignLeft | Qt::AlignVCenter,
                       k.akid + u' ' + k.gewk);
            // Bold is turned off, but the underline stays for the caption and the bout number.
            f.setBold(false);
            p.setFont(f);
            p.drawText(QRectF(r.left() + r.width() * 0.3, y0, r.width() * 0.5, zeile), Qt::AlignLeft | Qt::AlignVCenter,
                       k.text);
            p.drawText(QRectF(r.left() + r.width() * 0.8, y0, r.width() * 0.2, zeile),
                       Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Kampf ") + QString::number(k.pos));
            // A fresh font drops the underline. Blue spans 0–0.42 of the width, the dash 0.42–0.45
            // and white 0.45–0.8; score and time fill the last two tenths.
            p.setFont(berichtsschrift(10, true));
            const double x2 = r.left() + r.width() * 0.45;
            p.drawText(QRectF(r.left(), y0 + zeile, r.width() * 0.42, zeile), Qt::AlignLeft | Qt::AlignVCenter,
                       k.name_blau);
            p.drawText(QRectF(r.left() + r.width() * 0.42, y0 + zeile, r.width() * 0.03, zeile), Qt::AlignCenter,
                       QStringLiteral("-"));
            p.drawText(QRectF(x2, y0 + zeile, r.width() * 0.35, zeile), Qt::AlignLeft | Qt::AlignVCenter, k.name_weiss);
            p.setFont(berichtsschrift(10));
            p.drawText(QRectF(r.left() + r.width() * 0.8, y0 + zeile, r.width() * 0.1, zeile), Qt::AlignCenter,
                       endkampf_ergebnis(k));
            p.drawText(QRectF(r.left() + r.width() * 0.9, y0 + zeile, r.width() * 0.1, zeile),
                       Qt::AlignRight | Qt::AlignVCenter, k.zeit);
            p.setFont(berichtsschrift(9));
            p.drawText(QRectF(r.left(), y0 + 2 * zeile, r.width() * 0.42, zeile), Qt::AlignLeft | Qt::AlignVCenter,
                       k.verein_blau);
            p.drawText(QRectF(x2, y0 + 2 * zeile, r.width() * 0.35, zeile), Qt::AlignLeft | Qt::AlignVCenter,
                       k.verein_weiss);
        });
    }
    // The result of drucken decides the return value once bouts exist.
    return b.drucken(auftrag);
}

} // namespace obi
