// A stored result with everything it causes (places, slots, repechage,
// tables, the advancement pass and the durable commit), on both engines,
// next to the floor of the same run (counters ergebnis_ms, boden_ms and
// faktor of the KODT128 benchmarks); and the in-memory list alone.
#include "competition/kampf.h"
#include "competition/kampfliste.h"
#include "competition/listengenerierung.h"
#include "competition/listenvorlagen.h"
#include "competition/simulation.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "register/demo.h"
#include "support/testdb.h"

#include "benchlauf.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace obi;

// Every starter that oeffnen inserts and every list written in this file use this one age and
// weight class.
const QString ak = QStringLiteral("U18m");
const QString gk = QStringLiteral("-60");

// ok is true only when the starters were committed, and db keeps the database alive for the
// benchmark run.
struct Umgebung {
    std::unique_ptr<test::TestDatenbank> db;
    bool ok = false;
};

// Creates a database and inserts starters 1 to teilnehmer into tournament 1 in one transaction;
// with 0 it inserts none.
Umgebung oeffnen(Dialekt d, int teilnehmer)
{
    Umgebung u;
    u.db = std::make_unique<test::TestDatenbank>();
    QString fehler;
    if (!u.db->anlegen(d, true, &fehler))
        return u;
    Transaktion t(u.db->dm());
    // Lot numbers repeat every 17 starters, so starter 20 gets lot 3. The place column starts
    // empty and the status starts at 0.
    for (int i = 1; i <= teilnehmer; ++i)
        u.db->dm().Execute_SQL(
            QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, STSETZ, "
                           "STSORT, STPLTZ, STSTAT) values (1, ?, ?, ?, ?, 'V', ?, 0, 0, '', 0)"),
            {i, ak, gk, QStringLiteral("Name%1").arg(i), i % 17});
    // ok follows the commit alone; the individual inserts are not checked.
    u.ok = t.commit();
    return u;
}

// Deletes every list row and every starter's place, then writes a new list of the given type for
// tournament 1 from a local copy of the type.
bool neue_liste(const QString &typ)
{
    dm().Execute_SQL(QStringLiteral("delete from wk_liste"));
    dm().Execute_SQL(QStringLiteral("update starter set STPLTZ = ''"));
    QString t = typ;
    return schreiben_liste(1, ak, gk, t, false);
}

// The lowest pending bout and its fighters.
bool anstehend(int &pos, int &blau, int &weis)
{
    // A pending bout has WLSTAT 1 and a position below 1000, and the ordering picks the lowest.
    // The function returns false when none is left or the query fails.
    auto q = dm().abfrage(QStringLiteral("select WLLPOS, WLBLAU, WLWEIS from wk_liste where WLWKNR = 1 and "
                                         "WLLPOS < 1000 and WLSTAT = 1 order by WLLPOS"));
    if (!q || !q->next())
        return false;
    pos = q->value(0).toInt();
    blau = q->value(1).toInt();
    weis = q->value(2).toInt();
    return true;
}

// What storing a result cannot undercut on this engine: reading 250 list
// rows and a durable commit of five changed rows, as the store does at least.
[[gnu::noinline]] bool boden_einmal(int runde)
{
    Tdm &db = dm();
    // Reads at most 250 rows. A list with fewer rows fails the floor because n must equal 250
    // below.
    auto q = db.abfrage(QStringLiteral("select WLLPOS, WLLTYP, WLSTNR, WLBLAU, WLWEIS, WLSTAT, WLWRTG, WLZEIT, WLTEXT, "
                                       "WLDEL, WLSORT from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? "
                                       "order by WLLPOS limit 250"),
                        {ak, gk});
    int n = 0;
    while (q && q->next()) {
        benchmark::DoNotOptimize(q->value(2).toInt());
        ++n;
    }
    Transaktion t(db);
    // One prepared statement for the five rows, as the store writes them.
    QSqlQuery u(db.db());
    // The updates go ahead only when the transaction is active, all 250 rows were read and the
    // statement was prepared.
    bool ok = t.aktiv() && n == 250
        && u.prepare(QStringLiteral("update wk_liste set WLSORT = ? where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? "
                                    "and WLLPOS = ?"));
    for (int pos = 1; pos <= 5 && ok; ++pos) {
        // The value follows the round's parity: round 0 writes 1 to 5 and round 1 writes 2 to 6,
        // so consecutive rounds write different values.
        u.bindValue(0, pos + runde % 2);
        u.bindValue(1, ak);
        u.bindValue(2, gk);
        u.bindValue(3, pos);
        ok = u.exec();
    }
    // The commit happens only after all five updates succeeded; otherwise the transaction leaves
    // scope uncommitted.
    return ok && t.commit();
}

