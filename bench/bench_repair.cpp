/*
 * Copies the full demo database, plants clashes in the copy's current term, and measures how long
 * the repair reads its problem and solves it. plantedDatabase picks pairs of classes and rewrites
 * one class of each pair with an UPDATE. BM_RepairProposal then opens the room, day and period
 * lists and counts the hard clashes. It times loadProblem and propose, writes the proposal's moves
 * into the copy and counts the clashes again. Any setup failure ends the process through giveUp
 * instead of skipping the benchmark.
 */
#include "bench/BenchDatabase.h"
#include "db/QueryDataSet.h"
#include "db/Schema.h"
#include "db/SqlHelpers.h"
#include "schedule/RepairStore.h"
#include "schedule/TermClashes.h"
#include "schedule/TermContext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace kidora;

namespace {

// One usable class of the current term. group joins programme, programme kind, intake year and
// class name with '|', so classes with equal fields share one key.
struct Planted
{
    QString code, room, lecturer, group;
    int day = 0, first = 0, last = 0;
};

// Ends the process with exit code 1, so a partly planted copy is never measured.
[[noreturn]] void giveUp(const QString &why)
{
    std::fprintf(stderr, "kidora-bench repair: %s\n", qPrintable(why));
    std::exit(1);
}

// A copy of the full institution with `count` clashes planted in its current
// term, a third each of room, lecturer and student group: a class is moved
// onto the room and time of another class, or onto the time of another class
// of its lecturer or of its student group. Each class takes part in one
// planted pair only.
std::unique_ptr<Database> plantedDatabase(int count)
{
    // Opens the full database and drops the connection at once, so that its file is in place for
    // the copy below.
    bench::openFullDatabase(QStringLiteral("bench-repair-source")).reset();
    const QString path = QDir::temp().filePath(QStringLiteral("kidora-bench-repair.sqlite"));
    // Clears the old copy and its -wal, -shm and -journal side files. QFile::copy will not
    // overwrite an existing file, and stale side files could be paired with the fresh copy.
    for (const char *suffix : { "", "-wal", "-shm", "-journal" })
        QFile::remove(path + QLatin1String(suffix));
    if (!QFile::copy(bench::fullDatabasePath(), path)) giveUp(QStringLiteral("copy failed"));
    ConnectionSettings settings;
    settings.backend = Backend::Sqlite;
    settings.sqliteFile = path;
    auto db = std::make_unique<Database>(settings, QStringLiteral("bench-repair"));
    QString error;
    if (!db->open(&error) || !upgradeSchema(*db, &error)) giveUp(error);
    const bench::BenchTerm term = bench::currentTerm(*db);

    QueryDataSet q(db.get(), QStringLiteral("plant"));
    // Only classes with a room, day and lecturer are read. The ORDER BY makes the planting pick
    // the same pairs on every run.
    if (!OpenSQL(q,
            Statement("SELECT KODEKLS, KODERUANG, KODEHR, JAM1, JAM2, KODEDSN,"
                      " KODEPST || '|' || KODEPSTK || '|' || TAHUNMSK || '|' || NAMAKELAS AS ROMBEL"
                      " FROM KELAS WHERE THNAJAR = :T AND SMTAJAR = :S AND KODERUANG <> ''"
                      " AND KODEHR <> '' AND KODEDSN <> '' ORDER BY KODEKLS")
                .bind("T", term.thnAjar)
                .bind("S", term.smtAjar)))
        giveUp(QStringLiteral("classes"));
    QVector<Planted> classes;
    QHash<QString, QVector<int>> byLecturer, byGroup;
    for (int r = 0; r < q.rowCount(); ++r) {
        Planted p { q.valueAt(r, "KODEKLS").toString(), q.valueAt(r, "KODERUANG").toString(),
            q.valueAt(r, "KODEDSN").toString(), q.valueAt(r, "ROMBEL").toString(),
            q.valueAt(r, "KODEHR").toInt(), q.valueAt(r, "JAM1").toInt(),
            q.valueAt(r, "JAM2").toInt() };
        // Rows with no start period, or with an end before the start, are skipped before indexing.
        // So byLecturer and byGroup only hold positions inside classes.
        if (p.first <= 0 || p.last < p.first) continue;
        byLecturer[p.lecturer] << classes.size();
        byGroup[p.group] << classes.size();
        classes << p;
    }
    // Both classes of each planted pair are marked, so no class joins a second pair.
    QVector<bool> used(classes.size(), false);
    int planted = 0;
    // Gives class x the day and start of class y but keeps x's own length. For example, x at
    // periods 3-4 moved onto y starting at 7 gets JAM1 7 and JAM2 8. Only a room pair also takes
    // y's room; otherwise x keeps its room, so only the lecturer or group overlaps.
    const auto move = [&](int x, int y, bool intoRoom) {
        const Planted &a = classes[x], &b = classes[y];
        const int length = a.last - a.first + 1;
        Statement s("UPDATE KELAS SET KODEHR = :H, JAM1 = :J1, JAM2 = :J2, KODERUANG = :R"
                    " WHERE KODEKLS = :K");
        s.bind("H", QString::number(b.day))
            .bind("J1", QString::number(b.first))
            .bind("J2", QString::number(b.first + length - 1))
            .bind("R", intoRoom ? b.room : a.room)
            .bind("K", a.code);
        QSqlQuery u = db->makeQuery();
        QString failure;
        if (!db->run(u, s, &failure)) giveUp(failure);
        used[x] = used[y] = true;
        ++planted;
    };
    // Stops at count or at the end of the list, so fewer than count pairs may be planted.
    for (int i = 0; i < classes.size() && planted < count; ++i) {
        if (used[i]) continue;
        // The kind follows planted, not i, so a class with no partner does not shift the split: 0
        // room, 1 lecturer, 2 student group.
        const int kind = planted % 3;
        const QVector<int> &peers = kind == 1 ? byLecturer.value(classes[i].lecturer)
            : kind == 2                       ? byGroup.value(classes[i].group)
                                              : QVector<int>();
        int other = -1;
        // A room partner must be a later unused class in a different room.
        if (kind == 0) {
            for (int j = i + 1; j < classes.size() && other < 0; ++j)
                if (!used[j] && classes[j].room != classes[i].room) other = j;
        } else {
            // Lecturer and group partners may come earlier in the list but must be unused and on
            // another day.
            for (int j : peers)
                if (j != i && !used[j] && classes[j].day != classes[i].day) {
                    other = j;
                    break;
                }
        }
        if (other >= 0) move(i, other, kind == 0);
    }
    return db;
}

} // namespace

