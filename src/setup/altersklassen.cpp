/*
 * Checks, reads, writes and deletes the age classes of a tournament in table klassen, and builds
 * their weight classes in gew_klassen from the ";"-separated text that a weight table gives.
 * altersklasse_pruefen normalises the edit texts one field code at a time and stops at the first
 * failure, which fehler shows. altersklasse_speichern runs that check for "*". It then opens one
 * Transaktion, checks the name or the row again, writes the row and, when the row is new or its
 * weight table changed, deletes and rewrites the weight classes. Notices that wait for the user
 * are shown before a transaction opens or after its rollback. Every database access goes through
 * dm().
 */
#include "altersklassen.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "core/tabellen.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <climits>

namespace obi {

namespace {

// Column widths: PostgreSQL refuses longer texts, so they are refused here
// with a message instead of failing as a data-access error.
constexpr int kNameLaenge = 20; // AKAKID, GKAKID
constexpr int kGewkLaenge = 10; // GKGEWK
constexpr int kTextLaenge = 255; // AKTEXT

// Both readers select this list and zeile_lesen reads it by column name, so a column added here
// must also be read there.
const QString kSpalten = QStringLiteral("AKAKID, AKGEWT, AKJGMI, AKJGMA, AKMW, AKTEXT, AKKATI, AKGSTI, AKWAZA, "
                                        "AKYUKO, AK2WAZ, AKMSHD, AKRSTR, AKHGTM, AKHTG2");

// Binds a text parameter with the type code "T", the same code the field list in
// altersklasse_speichern gives its text columns.
QVariant text_wert(const QString &text)
{
    return sql_bindwert(text, QStringLiteral("T"));
}

// The length is counted after sql_maskieren, so a text whose visible length fits can still be
// refused if masking makes it longer.
bool passt(const QString &text, int laenge)
{
    // Stored masked: a double quote takes two characters there.
    return sql_maskieren(text).size() <= laenge;
}

// Reads one row of kSpalten by name; toInt and toString turn a NULL column into 0 or an empty
// text.
Altersklasse zeile_lesen(const QSqlQuery &q)
{
    Altersklasse a;
    const auto text = [&](const char *feld) {
        return q.value(QLatin1String(feld)).toString();
    };
    const auto zahl = [&](const char *feld) {
        return q.value(QLatin1String(feld)).toInt();
    };
    a.akid = text("AKAKID");
    a.gewt = text("AKGEWT");
    a.jgmi = zahl("AKJGMI");
    a.jgma = zahl("AKJGMA");
    a.mw = text("AKMW");
    a.text = text("AKTEXT");
    a.kati = zahl("AKKATI");
    a.gsti = zahl("AKGSTI");
    // Any value above 0 counts as set.
    a.ohneWaza = zahl("AKWAZA") > 0;
    a.ohneYuko = zahl("AKYUKO") > 0;
    a.wazaZuIppon = zahl("AK2WAZ") > 0;
    a.mshd = zahl("AKMSHD");
    a.rstr = text("AKRSTR");
    a.hgtm = zahl("AKHGTM");
    a.htg2 = zahl("AKHTG2");
    return a;
}

// Callers return this at once, which is what makes a check stop at its first failure; feld tells
// the window where to put the focus.
AkErgebnis fehler(int meldung, const QString &feld = {})
{
    zeige_meldung(meldung);
    return {meldung, feld};
}

// The hold-down times the scoreboard accepts.
constexpr int kHaltegriffMin = 10;
constexpr int kHaltegriffMax = 60;
// What a new row takes when obitrack.ini gives nothing: the scoreboard's own
// values and "X" (the scoreboard's setting decides), so the form's defaults
// pass its checks.
constexpr int kHaltegriffIppon = 20;
constexpr int kHaltegriffWaza = 10;

// 31065 with the range, so the user knows what to type.
AkErgebnis haltegriff_fehler(const char *feld)
{
    // The range is built from the two constants, so changing them also changes the text the user
    // sees.
    zeige_meldung(31065, QStringLiteral("Erlaubt sind %1 bis %2 Sekunden.").arg(kHaltegriffMin).arg(kHaltegriffMax));
    return {31065, QString::fromLatin1(feld)};
}

// "Empty becomes 0", blanks around the number removed; false when no integer.
bool zahl_feld(QString &text, bool leerIstNull, int &wert)
{
    // The trimmed text, and the "0" put in for empty, are written back into the caller's field
    // even when the check fails.
    text = text.trimmed();
    if (leerIstNull && text.isEmpty())
        text = QStringLiteral("0");
    if (!ist_ganzzahl(text))
        return false;
    wert = text.toInt();
    // The text is rewritten in canonical form: " 007 " is trimmed to "007", read as 7 and stored
    // back as "7", provided ist_ganzzahl accepts it.
    text = QString::number(wert);
    return true;
}

// Empty optional on a read error.
std::optional<bool> name_vergeben(int wk, const QString &akid)
{
    // Compared in upper case: the register finds age classes case-blind, so
    // "u15" beside "U15" could never be told apart there.
    auto q = dm().abfrage(QStringLiteral("select AKAKID from klassen where AKWKNR = ? and ")
                              + dm().sql_gross(QStringLiteral("AKAKID")) + QStringLiteral(" = ?"),
                          {QVariant(wk), text_wert(gross_schreiben(akid))});
    // A failed query is a read error, which callers report as 19902; a query that succeeds says
    // whether any row matches.
    if (!q)
        return std::nullopt;
    return q->next();
}

// The weight table's own check beyond its key: every weight class it gives
// must fit the column and be unique, or the generation would fail.
bool tabelle_schreibbar(const QString &liste)
{
    // Names are compared in masked form and with case kept, so "-60;-60 " counts as a duplicate
    // once the trailing blank is removed, but "-60;-60Kg" does not.
    QSet<QString> namen;
    for (const GewichtsklasseVorlage &g : gewichtsklassen_zerlegen(liste)) {
        const QString n = sql_maskieren(g.name);
        if (n.size() > kGewkLaenge || namen.contains(n))
            return false;
        namen.insert(n);
    }
    return true;
}

// Shown before the write, so no message box waits while the write lock is held.
void hinweise_zeigen(int wk, const QString &akid, const QVector<GewichtsklasseVorlage> &klassen)
{
    // A read error counts as "no participants" here, so notice 3001 is skipped and the write goes
    // ahead.
    if (altersklasse_hat_teilnehmer(wk, akid).value_or(false))
        zeige_meldung(3001);
    // Names without a digit still get written, with weight 0 from gewichtsklasse_zahl; the warning
    // is only a notice.
    for (const GewichtsklasseVorlage &g : klassen)
        if (g.ohneZiffer)
            zeige_text(QStringLiteral("Fehler bei Umsetzung: ") + g.name, QStringLiteral("W"));
}

// Deletes and writes the weight classes; joins the caller's transaction.
bool gewichtsklassen_schreiben(int wk, const QString &akid, const QVector<GewichtsklasseVorlage> &klassen)
{
    // Deleting first makes the rewrite a full replacement. Neither statement rolls back on
    // failure: the caller's transaction must do that.
    if (!dm().Execute_SQL(QStringLiteral("delete from gew_klassen where GKWKNR = ? and GKAKID = ?"),
                          {QVariant(wk), text_wert(akid)}))
        return false;
    for (const GewichtsklasseVorlage &g : klassen) {
        // Each class starts with status 0; sort and weight come from the template that
        // gewichtsklassen_zerlegen built.
        if (!dm().Execute_SQL(
                QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSTAT, GKSORT, "
                               "GKGEWN) values (?, ?, ?, 0, ?, ?)"),
                {QVariant(wk), text_wert(akid), text_wert(g.name), QVariant(g.sort), QVariant(g.gewicht)}))
            return false;
    }
    return true;
}

// Reads the description of the weight-table key from tabpos for firm '000'. A missing row or a
// read error gives an empty text, which produces no weight classes.
QString gewichtstabelle_text(const QString &gewt)
{
    const SqlTeil tab = tabname_gleich(dm(), QStringLiteral("TPTAB"), QStringLiteral("Gewichtsklassen"));
    auto q = dm().abfrage(QStringLiteral("select TPBEZ from tabpos where TPFIRM = '000' and ") + tab.text
                              + QStringLiteral(" and TPKEY = ?"),
                          tab.werte + QVariantList {gewt});
    if (q && q->next())
        return q->value(0).toString();
    return {};
}

} // namespace

