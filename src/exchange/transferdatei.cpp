/*
 * Writes one tournament, optionally narrowed to one age class, as a transfer text file, and reads
 * such a file back into a tournament inside one database transaction. The export selects WK, AK,
 * GK, VE and ST rows using the column lists from transfer_felder, turns each row into fields with
 * satzfelder, sorts the classes in code, and writes the kinds as blocks between separator lines.
 * The import runs an Importlauf. It loads what the target tournament (existing, or newly created
 * from the WK record) holds into Ziel, then handles the records in file order. Matching classes
 * and clubs are reused and the rest are inserted. Participants whose class or club lot did not
 * appear earlier in the file are rejected.
 */
#include "transferdatei.h"

#include "import_hilfen.h"
#include "textdatei.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/tdm_dienste.h"
#include "core/zustand.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace obi {

namespace {

// Upper case without trailing blanks: how names of classes and clubs compare.
QString vergleich(const QString &name)
{
    // Example: "u15 " and "U15" both give "U15", so they name the same class.
    return gross_schreiben(trim_rechts(name));
}

QString spaltenliste(Satzart art)
{
    // Columns are taken in transfer_felder order, so satzfelder can read value i of the row as
    // field i of that definition.
    QStringList spalten;
    for (const Transferfeld &f : transfer_felder(art))
        spalten << QString::fromLatin1(f.spalte);
    return spalten.join(QStringLiteral(", "));
}

// The fields of one record from a row selected with spaltenliste(art).
QStringList satzfelder(Satzart art, const QSqlQuery &q)
{
    // The record kind's text comes first; value i of the row becomes field i+1.
    QStringList felder {satzart_text(art)};
    const QVector<Transferfeld> &def = transfer_felder(art);
    for (qsizetype i = 0; i < def.size(); ++i) {
        const Transferfeld &f = def.at(i);
        const QVariant v = q.value(int(i));
        // Only 'T' fields are cut to laenge. Numbers keep their full feld_text form.
        if (f.typ == 'T') {
            // Cleaned here already so the width the reader checks still holds.
            const QString t = fuer_windows1252(feld_bereinigt(sql_maskieren(feld_text(v))));
            felder << t.left(f.laenge);
        } else {
            felder << feld_text(v);
        }
    }
    return felder;
}

// All records of a select, in the order the database gives.
std::optional<QVector<QStringList>> saetze_lesen(Tdm &d, Satzart art, const QString &sql, const QVariantList &werte)
{
    // A failed query gives nullopt, which transfer_schreiben treats as a failed export. An empty
    // result is an empty list, not a failure.
    auto q = d.abfrage(sql, werte);
    if (!q)
        return std::nullopt;
    QVector<QStringList> zeilen;
    while (q->next())
        zeilen.append(satzfelder(art, *q));
    return zeilen;
}

// Names sort the same on both engines when the program sorts them.
bool name_vor(const QString &a, const QString &b)
{
    // Names are first compared ignoring case and trailing blanks. Only names equal in that form
    // fall back to their exact text, so "ABC" sorts before "abc" and the order never depends on
    // the engine.
    const QString ga = vergleich(a);
    const QString gb = vergleich(b);
    return ga != gb ? ga < gb : a < b;
}

} // namespace

bool transfer_altersklasse_da(Tdm &d, int wknr, const QString &altersklasse)
{
    // The column is compared as d.sql_gross of rtrim(AKAKID) against the vergleich form of the
    // argument, so "u15 " finds a stored "U15".
    return d.anzahl_Saetze(QStringLiteral("select AKAKID from klassen where AKWKNR = ? and ")
                               + d.sql_gross(QStringLiteral("rtrim(AKAKID)")) + QStringLiteral(" = ?"),
                           {wknr, vergleich(altersklasse)})
        > 0;
}

