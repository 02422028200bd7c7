/*
 * Reads, checks, creates, updates and deletes rows of the table wettkampf. Reading and deleting
 * use the shared data module dm(), while saving can run on any Tdm. wettkampf_pruefen shows its
 * own message, so callers only get false or nullopt, and saving always runs the full check before
 * writing. An update runs in a transaction that first confirms the row exists; a new row gets its
 * number from neue_nummer_einfuegen. Deleting walks wettkampf_tabellen in their given order and
 * resets the current tournament in the shared state when it was the one deleted.
 */
#include "wettkampf.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "core/schema.h"
#include "core/tdm_dienste.h"
#include "core/zustand.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace obi {

namespace {

// Reads a column by its Latin-1 name as text; used for every text column of the table.
QString feldText(const QSqlQuery &q, const char *name)
{
    return q.value(QString::fromLatin1(name)).toString();
}

// The program's own user name, or windows_benutzer() when that is empty; written into both the
// change and the creator columns.
QString aktueller_benutzer()
{
    const QString b = zustand().benutzer;
    return b.isEmpty() ? windows_benutzer() : b;
}

} // namespace

QString wettkampf_liste_sql()
{
    return QStringLiteral("select * from wettkampf order by WKDATU desc, WKBEZ desc");
}

// A failed query gives an empty list, so a read error looks the same as having no tournaments; the
// date stays the raw integer here, while wettkampf_lesen turns it into text.
QVector<WettkampfZeile> wettkampf_liste()
{
    QVector<WettkampfZeile> liste;
    auto q = dm().abfrage(wettkampf_liste_sql());
    if (!q)
        return liste;
    while (q->next()) {
        WettkampfZeile z;
        z.nummer = q->value(QStringLiteral("WKWKNR")).toInt();
        z.datum = q->value(QStringLiteral("WKDATU")).toInt();
        z.bezeichnung = feldText(*q, "WKBEZ");
        z.ort = feldText(*q, "WKORT");
        z.leitung = feldText(*q, "WKLTG");
        liste << z;
    }
    return liste;
}

std::optional<WettkampfDaten> wettkampf_lesen(int nummer)
{
    // nullopt covers both a failed query and a missing row.
    auto q = dm().abfrage(QStringLiteral("select * from wettkampf where WKWKNR = ?"), {nummer});
    if (!q || !q->next())
        return std::nullopt;
    WettkampfDaten d;
    d.nummer = q->value(QStringLiteral("WKWKNR")).toInt();
    d.bezeichnung = feldText(*q, "WKBEZ");
    d.datum = zahl_zu_datum(q->value(QStringLiteral("WKDATU")).toLongLong());
    d.ort = feldText(*q, "WKORT");
    d.leitung = feldText(*q, "WKLTG");
    d.startgeld = dezimal_text(2, q->value(QStringLiteral("WKSGLD")).toDouble());
    d.bemerkung = feldText(*q, "WKTEXT");
    return d;
}

WettkampfDaten wettkampf_vorgabe()
{
    WettkampfDaten d;
    d.bezeichnung = QStringLiteral("neuer Wettkampf");
    d.datum = zahl_zu_datum(heute_zahl());
    d.startgeld = dezimal_text(2, 0);
    return d;
}

bool wettkampf_pruefen(WettkampfDaten &d, const QString &feld, QString *fehlerFeld)
{
    // "*" runs every block; any other key runs only its own block, and an unknown key runs none
    // and returns true.
    const bool alle = feld == u"*";
    // Records the key, shows the message and returns false, so each check can end with return
    // fehler(...).
    auto fehler = [&](const char *f, int meldung) {
        if (fehlerFeld)
            *fehlerFeld = QString::fromLatin1(f);
        zeige_meldung(meldung);
        return false;
    };
    if (alle || feld == u"BEZ") {
        if (trim_rechts(d.bezeichnung).isEmpty())
            return fehler("BEZ", 21001);
        if (!passt_in_spalte(d.bezeichnung, QStringLiteral("wettkampf"), QStringLiteral("WKBEZ")))
            return fehler("BEZ", 21005);
    }
    // Longer texts are refused, never cut: the CLI and files are not limited
    // by a field's length as the window is.
    if (alle) {
        // Place, leader and remark have no key of their own and are length-checked only with "*",
        // reported as ORT, LTG and TEXT with 21005.
        const struct {
            const QString *text;
            const char *spalte;
            const char *feld;
        } texte[] = {{&d.ort, "WKORT", "ORT"}, {&d.leitung, "WKLTG", "LTG"}, {&d.bemerkung, "WKTEXT", "TEXT"}};
        for (const auto &t : texte)
            if (!passt_in_spalte(*t.text, QStringLiteral("wettkampf"), QString::fromLatin1(t.spalte)))
                return fehler(t.feld, 21005);
    }
    if (alle || feld == u"DATU") {
        const QString datum = trim_rechts(d.datum);
        if (datum.isEmpty())
            return fehler("DATU", 21001);
        // Both ends are trimmed before parsing; a result under 1000 is refused with 21002, a valid
        // one is written back through zahl_zu_datum.
        const int zahl = datum_zu_zahl(datum.trimmed());
        if (zahl < 1000)
            return fehler("DATU", 21002);
        d.datum = zahl_zu_datum(zahl);
    }
    if (alle || feld == u"SGLD") {
        if (!ist_zahl(d.startgeld.trimmed()))
            return fehler("SGLD", 21003);
    }
    // Cleared on success so a key left by an earlier failed check is not taken for a new failure.
    if (fehlerFeld)
        fehlerFeld->clear();
    return true;
}

