// Verbs for list types and bout-list generation.
#include "cli_verben.h"

#include "cli_optionen.h"
#include "competition/listengenerierung.h"
#include "competition/wklisten.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

#include <utility>

namespace obi {

namespace {

// Lists every row of listkopf as list type; maximum participants; description, ordered by maximum
// participants, then sort key, then type.
int listentypen(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("lists types");
    CliOptionen o;
    if (!cli_optionen_lesen(ctx, args, aufruf, {}, o))
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm))
        return 1;
    // The query has no parameters and does not depend on any tournament.
    auto q = dm.abfrage(QStringLiteral("select LKLTYP, LKMAXT, LKLBEZ from listkopf order by LKMAXT, LKSORT, LKLTYP"));
    if (!q) {
        zeige_meldung(19902);
        return 1;
    }
    while (q->next())
        ctx.out << q->value(0).toString() << ';' << q->value(1).toInt() << ';' << q->value(2).toString() << '\n';
    ctx.out.flush();
    return 0;
}

// Writes a bout list for each selected weight class of a tournament and prints one result line per
// class written. Without filters every weight class of the tournament is taken.
int listen_erzeugen(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("lists generate --tournament NUMMER [--age-class ALTERSKLASSE] "
                                          "[--weight-class GEWICHTSKLASSE] [--type LISTENTYP] [--new] [--yes]");
    CliOptionen o;
    if (!cli_optionen_lesen(ctx, args, aufruf,
                            {.optionen = {QStringLiteral("tournament"), QStringLiteral("age-class"),
                                          QStringLiteral("weight-class"), QStringLiteral("type")},
                             .schalter = {QStringLiteral("new"), QStringLiteral("yes")}},
                            o))
        return 2;
    // A wrong number gets the usage line only, as a missing one does.
    const auto gelesen = cli_positive_zahl(o.wert(QStringLiteral("tournament")));
    if (!gelesen)
        return cli_aufruf_zeigen(ctx, aufruf);
    const int wk = *gelesen;
    QString akid = o.wert(QStringLiteral("age-class"));
    QString gewk = o.wert(QStringLiteral("weight-class"));
    // A weight class is looked up within an age class (cli_gewichtsklasse takes the age class), so
    // naming one alone is rejected with exit code 2.
    if (!gewk.isEmpty() && akid.isEmpty()) {
        ctx.err << "--weight-class braucht --age-class" << Qt::endl;
        return 2;
    }
    const bool neu = o.schalter.contains(QStringLiteral("new"));

    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm))
        return 1;
    // The weight class is resolved while akid still holds the typed text; akid itself is resolved
    // only on the next line.
    gewk = cli_gewichtsklasse(dm, wk, akid, gewk);
    akid = cli_altersklasse(dm, wk, akid);

    // Placeholders and werte grow together. With both filters the query has three placeholders
    // bound to {wk, akid, gewk}; with none it has only the tournament.
    QString sql = QStringLiteral("select GKAKID, GKGEWK from gew_klassen where GKWKNR = ?");
    QVariantList werte {wk};
    if (!akid.isEmpty()) {
        sql += QStringLiteral(" and GKAKID = ?");
        werte << akid;
    }
    if (!gewk.isEmpty()) {
        sql += QStringLiteral(" and GKGEWK = ?");
        werte << gewk;
    }
    sql += QStringLiteral(" order by GKAKID, GKSORT, GKGEWK");
    auto q = dm.abfrage(sql, werte);
    if (!q) {
        zeige_meldung(19902);
        return 1;
    }
    // All matching classes are collected before any list is written.
    QList<std::pair<QString, QString>> klassen;
    while (q->next())
        klassen.append({q->value(0).toString(), q->value(1).toString()});
    if (klassen.isEmpty()) {
        // A named weight class that matches nothing reports 31003; otherwise 31002.
        zeige_meldung(gewk.isEmpty() ? 31002 : 31003);
        return 1;
    }

    // A failed write sets rc to 1 but does not stop the remaining classes.
    int rc = 0;
    int mit_teilnehmern = 0;
    for (const auto &[a, g] : klassen) {
        const int n = calc_anzahl(wk, a, g);
        // Without a named weight class, empty classes simply have no list.
        if (n == 0 && gewk.isEmpty())
            continue;
        // This counter only counts classes that reached list writing. A named weight class with 0
        // participants still counts.
        ++mit_teilnehmern;
        QString typ = o.wert(QStringLiteral("type"));
        // Without a type the class gets what the list window presets for its
        // count (round robin up to 5, pools for 6 to 8, ...); beyond the
        // buttons the proposal decides.
        if (typ.isEmpty()) {
            // When listenknoepfe has no preset for n, typ stays empty and schreiben_liste receives
            // an empty type.
            const Listenknoepfe knoepfe = listenknoepfe(n);
            if (knoepfe.vorgabe)
                typ = listentyp_fuer(*knoepfe.vorgabe, n);
        }
        if (!schreiben_liste(wk, a, g, typ, neu)) {
            rc = 1;
            continue;
        }
        // Rows of this class with a list position below 1000 are counted as its bouts.
        const int kaempfe = dm.anzahl_Saetze(
            QStringLiteral(
                "select WLLPOS from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS < 1000"),
            {wk, a, g});
        // For example, "U15;-40;<type>;4;6" for four participants and six counted rows.
        ctx.out << a << ';' << g << ';' << typ << ';' << n << ';' << kaempfe << '\n';
    }
    ctx.out.flush();
    // Asked for lists and none could be made: not a success.
    if (mit_teilnehmern == 0) {
        zeige_meldung(31007);
        return 1;
    }
    // rc is 1 if any single write failed, even when other classes succeeded.
    return rc;
}

} // namespace

void cli_verben_listen(std::vector<CliVerb> &v)
{
    v.push_back({QStringLiteral("lists types"), QString(),
                 QStringLiteral("Listentypen ausgeben: Listentyp;Teilnehmer max.;Bezeichnung"), listentypen});
    v.push_back({QStringLiteral("lists generate"),
                 QStringLiteral("--tournament NUMMER [--age-class ALTERSKLASSE] [--weight-class GEWICHTSKLASSE] "
                                "[--type LISTENTYP] [--new] [--yes]"),
                 QStringLiteral("Wettkampflisten erzeugen, je Gewichtsklasse: Altersklasse;Gewichtsklasse;"
                                "Listentyp;Teilnehmer;Kämpfe"),
                 listen_erzeugen});
}

} // namespace obi