TransferExport transfer_schreiben(Tdm &d, int wknr, const QString &altersklasse, const QDate &datum)
{
    // e is returned as constructed whenever a select fails; ok is set only after all blocks are
    // written.
    TransferExport e;
    // An empty r exports every age class.
    const QString r = vergleich(altersklasse);
    Zeilenschreiber z(Zeilenschreiber::Art::Text1252);
    z.zeile(kopfzeile_programm());
    z.zeile(kopfzeile_datum(datum));
    z.zeile(trennlinie());

    auto wk = saetze_lesen(d, Satzart::WK,
                           QStringLiteral("select ") + spaltenliste(Satzart::WK)
                               + QStringLiteral(" from wettkampf where WKWKNR = ?"),
                           {wknr});
    if (!wk)
        return e;
    // Without a tournament row, neither the WK line nor its separator is written, but the other
    // blocks still follow.
    if (wk->isEmpty()) {
        e.wettkampf_fehlt = true;
    } else {
        z.felder(wk->first());
        z.zeile(trennlinie());
    }

    // The condition on an age-class column, when one age class is exported.
    const auto akFilter = [&d, &r](const char *spalte) -> QString {
        if (r.isEmpty())
            return QString();
        return QStringLiteral(" and ") + d.sql_gross(QStringLiteral("rtrim(") + QString::fromLatin1(spalte) + u')')
            + QStringLiteral(" = ?");
    };
    QVariantList werte {wknr};
    if (!r.isEmpty())
        werte << r;
    auto ak = saetze_lesen(d, Satzart::AK,
                           QStringLiteral("select ") + spaltenliste(Satzart::AK)
                               + QStringLiteral(" from klassen where AKWKNR = ?") + akFilter("AKAKID"),
                           werte);
    auto gk = saetze_lesen(d, Satzart::GK,
                           QStringLiteral("select ") + spaltenliste(Satzart::GK)
                               + QStringLiteral(" from gew_klassen where GKWKNR = ?") + akFilter("GKAKID"),
                           werte);
    // Clubs are never filtered by age class; they are exported whole, ordered by lot, and bound
    // with wknr alone.
    auto ve = saetze_lesen(d, Satzart::VE,
                           QStringLiteral("select ") + spaltenliste(Satzart::VE)
                               + QStringLiteral(" from vereine where VEWKNR = ? order by VELOS"),
                           {wknr});
    auto st = saetze_lesen(d, Satzart::ST,
                           QStringLiteral("select ") + spaltenliste(Satzart::ST)
                               + QStringLiteral(" from starter where STWKNR = ?") + akFilter("STAKID")
                               + QStringLiteral(" order by STSTNR"),
                           werte);
    // Any failed select ends the export; e.daten stays empty.
    if (!ak || !gk || !ve || !st)
        return e;

    // Fields after the kind: AK 1 AKAKID; GK 1 GKAKID, 2 GKGEWK, 3 GKSORT.
    std::stable_sort(ak->begin(), ak->end(),
                     [](const QStringList &a, const QStringList &b) { return name_vor(a.at(1), b.at(1)); });
    // Weight classes are grouped by age class, then ordered by the numeric GKSORT, so "3" comes
    // before "10", then by name. toLongLong gives 0 for an empty or non-numeric field, and
    // stable_sort keeps the database order among equal rows.
    std::stable_sort(gk->begin(), gk->end(), [](const QStringList &a, const QStringList &b) {
        if (a.at(1) != b.at(1))
            return name_vor(a.at(1), b.at(1));
        const qint64 sa = a.at(3).toLongLong();
        const qint64 sb = b.at(3).toLongLong();
        return sa != sb ? sa < sb : name_vor(a.at(2), b.at(2));
    });

    // The blocks come in the fixed order AK, GK, VE, ST. Each block is closed by a separator even
    // when it is empty.
    for (const auto *liste : {&*ak, &*gk, &*ve, &*st}) {
        for (const QStringList &zeile : *liste)
            z.felder(zeile);
        z.zeile(trennlinie());
    }
    z.zeile(QStringLiteral("Co -- Ende der Datei"));

    e.ok = true;
    e.daten = z.daten();
    // The counts are those of the rows written, after any age-class filter.
    e.altersklassen = int(ak->size());
    e.gewichtsklassen = int(gk->size());
    e.vereine = int(ve->size());
    e.teilnehmer = int(st->size());
    return e;
}

