// The wait indication of an import window: the busy cursor and the main
// window's hint, taken away while a message box or a picker waits for the
// user and put back afterwards.
#pragma once

#include <QApplication>

#include <functional>

namespace obi {

// Switches the main window's hint on (true) or off (false).
using Wartehinweis = std::function<void(bool)>;

class Importwarten
{
public:
    explicit Importwarten(const Wartehinweis &w, bool sofort = false)
        : m_warten(w)
    {
        if (sofort)
            an();
    }
    ~Importwarten() { aus(); }
    Importwarten(const Importwarten &) = delete;
    Importwarten &operator=(const Importwarten &) = delete;

    void an()
    {
        if (m_an)
            return;
        m_an = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_warten)
            m_warten(true);
    }
    void aus()
    {
        if (!m_an)
            return;
        m_an = false;
        if (m_warten)
            m_warten(false);
        QApplication::restoreOverrideCursor();
    }

private:
    const Wartehinweis &m_warten;
    bool m_an = false;
};

} // namespace obi
