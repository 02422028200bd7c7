/*
 * Loads the sheet data of one weight class with four queries into ordered maps keyed by list
 * position, template position and start number, then answers every lookup the sheets make from
 * those maps alone. The code gives position ranges a meaning: 1 to 999 are bouts, 5001 to 5999 are
 * pool place rows, and the result scan stops at 1000. Empty integer columns become fixed values:
 * -1 for an empty start number or corner, and the position itself for a missing sort key. Lookups
 * of an absent position or participant give null or empty values instead of failing.
 */
#include "bogendaten.h"

#include "competition/tabelle.h"
#include "core/basis.h"
#include "core/datenbank.h"

#include <algorithm>

namespace obi {

namespace {

int zahl(const QVariant &v, int leer = 0)
{
    // NULL gives the caller's default; a non-null value that is not a number gives 0.
    return v.isNull() ? leer : v.toInt();
}

} // namespace

const BogenPosition *Bogendaten::position(int pos) const
{
    const auto it = positionen.find(pos);
    return it == positionen.end() ? nullptr : &it->second;
}

const BogenPerson *Bogendaten::person(int stnr) const
{
    const auto it = personen.find(stnr);
    return it == personen.end() ? nullptr : &it->second;
}

NameVerein Bogendaten::name_verein_stnr(int stnr) const
{
    // Start numbers of 0 or below (an empty slot is -1) are never looked up.
    const BogenPerson *p = stnr > 0 ? person(stnr) : nullptr;
    if (!p)
        return {};
    // A participant without a club row shows no "/" of its own.
    const QString verein
        = p->verein.isEmpty() && p->verband.isEmpty() ? QString() : p->verein + QLatin1Char('/') + p->verband;
    return {p->name + QStringLiteral(", ") + p->vorname, verein};
}

NameVerein Bogendaten::name_verein(int pos) const
{
    const BogenPosition *p = position(pos);
    return p ? name_verein_stnr(p->stnr) : NameVerein {};
}

NameWertung Bogendaten::name_wrtg(int pos) const
{
    const BogenPosition *p = position(pos);
    const BogenPerson *s = p && p->stnr > 0 ? person(p->stnr) : nullptr;
    if (!s)
        return {};
    NameWertung n {s->name + QStringLiteral(", ") + s->vorname, p->wertung, p->zeit};
    // Only del equal to 1 replaces the score and time with the markers; other values keep them.
    if (p->del == 1) {
        n.wertung = QStringLiteral("**");
        n.zeit = QStringLiteral("***");
    }
    return n;
}

Ergebnisse Bogendaten::ergebnisse(int stnr, int bis_pos) const
{
    Ergebnisse e;
    for (const auto &[pos, p] : positionen) {
        // positionen is ordered ascending, so the first position of 1000 or more, or past bis_pos,
        // ends the scan.
        if (pos >= 1000 || pos > bis_pos)
            break;
        // Only bouts with both corners filled and stnr in one of them count. When stnr won, it
        // gets a win plus the score. When the opponent won, the score is added to minus. A bout
        // without a winner adds nothing.
        if (p.blau <= 0 || p.weis <= 0 || (p.blau != stnr && p.weis != stnr))
            continue;
        if (p.stnr == stnr) {
            ++e.siege;
            e.plus += wertung_zahl(p.wertung);
        } else if (p.stnr > 0) {
            e.minus += wertung_zahl(p.wertung);
        }
    }
    return e;
}

QString Bogendaten::platz(int stnr, QChar art) const
{
    if (art == QLatin1Char('E')) {
        const BogenPerson *p = person(stnr);
        return p ? p->platz : QString();
    }
    QString gefunden;
    int treffer = 0;
    // Only rows 5001 to 5999 holding stnr count; the place is the position modulo 100, so 5102
    // gives "2.". No row, or more than one, gives an empty text.
    for (auto it = positionen.lower_bound(5001); it != positionen.end() && it->first < 6000; ++it)
        if (it->second.stnr == stnr && stnr > 0) {
            gefunden = QString::number(it->first % 100) + QLatin1Char('.');
            ++treffer;
        }
    return treffer == 1 ? gefunden : QString();
}

std::vector<const BogenPosition *> Bogendaten::kaempfe() const
{
    std::vector<const BogenPosition *> k;
    for (const auto &[pos, p] : positionen)
        if (pos > 0 && pos < 1000)
            k.push_back(&p);
    std::stable_sort(k.begin(), k.end(), [](const BogenPosition *a, const BogenPosition *b) {
        // Positions are unique in the map, so ties on sort are fully resolved by position.
        return a->sort != b->sort ? a->sort < b->sort : a->pos < b->pos;
    });
    return k;
}

std::vector<Ergebniszeile> ergebnisbox(const Bogendaten &d, int bis)
{
    std::vector<Ergebniszeile> zeilen;
    for (const char *t : {"1.", "2.", "3.", "3.", "5.", "5.", "7.", "7."}) {
        const QString platz = QString::fromLatin1(t);
        // bis is compared with each label's first digit. With bis 3 the rows are "1.", "2.", "3.",
        // "3.", and the loop stops at "5."; bis 5 gives six rows and bis 7 all eight.
        if (platz.at(0).digitValue() > bis)
            break;
        zeilen.push_back({platz, 0});
    }
    std::vector<std::pair<QString, int>> plaetze;
    for (const auto &[stnr, p] : d.personen)
        if (p.platz >= QStringLiteral("1") && p.platz <= QStringLiteral("9"))
            plaetze.emplace_back(p.platz, stnr);
    // Pairs sort by place text, then start number, so a lower start number takes the first of two
    // equal rows.
    std::stable_sort(plaetze.begin(), plaetze.end());
    for (const auto &[platz, stnr] : plaetze) {
        for (Ergebniszeile &z : zeilen)
            if (z.stnr == 0 && z.platz.at(0) == platz.at(0)) {
                z.stnr = stnr;
                break;
            }
    }
    return zeilen;
}

std::optional<Bogendaten> lies_bogendaten(int wk, const QString &akid, const QString &gewk)
{
    Tdm &db = dm();
    Bogendaten d;
    d.wk = wk;
    d.akid = akid;
    d.gewk = gewk;
    // Only the exact trimmed value "1" turns it on.
    d.blau_oben = ini_lesen(QStringLiteral("anzeige"), QStringLiteral("blau_oben")).trimmed() == QStringLiteral("1");

    auto w = db.abfrage(QStringLiteral("select WKBEZ, WKORT, WKDATU from wettkampf where WKWKNR = ?"), {wk});
    if (!w)
        return std::nullopt;
    // A missing tournament row leaves name, place and date empty rather than failing.
    if (w->next()) {
        d.turnier = w->value(0).toString();
        d.ort = w->value(1).toString();
        d.datum = zahl_zu_datum(w->value(2).toLongLong());
    }

    auto l = db.abfrage(QStringLiteral("select WLLPOS, WLSTNR, WLBLAU, WLWEIS, WLSTAT, WLWRTG, WLZEIT, WLDEL, WLSORT, "
                                       "WLLTYP from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ?"),
                        {wk, akid, gewk});
    if (!l)
        return std::nullopt;
    while (l->next()) {
        BogenPosition p;
        p.pos = zahl(l->value(0));
        p.stnr = zahl(l->value(1), -1);
        p.blau = zahl(l->value(2), -1);
        p.weis = zahl(l->value(3), -1);
        p.status = zahl(l->value(4));
        p.wertung = trim_rechts(l->value(5).toString());
        p.zeit = trim_rechts(l->value(6).toString());
        p.del = zahl(l->value(7));
        p.sort = zahl(l->value(8), p.pos);
        // Only the first row's list type is kept.
        if (d.typ.isEmpty())
            d.typ = trim_rechts(l->value(9).toString());
        // A repeated position replaces the earlier row.
        d.positionen[p.pos] = p;
    }

    // Without list rows, the type stays empty and no template is read.
    if (!d.typ.isEmpty()) {
        auto v = db.abfrage(
            QStringLiteral("select LDLPOS, LDBLAU, LDWEIS, LDSIEG, LDVERL, LDTEXT from listdef where LDLTYP = ?"),
            {d.typ});
        if (!v)
            return std::nullopt;
        while (v->next()) {
            Listenzeile z {zahl(v->value(0)), zahl(v->value(1)), zahl(v->value(2)),
                           zahl(v->value(3)), zahl(v->value(4)), v->value(5).toString()};
            d.vorlage[z.pos] = z;
        }
    }

    // The left join keeps participants without a club row; their club and federation come back
    // empty, so name_verein_stnr shows no "/".
    auto s
        = db.abfrage(QStringLiteral("select s.STSTNR, s.STNAME, s.STVNAM, s.STPLTZ, v.VENAME, v.VEVERB "
                                    "from starter s left join vereine v on v.VEWKNR = s.STWKNR and v.VELOS = s.STLOS "
                                    "where s.STWKNR = ? and s.STAKID = ? and s.STGEWK = ?"),
                     {wk, akid, gewk});
    if (!s)
        return std::nullopt;
    while (s->next()) {
        BogenPerson p {s->value(1).toString(), s->value(2).toString(), s->value(4).toString(), s->value(5).toString(),
                       trim_rechts(s->value(3).toString())};
        // A NULL start number is stored under key 0; teilnehmer counts every row read, even when
        // keys repeat.
        d.personen[zahl(s->value(0))] = p;
        ++d.teilnehmer;
    }
    return d;
}

} // namespace obi
