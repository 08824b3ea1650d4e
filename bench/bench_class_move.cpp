// Moving a class in the room grids on the full demo institution: a drop
// stored through the class list's normal store with both grids repainted, the
// stored-clash marks of the whole term, and the shade of one hovered target.

#include "bench/BenchClassPage.h"
#include "bench/BenchDatabase.h"
#include "core/Prompter.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/ClashMarks.h"
#include "schedule/ClassEditorView.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/ClassMove.h"
#include "schedule/ClassSave.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "schedule/RoomTimetable.h"
#include "schedule/TermFilters.h"
#include "ui/roomgrid/RoomTimetableGrid.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kidora;
namespace rt = roomtimetable;

namespace {

// A whole-institution user on the current term and the curriculum of its
// first class, with the class rules bound as the window binds them, and a
// class that clashes with nothing at its place nor on Minggu's last periods
// in another room: the drop moves it there and back.
struct MoveSetup
{
    MoveSetup()
        : db(bench::openFullDatabase(QStringLiteral("benchClassMove")))
        , dm(*db)
    {
        const bench::BenchTerm term = bench::currentTerm(*db);
        QueryDataSet pick(db.get(), QStringLiteral("pick"));
        if (!OpenSQL(pick,
                Statement("SELECT TOP 1 THNKUR FROM KELAS WHERE THNAJAR = :T AND SMTAJAR = :S "
                          "ORDER BY KODEKLS")
                    .bind("T", term.thnAjar)
                    .bind("S", term.smtAjar)))
            qFatal("bench class move: no class");
        const QString curriculum = pick.text(QStringLiteral("THNKUR"));
        dm.session().userCode = QStringLiteral("BENCH");
        dm.session().group = QStringLiteral("ZOB");
        TermContext &c = dm.context();
        c.ThnAjar = term.thnAjar;
        c.SmtAjar = term.smtAjar;
        c.ThnKur = curriculum;
        c.KodePst = QStringLiteral("ZOB");
        dm.SetFakultas(curriculum);
        dm.setClassEditAllowed(true);
        lookup = std::make_unique<TdmLookUp>(dm);
        if (!OpenSQL(dm.qryKelas, TermFilters(dm, *lookup).classStatement(curriculum))
            || !OpenList(lookup->qryRuang) || !rt::loadHeader(dm, &header))
            qFatal("bench class move: lists");
        page.term = term.thnAjar + QLatin1Char('-') + term.smtAjar;
        page.curriculum = curriculum;
        lifeCycle = std::make_unique<ClassLifeCycle>(dm, *lookup, page, focus);
        lifeCycle->attach();
        save = std::make_unique<ClassSave>(dm, *lookup, page, focus, *lifeCycle);
        save->attach();
        move = std::make_unique<ClassMove>(dm, *lookup);
        choose();
    }

    void choose()
    {
        QueryDataSet &k = dm.qryKelas;
        const int last = header.periods.size();
        for (int r = 0; r < k.rowCount() && code.isEmpty(); ++r) {
            const QString candidate = k.valueAt(r, QStringLiteral("KODEKLS")).toString();
            const int hours = k.valueAt(r, QStringLiteral("JMLJAM")).toInt();
            // The page's share option is "not shared": a shared class would change.
            const bool shared = k.valueAt(r, QStringLiteral("SEMUAFAK")).toInt() != 0
                || k.valueAt(r, QStringLiteral("SEMUAZOB")).toInt() != 0;
            if (hours < 1 || hours > 3 || shared
                || k.valueAt(r, QStringLiteral("KODEFAK")).toString() == "P")
                continue;
            const MoveTarget here = move->currentPlace(candidate);
            for (int room = 0; room < lookup->qryRuang.rowCount(); ++room) {
                const QString other = lookup->qryRuang.valueAt(room, "KODERUANG").toString();
                if (other == here.kodeRuang) continue;
                const MoveTarget there { other, 7, last - hours + 1 };
                if (move->shade(candidate, here, header).isFree()
                    && move->shade(candidate, there, header).isFree()) {
                    code = candidate;
                    places[0] = here;
                    places[1] = there;
                    break;
                }
            }
        }
        if (code.isEmpty()) qFatal("bench class move: no free class");
    }

