/*
 * Serves as the register's participant data layer. Search fields become SQL conditions; one helper
 * builds them for both the list and the selective delete, so both see the same rows. Rows are read
 * joined with their club, sorted by name, and moved between Teilnehmer (stored values) and
 * TeilnehmerEingabe (panel text). check_zusammen checks and normalizes panel text field by field,
 * and its full run ("*") is the gate in teilnehmer_speichern before any update or insert. Further
 * functions delete participants, recount participants per Los into the club table, keep the
 * tournament's field activation flags, and check start numbers that carry a final check digit.
 */
#include "teilnehmer.h"

#include "core/datenbank.h"
#include "core/namensfolge.h"
#include "core/schema.h"
#include "core/tdm_dienste.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace obi {

// ---- Selection -------------------------------------------------------------

void suchfelder_normalisieren(Suchfelder &s)
{
    // Uppercased and trimmed on the right, to match the uppercased columns in suchbedingungen. A
    // Los that is not an integer, such as "a1", is cleared and so filters nothing.
    s.altersklasse = trim_rechts(gross_schreiben(s.altersklasse));
    s.name = trim_rechts(gross_schreiben(s.name));
    s.gewichtsklasse = trim_rechts(gross_schreiben(s.gewichtsklasse));
    s.los = trim_rechts(s.los);
    if (!ist_ganzzahl(s.los))
        s.los.clear();
}

namespace {

// The conditions the selection and "Löschen (Auswahl)" share; prefix is the
// table alias with its dot ("s." or empty).
void suchbedingungen(const Tdm &d, const Suchfelder &s, const QString &prefix, SqlTeil &teil)
{
    // Age class and weight class match as prefixes ("U1" finds "U15"); the name matches anywhere
    // ("MUE" becomes "%MUE%"). Each column is uppercased through d.sql_gross.
    if (!s.altersklasse.isEmpty()) {
        teil.text
            += QStringLiteral(" and ") + d.sql_gross(prefix + QStringLiteral("STAKID")) + QStringLiteral(" like ?");
        // The typed text passes through sql_maskieren before the wildcard is added, and goes in as
        // a bound value, never into the SQL text.
        teil.werte << QVariant(sql_maskieren(s.altersklasse) + u'%');
    }
    if (!s.name.isEmpty()) {
        teil.text
            += QStringLiteral(" and ") + d.sql_gross(prefix + QStringLiteral("STNAME")) + QStringLiteral(" like ?");
        teil.werte << QVariant(u'%' + sql_maskieren(s.name) + u'%');
    }
    if (!s.gewichtsklasse.isEmpty()) {
        teil.text
            += QStringLiteral(" and ") + d.sql_gross(prefix + QStringLiteral("STGEWK")) + QStringLiteral(" like ?");
        teil.werte << QVariant(sql_maskieren(s.gewichtsklasse) + u'%');
    }
    // Tested again, because the fields may arrive here without suchfelder_normalisieren.
    if (!s.los.isEmpty() && ist_ganzzahl(s.los)) {
        // Values are appended in the order of their placeholders; an empty field adds neither text
        // nor value.
        teil.text += QStringLiteral(" and ") + prefix + QStringLiteral("STLOS = ?");
        teil.werte << QVariant(s.los.toInt());
    }
}

QString text_von(const QSqlQuery &q, const char *feld)
{
    return q.value(QString::fromLatin1(feld)).toString();
}

int zahl_von(const QSqlQuery &q, const char *feld)
{
    return q.value(QString::fromLatin1(feld)).toInt();
}

} // namespace

SqlTeil teilnehmer_auswahl(const Tdm &d, int wknr, const Suchfelder &s)
{
    SqlTeil teil;
    // An inner join: a participant whose Los has no club row in the same tournament is not listed.
    teil.text = QStringLiteral("select * from starter s, vereine v where s.STWKNR = v.VEWKNR and s.STLOS = v.VELOS "
                               "and s.STWKNR = ?");
    teil.werte << QVariant(wknr);
    suchbedingungen(d, s, QStringLiteral("s."), teil);
    return teil;
}

SqlTeil &auswahl_bedingung()
{
    // One static object for the whole process; callers keep the current selection here by
    // reference.
    static SqlTeil teil;
    return teil;
}

