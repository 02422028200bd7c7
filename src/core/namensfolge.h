// The order of names in grids, lists and printouts: German collation, so
// umlauts and accented letters sort with their base letters ("Schäfer"
// before "Schulz", "Özdemir" before "Zimmermann") and case only decides
// between otherwise equal names. The program sorts the rows it read, so
// both database engines give the same order whatever their own collation.
#pragma once

#include <QString>
#include <QVector>

#include <algorithm>
#include <functional>

namespace obi {

// Like QString::compare: below 0 when a comes first, 0 when equal.
int namen_vergleichen(const QString &a, const QString &b);
inline bool name_vor(const QString &a, const QString &b)
{
    return namen_vergleichen(a, b) < 0;
}

// Sorts rows by the texts the keys give (members or functions of a row),
// compared in turn. Stable: rows the keys do not tell apart keep the order
// they were read in, so the reading's "order by" is the secondary order.
template<typename Zeile, typename... Schluessel>
void nach_namen_sortieren(QVector<Zeile> &zeilen, Schluessel... schluessel)
{
    std::stable_sort(zeilen.begin(), zeilen.end(), [&](const Zeile &a, const Zeile &b) {
        int c = 0;
        ((c = c != 0 ? c : namen_vergleichen(std::invoke(schluessel, a), std::invoke(schluessel, b))), ...);
        return c < 0;
    });
}

} // namespace obi
