// The room timetable's layout and statements on the small demo institution:
// which cell a class takes, its span and text, the red cells, the key that
// leads back to the class row, the names and places of the rooms page, and the
// single statement that reads every listed room at once.

#include "ContextFixture.h"
#include "tests/support/ServerParser.h"

#include "schedule/RoomTimetable.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace kidora::test {

namespace rt = kidora::roomtimetable;

namespace {

struct RoomTimetableTest : ContextFixture
{
    void SetUp() override
    {
        ContextFixture::SetUp();
        become(Kind::Institution);
        ASSERT_TRUE(rt::loadHeader(dm, &header));
    }

    // A class of the fixture term, written straight into KELAS.
    // The end period is jam1 + jmlJam - 1 unless given.
    void addClass(const QString &code, const QString &room, int day, int jam1, int jmlJam,
        const QString &dsn2 = QString(), const QString &namaKelas = "E", int jam2 = 0)
    {
        db.exec(QStringLiteral(
            "INSERT INTO KELAS (KODEKLS, THNAJAR, SMTAJAR, KODEFAK, KODEPST, KODEPSTK, "
            "NAMAKELAS, TAHUNMSK, THNKUR, KODEMK, JMLJAM, KODEDSN, KODEDSN2, KODERUANG, "
            "KODEHR, JAM1, JAM2, JMLMHS) VALUES ('%1', '2024/2025', '1', 'D', 'D0101', "
            "'-', '%2', '2024', '2024', 'MT101', %3, '1001', %4, '%5', '%6', '%7', '%8', 35)")
                    .arg(code, namaKelas)
                    .arg(jmlJam)
                    .arg(dsn2.isEmpty() ? QStringLiteral("NULL") : "'" + dsn2 + "'", room)
                    .arg(day)
                    .arg(jam1)
                    .arg(jam2 > 0 ? jam2 : jam1 + jmlJam - 1));
    }

    RoomWeek room(const QString &code)
    {
        RoomWeek week;
        EXPECT_TRUE(rt::loadRoom(dm, header, code, &week));
        return week;
    }