std::optional<QVector<Teilnehmer>> teilnehmer_lesen(Tdm &d, const SqlTeil &auswahl)
{
    // Names in German order, sorted here so both engines agree; the start
    // number orders participants of the same name.
    auto q = d.abfrage(auswahl.text + QStringLiteral(" order by s.STSTNR"), auswahl.werte);
    // A failed query gives nullopt, which callers can tell apart from an empty list.
    if (!q)
        return std::nullopt;
    QVector<Teilnehmer> liste;
    while (q->next()) {
        Teilnehmer t;
        t.stnr = zahl_von(*q, "STSTNR");
        t.akid = text_von(*q, "STAKID");
        t.name = text_von(*q, "STNAME");
        t.vnam = text_von(*q, "STVNAM");
        t.gewk = text_von(*q, "STGEWK");
        t.jg = zahl_von(*q, "STJG");
        t.los = zahl_von(*q, "STLOS");
        t.gewn = q->value(QStringLiteral("STGEWN")).toDouble();
        t.pltz = text_von(*q, "STPLTZ");
        t.setz = zahl_von(*q, "STSETZ");
        t.text = text_von(*q, "STTEXT");
        t.stat = zahl_von(*q, "STSTAT");
        t.vename = text_von(*q, "VENAME");
        t.veverb = text_von(*q, "VEVERB");
        liste.append(t);
    }
    // The SQL order by start number is applied first, so the name sort puts equal names in
    // start-number order, provided nach_namen_sortieren keeps the relative order of equal names.
    nach_namen_sortieren(liste, &Teilnehmer::name, &Teilnehmer::vnam);
    return liste;
}

// ---- Panel -----------------------------------------------------------------

TeilnehmerEingabe leere_eingabe()
{
    TeilnehmerEingabe e;
    e.stnr = QStringLiteral("0");
    e.jg = QStringLiteral("0");
    e.los = QStringLiteral("0");
    // The numeric fields start as the text of 0; the weight goes through dezimal_text like a
    // stored one.
    e.gewn = dezimal_text(1, 0);
    return e;
}

TeilnehmerEingabe eingabe_aus(const Teilnehmer &t)
{
    TeilnehmerEingabe e;
    e.akid = t.akid;
    e.stnr = QString::number(t.stnr);
    e.name = t.name;
    e.vnam = t.vnam;
    e.jg = QString::number(t.jg);
    e.gewk = t.gewk;
    e.los = QString::number(t.los);
    e.gewn = dezimal_text(1, t.gewn);
    e.pltz = t.pltz;
    // Seed 0 shows as an empty field; speicherfelder turns an empty field back into 0.
    e.setz = t.setz == 0 ? QString() : QString::number(t.setz);
    e.text = t.text;
    e.vename = t.vename;
    e.veverb = t.veverb;
    return e;
}

// ---- Completion ---------------------------------------------------------------

QString jahrgang_ergaenzen(const QString &jg)
{
    // "00" needs its own case, because its value 0 falls in neither range below.
    if (jg == QStringLiteral("00"))
        return QStringLiteral("2000");
    if (!ist_ganzzahl(jg))
        return jg;
    const int j = jg.toInt();
    // "85" gives 1985 and "07" gives 2007. "40" and "0" fall in no range and stay as typed; longer
    // years such as "1985" stay too.
    if (j >= 41 && j <= 99)
        return QString::number(1900 + j);
    if ((j >= 10 && j <= 39) || (j >= 1 && j <= 9))
        return QString::number(2000 + j);
    return jg;
}

int jahrgang_vollstaendig(int jahr)
{
    // 50 gives 2050 and 51 gives 1951; 0 and four-digit years pass unchanged. So "40", left alone
    // by jahrgang_ergaenzen, becomes 2040 here.
    if (jahr >= 1 && jahr <= 99)
        return jahr <= 50 ? 2000 + jahr : 1900 + jahr;
    return jahr;
}

QString platz_ergaenzen(const QString &pltz)
{
    // A text that already has a dot stays as it is.
    if (pltz.contains(u'.'))
        return pltz;
    const qint64 zahl = nur_ziffern(pltz);
    // If nur_ziffern gives 3 for "3", the result is "3."; a result of 0 or less leaves the text
    // unchanged.
    if (zahl > 0)
        return QString::number(zahl) + u'.';
    return pltz;
}

// ---- Field checks ----------------------------------------------------------------

