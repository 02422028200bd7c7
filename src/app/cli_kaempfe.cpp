// Verbs on the bouts of a weight class: list them, store and annul results,
// the places, and a random simulation of a whole tournament.
#include "cli_verben.h"

#include "competition/kampf.h"
#include "competition/positionen.h"
#include "competition/simulation.h"
#include "competition/tabelle_daten.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <optional>
#include <tuple>
#include <vector>

namespace obi {

namespace {

// Longest score and remark accepted, named after the wk_liste columns they are stored in.
constexpr int kWertungLaenge = 20; // WLWRTG
constexpr int kBemerkungLaenge = 255; // WLTEXT

// wk is the tournament number; akid and gewk hold the age and weight class, first as typed and,
// after klasse_aufloesen, in their stored spelling.
struct Klasse {
    int wk = 0;
    QString akid, gewk;
};

// Tournament, age class and weight class of a verb on one list.
std::optional<Klasse> klasse_lesen(CliKontext &ctx, const CliOptionen &o)
{
    const auto wk = cli_wettkampfnummer(ctx, o.wert(QStringLiteral("tournament")));
    if (!wk)
        return std::nullopt;
    // Both class names are trimmed; an option not given yields an empty string.
    return Klasse {*wk, o.wert(QStringLiteral("age-class")).trimmed(),
                   o.wert(QStringLiteral("weight-class")).trimmed()};
}

// The typed class names in their stored spelling (compared in upper case).
void klasse_aufloesen(Tdm &dm, Klasse &k)
{
    k.gewk = cli_gewichtsklasse(dm, k.wk, k.akid, k.gewk);
    k.akid = cli_altersklasse(dm, k.wk, k.akid);
}

// The class must have a bout list; 3004 otherwise.
bool liste_da(CliKontext &ctx, Tdm &dm, const Klasse &k)
{
    if (!cli_wettkampf_da(ctx, dm, k.wk))
        return false;
    // An invalid result means the query failed (19902); a count of zero means the class has no
    // bout list (3004).
    const QVariant n
        = dm.einzelwert(QStringLiteral("select count(*) from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ?"),
                        {k.wk, k.akid, k.gewk});
    if (!n.isValid()) {
        zeige_meldung(19902);
        return false;
    }
    if (n.toInt() == 0) {
        zeige_meldung(3004);
        return false;
    }
    return true;
}

// One row of wk_liste: -1 in blau, weis or sieger and 0 in stat stand for NULL in the database.
struct Kampfzeile {
    int pos = 0;
    int blau = -1, weis = -1, sieger = -1, stat = 0;
    QString wertung, zeit, bemerkung;
};

int zahl_oder(const QVariant &v, int sonst)
{
    // A NULL column gives the fallback; any other value is taken with toInt().
    return v.isNull() ? sonst : v.toInt();
}

std::optional<std::vector<Kampfzeile>> kaempfe_lesen(Tdm &dm, const Klasse &k, std::optional<int> nur_pos = {})
{
    // Only positions from kErsterKampf to kLetzterKampf are read, so other rows of the class in
    // wk_liste are skipped.
    QString sql = QStringLiteral("select WLLPOS, WLBLAU, WLWEIS, WLSTNR, WLSTAT, WLWRTG, WLZEIT, WLTEXT from wk_liste "
                                 "where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS >= ? and WLLPOS <= ?");
    QVariantList werte {k.wk, k.akid, k.gewk, kErsterKampf, kLetzterKampf};
    if (nur_pos) {
        sql += QStringLiteral(" and WLLPOS = ?");
        werte << *nur_pos;
    }
    // Rows come in bout order, by WLSORT and then position. nullopt means the query failed; an
    // empty vector means no row matched.
    auto q = dm.abfrage(sql + QStringLiteral(" order by WLSORT, WLLPOS"), werte);
    if (!q)
        return std::nullopt;
    std::vector<Kampfzeile> zeilen;
    while (q->next()) {
        Kampfzeile z;
        z.pos = q->value(0).toInt();
        z.blau = zahl_oder(q->value(1), -1);
        z.weis = zahl_oder(q->value(2), -1);
        z.sieger = zahl_oder(q->value(3), -1);
        z.stat = zahl_oder(q->value(4), 0);
        z.wertung = q->value(5).toString();
        z.zeit = q->value(6).toString();
        z.bemerkung = q->value(7).toString();
        zeilen.push_back(z);
    }
    return zeilen;
}

// "Name, Vorname" of a participant; byes (0) and unknown (-1) stay numbers.
QString teilnehmer_text(Tdm &dm, int wk, int stnr, bool namen)
{
    // Without --names every side prints as its number; 0 and -1 are never looked up.
    if (!namen || stnr <= 0)
        return QString::number(stnr);
    auto q
        = dm.abfrage(QStringLiteral("select STNAME, STVNAM from starter where STWKNR = ? and STSTNR = ?"), {wk, stnr});
    // A start number with no starter row falls back to the plain number.
    if (!q || !q->next())
        return QString::number(stnr);
    return q->value(0).toString() + QStringLiteral(", ") + q->value(1).toString();
}

void kampf_ausgeben(CliKontext &ctx, Tdm &dm, int wk, const Kampfzeile &z, bool namen)
{
    // Eight semicolon-separated fields; lines end with '\n', and the calling verb flushes once at
    // the end.
    ctx.out << z.pos << ';' << teilnehmer_text(dm, wk, z.blau, namen) << ';' << teilnehmer_text(dm, wk, z.weis, namen)
            << ';' << teilnehmer_text(dm, wk, z.sieger, namen) << ';' << kampf_status(z.stat) << ';' << z.wertung << ';'
            << z.zeit << ';' << z.bemerkung << '\n';
}

const QString kKlasseAufruf
    = QStringLiteral("--tournament NUMMER --age-class ALTERSKLASSE --weight-class GEWICHTSKLASSE");

QSet<QString> klassen_optionen()
{
    return {QStringLiteral("tournament"), QStringLiteral("age-class"), QStringLiteral("weight-class")};
}

int kaempfe(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("bouts ") + kKlasseAufruf + QStringLiteral(" [--names]");
    CliOptionen o;
    if (!cli_optionen_lesen(
            ctx, args, aufruf,
            {.optionen = klassen_optionen(), .schalter = {QStringLiteral("names")}, .pflicht = klassen_optionen()}, o))
        return 2;
    auto k = klasse_lesen(ctx, o);
    if (!k)
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm))
        return 1;
    klasse_aufloesen(dm, *k);
    if (!liste_da(ctx, dm, *k))
        return 1;
    // The list was just found to exist, so a failure here is a query error, not a missing list.
    const auto zeilen = kaempfe_lesen(dm, *k);
    if (!zeilen) {
        zeige_meldung(19902);
        return 1;
    }
    const bool namen = o.schalter.contains(QStringLiteral("names"));
    for (const Kampfzeile &z : *zeilen)
        kampf_ausgeben(ctx, dm, k->wk, z, namen);
    ctx.out.flush();
    return 0;
}

