#include "bench/BenchDatabase.h"
#include "schedule/ClassHistory.h"

#include <benchmark/benchmark.h>

using namespace kidora;

// The check for other workstations' changes that the class page runs every
// 30 seconds: one statement on the term's history after the last row seen.
static void BM_ChangesElsewhereCheck(benchmark::State &state)
{
    auto db = bench::openFullDatabase(QStringLiteral("benchHistory"));
    const bench::BenchTerm term = bench::currentTerm(*db);
    const qint64 seen = newestHistoryId(*db, term.thnAjar, term.smtAjar);
    for (auto _ : state) {
        qint64 newest = seen;
        benchmark::DoNotOptimize(
            classesChangedElsewhere(*db, term.thnAjar, term.smtAjar, seen, &newest));
    }
}
BENCHMARK(BM_ChangesElsewhereCheck)->Unit(benchmark::kMicrosecond);
