// The rooms page offscreen on the small demo institution: boxes named after
// faculty and room, the statements a refresh runs, sub-pages beyond the
// two-hundredth room, the room list's double-click, and stopping a refresh.

#include "schedule/ContextFixture.h"

#include "schedule/RoomTimetable.h"
#include "ui/roomgrid/RoomBox.h"
#include "ui/roomgrid/RoomRangeBar.h"
#include "ui/roomgrid/RoomSubPage.h"
#include "ui/roomgrid/RoomTimetableGrid.h"
#include "ui/roomgrid/RoomsPage.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace kidora::test {

namespace rt = kidora::roomtimetable;

namespace {

// Runs the rooms page built on dm as an institution user, sized and shown, so layout, scrolling
// and visibility act as they do on screen.
struct RoomsPageTest : ContextFixture
{
    void SetUp() override
    {
        ContextFixture::SetUp();
        become(Kind::Institution);
        page.resize(1000, 700);
        page.show();
    }

    // Counts the statements sent during one refresh through an observer, removed afterwards so
    // later statements are not counted; expectCompleted is what refresh() must return.
    int refreshCountingStatements(bool expectCompleted = true)
    {
        int statements = 0;
        db.db().setStatementObserver([&](const Statement &) { ++statements; });
        EXPECT_EQ(page.refresh(), expectCompleted);
        db.db().setStatementObserver({});
        return statements;
    }

    // Rooms of faculty D in the current room set, listed after the fixture's own.
    void addRooms(int count)
    {
        // A recursive CTE makes count rows numbered 1..count, stored as Z-001, Z-002 and so on,
        // for faculty D, not shared between faculties, and active.
        db.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                               "WHERE x < %1) INSERT INTO RUANGAN (KODEFAK, KODERUANG, NAMARUANG, "
                               "KODELOKASI, LANTAI, SEMUAFAK, TAHUN, AKTIF) SELECT 'D', "
                               "printf('Z-%03d', x), 'Ruang Tambahan', 'ZZ Gedung Baru', '1', 0, "
                               "'2023', 1 FROM n")
                    .arg(count));
    }

    RoomsPage page { dm };
};

TEST_F(RoomsPageTest, RefreshBoxesEveryRoomWithTwoStatements)
{
    EXPECT_EQ(refreshCountingStatements(), 4); // days and periods once, rooms, classes
    EXPECT_EQ(page.roomCount(), 14); // both room sets, every faculty
    EXPECT_EQ(page.progressBar()->value(), page.progressBar()->maximum());
    EXPECT_EQ(page.statusLabel()->text(), "");
    EXPECT_FALSE(page.isRefreshing());

    // The object name joins faculty and room code with the dot and space of "01.4B 03" turned into
    // underscores.
    RoomBox *box = page.findChild<RoomBox *>("GrpD_01_4B_03");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(page.box("D", fx::kRoom), box);
    EXPECT_TRUE(box->title().endsWith(". Ruang 01.4B 03"));
    RoomTimetableGrid *grid = page.grid("D", fx::kRoom);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->objectName(), "GridD_01_4B_03");
    EXPECT_EQ(grid->accessibleName(), "Jadwal ruang 01.4B 03");
    // A class three periods long spans three rows in its day's column.
    EXPECT_EQ(grid->cellSpan(3, 1), 3);
    EXPECT_EQ(grid->cellKey(1, 1), "D0101;MT101;1001;01.4B 03;1;1;3");
    EXPECT_EQ(box->size(), RoomBox::boxSize(grid->size()));
    // The grid sits at a fixed offset inside its box, below the title.
    EXPECT_EQ(grid->pos(), QPoint(4, 17));
    ASSERT_NE(page.findChild<RoomBox *>("GrpG_G_1_02"), nullptr);
    EXPECT_TRUE(page.findChild<RoomBox *>("GrpG_G_1_02")->title().endsWith(". Ruang G.1-02"));

    // A later refresh keeps the boxes and refills them without the header statements.
    db.exec("DELETE FROM KELAS WHERE KODEKLS = '" + QString(fx::kRoomClashOther) + "'");
    // Only rooms and classes are read again; days and periods stay from the first refresh.
    EXPECT_EQ(refreshCountingStatements(), 2);
    EXPECT_EQ(page.box("D", fx::kRoom), box);
    // With the clashing class gone, the class at period 1 spans its full three periods, and the
    // cell that held the clash is empty.
    EXPECT_EQ(page.grid("D", fx::kRoom)->cellSpan(1, 1), 3); // no longer cut by the clash
    EXPECT_EQ(page.grid("D", fx::kRoom)->cellText(3, 1), "");
    EXPECT_EQ(page.grid("D", fx::kRoom)->cellText(4, 1), "09:30 - 10:20");
}