// One bout of a class with its list checked; nullopt after the message.
std::optional<Kampfzeile> kampf_lesen(CliKontext &ctx, Tdm &dm, const Klasse &k, int pos)
{
    // The list check comes first, so a class without a list shows its message before the bout
    // number is judged.
    if (!liste_da(ctx, dm, k))
        return std::nullopt;
    // A position outside the range of bouts gets the same message as a bout missing from the list.
    if (!ist_kampf(pos)) {
        ctx.err << "Kampf " << pos << " gibt es in dieser Liste nicht" << Qt::endl;
        return std::nullopt;
    }
    const auto zeilen = kaempfe_lesen(dm, k, pos);
    if (!zeilen) {
        zeige_meldung(19902);
        return std::nullopt;
    }
    if (zeilen->empty()) {
        ctx.err << "Kampf " << pos << " gibt es in dieser Liste nicht" << Qt::endl;
        return std::nullopt;
    }
    return zeilen->front();
}

// The bout as it stands after a change; the exit code of a verb that made it.
int kampf_neu_ausgeben(CliKontext &ctx, Tdm &dm, const Klasse &k, int pos)
{
    // The row is reread without names; if rereading fails nothing is printed, but the exit code
    // stays 0 since the change is already stored.
    if (const auto neu = kaempfe_lesen(dm, k, pos); neu && !neu->empty())
        kampf_ausgeben(ctx, dm, k.wk, neu->front(), false);
    ctx.out.flush();
    return 0;
}