// ---- Import ------------------------------------------------------------------------

namespace {

// The value a field of a checked record binds.
QVariant bindwert(const TransferSatz &s, int index)
{
    const Transferfeld &f = transfer_felder(s.art).at(index);
    const QString &t = s.felder.at(index);
    switch (f.typ) {
    case 'I':
        return t.isEmpty() ? QVariant(QMetaType::fromType<int>()) : QVariant(t.toInt());
    case 'N':
        return t.isEmpty() ? QVariant(QMetaType::fromType<double>()) : QVariant(transfer_dezimal(t));
    default:
        return QVariant(sql_maskieren(t));
    }
}

QString benutzer_name()
{
    // The program's own user name when it is set, else windows_benutzer().
    const QString b = zustand().benutzer;
    return b.isEmpty() ? windows_benutzer() : b;
}

// What the target tournament holds, in compared form, so records are matched without a query each.
// Every insert during the run is added here too, so a later duplicate in the file is matched
// rather than inserted again.
struct Ziel {
    struct Verein {
        int los = 0;
        int alt = 0; // VEALOS
        QString name; // compared form
    };

    // Stays 0 in new mode until the WK record has been inserted.
    int wk = 0;
    QHash<QString, QString> altersklassen; // compared form -> the target's spelling
    QSet<QString> gewichtsklassen; // compared age class + "\n" + compared weight class
    QVector<Verein> vereine;
    // Filled by verein. The first club mapped to a file lot keeps that lot; a later club with the
    // same file lot does not replace it.
    QHash<int, int> losnummern; // file lot -> target lot
    // Lot and start-number allocators, set up for the target by ziel_laden.
    Nummernvergabe lose;
    Nummernvergabe startnummern;
};

class Importlauf
{
public:
    // ziel 0 means a new tournament is created from the file's WK record; otherwise records go
    // into tournament ziel. Each Einfuegung gets its table's column list, and the value lists
    // passed to ausfuehren below follow these orders exactly.
    Importlauf(Tdm &d, int ziel)
        : m_dm(d)
        , m_neu(ziel == 0)
        , m_ak(d, QStringLiteral("klassen"),
               {QStringLiteral("AKGEWT"), QStringLiteral("AKJGMI"), QStringLiteral("AKJGMA"), QStringLiteral("AKTEXT"),
                QStringLiteral("AKMW"), QStringLiteral("AKWKNR"), QStringLiteral("AKAKID")})
        , m_gk(d, QStringLiteral("gew_klassen"),
               {QStringLiteral("GKWKNR"), QStringLiteral("GKAKID"), QStringLiteral("GKGEWK"), QStringLiteral("GKSTAT"),
                QStringLiteral("GKSORT"), QStringLiteral("GKGEWN"), QStringLiteral("GKTEXT")})
        , m_ve(d, QStringLiteral("vereine"),
               {QStringLiteral("VENAME"), QStringLiteral("VEVERB"), QStringLiteral("VEMLDG"), QStringLiteral("VEANZA"),
                QStringLiteral("VESGLD"), QStringLiteral("VEPKTE"), QStringLiteral("VETEXT"),
                QStringLiteral("VENAME_UPC"), QStringLiteral("VEORT"), QStringLiteral("VEWKNR"),
                QStringLiteral("VELOS"), QStringLiteral("VEALOS")})
        , m_st(d, QStringLiteral("starter"),
               {QStringLiteral("STAKID"), QStringLiteral("STNAME"), QStringLiteral("STVNAM"), QStringLiteral("STGEWK"),
                QStringLiteral("STJG"), QStringLiteral("STLOS"), QStringLiteral("STGEWN"), QStringLiteral("STPLTZ"),
                QStringLiteral("STWKNR"), QStringLiteral("STSTNR"), QStringLiteral("STTEXT"), QStringLiteral("STSETZ"),
                QStringLiteral("STSORT"), QStringLiteral("STSTAT")})
    {
        m_ziel.wk = ziel;
    }

