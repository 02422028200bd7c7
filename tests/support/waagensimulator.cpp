#include "waagensimulator.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace obi::test {

Waagensimulator::Waagensimulator()
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return;
    const char *name = nullptr;
    if (grantpt(master) != 0 || unlockpt(master) != 0 || !(name = ptsname(master))) {
        ::close(master);
        return;
    }
    m_port = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    m_master = master;
    m_melder = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_melder, &QSocketNotifier::activated, this, &Waagensimulator::lesen);
}

Waagensimulator::~Waagensimulator()
{
    delete m_melder;
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

QByteArray Waagensimulator::antwort(const char *gewicht)
{
    return QByteArrayLiteral("W   ") + QByteArray(gewicht) + QByteArrayLiteral(" kg\r\n");
}

void Waagensimulator::lesen()
{
    char daten[256];
    const ssize_t n = ::read(m_master, daten, sizeof daten);
    if (n <= 0)
        return;
    m_puffer.append(daten, n);
    qsizetype pos;
    while ((pos = m_puffer.indexOf("<A>")) >= 0) {
        // Bytes before a request are dropped along with it, so stray input never builds up in the
        // buffer.
        m_puffer.remove(0, pos + 3);
        ++m_anfragen;
        const QByteArray a = m_antworten.isEmpty() ? m_immer : m_antworten.takeFirst();
        qsizetype geschrieben = 0;
        while (geschrieben < a.size()) {
            // A short write, EAGAIN or EINTR loops until the whole answer is out; any other error
            // drops the rest of it. An empty answer skips the loop, so the scale stays silent.
            const ssize_t w = ::write(m_master, a.constData() + geschrieben, size_t(a.size() - geschrieben));
            if (w < 0 && errno != EAGAIN && errno != EINTR)
                break;
            if (w > 0)
                geschrieben += w;
        }
    }
}

} // namespace obi::test
