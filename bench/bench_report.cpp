/*
 * A single WholeTerm, built on first use and kept for the process, opens the full database. It
 * scopes the data module to group ZOB and the current term and builds report actRptKidoPst3 into
 * its engine. Both benchmarks reuse that built engine: one times only prepare, the other prepare
 * plus writePdf into a temporary directory.
 */
#include "bench/BenchDatabase.h"
#include "bench/BenchRun.h"
#include "core/AppGlobals.h"
#include "db/SqlHelpers.h"
#include "report/ReportEngine.h"
#include "report/ReportExport.h"
#include "schedule/DataModule.h"
#include "schedule/ReportStatements.h"
#include "ui/report/ReportJob.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// The class timetable r1 for the whole current term of the full demo
// institution (about 9,000 classes), as the whole institution prints it:
// preparing the pages alone, and preparing plus writing the PDF. The report
// statement runs once, outside the timing.

using namespace kidora;

namespace {

struct WholeTerm
{
    WholeTerm()
    {
        db = bench::openFullDatabase(QStringLiteral("benchReport"));
        const bench::BenchTerm term = bench::currentTerm(*db);
        dm = std::make_unique<TdmData>(*db);
        dm->session().group = QStringLiteral("ZOB");
        dm->context().ThnAjar = term.thnAjar;
        dm->context().SmtAjar = term.smtAjar;
        dm->context().KodePst = QStringLiteral("ZOB");
        job = std::make_unique<ReportJob>(*dm, QCoreApplication::applicationDirPath());
        const auto *action = reports::findReportAction(QStringLiteral("actRptKidoPst3"));
        // Any outcome other than Ready aborts, because both benchmarks need a built engine.
        if (job->build(*action, QStringLiteral("2024"), engine) != ReportJob::Outcome::Ready)
            std::abort();
    }
    std::unique_ptr<Database> db;
    std::unique_ptr<TdmData> dm;
    std::unique_ptr<ReportJob> job;
    report::ReportEngine engine;
};

WholeTerm &wholeTerm()
{
    // A function-local static, so the database is opened and the report built once, on the first
    // call.
    static WholeTerm term;
    return term;
}

void BM_ReportPrepareWholeTerm(benchmark::State &state)
{
    WholeTerm &t = wholeTerm();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.engine.prepare());
    // The rows the report statement returned, read from the shared data module.
    state.counters["classes"] = t.dm->qryRptKelas.rowCount();
    state.counters["pages"] = t.engine.prepared().pageCount();
}
BENCHMARK(BM_ReportPrepareWholeTerm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3));

void BM_ReportPdfWholeTerm(benchmark::State &state)
{
    WholeTerm &t = wholeTerm();
    // Every iteration overwrites the same kidora.pdf, and the directory is removed when the
    // function returns.
    QTemporaryDir dir;
    for (auto _ : state) {
        t.engine.prepare();
        report::writePdf(t.engine.prepared(), dir.filePath(QStringLiteral("kidora.pdf")));
    }
    state.counters["pages"] = t.engine.prepared().pageCount();
}
BENCHMARK(BM_ReportPdfWholeTerm)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(2));

} // namespace