    TransferImport ausfuehren(const TransferDatei &datei)
    {
        // Every early return below comes before t.commit, so nothing of a failed run is committed.
        Transaktion t(m_dm);
        if (!t.aktiv())
            return fehler(0, QStringLiteral("die Datenbank ist nicht bereit (") + m_dm.letzter_fehler() + u')');
        if (!m_neu) {
            const QVariant n
                = m_dm.einzelwert(QStringLiteral("select count(*) from wettkampf where WKWKNR = ?"), {m_ziel.wk});
            if (!n.isValid())
                return lesefehler(0);
            if (n.toInt() == 0)
                return fehler(0, QStringLiteral("Wettkampf %1 gibt es nicht").arg(m_ziel.wk));
            // No club of the target may remember a lot number of an earlier import.
            if (!m_dm.Execute_SQL(QStringLiteral("update vereine set VEALOS = 0 where VEWKNR = ?"), {m_ziel.wk}))
                return lesefehler(0);
            // Loading comes after the VEALOS reset, so every loaded club has alt 0 and can be
            // claimed by a file lot.
            if (!ziel_laden())
                return lesefehler(0);
        }
        // Records are handled in file order. This is why the GK and ST checks can rely on
        // m_dateiAk and m_dateiGk holding only records that came earlier.
        for (const TransferSatz &s : datei.saetze) {
            // New mode: nothing before the tournament, and only one tournament.
            if (m_neu && m_ziel.wk == 0 && s.art != Satzart::WK)
                continue;
            bool ok = true;
            switch (s.art) {
            case Satzart::WK:
                // Only the first WK record in new mode is inserted. In update mode, or after the
                // first one, a WK record is accepted and ignored.
                ok = !m_neu || m_ziel.wk != 0 || wettkampf(s);
                break;
            case Satzart::AK:
                ok = altersklasse(s);
                break;
            case Satzart::GK:
                ok = gewichtsklasse(s);
                break;
            case Satzart::VE:
                ok = verein(s);
                break;
            case Satzart::ST:
                ok = teilnehmer(s);
                break;
            }
            // The failing handler has already filled m_ergebnis through fehler.
            if (!ok)
                return m_ergebnis;
        }
        // Reached in new mode when no WK record appeared; every other record was skipped.
        if (m_ziel.wk == 0)
            return fehler(0, QStringLiteral("die Datei enthält keinen Wettkampf (WK-Satz)"));
        if (!t.commit())
            return fehler(
                0, QStringLiteral("die Daten konnten nicht gespeichert werden (") + m_dm.letzter_fehler() + u')');
        m_ergebnis.ok = true;
        m_ergebnis.wettkampf = m_ziel.wk;
        return m_ergebnis;
    }

    const QStringList &zeilen() const { return m_zeilen; }

private:
    // Stores the failure in m_ergebnis and also returns it. Handlers that return bool can call it,
    // and ausfuehren then returns m_ergebnis.
    TransferImport fehler(int zeile, const QString &text)
    {
        m_ergebnis.ok = false;
        m_ergebnis.zeile = zeile;
        m_ergebnis.fehler = text;
        return m_ergebnis;
    }
    TransferImport lesefehler(int zeile)
    {
        return fehler(zeile, QStringLiteral("Fehler beim Datenzugriff (") + m_dm.letzter_fehler() + u')');
    }
    bool schreibfehler(const TransferSatz &s, const QString &grund)
    {
        fehler(s.zeile, QStringLiteral("%1-Satz nicht gespeichert (%2)").arg(satzart_text(s.art), grund));
        return false;
    }
    // A record that names what the file does not hold before it: stored, it
    // would be a participant no list, class or club knows.
    bool fehlt_in_datei(const TransferSatz &s, const QString &was, const QString &wert, const char *satz)
    {
        // For ST records, fields 1 and 2 are last name and first name; for GK records, fields 0
        // and 1 are the age and weight class.
        const QString wer = s.art == Satzart::ST
            ? QStringLiteral("Teilnehmer %1, %2").arg(s.felder.at(1), s.felder.at(2))
            : QStringLiteral("Gewichtsklasse %1 %2").arg(s.felder.at(0), s.felder.at(1));
        fehler(s.zeile,
               QStringLiteral(u"%1-Satz abgelehnt: %2: %3 „%4“ steht nicht in der Datei (kein %5-Satz davor)")
                   .arg(satzart_text(s.art), wer, was, wert, QString::fromLatin1(satz)));
        return false;
    }