    std::unique_ptr<Database> db;
    TdmData dm;
    std::unique_ptr<TdmLookUp> lookup;
    bench::BenchClassPage page;
    bench::NoFocus focus;
    std::unique_ptr<ClassLifeCycle> lifeCycle;
    std::unique_ptr<ClassSave> save;
    std::unique_ptr<ClassMove> move;
    RoomHeader header;
    QString code;
    MoveTarget places[2];
};

MoveSetup &setup()
{
    // Kept until the process ends (a connection must not outlive the application).
    static MoveSetup *s = new MoveSetup;
    return *s;
}

void repaint(RoomTimetableGrid &grid, TdmData &dm, const RoomHeader &header, const QString &room)
{
    RoomWeek week;
    rt::loadRoom(dm, header, room, &week);
    grid.fill(week);
    benchmark::DoNotOptimize(grid.grab());
}

} // namespace

// A drop: the move stored through every rule, the clash functions under the
// store lock and its history row, then the grids of the room it left and the
// room it went to read again and painted. Alternates there and back.
static void BM_ClassMoveDrop(benchmark::State &state)
{
    MoveSetup &s = setup();
    RoomTimetableGrid from, to;
    for (RoomTimetableGrid *grid : { &from, &to }) {
        grid->setHeaderFrom(s.header);
        grid->resize(grid->sizeHint());
    }
    int leg = 1;
    for (auto _ : state) {
        const MoveTarget &target = s.places[leg];
        const MoveTarget &left = s.places[1 - leg];
        if (!s.move->store(s.code, target, s.header)) {
            state.SkipWithError("move refused");
            break;
        }
        repaint(from, s.dm, s.header, left.kodeRuang);
        repaint(to, s.dm, s.header, target.kodeRuang);
        leg = 1 - leg;
    }
    if (leg == 0) s.move->store(s.code, s.places[0], s.header); // back where it was
}
BENCHMARK(BM_ClassMoveDrop)->Unit(benchmark::kMillisecond);

// The stored-clash marks of the whole term for a whole-institution user: the
// three whole-term clash statements kept to the user's class list.
static void BM_ClashMarksRead(benchmark::State &state)
{
    MoveSetup &s = setup();
    QSet<QString> scope;
    for (int r = 0; r < s.dm.qryKelas.rowCount(); ++r)
        scope.insert(s.dm.qryKelas.valueAt(r, QStringLiteral("KODEKLS")).toString());
    int marked = 0;
    for (auto _ : state) {
        ClashMarks marks;
        if (!readClashMarks(*s.db, s.dm.context().ThnAjar, s.dm.context().SmtAjar, scope, &marks)) {
            state.SkipWithError("marks read failed");
            break;
        }
        marked = marks.classCount();
    }
    state.counters["classes"] = marked;
}
BENCHMARK(BM_ClashMarksRead)->Unit(benchmark::kMillisecond);

// The shade of one hovered target: the target checks and the conflict
// statement; a new target (day and period) every time, as a drag crosses cells.
static void BM_DragTargetShade(benchmark::State &state)
{
    MoveSetup &s = setup();
    const int days = s.header.days.size(), periods = s.header.periods.size() - 3;
    int i = 0;
    for (auto _ : state) {
        const MoveTarget target { s.places[0].kodeRuang, 1 + i % days, 1 + (i / days) % periods };
        benchmark::DoNotOptimize(s.move->shade(s.code, target, s.header));
        ++i;
    }
}
BENCHMARK(BM_DragTargetShade)->Unit(benchmark::kMillisecond);
