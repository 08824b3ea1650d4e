#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/QueryDataSet.h"
#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/grid/PivotModel.h"

#include <QPixmap>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kidora;

namespace {

constexpr int kRows = 9000;
constexpr int kFillerColumns = 38; // with the seven named ones: 45 columns

// A term's worth of classes (9,000 rows x 45 columns) in a temporary SQLite
// database, read once into a data set that every benchmark shares.
struct ClassRows
{
    ClassRows()
    {
        ConnectionSettings settings;
        settings.backend = Backend::Sqlite;
        settings.sqliteFile = dir.path() + QStringLiteral("/bench.sqlite");
        db = std::make_unique<Database>(settings, QStringLiteral("benchGrid"));
        QString error;
        if (!db->open(&error)) qFatal("bench database: %s", qPrintable(error));
        QStringList columns = { "KODEKLS TEXT", "THNKUR TEXT", "KODEPST TEXT", "NAMAKELAS TEXT",
            "KODEMK TEXT", "SKS INTEGER", "DSNNAMA TEXT" };
        QStringList values = { "'K' || x",
            "CASE x % 4 WHEN 0 THEN '2006' WHEN 1 THEN '2013' WHEN 2 THEN '2018' ELSE '2024' END",
            "'P' || (x % 120)", "char(65 + x % 26)", "'MK' || (x % 700)", "1 + x % 4",
            "'Dosen ' || (x % 2000)" };
        for (int i = 1; i <= kFillerColumns; ++i) {
            columns << QStringLiteral("F%1 TEXT").arg(i);
            values << QStringLiteral("'isi ' || x || ' kolom %1'").arg(i);
        }
        exec(QStringLiteral("CREATE TABLE KLS (%1)").arg(columns.join(", ")));
        exec(QStringLiteral(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
            "INSERT INTO KLS SELECT %2 FROM c")
                 .arg(kRows)
                 .arg(values.join(", ")));
        dataSet = std::make_unique<QueryDataSet>(db.get(), QStringLiteral("qryKls"));
        dataSet->setSql("SELECT * FROM KLS ORDER BY KODEPST, NAMAKELAS");
        if (!dataSet->open()) qFatal("bench data set: %s", qPrintable(dataSet->lastError()));
        model = std::make_unique<DataSetModel>(dataSet.get());
    }
    void exec(const QString &sql)
    {
        QSqlQuery query = db->makeQuery();
        QString error;
        if (!db->run(query, Statement(sql), &error)) qFatal("bench set-up: %s", qPrintable(error));
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<QueryDataSet> dataSet;
    std::unique_ptr<DataSetModel> model;
};

ClassRows &rows()
{
    static ClassRows instance;
    return instance;
}

} // namespace

// Building the group tree of the class grid: 9,000 rows by curriculum year, then
// programme (about 480 groups), as after every open, refresh or filter change.
static void BM_GroupRowsTwoLevels(benchmark::State &state)
{
    DataSetModel &model = *rows().model;
    for (auto _ : state) {
        GroupProxyModel proxy;
        proxy.setGroupFields({ "THNKUR", "KODEPST" });
        proxy.setSourceModel(&model);
        benchmark::DoNotOptimize(proxy.groupCount());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_GroupRowsTwoLevels)->Unit(benchmark::kMillisecond);

// The same with a sort inside the groups and a filter on a text column (one
// keystroke in the filter row).
static void BM_GroupSortAndFilter(benchmark::State &state)
{
    DataSetModel &model = *rows().model;
    GroupProxyModel proxy;
    proxy.setGroupFields({ "THNKUR", "KODEPST" });
    proxy.sortByField("DSNNAMA");
    proxy.setSourceModel(&model);
    int i = 0;
    for (auto _ : state) {
        proxy.setFilter("DSNNAMA", (i++ % 2) ? QStringLiteral("1") : QStringLiteral("2"));
        benchmark::DoNotOptimize(proxy.recordCount());
    }
}
BENCHMARK(BM_GroupSortAndFilter)->Unit(benchmark::kMillisecond);

// What the user waits for when the class page opens: a grouped grid over the
// 9,000 rows, every group expanded, painted once.
static void BM_GroupedGridFirstPaint(benchmark::State &state)
{
    DataSetModel &model = *rows().model;
    for (auto _ : state) {
        GroupedTableView grid;
        grid.resize(1280, 720);
        grid.setGroupFields({ "THNKUR", "KODEPST" });
        grid.setVisibleColumns(
            { "KODEKLS", "NAMAKELAS", "KODEMK", "SKS", "DSNNAMA", "F1", "F2", "F3" });
        grid.setExpandGroupsOnBuild(true);
        grid.setModel(&model);
        const QPixmap shot = grid.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
}
BENCHMARK(BM_GroupedGridFirstPaint)->Unit(benchmark::kMillisecond);

// The report page's pivot: lecturers by curriculum year, count and sum, in one pass.
static void BM_PivotLecturersByYear(benchmark::State &state)
{
    DataSetModel &model = *rows().model;
    for (auto _ : state) {
        PivotModel pivot;
        pivot.setSourceModel(&model);
        pivot.setFields({ "DSNNAMA" }, { "THNKUR" },
            { { "KODEMK", PivotModel::Aggregate::Count, "Kode MK", 0 },
                { "SKS", PivotModel::Aggregate::Sum, "SKS", 0 } });
        benchmark::DoNotOptimize(pivot.grandTotal(1));
    }
}
BENCHMARK(BM_PivotLecturersByYear)->Unit(benchmark::kMillisecond);
