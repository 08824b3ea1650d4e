// The room timetable grid and the class page's grid, offscreen on the small
// demo institution: what the widget's cells, spans and colours show, the
// label below the grid, and double-clicks that move the class grid.

#include "schedule/ContextFixture.h"

#include "schedule/RoomTimetable.h"
#include "ui/roomgrid/ClassRoomGrid.h"
#include "ui/roomgrid/RoomGridLook.h"
#include "ui/roomgrid/RoomTimetableGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace kidora::test {

namespace look = kidora::roomgridlook;

namespace {

QColor background(const QTableWidgetItem *item)
{
    const QVariant v = item->data(Qt::BackgroundRole);
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

QColor foreground(const QTableWidgetItem *item)
{
    const QVariant v = item->data(Qt::ForegroundRole);
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

struct RoomGridTest : ContextFixture
{
    void SetUp() override
    {
        ContextFixture::SetUp();
        become(Kind::Institution);
        page.resize(600, 500);
        page.show();
        ASSERT_TRUE(page.buildHeader());
    }

    void addClass(const QString &code, const QString &room, int day, int jam1, int jmlJam)
    {
        db.exec(QStringLiteral(
            "INSERT INTO KELAS (KODEKLS, THNAJAR, SMTAJAR, KODEFAK, KODEPST, KODEPSTK, "
            "NAMAKELAS, TAHUNMSK, THNKUR, KODEMK, JMLJAM, KODEDSN, KODERUANG, KODEHR, "
            "JAM1, JAM2, JMLMHS) VALUES ('%1', '2024/2025', '1', 'D', 'D0101', '-', 'E', "
            "'2024', '2024', 'MT101', %2, '1001', '%3', '%4', '%5', '%6', 35)")
                    .arg(code)
                    .arg(jmlJam)
                    .arg(room)
                    .arg(day)
                    .arg(jam1)
                    .arg(qMin(14, jam1 + jmlJam - 1)));
    }

    void doubleClick(int period, int day)
    {
        // A double-click follows a press on the same cell, as with a real mouse.
        const QPoint at = grid().visualRect(grid().model()->index(period - 1, day - 1)).center();
        QTest::mousePress(grid().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, at);
    }
    void click(int period, int day)
    {
        const QRect r = grid().visualRect(grid().model()->index(period - 1, day - 1));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, r.center());
    }

    RoomTimetableGrid &grid() { return *page.grid(); }

    ClassRoomGrid page { dm };
};

TEST_F(RoomGridTest, HeaderAndPeriodTimes)
{
    RoomTimetableGrid &g = grid();
    ASSERT_EQ(g.columnCount(), 7);
    ASSERT_EQ(g.rowCount(), 14);
    EXPECT_EQ(g.horizontalHeaderItem(0)->text(), "Senin");
    EXPECT_EQ(g.verticalHeaderItem(13)->text(), "14");
    EXPECT_EQ(g.cellText(1, 1), "07:00 - 07:50");
    EXPECT_EQ(g.cell(1, 1)->textAlignment(), int(Qt::AlignCenter));
}

TEST_F(RoomGridTest, ClassIsOneYellowCellOverItsPeriods)
{
    addClass("T1", "G.1-02", 2, 3, 3);
    ASSERT_TRUE(page.showRoom("G.1-02"));
    RoomTimetableGrid &g = grid();
    EXPECT_EQ(g.accessibleName(), "Jadwal ruang G.1-02");
    EXPECT_EQ(g.cellSpan(3, 2), 3);
    const QTableWidgetItem *first = g.cell(3, 2);
    EXPECT_EQ(first->text().section('\n', 0, 0), "08:40 - 11:10, E, 35");
    EXPECT_EQ(first->text().split('\n').size(), 5); // no line for a missing second lecturer
    EXPECT_EQ(first->toolTip(), first->text());
    EXPECT_EQ(background(first), look::classBackground());
    EXPECT_EQ(first->textAlignment(), int(Qt::AlignLeft | Qt::AlignTop));
    EXPECT_EQ(g.cellKey(3, 2), "D0101;MT101;1001;G.1-02;2;3;5");
    EXPECT_EQ(g.cellText(4, 2), ""); // covered by the class
    EXPECT_EQ(g.cellText(6, 2), "11:10 - 12:00");
    EXPECT_FALSE(background(g.cell(6, 2)).isValid());
}

TEST_F(RoomGridTest, RedRowsStayRedThroughFills)
{
    addClass("T2", "G.1-02", 1, 7, 2);
    for (const char *room : { "", "G.1-02" }) {
        SCOPED_TRACE(room);
        page.showRoom(room);
        for (int day = 1; day <= 7; ++day) {
            EXPECT_EQ(foreground(grid().cell(7, day)), look::markedText()) << day;
            EXPECT_EQ(foreground(grid().cell(14, day)), look::markedText()) << day;
            EXPECT_EQ(foreground(grid().cell(6, day)) == look::markedText(), day == 5) << day;
            EXPECT_FALSE(foreground(grid().cell(8, day)).isValid()) << day;
        }
    }
    EXPECT_EQ(background(grid().cell(7, 1)), look::classBackground()); // a class written in red
}

TEST_F(RoomGridTest, FollowingTheClassRowClearsThePreviousRoom)
{
    addClass("T3", "G.1-02", 2, 3, 3);
    ASSERT_GT(rows(dm.qryKelas), 0);
    page.setFollowClassRow(true);
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", "T3"));
    EXPECT_EQ(grid().roomCode(), "G.1-02");
    EXPECT_EQ(grid().cellSpan(3, 2), 3);
    EXPECT_EQ(page.detailLabel()->text(), QString(13, ' '));

    // The clash room has classes elsewhere only: day 2 goes back to period times.
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    EXPECT_EQ(grid().roomCode(), fx::kRoom);
    EXPECT_EQ(grid().cellSpan(3, 2), 1);
    EXPECT_EQ(grid().cellText(3, 2), "08:40 - 09:30");
    EXPECT_EQ(grid().cellText(4, 2), "09:30 - 10:20");
    EXPECT_FALSE(background(grid().cell(3, 2)).isValid());
    EXPECT_EQ(grid().cellKey(3, 2), "");
    EXPECT_EQ(background(grid().cell(1, 1)), look::classBackground());

    // A room code cleared leaves the period times only.
    page.showRoom("");
    EXPECT_EQ(grid().cellSpan(1, 1), 1);
    EXPECT_EQ(grid().cellText(1, 1), "07:00 - 07:50");
}

TEST_F(RoomGridTest, FailingStatementIsReportedAndLeavesThePeriodTimes)
{
    ASSERT_TRUE(page.showRoom(fx::kRoom));
    db.exec("ALTER TABLE KELAS RENAME TO KELAS_LAMA");
    EXPECT_FALSE(page.showRoom(fx::kRoom));
    EXPECT_EQ(db.prompter().kinds(), QStringList({ "error" }));
    EXPECT_EQ(grid().cellSpan(1, 1), 1);
    EXPECT_EQ(grid().cellText(1, 1), "07:00 - 07:50");
    EXPECT_EQ(grid().cellKey(3, 1), "");
}

TEST_F(RoomGridTest, DoubleClickMovesTheClassGridOnlyFromAClass)
{
    ASSERT_GT(rows(dm.qryKelas), 1);
    page.showRoom(fx::kRoom);
    QSignalSpy activated(&grid(), &RoomTimetableGrid::classActivated);
    dm.qryKelas.first();
    const int before = dm.qryKelas.currentRow();

    doubleClick(8, 3); // a period without a class
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(dm.qryKelas.currentRow(), before);

    doubleClick(3, 1); // the second class of the clash, periods 3-5 on Senin
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), fx::kRoomClashOther);
    EXPECT_EQ(activated.at(0).at(1).toString(), dm.qryKelas.text("GRDKEY"));
    EXPECT_EQ(dm.qryKelas.text("KODEKLS"), fx::kRoomClashOther);