int ergebnis(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("result ") + kKlasseAufruf
        + QStringLiteral(" --bout KAMPF --winner blau|weiss --score WERTUNG --time M:SS [--remark BEMERKUNG]");
    CliOptionen o;
    QSet<QString> erlaubt = klassen_optionen();
    QSet<QString> pflicht = klassen_optionen();
    // These four options are both allowed and mandatory; --remark is only allowed.
    for (const char *n : {"bout", "winner", "score", "time"}) {
        erlaubt << QString::fromLatin1(n);
        pflicht << QString::fromLatin1(n);
    }
    erlaubt << QStringLiteral("remark");
    if (!cli_optionen_lesen(ctx, args, aufruf, {.optionen = erlaubt, .pflicht = pflicht}, o))
        return 2;
    auto k = klasse_lesen(ctx, o);
    // Both values are parsed before either is checked, so a bad class and a bad bout number are
    // both reported in one run.
    const auto pos = cli_positive_zahl(ctx, o.wert(QStringLiteral("bout")), "Kampfnummer");
    if (!k || !pos)
        return 2;
    const QString seite = o.wert(QStringLiteral("winner"));
    // Only the exact lower-case words "blau" and "weiss" are accepted.
    if (seite != QStringLiteral("blau") && seite != QStringLiteral("weiss")) {
        ctx.err << "Sieger muss blau oder weiss sein: " << seite << Qt::endl;
        return 2;
    }
    const QString wertung = o.wert(QStringLiteral("score")).trimmed();
    // The trimmed score must have 1 to kWertungLaenge characters.
    if (wertung.isEmpty() || wertung.size() > kWertungLaenge) {
        ctx.err << "Keine gültige Wertung (1 bis " << kWertungLaenge << " Zeichen): " << wertung << Qt::endl;
        return 2;
    }
    const QString zeit = o.wert(QStringLiteral("time")).trimmed();
    // One or two minute digits, a colon and seconds 00 to 59: "4:00" and "12:59" pass, "4:60",
    // "4:5" and "123:00" fail.
    static const QRegularExpression zeit_muster(QStringLiteral("^[0-9]{1,2}:[0-5][0-9]$"));
    if (!zeit_muster.match(zeit).hasMatch()) {
        ctx.err << "Keine gültige Kampfzeit (m:ss): " << zeit << Qt::endl;
        return 2;
    }
    const QString bemerkung = o.wert(QStringLiteral("remark"));
    // The remark is not trimmed; its length is checked exactly as given.
    if (bemerkung.size() > kBemerkungLaenge) {
        ctx.err << "Bemerkung länger als " << kBemerkungLaenge << " Zeichen" << Qt::endl;
        return 2;
    }

    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm))
        return 1;
    klasse_aufloesen(dm, *k);
    const auto z = kampf_lesen(ctx, dm, *k, *pos);
    if (!z)
        return 1;
    // A decided bout goes to the engine as well: the very same result sent
    // again is stored already and changes nothing, any other is 3005, as
    // for the desk and the scoreboard.
    const bool entschieden = z->stat == status_zahl(Kampfstatus::entschieden);
    // Only pending or decided bouts go on, and only with a real participant on both sides; a bye
    // (0) or an empty side (-1) is refused.
    if ((z->stat != status_zahl(Kampfstatus::anstehend) && !entschieden) || z->blau <= 0 || z->weis <= 0) {
        ctx.err << "Kampf " << *pos << " steht nicht an (" << kampf_status(z->stat) << ")" << Qt::endl;
        return 1;
    }
    const bool blau = seite == QStringLiteral("blau");
    // The chosen side maps to its start number; the other side becomes the loser.
    const int sieger = blau ? z->blau : z->weis;
    const int verlierer = blau ? z->weis : z->blau;
    // The engine refuses (3005) when the bout changed since it was read.
    if (!schreibe_kampf(k->wk, k->akid, k->gewk, *pos, {sieger, verlierer, wertung, zeit, bemerkung}))
        return 1;
    return kampf_neu_ausgeben(ctx, dm, *k, *pos);
}