// Mean milliseconds of the floor, measured in the same run as the result.
double boden_ms(int mal)
{
    // Times mal rounds, and round i passes i as runde. Any failure returns -1. For example, 200
    // rounds in 400 ms give 2.0.
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 0; i < mal; ++i)
        if (!boden_einmal(i))
            return -1;
    return uhr.nsecsElapsed() / 1e6 / mal;
}

void ergebnis_speichern(benchmark::State &state, Dialekt d, const QString &typ, int teilnehmer)
{
    const bench::Benchlauf lauf(state, d);
    if (!lauf.bereit())
        return;
    // Each benchmark run gets a fresh database holding teilnehmer starters.
    Umgebung u = oeffnen(d, teilnehmer);
    if (!u.ok || !neue_liste(typ)) {
        state.SkipWithError("database set-up failed");
        return;
    }
    // The floor is measured only for KODT128 and before the timed loop. JGJ06 gets 0 and therefore
    // no comparison counters.
    const double boden = typ == QStringLiteral("KODT128") ? boden_ms(200) : 0;
    if (boden < 0) {
        state.SkipWithError("floor could not be measured");
        return;
    }
    qint64 ns = 0;
    int gespeichert = 0;
    QElapsedTimer uhr;
    for (auto _ : state) {
        int pos = 0, blau = 0, weis = 0;
        // Finding the next bout, and rebuilding the list when no bout is pending, both stay
        // outside the benchmark's timing.
        state.PauseTiming();
        if (!anstehend(pos, blau, weis)) {
            // With no bout pending, the list is rewritten from scratch and its lowest pending bout
            // is taken.
            neue_liste(typ);
            anstehend(pos, blau, weis);
        }
        state.ResumeTiming();
        // This timer sums only the store calls for ergebnis_ms, separately from the benchmark's
        // own clock.
        uhr.start();
        // Stores a result for the bout at pos with both of its fighters and fixed strings for the
        // remaining three fields.
        if (!schreibe_kampf(1, ak, gk, pos,
                            {blau, weis, QStringLiteral("10"), QStringLiteral("2:34"), QStringLiteral("Bem")}))
            state.SkipWithError("result refused");
        ns += uhr.nsecsElapsed();
        ++gespeichert;
    }
    // faktor is ergebnis divided by boden: 6 ms per store against a 2 ms floor gives 3.
    if (boden > 0 && gespeichert > 0) {
        const double ergebnis = ns / 1e6 / gespeichert;
        state.counters["ergebnis_ms"] = ergebnis;
        state.counters["boden_ms"] = boden;
        state.counters["faktor"] = ergebnis / boden;
    }
}