    bool ziel_laden()
    {
        // Age classes are keyed by compared form with their stored spelling, and weight classes
        // are kept as compared pairs. Clubs are loaded in lot order, followed by both allocators.
        // Any failed query returns false.
        auto ak = m_dm.abfrage(QStringLiteral("select AKAKID from klassen where AKWKNR = ?"), {m_ziel.wk});
        if (!ak)
            return false;
        while (ak->next()) {
            const QString name = ak->value(0).toString();
            m_ziel.altersklassen.insert(vergleich(name), name);
        }
        auto gk = m_dm.abfrage(QStringLiteral("select GKAKID, GKGEWK from gew_klassen where GKWKNR = ?"), {m_ziel.wk});
        if (!gk)
            return false;
        while (gk->next())
            m_ziel.gewichtsklassen.insert(vergleich(gk->value(0).toString()) + u'\n'
                                          + vergleich(gk->value(1).toString()));
        auto ve = m_dm.abfrage(
            QStringLiteral("select VELOS, VEALOS, VENAME from vereine where VEWKNR = ? order by VELOS"), {m_ziel.wk});
        if (!ve)
            return false;
        while (ve->next())
            m_ziel.vereine.append({ve->value(0).toInt(), ve->value(1).toInt(), vergleich(ve->value(2).toString())});
        return m_ziel.lose.laden(m_dm, QStringLiteral("vereine"), QStringLiteral("VELOS"), QStringLiteral("VEWKNR"),
                                 m_ziel.wk)
            && m_ziel.startnummern.laden(m_dm, QStringLiteral("starter"), QStringLiteral("STSTNR"),
                                         QStringLiteral("STWKNR"), m_ziel.wk);
    }

    bool wettkampf(const TransferSatz &s)
    {
        // Creation and change stamps both get the current date, time and user. WKFLDS starts at 0,
        // and the other fields come from the file by the indexes listed below.
        const QString heute = QString::number(heute_zahl());
        const QString jetzt = QString::number(jetzt_zahl());
        const QString benutzer = benutzer_name();
        const QStringList &f = s.felder;
        const QString i = QStringLiteral("I");
        const QString n = QStringLiteral("N");
        const QString t = QStringLiteral("T");
        // Field order of the file: WKWKNR WKBEZ WKORT WKDATU WKLTG WKSGLD WKTEXT WKFLDJ WKFLDP WKFLDL WKFLDB.
        const SqlFelder felder = {
            {QStringLiteral("WKBEZ"), t, f.at(1)},
            {QStringLiteral("WKDATU"), i, f.at(3)},
            {QStringLiteral("WKORT"), t, f.at(2)},
            {QStringLiteral("WKLTG"), t, f.at(4)},
            {QStringLiteral("WKSGLD"), n, f.at(5)},
            {QStringLiteral("WKTEXT"), t, f.at(6)},
            {QStringLiteral("WKFLDJ"), i, f.at(7)},
            {QStringLiteral("WKFLDP"), i, f.at(8)},
            {QStringLiteral("WKFLDL"), i, f.at(9)},
            {QStringLiteral("WKFLDB"), i, f.at(10)},
            {QStringLiteral("WKFLDS"), i, QStringLiteral("0")},
            {QStringLiteral("WKUSER"), t, benutzer},
            {QStringLiteral("WKERUS"), t, benutzer},
            {QStringLiteral("WKAEDA"), i, heute},
            {QStringLiteral("WKERDA"), i, heute},
            {QStringLiteral("WKAETI"), i, jetzt},
            {QStringLiteral("WKERTI"), i, jetzt},
        };
        // neue_nummer_einfuegen picks the tournament number. A result of 0 or less counts as
        // failure and reports the database's last error.
        const int nummer = neue_nummer_einfuegen(m_dm, QStringLiteral("wettkampf"), QStringLiteral("WKWKNR"),
                                                 QStringLiteral("*"), felder);
        if (nummer <= 0)
            return schreibfehler(s, m_dm.letzter_fehler());
        m_ziel.wk = nummer;
        m_zeilen << QStringLiteral("Wettkampf %1 angelegt").arg(nummer);
        // The new tournament is empty, but loading still sets up its lot and start-number
        // allocators.
        if (!ziel_laden()) {
            lesefehler(s.zeile);
            return false;
        }
        return true;
    }

