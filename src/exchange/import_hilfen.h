// Pieces every import shares: numbers for the rows it inserts (start
// numbers, lot numbers) and one prepared insert statement for many rows.
// Both work inside the import's open Transaktion.
#pragma once

#include "core/basis.h"

#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

namespace obi {

class Tdm;

// The numbers of one column within a tournament, read once under a lock:
// on PostgreSQL the lock neue_nummer_einfuegen takes for the table, so copies
// that allocate numbers for it wait until the import has committed; on
// SQLite the transaction's write lock does that already.
class Nummernvergabe
{
public:
    // Reads the numbers in use: spalte of tabelle where wkspalte = wknr.
    // Table and column names are program constants. False on a read error.
    bool laden(Tdm &d, const QString &tabelle, const QString &spalte, const QString &wkspalte, int wknr);

    // The highest number in use plus 1 (1 when none), taken.
    int naechste();
    // The smallest free number from ab (at least 1), taken.
    int frei_ab(qint64 ab);
    bool belegt(qint64 nummer) const { return m_belegt.contains(nummer); }
    void belegen(qint64 nummer);

private:
    QSet<qint64> m_belegt;
    qint64 m_hoechste = 0;
};

// One insert statement prepared once and run for every row; the values are
// bound in the order of the columns.
class Einfuegung
{
public:
    Einfuegung(Tdm &d, const QString &tabelle, const QStringList &spalten);

    // False with the database's reason in fehler (also written to the error log).
    bool ausfuehren(const QVariantList &werte, QString *fehler);

private:
    Tdm &m_dm;
    QString m_sql;
    std::optional<QSqlQuery> m_query;
};

} // namespace obi