int annullieren(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("annul ") + kKlasseAufruf + QStringLiteral(" --bout KAMPF --yes");
    CliOptionen o;
    QSet<QString> erlaubt = klassen_optionen();
    erlaubt << QStringLiteral("bout");
    // Every option here is mandatory: the three class options and --bout.
    if (!cli_optionen_lesen(ctx, args, aufruf, {.optionen = erlaubt, .pflicht = erlaubt}, o))
        return 2;
    auto k = klasse_lesen(ctx, o);
    const auto pos = cli_positive_zahl(ctx, o.wert(QStringLiteral("bout")), "Kampfnummer");
    if (!k || !pos)
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm))
        return 1;
    klasse_aufloesen(dm, *k);
    const auto z = kampf_lesen(ctx, dm, *k, *pos);
    if (!z)
        return 1;
    // Only a decided bout can be annulled; any other status gives exit 1.
    if (z->stat != status_zahl(Kampfstatus::entschieden)) {
        ctx.err << "Kampf " << *pos << " ist nicht entschieden (" << kampf_status(z->stat) << ")" << Qt::endl;
        return 1;
    }
    // If the question is declined, the verb ends with 1 and nothing is changed.
    if (!frage_ok(QStringLiteral("Dieses Kampf anulieren ?")))
        return 1;
    // Refused (3005) when another result replaced this one meanwhile.
    if (!storno_kampf(k->wk, k->akid, k->gewk, *pos, z->sieger))
        return 1;
    return kampf_neu_ausgeben(ctx, dm, *k, *pos);
}

// "3.2" -> (3, 2), "1." -> (1, 0); anything else sorts last in text order.
std::tuple<int, int, QString> platz_schluessel(const QString &platz)
{
    const QString p = platz.trimmed();
    const qsizetype punkt = p.indexOf(u'.');
    bool ok1 = false;
    bool ok2 = true;
    // Without a dot the whole text is the main number: "5" gives (5, 0).
    const int haupt = p.left(punkt < 0 ? p.size() : punkt).toInt(&ok1);
    const QString rest = punkt < 0 ? QString() : p.mid(punkt + 1);
    // Text after the dot must be a number too: "3.x" fails and sorts with the unreadable ones.
    const int neben = rest.isEmpty() ? 0 : rest.toInt(&ok2);
    if (!ok1 || !ok2)
        return {INT_MAX, INT_MAX, p};
    // The trimmed text stays the third key, so unreadable places (all INT_MAX) still sort among
    // themselves in text order.
    return {haupt, neben, p};
}