    // The target's spelling of an age class it has, else the file's.
    QString altersklasse_im_ziel(const QString &akid) const
    {
        // Example: the target has "U15" and the file says "u15 ". Both compare as "U15", so the
        // target's "U15" is used and participants land in the existing class.
        return m_ziel.altersklassen.value(vergleich(akid), akid);
    }

    bool altersklasse(const TransferSatz &s)
    {
        const QString schluessel = vergleich(s.felder.at(0));
        // The file's class is recorded before the existence check, so GK and ST records can refer
        // to it even when nothing is inserted for it.
        m_dateiAk.insert(schluessel);
        if (m_ziel.altersklassen.contains(schluessel))
            return true;
        QString grund;
        // File fields 1 to 5 fill AKGEWT to AKMW, the target tournament fills AKWKNR, and field 0
        // fills AKAKID.
        if (!m_ak.ausfuehren({bindwert(s, 1), bindwert(s, 2), bindwert(s, 3), bindwert(s, 4), bindwert(s, 5), m_ziel.wk,
                              bindwert(s, 0)},
                             &grund))
            return schreibfehler(s, grund);
        // Stored in the sql_maskieren form that was bound, so later GK and ST records use exactly
        // this spelling.
        m_ziel.altersklassen.insert(schluessel, sql_maskieren(s.felder.at(0)));
        ++m_ergebnis.altersklassen;
        return true;
    }

    bool gewichtsklasse(const TransferSatz &s)
    {
        // A GK record whose age class has no AK record earlier in the file is rejected, even when
        // the target has that class.
        if (!m_dateiAk.contains(vergleich(s.felder.at(0))))
            return fehlt_in_datei(s, QStringLiteral("Altersklasse"), s.felder.at(0), "AK");
        m_dateiGk.insert(vergleich(s.felder.at(0)) + u'\n' + vergleich(s.felder.at(1)));
        // Matching uses the target's spelling of the age class, so an existing weight class under
        // "U15" is found for a file's "u15".
        const QString akid = altersklasse_im_ziel(s.felder.at(0));
        const QString schluessel = vergleich(akid) + u'\n' + vergleich(s.felder.at(1));
        if (m_ziel.gewichtsklassen.contains(schluessel))
            return true;
        QString grund;
        // GKSTAT starts at 0, and file fields 1, 2, 4 and 3 fill GKGEWK, GKSORT, GKGEWN and
        // GKTEXT.
        if (!m_gk.ausfuehren(
                {m_ziel.wk, sql_maskieren(akid), bindwert(s, 1), 0, bindwert(s, 2), bindwert(s, 4), bindwert(s, 3)},
                &grund))
            return schreibfehler(s, grund);
        m_ziel.gewichtsklassen.insert(schluessel);
        ++m_ergebnis.gewichtsklassen;
        return true;
    }

