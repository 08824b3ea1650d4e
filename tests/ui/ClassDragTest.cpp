// Moving a class in a room grid, offscreen on the small demo institution as
// faculty user FAKD: a drag simulated on the grid's viewport (the drag events
// a real drag delivers), the keyboard moves, the green and red shade, the
// store through the class list's normal store, refusals, and the red frames
// of stored clashes.

#include "schedule/ClassRulesFixture.h"

#include "schedule/ClassEditRule.h"
#include "ui/ClassClashMarks.h"
#include "ui/roomgrid/ClassDragController.h"
#include "ui/roomgrid/ClassRoomGrid.h"
#include "ui/roomgrid/RoomShadeOverlay.h"
#include "ui/roomgrid/RoomTimetableGrid.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

namespace kidora::test {

namespace {

using Look = RoomShadeOverlay::Look;

struct ClassDragTest : ClassRulesFixture
{
    void SetUp() override
    {
        ClassRulesFixture::SetUp();
        roomGrid.resize(600, 500);
        roomGrid.show();
        ASSERT_TRUE(roomGrid.buildHeader());
        ASSERT_TRUE(roomGrid.showRoom(fx::kRoom));
        moves = std::make_unique<ClassDragController>(dm, *lookup);
        moves->attach(&grid());
        QObject::connect(moves.get(), &ClassDragController::statusMessage,
            [this](const QString &text) { statuses << text; });
        QObject::connect(moves.get(), &ClassDragController::moved,
            [this](const QString &code, const QString &from, const QString &to) {
                movedTo << code + " " + from + " -> " + to;
            });
        forget();
    }

    RoomTimetableGrid &grid() { return *roomGrid.grid(); }

    // The middle of a cell, whatever class covers it.
    QPoint cellCentre(int period, int day)
    {
        grid().scrollTo(grid().model()->index(period - 1, day - 1));
        return QPoint(grid().columnViewportPosition(day - 1) + grid().columnWidth(day - 1) / 2,
            grid().rowViewportPosition(period - 1) + grid().rowHeight(period - 1) / 2);
    }
    // A mouse drag of the class under a cell: the move begins as the mouse
    // leaves the cell, and the drag enters the grid there.
    bool startDrag(int period, int day)
    {
        return moves->beginMove(&grid(), period, day, false)
            && dragOver(period, day, QEvent::DragEnter);
    }
    // The drag events a real drag delivers to the grid's viewport.
    bool dragOver(int period, int day, QEvent::Type type = QEvent::DragMove)
    {
        std::unique_ptr<QMimeData> data(moves->dragData());
        QDragMoveEvent event(
            cellCentre(period, day), Qt::MoveAction, data.get(), Qt::LeftButton, {}, type);
        QApplication::sendEvent(grid().viewport(), &event);
        return event.isAccepted();
    }
    bool drop(int period, int day)
    {
        std::unique_ptr<QMimeData> data(moves->dragData());
        QDropEvent event(
            QPointF(cellCentre(period, day)), Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(grid().viewport(), &event);
        QCoreApplication::processEvents(); // the store waits until the drag has ended
        return event.isAccepted();
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&grid(), Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }
    QString place(const QString &kodeKls)
    {
        return QStringLiteral("%1/%2/%3-%4")
            .arg(stored(kodeKls, "KODERUANG").toString(), stored(kodeKls, "KODEHR").toString(),
                stored(kodeKls, "JAM1").toString(), stored(kodeKls, "JAM2").toString());
    }
    Look shownLook() const { return moves->overlay()->look(); }

    ClassRoomGrid roomGrid { dm };
    std::unique_ptr<ClassDragController> moves;
    QStringList statuses;
    QStringList movedTo;
};

} // namespace

TEST_F(ClassDragTest, AMouseDragShadesEachTargetAndTheDropStoresTheMove)
{
    // Grabbed at its second period, the class (Senin 1-3) keeps that offset.
    ASSERT_TRUE(startDrag(2, 1));
    EXPECT_TRUE(dragOver(3, 1));
    // The answer comes once the event loop has turned; meanwhile an outline.
    EXPECT_FALSE(moves->shadeKnown());
    EXPECT_EQ(shownLook(), Look::Pending);
    QCoreApplication::processEvents();
    ASSERT_TRUE(moves->shadeKnown());
    // Periods 2-4 overlap the other class of the room (3-5): red.
    EXPECT_EQ(moves->target().firstPeriod, 2);
    EXPECT_EQ(moves->shade().kind, TargetShade::Kind::Clash);
    EXPECT_EQ(shownLook(), Look::Clash);
    EXPECT_TRUE(grid().accessibleDescription().contains(fx::kRoomClashOther));
    EXPECT_TRUE(moves->overlay()->shadedRect().contains(cellCentre(4, 1)));
    EXPECT_FALSE(moves->overlay()->shadedRect().contains(cellCentre(5, 1)));

    // Thursday 5-7 is free: green; back over a target already answered, no statement.
    EXPECT_TRUE(dragOver(6, 4));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownLook(), Look::Free);
    EXPECT_TRUE(statuses.last().startsWith("Bebas: ruang 01.4B 03, Kamis jam 5-7"));
    forget();
    dragOver(3, 1);
    dragOver(6, 4);
    EXPECT_TRUE(seen.isEmpty());

