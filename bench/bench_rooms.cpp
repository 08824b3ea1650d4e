#include "core/AppGlobals.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "db/demo/DemoInstitution.h"
#include "schedule/DataModule.h"
#include "schedule/RoomTimetable.h"
#include "ui/roomgrid/RoomBox.h"
#include "ui/roomgrid/RoomTimetableGrid.h"
#include "ui/roomgrid/RoomsPage.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>

// Refreshing every room of the whole institution (group "ZOB") on the full
// demo database: 570 rooms, a term of about 9,000 classes. Each benchmark
// reports the statements one refresh runs.
//
// The database is built once and kept in the temporary folder. Until the full
// institution can be generated, a stand-in of the same scale is made from the
// small one: its rooms plus 556 more (codes with dots, dashes and blanks) and
// 9,000 classes of the fixture term spread over them.

using namespace kidora;
namespace rt = kidora::roomtimetable;

namespace {

constexpr auto kThnAjar = "2024/2025";
constexpr auto kSmtAjar = "1";

bool exec(Database &db, const QString &sql, QString *error)
{
    QSqlQuery query = db.makeQuery();
    return db.run(query, Statement(sql), error);
}

// The stand-in's extra rooms and classes, written with a few set statements.
bool scaleUp(Database &db, QString *error)
{
    const QStringList steps{
        QStringLiteral("BEGIN"),
        QStringLiteral(
                "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 556) "
                "INSERT INTO RUANGAN (KODEFAK, KODERUANG, NAMARUANG, LANTAI, KAPASITAS, KODEJUR, "
                "KODELOKASI, SEMUAFAK, TAHUN, AKTIF) SELECT substr('DGP', 1 + x % 3, 1), "
                "CASE x % 3 WHEN 0 THEN printf('%02d.%dB %03d', 1 + x / 60, 1 + x % 5, x) "
                "WHEN 1 THEN printf('R-%03d', x) ELSE printf('LAB %03d', x) END, "
                "printf('Ruang %d', x), CAST(1 + x % 5 AS TEXT), 30 + x % 40, "
                "substr('DGP', 1 + x % 3, 1), printf('Gedung %02d', x / 25), "
                "CASE WHEN x % 50 = 0 THEN 1 ELSE 0 END, '2023', 1 FROM n"),
        QStringLiteral(
                "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < 8999), "
                "r AS (SELECT KODERUANG, ROW_NUMBER() OVER (ORDER BY KODERUANG) - 1 AS i "
                "FROM RUANGAN WHERE TAHUN = '2023'), "
                "k AS (SELECT p.PROGRAM, p.COURSECODE, ROW_NUMBER() OVER (ORDER BY p.PROGRAM, "
                "p.COURSECODE) - 1 AS i FROM (SELECT DISTINCT PROGRAM, COURSECODE "
                "FROM SM18_PROGRAMCOURSES WHERE THNKUR = '2024') p "
                "INNER JOIN ZOB_FJP f ON f.KODEPST = p.PROGRAM AND f.BARU = 1 "
                "INNER JOIN SM17_COURSE c ON c.COURSECODE = p.COURSECODE AND c.THNKUR = '2024'), "
                "d AS (SELECT TEACHERNUMBER, ROW_NUMBER() OVER (ORDER BY TEACHERNUMBER) - 1 AS i "
                "FROM SM31_TEACHER) "
                "INSERT INTO KELAS (KODEKLS, THNAJAR, SMTAJAR, KODEFAK, KODEPST, KODEPSTK, "
                "NAMAKELAS, TAHUNMSK, THNKUR, KODEMK, JMLJAM, KODEDSN, KODEDSN2, KODERUANG, KODEHR, "
                "JAM1, JAM2, JMLMHS, JMLPES) SELECT printf('B%08d', x), '2024/2025', '1', "
                "substr(k.PROGRAM, 1, 1), k.PROGRAM, '-', char(65 + x % 6), '2024', '2024', "
                "k.COURSECODE, 2 + x % 2, d.TEACHERNUMBER, "
                "CASE WHEN x % 4 = 0 THEN d2.TEACHERNUMBER END, r.KODERUANG, "
                "CAST(1 + (x / 7) % 6 AS TEXT), CAST(1 + x % 12 AS TEXT), "
                "CAST(2 + x % 12 + x % 2 AS TEXT), 40, 0 FROM n "
                "INNER JOIN r ON r.i = x % (SELECT COUNT(*) FROM r) "
                "INNER JOIN k ON k.i = (x * 7) % (SELECT COUNT(*) FROM k) "
                "INNER JOIN d ON d.i = x % (SELECT COUNT(*) FROM d) "
                "INNER JOIN d AS d2 ON d2.i = (x + 1) % (SELECT COUNT(*) FROM d)"),
        QStringLiteral("COMMIT"),
    };
    for (const QString &step : steps)
        if (!exec(db, step, error))
            return false;
    return true;
}

QString buildDatabase()
{
    const QString full = QDir::temp().filePath(
            QStringLiteral("kidora-bench-full-%1.sqlite").arg(kDefaultDemoSeed));
    const QString standIn = QDir::temp().filePath(
            QStringLiteral("kidora-bench-rooms-standin-%1.sqlite").arg(kDefaultDemoSeed));
    for (const QString &file : { full, standIn })
        if (QFile::exists(file))
            return file;

    QString error;
    {
        ConnectionSettings settings;
        settings.sqliteFile = full + QStringLiteral(".part");
        QFile::remove(settings.sqliteFile);
        Database db(settings, QStringLiteral("benchRoomsBuild"));
        if (db.open(&error) && buildDemoDatabase(db, DemoSize::Full, kDefaultDemoSeed, &error)) {
            db.close();
            QFile::rename(settings.sqliteFile, full);
            return full;
        }
    }
    QFile::remove(full + QStringLiteral(".part"));
    ConnectionSettings settings;
    settings.sqliteFile = standIn + QStringLiteral(".part");
    QFile::remove(settings.sqliteFile);
    {
        Database db(settings, QStringLiteral("benchRoomsStandIn"));
        if (!db.open(&error) || !buildDemoDatabase(db, DemoSize::Small, kDefaultDemoSeed, &error)
            || !scaleUp(db, &error))
            qFatal("bench rooms database: %s", qPrintable(error));
        db.close();
    }
    QFile::rename(settings.sqliteFile, standIn);
    return standIn;
}

// One data module on the bench database, scoped to the whole institution and
// the term, with a statement counter.
struct Rooms
{
    Rooms()
    {
        ConnectionSettings settings;
        settings.sqliteFile = buildDatabase();
        db = std::make_unique<Database>(settings, QStringLiteral("benchRooms"));
        QString error;
        if (!db->open(&error))
            qFatal("bench rooms: %s", qPrintable(error));
        db->setStatementObserver([this](const Statement &) { ++statements; });
        dm = std::make_unique<TdmData>(*db);
        User().ActiveUserGroup = QStringLiteral("ZOB");
        dm->context().ThnAjar = QString::fromLatin1(kThnAjar);
        dm->context().SmtAjar = QString::fromLatin1(kSmtAjar);
        dm->context().KodePst = QStringLiteral("ZOB");
        if (!rt::loadHeader(*dm, &header))
            qFatal("bench rooms: no header");
    }