// ---- Fields ----------------------------------------------------------------

AltersklasseEingabe altersklasse_eingabe(const Altersklasse &a)
{
    // The descriptions gewtBez and rstrBez stay empty here; altersklasse_feldtexte or a check
    // fills them.
    AltersklasseEingabe e;
    e.akid = a.akid;
    e.mw = a.mw;
    e.gewt = a.gewt;
    e.jgmi = QString::number(a.jgmi);
    e.jgma = QString::number(a.jgma);
    e.kati = QString::number(a.kati);
    e.gsti = QString::number(a.gsti);
    e.mshd = QString::number(a.mshd);
    e.rstr = a.rstr;
    e.hgtm = QString::number(a.hgtm);
    e.htg2 = QString::number(a.htg2);
    e.text = a.text;
    e.ohneWaza = a.ohneWaza;
    e.ohneYuko = a.ohneYuko;
    e.wazaZuIppon = a.wazaZuIppon;
    return e;
}

AltersklasseEingabe altersklasse_neu_eingabe()
{
    // The defaults of Altersklasse give hgtm "0", which is what lets altersklasse_vorgaben fill a
    // new row.
    return altersklasse_eingabe(Altersklasse {});
}

void altersklasse_vorgaben(AltersklasseEingabe &e)
{
    // A row whose hold-down time already holds a positive number keeps every value; only rows such
    // as a new one with "0" get the defaults.
    if (nur_ziffern(e.hgtm) > 0)
        return;
    // Takes only the digits of the INI value, so a missing key leaves its field unchanged unless
    // its digits give a number above 0.
    const auto wert = [](const char *sektion, const char *schluessel) {
        return nur_ziffern(ini_lesen(QLatin1String(sektion), QLatin1String(schluessel)));
    };
    if (const qint64 w = wert("anzeige", "haltegr_ippon"); w > 0)
        e.hgtm = QString::number(w);
    if (const qint64 w = wert("anzeige", "haltegr_waza"); w > 0)
        e.htg2 = QString::number(w);
    if (const qint64 w = wert("control", "Max_Shido"); w > 0)
        e.mshd = QString::number(w);
    if (const qint64 w = wert("sieger", "strafen"); w > 0)
        e.rstr = QString::number(w);
    // The three flags are always overwritten: any INI value other than 1, including a missing key,
    // clears them.
    e.ohneWaza = wert("control", "ohne_waza") == 1;
    e.ohneYuko = wert("control", "ohne_yuko") == 1;
    e.wazaZuIppon = wert("control", "waza2ippon") == 1;
    if (nur_ziffern(e.hgtm) <= 0)
        e.hgtm = QString::number(kHaltegriffIppon);
    // The waza-ari hold-down time never exceeds the ippon time: with an INI ippon of 25 and no
    // waza key it becomes min(10, 25) = 10; with an ippon of 8 it becomes 8.
    if (nur_ziffern(e.htg2) <= 0)
        e.htg2 = QString::number(std::min<qint64>(kHaltegriffWaza, nur_ziffern(e.hgtm)));
    // The blank relevance of a new row counts as empty after right-trimming, so it becomes "X".
    if (trim_rechts(e.rstr).isEmpty())
        e.rstr = QStringLiteral("X");
}