int plaetze(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf
        = QStringLiteral("places --tournament NUMMER [--age-class ALTERSKLASSE] [--weight-class GEWICHTSKLASSE]");
    CliOptionen o;
    if (!cli_optionen_lesen(ctx, args, aufruf,
                            {.optionen = klassen_optionen(), .pflicht = {QStringLiteral("tournament")}}, o))
        return 2;
    const auto k = klasse_lesen(ctx, o);
    if (!k)
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    // Only --tournament is required; without class options the places of every class are listed.
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, k->wk))
        return 1;
    // The weight class sort order comes from the weight classes; a club row
    // that is missing leaves the club empty instead of hiding the place.
    QString sql = QStringLiteral(
        "select s.STAKID, s.STGEWK, s.STPLTZ, s.STSTNR, s.STNAME, s.STVNAM, v.VENAME, v.VEVERB, g.GKSORT "
        "from starter s left join vereine v on v.VEWKNR = s.STWKNR and v.VELOS = s.STLOS "
        "left join gew_klassen g on g.GKWKNR = s.STWKNR and g.GKAKID = s.STAKID and g.GKGEWK = s.STGEWK "
        "where s.STWKNR = ? and s.STPLTZ is not null and s.STPLTZ <> ''");
    QVariantList werte {k->wk};
    // Class names compare in upper case, as in the windows.
    if (!k->akid.isEmpty()) {
        sql += QStringLiteral(" and ") + dm.sql_gross(QStringLiteral("s.STAKID")) + QStringLiteral(" = ?");
        // The typed name is upper-cased on the value side, just as sql_gross wraps the column.
        werte << gross_schreiben(sql_maskieren(k->akid));
    }
    if (!k->gewk.isEmpty()) {
        sql += QStringLiteral(" and ") + dm.sql_gross(QStringLiteral("s.STGEWK")) + QStringLiteral(" = ?");
        werte << gross_schreiben(sql_maskieren(k->gewk));
    }
    auto q = dm.abfrage(sql, werte);
    if (!q) {
        zeige_meldung(19902);
        return 1;
    }
    struct Platz {
        QString akid, gewk;
        int gksort = 0;
        QString platz;
        int stnr = 0;
        QString name, verein;
    };
    std::vector<Platz> liste;
    while (q->next()) {
        // Places made only of blanks are dropped here, since the query only excludes NULL and ''.
        if (q->value(2).toString().trimmed().isEmpty())
            continue;
        Platz p;
        p.akid = q->value(0).toString();
        p.gewk = q->value(1).toString();
        p.platz = q->value(2).toString().trimmed();
        p.stnr = q->value(3).toInt();
        p.name = q->value(4).toString() + QStringLiteral(", ") + q->value(5).toString();
        // With no matching club row both columns are NULL and the club field stays empty rather
        // than showing a lone "/".
        if (!q->value(6).isNull() || !q->value(7).isNull())
            p.verein = q->value(6).toString() + u'/' + q->value(7).toString();
        // A weight class without a row in gew_klassen gets sort order 0.
        p.gksort = q->value(8).toInt();
        liste.push_back(p);
    }
    // Order: age class text, weight class sort order, weight class name, place key, start number;
    // e.g. places "1.", "2.", "3.1", "3.2" within one class.
    std::sort(liste.begin(), liste.end(), [](const Platz &a, const Platz &b) {
        return std::make_tuple(a.akid, a.gksort, a.gewk, platz_schluessel(a.platz), a.stnr)
            < std::make_tuple(b.akid, b.gksort, b.gewk, platz_schluessel(b.platz), b.stnr);
    });
    for (const Platz &p : liste)
        ctx.out << p.akid << ';' << p.gewk << ';' << p.platz << ';' << p.stnr << ';' << p.name << ';' << p.verein
                << '\n';
    ctx.out.flush();
    return 0;
}

const QString kTabelleAufruf = kKlasseAufruf + QStringLiteral(" [--pool A|B] --places STARTNUMMER,STARTNUMMER,...");

// Ranks a round robin table or one pool as the table window saves it, for
// tables the engine leaves to the operator (equal wins).
int tabelle(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("table ") + kTabelleAufruf;
    QSet<QString> erlaubt = klassen_optionen();
    QSet<QString> pflicht = klassen_optionen();
    erlaubt << QStringLiteral("pool") << QStringLiteral("places");
    pflicht << QStringLiteral("places");
    CliOptionen o;
    if (!cli_optionen_lesen(ctx, args, aufruf, {.optionen = erlaubt, .pflicht = pflicht}, o))
        return 2;
    auto k = klasse_lesen(ctx, o);
    if (!k)
        return 2;
    std::vector<int> rangfolge;
    // Every comma-separated piece is trimmed and must be a positive number; the first piece that
    // is not one ends the verb with 2.
    for (const QString &teil : o.wert(QStringLiteral("places")).split(u',')) {
        const auto stnr = cli_positive_zahl(ctx, teil.trimmed(), "Startnummer");
        if (!stnr)
            return 2;
        rangfolge.push_back(*stnr);
    }
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, k->wk))
        return 1;
    klasse_aufloesen(dm, *k);
    // The class is checked for a table with pruefen_auswahl; nullopt ends with 1.
    const auto info = pruefen_auswahl(k->wk, k->akid, k->gewk, true);
    if (!info)
        return 1;
    // A table without pools is saved as pool 1.
    int pool = 1;
    const QString poolwort = o.wert(QStringLiteral("pool")).trimmed().toUpper();
    if (info->zwei_pools()) {
        // The window's pool box: "Pool A" or "Pool B".
        pool = pool_nummer(QStringLiteral("Pool ") + poolwort);
        if (poolwort.isEmpty() || pool > 2) {
            ctx.err << "Pool A oder B angeben: " << o.wert(QStringLiteral("pool")) << Qt::endl;
            return 2;
        }
    } else if (o.werte.contains(QStringLiteral("pool"))) {
        ctx.err << "Diese Liste hat eine Tabelle ohne Pools" << Qt::endl;
        return 2;
    }
    // Any non-zero result of the save ends the verb with 1.
    if (tabelle_nach_rangfolge_speichern(k->wk, k->akid, k->gewk, *info, pool, rangfolge) != 0)
        return 1;
    bool ok = true;
    // The table is read back after saving, so the output shows what was stored, not the typed
    // order.
    std::vector<TabellenZeile> zeilen = tabelle_lesen(k->wk, k->akid, k->gewk, *info, pool, &ok);
    if (!ok) {
        zeige_meldung(19902);
        return 1;
    }
    // Rows are sorted by their place key, the same way as in places.
    std::sort(zeilen.begin(), zeilen.end(), [](const TabellenZeile &a, const TabellenZeile &b) {
        return platz_schluessel(a.platz) < platz_schluessel(b.platz);
    });
    for (const TabellenZeile &z : zeilen)
        ctx.out << z.platz << ';' << z.stnr << ';' << z.name << ';' << z.verein << ';' << z.siege << ';' << z.plus
                << ';' << z.minus << '\n';
    ctx.out.flush();
    return 0;
}