// The repair proposal for the whole institution on the full demo with 200
// planted clashes: reading the problem, the candidates and the solve, with
// the counts of the model and of the proposal.
static void BM_RepairProposal(benchmark::State &state)
{
    // The argument is the number of clashes to plant; the registration below passes 200.
    auto db = plantedDatabase(int(state.range(0)));
    const bench::BenchTerm t = bench::currentTerm(*db);
    TermContext term;
    term.ThnAjar = t.thnAjar;
    term.SmtAjar = t.smtAjar;
    QueryDataSet rooms(db.get(), "rooms"), days(db.get(), "days"), periods(db.get(), "periods");
    if (!OpenSQL(rooms,
            Statement("SELECT * FROM RUANGAN WHERE TAHUN = :Y AND AKTIF = 1")
                .bind("Y", term.roomSet()))
        || !OpenSQL(days, Statement("SELECT * FROM HARINAMA ORDER BY KODEHR"))
        || !OpenSQL(periods, Statement("SELECT * FROM HARIJAMTDET ORDER BY KODEHJT, JAMKE")))
        giveUp(QStringLiteral("lists"));
    bool ok = false;
    // Hard clashes of the whole term before any repair, as the baseline for clashesAfter.
    const int clashes
        = findTermClashesOfKinds(*db, t.thnAjar, t.smtAjar, hardTermClashKinds(), nullptr, &ok)
              .size();
    repair::Proposal proposal;
    double readSeconds = 0;
    // Each iteration loads a fresh Problem. readSeconds keeps only the last iteration's read time.
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        repair::Problem problem;
        if (!repair::loadProblem(*db, term, rooms, days, periods, {}, {}, &problem)) {
            state.SkipWithError("reading the problem failed");
            break;
        }
        // Milliseconds to seconds, for example 1250 ms gives 1.25.
        readSeconds = clock.elapsed() / 1000.0;
        proposal = repair::propose(problem);
    }
    // The proposal written straight into the copy (outside the timing), and
    // the whole-term clash statements asked again.
    for (const repair::Move &m : proposal.moves) {
        QSqlQuery u = db->makeQuery();
        QString failure;
        // Each move sets the class's room, day, first and last period to the move's target.
        if (!db->run(u,
                Statement("UPDATE KELAS SET KODERUANG = :R, KODEHR = :H, JAM1 = :J1, JAM2 = :J2"
                          " WHERE KODEKLS = :K")
                    .bind("R", m.to.room)
                    .bind("H", QString::number(m.to.day))
                    .bind("J1", QString::number(m.to.first))
                    .bind("J2", QString::number(m.to.last))
                    .bind("K", m.code),
                &failure))
            giveUp(failure);
    }
    // The same clash kinds counted on the changed copy. The gap to clashes is what the proposal
    // removed.
    const int clashesAfter
        = findTermClashesOfKinds(*db, t.thnAjar, t.smtAjar, hardTermClashKinds(), nullptr, &ok)
              .size();
    state.counters["clashes"] = clashes;
    state.counters["clashesAfter"] = clashesAfter;
    state.counters["classes"] = proposal.classes;
    state.counters["moves"] = proposal.moves.size();
    state.counters["timeMoves"] = proposal.timeMoves();
    state.counters["stuck"] = proposal.stuck.size();
    state.counters["variables"] = proposal.variables;
    state.counters["rows"] = proposal.constraints;
    // Recorded as 1 for an optimal solve and 0 for any other outcome.
    state.counters["optimal"] = proposal.outcome == repair::Proposal::Outcome::Optimal;
    state.counters["readSeconds"] = readSeconds;
    state.counters["solveSeconds"] = proposal.seconds;
}
// A single iteration, so the counters describe exactly one read and one solve of the planted copy.
BENCHMARK(BM_RepairProposal)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);
