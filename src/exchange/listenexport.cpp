/*
 * Reads a tournament's lists from the database into ExportTabelle values and writes them as text,
 * CSV or xlsx. wettkampflisten_lesen builds up to five sections as chosen; each goes through
 * abschnitt, which runs a select, turns each row into values and sort keys through a Satz and
 * sorts them in the program rather than in SQL. losliste_lesen and auswahl_lesen read single
 * tables. export_schreiben then hands the tables to the xlsx writer or lays them out either as one
 * file of sections or as one plain table.
 */
#include "listenexport.h"

#include "textdatei.h"
#include "xlsx.h"

#include "core/datenbank.h"
#include "core/namensfolge.h"
#include "register/teilnehmer.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <functional>

namespace obi {

std::optional<ExportFormat> export_format(const QString &name)
{
    // Trimmed and compared without case, so " CSV " is Csv; any other name gives no format.
    const QString n = name.trimmed().toLower();
    if (n == u"text" || n == u"txt")
        return ExportFormat::Text;
    if (n == u"csv")
        return ExportFormat::Csv;
    if (n == u"xlsx")
        return ExportFormat::Xlsx;
    return std::nullopt;
}

ExportFormat export_format_aus_dateiname(const QString &pfad)
{
    // Only csv and xlsx are recognized; any other suffix, or none, gives Text.
    const QString endung = QFileInfo(pfad).suffix().toLower();
    if (endung == u"csv")
        return ExportFormat::Csv;
    if (endung == u"xlsx")
        return ExportFormat::Xlsx;
    return ExportFormat::Text;
}

namespace {

// The current row of a select with its columns found by name once: a
// lookup by name on QSqlQuery fetches the whole record from the driver on
// every call, and PostgreSQL's driver builds it anew each time.
class Satz
{
public:
    explicit Satz(const QSqlQuery &q)
        : m_q(q)
    {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            m_spalten.insert(r.fieldName(i).toUpper(), i);
    }
    QVariant wert(const char *spalte) const
    {
        // An unknown column gives an empty QVariant instead of an error.
        const int i = m_spalten.value(QString::fromLatin1(spalte).toUpper(), -1);
        return i < 0 ? QVariant() : m_q.value(i);
    }

private:
    // Only a reference: a Satz must not outlive its query and always reads the row the query
    // stands on.
    const QSqlQuery &m_q;
    QHash<QString, int> m_spalten;
};

QString text(const Satz &q, const char *spalte)
{
    return q.wert(spalte).toString();
}

QVariant wert(const Satz &q, const char *spalte)
{
    return q.wert(spalte);
}

// The place as a number: the part before the point ("3.1" -> 3, "10." -> 10).
QVariant platz_zahl(const QString &platz)
{
    const QString t = platz.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const int n = t.left(t.indexOf(u'.') < 0 ? t.size() : t.indexOf(u'.')).trimmed().toInt(&ok);
    // When the part before the point is not a number, its first character is kept as text; for
    // example "x.1" gives "x".
    return ok ? QVariant(n) : QVariant(t.left(1));
}

// A participant as the bout lines name them.
struct Kaempfer {
    QString name;
    QString vorname;
    QString verein;
    QString verband;
};

// "Name, Vorname" and "Verein/Verband" of one side of a bout; both empty
// for a free slot or an undecided winner.
void kaempfer(const QHash<qint64, Kaempfer> &alle, const QVariant &stnr, QVariantList &zeile)
{
    const auto k = alle.constFind(stnr.toLongLong());
    // A null number, one not among the participants, or a blank name all give two empty cells, so
    // the columns after them stay in place.
    if (stnr.isNull() || k == alle.constEnd() || trim_rechts(k->name).isEmpty()) {
        zeile << QString() << QString();
        return;
    }
    zeile << QVariant(k->name + QStringLiteral(", ") + k->vorname);
    // Empty only when club and association both are; otherwise both sides appear, for example
    // "Club/" when the association is missing.
    zeile << QVariant(k->verein.isEmpty() && k->verband.isEmpty() ? QString() : k->verein + u'/' + k->verband);
}

bool text_vor(const QVariant &a, const QVariant &b)
{
    const QString ga = gross_schreiben(a.toString());
    const QString gb = gross_schreiben(b.toString());
    // Compared by their gross_schreiben forms first; where those are equal, the plain texts
    // decide, so the order is fixed.
    return ga != gb ? ga < gb : a.toString() < b.toString();
}

// Rows of a section sorted by class and position, the same on both engines.
struct Sortierzeile {
    QVariantList zeile;
    QVariantList schluessel; // text and numbers, compared in order
};

void sortieren(QVector<Sortierzeile> &zeilen, QVector<QVariantList> &ziel)
{
    // Stable, so rows with equal keys keep the order the select gave them.
    std::stable_sort(zeilen.begin(), zeilen.end(), [](const Sortierzeile &a, const Sortierzeile &b) {
        for (qsizetype i = 0; i < a.schluessel.size(); ++i) {
            const QVariant &x = a.schluessel.at(i);
            const QVariant &y = b.schluessel.at(i);
            // The type of a's key decides: text goes through text_vor, anything else compares as
            // integers, a null counting as 0. Both rows are assumed to have keys of the same
            // length, as one lambda builds them all.
            if (x.typeId() == QMetaType::QString) {
                if (x.toString() != y.toString())
                    return text_vor(x, y);
            } else if (x.toLongLong() != y.toLongLong()) {
                return x.toLongLong() < y.toLongLong();
            }
        }
        return false;
    });
    for (const Sortierzeile &z : zeilen)
        ziel.append(z.zeile);
}

// One section: protocol lines around a select whose rows zeile() turns into
// the section's values and sort keys.
bool abschnitt(Tdm &d, Protokoll *p, ExportTabelle &t, const QString &kopf, const QString &zaehler, const QString &sql,
               const QVariantList &werte, const std::function<Sortierzeile(const Satz &)> &zeile)
{
    // The protocol lines are written only when a Protokoll is given.
    if (p) {
        p->zeile(QStringLiteral(" "));
        p->zeile(kopf);
    }
    auto q = d.abfrage(sql, werte);
    // A failed select leaves the table without rows and skips the count line.
    if (!q)
        return false;
    const Satz satz(*q);
    QVector<Sortierzeile> zeilen;
    while (q->next())
        zeilen.append(zeile(satz));
    sortieren(zeilen, t.zeilen);
    if (p)
        p->zeile(zaehler + QStringLiteral(" .... %1 Sätze").arg(t.zeilen.size()));
    return true;
}

QVariant ganz(const Satz &q, const char *spalte)
{
    const QVariant v = wert(q, spalte);
    // Null stays null; anything else becomes a 64-bit integer, so "12" from the database exports
    // as the number 12.
    return v.isNull() ? QVariant() : QVariant(v.toLongLong());
}

} // namespace

std::optional<QVector<ExportTabelle>> wettkampflisten_lesen(Tdm &d, int wknr, const ListenAuswahl &auswahl,
                                                            Protokoll *p)
{
    QVector<ExportTabelle> tabellen;

    // Any failing section makes the whole read fail; no partial list is returned.
    if (auswahl.verband) {
        ExportTabelle t {QStringLiteral("TAB_VERBAND"), {QStringLiteral("Kürzel"), QStringLiteral("Verband")}, {}};
        // Table names are matched without regard to case, as the DEM import writes them.
        if (!abschnitt(d, p, t, QStringLiteral("Export Tabelle >VERBAND<"), QStringLiteral("Tabelle >VERBAND<"),
                       QStringLiteral("select TPKEY, TPBEZ from tabpos where TPFIRM = '000' and upper(TPTAB) = "
                                      "'VERBAND'"),
                       {}, [](const Satz &q) {
                           return Sortierzeile {{wert(q, "TPKEY"), wert(q, "TPBEZ")}, {text(q, "TPKEY")}};
                       }))
            return std::nullopt;
        tabellen.append(t);
    }

    if (auswahl.starter) {
        ExportTabelle t {QStringLiteral("TAB_STARTER"),
                         {QStringLiteral("Startnummer"), QStringLiteral("Name"), QStringLiteral("Vorname"),
                          QStringLiteral("Jahrgang"), QStringLiteral("Altersklasse"), QStringLiteral("Gewichtsklasse"),
                          QStringLiteral("Los"), QStringLiteral("Platz"), QStringLiteral("Bemerkung"),
                          QStringLiteral("Verein"), QStringLiteral("Verband")},
                         {}};
        if (!abschnitt(d, p, t, QStringLiteral("Export Starter (Name, Verein und Platz)"), QStringLiteral("STARTER"),
                       QStringLiteral("select s.STSTNR, s.STNAME, s.STVNAM, s.STJG, s.STAKID, s.STGEWK, s.STLOS, "
                                      "s.STPLTZ, s.STTEXT, v.VENAME, v.VEVERB from starter s inner join vereine v "
                                      "on s.STWKNR = v.VEWKNR and s.STLOS = v.VELOS where s.STWKNR = ?"),
                       {wknr}, [](const Satz &q) {
                           return Sortierzeile {{ganz(q, "STSTNR"), wert(q, "STNAME"), wert(q, "STVNAM"),
                                                 ganz(q, "STJG"), wert(q, "STAKID"), wert(q, "STGEWK"),
                                                 ganz(q, "STLOS"), platz_zahl(text(q, "STPLTZ")), wert(q, "STTEXT"),
                                                 wert(q, "VENAME"), wert(q, "VEVERB")},
                                                {ganz(q, "STSTNR")}};
                       }))
            return std::nullopt;
        tabellen.append(t);
    }

    if (auswahl.wettkampfliste) {
        ExportTabelle liste {QStringLiteral("TAB_LISTE"),
                             {QStringLiteral("Altersklasse"), QStringLiteral("Gewichtsklasse"), QStringLiteral("Kampf"),
                              QStringLiteral("Sieger-Nr."), QStringLiteral("Wertung"), QStringLiteral("Zeit"),
                              QStringLiteral("Blau-Nr."), QStringLiteral("Weiß-Nr."), QStringLiteral("Status"),
                              QStringLiteral("Bemerkung"), QStringLiteral("Blau"), QStringLiteral("Verein Blau"),
                              QStringLiteral("Weiß"), QStringLiteral("Verein Weiß"), QStringLiteral("Listentyp"),
                              QStringLiteral("Sieger"), QStringLiteral("Verein Sieger")},
                             {}};
        // The names come from one read of the participants instead of the
        // six joins of v_wkliste_export: the same values, and no plan that
        // depends on how fresh PostgreSQL's statistics are. The weight
        // classes' order within their age class comes from GKSORT.
        QHash<qint64, Kaempfer> kaempferliste;
        // A left join here keeps starters without a club row, their club then empty.
        auto st = d.abfrage(QStringLiteral("select s.STSTNR, s.STNAME, s.STVNAM, v.VENAME, v.VEVERB from starter s "
                                           "left join vereine v on v.VEWKNR = s.STWKNR and v.VELOS = s.STLOS "
                                           "where s.STWKNR = ?"),
                            {wknr});
        if (!st)
            return std::nullopt;
        while (st->next())
            kaempferliste.insert(
                st->value(0).toLongLong(),
                {st->value(1).toString(), st->value(2).toString(), st->value(3).toString(), st->value(4).toString()});
        if (!abschnitt(d, p, liste, QStringLiteral("Export Wettkampflisten"), QStringLiteral("Wettkampflisten"),
                       QStringLiteral("select w.WLAKID, w.WLGEWK, w.WLLPOS, w.WLSTNR, w.WLWRTG, w.WLZEIT, w.WLBLAU, "
                                      "w.WLWEIS, w.WLSTAT, w.WLTEXT, w.WLLTYP, g.GKSORT from wk_liste w left join "
                                      "gew_klassen g on g.GKWKNR = w.WLWKNR and g.GKAKID = w.WLAKID and "
                                      "g.GKGEWK = w.WLGEWK where w.WLWKNR = ? and w.WLLPOS between 1 and 999"),
                       {wknr}, [&kaempferliste](const Satz &q) {
                           // The order of values follows the column titles: ten bout fields, then
                           // blue and white with their clubs, the list type, and the winner with
                           // club.
                           QVariantList z {wert(q, "WLAKID"), wert(q, "WLGEWK"), ganz(q, "WLLPOS"), ganz(q, "WLSTNR"),
                                           wert(q, "WLWRTG"), wert(q, "WLZEIT"), ganz(q, "WLBLAU"), ganz(q, "WLWEIS"),
                                           ganz(q, "WLSTAT"), wert(q, "WLTEXT")};
                           kaempfer(kaempferliste, wert(q, "WLBLAU"), z);
                           kaempfer(kaempferliste, wert(q, "WLWEIS"), z);
                           z << wert(q, "WLLTYP");
                           kaempfer(kaempferliste, wert(q, "WLSTNR"), z);
                           // Sorted by age class, then GKSORT, weight class text and position; a
                           // bout without a weight class row has a null GKSORT, which sorts as 0.
                           return Sortierzeile {
                               z, {text(q, "WLAKID"), ganz(q, "GKSORT"), text(q, "WLGEWK"), ganz(q, "WLLPOS")}};
                       }))
            return std::nullopt;
        tabellen.append(liste);

        ExportTabelle prot {QStringLiteral("TAB_PROTOKOLL"),
                            {QStringLiteral("Altersklasse"), QStringLiteral("Gewichtsklasse"), QStringLiteral("Kampf"),
                             QStringLiteral("Zeit"), QStringLiteral("Aktion")},
                            {}};
        // Only entries with WPSTAT 0 are exported.
        if (!abschnitt(d, p, prot, QStringLiteral("Export Wettkampfprotokoll"), QStringLiteral("Wettkampfprotokolle"),
                       QStringLiteral("select p.WPAKID, p.WPGEWK, p.WPLPOS, p.WPZEIT, p.WPTEXT, g.GKSORT from "
                                      "wk_protokoll p left join gew_klassen g on g.GKWKNR = p.WPWKNR and "
                                      "g.GKAKID = p.WPAKID and g.GKGEWK = p.WPGEWK where p.WPWKNR = ? and "
                                      "p.WPSTAT = 0"),
                       {wknr}, [](const Satz &q) {
                           const QVariant zeit = wert(q, "WPZEIT");
                           return Sortierzeile {
                               {wert(q, "WPAKID"), wert(q, "WPGEWK"), ganz(q, "WPLPOS"),
                                zeit.isNull() ? QVariant() : QVariant(sekunden_zu_text(zeit.toLongLong(), 0)),
                                wert(q, "WPTEXT")},
                               {text(q, "WPAKID"), ganz(q, "GKSORT"), text(q, "WPGEWK"), ganz(q, "WPLPOS"),
                                ganz(q, "WPZEIT")}};
                       }))
            return std::nullopt;
        tabellen.append(prot);

        ExportTabelle medaillen {QStringLiteral("TAB_MEDAILLEN"),
                                 {QStringLiteral("Kürzel"), QStringLiteral("Verband"), QStringLiteral("1. Plätze"),
                                  QStringLiteral("2. Plätze"), QStringLiteral("3. Plätze"), QStringLiteral("5. Plätze"),
                                  QStringLiteral("7. Plätze"), QStringLiteral("Teilnehmer")},
                                 {}};
        // Most gold first, as a medal table reads.
        if (!abschnitt(d, p, medaillen, QStringLiteral("Export Medaillenspiegel"), QStringLiteral("Medaillenspiegel"),
                       QStringLiteral("select VEVERB, TPBEZ, P1, P2, P3, P5, P7, TN from v_medaillen_verband where "
                                      "STWKNR = ?"),
                       {wknr}, [](const Satz &q) {
                           return Sortierzeile {{wert(q, "VEVERB"), wert(q, "TPBEZ"), ganz(q, "P1"), ganz(q, "P2"),
                                                 ganz(q, "P3"), ganz(q, "P5"), ganz(q, "P7"), ganz(q, "TN")},
                                                {-ganz(q, "P1").toLongLong(), -ganz(q, "P2").toLongLong(),
                                                 -ganz(q, "P3").toLongLong(), text(q, "VEVERB")}};
                       }))
            return std::nullopt;
        tabellen.append(medaillen);
    }
    return tabellen;
}

bool listen_auswahl_gueltig(const ListenAuswahl &auswahl)
{
    // The association table alone is not a valid choice.
    return auswahl.starter || auswahl.wettkampfliste;
}

bool wettkampflisten_exportieren(Tdm &d, int wknr, const ListenAuswahl &auswahl, const QString &pfad,
                                 ExportFormat format, Protokoll &protokoll, QString *fehler)
{
    protokoll.zeile(QStringLiteral("Export beginnt"));
    const auto tabellen = wettkampflisten_lesen(d, wknr, auswahl, &protokoll);
    // A read failure takes its reason from the database; a write failure gets its text from
    // export_schreiben.
    if (!tabellen) {
        if (fehler)
            *fehler = QStringLiteral("Fehler beim Datenzugriff (") + d.letzter_fehler() + u')';
        return false;
    }
    if (!export_schreiben(pfad, format, *tabellen, wknr, true, fehler))
        return false;
    protokoll.zeile(QStringLiteral("Export beendet"));
    return true;
}

std::optional<ExportTabelle> losliste_lesen(Tdm &d, int wknr)
{
    // Gives up when teilnehmer_zaehlen fails, before any club row is read.
    if (!teilnehmer_zaehlen(d, wknr))
        return std::nullopt;
    // This table is sorted by lot in SQL and is not resorted in the program.
    auto q = d.abfrage(QStringLiteral("select VELOS, VENAME, VEVERB, VEMLDG, VEANZA from vereine where VEWKNR = ? "
                                      "order by VELOS"),
                       {wknr});
    if (!q)
        return std::nullopt;
    ExportTabelle t {QStringLiteral("Los-Liste"),
                     {QStringLiteral("Los"), QStringLiteral("Verein"), QStringLiteral("Verband"),
                      QStringLiteral("gemeldet"), QStringLiteral("anwesend")},
                     {}};
    const Satz satz(*q);
    while (q->next())
        t.zeilen.append({ganz(satz, "VELOS"), wert(satz, "VENAME"), wert(satz, "VEVERB"), ganz(satz, "VEMLDG"),
                         ganz(satz, "VEANZA")});
    return t;
}

std::optional<ExportTabelle> auswahl_lesen(Tdm &d, const SqlTeil &auswahl)
{
    ExportTabelle t {QStringLiteral("Auswahl"),
                     {QStringLiteral("AK"), QStringLiteral("Gew."), QStringLiteral("Name"), QStringLiteral("Vorname"),
                      QStringLiteral("Platz"), QStringLiteral("Verein"), QStringLiteral("Verb."),
                      QStringLiteral("Jahrg.")},
                     {}};
    // With no selection, a table with its titles and no rows comes back without any query.
    if (auswahl.text.isEmpty())
        return t;
    // The selection's select must accept a trailing order by and use the alias s for the starters.
    auto q = d.abfrage(auswahl.text + QStringLiteral(" order by s.STSTNR"), auswahl.werte);
    if (!q)
        return std::nullopt;
    const Satz satz(*q);
    while (q->next())
        t.zeilen.append({wert(satz, "STAKID"), wert(satz, "STGEWK"), wert(satz, "STNAME"), wert(satz, "STVNAM"),
                         wert(satz, "STPLTZ"), wert(satz, "VENAME"), wert(satz, "VEVERB"), ganz(satz, "STJG")});
    // The register's order: names in German collation, equal names by start number.
    nach_namen_sortieren(
        t.zeilen, [](const QVariantList &z) { return z.at(2).toString(); },
        [](const QVariantList &z) { return z.at(3).toString(); });
    return t;
}

namespace {

QStringList texte(const QVariantList &werte)
{
    QStringList t;
    t.reserve(werte.size());
    for (const QVariant &w : werte)
        t << feld_text(w);
    return t;
}

Zeilenschreiber::Art art_fuer(ExportFormat format)
{
    // CSV is written as UTF-8, anything else as text in code page 1252; xlsx does not reach here
    // from export_schreiben.
    return format == ExportFormat::Csv ? Zeilenschreiber::Art::CsvUtf8 : Zeilenschreiber::Art::Text1252;
}

} // namespace

QByteArray abschnittsdatei(int wknr, const QVector<ExportTabelle> &tabellen, ExportFormat format, const QDate &datum)
{
    Zeilenschreiber z(art_fuer(format));
    z.zeile(kopfzeile_programm());
    z.zeile(kopfzeile_datum(datum));
    // Layout: program and date lines, a separator, the START line with the tournament number and
    // another separator; then per table a START line with its name, each row led by that name, and
    // a separator. Column titles are not written.
    z.zeile(trennlinie());
    z.felder({QStringLiteral("START"), QStringLiteral("WKNR"), QString::number(wknr)});
    z.zeile(trennlinie());
    for (const ExportTabelle &t : tabellen) {
        z.felder({QStringLiteral("START"), t.name});
        for (const QVariantList &zeile : t.zeilen)
            z.felder(QStringList {t.name} + texte(zeile));
        z.zeile(trennlinie());
    }
    return z.daten();
}

QByteArray tabellendatei(const ExportTabelle &tabelle, ExportFormat format)
{
    Zeilenschreiber z(art_fuer(format));
    // The column titles form the first line; rows follow without the table name in front.
    z.felder(tabelle.spalten);
    for (const QVariantList &zeile : tabelle.zeilen)
        z.felder(texte(zeile));
    return z.daten();
}

bool export_schreiben(const QString &pfad, ExportFormat format, const QVector<ExportTabelle> &tabellen, int wknr,
                      bool abschnitte, QString *fehler)
{
    // Xlsx ignores wknr and abschnitte and gets all tables.
    if (format == ExportFormat::Xlsx)
        return xlsx_schreiben(pfad, tabellen, fehler);
    const QByteArray daten
        = abschnitte ? abschnittsdatei(wknr, tabellen, format) : tabellendatei(tabellen.value(0), format);
    return datei_schreiben(pfad, daten, fehler);
}

} // namespace obi