void altersklasse_feldtexte(AltersklasseEingabe &e)
{
    // tabsatz() holds the record that the last successful get_tabsatz found, so it must be read
    // right after that call. An unknown key gives an empty description.
    e.gewtBez
        = dm().get_tabsatz(QStringLiteral("Gewichtsklassen"), e.gewt) ? dm().tabsatz().tab_bezeichnung : QString();
    e.rstrBez = dm().get_tabsatz(QStringLiteral("Strafen"), e.rstr) ? dm().tabsatz().tab_bezeichnung : QString();
}

QString altersklasse_feldcode(const QString &objektname)
{
    // The four blanks make mid(3, 4) safe for short names: "edtMW" becomes "edtMW    ", its four
    // characters from index 3 are "MW  ", and trimming gives "MW".
    return trim_rechts(QString(objektname + QStringLiteral("    ")).mid(3, 4));
}

AkErgebnis altersklasse_pruefen(AltersklasseEingabe &e, const QString &code, bool neu, int wk)
{
    // With "*", every block below runs in the order written. With one code, only its block runs,
    // and it relies on values that other fields hold unchecked.
    const bool alle = code == QStringLiteral("*");
    auto gilt = [&](const char *c) {
        return alle || code == QLatin1String(c);
    };
    // zahl is reused by each numeric block; JGMA reads the value from its own zahl_feld call.
    int zahl = 0;

    if (gilt("AKID")) {
        const QString f = QStringLiteral("AKID");
        e.akid = trim_rechts(e.akid);
        // For a new row the name is looked up before the empty and length checks run.
        if (neu) {
            const std::optional<bool> vergeben = name_vergeben(wk, e.akid);
            if (!vergeben)
                return fehler(19902, f);
            if (*vergeben)
                return fehler(18001, f);
        }
        if (e.akid.isEmpty())
            return fehler(21001, f);
        if (!passt(e.akid, kNameLaenge))
            return fehler(21005, f);
    }
    if (gilt("MW")) {
        // Sex is upper-cased first, so "w" is accepted and stored as "W".
        e.mw = gross_schreiben(e.mw);
        if (e.mw != QStringLiteral("M") && e.mw != QStringLiteral("W"))
            return fehler(21005, QStringLiteral("MW"));
    }
    if (gilt("GEWT")) {
        // The description is cleared on failure so the window shows no stale text beside an
        // unknown key.
        if (!dm().get_tabsatz(QStringLiteral("Gewichtsklassen"), e.gewt)) {
            e.gewtBez.clear();
            return fehler(31001, QStringLiteral("GEWT"));
        }
        // The key is replaced by the one the lookup table returns, and the table's description
        // becomes the field text.
        e.gewt = dm().tabsatz().tab_schluessel;
        e.gewtBez = dm().tabsatz().tab_bezeichnung;
        // The key may exist and still be refused when its class names would break the generation
        // (too long or duplicate).
        if (!tabelle_schreibbar(e.gewtBez))
            return fehler(31001, QStringLiteral("GEWT"));
    }
    if (gilt("JGMI") && !zahl_feld(e.jgmi, false, zahl))
        return fehler(21004, QStringLiteral("JGMI"));
    if (gilt("JGMA")) {
        if (!zahl_feld(e.jgma, false, zahl))
            return fehler(21004, QStringLiteral("JGMA"));
        // A copy of jgmi is parsed, so checking JGMA alone rewrites the JGMI text only when the
        // years are swapped. If JGMI is no number, nothing is swapped.
        int aeltester = 0;
        QString jgmi = e.jgmi;
        // Years given the wrong way round are swapped with notice 301, not refused: JGMI "2012"
        // and JGMA "2008" become "2008" and "2012".
        if (zahl_feld(jgmi, false, aeltester) && zahl < aeltester) {
            e.jgmi = QString::number(zahl);
            e.jgma = QString::number(aeltester);
            zeige_meldung(301);
        }
    }
    // Negative times would run the scoreboard clock backwards.
    if (gilt("KATI")) {
        if (!zahl_feld(e.kati, true, zahl))
            return fehler(21004, QStringLiteral("KATI"));
        if (zahl < 0)
            return fehler(21005, QStringLiteral("KATI"));
    }
    if (gilt("GSTI")) {
        if (!zahl_feld(e.gsti, true, zahl))
            return fehler(21004, QStringLiteral("GSTI"));
        if (zahl < 0)
            return fehler(21005, QStringLiteral("GSTI"));
    }
    if (gilt("MSHD")) {
        if (!zahl_feld(e.mshd, true, zahl))
            return fehler(21004, QStringLiteral("MSHD"));
        // An empty field becomes 0 and is therefore refused with 31063, like 1 or 10.
        if (zahl < 2 || zahl > 9)
            return fehler(31063, QStringLiteral("MSHD"));
    }
    if (gilt("RSTR")) {
        if (!dm().get_tabsatz(QStringLiteral("Strafen"), e.rstr)) {
            e.rstrBez.clear();
            return fehler(31064, QStringLiteral("RSTR"));
        }
        e.rstr = dm().tabsatz().tab_schluessel;
        e.rstrBez = dm().tabsatz().tab_bezeichnung;
    }
    // Empty becomes 0 and falls outside 10 to 60, so the ippon hold-down time cannot be left
    // empty.
    if (gilt("HGTM")) {
        if (!zahl_feld(e.hgtm, true, zahl))
            return fehler(21004, QStringLiteral("HGTM"));
        if (zahl < kHaltegriffMin || zahl > kHaltegriffMax)
            return haltegriff_fehler("HGTM");
    }
    if (gilt("HTG2")) {
        int eingegeben = 0;
        if (!zahl_feld(e.htg2, true, eingegeben))
            return fehler(21004, QStringLiteral("HTG2"));
        // The ippon time is read from the text in e.hgtm, which a single-field "HTG2" check leaves
        // unvalidated.
        const qint64 ippon = nur_ziffern(e.hgtm);
        // With an ippon time of 20: an entry of 25 is replaced by "20" with notice 3015 and passes
        // the range check; an entry of 0 is replaced by "20" but fails; an entry of 5 stays and
        // fails.
        if (ippon > 0 && (eingegeben == 0 || eingegeben > ippon)) {
            e.htg2 = QString::number(ippon);
            zeige_meldung(3015);
        }
        // The value as entered decides: an entered 0 is replaced and still
        // refused once, so the user sees what was put in its place.
        if (eingegeben < kHaltegriffMin || eingegeben > kHaltegriffMax)
            return haltegriff_fehler("HTG2");
    }
    if (gilt("TEXT")) {
        e.text = trim_rechts(e.text);
        if (!passt(e.text, kTextLaenge))
            return fehler(21005, QStringLiteral("TEXT"));
    }
    // An empty result has message 0, which ok() reports as success.
    return {};
}

