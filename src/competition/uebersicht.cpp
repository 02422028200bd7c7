/*
 * Lists the weight classes of a tournament for the overview and keeps their status in step with
 * mats and open bouts. uebersicht_lesen reads the classes in one query, with participant counts
 * and open bout slots joined per class, and fills status text and bar from the Status lookup rows
 * read once per call. uebersicht_aktualisieren applies status_automatisch to each row, writes only
 * the statuses that change and reads again when any write succeeded. One row is saved by checking
 * status, then mat, inside a transaction; a single key sets a status or a mat; drucke_statusliste
 * prints the rows as a report with a participant total.
 */
#include "uebersicht.h"

#include "core/basis.h"
#include "core/bericht.h"
#include "core/datenbank.h"
#include "core/tabellen.h"

#include <QSqlQuery>

#include <cmath>
#include <vector>

namespace obi {

namespace {

// Upper limit of the status bar: pruefe_status caps the bar with it and status_spalten passes it
// to wiederholen.
constexpr int kBalkenGrenze = 20;
// Column lengths of the remark and the mat; zeile_schreiben cuts both texts to them before
// writing.
constexpr int kTextLaenge = 80; // GKTEXT
constexpr int kMattenLaenge = 20; // GKMATT

// One row of lookup table Status: its key, the text shown for the status and the value that sets
// the bar length.
struct StatusSatz {
    QString schluessel;
    QString bezeichnung;
    double wert = 0;
};

// The rows of lookup table Status, read once per refresh.
std::optional<std::vector<StatusSatz>> status_saetze()
{
    // The condition on the table name comes as SQL text plus its own bound values, which become
    // the parameters of the query.
    const SqlTeil tab = tabname_gleich(dm(), QStringLiteral("TPTAB"), QStringLiteral("Status"));
    auto q = dm().abfrage(
        QStringLiteral("select TPKEY, TPBEZ, TPWERT from tabpos where TPFIRM = '000' and ") + tab.text, tab.werte);
    // A failed read gives nullopt, so uebersicht_lesen fails as a whole rather than showing every
    // status as "unbekannt".
    if (!q)
        return std::nullopt;
    std::vector<StatusSatz> s;
    while (q->next())
        s.push_back({q->value(0).toString(), q->value(1).toString(), q->value(2).toDouble()});
    return s;
}

// The row get_tabsatz finds for a key: the only key that begins with it, or
// among several the one that equals it.
const StatusSatz *status_finden(const std::vector<StatusSatz> &saetze, const QString &schluessel)
{
    // Both sides are compared upper-cased; the search key also loses its trailing blanks and
    // passes through sql_maskieren.
    const QString key = sql_maskieren(trim_rechts(gross_schreiben(schluessel)));
    const StatusSatz *einer = nullptr;
    int n = 0;
    for (const StatusSatz &s : saetze) {
        if (gross_schreiben(s.schluessel).startsWith(key)) {
            einer = &s;
            ++n;
        }
    }
    // A single prefix match wins even when it is longer: with only a row "60", status 6 finds
    // "60".
    if (n == 1)
        return einer;
    if (n == 0)
        return nullptr;
    // Several prefix matches: with rows "6" and "60", key "6" matches both, and this second pass
    // keeps only the exact "6". No exact match, or more than one, gives nullptr.
    einer = nullptr;
    n = 0;
    for (const StatusSatz &s : saetze) {
        if (gross_schreiben(s.schluessel) == key) {
            einer = &s;
            ++n;
        }
    }
    return n == 1 ? einer : nullptr;
}

// stba keeps the rounded lookup value (7.6 gives 8); only the bar text is given kBalkenGrenze as
// its limit.
void status_spalten(UebersichtZeile &z, const std::vector<StatusSatz> &saetze)
{
    if (const StatusSatz *s = status_finden(saetze, QString::number(z.stat))) {
        z.sttx = s->bezeichnung;
        z.stba = int(std::lround(s->wert));
        z.blkn = wiederholen(QStringLiteral("="), z.stba, kBalkenGrenze);
    } else {
        z.sttx = QStringLiteral("unbekannt");
        z.stba = 0;
        z.blkn.clear();
    }
}

// Writes status, mat and remark of one class. It reports only whether the statement ran, not
// whether a row matched, which is why uebersicht_speichern checks first that the class exists.
bool zeile_schreiben(int wk, const QString &akid, const QString &gewk, int status, const QString &matte,
                     const QString &bemerkung)
{
    return dm().Execute_SQL(
        QStringLiteral("update gew_klassen set GKSTAT = ?, GKMATT = ?, GKTEXT = ? where "
                       "GKWKNR = ? and GKAKID = ? and GKGEWK = ?"),
        {status, sql_maskieren(matte.left(kMattenLaenge)), sql_maskieren(bemerkung.left(kTextLaenge)), wk, akid, gewk});
}

} // namespace

int status_automatisch(int s, bool matte, int offen, bool liste)
{
    // Every rule is tested against the status as read; the last one that
    // applies stands.
    int neu = s;
    if (matte && s < kStatusMatte)
        neu = kStatusMatte;
    if (!liste) {
        // Nothing fought yet; a "beendet" of old is taken back.
        if (s >= kStatusBeendet)
            neu = matte ? kStatusMatte : kStatusNeu;
        return neu;
    }
    // offen 0 also meets this rule: with s 0, a list and no open bouts, it gives 6 here and the
    // next rule replaces that with 8.
    if (offen <= 3 && s < kStatusLaeuft)
        neu = kStatusLaeuft;
    if (offen < 1 && s < kStatusBeendet)
        neu = kStatusBeendet;
    // Reopened bouts take a finished class back: s 9 with one open bout gives 6, while s 7 with
    // none gives 8 through the rule above.
    if (offen > 0 && s > 7)
        neu = kStatusLaeuft;
    return neu;
}

std::optional<QVector<UebersichtZeile>> uebersicht_lesen(int wk, const QString &akid)
{
    // The lookup rows are read before the main query; a failure there stops before anything else
    // is read.
    const auto saetze = status_saetze();
    if (!saetze)
        return std::nullopt;
    // Participants and open bout slots counted once per class by the
    // database, whatever the number of classes.
    QString sql = QStringLiteral(
        "select g.GKAKID, g.GKGEWK, g.GKSTAT, g.GKMATT, g.GKTEXT, s.anzahl, w.offen, w.zeilen from gew_klassen g "
        "left join (select STAKID, STGEWK, count(*) as anzahl from starter where STWKNR = ? "
        "group by STAKID, STGEWK) s on s.STAKID = g.GKAKID and s.STGEWK = g.GKGEWK "
        "left join (select WLAKID, WLGEWK, sum(case when WLSTAT < 5 then 1 else 0 end) as offen, count(*) as zeilen "
        "from wk_liste where WLWKNR = ? group by WLAKID, WLGEWK) w on w.WLAKID = g.GKAKID and w.WLGEWK = g.GKGEWK "
        "where g.GKWKNR = ?");
    // One value for each placeholder, in order: the starter subquery, the wk_liste subquery and
    // the outer where.
    QVariantList werte {wk, wk, wk};
    if (!akid.isEmpty()) {
        // The register's search bar holds the age class in capitals; the
        // shared database of old compared without regard to case.
        sql += QStringLiteral(" and ") + dm().sql_gross(QStringLiteral("g.GKAKID")) + QStringLiteral(" = ?");
        werte << gross_schreiben(trim_rechts(akid));
    }
    sql += QStringLiteral(" order by g.GKAKID, g.GKSORT, g.GKGEWK");
    auto q = dm().abfrage(sql, werte);
    if (!q)
        return std::nullopt;
    QVector<UebersichtZeile> zeilen;
    while (q->next()) {
        UebersichtZeile z;
        z.akid = q->value(0).toString();
        z.gewk = q->value(1).toString();
        z.stat = q->value(2).toInt();
        z.matt = q->value(3).toString();
        z.text = q->value(4).toString();
        // A class without starters meets no row of the join; the NULL count becomes 0 here.
        z.anza = q->value(5).toInt();
        const int offen = q->value(6).toInt();
        // Zero open slots leaves offn empty, so the grid cell stays blank and offen() still gives
        // 0.
        if (offen != 0)
            z.offn = QString::number(offen);
        // Only a class with at least one wk_liste row counts as having a list; NULL gives false.
        z.liste = q->value(7).toInt() > 0;
        status_spalten(z, *saetze);
        zeilen.append(z);
    }
    return zeilen;
}

std::optional<QVector<UebersichtZeile>> uebersicht_aktualisieren(int wk, const QString &akid)
{
    auto zeilen = uebersicht_lesen(wk, akid);
    if (!zeilen)
        return std::nullopt;
    bool geschrieben = false;
    for (UebersichtZeile &z : *zeilen) {
        // A mat counts when it is not blank after trailing blanks are removed.
        const int neu = status_automatisch(z.stat, !trim_rechts(z.matt).isEmpty(), z.offen(), z.liste);
        if (neu == z.stat)
            continue;
        // A failed update keeps the old status and is not reported.
        if (dm().Execute_SQL(
                QStringLiteral("update gew_klassen set GKSTAT = ? where GKWKNR = ? and GKAKID = ? and GKGEWK = ?"),
                {neu, wk, z.akid, z.gewk}))
            geschrieben = true;
    }
    // The rows as they are now, with the texts of the new statuses.
    return geschrieben ? uebersicht_lesen(wk, akid) : zeilen;
}

int pruefe_status(QString &status, QString *text, int *balken)
{
    // Trailing blanks go first, so "6 " is accepted as "6".
    status = trim_rechts(status);
    if (!ist_ganzzahl(status))
        return 31010;
    // On 31011 the text is cleared but the bar is left untouched.
    if (!dm().get_tabsatz(QStringLiteral("Status"), status)) {
        if (text)
            text->clear();
        return 31011;
    }
    // The stored status is the key of the lookup row found, not the text as typed.
    status = dm().tabsatz().tab_schluessel;
    if (text)
        *text = dm().tabsatz().tab_bezeichnung;
    if (balken)
        *balken = std::min(kBalkenGrenze, int(std::lround(dm().tabsatz().tab_wert)));
    return 0;
}

int pruefe_matte(QString &matte)
{
    matte = ohne_leerzeichen(matte);
    // An empty mat needs no lookup row; it stores a class without a mat.
    if (matte.isEmpty())
        return 0;
    if (!dm().get_tabsatz(QStringLiteral("Matten"), matte))
        return 31066;
    matte = dm().tabsatz().tab_schluessel;
    return 0;
}

int uebersicht_speichern(int wk, const QString &akid, const QString &gewk, QString status, QString matte,
                         const QString &bemerkung)
{
    // status and matte are copies, so their normalisation leaves the caller's texts as they were.
    if (const int m = pruefe_status(status))
        return m;
    if (const int m = pruefe_matte(matte))
        return m;
    // A class that is not there (deleted meanwhile, or named otherwise) would
    // make the update meet no row and store nothing without a word.
    Transaktion t(dm());
    // The existence count runs inside the same transaction as the update.
    const QVariant da = dm().einzelwert(
        QStringLiteral("select count(*) from gew_klassen where GKWKNR = ? and GKAKID = ? and GKGEWK = ?"),
        {wk, akid, gewk});
    // A transaction that did not start or a count that could not be read are both reported as
    // 19902.
    if (!t.aktiv() || !da.isValid())
        return 19902;
    if (da.toInt() == 0)
        return 31003;
    // toInt is reliable here because pruefe_status has let only digits through.
    if (!zeile_schreiben(wk, akid, gewk, status.toInt(), matte, trim_rechts(bemerkung)) || !t.commit())
        return 19902;
    return 0;
}

bool uebersicht_taste(int wk, const UebersichtZeile &zeile, const QString &taste, int *meldung)
{
    if (meldung)
        *meldung = 0;
    if (taste.isEmpty())
        return false;
    int status = zeile.stat;
    QString matte = zeile.matt;
    // A status key is tried first, so a text that is both a status key and a mat shortcut sets the
    // status, and a status key can also lower it.
    if (dm().get_tabsatz(QStringLiteral("Status"), taste)) {
        status = dm().tabsatz().tab_schluessel.toInt();
    } else {
        const SqlTeil tab = tabname_gleich(dm(), QStringLiteral("TPTAB"), QStringLiteral("Matten"));
        const auto keys = dm().textspalte(QStringLiteral("select TPKEY from tabpos where TPFIRM = '000' and ")
                                              + tab.text + QStringLiteral(" and TPZUS1 = ?"),
                                          tab.werte + QVariantList {taste});
        // The shortcut must name exactly one mat; none or several leave the row unchanged without
        // a message.
        if (!keys || keys->size() != 1)
            return false;
        matte = keys->first();
        if (status < kStatusMatte)
            status = kStatusMatte;
    }
    // The remark is written back unchanged; only status and mat change.
    if (!zeile_schreiben(wk, zeile.akid, zeile.gewk, status, matte, zeile.text)) {
        if (meldung)
            *meldung = 19902;
        return false;
    }
    return true;
}

QString tastentext(int taste, const QString &zeichen)
{
    if (taste >= Qt::Key_F1 && taste <= Qt::Key_F12)
        return QStringLiteral("F") + QString::number(taste - Qt::Key_F1 + 1);
    // Qt key codes of letters are the capitals, so pressing "a" gives "A"; codes at or below the
    // space go on to the typed text.
    if (taste > 0x20 && taste < 0x7f)
        return QString(QChar(taste));
    // Covers keys outside the ASCII range, such as umlauts, through the single character they
    // typed.
    return zeichen.size() == 1 && zeichen.at(0).isPrint() ? zeichen : QString();
}

bool drucke_statusliste(Druckauftrag &auftrag, int wk, const QVector<UebersichtZeile> &zeilen)
{
    QString turnier, ort, datum;
    // Without a tournament row the header stays blank rather than failing the print.
    if (auto w = dm().abfrage(QStringLiteral("select WKBEZ, WKORT, WKDATU from wettkampf where WKWKNR = ?"), {wk});
        w && w->next()) {
        turnier = w->value(0).toString();
        ort = w->value(1).toString();
        datum = zahl_zu_datum(w->value(2).toLongLong());
    }
    Bandbericht b;
    b.titel({turnier, QStringLiteral("Übersicht"), {QStringLiteral("Am ") + datum + QStringLiteral(" in ") + ort}, {}});
    b.spalten({{QStringLiteral("Altersklasse"), 3},
               {QStringLiteral("Gewichtsklasse"), 2.5},
               {QStringLiteral("Anzahl"), 1.5, Qt::AlignRight},
               {QString(), 0.5}, // space after the right-aligned numbers
               {QStringLiteral("Status"), 3.5},
               {QStringLiteral("Matte"), 2}});
    // The summary row shows the sum of the participant counts of the rows printed.
    int summe = 0;
    for (const UebersichtZeile &z : zeilen) {
        b.zeile({z.akid, z.gewk, QString::number(z.anza), QString(), z.sttx, z.matt});
        summe += z.anza;
    }
    b.zusammenfassung({QString(), QStringLiteral("Summe:"), QString::number(summe), QString(), QString(), QString()});
    return b.drucken(auftrag);
}

} // namespace obi