Pruefung check_zusammen(Tdm &d, int wknr, TeilnehmerEingabe &e, const QString &schluessel, const QString &modus,
                        Auswahlhilfe *hilfe)
{
    // "*" runs every block below in order; any other key runs only its own block. The first
    // failure returns its field and message number.
    const bool alle = schluessel == QStringLiteral("*");
    auto fehler = [](const char *feld, int meldung) {
        return Pruefung {false, QString::fromLatin1(feld), meldung};
    };

    // Changing without a participant (an empty list) cannot succeed, whatever
    // the fields hold; saying so first spares pointless field messages.
    if (alle && modus == QStringLiteral("U") && nur_ziffern(e.stnr) <= 0)
        return fehler("STNR", 21010);
    // Checked first, so the year and weight-class checks further down use the trimmed age class.
    if (alle || schluessel == QStringLiteral("AKID")) {
        QString ak = trim_rechts(e.akid);
        if (ak.isEmpty() || !pruefen_altersklasse(d, wknr, ak, hilfe))
            return fehler("AKID", 31002);
        // Written back only after passing, so a refused value stays in the panel as typed.
        e.akid = ak;
    }
    if (alle || schluessel == QStringLiteral("NAME")) {
        if (trim_rechts(e.name).isEmpty())
            return fehler("NAME", 21001);
        // Refused, never cut: the register's fields stop at the column's
        // length, but the CLI and imports are not held by a field.
        if (!passt_in_spalte(e.name, QStringLiteral("starter"), QStringLiteral("STNAME")))
            return fehler("NAME", 21005);
        if (!passt_in_spalte(e.vnam, QStringLiteral("starter"), QStringLiteral("STVNAM")))
            return fehler("VNAM", 21005);
    }
    // Every key starting with "JG" completes a two-digit year. Only "JG" itself and "*" also
    // complete the full year and check it against the tournament.
    if (alle || schluessel.startsWith(QStringLiteral("JG"))) {
        QString jg = trim_rechts(e.jg);
        // A year below 0 is no year of birth either.
        if (!ist_ganzzahl(jg) || jg.toInt() < 0)
            return fehler("JG", 21003);
        jg = jahrgang_ergaenzen(jg);
        e.jg = jg;
        if (alle || schluessel == QStringLiteral("JG")) {
            const int jahr = jahrgang_vollstaendig(jg.toInt());
            e.jg = QString::number(jahr);
            if (!pruefen_jahrgang(d, wknr, e.akid, jahr))
                return fehler("JG", 31004);
        }
    }
    if (alle || schluessel == QStringLiteral("GEWK")) {
        // The panel takes the stored spelling of the age class ("U15M" -> "U15m").
        QString ak = trim_rechts(e.akid);
        if (!ak.isEmpty() && pruefen_altersklasse_batch(d, wknr, ak))
            e.akid = ak;
        QString gk = trim_rechts(e.gewk);
        if (gk.isEmpty() || !pruefen_gewichtsklasse(d, wknr, trim_rechts(e.akid), gk, hilfe))
            return fehler("GEWK", 31003);
        e.gewk = gk;
    }
    if (alle || schluessel == QStringLiteral("LOS")) {
        QString los = trim_rechts(e.los);
        if (!ist_ganzzahl(los))
            return fehler("LOS", 21003);
        // e.los is stored trimmed even when the check fails, so the panel shows what was checked.
        const bool ok = pruefen_losnummer(d, wknr, los, true, hilfe, e.vename, e.veverb);
        e.los = los;
        if (!ok)
            return fehler("LOS", 31005);
    }
    if (alle || schluessel == QStringLiteral("SETZ")) {
        const QString setz = trim_rechts(e.setz);
        // An empty seed is allowed and is stored later as 0.
        if (!setz.isEmpty() && !ist_ganzzahl(setz))
            return fehler("SETZ", 21003);
        e.setz = setz;
    }
    if (alle || schluessel == QStringLiteral("GEWN")) {
        const QString gewn = trim_rechts(e.gewn);
        if (!ist_zahl(gewn))
            return fehler("GEWN", 21003);
        e.gewn = gewn;
    }
    if (alle || schluessel == QStringLiteral("PLTZ")) {
        e.pltz = trim_rechts(e.pltz);
        if (!passt_in_spalte(e.pltz, QStringLiteral("starter"), QStringLiteral("STPLTZ")))
            return fehler("PLTZ", 21005);
    }
    // The remark is checked only in the full run; it has no key of its own.
    if (alle && !passt_in_spalte(e.text, QStringLiteral("starter"), QStringLiteral("STTEXT")))
        return fehler("TEXT", 21005);
    // A default-constructed Pruefung is the result when no check refused.
    return {};
}

// ---- Writing --------------------------------------------------------------------