// The in-memory part alone: a full KODT128 list played bout by bout.
void BM_Kampfliste_KODT128(benchmark::State &state)
{
    // Picks the KODT128 template from the registered templates; if there are several matches, the
    // last one wins.
    const Listenvorlage *v = nullptr;
    const std::vector<Listenvorlage> alle = listenvorlagen();
    for (const Listenvorlage &l : alle)
        if (l.kopf.typ == QStringLiteral("KODT128"))
            v = &l;
    std::vector<int> teilnehmer;
    for (int i = 1; i <= 128; ++i)
        teilnehmer.push_back(i);
    // Starters 1 to 128 fill the template.
    Kampfliste k = kampfliste_aus_vorlage(*v, teilnehmer);
    for (auto _ : state) {
        const Kampfliste::Zeile *offen = nullptr;
        int pos = 0;
        // Takes the first pending bout in the order that zeilen() yields.
        for (const auto &[p, z] : k.zeilen())
            if (ist_kampf(p) && z.stat == Kampfstatus::anstehend) {
                offen = &z;
                pos = p;
                break;
            }
        // Once every bout is decided, the list is rebuilt untimed and that iteration stores no
        // result.
        if (!offen) {
            state.PauseTiming();
            k = kampfliste_aus_vorlage(*v, teilnehmer);
            state.ResumeTiming();
            continue;
        }
        k.ergebnis(pos, {offen->blau, offen->weis, QStringLiteral("10"), QStringLiteral("2:34"), QString()});
        // The pass follows each result, so a timed iteration covers one result plus the passes it
        // causes until the list is stable.
        k.pass_bis_stabil();
    }
}

void BM_Ergebnis_KODT128_SQLite(benchmark::State &s)
{
    ergebnis_speichern(s, Dialekt::SQLite, QStringLiteral("KODT128"), 128);
}
void BM_Ergebnis_KODT128_Postgres(benchmark::State &s)
{
    ergebnis_speichern(s, Dialekt::Postgres, QStringLiteral("KODT128"), 128);
}
void BM_Ergebnis_JGJ06_SQLite(benchmark::State &s)
{
    ergebnis_speichern(s, Dialekt::SQLite, QStringLiteral("JGJ06"), 6);
}
void BM_Ergebnis_JGJ06_Postgres(benchmark::State &s)
{
    ergebnis_speichern(s, Dialekt::Postgres, QStringLiteral("JGJ06"), 6);
}

// A 1000-participant demo tournament, drawn lists, then every bout played.
void simulieren(benchmark::State &state, Dialekt d)
{
    const bench::Benchlauf lauf(state, d);
    if (!lauf.bereit())
        return;
    int kaempfe = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration builds a fresh database, demo tournament and lists untimed; only the
        // simulation is timed.
        Umgebung u = oeffnen(d, 0);
        DemoVorgaben v;
        v.teilnehmer = 1000;
        v.seed = 7;
        const std::optional<int> wk = u.ok ? demo_anlegen(v) : std::nullopt;
        if (!wk) {
            state.SkipWithError("demo failed");
            break;
        }
        // Collects every weight class of the demo. Those with starters get a list written with an
        // empty type.
        auto q = dm().abfrage(QStringLiteral("select GKAKID, GKGEWK from gew_klassen where GKWKNR = ?"), {*wk});
        std::vector<std::pair<QString, QString>> klassen;
        while (q && q->next())
            klassen.emplace_back(q->value(0).toString(), q->value(1).toString());
        for (const auto &[a, g] : klassen) {
            QString typ;
            if (calc_anzahl(*wk, a, g) > 0)
                schreiben_liste(*wk, a, g, typ, false);
        }
        state.ResumeTiming();
        // The bout count returned by the last iteration becomes the counter.
        kaempfe = simuliere_turnier(*wk, 7);
    }
    state.counters["bouts"] = kaempfe;
}

void BM_Simulieren_1000_SQLite(benchmark::State &s)
{
    simulieren(s, Dialekt::SQLite);
}
void BM_Simulieren_1000_Postgres(benchmark::State &s)
{
    simulieren(s, Dialekt::Postgres);
}

} // namespace

// Each full simulation runs exactly two iterations.
BENCHMARK(BM_Simulieren_1000_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Simulieren_1000_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Kampfliste_KODT128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ergebnis_KODT128_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ergebnis_KODT128_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ergebnis_JGJ06_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ergebnis_JGJ06_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
