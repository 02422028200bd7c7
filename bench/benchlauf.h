// What every database benchmark does around its run: messages are silenced
// (a box or a question would stop it), and PostgreSQL runs are skipped when
// no test server is configured.
#pragma once

#include "core/datenbank.h"
#include "core/meldungen.h"
#include "support/testdb.h"

#include <benchmark/benchmark.h>

namespace obi::bench {

class Benchlauf
{
public:
    Benchlauf(benchmark::State &state, Dialekt d)
    {
        if (d == Dialekt::Postgres && !test::pgKonfiguriert()) {
            state.SkipWithError("PostgreSQL not configured (OBITRACK_TEST_PG_SERVER)");
            return;
        }
        m_bereit = true;
        setze_melder(&m_stumm);
    }
    ~Benchlauf()
    {
        if (m_bereit)
            setze_melder(nullptr);
    }
    Benchlauf(const Benchlauf &) = delete;
    Benchlauf &operator=(const Benchlauf &) = delete;

    // False when the run was skipped.
    bool bereit() const { return m_bereit; }

private:
    class Stumm final : public Melder
    {
    public:
        void zeige(const QString &, QChar, const QString &) override { }
        bool frage(const QString &) override { return true; }
    };

    Stumm m_stumm;
    bool m_bereit = false;
};

} // namespace obi::bench
