// The protocol of an import or export: the lines the window lists and the
// CLI prints, handed on as they arise.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace obi {

class Protokoll
{
public:
    using Ausgabe = std::function<void(const QString &)>;

    Protokoll() = default;
    explicit Protokoll(Ausgabe ausgabe)
        : m_ausgabe(std::move(ausgabe))
    {
    }

    void zeile(const QString &text)
    {
        m_zeilen << text;
        if (m_ausgabe)
            m_ausgabe(text);
    }
    void zeilen(const QStringList &texte)
    {
        for (const QString &t : texte)
            zeile(t);
    }
    const QStringList &zeilen() const { return m_zeilen; }

private:
    Ausgabe m_ausgabe;
    QStringList m_zeilen;
};

} // namespace obi
