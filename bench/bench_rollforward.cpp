#include "bench/BenchDatabase.h"
#include "db/QueryDataSet.h"
#include "db/Schema.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/RollForward.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kidora;

namespace {

// A private copy of the full institution (the roll-forward writes), a
// whole-institution user, and the plan: the current term (about 9,300
// classes) into the same semester of the next academic year, which is empty.
struct RollForwardSetup
{
    RollForwardSetup()
    {
        const QString file = dir.filePath(QStringLiteral("salin.sqlite"));
        if (!QFileInfo::exists(bench::fullDatabasePath()))
            bench::openFullDatabase(QStringLiteral("benchSalinSource")).reset();
        if (!QFile::copy(bench::fullDatabasePath(), file)) qFatal("bench salin: copy");
        ConnectionSettings settings;
        settings.backend = Backend::Sqlite;
        settings.sqliteFile = file;
        db = std::make_unique<Database>(settings, QStringLiteral("benchSalin"));
        QString error;
        if (!db->open(&error) || !upgradeSchema(*db, &error)) qFatal("bench salin: open");
        dm = std::make_unique<TdmData>(*db);
        Session &s = dm->session();
        s.userCode = QStringLiteral("ADMIN");
        s.group = QStringLiteral("ZOB");
        s.firstOpenTerm = QStringLiteral("20091");
        s.curriculum2018Editable = true;
        s.curriculum2024Editable = true;
        dm->context().KodePst = QStringLiteral("ZOB");
        const bench::BenchTerm term = bench::currentTerm(*db);
        plan.fromYear = term.thnAjar;
        plan.fromSemester = term.smtAjar;
        const int start = term.thnAjar.left(4).toInt() + 1;
        plan.toYear = QStringLiteral("%1/%2").arg(start).arg(start + 1);
        plan.toSemester = term.smtAjar;
    }
    // Takes the copies out again, so that every run copies the whole term.
    void clear()
    {
        for (const char *sql :
            { "DELETE FROM KELASPST WHERE KODEKLS IN (SELECT KODEKLS FROM KELAS WHERE THNAJAR = ?)",
                "DELETE FROM KELASHIST WHERE THNAJAR = ?",
                "DELETE FROM KELAS WHERE THNAJAR = ?" }) {
            QSqlQuery q = db->makeQuery();
            QString error;
            if (!db->run(q, Statement(sql).add(plan.toYear), &error)) qFatal("bench salin: clear");
        }
    }
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<TdmData> dm;
    RollForwardPlan plan;
};

} // namespace

// The preview of the whole term: counts, inactive lecturers, and the copies
// made in a transaction that is rolled back, for the clash statements.
static void BM_RollForwardPreview(benchmark::State &state)
{
    RollForwardSetup s;
    RollForwardSummary summary;
    for (auto _ : state) {
        if (!previewRollForward(*s.dm, s.plan, &summary)) {
            state.SkipWithError("preview failed");
            break;
        }
    }
    state.counters["classes"] = summary.copied;
    state.counters["clashes"] = summary.clashes.size();
}
BENCHMARK(BM_RollForwardPreview)->Unit(benchmark::kMillisecond);

// The write of the whole term: copies, shares and history rows in one
// transaction under the store lock, and the statements it sent.
static void BM_RollForwardWrite(benchmark::State &state)
{
    RollForwardSetup s;
    RollForwardSummary summary;
    int statements = 0;
    s.db->setStatementObserver([&statements](const Statement &) { ++statements; });
    for (auto _ : state) {
        statements = 0;
        if (!rollForward(*s.dm, s.plan, &summary, nullptr)) {
            state.SkipWithError("roll-forward failed");
            break;
        }
        state.PauseTiming();
        const int sent = statements;
        s.clear();
        statements = sent;
        state.ResumeTiming();
    }
    state.counters["classes"] = summary.copied;
    state.counters["statements"] = statements;
}
BENCHMARK(BM_RollForwardWrite)->Unit(benchmark::kMillisecond);