    // Enter on the other class does the same from the keyboard.
    click(1, 1);
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_EQ(dm.qryKelas.text("KODEKLS"), fx::kRoomClashClass);
}

TEST_F(RoomGridTest, DetailLabelShowsTheSelectedCell)
{
    page.showRoom(fx::kRoom);
    QLabel *label = page.detailLabel();
    EXPECT_EQ(label->text(), QString(13, ' '));

    click(9, 2);
    EXPECT_EQ(label->text(), "14:40 - 15:30");
    EXPECT_NE(label->palette().color(QPalette::Window), look::detailBackground());

    click(1, 1);
    EXPECT_EQ(label->text(), grid().cellText(1, 1));
    EXPECT_EQ(label->palette().color(QPalette::Window), look::detailBackground());
    EXPECT_EQ(label->y(), grid().geometry().bottom() + 1 + look::kLabelGap);

    grid().resetDetail();
    EXPECT_EQ(label->text(), QString(13, ' '));
}

// How a class page takes the grid in: its own label for the cell text, a
// room panel layout, and a fill function for ClassEditorView::redrawRoomTimetable.
TEST_F(RoomGridTest, ClassPageWiring)
{
    QWidget roomPage;
    auto *panel = new QVBoxLayout(&roomPage);
    auto *pageLabel = new QLabel(&roomPage);
    auto *timetable = new ClassRoomGrid(dm, &roomPage, pageLabel);
    panel->addWidget(timetable);
    ASSERT_TRUE(timetable->buildHeader());
    std::function<void(const QString &)> fillRoomGrid
        = [timetable](const QString &room) { timetable->showRoom(room); };
    roomPage.show();

    fillRoomGrid(fx::kContainRoom);
    EXPECT_EQ(timetable->detailLabel(), pageLabel);
    EXPECT_EQ(timetable->grid()->cellSpan(2, 4), 2);
    const QRect r = timetable->grid()->visualRect(timetable->grid()->model()->index(1, 3));
    QTest::mouseClick(timetable->grid()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(pageLabel->text(), timetable->grid()->cellText(2, 4));
    timetable->grid()->resetDetail(); // on a change of the class row
    EXPECT_EQ(pageLabel->text(), QString(13, ' '));
}

// A label beside the grid outside any layout follows the grid's bottom edge.
TEST(RoomGridLabel, LabelOutsideALayoutFollowsTheGrid)
{
    QWidget parent;
    RoomTimetableGrid grid(&parent);
    QLabel label(&parent);
    grid.setHeaderFrom({ "Senin", "Selasa" }, { { "07:00", "07:50" }, { "07:50", "08:40" } });
    grid.setDetailLabel(&label);
    parent.show();
    grid.setGeometry(10, 10, 200, 50);
    EXPECT_EQ(label.y(), 10 + 50 + 4);
    grid.resize(200, 60);
    EXPECT_EQ(label.y(), 10 + 60 + 4);
    grid.resize(200, 200); // no taller than the header and two periods
    EXPECT_EQ(label.y(), 10 + 3 * 20 + 4 + 4);
}

} // namespace

} // namespace kidora::test
