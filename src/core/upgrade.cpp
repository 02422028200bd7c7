/*
 * Upgrades an older database schema to the version this program needs, one version step at a time.
 * schritte builds the whole chain as a list of Schritt records, each holding a start version, a
 * target version and its SQL statements. db_upgrade walks that list once, in order, and hands each
 * step that starts at the version reached so far to schritt_ausfuehren. schritt_ausfuehren runs
 * the step in a single transaction. Inside it, statements without bound values run unprepared, the
 * rest run through Execute_SQL, and the 'DB-VER' row is rewritten last.
 */
#include "upgrade.h"

#include "basis.h"
#include "datenbank.h"
#include "schema.h"
#include "tabellen.h"
#include "version.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

#include <initializer_list>
#include <utility>

namespace obi {

QString version_text(int nummer)
{
    QStringList ziffern;
    for (const QChar c : QString::number(nummer))
        ziffern << QString(c);
    return ziffern.join(u'.');
}

namespace {

// One link of the chain: von must equal the version already reached, nach is written to 'DB-VER'
// once every statement has succeeded.
struct Schritt {
    int von;
    int nach;
    QVector<SqlTeil> anweisungen; // without the version update
};

// A part without bound values; schritt_ausfuehren takes the empty werte as the sign to run it
// through ddl_ausfuehren instead of a prepared statement.
SqlTeil text(const QString &sql)
{
    return {sql, {}};
}

// One insert through the builder: kinds T (text) and N (number).
SqlTeil einfuegen(const QString &tabelle, std::initializer_list<const char *> spalten, const QStringList &arten,
                  const QStringList &werte)
{
    // spalten, arten and werte are matched by position, so arten and werte need at least as many
    // entries as spalten; a four-column tabkopf row yields a four-field list whose text follows
    // "insert into tabkopf".
    SqlFelder felder;
    qsizetype i = 0;
    for (const char *spalte : spalten) {
        felder.append({QString::fromLatin1(spalte), arten.at(i), werte.at(i)});
        ++i;
    }
    const SqlTeil teil = sql_einfuegeliste(felder, int(felder.size()));
    return {QStringLiteral("insert into ") + tabelle + teil.text, teil.werte};
}

// Every spelling of the table's name: the new rows replace them all.
SqlTeil tabkopf_loeschen(const Tdm &dm, const QString &tabelle)
{
    // The condition on TKTAB comes from tabname_gleich together with its bound values, which are
    // passed on unchanged to the delete.
    const SqlTeil tab = tabname_gleich(dm, QStringLiteral("TKTAB"), tabelle);
    return {QStringLiteral("delete from tabkopf where ") + tab.text, tab.werte};
}

SqlTeil tabpos_loeschen(const Tdm &dm, const QString &tabelle)
{
    const SqlTeil tab = tabname_gleich(dm, QStringLiteral("TPTAB"), tabelle);
    return {QStringLiteral("delete from tabpos where ") + tab.text, tab.werte};
}

using Paare = std::initializer_list<std::pair<const char *, const char *>>;

// Built anew on each call because the delete conditions depend on dm. Each step's nach is the next
// step's von (5000, 5030, 5050, 5300, 5301), and db_upgrade relies on this order to pass through
// the chain in a single loop.
QVector<Schritt> schritte(const Tdm &dm)
{
    const QString T = QStringLiteral("T");
    const QString N = QStringLiteral("N");
    const QString f000 = QStringLiteral("000");
    QVector<Schritt> s;

    // "not null default 0" gives every existing starter row a value; with no bound values this
    // statement runs unprepared.
    s.append({5000, 5030, {text(QStringLiteral("alter table starter add STSORT integer not null default 0"))}});

    {
        Schritt st {5030, 5050, {}};
        const QString tab = QStringLiteral("Streichungen");
        // The deletes come before the inserts of the same transaction, so the new header and
        // positions never meet old rows of the table.
        st.anweisungen << tabkopf_loeschen(dm, tab) << tabpos_loeschen(dm, tab);
        st.anweisungen << einfuegen(
            QStringLiteral("tabkopf"), {"TKFIRM", "TKTAB", "TKBEZ", "TKKLEN"}, {T, T, T, N},
            {f000, tab, QStringLiteral("Ursachen für Streichen aus WK-Liste"), QStringLiteral("2")});
        // Three positions, keys "0", "11" and "12", each with TPWERT 0.
        for (const auto &[key, bez] : Paare {{"0", "Aktiv"}, {"11", "verletzt"}, {"12", "disqualifiziert"}})
            st.anweisungen << einfuegen(
                QStringLiteral("tabpos"), {"TPFIRM", "TPTAB", "TPKEY", "TPBEZ", "TPWERT"}, {T, T, T, T, N},
                {f000, tab, QString::fromUtf8(key), QString::fromUtf8(bez), QStringLiteral("0")});
        s.append(st);
    }

    {
        Schritt st {5050, 5300, {}};
        // Seven new klassen columns, each with a default so existing rows stay valid under "not
        // null".
        for (const char *spalte : {"AKWAZA integer not null default 0", "AKYUKO integer not null default 0",
                                   "AK2WAZ integer not null default 0", "AKMSHD integer not null default 4",
                                   "AKHGTM integer not null default 20", "AKHTG2 integer not null default 20",
                                   "AKRSTR varchar(10) not null default 'X'"})
            st.anweisungen << text(QStringLiteral("alter table klassen add ") + QString::fromLatin1(spalte));
        const QString tab = QStringLiteral("Strafen");
        st.anweisungen << tabkopf_loeschen(dm, tab) << tabpos_loeschen(dm, tab);
        st.anweisungen << einfuegen(
            QStringLiteral("tabkopf"), {"TKFIRM", "TKTAB", "TKBEZ", "TKKLEN"}, {T, T, T, N},
            {f000, tab, QStringLiteral("Bedeutung der Strafen für Ermittlung Sieger"), QStringLiteral("1")});
        for (const auto &[key, bez] : Paare {{"X", "in INI-Datei gesetzt"},
                                             {"0", "keine Relevanz"},
                                             {"1", "nur im Golden Score"},
                                             {"2", "werden immer berücksichtigt"}})
            st.anweisungen << einfuegen(QStringLiteral("tabpos"), {"TPFIRM", "TPTAB", "TPKEY", "TPBEZ"}, {T, T, T, T},
                                        {f000, tab, QString::fromUtf8(key), QString::fromUtf8(bez)});
        s.append(st);
    }

    {
        Schritt st {5300, 5301, {}};
        const QString info = QStringLiteral("Infotexte");
        const QString matten = QStringLiteral("Matten");
        // Header and position rows of both tables are removed before any of them is written again.
        st.anweisungen << tabkopf_loeschen(dm, info) << tabpos_loeschen(dm, info) << tabkopf_loeschen(dm, matten)
                       << tabpos_loeschen(dm, matten);
        st.anweisungen << einfuegen(QStringLiteral("tabkopf"), {"TKFIRM", "TKTAB", "TKBEZ", "TKKLEN", "TKWERT"},
                                    {T, T, T, N, T},
                                    {f000, info, QStringLiteral("Texte für Mattenbelegung"), QStringLiteral("3"),
                                     QStringLiteral("Gesperrt (<>0)")});
        st.anweisungen << einfuegen(
            QStringLiteral("tabkopf"), {"TKFIRM", "TKTAB", "TKBEZ", "TKKLEN", "TKWERT", "TKZUS1"}, {T, T, T, N, T, T},
            {f000, matten, QStringLiteral("Bezeichnungen für Wettkampfflächen"), QStringLiteral("3"),
             QStringLiteral("Gesperrt (<>0)"), QStringLiteral("Shortcut")});
        st.anweisungen << einfuegen(
            QStringLiteral("tabpos"), {"TPFIRM", "TPTAB", "TPKEY", "TPBEZ", "TPWERT"}, {T, T, T, T, N},
            {f000, info, QStringLiteral("010"), QStringLiteral("Herzlich Willkommen"), QStringLiteral("1")});
        // m from 1 to 3 gives keys M1 to M3, names "Matte 1" to "Matte 3", TPWERT 0 and TPZUS1 F1
        // to F3.
        for (int m = 1; m <= 3; ++m)
            st.anweisungen << einfuegen(QStringLiteral("tabpos"),
                                        {"TPFIRM", "TPTAB", "TPKEY", "TPBEZ", "TPWERT", "TPZUS1"}, {T, T, T, T, N, T},
                                        {f000, matten, QStringLiteral("M%1").arg(m), QStringLiteral("Matte %1").arg(m),
                                         QStringLiteral("0"), QStringLiteral("F%1").arg(m)});
        s.append(st);
    }
    return s;
}

// Column additions run unprepared: PostgreSQL accepts PREPARE only for
// queries and DML. They carry no values, so nothing is lost.
bool ddl_ausfuehren(Tdm &dm, const QString &sql)
{
    // On success dm.melde receives the statement's target kinds from anweisungsziel. On failure
    // the statement and the driver's error are logged and false aborts the step.
    QSqlQuery q(dm.db());
    if (q.exec(sql)) {
        dm.melde(anweisungsziel(sql).arten);
        return true;
    }
    protokolliere_fehler(QStringLiteral("db_upgrade"), sql, q.lastError().text());
    return false;
}

// A new database gets the list templates at creation, an upgraded one may
// have none, and without them no bout list can be generated. A database that
// has templates keeps its own.
bool listenvorlagen_ergaenzen(Tdm &dm)
{
    // An invalid QVariant means the count query failed; that step then fails as well.
    const QVariant anzahl = dm.einzelwert(QStringLiteral("select count(*) from listkopf"));
    if (!anzahl.isValid())
        return false;
    if (anzahl.toInt() > 0)
        return true;
    // This text is logged when no template writer is registered, or when the writer fails without
    // replacing it.
    QString fehler = QStringLiteral("Die Listenvorlagen sind nicht angemeldet");
    const Vorlagenschreiber vorlagen = vorlagenschreiber();
    if (vorlagen && vorlagen(dm, &fehler))
        return true;
    protokolliere_fehler(QStringLiteral("db_upgrade"), QStringLiteral("listenvorlagen_schreiben"), fehler);
    return false;
}

// All statements of the step and the version update, or nothing at all.
bool schritt_ausfuehren(Tdm &dm, const Schritt &schritt)
{
    Transaktion t(dm);
    // If the transaction cannot be started, nothing of the step runs and the version stays.
    if (!t.aktiv())
        return false;
    for (const SqlTeil &a : schritt.anweisungen)
        if (!(a.werte.isEmpty() ? ddl_ausfuehren(dm, a.text) : dm.Execute_SQL(a)))
            return false; // the transaction rolls back; the rest could not succeed anyway
    // The step that reaches this program's version brings the templates along.
    if (schritt.nach == datenbank_version && !listenvorlagen_ergaenzen(dm))
        return false;
    // The unqualified name addresses the database being upgraded.
    const SqlTeil tab = tabname_gleich(dm, QStringLiteral("TPTAB"), QStringLiteral("DB-VER"));
    if (!dm.Execute_SQL(QStringLiteral("update tabpos set TPKEY = ? , TPWERT = ? where ") + tab.text,
                        QVariantList {version_text(schritt.nach), schritt.nach} + tab.werte))
        return false;
    // The step counts only when the commit itself succeeds.
    return t.commit();
}

} // namespace

// Example: aktuell 5030 and ziel 5301 run 5030→5050, 5050→5300 and 5300→5301. If 5050→5300 fails,
// the version stays 5050, no later von matches, and the remaining steps are skipped. A start
// version outside the chain, such as 4999, matches no step at all.
UpgradeErgebnis db_upgrade(Tdm &dm, int aktuell, int ziel)
{
    UpgradeErgebnis e;
    e.version = aktuell;
    e.protokoll << QStringLiteral("Datenbank-Modifikationen werden durchgeführt") << QString();
    for (const Schritt &s : schritte(dm)) {
        // Steps whose target lies beyond ziel are skipped, so from 5000 with ziel 5050 only the
        // first two steps run.
        if (s.von != e.version || s.nach > ziel)
            continue;
        e.protokoll << QStringLiteral("Update auf DB-Version ") + version_text(s.nach);
        if (schritt_ausfuehren(dm, s))
            e.version = s.nach;
        else
            e.protokoll << QStringLiteral("Fehler beim Update auf Version ") + version_text(s.nach);
    }
    e.protokoll << QString();
    // The closing success line needs ziel reached; aktuell already equal to ziel also gets it.
    if (e.version == ziel)
        e.protokoll << QStringLiteral("Datenbank-Modifikationen erfolgreich beendet");
    return e;
}

} // namespace obi
