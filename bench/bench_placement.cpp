#include "bench/BenchDatabase.h"
#include "bench/BudgetSession.h"
#include "schedule/DataModule.h"
#include "schedule/StudentPlacement.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

using namespace kidora;

// The "Peserta" page on the full institution: a course of 500 students moved
// into a class ("<<") and out again (">>"), each one update statement in one
// transaction, followed by the reload of both student lists.

namespace {

constexpr auto kBenchClass = "BENCH00500";
constexpr auto kBenchCourse = "BNC500";
constexpr int kStudents = 500;

[[noreturn]] void giveUp(const QString &why)
{
    std::fprintf(stderr, "kidora-bench: %s\n", qPrintable(why));
    std::exit(1);
}

void run(Database &db, const Statement &statement)
{
    QSqlQuery q = db.makeQuery();
    QString error;
    if (!db.run(q, statement, &error)) giveUp(error);
}

// A copy of the full database with one more class of the current term, for
// a course in which 500 students of the class's programme are enrolled
// without a class. Built once into $TMPDIR/kidora-bench-placement.sqlite.
std::unique_ptr<Database> openPlacementDatabase()
{
    const QString path = QDir::temp().filePath(QStringLiteral("kidora-bench-placement.sqlite"));
    if (!QFileInfo::exists(path)) {
        bench::openFullDatabase(QStringLiteral("bench-placement-source")).reset();
        const QString part = path + QStringLiteral(".part");
        QFile::remove(part);
        if (!QFile::copy(bench::fullDatabasePath(), part)) giveUp("cannot copy the full database");
        {
            ConnectionSettings settings;
            settings.sqliteFile = part;
            Database db(settings, QStringLiteral("bench-placement-build"));
            QString error;
            if (!db.open(&error)) giveUp(error);
            const bench::BenchTerm term = bench::currentTerm(db);
            const auto bound = [&](const char *sql) {
                return Statement(sql)
                    .bind(QStringLiteral("K"), QString::fromLatin1(kBenchClass))
                    .bind(QStringLiteral("C"), QString::fromLatin1(kBenchCourse))
                    .bind(QStringLiteral("T"), term.thnAjar)
                    .bind(QStringLiteral("S"), term.smtAjar)
                    .bind(QStringLiteral("N"), kStudents);
            };
            // The class copies one of the term's classes under a new code and course.
            run(db,
                bound("INSERT INTO KELAS (KODEKLS, NAMAKELAS, THNAJAR, SMTAJAR, TAHUNMSK,"
                      " KODEFAK, KODEPST, KODEPSTBB, KODEMK, THNKUR, KODEDSN, KODERUANG,"
                      " KODEHR, JAM1, JAM2, JMLMHS) SELECT :K, 'BENCH', THNAJAR, SMTAJAR,"
                      " TAHUNMSK, KODEFAK, KODEPST, KODEPSTBB, :C, THNKUR, KODEDSN, KODERUANG,"
                      " KODEHR, JAM1, JAM2, 0 FROM KELAS WHERE THNAJAR = :T AND SMTAJAR = :S"
                      " ORDER BY KODEKLS LIMIT 1"));
            run(db,
                bound("INSERT INTO SM06_STUDENT_COURSE (STUDENTID, ACADYEAR, [LEVEL], COURSE,"
                      " PROGRAM) SELECT STUDENTID, :T, :S, :C, (SELECT KODEPST FROM KELAS"
                      " WHERE KODEKLS = :K) FROM SM01_STUDENT ORDER BY STUDENTID LIMIT :N"));
            db.close();
        }
        if (!QFile::rename(part, path)) giveUp("cannot rename the placement database");
    }
    ConnectionSettings settings;
    settings.sqliteFile = path;
    auto db = std::make_unique<Database>(settings, QStringLiteral("benchPlacement"));
    QString error;
    if (!db->open(&error)) giveUp(error);
    return db;
}

// The user answers Yes to the questions of a move (the class size, students
// who would be in two places at once): the move itself is what is measured.
struct PlacementBench
{
    PlacementBench()
        : db(openPlacementDatabase())
        , dm(*db)
        , placement(dm)
    {
        db->setPrompter(&prompter);
        const bench::BenchTerm term = bench::currentTerm(*db);
        dm.session().group = QStringLiteral("ZOB");
        dm.context().ThnAjar = term.thnAjar;
        dm.context().SmtAjar = term.smtAjar;
        dm.context().KodePst = QStringLiteral("ZOB");
        dm.setClassEditAllowed(true);
        if (!placement.loadClasses()
            || !placement.classes().locate(QStringLiteral("KODEKLS"), kBenchClass))
            giveUp("the benchmark class is missing");
        dm.context().ThnKur = placement.classes().text(QStringLiteral("THNKUR"));
        placement.loadStudentLists();
        // Start with every student free.
        placement.releaseAll();
        db->setStatementObserver([this](const Statement &s) {
            updates += s.text.startsWith(QLatin1String("UPDATE")) ? 1 : 0;
        });
    }
    bench::AnsweringPrompter prompter;
    std::unique_ptr<Database> db;
    TdmData dm;
    StudentPlacement placement;
    int updates = 0;
};

void reportMove(benchmark::State &state, PlacementBench &b, int moved)
{
    state.counters["students"] = moved;
    state.counters["updates"] = b.updates; // of the last move
}

} // namespace

// "<<": 500 free students into the class, then both lists read again.
static void BM_PlacementAssignAll500(benchmark::State &state)
{
    PlacementBench b;
    for (auto _ : state) {
        state.PauseTiming();
        b.placement.releaseAll();
        b.updates = 0;
        state.ResumeTiming();
        b.placement.assignAll();
        state.PauseTiming();
        if (b.placement.participants().rowCount() != kStudents) giveUp("not every student moved");
        state.ResumeTiming();
    }
    reportMove(state, b, b.placement.participants().rowCount());
}
BENCHMARK(BM_PlacementAssignAll500)->Unit(benchmark::kMillisecond);

// ">>": the 500 participants out of the class, then both lists read again.
static void BM_PlacementReleaseAll500(benchmark::State &state)
{
    PlacementBench b;
    for (auto _ : state) {
        state.PauseTiming();
        b.placement.assignAll();
        b.updates = 0;
        state.ResumeTiming();
        b.placement.releaseAll();
        state.PauseTiming();
        if (b.placement.freeStudents().rowCount() != kStudents) giveUp("not every student moved");
        state.ResumeTiming();
    }
    reportMove(state, b, b.placement.freeStudents().rowCount());
}
BENCHMARK(BM_PlacementReleaseAll500)->Unit(benchmark::kMillisecond);

// The page's class list: the term's classes with each class's placed count.
static void BM_PlacementClassList(benchmark::State &state)
{
    PlacementBench b;
    for (auto _ : state)
        b.placement.loadClasses();
    state.counters["classes"] = b.placement.classes().rowCount();
}
BENCHMARK(BM_PlacementClassList)->Unit(benchmark::kMillisecond);
