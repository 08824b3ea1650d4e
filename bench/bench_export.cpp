#include "bench/BenchDatabase.h"
#include "core/AppGlobals.h"
#include "export/XlsWriter.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "ui/MainForm.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/pages/ReportsPage.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kidora;

namespace {

// A whole-institution user's main window on the full demo term, with the
// Reports page open (about 9,000 classes) and the export going to a
// temporary folder instead of being opened.
struct ReportsOnFullTerm
{
    ReportsOnFullTerm()
        : db(bench::openFullDatabase(QStringLiteral("benchExport")))
        , dm(*db)
        , lookup(scoped(dm))
        , window(dm, lookup)
    {
        window.resize(1366, 768);
        window.show();
        window.showPage(TMainForm::PageReports);
        QApplication::processEvents();
        page = window.reportsPage();
        page->setExportFile(dir.filePath(QStringLiteral("kidora.xls")));
        page->setDocumentOpener([](const QUrl &) {});
    }
    static TdmData &scoped(TdmData &data)
    {
        const bench::BenchTerm term = bench::currentTerm(data.database());
        resetGlobals();
        App().Name = "Kidora";
        Session &session = data.session();
        session.firstOpenTerm = "20241";
        session.defaultCurriculum = "2024";
        session.curriculumSelectable = session.curriculum2018Editable
            = session.curriculum2024Editable = true;
        session.group = "ZOB";
        session.userCode = "BENCH";
        data.context().ThnAjar = term.thnAjar;
        data.context().SmtAjar = term.smtAjar;
        data.context().ThnKur = "2024";
        data.context().KodeFak = "";
        data.context().KodePst = "ZOB";
        data.SetFakultas("2024");
        return data;
    }
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    TdmData dm;
    TdmLookUp lookup;
    TMainForm window;
    ReportsPage *page = nullptr;
};

ReportsOnFullTerm &reports()
{
    static ReportsOnFullTerm fixture;
    return fixture;
}

} // namespace

// "Eksport ke Excel" on view 1 for the whole term: rows gathered from the
// grid, the workbook built and written, the file renamed into place.
static void BM_ExportViewOneWholeTerm(benchmark::State &state)
{
    ReportsOnFullTerm &r = reports();
    r.page->setActiveView(0);
    r.page->table()->collapseAll();
    for (auto _ : state)
        if (!r.page->exportToExcel()) state.SkipWithError("export failed");
    state.counters["rows"] = double(r.page->activeSheet().rows.size());
    state.counters["kB"] = double(QFileInfo(r.page->exportFile()).size()) / 1024.0;
}
BENCHMARK(BM_ExportViewOneWholeTerm)->Unit(benchmark::kMillisecond);

// The writer alone on the same rows: BIFF8 stream and compound document in memory.
static void BM_XlsWriterWholeTerm(benchmark::State &state)
{
    const XlsSheet sheet = reports().page->activeSheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(XlsWriter::toXls(sheet));
}
BENCHMARK(BM_XlsWriterWholeTerm)->Unit(benchmark::kMillisecond);