    RoomHeader header;
};

TEST_F(RoomTimetableTest, HeaderHasTheDaysThePeriodsAndTheirTimes)
{
    ASSERT_EQ(header.days.size(), 7);
    ASSERT_EQ(header.periods.size(), 14);
    EXPECT_EQ(header.days.first(), "Senin");
    EXPECT_EQ(header.defaultText(1, 1), "07:00 - 07:50");
    EXPECT_EQ(header.defaultText(7, 3), "13:00 - 13:50"); // after the midday break
    EXPECT_TRUE(rt::isPeriodText(header.defaultText(14, 7)));
    EXPECT_EQ(header.defaultText(0, 1), "");
    EXPECT_EQ(header.defaultText(15, 1), "");

    // Day columns beyond the seventh keep no period times.
    RoomHeader eight = header;
    eight.days << "Libur";
    EXPECT_EQ(eight.defaultText(3, 8), "");
    EXPECT_EQ(eight.defaultText(3, 7), "08:40 - 09:30");
}

TEST_F(RoomTimetableTest, ClassSpansItsPeriodsWithTheCellTextInOrder)
{
    addClass("T1", "G.1-02", 2, 3, 3);
    const RoomWeek week = room("G.1-02");
    const RoomCell *cell = week.cellAt(4, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->row, 3);
    EXPECT_EQ(cell->column, 2);
    EXPECT_EQ(cell->span, 3);
    EXPECT_EQ(week.cellAt(5, 2), cell);
    EXPECT_EQ(week.cellAt(6, 2), nullptr);
    EXPECT_EQ(week.cellAt(3, 1), nullptr);
    // No second lecturer: no line for it; the last line is always there.
    EXPECT_EQ(cell->lines,
        QStringList({ "08:40 - 11:10, E, 35", "D0101 - Pendidikan Matematika - S1",
            "MT101 - Kalkulus I - 3", "1001 - Dr. Arif Wicaksono, M.Pd.",
            "Kurikulum : 2024 ; Angkatan : 2024" }));
    EXPECT_EQ(cell->text(), cell->lines.join("\r\n"));
    EXPECT_EQ(cell->key, "D0101;MT101;1001;G.1-02;2;3;5");
    EXPECT_EQ(cell->kodeKls, "T1");
    EXPECT_FALSE(cell->red);
}

// The day and period times come from the header: a class whose day or end
// period is missing from those lists has no times and is not drawn, its
// neighbours are.
TEST_F(RoomTimetableTest, ClassOutsideTheDayAndPeriodListsIsNotDrawn)
{
    addClass("T6", "G.1-02", 1, 1, 2);
    addClass("T7", "G.1-02", 2, 1, 2, QString(), "E", 40); // no period 40
    db.exec("INSERT INTO KELAS (KODEKLS, THNAJAR, SMTAJAR, KODEFAK, KODEPST, KODEPSTK, NAMAKELAS, "
            "TAHUNMSK, THNKUR, KODEMK, JMLJAM, KODEDSN, KODERUANG, KODEHR, JAM1, JAM2, JMLMHS) "
            "VALUES ('T8', '2024/2025', '1', 'D', 'D0101', '-', 'E', '2024', '2024', 'MT101', 2, "
            "'1001', 'G.1-02', '03', '1', '2', 35)"); // no day "03"
    const RoomWeek week = room("G.1-02");
    ASSERT_EQ(week.cells.size(), 1);
    EXPECT_EQ(week.cells.first().kodeKls, "T6");
    EXPECT_TRUE(week.cells.first().lines.first().startsWith(
        header.periods.at(0).jam1 + " - " + header.periods.at(1).jam2 + ", E, 35"))
        << week.cells.first().lines.first().toStdString();
}

TEST_F(RoomTimetableTest, SecondLecturerHasItsOwnLine)
{
    addClass("T2", "G.1-02", 1, 1, 2, "1004");
    const RoomCell *cell = room("G.1-02").cellAt(1, 1);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->lines.size(), 6);
    EXPECT_EQ(cell->lines.at(3), "1001 - Dr. Arif Wicaksono, M.Pd.");
    EXPECT_EQ(cell->lines.at(4), "1004 - Nia Kurniasih, M.Pd.");
}

TEST_F(RoomTimetableTest, MarkedCellsAndSpansCutAtTheLastPeriod)
{
    struct Case
    {
        int day, jam1, jmlJam;
        bool red;
        int span;
    };
    const Case cases[] = {
        { 1, 7, 2, true, 2 }, // period row 7, any day
        { 3, 14, 3, true, 1 }, // row 14; three periods from the last one are cut to one
        { 5, 6, 1, true, 1 }, // row 6 of day column 5
        { 4, 6, 1, false, 1 }, // row 6 elsewhere is not marked
        { 2, 12, 2, false, 2 },
    };
    int n = 0;
    for (const Case &c : cases)
        addClass(QStringLiteral("M%1").arg(++n), "G.1-02", c.day, c.jam1, c.jmlJam, QString(), "E",
            qMin(14, c.jam1 + c.jmlJam - 1));
    const RoomWeek week = room("G.1-02");
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " period " << c.jam1);
        const RoomCell *cell = week.cellAt(c.jam1, c.day);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->red, c.red);
        EXPECT_EQ(cell->span, c.span);
    }
    for (int column = 1; column <= 7; ++column) {
        EXPECT_TRUE(RoomHeader::isMarked(7, column));
        EXPECT_TRUE(RoomHeader::isMarked(14, column));
        EXPECT_EQ(RoomHeader::isMarked(6, column), column == 5);
    }
    EXPECT_FALSE(RoomHeader::isMarked(7, 0));
}