// ---- Weight classes ----------------------------------------------------------

int gewichtsklasse_zahl(const QString &name)
{
    // A "+" wins over any digits: "+100" gives 999, not 100.
    if (name.contains(u'+'))
        return 999;
    const qint64 z = nur_ziffern(name);
    // nur_ziffern returns a qint64, so a long run of digits is capped at INT_MAX instead of
    // overflowing the int.
    return z > INT_MAX ? INT_MAX : int(z);
}

QVector<GewichtsklasseVorlage> gewichtsklassen_zerlegen(const QString &liste)
{
    QVector<GewichtsklasseVorlage> klassen;
    // split keeps the piece after the last ";" and the empty ones, which are skipped.
    for (const QString &stueck : liste.split(u';')) {
        const QString name = trim_rechts(stueck);
        if (name.isEmpty())
            continue;
        GewichtsklasseVorlage g;
        g.name = name;
        // Sort numbers count only the kept pieces: "-60;;-66;" gives -60 with 1 and -66 with 2.
        g.sort = int(klassen.size()) + 1;
        g.gewicht = gewichtsklasse_zahl(name);
        bool ziffer = false;
        // Only ASCII 0 to 9 count as digits for the warning.
        for (const QChar c : name)
            ziffer = ziffer || (c >= u'0' && c <= u'9');
        g.ohneZiffer = !ziffer;
        klassen.append(g);
    }
    return klassen;
}