int simulieren(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("simulate --tournament NUMMER [--seed ZAHL]");
    CliOptionen o;
    const auto wk = cli_wettkampf_optionen(ctx, args, aufruf, {QStringLiteral("seed")}, o);
    if (!wk)
        return 2;
    // Without --seed the start value is 1.
    quint32 seed = 1;
    if (o.werte.contains(QStringLiteral("seed"))) {
        const auto s = cli_startwert(ctx, o.wert(QStringLiteral("seed")));
        if (!s)
            return 2;
        seed = *s;
    }
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
        return 1;
    bool vollstaendig = false;
    // The return value of simuliere_turnier is printed as one line; vollstaendig reports whether
    // every bout got its result.
    ctx.out << simuliere_turnier(*wk, seed, &vollstaendig) << Qt::endl;
    // A script must not take a tournament with failed results for played.
    return vollstaendig ? 0 : 1;
}

} // namespace

void cli_verben_kaempfe(std::vector<CliVerb> &v)
{
    // Each verb is registered with its words, argument text, help text and handler; the help texts
    // name the output columns.
    v.push_back({QStringLiteral("bouts"), kKlasseAufruf + QStringLiteral(" [--names]"),
                 QStringLiteral("Kämpfe einer Gewichtsklasse in Kampfreihenfolge: Kampf;blau;weiss;Sieger;Status;"
                                "Wertung;Zeit;Bemerkung"),
                 kaempfe});
    v.push_back({QStringLiteral("result"),
                 kKlasseAufruf
                     + QStringLiteral(" --bout KAMPF --winner blau|weiss --score WERTUNG --time M:SS "
                                      "[--remark BEMERKUNG]"),
                 QStringLiteral("Ergebnis eines anstehenden Kampfes speichern"), ergebnis});
    v.push_back({QStringLiteral("annul"), kKlasseAufruf + QStringLiteral(" --bout KAMPF --yes"),
                 QStringLiteral("Entschiedenen Kampf mit allen Folgen zurücksetzen"), annullieren});
    v.push_back({QStringLiteral("places"),
                 QStringLiteral("--tournament NUMMER [--age-class ALTERSKLASSE] [--weight-class GEWICHTSKLASSE]"),
                 QStringLiteral("Platzierungen: Altersklasse;Gewichtsklasse;Platz;Startnummer;Name;Verein"), plaetze});
    v.push_back({QStringLiteral("table"), kTabelleAufruf,
                 QStringLiteral("Tabelle (Jeder gegen Jeden oder ein Pool) nach Rangfolge der Startnummern "
                                "speichern: Platz;Startnummer;Name;Verein;Siege;Unterbew. (+);Unterbew. (-)"),
                 tabelle});
    v.push_back({QStringLiteral("simulate"), QStringLiteral("--tournament NUMMER [--seed ZAHL]"),
                 QStringLiteral("Alle anstehenden Kämpfe mit Zufallsergebnissen entscheiden, Anzahl ausgeben"),
                 simulieren});
}

} // namespace obi
