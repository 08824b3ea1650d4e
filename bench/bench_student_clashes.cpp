#include "bench/BenchDatabase.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/StudentClashes.h"
#include "schedule/TermClashes.h"

#include <benchmark/benchmark.h>

using namespace kidora;

// Students in two places at once on the full institution (40,000 students,
// about 200,000 placed enrolments in the current term).

// The whole term's student conflicts: one set-based statement, enrolments
// joined to themselves by student.
static void BM_TermStudentClashes(benchmark::State &state)
{
    auto db = bench::openFullDatabase(QStringLiteral("benchStudentClashes"));
    const bench::BenchTerm term = bench::currentTerm(*db);
    QueryDataSet ds(db.get(), QStringLiteral("qryTermClashes"));
    int statements = 0;
    for (auto _ : state) {
        if (!OpenSQL(ds, termClashStatement(TermClashKind::Student, term.thnAjar, term.smtAjar))) {
            state.SkipWithError("student clash statement failed");
            break;
        }
        ++statements;
    }
    state.counters["pairs"] = ds.rowCount();
    state.counters["statements"]
        = benchmark::Counter(statements, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TermStudentClashes)->Unit(benchmark::kMillisecond);

// The store's question: what the students of the class with the most placed
// students would meet if it moved to each other weekday at its periods. The
// one statement a store whose day or periods changed adds to its transaction.
static void BM_StoreStudentQuestion(benchmark::State &state)
{
    auto db = bench::openFullDatabase(QStringLiteral("benchStudentQuestion"));
    const bench::BenchTerm term = bench::currentTerm(*db);
    QueryDataSet pick(db.get(), QStringLiteral("pick"));
    if (!OpenSQL(pick,
            Statement("SELECT TOP 1 KELAS.KODEKLS, KELAS.KODEHR, KELAS.JAM1, KELAS.JAM2,"
                      " COUNT(*) AS JML FROM KELAS INNER JOIN LATIHAN.dbo.SM06_STUDENT_COURSE"
                      " ON SM06_STUDENT_COURSE.KODEKLS = KELAS.KODEKLS"
                      " WHERE KELAS.THNAJAR = :T AND KELAS.SMTAJAR = :S"
                      " GROUP BY KELAS.KODEKLS, KELAS.KODEHR, KELAS.JAM1, KELAS.JAM2"
                      " ORDER BY COUNT(*) DESC, KELAS.KODEKLS")
                .bind("T", term.thnAjar)
                .bind("S", term.smtAjar))
        || pick.isEmpty()) {
        state.SkipWithError("no class with students");
        return;
    }
    studentclash::Slot slot { pick.text("KODEKLS"), term.thnAjar, term.smtAjar, QString(),
        pick.text("JAM1"), pick.text("JAM2") };
    int day = pick.text("KODEHR").toInt();
    int students = 0, statements = 0;
    for (auto _ : state) {
        day = day % 6 + 1;
        slot.kodeHr = QString::number(day);
        studentclash::Outcome outcome;
        if (!studentclash::outcomeOfSlot(*db, slot, &outcome)) {
            state.SkipWithError("student question statement failed");
            break;
        }
        students += outcome.students;
        ++statements;
    }
    state.counters["placed"] = pick.integer("JML");
    state.counters["students met"]
        = benchmark::Counter(students, benchmark::Counter::kAvgIterations);
    state.counters["statements"]
        = benchmark::Counter(statements, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StoreStudentQuestion)->Unit(benchmark::kMicrosecond);
