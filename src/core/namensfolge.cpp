#include "namensfolge.h"

#include <QCollator>
#include <QLocale>

namespace obi {

int namen_vergleichen(const QString &a, const QString &b)
{
    // A collator is not shared between threads (the scale reader, workers).
    thread_local const QCollator kollator = [] {
        QCollator k(QLocale(QLocale::German, QLocale::Germany));
        k.setCaseSensitivity(Qt::CaseSensitive); // case only breaks ties
        k.setNumericMode(false);
        return k;
    }();
    const int c = kollator.compare(a, b);
    // Texts the collation calls equal (differing only in ignorable
    // characters) still get one fixed order.
    return c != 0 ? c : a.compare(b);
}

} // namespace obi