namespace {

// STSTNR must stay the last entry, because neu_einfuegen drops the last entry before inserting.
SqlFelder speicherfelder(int wknr, const TeilnehmerEingabe &e)
{
    const QString setz = trim_rechts(e.setz);
    return {
        {QStringLiteral("STAKID"), QStringLiteral("T"), e.akid},
        {QStringLiteral("STNAME"), QStringLiteral("T"), e.name},
        {QStringLiteral("STVNAM"), QStringLiteral("T"), e.vnam},
        {QStringLiteral("STGEWK"), QStringLiteral("T"), e.gewk},
        {QStringLiteral("STJG"), QStringLiteral("N"), e.jg},
        {QStringLiteral("STLOS"), QStringLiteral("N"), e.los},
        {QStringLiteral("STGEWN"), QStringLiteral("N"), trim_rechts(e.gewn)},
        {QStringLiteral("STPLTZ"), QStringLiteral("T"), trim_rechts(e.pltz)},
        {QStringLiteral("STSETZ"), QStringLiteral("N"), setz.isEmpty() ? QStringLiteral("0") : setz},
        {QStringLiteral("STTEXT"), QStringLiteral("T"), e.text},
        {QStringLiteral("STSORT"), QStringLiteral("N"), QStringLiteral("0")},
        {QStringLiteral("STWKNR"), QStringLiteral("N"), QString::number(wknr)},
        {QStringLiteral("STSTNR"), QStringLiteral("N"), e.stnr},
    };
}

// Highest start number of the tournament + 1; the data module's allocation
// keeps it unique when several copies save at the same moment.
int neu_einfuegen(Tdm &d, int wknr, TeilnehmerEingabe &e)
{
    SqlFelder felder = speicherfelder(wknr, e);
    // This works only while STSTNR is the last entry of speicherfelder.
    felder.removeLast(); // STSTNR is allocated
    const int stnr = neue_nummer_einfuegen(d, QStringLiteral("starter"), QStringLiteral("STSTNR"),
                                           QStringLiteral("STWKNR"), felder);
    // e.stnr changes only on success, so the panel can show the number that was given.
    if (stnr > 0)
        e.stnr = QString::number(stnr);
    return stnr;
}

} // namespace

Speicherergebnis teilnehmer_speichern(Tdm &d, int wknr, TeilnehmerEingabe &e, const QString &modus, Auswahlhilfe *hilfe)
{
    Speicherergebnis r;
    r.pruefung = check_zusammen(d, wknr, e, QStringLiteral("*"), modus, hilfe);
    if (!r.pruefung.ok)
        return r;
    // "U" updates the row of e.stnr; every other mode inserts a new row.
    if (modus == QStringLiteral("U")) {
        const int stnr = int(nur_ziffern(e.stnr));
        const SqlTeil set = sql_setliste(speicherfelder(wknr, e), 10);
        QVariantList werte = set.werte;
        // Appended in the order of the where clause: tournament, then start number.
        werte << QVariant(wknr) << QVariant(stnr);
        if (!d.Execute_SQL(QStringLiteral("update starter set ") + set.text
                               + QStringLiteral(" where STWKNR = ? and STSTNR = ?"),
                           werte)) {
            r.meldung = 19902;
            return r;
        }
        r.ok = true;
        r.stnr = stnr;
        return r;
    }
    const int stnr = neu_einfuegen(d, wknr, e);
    if (stnr <= 0) {
        r.meldung = 19902;
        return r;
    }
    r.ok = true;
    r.stnr = stnr;
    return r;
}

bool teilnehmer_loeschen(Tdm &d, int wknr, int stnr)
{
    return d.Execute_SQL(QStringLiteral("delete from starter where STWKNR = ? and STSTNR = ?"), {wknr, stnr});
}

SqlTeil auswahl_loeschen_bedingung(const Tdm &d, int wknr, const Suchfelder &s)
{
    SqlTeil teil;
    // No table alias, because the count and delete statements name the starter table alone.
    teil.text = QStringLiteral(" where STWKNR = ?");
    teil.werte << QVariant(wknr);
    suchbedingungen(d, s, QString(), teil);
    return teil;
}

int auswahl_loeschen_anzahl(Tdm &d, int wknr, const Suchfelder &s)
{
    const SqlTeil b = auswahl_loeschen_bedingung(d, wknr, s);
    // Counts the rows the user is about to confirm; auswahl_loeschen compares its own count with
    // this number.
    return d.anzahl_Saetze(QStringLiteral("select * from starter") + b.text, b.werte);
}