bool anlegen_gewichtsklassen(int wk, const QString &akid, const QString &liste)
{
    const QVector<GewichtsklasseVorlage> klassen = gewichtsklassen_zerlegen(liste);
    // The notices come before the transaction opens, so no box waits while the lock is held.
    hinweise_zeigen(wk, akid, klassen);
    Transaktion t(dm());
    // Any failure, including a failed commit, is followed by a rollback and a single 19902.
    if (!t.aktiv() || !gewichtsklassen_schreiben(wk, akid, klassen) || !t.commit()) {
        t.rollback();
        zeige_meldung(19902);
        return false;
    }
    return true;
}

// ---- Reading -------------------------------------------------------------------

std::optional<QVector<Altersklasse>> altersklassen_lesen(int wk)
{
    auto q = dm().abfrage(QStringLiteral("select ") + kSpalten
                              + QStringLiteral(" from klassen where AKWKNR = ? order by AKAKID"),
                          {QVariant(wk)});
    if (!q)
        return std::nullopt;
    QVector<Altersklasse> liste;
    // Rows arrive ordered by AKAKID and are appended in that order.
    while (q->next())
        liste.append(zeile_lesen(*q));
    return liste;
}

std::optional<Altersklasse> altersklasse_lesen(int wk, const QString &akid)
{
    auto q = dm().abfrage(QStringLiteral("select ") + kSpalten
                              + QStringLiteral(" from klassen where AKWKNR = ? and AKAKID = ?"),
                          {QVariant(wk), text_wert(akid)});
    // A read error and a missing row both give an empty optional; altersklasse_speichern treats
    // both as 9901.
    if (!q || !q->next())
        return std::nullopt;
    return zeile_lesen(*q);
}

