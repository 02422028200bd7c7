// Every sheet of the simulated 1000-participant demo tournament (demo with
// seed 7, draw, the list window's preset lists, every bout played) into one
// PDF, as "print lists" does.
#include "competition/druckliste.h"
#include "competition/listengenerierung.h"
#include "competition/listenvorlagen.h"
#include "competition/losen.h"
#include "competition/simulation.h"
#include "competition/wklisten.h"
#include "core/bericht.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "register/demo.h"
#include "support/testdb.h"

#include "benchlauf.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace obi;

// Builds the demo tournament once, outside the timed loop, and then times printing every printable
// class into one PDF.
void alle_boegen(benchmark::State &state, Dialekt d)
{
    const bench::Benchlauf lauf(state, d);
    if (!lauf.bereit())
        return;
    test::TestDatenbank db;
    QString fehler;
    DemoVorgaben v;
    v.teilnehmer = 1000;
    v.seed = 7;
    std::optional<int> wk;
    // The demo is created only when the database was set up. Either failure leaves wk empty and
    // skips the run.
    if (db.anlegen(d, true, &fehler))
        wk = demo_anlegen(v);
    if (!wk) {
        state.SkipWithError("demo failed");
        return;
    }
    // The draw and the simulation both get 7, the same value as the demo seed.
    losen_auto({*wk, {}, {}}, 7);
    for (const Gewichtsklasse &k : druckbare_klassen(*wk)) {
        const int n = calc_anzahl(*wk, k.akid, k.gewk);
        const Listenknoepfe knoepfe = listenknoepfe(n);
        // When listenknoepfe offers a preset for the count, the list type is derived from it;
        // otherwise an empty type goes to schreiben_liste.
        QString typ = knoepfe.vorgabe ? listentyp_fuer(*knoepfe.vorgabe, n) : QString();
        schreiben_liste(*wk, k.akid, k.gewk, typ, false);
    }
    simuliere_turnier(*wk, 7);

    QTemporaryDir ordner;
    int boegen = 0;
    for (auto _ : state) {
        // Each iteration gets a new PDF target and print job, both writing to the same path.
        PdfZiel pdf(ordner.filePath(QStringLiteral("alle.pdf")), {});
        Druckauftrag auftrag(pdf);
        const DruckSumme s = drucke_klassen(*wk, druckbare_klassen(*wk), {true, true, true}, auftrag);
        // Both finishing the job and an error-free summary are required, and the first failure
        // ends the loop.
        if (!auftrag.abschliessen() || s.fehler) {
            state.SkipWithError("print failed");
            break;
        }
        // The sheet count of the last successful iteration becomes the counter.
        boegen = s.boegen;
    }
    state.counters["sheets"] = boegen;
}

void BM_AlleBoegen_1000_SQLite(benchmark::State &s)
{
    alle_boegen(s, Dialekt::SQLite);
}
void BM_AlleBoegen_1000_Postgres(benchmark::State &s)
{
    alle_boegen(s, Dialekt::Postgres);
}

} // namespace

// Each benchmark runs exactly three iterations over one tournament built beforehand.
BENCHMARK(BM_AlleBoegen_1000_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AlleBoegen_1000_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    // The offscreen platform is set only when none is given, so an explicit QT_QPA_PLATFORM stays
    // in effect.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The list presets are registered before any benchmark runs.
    listenvorlagen_anmelden();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
