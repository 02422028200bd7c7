/*
 * Reads and writes the lookup tables: headers in tabkopf and entries in tabpos, always for firm
 * "000", with the editor's key and value checks in front of each write. Each query is assembled
 * from SqlTeil pieces (SQL text plus values bound in placeholder order), so every lookup by table
 * name goes through tabname_gleich and every lookup of one entry goes through eintrag_bedingung.
 * Saving checks the key and value first, then writes inside a transaction that checks the key
 * again. Failures show a message through zeige_text or zeige_meldung rather than returning a
 * reason.
 */
#include "tabellen.h"

#include "datenbank.h"
#include "meldungen.h"
#include "tabellenmodell.h"
#include "zustand.h"

#include <QSqlQuery>

namespace obi {

namespace {

// Every read, write and delete binds this firm, so rows stored under any other firm are never seen
// or changed here.
const QString kFirma = QStringLiteral("000");

QString text(const QSqlQuery &q, const char *name)
{
    return q.value(QString::fromLatin1(name)).toString();
}

TabKopf kopfAus(const QSqlQuery &q)
{
    TabKopf k;
    k.tab = text(q, "TKTAB");
    k.bez = text(q, "TKBEZ");
    // A missing or non-numeric TKKLEN reads as 0, which tab_schluessel_pruefen treats as no length
    // limit.
    k.klen = q.value(QStringLiteral("TKKLEN")).toInt();
    k.wert = text(q, "TKWERT");
    k.zus1 = text(q, "TKZUS1");
    k.zus2 = text(q, "TKZUS2");
    return k;
}

// TPWERT as the editor shows it: decimal comma, no grouping, no trailing zeros.
QString wertText(const QVariant &wert)
{
    QLocale l = zahlen_locale();
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    // Precision 15 with 'g' drops trailing zeros, so a stored 2.50 shows as "2,5" and 1234.5 as
    // "1234,5", with no group separator.
    return l.toString(wert.toDouble(), 'g', 15);
}

TabEintrag eintragAus(const QSqlQuery &q)
{
    TabEintrag e;
    e.schluessel = text(q, "TPKEY");
    e.bez = text(q, "TPBEZ");
    e.zus1 = text(q, "TPZUS1");
    e.zus2 = text(q, "TPZUS2");
    e.wert = wertText(q.value(QStringLiteral("TPWERT")));
    return e;
}

void datenfehler()
{
    zeige_text(QStringLiteral("Fehler beim Datenzugriff"), QStringLiteral("F"));
}

// One entry: its key (as stored, compared exactly), the firm and the table.
SqlTeil eintrag_bedingung(const QString &tabelle, const QString &schluessel)
{
    const SqlTeil tab = tabname_gleich(dm(), QStringLiteral("TPTAB"), tabelle);
    const SqlTeil b = sql_bedingung({{QStringLiteral("TPKEY"), QStringLiteral("T"), schluessel},
                                     {QStringLiteral("TPFIRM"), QStringLiteral("T"), kFirma}},
                                    1, 2);
    // The values are joined in the same order as the texts (key and firm first, then table), which
    // keeps them matched to their placeholders.
    return {b.text + QStringLiteral(" and ") + tab.text, b.werte + tab.werte};
}

bool vorhanden(const QString &tabelle, const QString &schluessel)
{
    const SqlTeil b = eintrag_bedingung(tabelle, schluessel);
    // Any matching row counts, so the answer is only whether the key exists, not how often.
    return dm().anzahl_Saetze(QStringLiteral("select * from tabpos where ") + b.text, b.werte) > 0;
}

} // namespace

SqlTeil tabname_gleich(const Tdm &d, const QString &spalte, const QString &tabelle)
{
    // Both sides are upper-cased and only the bound name is trimmed, so "Verband  " matches a
    // stored "VERBAND".
    return {d.sql_gross(spalte) + QStringLiteral(" = ?"), {gross_schreiben(trim_rechts(tabelle))}};
}

QString tabkopf_liste_sql()
{
    return QStringLiteral("select * from tabkopf order by TKTAB");
}

QVector<TabKopf> tabkopf_liste()
{
    QVector<TabKopf> liste;
    if (auto q = dm().abfrage(tabkopf_liste_sql()))
        while (q->next())
            liste << kopfAus(*q);
    return liste;
}

std::optional<TabKopf> tabkopf_lesen(const QString &tabelle)
{
    const SqlTeil tab = tabname_gleich(dm(), QStringLiteral("TKTAB"), tabelle);
    auto q = dm().abfrage(QStringLiteral("select * from tabkopf where TKFIRM = ? and ") + tab.text,
                          QVariantList {kFirma} + tab.werte);
    // A failed query and a missing header both give nullopt, so callers cannot tell them apart.
    if (!q || !q->next())
        return std::nullopt;
    return kopfAus(*q);
}

SqlTeil tabpos_auswahl(const QString &tabelle, const QString &suche)
{
    SqlTeil t;
    const SqlTeil tab = tabname_gleich(dm(), QStringLiteral("TPTAB"), tabelle);
    t.text = QStringLiteral("select * from tabpos where TPFIRM = ? and ") + tab.text;
    t.werte = QVariantList {kFirma} + tab.werte;
    const QString s = trim_rechts(suche);
    if (!s.isEmpty()) {
        // Keys are capitals, so "m" finds "M1" as well; "%" and "_" typed
        // by the user are plain characters, not wildcards.
        QString muster = sql_maskieren(gross_schreiben(s));
        // '!' must be doubled before '%' and '_' are escaped; otherwise the '!' added for them
        // would be doubled too. "5%_!" becomes "5!%!_!!".
        muster.replace(u'!', QStringLiteral("!!"))
            .replace(u'%', QStringLiteral("!%"))
            .replace(u'_', QStringLiteral("!_"));
        t.text
            += QStringLiteral(" and ") + dm().sql_gross(QStringLiteral("TPKEY")) + QStringLiteral(" like ? escape '!'");
        // The trailing '%' makes this a prefix search: "M" finds "M1" and "M20".
        t.werte << QString(muster + u'%');
    }
    t.text += QStringLiteral(" order by TPKEY");
    return t;
}

QVector<TabEintrag> tabpos_liste(const QString &tabelle, const QString &suche)
{
    QVector<TabEintrag> liste;
    const SqlTeil t = tabpos_auswahl(tabelle, suche);
    if (auto q = dm().abfrage(t.text, t.werte))
        while (q->next())
            liste << eintragAus(*q);
    return liste;
}

std::optional<TabEintrag> tabpos_lesen(const QString &tabelle, const QString &schluessel)
{
    const SqlTeil b = eintrag_bedingung(tabelle, schluessel);
    auto q = dm().abfrage(QStringLiteral("select * from tabpos where ") + b.text, b.werte);
    if (!q || !q->next())
        return std::nullopt;
    return eintragAus(*q);
}

QString tab_schluessel_normal(const QString &schluessel)
{
    // The key is upper-cased first and then has its trailing blanks cut, the same form that
    // tabname_gleich uses for names.
    return trim_rechts(gross_schreiben(schluessel));
}

bool tab_schluessel_pruefen(const TabKopf &kopf, QString &schluessel, bool neu)
{
    schluessel = tab_schluessel_normal(schluessel);
    // A header without a length sets no limit.
    if (kopf.klen > 0 && schluessel.size() > kopf.klen) {
        zeige_text(QStringLiteral("Schlüsselfeld ist zu lang"), QStringLiteral("F"));
        return false;
    }
    // Only a new key is checked against the stored entries; an existing one is expected to be
    // there.
    if (neu && vorhanden(kopf.tab, schluessel)) {
        zeige_meldung(18001);
        return false;
    }
    return true;
}

bool tab_wert_pruefen(const QString &wert)
{
    if (!ist_zahl(wert.trimmed())) {
        zeige_text(QStringLiteral("Eingabe ist nicht numerisch"), QStringLiteral("F"));
        return false;
    }
    return true;
}

bool tabpos_speichern(const TabKopf &kopf, TabEintrag e, bool neu)
{
    // An existing entry keeps its key exactly as stored (the field is read-only).
    if (neu && !tab_schluessel_pruefen(kopf, e.schluessel, true))
        return false;
    // This also covers existing entries, which skipped the key check above.
    if (e.schluessel.isEmpty()) {
        // An entry without a key could never be looked up again.
        zeige_meldung(21001);
        return false;
    }
    // A table without a value column stores 0, so the numeric check below always passes for it.
    if (!kopf.hatWert())
        e.wert = QStringLiteral("0");
    if (!tab_wert_pruefen(e.wert))
        return false;

    // Without a logged-in user, the Windows account name goes into TPUSER.
    const QString benutzer = zustand().benutzer.isEmpty() ? windows_benutzer() : zustand().benutzer;
    // The seven changeable columns come first and the three identifying columns last: the update
    // uses the first 7 fields, and the insert uses all 10.
    const SqlFelder f = {
        {QStringLiteral("TPBEZ"), QStringLiteral("T"), e.bez},
        {QStringLiteral("TPZUS1"), QStringLiteral("T"), kopf.hatZus1() ? e.zus1 : QString()},
        {QStringLiteral("TPZUS2"), QStringLiteral("T"), kopf.hatZus2() ? e.zus2 : QString()},
        {QStringLiteral("TPWERT"), QStringLiteral("N"), e.wert.trimmed()},
        {QStringLiteral("TPAEDA"), QStringLiteral("I"), QString::number(heute_zahl())},
        {QStringLiteral("TPAETI"), QStringLiteral("I"), QString::number(jetzt_zahl())},
        {QStringLiteral("TPUSER"), QStringLiteral("T"), benutzer},
        {QStringLiteral("TPKEY"), QStringLiteral("T"), e.schluessel},
        {QStringLiteral("TPFIRM"), QStringLiteral("T"), kFirma},
        {QStringLiteral("TPTAB"), QStringLiteral("T"), kopf.tab},
    };

    Tdm &db = dm();
    bool ok = false;
    {
        Transaktion t(db);
        // On the duplicate path the transaction is rolled back before the early return.
        if (neu) {
            // Checked again inside the transaction: another copy may have
            // added the key since the field was left.
            if (vorhanden(kopf.tab, e.schluessel)) {
                t.rollback();
                zeige_meldung(18001);
                return false;
            }
            const SqlTeil ein = sql_einfuegeliste(f, 10);
            // t.aktiv() makes a transaction that failed to start count as a failed write.
            ok = t.aktiv() && db.Execute_SQL(QStringLiteral("insert into tabpos") + ein.text, ein.werte);
        } else {
            const SqlTeil set = sql_setliste(f, 7);
            const SqlTeil wo = eintrag_bedingung(kopf.tab, e.schluessel);
            // If another copy deleted the entry in the meantime, this check makes the update fail
            // and the error message appear.
            ok = t.aktiv() && vorhanden(kopf.tab, e.schluessel)
                && db.Execute_SQL(QStringLiteral("update tabpos set ") + set.text + QStringLiteral(" where ") + wo.text,
                                  set.werte + wo.werte);
        }
        // Commit is tried only after a successful write, so any failure before it leaves ok false.
        ok = ok && t.commit();
    }
    if (!ok)
        datenfehler();
    return ok;
}

bool tabpos_loeschen(const QString &tabelle, const QString &schluessel)
{
    const SqlTeil b = eintrag_bedingung(tabelle, schluessel);
    if (!dm().Execute_SQL(QStringLiteral("delete from tabpos where ") + b.text, b.werte)) {
        datenfehler();
        return false;
    }
    return true;
}

Tabellenmodell<TabEintrag> *tabpos_modell(const QString &titelZus1, const QString &titelZus2)
{
    // The enum values are the column positions in the grid.
    enum Spalte { sSchluessel, sBez, sZus1, sZus2, sWert };
    auto *m = new Tabellenmodell<TabEintrag>({
        {sSchluessel, QStringLiteral("Schlüssel"), &TabEintrag::schluessel},
        {sBez, QStringLiteral("Bezeichnung"), &TabEintrag::bez},
        {sZus1, titelZus1, &TabEintrag::zus1},
        {sZus2, titelZus2, &TabEintrag::zus2},
        {sWert, QStringLiteral("Wert"), &TabEintrag::wert},
    });
    // Rows are identified by their key, which is unique within a table because of the checks
    // above.
    m->setze_schluessel([](const TabEintrag &t) { return t.schluessel; });
    m->folgen(Aenderung::Nachschlagetabellen);
    return m;
}

} // namespace obi