std::optional<QVector<GewichtsklasseZeile>> gewichtsklassen_lesen(int wk, const QString &akid)
{
    // The subquery counts, for each weight class, the starters of the same tournament, age class
    // and weight class.
    QString sql = QStringLiteral("select g.GKAKID, g.GKGEWK, g.GKSORT, g.GKGEWN, "
                                 "(select count(*) from starter s where s.STWKNR = g.GKWKNR and s.STAKID = g.GKAKID "
                                 "and s.STGEWK = g.GKGEWK) as ANZAHL "
                                 "from gew_klassen g where g.GKWKNR = ?");
    QVariantList werte {wk};
    // With an empty akid there is no age-class condition, so every weight class of the tournament
    // is read.
    if (!akid.isEmpty()) {
        sql += QStringLiteral(" and g.GKAKID = ?");
        werte << text_wert(akid);
    }
    sql += QStringLiteral(" order by g.GKAKID, g.GKSORT, g.GKGEWK");
    auto q = dm().abfrage(sql, werte);
    if (!q)
        return std::nullopt;
    QVector<GewichtsklasseZeile> liste;
    while (q->next()) {
        GewichtsklasseZeile z;
        z.akid = q->value(0).toString();
        z.gewk = q->value(1).toString();
        z.sort = q->value(2).toInt();
        z.gewicht = q->value(3).toInt();
        z.teilnehmer = q->value(4).toInt();
        liste.append(z);
    }
    return liste;
}

std::optional<bool> altersklasse_hat_teilnehmer(int wk, const QString &akid)
{
    auto q = dm().abfrage(QStringLiteral("select STSTNR from starter where STWKNR = ? and STAKID = ?"),
                          {QVariant(wk), text_wert(akid)});
    if (!q)
        return std::nullopt;
    // Any one matching starter is enough; the rows themselves are not read.
    return q->next();
}

// ---- Writing -------------------------------------------------------------------