TEST_F(RoomTimetableTest, OverlappingClassesStayVisible)
{
    // Room clash on Senin, periods 1-3 and 3-5: the first is cut above the second.
    const RoomWeek clash = room(fx::kRoom);
    ASSERT_EQ(clash.cells.size(), 2); // other terms' classes in the room are not drawn
    EXPECT_EQ(clash.cellAt(1, 1)->span, 2);
    EXPECT_EQ(clash.cellAt(1, 1)->kodeKls, fx::kRoomClashClass);
    EXPECT_EQ(clash.cellAt(3, 1)->kodeKls, fx::kRoomClashOther);
    EXPECT_EQ(clash.cellAt(3, 1)->span, 3);

    // Periods 2-3 inside 1-4 on Kamis: the inner class shows, the outer keeps period 1.
    const RoomWeek contain = room(fx::kContainRoom);
    EXPECT_EQ(contain.cellAt(1, 4)->kodeKls, fx::kOuterClass);
    EXPECT_EQ(contain.cellAt(1, 4)->span, 1);
    EXPECT_EQ(contain.cellAt(2, 4)->kodeKls, fx::kInnerClass);
    EXPECT_EQ(contain.cellAt(4, 4), nullptr);

    // The same first cell twice: the later row replaces the earlier one.
    addClass("T3", "G.1-02", 1, 1, 2);
    const RoomWeek same = room("G.1-02");
    EXPECT_EQ(same.cells.size(), 1);
    EXPECT_EQ(same.cellAt(1, 1)->kodeKls, "T3");
}

TEST_F(RoomTimetableTest, ClassOutsideTheHeaderIsNotDrawn)
{
    // Periods 9-11 of kLateClass lie beyond a header of eight periods.
    RoomHeader shortDay = header;
    shortDay.periods.resize(8);
    ASSERT_TRUE(OpenSQL(dm.QueryR, rt::roomClassesStatement("D-202", dm.context())));
    const RoomWeek full = rt::weekFrom(dm.QueryR, header, "D-202");
    const RoomWeek cut = rt::weekFrom(dm.QueryR, shortDay, "D-202");
    EXPECT_NE(full.cellAt(9, 4), nullptr);
    EXPECT_EQ(cut.cellAt(9, 4), nullptr);
    EXPECT_EQ(cut.cells.size(), full.cells.size() - 1);
}

TEST_F(RoomTimetableTest, EmptyRoomRunsNoStatement)
{
    int statements = 0;
    db.db().setStatementObserver([&](const Statement &) { ++statements; });
    const RoomWeek week = room("");
    EXPECT_TRUE(week.cells.isEmpty());
    EXPECT_EQ(statements, 0);
}

TEST_F(RoomTimetableTest, CellLeadsBackToItsClassRow)
{
    addClass("T4", "G.1-02", 2, 3, 3);
    ASSERT_GT(rows(dm.qryKelas), 1);
    const RoomCell cell = *room("G.1-02").cellAt(3, 2);
    dm.qryKelas.first();

    // The key without separators is the row's GRDKEY.
    ASSERT_TRUE(rt::locateClass(dm.qryKelas, QString(), cell.gridKey()));
    EXPECT_EQ(dm.qryKelas.text("KODEKLS"), "T4");
    EXPECT_EQ(dm.qryKelas.text("GRDKEY"), cell.gridKey());

    dm.qryKelas.first();
    ASSERT_TRUE(rt::locateClass(dm.qryKelas, cell.kodeKls, cell.gridKey()));
    EXPECT_EQ(dm.qryKelas.text("KODEKLS"), "T4");

    // No match (or nothing to look for) leaves the focus where it was.
    dm.qryKelas.first();
    const int before = dm.qryKelas.currentRow();
    EXPECT_FALSE(rt::locateClass(dm.qryKelas, "NOPE", "NOPE"));
    EXPECT_FALSE(rt::locateClass(dm.qryKelas, QString(), QString()));
    EXPECT_FALSE(rt::locateClass(dm.qryKelas, QString(), cell.gridKey().toLower()));
    EXPECT_EQ(dm.qryKelas.currentRow(), before);
}

