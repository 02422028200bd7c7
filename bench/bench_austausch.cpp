// Export and re-import of the simulated 1000-participant demo tournament:
// the transfer file, the list export in its three formats, and the import of
// the transfer file into a new tournament, on both engines.
#include "app/cli.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "exchange/listenexport.h"
#include "exchange/transferdatei.h"
#include "register/wettkampf.h"
#include "support/testdb.h"

#include "benchlauf.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace obi;

// The tournament as the acceptance builds it: demo, draw, lists, results.
struct Turnier {
    // Owns the test database that the tournament lives in. It is created before anlegen is called
    // and lives as long as the map entry.
    std::unique_ptr<test::TestDatenbank> db;
    // The tournament number parsed from the demo output. It stays 0 when a set-up step failed, and
    // later calls to turnier() read that as a failed build.
    int wk = 0;
    // The transfer file is written once after set-up, and transfer_import re-imports these same
    // bytes in every iteration.
    QByteArray datei;
    // Holds the list export's output file and is removed together with the Turnier.
    QTemporaryDir ordner;
};

// Runs the command-line entry point in-process against the given config file, with --yes added
// after it, and captures both streams into strings. Stderr is discarded and stdout is handed back
// only when asked for. The result is true only for exit code 0.
bool cli(const QString &ini, const QStringList &args, QString *ausgabe = nullptr)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = cli_main(QStringList {QStringLiteral("--config"), ini, QStringLiteral("--yes")} + args, o, e);
    if (ausgabe)
        *ausgabe = out;
    return rc == 0;
}

// Kept across the benchmarks of one engine; emptied before the program ends.
std::map<Dialekt, std::unique_ptr<Turnier>> &turniere()
{
    // Holds one Turnier per engine, built lazily on first use. main clears it after the runs and
    // before benchmark::Shutdown, while the QCoreApplication still exists.
    static std::map<Dialekt, std::unique_ptr<Turnier>> alle;
    return alle;
}

Turnier *turnier(Dialekt d)
{
    // operator[] inserts a null entry on first use. A non-null entry means a build was already
    // attempted. It is reused when wk > 0 and otherwise reported as failed again without a retry,
    // so a failed set-up skips every later benchmark of that engine.
    auto &t = turniere()[d];
    if (t)
        return t->wk > 0 ? t.get() : nullptr;
    t = std::make_unique<Turnier>();
    t->db = std::make_unique<test::TestDatenbank>();
    QString fehler;
    if (!t->db->anlegen(d, true, &fehler))
        return nullptr;
    const QString ini = t->db->schreibeIni();
    QString nummer;
    // A demo with 1000 participants and seed 7. The command prints the new tournament number,
    // which is read from its output.
    if (!cli(ini,
             {QStringLiteral("demo"), QStringLiteral("--participants"), QStringLiteral("1000"),
              QStringLiteral("--seed"), QStringLiteral("7")},
             &nummer))
        return nullptr;
    // Trimming drops the whitespace around the printed number before it is passed back as an
    // argument.
    const QString wk = nummer.trimmed();
    // Each verb is split on spaces, so "lists generate" becomes two arguments. All three run in
    // order on the same tournament, and the first failure ends the build.
    for (const char *verb : {"draw", "lists generate", "simulate"})
        if (!cli(ini, QString::fromLatin1(verb).split(u' ') + QStringList {QStringLiteral("--tournament"), wk}))
            return nullptr;
    // wk is set only after every command succeeded. toInt yields 0 for output that is not a
    // number.
    t->wk = wk.toInt();
    // The transfer file is written once here, so the import benchmark times only the import.
    t->datei = transfer_schreiben(t->db->dm(), t->wk).daten;
    return t.get();
}

void transfer_export(benchmark::State &state, Dialekt d)
{
    // Skips a PostgreSQL run when no test server is configured and silences messages while in
    // scope. When it is not ready, the state already carries the skip.
    const bench::Benchlauf lauf(state, d);
    if (!lauf.bereit())
        return;
    Turnier *t = turnier(d);
    if (!t) {
        state.SkipWithError("set-up failed");
        return;
    }
    qsizetype bytes = 0;
    for (auto _ : state) {
        const TransferExport e = transfer_schreiben(t->db->dm(), t->wk);
        // SkipWithError does not leave the loop at once; the size of this export is still
        // recorded.
        if (!e.ok)
            state.SkipWithError("export failed");
        bytes = e.daten.size();
    }
    state.counters["bytes"] = double(bytes);
}

void listen_export(benchmark::State &state, Dialekt d, ExportFormat format)
{
    const bench::Benchlauf lauf(state, d);
    if (!lauf.bereit())
        return;
    Turnier *t = turnier(d);
    if (!t) {
        state.SkipWithError("set-up failed");
        return;
    }
    // Every iteration overwrites the same file in the tournament's temporary directory.
    const QString pfad = QDir(t->ordner.path()).filePath(QStringLiteral("listen.out"));
    int zeilen = 0;
    for (auto _ : state) {
        Protokoll p;
        QString fehler;
        const ListenAuswahl alles {true, true, true};
        if (!wettkampflisten_exportieren(t->db->dm(), t->wk, alles, pfad, format, p, &fehler))
            state.SkipWithError("export failed");
        // The counter reports the protocol line count of the last iteration.
        zeilen = int(p.zeilen().size());
    }
    state.counters["protocol lines"] = zeilen;
}

void transfer_import(benchmark::State &state, Dialekt d)
{
    const bench::Benchlauf lauf(state, d);
    if (!lauf.bereit())
        return;
    Turnier *t = turnier(d);
    if (!t) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        Protokoll p;
        const TransferImport e = transfer_importieren(t->db->dm(), t->datei, 0, p);
        // Only the import call is timed. Checking the result and deleting the imported tournament
        // run untimed, so the database does not grow from one iteration to the next.
        state.PauseTiming();
        // 1000 is the demo's participant count, and any other count marks the import as failed.
        if (!e.ok || e.teilnehmer != 1000)
            state.SkipWithError("import failed");
        wettkampf_loeschen(e.wettkampf);
        state.ResumeTiming();
    }
}

void BM_Export_Transfer_SQLite(benchmark::State &s)
{
    transfer_export(s, Dialekt::SQLite);
}
void BM_Export_Transfer_Postgres(benchmark::State &s)
{
    transfer_export(s, Dialekt::Postgres);
}
void BM_Export_Listen_Text_SQLite(benchmark::State &s)
{
    listen_export(s, Dialekt::SQLite, ExportFormat::Text);
}
void BM_Export_Listen_Xlsx_SQLite(benchmark::State &s)
{
    listen_export(s, Dialekt::SQLite, ExportFormat::Xlsx);
}
void BM_Export_Listen_Text_Postgres(benchmark::State &s)
{
    listen_export(s, Dialekt::Postgres, ExportFormat::Text);
}
void BM_Import_Transfer_SQLite(benchmark::State &s)
{
    transfer_import(s, Dialekt::SQLite);
}
void BM_Import_Transfer_Postgres(benchmark::State &s)
{
    transfer_import(s, Dialekt::Postgres);
}

} // namespace

// The runs follow registration order: SQLite first, then Postgres. Each engine builds its
// tournament during its first benchmark.
BENCHMARK(BM_Export_Transfer_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export_Listen_Text_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export_Listen_Xlsx_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Import_Transfer_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export_Transfer_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export_Listen_Text_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Import_Transfer_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    turniere().clear();
    benchmark::Shutdown();
    return 0;
}
