#include "bench/BenchDatabase.h"
#include "bench/BenchRun.h"
#include "core/AppGlobals.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/RoomTimetable.h"
#include "ui/roomgrid/RoomBox.h"
#include "ui/roomgrid/RoomTimetableGrid.h"
#include "ui/roomgrid/RoomsPage.h"

#include <QSet>

#include <benchmark/benchmark.h>

#include <memory>

// Refreshing every room of the whole institution (group "ZOB") on the full
// demo database (bench/BenchDatabase): 570 rooms, the current term's classes.
// Each benchmark reports the statements one run takes.

using namespace kidora;
namespace rt = kidora::roomtimetable;

namespace {

// One data module on the full database, scoped to the whole institution and
// the current term, with a statement counter.
struct Rooms
{
    Rooms()
    {
        db = bench::openFullDatabase(QStringLiteral("benchRooms"));
        const bench::BenchTerm term = bench::currentTerm(*db);
        db->setStatementObserver([this](const Statement &) { ++statements; });
        dm = std::make_unique<TdmData>(*db);
        dm->session().group = QStringLiteral("ZOB");
        dm->context().ThnAjar = term.thnAjar;
        dm->context().SmtAjar = term.smtAjar;
        dm->context().KodePst = QStringLiteral("ZOB");
        if (!rt::loadHeader(*dm, &header)) qFatal("bench rooms: no header");
    }

    std::unique_ptr<Database> db;
    std::unique_ptr<TdmData> dm;
    RoomHeader header;
    int statements = 0;
};

Rooms &rooms()
{
    static Rooms instance;
    return instance;
}

void report(benchmark::State &state, int statements, int roomCount, int classes)
{
    const double runs = double(state.iterations());
    state.counters["statements"] = benchmark::Counter(statements / runs);
    state.counters["rooms"] = roomCount;
    state.counters["classes"] = classes;
}

int classCount(const QHash<QString, RoomWeek> &weeks)
{
    int n = 0;
    for (const RoomWeek &week : weeks)
        n += week.cells.size();
    return n;
}

} // namespace

// The data of a refresh: the room list and every listed room's classes in one
// statement, dealt out to the rooms.
static void BM_RoomsReadAllInOneStatement(benchmark::State &state)
{
    Rooms &r = rooms();
    QVector<RoomListEntry> list;
    QHash<QString, RoomWeek> weeks;
    r.statements = 0;
    for (auto _ : state) {
        rt::loadRoomList(*r.dm, QStringLiteral("ZOB"), &list);
        rt::loadListedRooms(*r.dm, QStringLiteral("ZOB"), r.header, list, &weeks);
        benchmark::DoNotOptimize(weeks);
    }
    report(state, r.statements, list.size(), classCount(weeks));
}
BENCHMARK(BM_RoomsReadAllInOneStatement)->Unit(benchmark::kMillisecond);

// Of that: only dealing the rows out (cells, spans, texts, keys), without the
// statements.
static void BM_RoomsDealOut(benchmark::State &state)
{
    Rooms &r = rooms();
    QVector<RoomListEntry> list;
    rt::loadRoomList(*r.dm, QStringLiteral("ZOB"), &list);
    OpenSQL(r.dm->QueryR, rt::listedRoomsClassesStatement(QStringLiteral("ZOB"), r.dm->context()));
    QHash<QString, RoomWeek> weeks;
    for (auto _ : state) {
        weeks = rt::weeksFrom(r.dm->QueryR, r.header, list);
        benchmark::DoNotOptimize(weeks);
    }
    r.dm->QueryR.close();
    report(state, 0, list.size(), classCount(weeks));
}
BENCHMARK(BM_RoomsDealOut)->Unit(benchmark::kMillisecond);

// For comparison: the room list, then one statement per room.
static void BM_RoomsReadOneStatementPerRoom(benchmark::State &state)
{
    Rooms &r = rooms();
    QVector<RoomListEntry> list;
    int classes = 0;
    r.statements = 0;
    for (auto _ : state) {
        classes = 0;
        QSet<QString> seen; // a code listed in both room sets is counted once
        rt::loadRoomList(*r.dm, QStringLiteral("ZOB"), &list);
        for (const RoomListEntry &room : list) {
            RoomWeek week;
            rt::loadRoom(*r.dm, r.header, room.kodeRuang, &week);
            if (!seen.contains(room.kodeRuang)) classes += week.cells.size();
            seen.insert(room.kodeRuang);
        }
    }
    report(state, r.statements, list.size(), classes);
}
BENCHMARK(BM_RoomsReadOneStatementPerRoom)->Unit(benchmark::kMillisecond);

// "Refresh" on a new rooms page as the user sees it: days and periods, room
// list, classes, a box per room on its sub-page, the grids in view built and
// filled, the progress shown.
static void BM_RoomsPageFirstRefresh(benchmark::State &state)
{
    Rooms &r = rooms();
    int roomCount = 0;
    r.statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<RoomsPage>(*r.dm);
        page->resize(1200, 760);
        page->show();
        state.ResumeTiming();
        page->refresh();
        roomCount = page->roomCount();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    report(state, r.statements, roomCount, 0);
}
BENCHMARK(BM_RoomsPageFirstRefresh)->Unit(benchmark::kMillisecond);

// A later "Refresh" on the same page: the boxes are there and only refilled.
static void BM_RoomsPageRefreshAgain(benchmark::State &state)
{
    Rooms &r = rooms();
    RoomsPage page(*r.dm);
    page.resize(1200, 760);
    page.show();
    page.refresh();
    r.statements = 0;
    for (auto _ : state)
        page.refresh();
    report(state, r.statements, page.roomCount(), 0);
}
BENCHMARK(BM_RoomsPageRefreshAgain)->Unit(benchmark::kMillisecond);

// What building every grid at once would cost (the page builds a grid only
// when its box comes into view).
static void BM_RoomsBuildEveryGrid(benchmark::State &state)
{
    Rooms &r = rooms();
    QVector<RoomListEntry> list;
    QHash<QString, RoomWeek> weeks;
    rt::loadRoomList(*r.dm, QStringLiteral("ZOB"), &list);
    rt::loadListedRooms(*r.dm, QStringLiteral("ZOB"), r.header, list, &weeks);
    RoomTimetableGrid probe;
    probe.setHeaderFrom(r.header);
    const QSize size = probe.contentSize();
    for (auto _ : state) {
        QWidget host;
        for (const RoomListEntry &room : list) {
            auto *box = new RoomBox(
                rt::roomKey(room.kodeFak, room.kodeRuang), room.kodeRuang, &r.header, size, &host);
            box->setWeek(weeks.value(room.kodeRuang));
            benchmark::DoNotOptimize(box->grid());
        }
    }
    report(state, 0, list.size(), classCount(weeks));
}
BENCHMARK(BM_RoomsBuildEveryGrid)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));