TEST_F(RoomTimetableTest, KeysLongerThanFiftyCharactersAreFoundWhole)
{
    // A room code of twenty characters and period numbers written with
    // leading zeros: the seven values run to 55 characters.
    db.exec("INSERT INTO RUANGAN (KODEFAK, KODERUANG, NAMARUANG, SEMUAFAK, TAHUN, AKTIF) "
            "VALUES ('D', 'LAB TERPADU GEDUNG 5', 'Lab', 0, '2023', 1)");
    db.exec("INSERT INTO KELAS (KODEKLS, THNAJAR, SMTAJAR, KODEFAK, KODEPST, KODEPSTK, NAMAKELAS, "
            "TAHUNMSK, THNKUR, KODEMK, JMLJAM, KODEDSN, KODERUANG, KODEHR, JAM1, JAM2) VALUES "
            "('T5', '2024/2025', '1', 'D', 'D0101', '-', 'A', '2024', '2024', 'MT101', 4, '1001', "
            "'LAB TERPADU GEDUNG 5', '6', '0000000010', '0000000013')");
    ASSERT_GT(rows(dm.qryKelas), 1);
    const RoomWeek week = room("LAB TERPADU GEDUNG 5");
    ASSERT_NE(week.cellAt(10, 6), nullptr);
    const RoomCell cell = *week.cellAt(10, 6);
    EXPECT_EQ(cell.span, 4);
    ASSERT_EQ(cell.gridKey().size(), 55);
    dm.qryKelas.first();
    ASSERT_TRUE(rt::locateClass(dm.qryKelas, QString(), cell.gridKey()));
    EXPECT_EQ(dm.qryKelas.text("KODEKLS"), "T5");
}

TEST(RoomTimetableNames, BoxNamesSubPagesAndCaptions)
{
    struct Key
    {
        const char *fak, *room, *key;
    };
    const Key keys[] = {
        { "D", "01.4B 03", "D_01_4B_03" }, { "D", "D-201", "D_D_201" },
        { "D", "  LAB-KOM 1 ", "D_LAB_KOM_1" }, // surrounding blanks go first
        { "G", "G.1  02", "G_G_1_02" }, // a pair of blanks is one blank
        { "G", "A   B", "G_A__B" }, // three blanks: a pair, then one
    };
    for (const Key &k : keys)
        EXPECT_EQ(rt::roomKey(k.fak, k.room), k.key) << k.room;

    struct Place
    {
        int ordinal, subPage, position;
    };
    const Place places[] = { { 1, 1, 1 }, { 50, 1, 50 }, { 51, 2, 1 }, { 200, 4, 50 },
        { 201, 5, 1 }, { 570, 12, 20 } };
    for (const Place &p : places) {
        EXPECT_EQ(rt::subPageOf(p.ordinal), p.subPage) << p.ordinal;
        EXPECT_EQ(rt::positionOnSubPage(p.ordinal), p.position) << p.ordinal;
    }
    EXPECT_EQ(rt::subPageCaption(1), "1-50");
    EXPECT_EQ(rt::subPageCaption(2), "51-100");
    EXPECT_EQ(rt::subPageCaption(12), "551-600");
    EXPECT_EQ(rt::boxCaption(51, "01.4B 03"), "51. Ruang 01.4B 03");
    EXPECT_EQ(rt::refreshStatus("D-201"), "Refreshing D-201..." + QString(30, ' '));
}