AkErgebnis altersklasse_speichern(AltersklasseEingabe &e, bool neu, int wk)
{
    // The full check writes its normalised values into e before anything is stored, and a failure
    // is returned with its message already shown.
    const AkErgebnis pruefung = altersklasse_pruefen(e, QStringLiteral("*"), neu, wk);
    if (!pruefung.ok())
        return pruefung;

    // The weight table as stored: only a new row or a changed table
    // regenerates the weight classes, so remarks and rules can be changed
    // without touching classes that lists already use.
    QString gewtVorher;
    // This read before the transaction only decides whether the notices are shown; the decision to
    // regenerate is made again under the lock.
    if (!neu) {
        const std::optional<Altersklasse> alt = altersklasse_lesen(wk, e.akid);
        if (!alt)
            return fehler(9901);
        gewtVorher = alt->gewt;
    }
    // The classes come from the table text read now, before the transaction opens, and are used
    // for the write below.
    const QVector<GewichtsklasseVorlage> klassen = gewichtsklassen_zerlegen(gewichtstabelle_text(e.gewt));
    bool erzeugen = neu || trim_rechts(gewtVorher) != trim_rechts(e.gewt);
    if (erzeugen)
        hinweise_zeigen(wk, e.akid, klassen);

    Transaktion t(dm());
    // Messages only after the rollback, so no box waits while the write lock is held.
    const auto abbruch = [&t](int meldung, const QString &feld = {}) {
        t.rollback();
        return fehler(meldung, feld);
    };
    if (!t.aktiv())
        return abbruch(19902);
    if (neu) {
        // Another copy may have created the name since the check.
        const std::optional<bool> vergeben = name_vergeben(wk, e.akid);
        if (!vergeben)
            return abbruch(19902);
        if (*vergeben)
            return abbruch(18001, QStringLiteral("AKID"));
    } else {
        const std::optional<Altersklasse> alt = altersklasse_lesen(wk, e.akid);
        // Deleted by another copy meanwhile: an update would change nothing
        // and still look successful.
        if (!alt)
            return abbruch(9901);
        // If the stored table changed meanwhile, the classes are regenerated even though their
        // notices were not shown.
        erzeugen = erzeugen || trim_rechts(alt->gewt) != trim_rechts(e.gewt);
    }

    const QString art = QStringLiteral("T");
    const QString zahl = QStringLiteral("I");
    // Flags are stored as "1" or "0"; zeile_lesen reads any value above 0 as set.
    const auto schalter = [](bool b) {
        return b ? QStringLiteral("1") : QStringLiteral("0");
    };
    // AKWKNR and AKAKID stand last: the insert uses all 16 fields, the update's set list is built
    // with 14, and the where clause binds the key instead.
    const SqlFelder felder {
        {QStringLiteral("AKGEWT"), art, e.gewt},
        {QStringLiteral("AKJGMI"), zahl, e.jgmi},
        {QStringLiteral("AKJGMA"), zahl, e.jgma},
        {QStringLiteral("AKTEXT"), art, e.text},
        {QStringLiteral("AKMW"), art, e.mw},
        {QStringLiteral("AKKATI"), zahl, e.kati},
        {QStringLiteral("AKGSTI"), zahl, e.gsti},
        {QStringLiteral("AKWAZA"), zahl, schalter(e.ohneWaza)},
        {QStringLiteral("AKYUKO"), zahl, schalter(e.ohneYuko)},
        {QStringLiteral("AK2WAZ"), zahl, schalter(e.wazaZuIppon)},
        {QStringLiteral("AKMSHD"), zahl, e.mshd},
        {QStringLiteral("AKRSTR"), art, e.rstr},
        {QStringLiteral("AKHGTM"), zahl, e.hgtm},
        {QStringLiteral("AKHTG2"), zahl, e.htg2},
        {QStringLiteral("AKWKNR"), zahl, QString::number(wk)},
        {QStringLiteral("AKAKID"), art, e.akid},
    };
    bool ok = false;
    if (neu) {
        const SqlTeil liste = sql_einfuegeliste(felder, 16);
        ok = dm().Execute_SQL(QStringLiteral("insert into klassen") + liste.text, liste.werte);
    } else {
        SqlTeil teil = sql_setliste(felder, 14);
        teil.werte << QVariant(wk) << text_wert(e.akid);
        ok = dm().Execute_SQL(QStringLiteral("update klassen set ") + teil.text
                                  + QStringLiteral(" where AKWKNR = ? and AKAKID = ?"),
                              teil.werte);
    }
    // The weight classes are written only after the row itself succeeded, inside the same
    // transaction, so a failure in either rolls back both.
    if (ok && erzeugen)
        ok = gewichtsklassen_schreiben(wk, e.akid, klassen);
    if (!ok || !t.commit())
        return abbruch(19902);
    return {};
}

bool altersklasse_loeschen_moeglich(int wk, const QString &akid)
{
    // This check runs without a lock; altersklasse_loeschen repeats it inside its transaction.
    const std::optional<bool> teilnehmer = altersklasse_hat_teilnehmer(wk, akid);
    if (!teilnehmer) {
        zeige_meldung(19902);
        return false;
    }
    if (*teilnehmer) {
        zeige_meldung(18002);
        return false;
    }
    return true;
}

AkErgebnis altersklasse_loeschen(int wk, const QString &akid)
{
    // Check and delete under one lock, so no participant can be given this
    // age class in between.
    Transaktion t(dm());
    const auto abbruch = [&t](int meldung) {
        t.rollback();
        return fehler(meldung);
    };
    if (!t.aktiv())
        return abbruch(19902);
    const std::optional<bool> teilnehmer = altersklasse_hat_teilnehmer(wk, akid);
    if (!teilnehmer)
        return abbruch(19902);
    if (*teilnehmer)
        return abbruch(18002);
    // The && chain stops at the first failed statement, and the commit runs only after both
    // deletes succeed.
    const bool ok = dm().Execute_SQL(QStringLiteral("delete from klassen where AKWKNR = ? and AKAKID = ?"),
                                     {QVariant(wk), text_wert(akid)})
        && dm().Execute_SQL(QStringLiteral("delete from gew_klassen where GKWKNR = ? and GKAKID = ?"),
                            {QVariant(wk), text_wert(akid)})
        && t.commit();
    if (!ok)
        return abbruch(19902);
    return {};
}

} // namespace obi
