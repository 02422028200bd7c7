/*
 * Distributes the starters of an age class over its weight classes. It reads the classes and their
 * starters, moves starters between classes, and creates extra classes whose sort numbers lie above
 * kSortZusatzklassen. It can also discard the extra classes again and repair starters whose class
 * does not exist. Names go through gespeichert before they meet the database, so they are compared
 * in stored form. Writes run in a Transaktion and, on failure, roll back and show 19902; every
 * message is shown by these functions themselves.
 */
#include "einteilung.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace obi {

namespace {

constexpr int kMaxLaengeGewk = 10; // gew_klassen.GKGEWK, starter.STGEWK

// Names reach the database only in their stored form (quotes as accents).
QString gespeichert(const QString &text)
{
    // Trailing blanks are removed before masking, so "-60 " and "-60" name the same class.
    return sql_maskieren(trim_rechts(text));
}

bool gewk_vorhanden(int wk, const QString &ak, const QString &gewk)
{
    return dm().anzahl_Saetze(QStringLiteral("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? "
                                             "and GKGEWK = ?"),
                              {wk, gespeichert(ak), gespeichert(gewk)})
        > 0;
}

int hoechste_sortierung(int wk, const QString &ak)
{
    // max() gives NULL when the age class has no classes, which counts as 0.
    const QVariant v = dm().einzelwert(
        QStringLiteral("select max(GKSORT) from gew_klassen where GKWKNR = ? and GKAKID = ?"), {wk, gespeichert(ak)});
    const int hoechste = v.isNull() ? 0 : v.toInt();
    // The floor at kSortZusatzklassen means the first extra class gets sort kSortZusatzklassen + 1
    // however low the base sorts are.
    return std::max(hoechste, kSortZusatzklassen);
}

// The moves of starter_umsetzen, inside the caller's transaction.
bool umsetzen_in_transaktion(int wk, const QString &ak, const QString &von, const QString &nach,
                             const QVector<int> &stnrs)
{
    // The where clause also requires the old class and age class, so a starter that is no longer
    // in von stays where it is.
    const QString sql = QStringLiteral("update starter set STGEWK = ? where STWKNR = ? and STSTNR = ? "
                                       "and STAKID = ? and STGEWK = ?");
    for (const int stnr : stnrs)
        if (!dm().Execute_SQL(sql, {nach, wk, stnr, ak, von}))
            return false;
    return true;
}

} // namespace

// ---- Reading ---------------------------------------------------------------

std::optional<QStringList> einteilung_altersklassen(int wk)
{
    return dm().textspalte(QStringLiteral("select AKAKID from klassen where AKWKNR = ? order by AKAKID"), {wk});
}

std::optional<QStringList> einteilung_gewichtsklassen(int wk, const QString &ak)
{
    return dm().textspalte(
        QStringLiteral("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? order by GKSORT, GKGEWK"),
        {wk, gespeichert(ak)});
}

std::optional<QVector<EinteilungStarter>> einteilung_starter(int wk, const QString &ak, const QString &gewk)
{
    // Only starters whose club row (same tournament and lot) exists are listed, ordered by weight
    // and then number.
    auto q = dm().abfrage(QStringLiteral("select s.STSTNR, s.STGEWN, s.STNAME, s.STVNAM, s.STJG, v.VENAME, v.VEVERB "
                                         "from starter s, vereine v where s.STWKNR = ? and s.STWKNR = v.VEWKNR "
                                         "and s.STLOS = v.VELOS and s.STAKID = ? and s.STGEWK = ? "
                                         "order by s.STGEWN, s.STSTNR"),
                          {wk, gespeichert(ak), gespeichert(gewk)});
    if (!q)
        return std::nullopt;
    QVector<EinteilungStarter> liste;
    while (q->next()) {
        EinteilungStarter s;
        s.stnr = q->value(0).toInt();
        s.gewicht = q->value(1).toDouble();
        s.name = q->value(2).toString();
        s.vorname = q->value(3).toString();
        s.jahrgang = q->value(4).toInt();
        s.verein = q->value(5).toString();
        s.verband = q->value(6).toString();
        liste << s;
    }
    return liste;
}

int anzahl_basisklassen(int wk, const QString &ak)
{
    // Base classes are those with a sort below kSortZusatzklassen; extra classes are not counted.
    return dm().anzahl_Saetze(
        QStringLiteral("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? and GKSORT < ?"),
        {wk, gespeichert(ak), kSortZusatzklassen});
}

bool einteilung_moeglich(int wk, const QString &ak)
{
    // More than one base class refuses the distribution with 31053; none or one allows it.
    if (anzahl_basisklassen(wk, ak) > 1) {
        zeige_meldung(31053);
        return false;
    }
    return true;
}

// ---- Moving ------------------------------------------------------------------

