#include "bench/BenchDatabase.h"
#include "bench/BenchRun.h"
#include "core/AppGlobals.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "ui/MainForm.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/pages/ClassPage.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kidora;

namespace {

// A programme of faculty D in the full institution, as a programme user's group.
QString programmeGroup(TdmData &dm)
{
    OpenSQL(dm.QueryGen,
        Statement("SELECT KODEPSTBB, FAK FROM LATIHAN.dbo.ZOB_FJP WHERE BARU = 1 AND FAK = 'D' "
                  "ORDER BY KODEPST"));
    return dm.QueryGen.text("KODEPSTBB");
}

void scope(TdmData &dm, const QString &group, const QString &kodeFak, const QString &kodePst)
{
    const bench::BenchTerm term = bench::currentTerm(dm.database());
    resetGlobals();
    App().Name = "Kidora";
    App().Ver = "v01.04.2026";
    dm.session().firstOpenTerm = "20241";
    dm.session().defaultCurriculum = "2024";
    dm.session().curriculumSelectable = dm.session().curriculum2018Editable
        = dm.session().curriculum2024Editable = true;
    dm.session().group = group;
    dm.session().userCode = "BENCH";
    dm.context().ThnAjar = term.thnAjar;
    dm.context().SmtAjar = term.smtAjar;
    dm.context().ThnKur = "2024";
    dm.context().KodeFak = kodeFak;
    dm.context().KodePst = kodePst;
}

// The main window of a whole-institution user on the full demo term, shown.
struct WindowOnFullTerm
{
    explicit WindowOnFullTerm(const QString &connection)
        : db(bench::openFullDatabase(connection))
        , dm(*db)
        , lookup(scopedAsWholeInstitution(dm))
        , window(dm, lookup)
    {
        window.resize(1366, 768);
        window.show();
        QApplication::processEvents();
    }
    // The lookup module copies the data module's statements, so the scope is
    // set before it is made.
    static TdmData &scopedAsWholeInstitution(TdmData &data)
    {
        scope(data, "ZOB", "", "ZOB");
        data.SetFakultas("2024");
        return data;
    }
    std::unique_ptr<Database> db;
    TdmData dm;
    TdmLookUp lookup;
    TMainForm window;
};

} // namespace

// A programme user's lists after the statements are rewritten: SetFakultas and
// every faculty-dependent list of the data module opened again.
static void BM_SetFakultasAndReopenLists(benchmark::State &state)
{
    auto db = bench::openFullDatabase("bench-context");
    TdmData dm(*db);
    const QString group = programmeGroup(dm);
    scope(dm, group, "D", group);
    for (auto _ : state) {
        dm.SetFakultas("2024");
        for (QueryDataSet *ds :
            { &dm.qryPst, &dm.qryPstKonsAll, &dm.qryPstAll, &dm.qryMK, &dm.qryMKAll, &dm.qryDsn,
                &dm.qryKur, &dm.qryKelas, &dm.qryRptKelasF, &dm.qryRuang, &dm.qryRuangAll }) {
            ds->close();
            OpenList(*ds);
        }
        benchmark::DoNotOptimize(dm.qryKelas.rowCount());
    }
}
BENCHMARK(BM_SetFakultasAndReopenLists)->Unit(benchmark::kMillisecond);

// The main window of a whole-institution user on the full term: picking a
// term and then the curriculum (which runs the term handler again), with the
// class and report grids refreshed and painted.
static void BM_TermAndCurriculumChange(benchmark::State &state)
{
    WindowOnFullTerm bench("bench-window");
    TdmData &dm = bench.dm;
    TMainForm &window = bench.window;
    QComboBox *terms = window.termSelector();
    const int current = terms->currentIndex();
    int flip = 0;
    for (auto _ : state) {
        terms->setCurrentIndex(
            flip++ % 2 == 0 ? current + 2 : current); // the previous regular term
        window.termHandler();
        window.curriculumHandler();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.classPage()->tableView()->grab());
    }
    state.counters["classes"] = dm.qryKelas.rowCount();
}
BENCHMARK(BM_TermAndCurriculumChange)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(6));

// First paint of the class grid with the whole term's classes (about 9,000).
static void BM_ClassGridFirstPaint(benchmark::State &state)
{
    WindowOnFullTerm bench("bench-paint");
    TdmData &dm = bench.dm;
    TMainForm &window = bench.window;
    for (auto _ : state) {
        state.PauseTiming();
        dm.qryKelas.close();
        state.ResumeTiming();
        OpenList(dm.qryKelas);
        window.classPage()->expandAll();
        benchmark::DoNotOptimize(window.classPage()->tableView()->grab());
    }
    state.counters["classes"] = dm.qryKelas.rowCount();
}
BENCHMARK(BM_ClassGridFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

// The term's classes and the Reports page list of a whole-institution user.
static void BM_OpenClassAndReportLists(benchmark::State &state)
{
    auto db = bench::openFullDatabase("bench-lists");
    TdmData dm(*db);
    scope(dm, "ZOB", "", "ZOB");
    dm.SetFakultas("2024");
    for (auto _ : state) {
        for (QueryDataSet *ds : { &dm.qryKelas, &dm.qryRptKelasF }) {
            ds->close();
            OpenList(*ds);
        }
    }
    state.counters["classes"] = dm.qryKelas.rowCount();
    state.counters["reportRows"] = dm.qryRptKelasF.rowCount();
}
BENCHMARK(BM_OpenClassAndReportLists)->Unit(benchmark::kMillisecond);
