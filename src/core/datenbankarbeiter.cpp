#include "core/datenbankarbeiter.h"

#include "core/meldungen.h"

#include <QElapsedTimer>
#include <QMetaObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace obi {

namespace {

// Whatever a job shows without collecting it goes to the error log: a
// worker thread must never open a window.
class ProtokollMelder final : public Melder
{
public:
    void zeige(const QString &text, QChar art, const QString &) override
    {
        protokolliere_fehler(QStringLiteral("datenbankarbeiter"), QString(), QString(art) + u' ' + text);
    }
    bool frage(const QString &) override { return false; }
};

} // namespace

struct Datenbankarbeiter::Zustand {
    DbEinstellungen einstellungen;
    int wartezeit = 2000;

    mutable std::mutex mutex;
    std::condition_variable neu;
    std::condition_variable leer;
    std::deque<std::function<void()>> schlange;
    bool beenden = false;
    bool fertig = false; // the thread has closed its connection
    bool laeuft_arbeit = false;
    QElapsedTimer seit; // start of the running job
    // The receiver of the answers; null once the worker's owner is gone.
    QObject *empfaenger = nullptr;

    void schleife()
    {
        ProtokollMelder still;
        setze_thread_melder(&still);
        {
            Tdm db;
            db.setze_sqlite_wartezeit(wartezeit);
            Tdm::setze_thread_instanz(&db);
            arbeiten(db);
            Tdm::setze_thread_instanz(nullptr);
        }
        setze_thread_melder(nullptr);
        std::lock_guard<std::mutex> sperre(mutex);
        fertig = true;
        leer.notify_all();
    }

    void arbeiten(Tdm &db)
    {
        for (;;) {
            std::function<void()> arbeit;
            {
                std::unique_lock<std::mutex> sperre(mutex);
                leer.notify_all();
                neu.wait(sperre, [this] { return beenden || !schlange.empty(); });
                if (schlange.empty())
                    break;
                arbeit = std::move(schlange.front());
                schlange.pop_front();
                laeuft_arbeit = true;
                seit.start();
            }
            if (!db.verbunden())
                db.verbinden(einstellungen);
            arbeit();
            std::lock_guard<std::mutex> sperre(mutex);
            laeuft_arbeit = false;
        }
    }
};

Datenbankarbeiter::Datenbankarbeiter(DbEinstellungen e, int sqlite_wartezeit_ms)
    : m_zustand(std::make_shared<Zustand>())
    , m_empfaenger(std::make_unique<QObject>())
{
    m_zustand->einstellungen = std::move(e);
    m_zustand->wartezeit = sqlite_wartezeit_ms;
    m_zustand->empfaenger = m_empfaenger.get();
    // The thread holds the state itself, so a job that outlives this
    // object still finds it.
    m_thread = std::thread([z = m_zustand] { z->schleife(); });
}

Datenbankarbeiter::~Datenbankarbeiter()
{
    std::unique_lock<std::mutex> sperre(m_zustand->mutex);
    m_zustand->empfaenger = nullptr;
    m_zustand->beenden = true;
    m_zustand->neu.notify_all();
    // Queued writes normally take milliseconds; a hung server must not
    // keep a closing window waiting: then the thread ends on its own later.
    const bool fertig = m_zustand->leer.wait_for(sperre, std::chrono::seconds(2), [this] { return m_zustand->fertig; });
    sperre.unlock();
    if (fertig)
        m_thread.join();
    else
        m_thread.detach();
}

void Datenbankarbeiter::auftrag(std::function<void()> arbeit)
{
    std::lock_guard<std::mutex> sperre(m_zustand->mutex);
    m_zustand->schlange.push_back(std::move(arbeit));
    m_zustand->neu.notify_one();
}

void Datenbankarbeiter::auftrag_mit_antwort(std::function<void()> arbeit, std::function<void()> antwort)
{
    std::weak_ptr<Zustand> schwach = m_zustand;
    auftrag([arbeit = std::move(arbeit), antwort = std::move(antwort), schwach]() mutable {
        arbeit();
        const auto z = schwach.lock();
        if (!z)
            return;
        // Posted under the lock, so the receiver cannot vanish meanwhile;
        // posted events die with it.
        std::lock_guard<std::mutex> sperre(z->mutex);
        if (z->empfaenger)
            QMetaObject::invokeMethod(z->empfaenger, std::move(antwort), Qt::QueuedConnection);
    });
}

bool Datenbankarbeiter::haengt(int frist_ms) const
{
    std::lock_guard<std::mutex> sperre(m_zustand->mutex);
    return m_zustand->laeuft_arbeit && m_zustand->seit.elapsed() >= frist_ms;
}

int Datenbankarbeiter::anstehend() const
{
    std::lock_guard<std::mutex> sperre(m_zustand->mutex);
    return int(m_zustand->schlange.size()) + (m_zustand->laeuft_arbeit ? 1 : 0);
}

} // namespace obi
