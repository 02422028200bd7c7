// A database connection of its own on a thread of its own. A window that
// must never wait on the database (the scoreboard: its clock and its keys)
// hands its reads and writes to it. They run one after another in the order
// given; answers come back to the window's thread as queued calls. A busy,
// stopped or hung server then stops only the worker, never the window.
#pragma once

#include "core/datenbank.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace obi {

class Datenbankarbeiter
{
public:
    // e: the settings of the program's connection. On SQLite the worker
    // waits at most sqlite_wartezeit_ms for another copy's write lock, so a
    // locked file fails soon and the caller tries again later.
    explicit Datenbankarbeiter(DbEinstellungen e, int sqlite_wartezeit_ms = 2000);
    // Waits a moment for the queue to run empty; a job stuck on a hung
    // server is left to end on its own (its answer is dropped).
    ~Datenbankarbeiter();
    Datenbankarbeiter(const Datenbankarbeiter &) = delete;
    Datenbankarbeiter &operator=(const Datenbankarbeiter &) = delete;

    // Runs arbeit on the worker thread. There dm() is the worker's
    // connection (opened again before a job when it is closed) and messages
    // are never shown: a job that has something to say collects it with a
    // Meldungssammler of its own.
    void auftrag(std::function<void()> arbeit);

    // Runs arbeit on the worker, then fertig with its result on the thread
    // that created the worker. Nothing is called back once the worker is
    // destroyed.
    template<typename T> void auftrag(std::function<T()> arbeit, std::function<void(T)> fertig)
    {
        auto ergebnis = std::make_shared<std::optional<T>>();
        auftrag_mit_antwort([arbeit = std::move(arbeit), ergebnis] { *ergebnis = arbeit(); },
                            [fertig = std::move(fertig), ergebnis] { fertig(std::move(**ergebnis)); });
    }

    // Runs arbeit and waits at most frist_ms for its result: nullopt when the
    // database did not answer in time (the job still runs later) or when the
    // worker is stuck on an earlier job already (then it is not queued).
    template<typename T> std::optional<T> warten(std::function<T()> arbeit, int frist_ms)
    {
        if (haengt(frist_ms))
            return std::nullopt;
        auto versprechen = std::make_shared<std::promise<T>>();
        std::future<T> zukunft = versprechen->get_future();
        auftrag([arbeit = std::move(arbeit), versprechen] { versprechen->set_value(arbeit()); });
        if (zukunft.wait_for(std::chrono::milliseconds(frist_ms)) != std::future_status::ready)
            return std::nullopt;
        return zukunft.get();
    }

    // Whether a job has been running for frist_ms or longer.
    bool haengt(int frist_ms) const;
    // Jobs queued or running.
    int anstehend() const;

    struct Zustand;

private:
    void auftrag_mit_antwort(std::function<void()> arbeit, std::function<void()> antwort);

    std::shared_ptr<Zustand> m_zustand;
    std::unique_ptr<QObject> m_empfaenger; // receives the answers in the creating thread
    std::thread m_thread;
};

} // namespace obi