bool starter_umsetzen(int wk, const QString &ak, const QString &von, const QString &nach, const QVector<int> &stnrs)
{
    const QString quelle = gespeichert(von);
    const QString ziel = gespeichert(nach);
    // The comparison uses the stored forms, so moving to the same class spelt with trailing blanks
    // is refused too.
    if (quelle.isEmpty() || quelle == ziel) {
        zeige_meldung(31037);
        return false;
    }
    // Nothing to move counts as success and opens no transaction.
    if (stnrs.isEmpty())
        return true;
    if (!gewk_vorhanden(wk, ak, ziel)) {
        zeige_meldung(31003);
        return false;
    }
    Transaktion t(dm());
    if (!t.aktiv() || !umsetzen_in_transaktion(wk, gespeichert(ak), quelle, ziel, stnrs) || !t.commit()) {
        t.rollback();
        zeige_meldung(19902);
        return false;
    }
    return true;
}

// ---- New class -------------------------------------------------------------

QString gewichtsvorschlag(double schwerstes_gewicht)
{
    // Subtracting 0.49 before rounding turns most weights downward: 66.3 and 66.5 give "-66Kg",
    // 67.0 gives "-67Kg", and 66.99 gives 66.5, which llround rounds up to 67.
    const long long grenze = std::llround(schwerstes_gewicht - 0.49);
    return u'-' + QString::number(grenze) + QStringLiteral("Kg");
}

QString vorschlag_gewk(int wk, const QString &ak, const QString &fester_vorschlag)
{
    QString prefix = trim_rechts(ini_lesen(QStringLiteral("programm"), QStringLiteral("prefix_pool")));
    // A fixed suggestion is used only when no pool prefix is configured; a configured prefix
    // always produces a numbered name.
    if (!trim_rechts(fester_vorschlag).isEmpty() && prefix.isEmpty())
        return fester_vorschlag;
    if (prefix.isEmpty())
        prefix = QStringLiteral("P");
    // Numbering continues after the extra classes: with the highest sort at kSortZusatzklassen +
    // 2, n starts at 2 and the first name tried is "P3"; with no extra classes, it is "P1".
    int n = hoechste_sortierung(wk, ak) - kSortZusatzklassen;
    QString name;
    do {
        ++n;
        name = prefix + QString::number(n);
    } while (gewk_vorhanden(wk, ak, name));
    return name;
}

std::optional<QString> gewk_anlegen(int wk, const QString &ak, const QString &name, const QString &von,
                                    const QVector<int> &stnrs)
{
    const QString gewk = gespeichert(name);
    if (gewk.isEmpty()) {
        zeige_meldung(21001);
        return std::nullopt;
    }
    if (gewk.size() > kMaxLaengeGewk) {
        zeige_meldung(21005);
        return std::nullopt;
    }
    const QString akid = gespeichert(ak);
    // Starters can only be moved when a source class is given.
    if (!stnrs.isEmpty() && trim_rechts(von).isEmpty()) {
        zeige_meldung(31037);
        return std::nullopt;
    }

    Transaktion t(dm());
    if (!t.aktiv()) {
        zeige_meldung(19902);
        return std::nullopt;
    }
    // Checked inside the transaction so two copies cannot both create it.
    if (gewk_vorhanden(wk, akid, gewk)) {
        t.rollback();
        zeige_meldung(31036);
        return std::nullopt;
    }
    const bool ok
        = dm().Execute_SQL(QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSTAT, GKSORT, GKGEWN) "
                                          "values (?, ?, ?, 0, ?, ?)"),
                           {wk, akid, gewk, hoechste_sortierung(wk, akid) + 1, kGewichtZusatzklasse})
        && umsetzen_in_transaktion(wk, akid, gespeichert(von), gewk, stnrs) && t.commit();
    if (!ok) {
        t.rollback();
        zeige_meldung(19902);
        return std::nullopt;
    }
    return gewk;
}

// ---- Discarding ----------------------------------------------------------------