    std::unique_ptr<Database> db;
    std::unique_ptr<TdmData> dm;
    RoomHeader header;
    int statements = 0;
};

Rooms &rooms()
{
    static Rooms instance;
    return instance;
}

void report(benchmark::State &state, int statements, int roomCount, int classes)
{
    const double runs = double(state.iterations());
    state.counters["statements"] = benchmark::Counter(statements / runs);
    state.counters["rooms"] = roomCount;
    state.counters["classes"] = classes;
}

int classCount(const QHash<QString, RoomWeek> &weeks)
{
    int n = 0;
    for (const RoomWeek &week : weeks)
        n += week.cells.size();
    return n;
}

} // namespace

// The data of a refresh: the room list and every listed room's classes in one
// statement, dealt out to the rooms.
static void BM_RoomsReadAllInOneStatement(benchmark::State &state)
{
    Rooms &r = rooms();
    QVector<RoomListEntry> list;
    QHash<QString, RoomWeek> weeks;
    r.statements = 0;
    for (auto _ : state) {
        rt::loadRoomList(*r.dm, QStringLiteral("ZOB"), &list);
        rt::loadListedRooms(*r.dm, QStringLiteral("ZOB"), r.header, list, &weeks);
        benchmark::DoNotOptimize(weeks);
    }
    report(state, r.statements, list.size(), classCount(weeks));
}
BENCHMARK(BM_RoomsReadAllInOneStatement)->Unit(benchmark::kMillisecond);