    bool verein(const TransferSatz &s)
    {
        // Field 0 is the club's lot in the file and is kept as alt. toInt gives 0 for an empty or
        // non-numeric value.
        const int alt = s.felder.at(0).toInt();
        const QString name = sql_maskieren(s.felder.at(1));
        const QString schluessel = vergleich(name);
        // A club of that name already mapped to this lot, else one not yet mapped.
        Ziel::Verein *treffer = nullptr;
        // Among clubs with the same compared name, one already carrying this file lot wins at
        // once; otherwise the first club with no lot mapped is taken. Example: two target clubs of
        // one name with alt 7 and 0. File lot 7 matches the first, and file lot 9 claims the
        // second.
        for (Ziel::Verein &v : m_ziel.vereine) {
            if (v.name != schluessel)
                continue;
            if (v.alt == alt) {
                treffer = &v;
                break;
            }
            if (v.alt <= 0 && !treffer)
                treffer = &v;
        }
        // In update mode VEALOS was cleared at the start, so only a club claimed earlier in this
        // run can already carry the lot.
        if (treffer && treffer->alt == alt)
            return true;
        if (treffer) {
            // The claim writes the file lot into VEALOS, so the mapping is kept on the club row as
            // well as in m_ziel.
            if (!m_dm.Execute_SQL(QStringLiteral("update vereine set VEALOS = ? where VEWKNR = ? and VELOS = ?"),
                                  {alt, m_ziel.wk, treffer->los}))
                return schreibfehler(s, m_dm.letzter_fehler());
            treffer->alt = alt;
            if (!m_ziel.losnummern.contains(alt))
                m_ziel.losnummern.insert(alt, treffer->los);
            m_zeilen << QStringLiteral("Verein %1 gefunden (LosNr %2) --> alte Losnummer: %3")
                            .arg(name)
                            .arg(treffer->los)
                            .arg(alt);
            ++m_ergebnis.vereine_gefunden;
            return true;
        }
        // frei_ab supplies the target lot for the file lot; 0 or less means no lot is free.
        const int los = m_ziel.lose.frei_ab(alt);
        if (los <= 0)
            return schreibfehler(s, QStringLiteral("keine freie Losnummer"));
        QString grund;
        // The search column must not stay empty when a file lacks it.
        const QVariant upc = s.felder.at(5).isEmpty() ? QVariant(gross_schreiben(name)) : bindwert(s, 5);
        // Field order of the file: VELOS VENAME VEVERB VETEXT VEORT VENAME_UPC VEMLDG.
        if (!m_ve.ausfuehren({bindwert(s, 1), bindwert(s, 2), bindwert(s, 6), 0, 0, 0, bindwert(s, 3), upc,
                              bindwert(s, 4), m_ziel.wk, los, alt},
                             &grund))
            return schreibfehler(s, grund);
        m_ziel.vereine.append({los, alt, schluessel});
        if (!m_ziel.losnummern.contains(alt))
            m_ziel.losnummern.insert(alt, los);
        m_zeilen << QStringLiteral("Verein %1 angelegt (LosNr %2) --> alte Losnummer: %3").arg(name).arg(los).arg(alt);
        ++m_ergebnis.vereine_neu;
        return true;
    }