bool einteilung_verwerfen(int wk, const QString &ak)
{
    const QString akid = gespeichert(ak);
    // Exactly one base class is required, since every starter is put back into it.
    if (anzahl_basisklassen(wk, akid) != 1) {
        zeige_meldung(31038);
        return false;
    }
    // The question is asked before the transaction opens, so no lock is held while it waits.
    if (!frage_ok(QStringLiteral("Einteilung wirklich verwerfen ?")))
        return false;

    Transaktion t(dm());
    // The base class is read inside the transaction; if it is missing, the chain below fails and
    // 19902 is shown.
    const QVariant basis = dm().einzelwert(
        QStringLiteral("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? and GKSORT < ?"),
        {wk, akid, kSortZusatzklassen});
    // The lists of the removed classes go with them, so a class created later
    // under the same name does not inherit their bouts.
    const QString zusatzklassen
        = QStringLiteral("(select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? and GKSORT >= ?)");
    // The values fill the outer tournament and age class first, then the subquery's tournament,
    // age class and sort limit.
    const QVariantList werte {wk, akid, wk, akid, kSortZusatzklassen};
    // Protocols and lists are deleted before the classes because their subquery finds the extra
    // classes in gew_klassen. Afterwards every starter of the age class goes back to the base
    // class with an empty STPLTZ.
    const bool ok = t.aktiv() && basis.isValid() && !basis.isNull()
        && dm().Execute_SQL(QStringLiteral("delete from wk_protokoll where WPWKNR = ? and WPAKID = ? and WPGEWK in ")
                                + zusatzklassen,
                            werte)
        && dm().Execute_SQL(QStringLiteral("delete from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK in ")
                                + zusatzklassen,
                            werte)
        && dm().Execute_SQL(QStringLiteral("delete from gew_klassen where GKWKNR = ? and GKAKID = ? and GKSORT >= ?"),
                            {wk, akid, kSortZusatzklassen})
        && dm().Execute_SQL(
            QStringLiteral("update starter set STGEWK = ?, STPLTZ = '' where STWKNR = ? and STAKID = ?"),
            {basis.toString(), wk, akid})
        && t.commit();
    if (!ok) {
        t.rollback();
        zeige_meldung(19902);
        return false;
    }
    return true;
}

// ---- Repair ------------------------------------------------------------------------

std::optional<QStringList> ungueltige_gewichtsklassen(int wk, const QString &ak)
{
    // Only the classes of this age class count: a name that exists in another
    // age class is still invalid here.
    return dm().textspalte(QStringLiteral("select distinct STGEWK from starter where STWKNR = ? and STAKID = ? "
                                          "and STGEWK not in (select GKGEWK from gew_klassen "
                                          "where GKWKNR = ? and GKAKID = ?) order by STGEWK"),
                           {wk, gespeichert(ak), wk, gespeichert(ak)});
}

int anzahl_starter_gewk(int wk, const QString &ak, const QString &gewk)
{
    // gewk is bound as given, without gespeichert.
    return dm().anzahl_Saetze(
        QStringLiteral("select STSTNR from starter where STWKNR = ? and STAKID = ? and STGEWK = ?"),
        {wk, gespeichert(ak), gewk});
}

GewkPruefung pruefe_gewklasse(int wk, const QString &ak, const QString &text)
{
    GewkPruefung r;
    // The typed text is matched in stored form and upper case against the upper-cased column.
    r.filter = gross_schreiben(gespeichert(text));
    const QString akid = gespeichert(ak);
    const QString basis = QStringLiteral("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? and ")
        + dm().sql_gross(QStringLiteral("GKGEWK"));
    QStringList treffer;
    // A failed query leaves treffer empty, which ends in message 31003.
    const auto lesen = [&](const QString &bedingung, const QString &wert) {
        treffer.clear();
        if (auto q = dm().abfrage(basis + bedingung + QStringLiteral(" order by GKSORT"), {wk, akid, wert}))
            while (q->next())
                treffer << q->value(0).toString();
    };
    lesen(QStringLiteral(" = ?"), r.filter);
    // The exact match is tried first; if it does not give exactly one class, a substring search
    // follows. For example, "60" can then match both "-60" and "+60" and give Mehrere.
    if (treffer.size() != 1)
        lesen(QStringLiteral(" like ?"), u'%' + r.filter + u'%');
    if (treffer.size() == 1) {
        r.art = GewkPruefung::Art::Eindeutig;
        r.klasse = treffer.first();
    } else if (treffer.size() > 1) {
        r.art = GewkPruefung::Art::Mehrere;
    } else {
        // No match keeps r.art at its default and leaves r.klasse empty.
        zeige_meldung(31003);
    }
    return r;
}

int umsetzen_gewklasse(int wk, const QString &ak, const QString &alt, const QString &neu)
{
    const QString akid = gespeichert(ak);
    if (!gewk_vorhanden(wk, akid, neu)) {
        zeige_meldung(31003);
        return -1;
    }
    Transaktion t(dm());
    // alt is bound as given, matching the raw STGEWK values that ungueltige_gewichtsklassen
    // returns; when none are left, 9901 is shown.
    const int anzahl = anzahl_starter_gewk(wk, akid, alt);
    if (anzahl == 0) {
        t.rollback();
        zeige_meldung(9901);
        return -1;
    }
    const bool ok = t.aktiv()
        && dm().Execute_SQL(QStringLiteral("update starter set STGEWK = ? where STWKNR = ? and STAKID = ? "
                                           "and STGEWK = ?"),
                            {gespeichert(neu), wk, akid, alt})
        && t.commit();
    if (!ok) {
        t.rollback();
        zeige_meldung(19902);
        return -1;
    }
    // On success the result is the number of starters counted before the update; -1 means refused
    // or failed.
    return anzahl;
}

} // namespace obi
