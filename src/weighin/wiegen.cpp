/*
 * Implements the weigh-in checks and storage against the database, with no window of its own.
 * waage_pruefen runs the field checks in the order AK, NAME, VNAM, JG, VERN; the club check hands
 * over to finden_verein. finden_verein tries the lot number, then the tournament's clubs, then the
 * master club list, then the Vereinswahl choices, then a question, and finally the quick entry.
 * Typed texts go through vergleichsform and stored columns through d.sql_gross, so both sides are
 * compared in the same form. update_stnr is meant to be called first without umsetzen; it answers
 * kInFremderListe when a move needs the operator's consent, and the caller then calls it again
 * with umsetzen set.
 */
#include "wiegen.h"

#include "barcode.h"

#include "competition/kampf.h"
#include "competition/positionen.h"
#include "competition/streichung.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "core/namensfolge.h"

#include <QSqlQuery>

#include <cmath>

namespace obi {

namespace {

// Stored texts are masked and compared in upper case; a typed text is
// brought into the same form.
QString vergleichsform(const QString &text)
{
    // Trailing blanks are cut before masking and upper-casing, so "Judo  " and "Judo" give the
    // same key.
    return gross_schreiben(sql_maskieren(trim_rechts(text)));
}

// A lot is a positive integer once trailing blanks are cut, so the default "0" and an empty text
// both count as no club of the tournament.
bool ist_los(const QString &los)
{
    const QString t = trim_rechts(los);
    return ist_ganzzahl(t) && t.toInt() > 0;
}

// Gives nothing only when the query fails; a query without rows gives an empty list, so callers
// can tell "not found" from a read error. The query must return lot, name and federation as its
// first three columns, in that order.
std::optional<QVector<Vereinstreffer>> treffer_lesen(Tdm &d, const QString &sql, const QVariantList &werte)
{
    auto q = d.abfrage(sql, werte);
    if (!q)
        return std::nullopt;
    QVector<Vereinstreffer> liste;
    while (q->next())
        liste.append({q->value(0).toString(), q->value(1).toString(), q->value(2).toString()});
    return liste;
}

// Tournament clubs whose name contains the text (in comparison form).
std::optional<QVector<Vereinstreffer>> turniervereine(Tdm &d, int wk, const QString &gross)
{
    // Both sides of the text get a '%', so any club whose upper-cased name contains the text
    // matches; an empty text matches every club of the tournament.
    return treffer_lesen(d,
                         QStringLiteral("select VELOS, VENAME, VEVERB from vereine where VEWKNR = ? and ")
                             + d.sql_gross(QStringLiteral("VENAME")) + QStringLiteral(" like ? order by VELOS"),
                         {QVariant(wk), QVariant(u'%' + gross + u'%')});
}

// ok is false and the field code lets the window put the focus on the failed field.
Wiegepruefung fehler(int meldung, const char *feld)
{
    return {false, meldung, QString::fromLatin1(feld)};
}

// An empty age class passes, and the year check then derives one. A found class replaces the typed
// spelling with the stored one and sets the sex from AKMW; when several rows match in upper case,
// the first is taken.
Wiegepruefung altersklasse_pruefen(Tdm &d, int wk, Wiegeperson &p)
{
    p.altersklasse = trim_rechts(p.altersklasse);
    if (p.altersklasse.isEmpty())
        return {};
    auto q = d.abfrage(QStringLiteral("select AKAKID, AKMW from klassen where AKWKNR = ? and ")
                           + d.sql_gross(QStringLiteral("AKAKID")) + QStringLiteral(" = ?"),
                       {QVariant(wk), QVariant(vergleichsform(p.altersklasse))});
    if (!q)
        return fehler(19902, "AK");
    if (!q->next())
        return fehler(31002, "AK");
    p.altersklasse = q->value(0).toString();
    p.geschlecht = trim_rechts(q->value(1).toString());
    return {};
}

Wiegepruefung jahrgang_pruefen(Tdm &d, int wk, Wiegeperson &p, QString &ermittelt)
{
    // Cleared first, so every failed check leaves no derived class behind.
    ermittelt.clear();
    p.jahrgang = trim_rechts(p.jahrgang);
    if (!ist_ganzzahl(p.jahrgang))
        return fehler(21003, "JG");
    const int jahr = p.jahrgang.toInt();
    // Both ends are inclusive: 1930 and 2060 pass, 1929 gives 31039.
    if (jahr < 1930 || jahr > 2060)
        return fehler(31039, "JG");
    const QString ak = trim_rechts(p.altersklasse);
    if (!ak.isEmpty()) {
        // With an age class given, the year must lie within AKJGMI..AKJGMA. For limits 2006 and
        // 2008, year 2007 passes and 2005 gives 31031.
        auto q = d.abfrage(QStringLiteral("select AKAKID, AKJGMI, AKJGMA from klassen where AKWKNR = ? and ")
                               + d.sql_gross(QStringLiteral("AKAKID")) + QStringLiteral(" = ?"),
                           {QVariant(wk), QVariant(vergleichsform(ak))});
        if (!q)
            return fehler(19902, "JG");
        if (!q->next())
            return fehler(31002, "AK");
        const int aeltester = q->value(1).toInt();
        const int juengster = q->value(2).toInt();
        // Limits of 0 and 0 allow any year, as in the register.
        const bool offen = aeltester == 0 && juengster == 0;
        if (!offen && (jahr < aeltester || jahr > juengster))
            return fehler(31031, "JG");
        ermittelt = q->value(0).toString();
        return {};
    }
    // Without an age class, the year and the upper-cased sex must lead to exactly one class whose
    // range contains the year. A class with limits 0 and 0 is never found by this search, because
    // AKJGMA >= year fails for every accepted year.
    auto q = d.abfrage(
        QStringLiteral("select AKAKID from klassen where AKWKNR = ? and AKMW = ? and AKJGMA >= ? and "
                       "AKJGMI <= ? order by AKAKID"),
        {QVariant(wk), QVariant(gross_schreiben(trim_rechts(p.geschlecht))), QVariant(jahr), QVariant(jahr)});
    if (!q)
        return fehler(19902, "JG");
    QStringList klassen;
    while (q->next())
        klassen << q->value(0).toString();
    if (klassen.isEmpty())
        return fehler(31032, "JG");
    if (klassen.size() > 1)
        return fehler(3002, "JG");
    ermittelt = klassen.first();
    return {};
}

} // namespace

// On any failure p keeps its old content. The row is read into a local copy, and p is overwritten
// only when exactly one row matched. Because of the inner join, a participant without a club row
// also gives 31009.
int lesen_datensatz(Tdm &d, int wk, const QString &eingabe, Wiegeperson &p)
{
    int stnr = 0;
    if (const int m = startnummer_mit_pruefziffer(trim_rechts(eingabe), stnr); m != 0)
        return m;
    auto q = d.abfrage(QStringLiteral("select s.STAKID, s.STJG, s.STSTNR, s.STNAME, s.STVNAM, s.STLOS, v.VENAME, "
                                      "v.VEVERB from starter s inner join vereine v on s.STWKNR = v.VEWKNR and "
                                      "s.STLOS = v.VELOS where s.STWKNR = ? and s.STSTNR = ?"),
                       {QVariant(wk), QVariant(stnr)});
    if (!q)
        return 19902;
    if (!q->next())
        return 31009;
    Wiegeperson neu;
    neu.altersklasse = q->value(0).toString();
    neu.geschlecht.clear();
    // Numbers go through toInt, so a stored year of 2007 gives "2007" and a birth date of
    // "01.01.2007".
    neu.jahrgang = QString::number(q->value(1).toInt());
    neu.geburtsdatum = QStringLiteral("01.01.") + neu.jahrgang;
    neu.stnr = QString::number(q->value(2).toInt());
    neu.name = q->value(3).toString();
    neu.vorname = q->value(4).toString();
    neu.los = QString::number(q->value(5).toInt());
    neu.verein = q->value(6).toString();
    neu.verband = q->value(7).toString();
    if (q->next())
        return 31009; // not one participant: the key is broken, touch nothing
    p = neu;
    return 0;
}

QString jahrgang_vervollstaendigen(const QString &jahrgang)
{
    const QString text = trim_rechts(jahrgang);
    // Handled before the range test, because 0 is below 2 and would otherwise stay as typed.
    if (text == QStringLiteral("00"))
        return QStringLiteral("2000");
    if (!ist_ganzzahl(text))
        return text;
    const int wert = text.toInt();
    // Examples: "07" becomes 2007, "75" becomes 1975, while "1", "01" and "2007" stay as typed.
    if (wert < 2 || wert > 99)
        return text;
    return QString::number(wert <= 60 ? 2000 + wert : 1900 + wert);
}

// Every step below that resolves the club sets aufgeloest, and each later step runs only while it
// is still false. meldung is reset first, so 0 after a false return means the operator cancelled.
bool finden_verein(Tdm &d, int wk, Wiegeperson &p, Vereinswahl *wahl, int &meldung)
{
    meldung = 0;
    const QString text = trim_rechts(p.verein);
    const QString gross = vergleichsform(text);
    auto nimm = [&p](const Vereinstreffer &t) {
        p.los = t.los;
        p.verein = t.name;
        p.verband = t.verband;
    };

    // A loaded or chosen club whose name was left as it is.
    if (ist_los(p.los)) {
        auto eigener = treffer_lesen(d,
                                     QStringLiteral("select VELOS, VENAME, VEVERB from vereine where VEWKNR = ? and "
                                                    "VELOS = ?"),
                                     {QVariant(wk), QVariant(trim_rechts(p.los).toInt())});
        if (!eigener) {
            meldung = 19902;
            return false;
        }
        // The stored club is kept only when exactly one row has that lot and its name equals the
        // typed one. A changed name falls through to the search even though p.los holds a lot.
        if (eigener->size() == 1 && vergleichsform(eigener->first().name) == gross) {
            nimm(eigener->first());
            return true;
        }
    }

    // The tournament search runs even when the text came from a lot, because the lot's club did
    // not match the typed name.
    const auto turnier = turniervereine(d, wk, gross);
    if (!turnier) {
        meldung = 19902;
        return false;
    }
    bool aufgeloest = false;
    if (turnier->size() == 1) {
        nimm(turnier->first());
        aufgeloest = true;
    } else if (turnier->size() > 1) {
        // "JC Berlin" beside "JC Berlin-Nord": the exact name needs no choice.
        QVector<Vereinstreffer> genau;
        for (const Vereinstreffer &t : *turnier)
            if (vergleichsform(t.name) == gross)
                genau.append(t);
        if (genau.size() == 1) {
            nimm(genau.first());
            aufgeloest = true;
        }
    }

    // Stays 0 when a tournament club was already found; in that case the master list is not read
    // at all.
    qsizetype listentreffer = 0;
    if (!aufgeloest) {
        const auto liste = vereinsliste_lesen(d, text);
        if (!liste) {
            meldung = 19902;
            return false;
        }
        listentreffer = liste->size();
        if (listentreffer == 1) {
            // An entry of the master list is not a club of the tournament yet, so the lot is reset
            // to "0".
            p.los = QStringLiteral("0");
            p.verein = liste->first().name;
            p.verband = liste->first().verband;
            aufgeloest = true;
            if (turnier->size() > 1) {
                // The master list named one of the tournament's clubs.
                const auto gleich
                    = treffer_lesen(d,
                                    QStringLiteral("select VELOS, VENAME, VEVERB from vereine where VEWKNR = ? and ")
                                        + d.sql_gross(QStringLiteral("VENAME")) + QStringLiteral(" = ? order by VELOS"),
                                    {QVariant(wk), QVariant(vergleichsform(p.verein))});
                // Among several clubs with that exact name, the one with the lowest lot wins, by
                // the order of the query.
                if (gleich && !gleich->isEmpty())
                    nimm(gleich->first());
            }
        }
    }

    // A choice among the tournament's clubs is offered only when there are several and a
    // Vereinswahl was given.
    if (!aufgeloest && turnier->size() > 1 && wahl) {
        if (const auto gewaehlt = wahl->verein_auswaehlen(text)) {
            nimm(*gewaehlt);
            aufgeloest = true;
        }
    }
    if (!aufgeloest && listentreffer > 1) {
        // Set before the choice, so the lot is "0" even when the choice is cancelled.
        p.los = QStringLiteral("0");
        if (wahl)
            if (const auto gewaehlt = wahl->vereinsliste_auswaehlen(text)) {
                p.verein = gewaehlt->name;
                p.verband = gewaehlt->verband;
                aufgeloest = true;
            }
    }
    // When nothing was resolved and the operator declines, the result is false with meldung still
    // 0.
    if (!aufgeloest && !frage_ok(QStringLiteral("Verein nicht bekannt - trotzdem anlegen ?")))
        return false;

    // A club resolved to a tournament lot needs no quick entry.
    if (ist_los(p.los))
        return true;
    p.los = QStringLiteral("0");
    // Not yet a club of the tournament: created through the quick entry.
    const auto neu = wahl ? wahl->verein_anlegen(trim_rechts(p.verein), trim_rechts(p.verband)) : std::nullopt;
    if (neu && ist_los(neu->los)) {
        nimm(*neu);
        p.los = trim_rechts(neu->los);
        return true;
    }
    meldung = 31030;
    return false;
}

Wiegepruefung waage_pruefen(Tdm &d, int wk, Wiegeperson &p, const QString &code, QString &ermittelt, Vereinswahl *wahl)
{
    // "*" enables every check; any other code enables only the one named.
    const bool alle = code == QStringLiteral("*");
    auto gilt = [&](const char *c) {
        return alle || code == QLatin1String(c);
    };
    if (gilt("AK"))
        if (const Wiegepruefung r = altersklasse_pruefen(d, wk, p); !r.ok)
            return r;
    if (gilt("NAME") && trim_rechts(p.name).isEmpty())
        return fehler(21001, "NAME");
    if (gilt("VNAM") && trim_rechts(p.vorname).isEmpty())
        return fehler(21001, "VNAM");
    if (gilt("JG"))
        if (const Wiegepruefung r = jahrgang_pruefen(d, wk, p, ermittelt); !r.ok)
            return r;
    if (gilt("VERN")) {
        if (trim_rechts(p.verein).isEmpty())
            return fehler(21001, "VERN");
        int meldung = 0;
        // A meldung of 0 from finden_verein (question cancelled) gives a failed check with no
        // message to show.
        if (!finden_verein(d, wk, p, wahl, meldung))
            return {false, meldung, QStringLiteral("VERN")};
    }
    return {};
}

std::optional<double> gewicht_aus_text(const QString &text)
{
    // The comma becomes a point so both spellings parse. Other separators, such as a thousands
    // separator, make the text no number.
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double wert = t.toDouble(&ok);
    // isfinite also rejects an infinite or NaN value that the conversion would accept.
    if (!ok || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

QString get_gewKlasse(Tdm &d, int wk, const QString &gewicht, const QString &altersklasse)
{
    // No number counts as 0 and gives an empty class. The upper bound keeps the rounded value well
    // inside qint64.
    const double wert = gewicht_aus_text(trim_rechts(gewicht)).value_or(0.0);
    if (wert <= 0 || wert > 1.0e6)
        return {};
    const QString ak = vergleichsform(altersklasse);
    const QString basis = QStringLiteral("select GKGEWK from gew_klassen where GKWKNR = ? and ")
        + d.sql_gross(QStringLiteral("GKAKID")) + QStringLiteral(" = ?");
    // The limits are whole kilograms: a limit is at least the weight exactly
    // when it is at least the weight rounded up.
    auto q = d.abfrage(basis + QStringLiteral(" and GKGEWN >= ? order by GKGEWN, GKSORT"),
                       {QVariant(wk), QVariant(ak), QVariant(qint64(std::ceil(wert)))});
    // A failed first query is treated like "no limit high enough", and the fallback below still
    // runs.
    if (q && q->next())
        return q->value(0).toString();
    // A weight above every limit gets a class only when the age class has exactly one.
    const auto alle = d.textspalte(basis, {QVariant(wk), QVariant(ak)});
    if (alle && alle->size() == 1)
        return alle->first();
    return {};
}

namespace {

QString anzahl_text(int n, const char *einzahl, const char *mehrzahl)
{
    // Only exactly 1 takes the singular: 0 gives "0 Kämpfe".
    return QString::number(n) + u' ' + QString::fromUtf8(n == 1 ? einzahl : mehrzahl);
}

// The list of the participant's present class, when it holds him in a
// participant slot and the weigh-in would move him into another class.
// False on a read error.
bool fremde_liste_lesen(Tdm &d, int wk, int stnr, const QString &altersklasse, const QString &gewichtsklasse,
                        std::optional<FremdeListe> &liste)
{
    // Reset first, so the list stays empty on a read error and in every case where no move is
    // needed.
    liste.reset();
    auto q = d.abfrage(QStringLiteral("select STAKID, STGEWK from starter where STWKNR = ? and STSTNR = ?"),
                       {QVariant(wk), QVariant(stnr)});
    if (!q)
        return false;
    // A missing participant is no read error; it simply means there is no list.
    if (!q->next())
        return true;
    FremdeListe l;
    l.altersklasse = q->value(0).toString();
    l.gewichtsklasse = q->value(1).toString();
    // Compared as stored: the list knows its class only in that spelling.
    if (l.altersklasse == trim_rechts(altersklasse) && l.gewichtsklasse == trim_rechts(gewichtsklasse))
        return true;
    const QVariantList klasse {QVariant(wk), QVariant(l.altersklasse), QVariant(l.gewichtsklasse)};
    const QString filter = QStringLiteral(" from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ?");
    // Only positions strictly between kTeilnehmerBasis and 2 * kTeilnehmerBasis count as
    // participant slots.
    const QVariant drin = d.einzelwert(QStringLiteral("select count(*)") + filter
                                           + QStringLiteral(" and WLLPOS > ? and WLLPOS < ? and WLSTNR = ?"),
                                       klasse + QVariantList {kTeilnehmerBasis, 2 * kTeilnehmerBasis, stnr});
    if (!drin.isValid())
        return false;
    if (drin.toInt() == 0)
        return true;
    // His bouts are the positions kErsterKampf..kLetzterKampf where he fights as blue or white.
    const QString seine = QStringLiteral(" and WLLPOS >= ? and WLLPOS <= ? and (WLBLAU = ? or WLWEIS = ?)");
    const QVariantList seineWerte {kErsterKampf, kLetzterKampf, stnr, stnr};
    // "Decided" needs both sides above 0 as well as the decided status, so a bout without a real
    // opponent is not counted.
    const QVariant entschieden
        = d.einzelwert(QStringLiteral("select count(*)") + filter + seine
                           + QStringLiteral(" and WLSTAT = ? and WLBLAU > 0 and WLWEIS > 0"),
                       klasse + seineWerte + QVariantList {status_zahl(Kampfstatus::entschieden)});
    const QVariant offen
        = d.einzelwert(QStringLiteral("select count(*)") + filter + seine + QStringLiteral(" and WLSTAT < ?"),
                       klasse + seineWerte + QVariantList {status_zahl(Kampfstatus::entschieden)});
    if (!entschieden.isValid() || !offen.isValid())
        return false;
    l.entschieden = entschieden.toInt();
    l.offen = offen.toInt();
    liste = l;
    return true;
}

int speichern_in_transaktion(Tdm &d, int wk, int stnr, const Wiegeperson &p, const QString &altersklasse,
                             const QString &gewichtsklasse, const QString &gewicht, bool umsetzen,
                             std::optional<FremdeListe> *fremd)
{
    Transaktion t(d);
    if (!t.aktiv())
        return 19902;
    // Counted again inside the transaction. Both zero rows and duplicate rows give 31009.
    const QVariant da = d.einzelwert(QStringLiteral("select count(*) from starter where STWKNR = ? and STSTNR = ?"),
                                     {QVariant(wk), QVariant(stnr)});
    if (!da.isValid())
        return 19902;
    if (da.toInt() != 1)
        return 31009; // another copy deleted the participant meanwhile
    // Read under the transaction, so a list generated meanwhile is seen.
    std::optional<FremdeListe> liste;
    if (!fremde_liste_lesen(d, wk, stnr, altersklasse, gewichtsklasse, liste))
        return 19902;
    // The refusal comes before any write, so nothing is stored and the caller gets the list to ask
    // about.
    if (liste && !umsetzen) {
        if (fremd)
            *fremd = liste;
        return kInFremderListe;
    }
    // Each entry holds column, type ("T" text, "N" number) and value.
    SqlFelder felder = {
        {QStringLiteral("STNAME"), QStringLiteral("T"), trim_rechts(p.name)},
        {QStringLiteral("STVNAM"), QStringLiteral("T"), trim_rechts(p.vorname)},
        {QStringLiteral("STAKID"), QStringLiteral("T"), trim_rechts(altersklasse)},
        {QStringLiteral("STGEWK"), QStringLiteral("T"), trim_rechts(gewichtsklasse)},
        {QStringLiteral("STGEWN"), QStringLiteral("N"), trim_rechts(gewicht)},
    };
    // A year or club corrected at the weigh-in was checked like the rest and
    // must not get lost; values that are no year or lot keep the stored ones.
    if (ist_ganzzahl(trim_rechts(p.jahrgang)) && trim_rechts(p.jahrgang).toInt() > 0)
        felder.push_back({QStringLiteral("STJG"), QStringLiteral("N"), trim_rechts(p.jahrgang)});
    if (ist_los(p.los))
        felder.push_back({QStringLiteral("STLOS"), QStringLiteral("N"), trim_rechts(p.los)});
    if (liste) {
        // Place and withdrawal code belong to the list he leaves.
        felder.push_back({QStringLiteral("STPLTZ"), QStringLiteral("T"), QString()});
        felder.push_back({QStringLiteral("STSTAT"), QStringLiteral("N"), QStringLiteral("0")});
    }
    const SqlTeil set = sql_setliste(felder, int(felder.size()));
    QVariantList werte = set.werte;
    // The key values go after the set values, matching the order of the placeholders in the
    // statement.
    werte << QVariant(wk) << QVariant(stnr);
    if (!d.Execute_SQL(QStringLiteral("update starter set ") + set.text
                           + QStringLiteral(" where STWKNR = ? and STSTNR = ?"),
                       werte))
        return 19902;
    // The old list's pass now counts him as withdrawn (he left its class) and
    // decides his open bouts; joins this transaction.
    if (liste && !auto_kampf(wk, liste->altersklasse, liste->gewichtsklasse))
        return 19902;
    // Any earlier return skips this commit.
    if (!t.commit())
        return 19902;
    return 0;
}

} // namespace

QString fremde_liste_text(const FremdeListe &l)
{
    // Example: 1 decided and 2 open gives "(1 Kampf entschieden, 2 offen)".
    return QStringLiteral("Wettkampfliste ") + trim_rechts(l.altersklasse) + u' ' + trim_rechts(l.gewichtsklasse)
        + QStringLiteral(" (") + anzahl_text(l.entschieden, "Kampf", "Kämpfe") + QStringLiteral(" entschieden, ")
        + QString::number(l.offen) + QStringLiteral(" offen)");
}

QString umsetzen_frage(const Wiegeperson &p, const FremdeListe &l, const QString &altersklasse,
                       const QString &gewichtsklasse)
{
    return trim_rechts(p.name) + QStringLiteral(", ") + trim_rechts(p.vorname)
        + QStringLiteral(" steht bereits in der ") + fremde_liste_text(l) + QStringLiteral(".\nTrotzdem in ")
        + trim_rechts(altersklasse) + u' ' + trim_rechts(gewichtsklasse)
        + QStringLiteral(" umsetzen? Die offenen Kämpfe in ") + trim_rechts(l.altersklasse) + u' '
        + trim_rechts(l.gewichtsklasse) + QStringLiteral(" werden wie bei einer Streichung gegen ihn entschieden.");
}

// Messages raised during the save are held back until it has finished.
int update_stnr(Tdm &d, int wk, int stnr, const Wiegeperson &p, const QString &altersklasse,
                const QString &gewichtsklasse, const QString &gewicht, bool umsetzen, std::optional<FremdeListe> *fremd)
{
    // Messages of the old list's pass wait until the transaction is over.
    Meldungspuffer puffer;
    const int m = speichern_in_transaktion(d, wk, stnr, p, altersklasse, gewichtsklasse, gewicht, umsetzen, fremd);
    // Called after speichern_in_transaktion has returned, so its Transaktion object is gone before
    // any message is shown.
    puffer.weitergeben();
    return m;
}

namespace {

// Unweighed means a weight that is null or at most 0, and a status that is null or 0. The left
// join keeps participants without a club row, whose club then reads as empty.
QString ungewogen_sql(const Tdm &d, bool mitKlasse)
{
    QString sql = QStringLiteral(" from starter s left join vereine v on s.STWKNR = v.VEWKNR and s.STLOS = v.VELOS "
                                 "where s.STWKNR = ? and (s.STGEWN is null or s.STGEWN <= 0) and "
                                 "(s.STSTAT is null or s.STSTAT = 0)");
    // The extra placeholder must match ungewogen_werte, and both decide on the same test of the
    // trimmed age class.
    if (mitKlasse)
        sql += QStringLiteral(" and ") + d.sql_gross(QStringLiteral("s.STAKID")) + QStringLiteral(" = ?");
    return sql;
}

QVariantList ungewogen_werte(int wk, const QString &altersklasse)
{
    QVariantList werte {QVariant(wk)};
    if (!trim_rechts(altersklasse).isEmpty())
        werte << QVariant(vergleichsform(altersklasse));
    return werte;
}

} // namespace

std::optional<QVector<Ungewogen>> nicht_gewogen(Tdm &d, int wk, const QString &altersklasse)
{
    const bool mitKlasse = !trim_rechts(altersklasse).isEmpty();
    // Sorted in memory afterwards by age class, name and first name; the SQL order by start number
    // only settles equal names.
    auto q = d.abfrage(QStringLiteral("select s.STSTNR, s.STNAME, s.STVNAM, s.STAKID, v.VENAME, v.VEVERB")
                           + ungewogen_sql(d, mitKlasse) + QStringLiteral(" order by s.STSTNR"),
                       ungewogen_werte(wk, altersklasse));
    if (!q)
        return std::nullopt;
    QVector<Ungewogen> liste;
    while (q->next())
        liste.append({q->value(0).toInt(), q->value(1).toString(), q->value(2).toString(), q->value(3).toString(),
                      q->value(4).toString(), q->value(5).toString()});
    // Names in German order on both engines; equal names by start number.
    nach_namen_sortieren(liste, &Ungewogen::altersklasse, &Ungewogen::name, &Ungewogen::vorname);
    return liste;
}

int nicht_gewogen_anzahl(Tdm &d, int wk, const QString &altersklasse)
{
    const bool mitKlasse = !trim_rechts(altersklasse).isEmpty();
    const QVariant n = d.einzelwert(QStringLiteral("select count(*)") + ungewogen_sql(d, mitKlasse),
                                    ungewogen_werte(wk, altersklasse));
    // -1 keeps a read error apart from a count of 0.
    return n.isValid() ? n.toInt() : -1;
}

std::optional<QVector<Vereinstreffer>> vereinsliste_lesen(Tdm &d, const QString &filter)
{
    const QString f = vergleichsform(filter);
    // The constant '' gives every entry an empty lot, and finden_verein turns that into "0".
    QString sql = QStringLiteral("select '' as los, VLNAME, VLVERB from vereinsliste");
    QVariantList werte;
    // An empty filter adds no where clause, so every entry of the master list is returned.
    if (!f.isEmpty()) {
        sql += QStringLiteral(" where ") + d.sql_gross(QStringLiteral("VLNAME")) + QStringLiteral(" like ?");
        werte << QVariant(u'%' + f + u'%');
    }
    auto liste = treffer_lesen(d, sql, werte);
    if (liste)
        nach_namen_sortieren(*liste, &Vereinstreffer::name, &Vereinstreffer::verband);
    return liste;
}

} // namespace obi
