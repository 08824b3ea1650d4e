#include "bench/BenchDatabase.h"
#include "bench/BenchRun.h"
#include "core/AppGlobals.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "schedule/RoomTimetable.h"
#include "ui/MainForm.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/pages/ClassPage.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <memory>

// Side-by-side pairs on the full demo database: reading all rooms' classes of
// the term against a plain indexed select of the same class rows, and a term
// change as the user sees it. Each reports the statements of one run.

using namespace kidora;
namespace rt = kidora::roomtimetable;

namespace {

void scopeWholeInstitution(TdmData &dm)
{
    const bench::BenchTerm term = bench::currentTerm(dm.database());
    resetGlobals();
    App().Name = "Kidora";
    App().Ver = "v01.04.2026";
    User().ActiveUserGroup = "ZOB";
    User().ActiveUserKode = "BENCH";
    Session &session = dm.session();
    session.group = QStringLiteral("ZOB");
    session.userCode = QStringLiteral("BENCH");
    session.firstOpenTerm = QStringLiteral("20241");
    session.defaultCurriculum = QStringLiteral("2024");
    session.curriculumSelectable = session.curriculum2018Editable = session.curriculum2024Editable
        = true;
    dm.context().ThnAjar = term.thnAjar;
    dm.context().SmtAjar = term.smtAjar;
    dm.context().ThnKur = "2024";
    dm.context().KodeFak.clear();
    dm.context().KodePst = "ZOB";
    dm.SetFakultas("2024");
}

struct CountedData
{
    explicit CountedData(const QString &connection)
        : db(bench::openFullDatabase(connection))
        , dm(std::make_unique<TdmData>(*db))
    {
        db->setStatementObserver([this](const Statement &) { ++statements; });
        scopeWholeInstitution(*dm);
    }
    void report(benchmark::State &state, int rows)
    {
        state.counters["statements"] = benchmark::Counter(double(statements) / state.iterations());
        state.counters["rows"] = rows;
    }
    std::unique_ptr<Database> db;
    std::unique_ptr<TdmData> dm;
    int statements = 0;
};

} // namespace

// The rooms page's data: the room list and all listed rooms' classes with
// their display texts, dealt out to the rooms.
static void BM_RoomsReadWithTexts(benchmark::State &state)
{
    CountedData data(QStringLiteral("bench-rooms-texts"));
    RoomHeader header;
    if (!rt::loadHeader(*data.dm, &header)) qFatal("bench rooms: no header");
    QVector<RoomListEntry> list;
    QHash<QString, RoomWeek> weeks;
    data.statements = 0;
    for (auto _ : state) {
        rt::loadRoomList(*data.dm, QStringLiteral("ZOB"), &list);
        rt::loadListedRooms(*data.dm, QStringLiteral("ZOB"), header, list, &weeks);
        benchmark::DoNotOptimize(weeks);
    }
    int cells = 0;
    for (const RoomWeek &week : weeks)
        cells += week.cells.size();
    data.report(state, cells);
}
BENCHMARK(BM_RoomsReadWithTexts)->Unit(benchmark::kMillisecond);

// Of that: only the statement of the classes with their texts and its rows
// read into a data set, as the plain select below.
static void BM_RoomsReadStatementOnly(benchmark::State &state)
{
    CountedData data(QStringLiteral("bench-rooms-statement"));
    const Statement classes = rt::listedRoomsClassesStatement("ZOB", data.dm->context());
    int rows = 0;
    data.statements = 0;
    for (auto _ : state) {
        OpenSQL(data.dm->QueryR, classes);
        rows = data.dm->QueryR.rowCount();
        data.dm->QueryR.close();
    }
    data.report(state, rows);
}
BENCHMARK(BM_RoomsReadStatementOnly)->Unit(benchmark::kMillisecond);

// For comparison: a plain indexed select of the same class rows (the term's
// classes, the class columns the grids use, no texts) into a data set.
static void BM_RoomsPlainSelect(benchmark::State &state)
{
    CountedData data(QStringLiteral("bench-rooms-plain"));
    const TermContext &c = data.dm->context();
    const Statement plain = Statement(
        "SELECT KODEKLS, KODERUANG, KODEPST, KODEPSTK, KODEMK, KODEDSN, KODEDSN2, KODEHR, "
        "JAM1, JAM2, JMLJAM, NAMAKELAS, JMLMHS, THNKUR, TAHUNMSK FROM KELAS "
        "WHERE THNAJAR = :ThnAjar AND SMTAJAR = :SmtAjar")
                                .bind("ThnAjar", c.ThnAjar)
                                .bind("SmtAjar", c.SmtAjar);
    int rows = 0;
    data.statements = 0;
    for (auto _ : state) {
        OpenSQL(data.dm->QueryR, plain);
        rows = data.dm->QueryR.rowCount();
        data.dm->QueryR.close();
    }
    data.report(state, rows);
}
BENCHMARK(BM_RoomsPlainSelect)->Unit(benchmark::kMillisecond);

// A term change as the user sees it: the main window of a whole-institution
// user on the class page, the previous regular term picked and back in turn,
// the class grid painted.
static void BM_TermChange(benchmark::State &state)
{
    CountedData data(QStringLiteral("bench-term"));
    TdmLookUp lookup(*data.dm);
    TMainForm window(*data.dm, lookup);
    window.resize(1366, 768);
    window.show();
    QApplication::processEvents();
    QComboBox *terms = window.termSelector();
    const int current = terms->currentIndex();
    int flip = 0;
    data.statements = 0;
    for (auto _ : state) {
        terms->setCurrentIndex(flip++ % 2 == 0 ? current + 2 : current);
        window.termHandler();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.classPage()->tableView()->grab());
    }
    data.report(state, data.dm->qryKelas.rowCount());
}
BENCHMARK(BM_TermChange)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(6));