    bool teilnehmer(const TransferSatz &s)
    {
        // Fields: 0 STAKID, 3 STGEWK, 5 STLOS.
        const QString ak = vergleich(s.felder.at(0));
        // Three checks, each against records earlier in the file: the age class, the age and
        // weight class pair, and a club lot mapped by a VE record. An empty lot is rejected
        // instead of being read as 0.
        if (!m_dateiAk.contains(ak))
            return fehlt_in_datei(s, QStringLiteral("Altersklasse"), s.felder.at(0), "AK");
        if (!m_dateiGk.contains(ak + u'\n' + vergleich(s.felder.at(3))))
            return fehlt_in_datei(s, QStringLiteral("Gewichtsklasse"), s.felder.at(3), "GK");
        if (s.felder.at(5).isEmpty() || !m_ziel.losnummern.contains(s.felder.at(5).toInt()))
            return fehlt_in_datei(s, QStringLiteral("Losnummer"), s.felder.at(5), "VE");
        // A start number is drawn only after all checks pass, and each participant gets the
        // target's next number.
        const int stnr = m_ziel.startnummern.naechste();
        if (stnr <= 0)
            return schreibfehler(s, QStringLiteral("keine freie Startnummer"));
        const QVariant los = m_ziel.losnummern.value(s.felder.at(5).toInt());
        QString grund;
        // Field order of the file: STAKID STNAME STVNAM STGEWK STJG STLOS STSETZ STTEXT STPLTZ STGEWN.
        if (!m_st.ausfuehren({sql_maskieren(altersklasse_im_ziel(s.felder.at(0))), bindwert(s, 1), bindwert(s, 2),
                              bindwert(s, 3), bindwert(s, 4), los, bindwert(s, 9), bindwert(s, 8), m_ziel.wk, stnr,
                              bindwert(s, 7), bindwert(s, 6), 0, 0},
                             &grund))
            return schreibfehler(s, grund);
        ++m_ergebnis.teilnehmer;
        return true;
    }

    Tdm &m_dm;
    bool m_neu;
    Ziel m_ziel;
    Einfuegung m_ak;
    Einfuegung m_gk;
    Einfuegung m_ve;
    Einfuegung m_st;
    TransferImport m_ergebnis;
    QStringList m_zeilen;
    QSet<QString> m_dateiAk; // compared age classes of the file's AK records read so far
    QSet<QString> m_dateiGk; // compared age class + "\n" + weight class of its GK records
};

QString abbruch_zeile()
{
    return QStringLiteral("Import abgebrochen - die Datenbank bleibt unverändert");
}

} // namespace

TransferImport transfer_importieren(Tdm &d, const TransferDatei &datei, int ziel, Protokoll &protokoll)
{
    // The Importlauf exists only for this call, so its caches, counters and collected lines start
    // empty each time.
    Importlauf lauf(d, ziel);
    const TransferImport e = lauf.ausfuehren(datei);
    if (!e.ok) {
        // On failure, only the error and the abort line are logged; lines collected for records
        // handled before the failure are dropped.
        protokoll.zeile(e.zeile > 0 ? QStringLiteral("Zeile %1: %2").arg(e.zeile).arg(e.fehler) : e.fehler);
        protokoll.zeile(abbruch_zeile());
        return e;
    }
    // Shown only now: a rolled-back import has created nothing.
    protokoll.zeilen(lauf.zeilen());
    protokoll.zeile(QStringLiteral("Übernommen in Wettkampf %1: %2 Altersklassen, %3 Gewichtsklassen, %4 Vereine "
                                   "neu, %5 Vereine gefunden, %6 Teilnehmer")
                        .arg(e.wettkampf)
                        .arg(e.altersklassen)
                        .arg(e.gewichtsklassen)
                        .arg(e.vereine_neu)
                        .arg(e.vereine_gefunden)
                        .arg(e.teilnehmer));
    return e;
}

TransferImport transfer_importieren(Tdm &d, const QByteArray &inhalt, int ziel, Protokoll &protokoll)
{
    // A file that cannot be parsed stops before any database access. The result carries the
    // parser's line and error text.
    const TransferLesen gelesen = transfer_lesen(inhalt);
    if (!gelesen.ok) {
        TransferImport e;
        e.zeile = gelesen.zeile;
        e.fehler = gelesen.fehler;
        protokoll.zeile(gelesen.meldung());
        protokoll.zeile(abbruch_zeile());
        return e;
    }
    return transfer_importieren(d, gelesen.datei, ziel, protokoll);
}

} // namespace obi