TEST_F(RoomsPageTest, FailingRefreshIsReportedAndKeepsTheBoxes)
{
    ASSERT_TRUE(page.refresh());
    RoomBox *box = page.box("D", fx::kRoom);
    // Renaming KELAS makes the class statement fail during the refresh.
    db.exec("ALTER TABLE KELAS RENAME TO KELAS_LAMA");
    EXPECT_FALSE(page.refresh());
    EXPECT_EQ(db.prompter().kinds(), QStringList({ "error" }));
    EXPECT_EQ(page.box("D", fx::kRoom), box);
    // Span 2 is the week as cut by the clash, kept from the last refresh that succeeded.
    EXPECT_EQ(page.grid("D", fx::kRoom)->cellSpan(1, 1), 2); // the last refresh's week
    EXPECT_FALSE(page.isRefreshing());
    EXPECT_TRUE(page.refreshButton()->isEnabled());
    EXPECT_FALSE(page.cancelButton()->isEnabled());
    EXPECT_TRUE(page.subPages()->isVisible());
}

TEST_F(RoomsPageTest, FacultyUserSeesOwnAndSharedRooms)
{
    // A faculty user sees faculty D's own and shared rooms, but none of the other faculties' own
    // rooms.
    become(Kind::Faculty);
    page.refresh();
    EXPECT_NE(page.box("D", fx::kRoomDash), nullptr);
    EXPECT_NE(page.box("D", fx::kSharedRoom), nullptr);
    EXPECT_EQ(page.box("G", fx::kRegionalRoom), nullptr);
    EXPECT_EQ(page.box("P", fx::kLoadRoom), nullptr);
}

TEST_F(RoomsPageTest, RoomsBeyondTheTwoHundredthGetSubPages)
{
    // 14 fixture rooms plus 240 make 254; at 50 rooms a sub-page that is six tabs, the last
    // "251-300".
    addRooms(240); // 254 rooms in all
    page.refresh();
    ASSERT_EQ(page.roomCount(), 254);
    ASSERT_EQ(page.subPages()->count(), 6);
    EXPECT_EQ(page.subPages()->tabText(1), "51-100");
    EXPECT_EQ(page.subPages()->tabText(5), "251-300");
    for (int n : { 2, 5, 6 }) {
        const RoomSubPage *sub = page.subPage(n);
        ASSERT_FALSE(sub->boxes().isEmpty());
        const RoomBox *first = sub->boxes().first();
        EXPECT_EQ(first->pos(), QPoint(4, 4)) << n;
        // Titles carry the running number: sub-page n starts at room (n - 1) * 50 + 1, e.g. 51 on
        // sub-page 2.
        EXPECT_TRUE(first->title().startsWith(QString::number((n - 1) * 50 + 1) + ". Ruang "));
    }
    // Sub-page 6 holds rooms 251 to 254.
    EXPECT_EQ(page.subPage(6)->boxes().size(), 4);
    const RoomBox *second = page.subPage(2)->boxes().at(1);
    // Boxes stack with a 4-pixel top margin and a 4-pixel gap between them.
    EXPECT_EQ(second->y(), second->height() + 4 + 4);
    // Grids are built as their boxes come into view.
    EXPECT_FALSE(page.subPage(5)->boxes().last()->hasGrid());
}

