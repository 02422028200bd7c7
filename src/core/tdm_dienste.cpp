/*
 * Provides data-module services over SQL: identifier checks, running numbers taken as the column
 * maximum plus an increment, lookup-table rows read into m_tabsatz, tournament names, single sums,
 * club-name parsing and the computed weight-class overview columns. Table and column names enter
 * statement text only after ist_sql_bezeichner accepts them, while values are bound as parameters.
 * neue_nummer_einfuegen runs the max query, the insert and any retries in one transaction with a
 * savepoint per attempt, and notifies listeners after a successful insert. gewklasse_berechnen
 * relies on get_tabsatz filling the data module's tabsatz.
 */
#include "tdm_dienste.h"

#include "datenbank.h"
#include "meldungen.h"
#include "tabellen.h"
#include "zustand.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <cmath>

namespace obi {

bool ist_sql_bezeichner(const QString &name)
{
    static const QRegularExpression muster(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Only ASCII letters, digits and underscore pass, with no leading digit, and the length is
    // capped at 63 characters, so no quote, blank or separator can reach the statement.
    return name.size() <= 63 && muster.match(name).hasMatch();
}

namespace {

// For "like ? escape '!'": the key's own % and _ must not act as wildcards.
QString like_maskiert(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        // The escape character itself is escaped too: "A_1!" becomes "A!_1!!".
        if (c == u'!' || c == u'%' || c == u'_')
            s += u'!';
        s += c;
    }
    return s;
}

bool ist_schluessel_verletzung(const QSqlError &fehler)
{
    const QString code = fehler.nativeErrorCode();
    // PostgreSQL's SQLSTATE unique_violation; SQLite's constraint codes
    // (plain, primary key, unique).
    return code == u"23505" || code == u"19" || code == u"1555" || code == u"2067";
}

} // namespace

// ---- Running numbers ---------------------------------------------------------------

int Tdm::get_lfdn(const QString &tabelle, const QString &spalte, int inkrement, const QString &schluesselspalte)
{
    // With "*" the maximum is taken over the whole table; otherwise the key column is compared
    // with the current tournament number.
    const bool alle = schluesselspalte == u"*";
    if (!ist_sql_bezeichner(tabelle) || !ist_sql_bezeichner(spalte)
        || (!alle && !ist_sql_bezeichner(schluesselspalte))) {
        fehler_merken(QStringLiteral("get_lfdn"), tabelle + u'.' + spalte + u'/' + schluesselspalte,
                      QStringLiteral("ungültiger Tabellen- oder Spaltenname"));
        return 0;
    }
    QString sql = QStringLiteral("select max(") + spalte + QStringLiteral(") as max_wert from ") + tabelle;
    QVariantList werte;
    if (!alle) {
        sql += QStringLiteral(" where ") + schluesselspalte + QStringLiteral(" = ?");
        werte << aktueller_wettkampf_nr();
    }
    auto q = abfrage(sql, werte);
    if (!q)
        return 0;
    const QVariant maximum = q->next() ? q->value(0) : QVariant();
    // A NULL maximum (empty table or no matching row) counts as 0: with inkrement 1 the first
    // number is 1, and a maximum of 41 gives 42.
    return (maximum.isNull() ? 0 : maximum.toInt()) + inkrement;
}

int neue_nummer_einfuegen(Tdm &dm, const QString &tabelle, const QString &nummernspalte,
                          const QString &schluesselspalte, const SqlFelder &felder)
{
    // Unlike get_lfdn, an empty key column also means counting over the whole table.
    const bool proWettkampf = !schluesselspalte.isEmpty() && schluesselspalte != u"*";
    bool namenOk = ist_sql_bezeichner(tabelle) && ist_sql_bezeichner(nummernspalte)
        && (!proWettkampf || ist_sql_bezeichner(schluesselspalte));
    // The field names are checked as well, before any SQL is built.
    for (const SqlFeld &f : felder)
        namenOk = namenOk && ist_sql_bezeichner(f.name);
    if (!namenOk) {
        protokolliere_fehler(QStringLiteral("neue_nummer_einfuegen"), tabelle + u'.' + nummernspalte,
                             QStringLiteral("ungültiger Tabellen- oder Spaltenname"));
        return 0;
    }

    SqlFelder zeile = felder;
    QString maxSql = QStringLiteral("select max(") + nummernspalte + QStringLiteral(") from ") + tabelle;
    QVariantList maxWerte;
    if (proWettkampf) {
        qsizetype pos = -1;
        // The last case-insensitive match wins, so the max query uses the tournament value that
        // this field carries in the insert.
        for (qsizetype i = 0; i < zeile.size(); ++i)
            if (zeile.at(i).name.compare(schluesselspalte, Qt::CaseInsensitive) == 0)
                pos = i;
        if (pos < 0) {
            // Without a tournament field the current tournament is added as an integer field, so
            // the max query and the insert use the same value.
            zeile.append({schluesselspalte, QStringLiteral("I"), QString::number(aktueller_wettkampf_nr())});
            pos = zeile.size() - 1;
        }
        maxSql += QStringLiteral(" where ") + schluesselspalte + QStringLiteral(" = ?");
        maxWerte << sql_bindwert(zeile.at(pos).wert, zeile.at(pos).art);
    }
    // The number field goes last because each attempt fills in its value through zeile.last().
    zeile.append({nummernspalte, QStringLiteral("I"), QString()});

    Transaktion t(dm);
    if (!t.aktiv())
        return 0;
    // On SQLite BEGIN IMMEDIATE already serialises the copies. On PostgreSQL the
    // copies that allocate through here queue on a lock held until commit;
    // without it one copy can lose the race for the same number again and again.
    if (dm.dialekt() == Dialekt::Postgres
        && !dm.abfrage(QStringLiteral("select pg_advisory_xact_lock(hashtext(?))"),
                       {QString(QStringLiteral("obitrack.nummer.") + tabelle.toLower())}))
        return 0;
    // Rows written elsewhere (imports) may still take a number first: the insert
    // then hits the key and is undone to the savepoint, which keeps the
    // transaction usable for the next try.
    constexpr int versuche = 25;
    for (int versuch = 0; versuch < versuche; ++versuch) {
        // The maximum is read again on each try, so after a key clash the next attempt continues
        // from the other writer's number: if it took 42, this try proposes 43.
        auto mq = dm.abfrage(maxSql, maxWerte);
        if (!mq)
            return 0;
        const QVariant maximum = mq->next() ? mq->value(0) : QVariant();
        // The max result is released before the savepoint and the insert run on the same
        // connection.
        mq.reset();
        const int nummer = (maximum.isNull() ? 0 : maximum.toInt()) + 1;
        zeile.last().wert = QString::number(nummer);
        // sql_einfuegeliste supplies the column part of the statement and the values, which are
        // bound by position below.
        const SqlTeil ins = sql_einfuegeliste(zeile, int(zeile.size()));
        const QString sql = QStringLiteral("insert into ") + tabelle + ins.text;

        QSqlQuery sp(dm.db());
        if (!sp.exec(QStringLiteral("SAVEPOINT obi_nummer"))) {
            protokolliere_fehler(QStringLiteral("neue_nummer_einfuegen"), sql, sp.lastError().text());
            return 0;
        }
        QSqlQuery q(dm.db());
        bool ok = q.prepare(sql);
        if (ok) {
            for (qsizetype i = 0; i < ins.werte.size(); ++i)
                q.bindValue(int(i), ins.werte.at(i));
            ok = q.exec();
        }
        if (ok) {
            sp.exec(QStringLiteral("RELEASE SAVEPOINT obi_nummer"));
            // Listeners learn which kinds of data the statement touched, derived from its text by
            // anweisungsziel.
            dm.melde(anweisungsziel(sql).arten);
            // A failed commit yields 0 even though the insert itself succeeded.
            return t.commit() ? nummer : 0;
        }
        const QSqlError fehler = q.lastError();
        sp.exec(QStringLiteral("ROLLBACK TO SAVEPOINT obi_nummer"));
        // Any error other than a key clash stops at once; a key clash stops only on the 25th
        // attempt.
        if (!ist_schluessel_verletzung(fehler) || versuch + 1 == versuche) {
            protokolliere_fehler(QStringLiteral("neue_nummer_einfuegen"), sql, fehler.text());
            return 0;
        }
        // The wait grows with each attempt: 1 to 9 ms on the first, 1 to 29 ms on the fifth, since
        // bounded excludes its upper value.
        QThread::msleep(QRandomGenerator::global()->bounded(1, 10 + 5 * versuch)); // let the other copy finish
    }
    return 0;
}

// ---- Lookup tables ---------------------------------------------------------------------

bool Tdm::get_tabsatz(const QString &tabelle, const QString &schluessel)
{
    // Only the description is cleared, so after a failed lookup the other fields keep the previous
    // row's values.
    m_tabsatz.tab_bezeichnung.clear();
    // Stored keys went through the SQL builder, so quotes are acute accents there too.
    const QString key = sql_maskieren(trim_rechts(gross_schreiben(schluessel)));
    // tabname_gleich gives the TPTAB condition with its own bound values, which come first in each
    // query's value list.
    const SqlTeil tab = tabname_gleich(*this, QStringLiteral("TPTAB"), tabelle);
    const QString basis = QStringLiteral("select * from tabpos where TPFIRM = '000' and ") + tab.text
        + QStringLiteral(" and ") + sql_gross(QStringLiteral("TPKEY"));

    QSqlRecord gefunden;
    // Number of rows of the select, -1 on error; keeps the first row.
    const auto zaehlen = [&](const QString &sql, const QVariantList &werte) {
        auto q = abfrage(sql, werte);
        if (!q)
            return -1;
        int n = 0;
        while (q->next()) {
            if (n == 0)
                gefunden = q->record();
            ++n;
        }
        return n;
    };

    // A prefix match comes first, so key "A" alone finds row "AB". If "A" and "AB" both match, the
    // exact key is tried, and any count but exactly one is a miss.
    int n = zaehlen(QString(basis + QStringLiteral(" like ? escape '!'")),
                    tab.werte + QVariantList {QString(like_maskiert(key) + u'%')});
    if (n > 1)
        n = zaehlen(QString(basis + QStringLiteral(" = ?")), tab.werte + QVariantList {key});
    if (n != 1)
        return false;

    const auto text = [&](const char *feld) {
        // A column the record lacks gives an invalid value, which converts to empty text or 0.
        return gefunden.value(QLatin1String(feld)).toString();
    };
    const auto zahl = [&](const char *feld) {
        return gefunden.value(QLatin1String(feld)).toDouble();
    };
    m_tabsatz.tab_schluessel = text("TPKEY");
    m_tabsatz.tab_bezeichnung = text("TPBEZ");
    m_tabsatz.tab_zusatz1 = text("TPZUS1");
    m_tabsatz.tab_zusatz2 = text("TPZUS2");
    m_tabsatz.tab_zusatz3 = text("TPZUS3");
    // The two count columns are read as integers and the amount columns as doubles.
    m_tabsatz.tab_nummer1 = gefunden.value(QStringLiteral("TPNUM1")).toInt();
    m_tabsatz.tab_nummer2 = gefunden.value(QStringLiteral("TPNUM2")).toInt();
    m_tabsatz.tab_wert = zahl("TPWERT");
    m_tabsatz.tab_zahl = zahl("TPZAHL");
    return true;
}

// ---- Tournaments, sums -----------------------------------------------------------------

namespace {
// The number is bound as an integer, never pasted into the statement.
QString wettkampf_name(Tdm &dm, const QString &sql, const QString &nummer)
{
    // Non-numeric input gets message 19002 before any query, as a failed query does; a missing
    // tournament gives an empty name without a message.
    if (!ist_ganzzahl(nummer)) {
        zeige_meldung(19002);
        return {};
    }
    auto q = dm.abfrage(sql, {nummer.toInt()});
    if (!q) {
        zeige_meldung(19002);
        return {};
    }
    return q->next() ? q->value(QStringLiteral("WKBEZ")).toString() : QString();
}
} // namespace

QString Tdm::get_WKName(const QString &nummer)
{
    return wettkampf_name(*this, QStringLiteral("select WKBEZ from wettkampf where WKWKNR = ?"), nummer);
}

QString Tdm::get_WKSatz(const QString &nummer)
{
    // Selects every column but, through wettkampf_name, returns only WKBEZ, as get_WKName does.
    return wettkampf_name(*this, QStringLiteral("select * from wettkampf where WKWKNR = ?"), nummer);
}

double Tdm::summe(const QString &sql, const QVariantList &werte)
{
    auto q = abfrage(sql, werte);
    // A failed query, no result row and a NULL sum all give 0.
    if (!q || !q->next())
        return 0;
    // Field names compare without regard to case: PostgreSQL folds the alias.
    const int spalte = q->record().indexOf(QStringLiteral("COLUMN1"));
    // The statement must name its value COLUMN1; without that alias the query is logged and the
    // sum is 0.
    if (spalte < 0) {
        fehler_merken(QStringLiteral("summe"), sql, QStringLiteral("keine Spalte COLUMN1"));
        return 0;
    }
    return q->value(spalte).toDouble();
}

// ---- Clubs -----------------------------------------------------------------------------------

QString reiner_vereinsname(const QString &name)
{
    // Takes the text before the first "(" and after the first ")": "TSV (12) Nord" gives "TSV "
    // plus " Nord", and a ")" at the very end adds nothing.
    QString ergebnis;
    const qsizetype auf = name.indexOf(u'(');
    if (auf >= 0)
        ergebnis = name.left(auf);
    const qsizetype zu = name.indexOf(u')');
    if (zu >= 0 && zu < name.size() - 1)
        ergebnis += name.mid(zu + 1);
    ergebnis = ersetzen(QStringLiteral("Abt. Judo"), ergebnis, QString());
    ergebnis = ersetzen(QStringLiteral("Abt.Judo"), ergebnis, QString());
    return ergebnis;
}

int get_vereins_id(const QString &name)
{
    // Uses the last closing bracket and the opening one before it: "A (1) B (23)" gives 23. Blanks
    // around the number are trimmed, so "( 7 )" gives 7, while "(1 2)" or "(-5)" give 0.
    const qsizetype zu = name.lastIndexOf(u')');
    if (zu < 0)
        return 0;
    const qsizetype auf = name.lastIndexOf(u'(', zu);
    if (auf < 0)
        return 0;
    const QString inhalt = name.mid(auf + 1, zu - auf - 1).trimmed();
    if (inhalt.isEmpty())
        return 0;
    for (const QChar c : inhalt)
        if (c < u'0' || c > u'9')
            return 0;
    bool ok = false;
    // A run of digits too large for int fails in toInt and also gives 0.
    const int id = inhalt.toInt(&ok);
    return ok ? id : 0;
}

// ---- Weight-class overview --------------------------------------------------------------------

GewKlassenBerechnet gewklasse_berechnen(Tdm &dm, int wettkampf, const QString &akid, const QString &gewk, int gkstat)
{
    // Counts the class's starters, looks up gkstat's row in the "Status" table, and counts
    // wk_liste rows below status 5 as open bouts.
    GewKlassenBerechnet b;
    b.calcANZA
        = dm.anzahl_Saetze(QStringLiteral("select * from starter where STWKNR = ? and STAKID = ? and STGEWK = ?"),
                           {wettkampf, akid, gewk});
    if (dm.get_tabsatz(QStringLiteral("Status"), QString::number(gkstat))) {
        b.calcSTTX = dm.tabsatz().tab_bezeichnung;
        // tab_wert is rounded to the nearest integer for the bar length: 7.5 gives 8.
        b.calcSTBA = int(std::lround(dm.tabsatz().tab_wert));
        b.calcBLKN = wiederholen(QStringLiteral("="), b.calcSTBA, 20);
    } else {
        b.calcSTTX = QStringLiteral("unbekannt");
        // Without a status row calcBLKN stays empty.
        b.calcSTBA = 0;
    }
    const int offen = dm.anzahl_Saetze(
        QStringLiteral("select * from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLSTAT < 5"),
        {wettkampf, akid, gewk});
    // Zero open bouts leave calcOFFN empty rather than "0".
    if (offen != 0)
        b.calcOFFN = QString::number(offen);
    return b;
}

} // namespace obi
