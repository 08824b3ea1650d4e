/*
 * Measures two things: building the full demo institution into a fresh SQLite file, and single
 * clash-check function calls against the current term. For the clash benchmarks, a sample of the
 * term's classes is read once. Each iteration then takes the next sample class in turn, builds the
 * room, lecturer or student-group statement for it, runs it and adds up the leading number of the
 * result. The three registered clash benchmarks differ only in the Check they pass to
 * runClashBenchmark.
 */
#include "bench/BenchDatabase.h"
#include "db/demo/DemoInstitution.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVector>

#include <benchmark/benchmark.h>

using namespace kidora;

// Building the full demo institution (schema, 570 rooms, 2,000 lecturers,
// every term since 2009/2010, 40,000 students) into a fresh file.
static void BM_BuildFullDemo(benchmark::State &state)
{
    for (auto _ : state) {
        // A new temporary directory in each iteration means every build starts from a missing
        // file, and the file is removed when dir leaves scope at the end of the iteration.
        QTemporaryDir dir;
        ConnectionSettings settings;
        settings.backend = Backend::Sqlite;
        settings.sqliteFile = dir.filePath(QStringLiteral("full.sqlite"));
        Database db(settings, QStringLiteral("bench-full-build"));
        QString error;
        // The build runs only after the connection opened, so error holds the message of whichever
        // step failed.
        if (!db.open(&error) || !buildDemoDatabase(db, DemoSize::Full, kDefaultDemoSeed, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
}
BENCHMARK(BM_BuildFullDemo)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

struct StoredClass
{
    // Field order matches the SELECT column order, because sampleClasses fills the struct by
    // position.
    QString code, room, day, from, to, lecturer, programme, konsentrasi, intake, name, faculty;
};

// Classes of the current term to check again, spread over the whole term.
QVector<StoredClass> sampleClasses(Database &db, const bench::BenchTerm &term)
{
    QSqlQuery q = db.makeQuery();
    QString error;
    // Only class codes ending in 7 are kept; the result of run is not checked, so a failed query
    // gives an empty vector, which runClashBenchmark reports as no classes.
    db.run(q,
        Statement("SELECT KODEKLS, KODERUANG, KODEHR, JAM1, JAM2, KODEDSN, KODEPST, KODEPSTK,"
                  " TAHUNMSK, NAMAKELAS, KODEFAK FROM KELAS WHERE THNAJAR = ? AND SMTAJAR = ?"
                  " AND KODEKLS LIKE '%7' ORDER BY KODEKLS")
            .add(term.thnAjar)
            .add(term.smtAjar),
        &error);
    QVector<StoredClass> classes;
    while (q.next())
        classes.append({ q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
            q.value(6).toString(), q.value(7).toString(), q.value(8).toString(),
            q.value(9).toString(), q.value(10).toString() });
    return classes;
}

enum class Check { Room, Lecturer, Group };

// The check-specific values are bound first and the seven shared ones after, so the room and
// lecturer functions get 1 + 7 = 8 arguments and the group function 4 + 7 = 11, matching their
// placeholders.
Statement clashStatement(Check check, const StoredClass &c, const bench::BenchTerm &term)
{
    Statement s;
    switch (check) {
    case Check::Room:
        s = Statement("SELECT dbo.fnCekKlsNewRuang(?, ?, ?, ?, ?, ?, ?, ?) AS ADA");
        s.add(c.room);
        break;
    case Check::Lecturer:
        s = Statement("SELECT dbo.fnCekKlsNewDosen(?, ?, ?, ?, ?, ?, ?, ?) AS ADA");
        s.add(c.lecturer);
        break;
    case Check::Group:
        s = Statement("SELECT dbo.fnCekKlsNewRombel(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) AS ADA");
        s.add(c.programme).add(c.konsentrasi).add(c.intake).add(c.name);
        break;
    }
    return s.add(c.day)
        .add(c.from)
        .add(c.to)
        .add(term.thnAjar)
        .add(term.smtAjar)
        .add(c.faculty)
        .add(c.code);
}

// One clash function call as the class store sends it, against the full
// current term (about 9,000 classes), through the statement layer.
void runClashBenchmark(benchmark::State &state, Check check)
{
    auto db = bench::openFullDatabase(QStringLiteral("bench-clash"));
    const bench::BenchTerm term = bench::currentTerm(*db);
    const QVector<StoredClass> classes = sampleClasses(*db, term);
    if (classes.isEmpty()) {
        state.SkipWithError("no classes in the current term");
        return;
    }
    int i = 0;
    qint64 clashes = 0;
    for (auto _ : state) {
        // The index wraps around the sample, so with 900 classes iteration 901 checks the first
        // class again.
        const StoredClass &c = classes[i++ % classes.size()];
        QSqlQuery q = db->makeQuery();
        QString error;
        // A statement that returns no row also ends the run, possibly with an empty error text.
        if (!db->run(q, clashStatement(check, c, term), &error) || !q.next()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        // Only the text before the first '=' is counted: "3=…" adds 3, text without '=' is read
        // whole, and non-numeric text adds 0.
        clashes += q.value(0).toString().section(QLatin1Char('='), 0, 0).toInt();
        benchmark::DoNotOptimize(clashes);
    }
    state.counters["classes"] = classes.size();
}

} // namespace

static void BM_ClashRoom(benchmark::State &state)
{
    runClashBenchmark(state, Check::Room);
}
BENCHMARK(BM_ClashRoom)->Unit(benchmark::kMicrosecond);

static void BM_ClashLecturer(benchmark::State &state)
{
    runClashBenchmark(state, Check::Lecturer);
}
BENCHMARK(BM_ClashLecturer)->Unit(benchmark::kMicrosecond);

static void BM_ClashStudentGroup(benchmark::State &state)
{
    runClashBenchmark(state, Check::Group);
}
BENCHMARK(BM_ClashStudentGroup)->Unit(benchmark::kMicrosecond);