TEST_F(RoomsPageTest, EverySubPageOfManyRoomsIsInSightAndBoxesUseTheWidth)
{
    // 14 + 556 = 570 rooms; 570 / 50 rounded up gives twelve sub-pages.
    addRooms(556); // 570 rooms: twelve sub-pages
    page.resize(760, 700);
    page.refresh();
    QCoreApplication::processEvents();
    ASSERT_EQ(page.subPages()->count(), 12);
    RoomRangeBar *bar = page.rangeBar();
    ASSERT_EQ(bar->count(), 12);
    const QRect pageRect = page.rect();
    for (int i = 0; i < bar->count(); ++i) {
        QAbstractButton *b = bar->button(i);
        EXPECT_TRUE(b->isVisible()) << i;
        EXPECT_EQ(b->text(), page.subPages()->tabText(i));
        const QRect onPage(b->mapTo(&page, QPoint(0, 0)), b->size());
        // At 760 pixels wide, the range bar wraps its buttons so each of them lies inside the
        // page.
        EXPECT_TRUE(pageRect.contains(onPage)) << i; // wrapped, never cut off
    }
    QTest::mouseClick(bar->button(11), Qt::LeftButton);
    EXPECT_EQ(page.subPages()->currentIndex(), 11);
    // Z-010 is room 24, on the first sub-page, so the bar moves back to index 0.
    page.scrollToRoom("D", "Z-010");
    EXPECT_EQ(bar->current(), 0); // the bar follows the sub-page shown

    // A wide page: boxes and day columns grow; a narrow one keeps 72-pixel days.
    page.resize(1500, 700);
    QCoreApplication::processEvents();
    RoomSubPage *first = page.subPage(1);
    RoomBox *box = first->boxes().first();
    // A box keeps 4 pixels on each side within the viewport, and its grid keeps 4 pixels on each
    // side within the box.
    EXPECT_EQ(box->width(), first->viewport()->width() - 8);
    RoomTimetableGrid *grid = box->grid();
    EXPECT_EQ(grid->width(), box->width() - 8);
    EXPECT_GT(grid->columnWidth(0), 72);
    EXPECT_GE(grid->horizontalHeader()->length(), grid->viewport()->width() - grid->columnCount());
    page.resize(500, 700);
    QCoreApplication::processEvents();
    // Below the width the days need, each day column stays at 72 pixels.
    EXPECT_EQ(grid->columnWidth(0), 72);
}

TEST_F(RoomsPageTest, DoubleClickInTheRoomListScrollsToTheRoom)
{
    addRooms(240);
    ASSERT_TRUE(OpenList(dm.qryRuang));
    page.refresh();
    // Z-190 is room 204 of the refresh: the fourth box of sub-page "201-250".
    const int row = dm.qryRuang.findRow({ "KODERUANG" }, { "Z-190" });
    ASSERT_GE(row, 0);
    QSignalSpy activated(&page, &RoomsPage::roomActivated);
    QTableView *list = page.roomList();
    QModelIndex shown;
    for (int c = 0; c < list->model()->columnCount() && !shown.isValid(); ++c)
        if (!list->isColumnHidden(c)) shown = list->model()->index(row, c);
    ASSERT_TRUE(shown.isValid());
    list->scrollTo(shown);
    const QPoint at = list->visualRect(shown).center();
    // Press and release come before the double-click, as a real mouse sends them.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);

    ASSERT_EQ(activated.count(), 1);
    // The room code is the signal's second argument.
    EXPECT_EQ(activated.at(0).at(1).toString(), "Z-190");
    RoomBox *box = page.box("D", "Z-190");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->title().startsWith("204. "));
    EXPECT_EQ(page.subPages()->currentIndex(), 4);
    // The sub-page scrolls so the box's top sits at the 4-pixel margin, and the box gets its grid
    // once it is in view.
    EXPECT_EQ(page.subPage(5)->verticalScrollBar()->value(), box->y() - 4);
    EXPECT_TRUE(box->hasGrid());

    // An unknown room returns false and leaves the current sub-page as it was.
    EXPECT_FALSE(page.scrollToRoom("D", "NO-SUCH-ROOM"));
    EXPECT_EQ(page.subPages()->currentIndex(), 4);
}

