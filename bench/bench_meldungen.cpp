// Checking and saving a 5000-row universal registration grid into a fresh
// tournament: 250 new clubs in 10 federations, four age classes, weight
// classes by name and by weight, on both engines.
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "exchange/meldungen.h"
#include "support/testdb.h"

#include "benchlauf.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace obi;

// Holds one database per engine, kept across iterations, because each iteration adds a new
// tournament rather than a new database. main clears it before Shutdown.
std::map<Dialekt, std::unique_ptr<test::TestDatenbank>> &datenbanken()
{
    static std::map<Dialekt, std::unique_ptr<test::TestDatenbank>> alle;
    return alle;
}

Tdm *datenbank(Dialekt d)
{
    // operator[] creates a null entry the first time an engine is asked for.
    auto &db = datenbanken()[d];
    if (!db) {
        db = std::make_unique<test::TestDatenbank>();
        QString fehler;
        if (!db->anlegen(d, true, &fehler))
            return nullptr;
    }
    return &db->dm();
}

// A new tournament with its classes; its number.
int neuer_wettkampf(Tdm &d)
{
    // Numbers start at 101 and rise by one per call, shared across both engines, so each iteration
    // writes a tournament number not yet used in that database.
    static int nummer = 100;
    const int wk = ++nummer;
    bool ok = d.Execute_SQL(QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ) values (?, 'Bench')"), {wk});
    // Four age classes, each with a birth-year range and a gender; U18m, for example, covers 2005
    // to 2007.
    const char *klassen[][4] = {{"U15m", "2008", "2009", "M"},
                                {"U15w", "2008", "2009", "W"},
                                {"U18m", "2005", "2007", "M"},
                                {"U18w", "2005", "2007", "W"}};
    for (const auto &k : klassen) {
        ok = ok
            && d.Execute_SQL(
                QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKJGMI, AKJGMA, AKMW) values (?, ?, ?, ?, ?)"),
                {wk, QString::fromLatin1(k[0]), QString::fromLatin1(k[1]).toInt(), QString::fromLatin1(k[2]).toInt(),
                 QString::fromLatin1(k[3])});
        int sort = 0;
        // Seven weight classes per age class, named -40 to -73, sorted 1 to 7 and carrying the
        // weight itself as GKGEWN.
        for (int g : {40, 45, 50, 55, 60, 66, 73}) {
            ok = ok
                && d.Execute_SQL(QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) "
                                                "values (?, ?, ?, ?, ?)"),
                                 {wk, QString::fromLatin1(k[0]), QStringLiteral("-%1").arg(g), ++sort, g});
        }
        // Adds +73 with GKGEWN 999 and 'ohne' with 0 at sorts 8 and 9. That makes nine weight
        // classes per age class and 36 in all.
        ok = ok
            && d.Execute_SQL(QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) values "
                                            "(?, ?, '+73', 8, 999), (?, ?, 'ohne', 9, 0)"),
                             {wk, QString::fromLatin1(k[0]), wk, QString::fromLatin1(k[0])});
    }
    // Any failed insert makes the result 0, and the short-circuit skips every insert after it.
    return ok ? wk : 0;
}

// Rows cycle through five age-class entries, the fifth of them empty. They also cycle through
// seven weight entries that mix class names, weights written with a comma or a point, and an empty
// value.
Meldegrid meldegrid(int zeilen)
{
    static const char *const klassen[] = {"U15m", "U15w", "U18m", "U18w", ""};
    static const char *const gewichte[] = {"-45", "-50", "52,5", "", "+73", "61.3", "-40"};
    Meldegrid grid;
    grid.reserve(zeilen);
    for (int i = 0; i < zeilen; ++i) {
        Meldezeile z;
        const int k = i % 5;
        // Rows are female for k 1 and 3, and for the empty class on even rows only: row 4 is w and
        // row 9 is m.
        const bool w = k == 1 || k == 3 || (k == 4 && i % 2 == 0);
        z[Meldespalte::Altersklasse] = QString::fromLatin1(klassen[k]);
        z[Meldespalte::Gewichtsklasse] = QString::fromLatin1(gewichte[i % 7]);
        z[Meldespalte::Name] = QStringLiteral("Name%1").arg(i);
        z[Meldespalte::Vorname] = QStringLiteral("Vorname%1").arg(i % 97);
        // The birth year is 2008 for the two U15 entries, 2006 for U18 and 2009 for the empty
        // class.
        z[Meldespalte::Jahrgang] = k == 4 ? QStringLiteral("2009") : QString::number(k < 2 ? 2008 : 2006);
        z[Meldespalte::MW] = w ? QStringLiteral("w") : QStringLiteral("m");
        // 250 clubs with 25 to a federation: row 260 goes to Verein 10 in V0, and row 499 to
        // Verein 249 in V9.
        z[Meldespalte::Verein] = QStringLiteral("Verein %1").arg(i % 250);
        z[Meldespalte::Verband] = QStringLiteral("V%1").arg(i % 250 / 25);
        // Every eleventh row, starting with row 0, carries list position 1.
        z[Meldespalte::Listenposition] = i % 11 == 0 ? QStringLiteral("1") : QString();
        grid << z;
    }
    return grid;
}

void pruefen_und_speichern(benchmark::State &state, Dialekt dialekt)
{
    const bench::Benchlauf lauf(state, dialekt);
    if (!lauf.bereit())
        return;
    Tdm *d = datenbank(dialekt);
    if (!d) {
        state.SkipWithError("set-up failed");
        return;
    }
    // The grid is built once, and each iteration works on a copy, so the template stays unchanged
    // for the next iteration.
    const Meldegrid vorlage = meldegrid(5000);
    int gespeichert = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int wk = neuer_wettkampf(*d);
        Meldegrid grid = vorlage;
        state.ResumeTiming();
        Protokoll p;
        // Both the call with false and the one with true are timed, and they share one protocol.
        const Meldeverarbeitung pruefung = meldungen_verarbeiten(*d, wk, Meldeart::Universell, {}, grid, false, {}, p);
        const Meldeverarbeitung r = meldungen_verarbeiten(*d, wk, Meldeart::Universell, {}, grid, true, {}, p);
        // wk 0 marks a failed tournament set-up, and success requires all 5000 rows to be saved.
        if (wk == 0 || !pruefung.ok || !r.ok || r.gespeichert != 5000)
            state.SkipWithError("save failed");
        gespeichert = r.gespeichert;
    }
    state.counters["saved"] = gespeichert;
}

void BM_Meldungen_PruefenSpeichern_SQLite(benchmark::State &s)
{
    pruefen_und_speichern(s, Dialekt::SQLite);
}
void BM_Meldungen_PruefenSpeichern_Postgres(benchmark::State &s)
{
    pruefen_und_speichern(s, Dialekt::Postgres);
}

} // namespace

BENCHMARK(BM_Meldungen_PruefenSpeichern_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Meldungen_PruefenSpeichern_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    datenbanken().clear();
    benchmark::Shutdown();
    return 0;
}