// Of that: only dealing the rows out (cells, spans, texts, keys), without the
// statements.
static void BM_RoomsDealOut(benchmark::State &state)
{
    Rooms &r = rooms();
    QVector<RoomListEntry> list;
    rt::loadRoomList(*r.dm, QStringLiteral("ZOB"), &list);
    OpenSQL(r.dm->QueryR, rt::listedRoomsClassesStatement(QStringLiteral("ZOB"), r.dm->context()));
    QHash<QString, RoomWeek> weeks;
    for (auto _ : state) {
        weeks = rt::weeksFrom(r.dm->QueryR, r.header, list);
        benchmark::DoNotOptimize(weeks);
    }
    r.dm->QueryR.close();
    report(state, 0, list.size(), classCount(weeks));
}
BENCHMARK(BM_RoomsDealOut)->Unit(benchmark::kMillisecond);

// For comparison: the room list, then one statement per room.
static void BM_RoomsReadOneStatementPerRoom(benchmark::State &state)
{
    Rooms &r = rooms();
    QVector<RoomListEntry> list;
    int classes = 0;
    r.statements = 0;
    for (auto _ : state) {
        classes = 0;
        QSet<QString> seen;   // a code listed in both room sets is counted once
        rt::loadRoomList(*r.dm, QStringLiteral("ZOB"), &list);
        for (const RoomListEntry &room : list) {
            RoomWeek week;
            rt::loadRoom(*r.dm, r.header, room.kodeRuang, &week);
            if (!seen.contains(room.kodeRuang))
                classes += week.cells.size();
            seen.insert(room.kodeRuang);
        }
    }
    report(state, r.statements, list.size(), classes);
}
BENCHMARK(BM_RoomsReadOneStatementPerRoom)->Unit(benchmark::kMillisecond);

// "Refresh" on a new rooms page as the user sees it: days and periods, room
// list, classes, a box per room on its sub-page, the grids in view built and
// filled, the progress shown.
static void BM_RoomsPageFirstRefresh(benchmark::State &state)
{
    Rooms &r = rooms();
    int roomCount = 0;
    r.statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<RoomsPage>(*r.dm);
        page->resize(1200, 760);
        page->show();
        state.ResumeTiming();
        page->refresh();
        roomCount = page->roomCount();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    report(state, r.statements, roomCount, 0);
}
BENCHMARK(BM_RoomsPageFirstRefresh)->Unit(benchmark::kMillisecond);

// A later "Refresh" on the same page: the boxes are there and only refilled.
static void BM_RoomsPageRefreshAgain(benchmark::State &state)
{
    Rooms &r = rooms();
    RoomsPage page(*r.dm);
    page.resize(1200, 760);
    page.show();
    page.refresh();
    r.statements = 0;
    for (auto _ : state)
        page.refresh();
    report(state, r.statements, page.roomCount(), 0);
}
BENCHMARK(BM_RoomsPageRefreshAgain)->Unit(benchmark::kMillisecond);

// What building every grid at once would cost (the page builds a grid only
// when its box comes into view).
static void BM_RoomsBuildEveryGrid(benchmark::State &state)
{
    Rooms &r = rooms();
    QVector<RoomListEntry> list;
    QHash<QString, RoomWeek> weeks;
    rt::loadRoomList(*r.dm, QStringLiteral("ZOB"), &list);
    rt::loadListedRooms(*r.dm, QStringLiteral("ZOB"), r.header, list, &weeks);
    RoomTimetableGrid probe;
    probe.setHeaderFrom(r.header);
    const QSize size = probe.contentSize();
    for (auto _ : state) {
        QWidget host;
        for (const RoomListEntry &room : list) {
            auto *box = new RoomBox(rt::roomKey(room.kodeFak, room.kodeRuang), room.kodeRuang,
                                    &r.header, size, &host);
            box->setWeek(weeks.value(room.kodeRuang));
            benchmark::DoNotOptimize(box->grid());
        }
    }
    report(state, 0, list.size(), classCount(weeks));
}
BENCHMARK(BM_RoomsBuildEveryGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
