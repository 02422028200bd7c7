/*
 * Scores the lines of a table, sorts them and writes their place texts. It also reads the digits
 * of score and place texts as numbers and judges whether a list's table bouts are complete.
 * calc_plaetze computes tabellen_wert once per line and keeps the results in a parallel vector,
 * which it swaps along with the lines; rang_text then turns each rank into its text.
 */
#include "tabelle.h"

namespace obi {

// Points conceded only break ties, because they add less than 1 as long as minus stays within
// 0..1000. For example, 2 wins, 15 scored and 7 conceded give 2000 + 15 + 0.993 = 2015.993.
double tabellen_wert(const TabellenZeile &z)
{
    return z.siege * 1000.0 + z.plus + (1000.0 - z.minus) / 1000.0;
}

namespace {

long long ziffern_zahl(const QString &text)
{
    long long n = 0;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (n > 99999999)
                break; // saturate; no score or place is that long
            n = n * 10 + (c.unicode() - '0');
        }
    }
    return n;
}

} // namespace

bool calc_plaetze(std::vector<TabellenZeile> &zeilen, bool platz32, bool platz52)
{
    std::vector<double> wert;
    wert.reserve(zeilen.size());
    for (TabellenZeile &z : zeilen) {
        z.platz.clear();
        wert.push_back(tabellen_wert(z));
    }

    // Set when any pass finds two neighbouring lines with equal wins, whether or not they are
    // swapped.
    bool gleich = false;
    bool getauscht = true;
    // Bubble sort on a strict less-than: lines with equal scores are never swapped, so they keep
    // the order they came in.
    while (getauscht) {
        getauscht = false;
        for (std::size_t i = 0; i + 1 < zeilen.size(); ++i) {
            // The wins themselves: points near the bound would round a
            // score into the next win.
            if (zeilen[i].siege == zeilen[i + 1].siege)
                gleich = true;
            if (wert[i] < wert[i + 1]) {
                std::swap(wert[i], wert[i + 1]);
                std::swap(zeilen[i], zeilen[i + 1]);
                getauscht = true;
            }
        }
    }

    // A line whose value is below the previous one takes its own index + 1 as its place, and an
    // equal value repeats the place. Values 3000, 2000, 2000, 1000 give places 1, 2, 2, 4.
    double letzter = 999000.0;
    int platz = 0;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        if (wert[i] < letzter) {
            platz = static_cast<int>(i) + 1;
            letzter = wert[i];
        }
        zeilen[i].platz = rang_text(platz, platz32, platz52);
    }
    return !gleich;
}

QString rang_text(int n, bool platz32, bool platz52)
{
    if (platz32 && n == 4)
        return QStringLiteral("3.2");
    if (platz52 && n == 6)
        return QStringLiteral("5.2");
    return QString::number(n) + QLatin1Char('.');
}

int wertung_zahl(const QString &wertung)
{
    return static_cast<int>(ziffern_zahl(wertung));
}

int platz_zahl(const QString &platz)
{
    return static_cast<int>(ziffern_zahl(platz));
}

// c is the smaller of the lowest pending bout and the highest decided bout. With lktabk 6: pending
// 4 and decided 6 give c = 4 and 3009; nothing pending (9998) and decided 6 give c = 6 and 0;
// nothing pending and decided 8 give c = 8 and 3010.
int tabelle_vollstaendig(int lktabk, int min_anstehend, int max_entschieden)
{
    const int c = min_anstehend < max_entschieden ? min_anstehend : max_entschieden;
    if (c < lktabk)
        return 3009;
    if (lktabk < c)
        return 3010;
    return 0;
}

// For example, 5 gives "5.1" and 6 gives "5.2".
QString platz_text(int n)
{
    if (n <= 0)
        return {};
    if (n <= 2)
        return QString::number(n) + QLatin1Char('.');
    if (n % 2 == 0)
        return QString::number(n - 1) + QStringLiteral(".2");
    return QString::number(n) + QStringLiteral(".1");
}

} // namespace obi