LoeschErgebnis auswahl_loeschen(Tdm &d, int wknr, const Suchfelder &s, int bestaetigt)
{
    const SqlTeil b = auswahl_loeschen_bedingung(d, wknr, s);
    Transaktion t(d);
    if (!t.aktiv())
        return LoeschErgebnis::Fehler;
    // Counted again inside the transaction; if the number no longer equals the confirmed one, the
    // function returns before deleting or committing.
    const QVariant n = d.einzelwert(QStringLiteral("select count(*) from starter") + b.text, b.werte);
    if (!n.isValid())
        return LoeschErgebnis::Fehler;
    if (n.toInt() != bestaetigt)
        return LoeschErgebnis::Geaendert;
    // The delete and the commit both have to succeed for Geloescht.
    if (!d.Execute_SQL(QStringLiteral("delete from starter") + b.text, b.werte) || !t.commit())
        return LoeschErgebnis::Fehler;
    return LoeschErgebnis::Geloescht;
}

bool teilnehmer_zaehlen(Tdm &d, int wknr)
{
    Transaktion t(d);
    if (!t.aktiv())
        return false;
    auto q = d.abfrage(QStringLiteral("select STLOS, count(*) as anzahl from starter where STWKNR = ? group by STLOS"),
                       {wknr});
    if (!q)
        return false;
    QVector<QPair<int, int>> zahlen;
    // All counts are collected, and the query is released below, before any update runs on the
    // same connection.
    while (q->next())
        zahlen.append({q->value(0).toInt(), q->value(1).toInt()});
    q.reset();
    // Only Los values that have participants are updated; a club row with no participants keeps
    // its previous VEANZA.
    for (const auto &[los, anzahl] : zahlen)
        if (!d.Execute_SQL(QStringLiteral("update vereine set VEANZA = ? where VEWKNR = ? and VELOS = ?"),
                           {anzahl, wknr, los}))
            return false;
    return t.commit();
}

// ---- Field activations ------------------------------------------------------------

Feldaktivierung feldaktivierung_lesen(Tdm &d, int wknr)
{
    Feldaktivierung f;
    auto q = d.abfrage(QStringLiteral("select WKFLDJ, WKFLDL, WKFLDP, WKFLDB, WKFLDS from wettkampf where WKWKNR = ?"),
                       {wknr});
    if (q && q->next()) {
        // Any value above 0 counts as on. Without a row, f keeps the defaults of Feldaktivierung.
        f.jahrgang = q->value(0).toInt() > 0;
        f.gewicht = q->value(1).toInt() > 0;
        f.platz = q->value(2).toInt() > 0;
        f.bemerkung = q->value(3).toInt() > 0;
        f.setzplatz = q->value(4).toInt() > 0;
    }
    return f;
}

bool feldaktivierung_schreiben(Tdm &d, int wknr, const Feldaktivierung &f)
{
    const SqlFelder felder = {
        {QStringLiteral("WKFLDJ"), QStringLiteral("N"), bool_zu_text(f.jahrgang)},
        {QStringLiteral("WKFLDL"), QStringLiteral("N"), bool_zu_text(f.gewicht)},
        {QStringLiteral("WKFLDP"), QStringLiteral("N"), bool_zu_text(f.platz)},
        {QStringLiteral("WKFLDB"), QStringLiteral("N"), bool_zu_text(f.bemerkung)},
        {QStringLiteral("WKFLDS"), QStringLiteral("N"), bool_zu_text(f.setzplatz)},
    };
    const SqlTeil set = sql_setliste(felder, 5);
    QVariantList werte = set.werte;
    werte << QVariant(wknr);
    return d.Execute_SQL(QStringLiteral("update wettkampf set ") + set.text + QStringLiteral(" where WKWKNR = ?"),
                         werte);
}

// ---- Start-number dialog -------------------------------------------------------------

int stnr_eingabe_pruefen(Tdm &d, int wknr, const QString &eingabe, int &stnr)
{
    // Needs at least two characters: the number and its check digit.
    const QString text = trim_rechts(eingabe);
    if (text.size() <= 1)
        return 21005;
    if (!ist_ganzzahl(text) || text.toInt() < 0)
        return 21003;
    // "1234" splits into number 123 and check digit 4, and is accepted only if pruefziffer(123)
    // returns 4.
    const QString ohne = text.left(text.size() - 1);
    const int pruef = text.back().unicode() - u'0';
    const qint64 nummer = ohne.toLongLong();
    if (pruefziffer(nummer) != pruef)
        return 31008;
    // The number, without the check digit, has to exist as a participant of this tournament.
    if (d.anzahl_Saetze(QStringLiteral("select * from starter where STWKNR = ? and STSTNR = ?"),
                        {wknr, QVariant(qlonglong(nummer))})
        < 1)
        return 31009;
    // Written only on success, where 0 is returned; every refusal returns a message number and
    // leaves stnr untouched.
    stnr = int(nummer);
    return 0;
}

} // namespace obi