std::optional<int> wettkampf_speichern(WettkampfDaten &d)
{
    return wettkampf_speichern(d, dm());
}

std::optional<int> wettkampf_speichern(WettkampfDaten &d, Tdm &db)
{
    if (!wettkampf_pruefen(d, QStringLiteral("*")))
        return std::nullopt;

    // Date and time are taken once, so on a new row the creation and change stamps are equal.
    const QString heute = QString::number(heute_zahl());
    const QString jetzt = QString::number(jetzt_zahl());
    const QString benutzer = aktueller_benutzer();
    // WKWKNR must stay at index 9: neu.remove(9) drops it by position, and the update passes 9 to
    // sql_setliste, the number of entries before it, leaving the number and creator columns out.
    SqlFelder f = {
        {QStringLiteral("WKBEZ"), QStringLiteral("T"), d.bezeichnung},
        {QStringLiteral("WKDATU"), QStringLiteral("I"), QString::number(datum_zu_zahl(d.datum))},
        {QStringLiteral("WKORT"), QStringLiteral("T"), d.ort},
        {QStringLiteral("WKLTG"), QStringLiteral("T"), d.leitung},
        {QStringLiteral("WKSGLD"), QStringLiteral("N"), d.startgeld.trimmed()},
        {QStringLiteral("WKTEXT"), QStringLiteral("T"), d.bemerkung},
        {QStringLiteral("WKUSER"), QStringLiteral("T"), benutzer},
        {QStringLiteral("WKAEDA"), QStringLiteral("I"), heute},
        {QStringLiteral("WKAETI"), QStringLiteral("I"), jetzt},
        {QStringLiteral("WKWKNR"), QStringLiteral("I"), QString()},
        {QStringLiteral("WKERUS"), QStringLiteral("T"), benutzer},
        {QStringLiteral("WKERDA"), QStringLiteral("I"), heute},
        {QStringLiteral("WKERTI"), QStringLiteral("I"), jetzt},
    };

    if (d.nummer > 0) {
        const SqlTeil set = sql_setliste(f, 9);
        QVariantList werte = set.werte;
        // The number is appended after the set values because it binds the final "where WKWKNR =
        // ?".
        werte << d.nummer;
        Transaktion t(db);
        // The row must exist: an update of nothing is no success.
        const bool ok = t.aktiv()
            && db.anzahl_Saetze(QStringLiteral("select WKWKNR from wettkampf where WKWKNR = ?"), {d.nummer}) == 1
            && db.Execute_SQL(QStringLiteral("update wettkampf set ") + set.text + QStringLiteral(" where WKWKNR = ?"),
                              werte)
            && t.commit();
        // Any failure, whether no transaction, no row, a failed update or a failed commit, ends in
        // 9002.
        if (!ok) {
            zeige_meldung(9002);
            return std::nullopt;
        }
        return d.nummer;
    }

    // Highest number + 1; stays unique when another copy creates one at the
    // same moment.
    SqlFelder neu = f;
    neu.remove(9); // WKWKNR is set by the allocation
    // A new tournament starts with every field activation off.
    for (const char *spalte : {"WKFLDJ", "WKFLDL", "WKFLDP", "WKFLDB", "WKFLDS"})
        neu.append({QString::fromLatin1(spalte), QStringLiteral("I"), QStringLiteral("0")});
    const int nummer
        = neue_nummer_einfuegen(db, QStringLiteral("wettkampf"), QStringLiteral("WKWKNR"), QStringLiteral("*"), neu);
    // Zero or a negative number from the allocation counts as a failed insert.
    if (nummer <= 0) {
        zeige_meldung(9002);
        return std::nullopt;
    }
    // Written back so that saving the same data again updates this row instead of inserting
    // another.
    d.nummer = nummer;
    return nummer;
}

const QVector<WettkampfTabelle> &wettkampf_tabellen()
{
    // Dependent rows first, the tournament itself last.
    static const QVector<WettkampfTabelle> tabellen = {
        {"wk_protokoll", "WPWKNR"}, {"wk_liste", "WLWKNR"},     {"matten_belegung", "MBWKNR"},
        {"starter", "STWKNR"},      {"gew_klassen", "GKWKNR"},  {"klassen", "AKWKNR"},
        {"vereine", "VEWKNR"},      {"temp_vereine", "TMWKNR"}, {"wettkampf", "WKWKNR"},
    };
    return tabellen;
}

bool wettkampf_loeschen(int nummer)
{
    Tdm &db = dm();
    bool ok = false;
    {
        Transaktion t(db);
        // Once ok is false the loop stops at that table and the commit below is skipped.
        ok = t.aktiv();
        for (const WettkampfTabelle &w : wettkampf_tabellen()) {
            if (!ok)
                break;
            ok = db.Execute_SQL(QStringLiteral("delete from ") + QString::fromLatin1(w.tabelle)
                                    + QStringLiteral(" where ") + QString::fromLatin1(w.spalte)
                                    + QStringLiteral(" = ?"),
                                {nummer});
        }
        ok = ok && t.commit();
    }
    if (!ok) {
        zeige_meldung(11015);
        return false;
    }
    // The current tournament is reset only after a successful commit; a failed delete leaves the
    // shared state as it was.
    if (aktueller_wettkampf_nr() == nummer) {
        zustand().aktueller_wettkampf = QStringLiteral("0");
        zustand().aktueller_wettkampfname.clear();
    }
    return true;
}

} // namespace obi
