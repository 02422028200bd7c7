// One reading of the competition overview (automatic status and computed
// columns of every weight class) for a 1000-participant demo tournament
// with its lists, at least 60 weight classes; and, for comparison, the
// computed columns read row by row as the old overview did.
#include "competition/druckliste.h"
#include "competition/listengenerierung.h"
#include "competition/listenvorlagen.h"
#include "competition/losen.h"
#include "competition/uebersicht.h"
#include "competition/wklisten.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "core/tdm_dienste.h"
#include "register/demo.h"
#include "support/testdb.h"

#include "benchlauf.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace obi;

// db is held by value, so the tournament's database lives exactly as long as the Turnier.
struct Turnier {
    test::TestDatenbank db;
    int wk = 0;
    int klassen = 0;
};

// The demo tournament with lists; empty weight classes fill it up to 60.
std::unique_ptr<Turnier> turnier(Dialekt d, benchmark::State &state)
{
    auto t = std::make_unique<Turnier>();
    QString fehler;
    DemoVorgaben v;
    v.teilnehmer = 1000;
    v.seed = 7;
    std::optional<int> wk;
    if (t->db.anlegen(d, true, &fehler))
        wk = demo_anlegen(v);
    if (!wk) {
        state.SkipWithError("demo failed");
        return nullptr;
    }
    t->wk = *wk;
    // Draws with seed 7, then writes a list for each printable class, using the preset type for
    // its starter count when there is one.
    losen_auto({*wk, {}, {}}, 7);
    for (const Gewichtsklasse &k : druckbare_klassen(*wk)) {
        const int n = calc_anzahl(*wk, k.akid, k.gewk);
        const Listenknoepfe knoepfe = listenknoepfe(n);
        QString typ = knoepfe.vorgabe ? listentyp_fuer(*knoepfe.vorgabe, n) : QString();
        schreiben_liste(*wk, k.akid, k.gewk, typ, false);
    }
    // Counts the demo's weight classes. Fillers make up the difference to 60: 52 classes get 8
    // fillers, -52 to -59, in age class Zusatz.
    t->klassen = dm().anzahl_Saetze(QStringLiteral("select * from gew_klassen where GKWKNR = ?"), {*wk});
    for (int i = t->klassen; i < 60; ++i)
        dm().Execute_SQL(QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKSTAT) "
                                        "values (?, 'Zusatz', ?, ?, 0)"),
                         {*wk, QStringLiteral("-%1").arg(i), i});
    // The count is at least 60, and a demo with more classes keeps its own count.
    t->klassen = std::max(t->klassen, 60);
    uebersicht_aktualisieren(*wk); // the first reading writes the statuses
    return t;
}

// Times one overview refresh per iteration, and a null result ends the loop with an error.
void aktualisieren(benchmark::State &state, Dialekt d)
{
    const bench::Benchlauf lauf(state, d);
    // The tournament is built only when the run is not skipped, and turnier() marks a failed demo
    // itself.
    const auto t = lauf.bereit() ? turnier(d, state) : nullptr;
    if (t) {
        for (auto _ : state) {
            const auto z = uebersicht_aktualisieren(t->wk);
            if (!z) {
                state.SkipWithError("read failed");
                break;
            }
            benchmark::DoNotOptimize(z->size());
        }
        state.counters["classes"] = t->klassen;
    }
}

// For comparison, reads the overview rows and then computes each class's columns with one
// gewklasse_berechnen call per row. A failed read ends the loop without an error mark.
void zeilenweise(benchmark::State &state, Dialekt d)
{
    const bench::Benchlauf lauf(state, d);
    const auto t = lauf.bereit() ? turnier(d, state) : nullptr;
    if (t) {
        for (auto _ : state) {
            const auto z = uebersicht_lesen(t->wk);
            if (!z)
                break;
            for (const UebersichtZeile &r : *z)
                benchmark::DoNotOptimize(gewklasse_berechnen(dm(), t->wk, r.akid, r.gewk, r.stat));
        }
    }
}

void BM_Uebersicht_SQLite(benchmark::State &s)
{
    aktualisieren(s, Dialekt::SQLite);
}
void BM_Uebersicht_Postgres(benchmark::State &s)
{
    aktualisieren(s, Dialekt::Postgres);
}
void BM_Uebersicht_Zeilenweise_SQLite(benchmark::State &s)
{
    zeilenweise(s, Dialekt::SQLite);
}
void BM_Uebersicht_Zeilenweise_Postgres(benchmark::State &s)
{
    zeilenweise(s, Dialekt::Postgres);
}

} // namespace

BENCHMARK(BM_Uebersicht_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Uebersicht_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Uebersicht_Zeilenweise_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Uebersicht_Zeilenweise_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    listenvorlagen_anmelden();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
