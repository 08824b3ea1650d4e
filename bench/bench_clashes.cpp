#include "bench/BenchDatabase.h"
#include "schedule/TermClashes.h"

#include <benchmark/benchmark.h>

using namespace kidora;

// Every clash of the current term of the full institution: three set-based
// statements (room, lecturer in any slot, student group) and the pairs built.
static void BM_TermClashReport(benchmark::State &state)
{
    auto db = bench::openFullDatabase(QStringLiteral("benchTermClashes"));
    const bench::BenchTerm term = bench::currentTerm(*db);
    int pairs = 0;
    for (auto _ : state) {
        bool ok = false;
        pairs = findTermClashes(*db, term.thnAjar, term.smtAjar, nullptr, &ok).size();
        if (!ok) {
            state.SkipWithError("clash statements failed");
            break;
        }
    }
    state.counters["pairs"] = pairs;
}
BENCHMARK(BM_TermClashReport)->Unit(benchmark::kMillisecond);