TEST_F(RoomTimetableTest, StatementsBindEveryValue)
{
    dm.context().ThnAjar = "2024/2025'--";
    const Statement one = rt::roomClassesStatement("01.4B 03", dm.context());
    EXPECT_TRUE(one.text.startsWith("SELECT KELAS.KODEPST, KELAS.KODEMK, KELAS.KODEDSN, "));
    EXPECT_TRUE(one.text.contains("WHERE KELAS.KODERUANG = :KODERUANG"));
    EXPECT_TRUE(one.text.endsWith(
        "ORDER BY TRY_CAST(KELAS.KODEHR AS SMALLINT), TRY_CAST(KELAS.JAM1 AS SMALLINT)"));
    EXPECT_EQ(one.value("KODERUANG").toString(), "01.4B 03");
    EXPECT_EQ(one.value("ThnAjar").toString(), "2024/2025'--");
    EXPECT_FALSE(one.text.contains("01.4B"));
    EXPECT_FALSE(one.text.contains("2024/2025'"));

    const Statement all = rt::listedRoomsClassesStatement("ZOB", dm.context());
    EXPECT_TRUE(all.text.contains("WHERE KELAS.KODERUANG IS NOT NULL "));
    EXPECT_FALSE(all.text.contains("DAFTAR"));
    const Statement faculty = rt::listedRoomsClassesStatement("D", dm.context());
    EXPECT_TRUE(faculty.text.contains(
        "FROM RUANGAN AS DAFTAR  WHERE DAFTAR.KODEFAK = :CtxKodeFak OR DAFTAR.SEMUAFAK = 1 )"));

    EXPECT_EQ(rt::roomListStatement("ZOB", dm.context()).text,
        "SELECT KODEFAK, KODERUANG FROM RUANGAN ORDER BY KODELOKASI, LANTAI, KODERUANG");
    EXPECT_EQ(rt::roomListStatement("D", dm.context()).text,
        "SELECT KODEFAK, KODERUANG FROM RUANGAN  WHERE KODEFAK = :CtxKodeFak OR SEMUAFAK = 1 "
        "ORDER BY KODELOKASI, LANTAI, KODERUANG");
}

// One statement for every listed room gives each room exactly what its own
// statement gives, for the whole institution and for a faculty.
TEST_F(RoomTimetableTest, OneStatementForAllRoomsMatchesOneStatementPerRoom)
{
    addClass("T6", "G.1-02", 2, 3, 3, "1004");
    for (const char *group : { "ZOB", "D" }) {
        SCOPED_TRACE(group);
        become(QString(group) == "ZOB" ? Kind::Institution : Kind::Faculty);
        QVector<RoomListEntry> list;
        ASSERT_TRUE(rt::loadRoomList(dm, group, &list));
        QHash<QString, RoomWeek> weeks;
        int statements = 0;
        db.db().setStatementObserver([&](const Statement &) { ++statements; });
        ASSERT_TRUE(rt::loadListedRooms(dm, group, header, list, &weeks));
        EXPECT_EQ(statements, 1);
        db.db().setStatementObserver({});

        QStringList codes;
        for (const RoomListEntry &entry : list)
            codes << entry.kodeRuang;
        EXPECT_EQ(codes.contains("G.1-02"), QString(group) == "ZOB");
        EXPECT_TRUE(codes.contains(fx::kSharedRoom));
        EXPECT_EQ(codes.count(fx::kRoom), 2); // both room sets are listed
        for (const QString &code : codes) {
            SCOPED_TRACE(code.toStdString());
            const RoomWeek own = room(code);
            const RoomWeek &dealt = weeks[code];
            ASSERT_EQ(dealt.cells.size(), own.cells.size());
            for (int i = 0; i < own.cells.size(); ++i) {
                EXPECT_EQ(dealt.cells[i].key, own.cells[i].key);
                EXPECT_EQ(dealt.cells[i].lines, own.cells[i].lines);
                EXPECT_EQ(dealt.cells[i].span, own.cells[i].span);
            }
        }
        EXPECT_EQ(weeks[fx::kRoom].cells.size(), 2);
    }
}

// The statements in their server form pass the T-SQL parser (skipped when
// Node.js or node-sql-parser is not installed).
TEST_F(RoomTimetableTest, StatementsParseAsTransactSql)
{
    const QString missing = serverParserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    QStringList texts;
    for (const Statement &s :
        { rt::roomClassesStatement("X", dm.context()),
            rt::listedRoomsClassesStatement("ZOB", dm.context()),
            rt::listedRoomsClassesStatement("D", dm.context()),
            rt::roomListStatement("D", dm.context()), rt::daysStatement(), rt::periodsStatement() })
        texts << s.text;
    const ParseRun run = parseServerStatements(texts);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

} // namespace

} // namespace kidora::test