    EXPECT_TRUE(drop(6, 4));
    EXPECT_FALSE(moves->isMoving());
    EXPECT_FALSE(moves->overlay()->isVisible());
    EXPECT_EQ(place(fx::kRoomClashClass), QString(fx::kRoom) + "/4/5-7");
    EXPECT_EQ(movedTo,
        QStringList { QString(fx::kRoomClashClass) + " " + fx::kRoom + " -> " + fx::kRoom });
    EXPECT_EQ(view.redrawnRooms, QStringList { fx::kRoom }); // the page redraws its grid
    EXPECT_EQ(clashCalls(), QStringList({ "Ruang", "Dosen(1001)", "Dosen()", "Rombel" }));
}

TEST_F(ClassDragTest, ARefusedDropLeavesTheClassWhereItWas)
{
    const QString before = place(fx::kRoomClashClass);
    // Past the last period: refused at once, with the reason.
    ASSERT_TRUE(startDrag(1, 1));
    dragOver(13, 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownLook(), Look::Refused);
    EXPECT_FALSE(drop(13, 4));
    EXPECT_EQ(statuses.last(), "Jam 13-15 melewati jam terakhir hari itu (jam 14).");
    EXPECT_EQ(place(fx::kRoomClashClass), before);
    EXPECT_TRUE(movedTo.isEmpty());

    // A clash the store finds: its report, and the class stays.
    ASSERT_TRUE(startDrag(1, 1));
    EXPECT_TRUE(drop(2, 1));
    EXPECT_EQ(prompter().kinds(), QStringList { "clash" });
    EXPECT_EQ(place(fx::kRoomClashClass), before);
    EXPECT_FALSE(kelas().isEditing());
    EXPECT_EQ(statuses.last(), QString("Kelas %1 tidak dipindah.").arg(fx::kRoomClashClass));
}

TEST_F(ClassDragTest, KeyboardMovesTheTargetEnterStoresEscCancels)
{
    grid().setFocus();
    grid().setCurrentCell(0, 0); // the class of Senin 1-3
    key(Qt::Key_Down, Qt::ControlModifier);
    ASSERT_TRUE(moves->isKeyboardMove());
    EXPECT_EQ(moves->target().firstPeriod, 2);
    EXPECT_EQ(moves->shade().kind, TargetShade::Kind::Clash);
    EXPECT_TRUE(grid().accessibleDescription().startsWith("Bentrok: Ruang: "));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(moves->target().day, 4);
    EXPECT_EQ(shownLook(), Look::Free);
    EXPECT_TRUE(grid().accessibleDescription().startsWith("Bebas: "));

    key(Qt::Key_Escape);
    EXPECT_FALSE(moves->isMoving());
    EXPECT_EQ(grid().accessibleDescription(), QString());
    EXPECT_EQ(place(fx::kRoomClashClass), QString(fx::kRoom) + "/1/1-3");

    key(Qt::Key_Right, Qt::ControlModifier);
    key(Qt::Key_Return);
    EXPECT_FALSE(moves->isMoving());
    EXPECT_EQ(place(fx::kRoomClashClass), QString(fx::kRoom) + "/2/1-3");

    // An empty period keeps Ctrl+arrow for the grid itself.
    grid().setCurrentCell(9, 6);
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_FALSE(moves->isMoving());
}

TEST_F(ClassDragTest, AReadOnlyUserOrAClassOutsideTheListCannotBeDragged)
{
    dm.setClassEditAllowed(false);
    grid().setFocus();
    grid().setCurrentCell(0, 0);
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_FALSE(moves->isMoving());
    EXPECT_EQ(statuses, QStringList { classChangeRefusal() });
    EXPECT_FALSE(moves->beginMove(&grid(), 1, 1, false));
    EXPECT_TRUE(seen.isEmpty());

    // A class of faculty P in its room grid is not in FAKD's list.
    dm.setClassEditAllowed(true);
    ASSERT_TRUE(roomGrid.showRoom(fx::kLoadRoom));
    EXPECT_FALSE(moves->beginMove(&grid(), 1, 1, false));
    EXPECT_EQ(statuses.last(), ClassMove::notListedText(fx::kLoadNineFirstClass));
}

TEST_F(ClassDragTest, StoredClashesAreFramedUntilTheClassMovesAway)
{
    ClassClashMarks marks(dm);
    ASSERT_TRUE(marks.read());
    grid().setClashMarks(&marks);
    const QTableWidgetItem *first = grid().cell(1, 1);
    const QTableWidgetItem *other = grid().cell(3, 1);
    EXPECT_TRUE(first->data(RoomTimetableGrid::ClashMarkRole).toBool());
    EXPECT_TRUE(other->data(RoomTimetableGrid::ClashMarkRole).toBool());
    EXPECT_TRUE(first->toolTip().contains(
        QString("Bentrok RUANGAN 01.4B 03 dengan ") + fx::kRoomClashOther))
        << first->toolTip().toStdString();
    EXPECT_EQ(first->data(Qt::AccessibleDescriptionRole).toString(),
        marks.marks().describe(fx::kRoomClashClass));

    // The drop is a store: the marks are read again (three statements) and
    // neither class of the pair is framed any more.
    ASSERT_TRUE(startDrag(1, 1));
    forget();
    ASSERT_TRUE(drop(6, 4));
    QCoreApplication::processEvents();
    EXPECT_FALSE(marks.readPending());
    EXPECT_EQ(statementsWith("INNER JOIN V_KELAS va"), 3);
    EXPECT_FALSE(marks.marks().has(fx::kRoomClashClass));
    ASSERT_TRUE(roomGrid.showRoom(fx::kRoom));
    EXPECT_FALSE(grid().cell(5, 4)->data(RoomTimetableGrid::ClashMarkRole).toBool());
    EXPECT_FALSE(grid().cell(3, 1)->data(RoomTimetableGrid::ClashMarkRole).toBool());
    EXPECT_EQ(grid().cell(3, 1)->toolTip(), grid().cell(3, 1)->text());
}

} // namespace kidora::test
