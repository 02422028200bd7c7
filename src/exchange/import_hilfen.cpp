/*
 * Hands out numbers for imported rows and runs one insert statement for many rows. Nummernvergabe
 * keeps the numbers in use and the highest one in memory; laden fills them from the database, and
 * naechste and frei_ab mark each number they give as taken, so two rows of one import never get
 * the same number. Einfuegung builds the statement text once, prepares it on its first run and
 * binds each row's values to it.
 */
#include "import_hilfen.h"

#include "core/aenderungen.h"
#include "core/datenbank.h"
#include "core/tdm_dienste.h"

#include <QSqlError>

#include <algorithm>
#include <climits>

namespace obi {

bool Nummernvergabe::laden(Tdm &d, const QString &tabelle, const QString &spalte, const QString &wkspalte, int wknr)
{
    // Cleared first, so a failed load leaves an empty set rather than the numbers of an earlier
    // table.
    m_belegt.clear();
    m_hoechste = 0;
    // Names are checked because they go into the SQL text; only the tournament number is bound.
    if (!ist_sql_bezeichner(tabelle) || !ist_sql_bezeichner(spalte) || !ist_sql_bezeichner(wkspalte))
        return false;
    // The same lock key as neue_nummer_einfuegen, so both queue on one lock.
    if (d.dialekt() == Dialekt::Postgres
        && !d.abfrage(QStringLiteral("select pg_advisory_xact_lock(hashtext(?))"),
                      {QString(QStringLiteral("obitrack.nummer.") + tabelle.toLower())}))
        return false;
    auto q = d.abfrage(QStringLiteral("select ") + spalte + QStringLiteral(" from ") + tabelle
                           + QStringLiteral(" where ") + wkspalte + QStringLiteral(" = ?"),
                       {wknr});
    if (!q)
        return false;
    // Duplicates in the column collapse in the set; the highest is tracked as the rows arrive.
    while (q->next())
        belegen(q->value(0).toLongLong());
    return true;
}

void Nummernvergabe::belegen(qint64 nummer)
{
    m_belegt.insert(nummer);
    m_hoechste = std::max(m_hoechste, nummer);
}

int Nummernvergabe::naechste()
{
    // At least 1, so an empty set or only zero or negative numbers still give 1.
    const qint64 n = std::max<qint64>(m_hoechste + 1, 1);
    // 0 means no number fits in an int; a number actually handed out is at least 1.
    if (n > INT_MAX)
        return 0;
    belegen(n);
    return int(n);
}

int Nummernvergabe::frei_ab(qint64 ab)
{
    // Example: with 1, 2 and 4 taken, frei_ab(1) gives 3 and frei_ab(0) also starts at 1.
    qint64 n = std::max<qint64>(ab, 1);
    while (m_belegt.contains(n))
        ++n;
    if (n > INT_MAX)
        return 0;
    belegen(n);
    return int(n);
}

Einfuegung::Einfuegung(Tdm &d, const QString &tabelle, const QStringList &spalten)
    : m_dm(d)
{
    QStringList fragen;
    for (qsizetype i = 0; i < spalten.size(); ++i)
        fragen << QStringLiteral("?");
    m_sql = QStringLiteral("insert into ") + tabelle + QStringLiteral(" (") + spalten.join(QStringLiteral(", "))
        + QStringLiteral(") values (") + fragen.join(QStringLiteral(", ")) + u')';
}

bool Einfuegung::ausfuehren(const QVariantList &werte, QString *fehler)
{
    // Prepared on the first call; after a failed prepare the query is dropped, so the next call
    // tries again.
    if (!m_query) {
        m_query.emplace(m_dm.db());
        if (!m_query->prepare(m_sql)) {
            const QString text = m_query->lastError().text();
            protokolliere_fehler(QStringLiteral("Einfuegung"), m_sql, text);
            if (fehler)
                *fehler = text;
            m_query.reset();
            return false;
        }
    }
    // Values bind by position, so werte must follow the column order given to the constructor.
    for (qsizetype i = 0; i < werte.size(); ++i)
        m_query->bindValue(int(i), werte.at(i));
    if (!m_query->exec()) {
        const QString text = m_query->lastError().text();
        protokolliere_fehler(QStringLiteral("Einfuegung"), m_sql, text);
        if (fehler)
            *fehler = text;
        return false;
    }
    // Whoever shows the table re-reads it once the import commits.
    m_dm.melde(anweisungsziel(m_sql).arten);
    return true;
}

} // namespace obi
