// Short lists of expected texts in test code, which builds without implicit
// casts from char strings.
#pragma once

#include <QStringList>

#include <initializer_list>

namespace obi {

inline QStringList texte(std::initializer_list<const char *> liste)
{
    QStringList l;
    for (const char *t : liste)
        l << QString::fromUtf8(t);
    return l;
}

} // namespace obi