TEST_F(RoomsPageTest, BatalStopsARefresh)
{
    addRooms(100);
    int seen = 0;
    // Progress is signalled while the refresh is still running, so the click on Batal lands
    // mid-refresh; the buttons and status must already show the refresh in progress.
    QObject::connect(&page, &RoomsPage::refreshProgress, &page, [&](int done) {
        seen = done;
        if (done == 10) {
            EXPECT_TRUE(page.cancelButton()->isEnabled());
            EXPECT_FALSE(page.refreshButton()->isEnabled());
            EXPECT_TRUE(page.statusLabel()->text().startsWith("Refreshing "));
            QTest::mouseClick(page.cancelButton(), Qt::LeftButton);
        }
    });
    QSignalSpy finished(&page, &RoomsPage::refreshFinished);
    // A cancelled refresh returns false and emits refreshFinished once, with false.
    EXPECT_FALSE(page.refresh());
    EXPECT_EQ(seen, 10);
    EXPECT_EQ(page.progressBar()->value(), 10);
    EXPECT_EQ(page.statusLabel()->text(), "Refresh dibatalkan.");
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(page.refreshButton()->isEnabled());
    EXPECT_FALSE(page.cancelButton()->isEnabled());
    // Rooms after the tenth got no box (both room sets of a code share one).
    QVector<RoomListEntry> list;
    ASSERT_TRUE(rt::loadRoomList(dm, "ZOB", &list));
    QSet<QString> keys;
    for (int i = 0; i < 10; ++i)
        keys << rt::roomKey(list[i].kodeFak, list[i].kodeRuang);
    EXPECT_EQ(page.findChildren<RoomBox *>().size(), keys.size());
    EXPECT_EQ(page.box(list[10].kodeFak, list[10].kodeRuang) != nullptr,
        keys.contains(rt::roomKey(list[10].kodeFak, list[10].kodeRuang)));
}

TEST_F(RoomsPageTest, EscStopsARefreshToo)
{
    addRooms(100);
    // The window must be active for the Escape key to reach it.
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QObject::connect(&page, &RoomsPage::refreshProgress, &page, [&](int done) {
        if (done == 20) QTest::keyClick(page.cancelButton(), Qt::Key_Escape);
    });
    EXPECT_FALSE(page.refresh());
    EXPECT_EQ(page.progressBar()->value(), 20);
    EXPECT_EQ(page.statusLabel()->text(), "Refresh dibatalkan.");
    // The next refresh runs to the end.
    QObject::disconnect(&page, &RoomsPage::refreshProgress, &page, nullptr);
    EXPECT_TRUE(page.refresh());
    EXPECT_EQ(page.progressBar()->value(), page.roomCount());
    EXPECT_EQ(page.statusLabel()->text(), "");
}

TEST_F(RoomsPageTest, ControlsHaveTextAndNames)
{
    EXPECT_EQ(page.refreshButton()->text(), "Refresh");
    EXPECT_EQ(page.cancelButton()->text(), "Batal");
    EXPECT_FALSE(page.roomList()->accessibleName().isEmpty());
    EXPECT_FALSE(page.progressBar()->accessibleName().isEmpty());
    // The four tabs "1-50" to "151-200" exist before any refresh.
    EXPECT_EQ(page.subPages()->count(), 4); // "1-50" .. "151-200" before any refresh
    EXPECT_EQ(page.subPages()->tabText(3), "151-200");
}

} // namespace

} // namespace kidora::test
