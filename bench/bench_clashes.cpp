#include "bench/BenchDatabase.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassConflicts.h"
#include "schedule/FreeRooms.h"
#include "schedule/FreeSlots.h"
#include "schedule/TermClashes.h"
#include "schedule/TermContext.h"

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

namespace {
// A class of the full term with a room, a lecturer and a student group, the
// lists the finders choose from, and the term.
struct FinderSetup
{
    FinderSetup()
        : db(bench::openFullDatabase(QStringLiteral("benchFinders")))
        , rooms(db.get(), QStringLiteral("rooms"))
        , days(db.get(), QStringLiteral("days"))
        , periods(db.get(), QStringLiteral("periods"))
        , pick(db.get(), QStringLiteral("pick"))
    {
        const bench::BenchTerm t = bench::currentTerm(*db);
        term.ThnAjar = t.thnAjar;
        term.SmtAjar = t.smtAjar;
        if (!OpenSQL(rooms, Statement("SELECT * FROM RUANGAN WHERE TAHUN = '2023'"))
            || !OpenSQL(days, Statement("SELECT * FROM HARINAMA ORDER BY KODEHR"))
            || !OpenSQL(periods, Statement("SELECT * FROM HARIJAMTDET ORDER BY KODEHJT, JAMKE"))
            || !OpenSQL(pick,
                Statement("SELECT TOP 1 * FROM KELAS WHERE THNAJAR = :T AND SMTAJAR = :S "
                          "AND KODERUANG <> '' AND KODEDSN <> '' ORDER BY KODEKLS")
                    .bind("T", term.ThnAjar)
                    .bind("S", term.SmtAjar)))
            qFatal("bench finders: lists");
        row = ClassRow::fromCurrent(pick);
    }
    std::unique_ptr<Database> db;
    QueryDataSet rooms, days, periods, pick;
    TermContext term;
    ClassRow row;
};
} // namespace

// One refresh of the conflict panel: one statement for room, lecturer and group.
static void BM_ClassConflictsRefresh(benchmark::State &state)
{
    FinderSetup s;
    for (auto _ : state)
        benchmark::DoNotOptimize(findClassConflicts(*s.db, s.term, s.row));
}
BENCHMARK(BM_ClassConflictsRefresh)->Unit(benchmark::kMillisecond);

static void BM_FreeRoomFinder(benchmark::State &state)
{
    FinderSetup s;
    for (auto _ : state)
        benchmark::DoNotOptimize(findFreeRooms(*s.db, s.rooms, s.term, s.row));
}
BENCHMARK(BM_FreeRoomFinder)->Unit(benchmark::kMillisecond);

static void BM_FreeSlotFinder(benchmark::State &state)
{
    FinderSetup s;
    for (auto _ : state)
        benchmark::DoNotOptimize(findFreeSlots(*s.db, s.days, s.periods, s.term, s.row));
}
BENCHMARK(BM_FreeSlotFinder)->Unit(benchmark::kMillisecond);
