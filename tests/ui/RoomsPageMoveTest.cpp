// A class moved to another room's grid on the rooms page by keyboard, in the
// real main window: Ctrl+Shift+Down steps the target from room to room (the
// status bar saying why a room is refused), Enter stores, and both rooms'
// grids are read again.

#include "tests/ui/MainWindowFixture.h"

#include "db/SqlHelpers.h"

#include "ui/pages/MasterPages.h"
#include "ui/ribbon/StatusPanels.h"
#include "ui/roomgrid/RoomTimetableGrid.h"
#include "ui/roomgrid/RoomsPage.h"

#include <QCoreApplication>
#include <QTest>

using namespace kidora;
using namespace kidora::test;

TEST_F(MainWindowFixture, RoomsPageMovesAClassToAnotherRoomByKeyboard)
{
    open("ZOB", "", "ZOB");
    window->showPage(TMainForm::PageRuangan);
    RoomsPage *rooms = window->masterPages()->roomTimetables;
    ASSERT_TRUE(rooms->refresh());
    RoomTimetableGrid *grid = rooms->grid(fx::kFaculty, fx::kRoom);
    ASSERT_TRUE(grid);
    ASSERT_EQ(
        grid->cell(1, 1)->data(RoomTimetableGrid::ClassCodeRole).toString(), fx::kRoomClashClass);
    grid->setFocus();
    grid->setCurrentCell(0, 0);

    // Room after room until one is free for Senin 1-3.
    QString status;
    for (int step = 0; step < 15 && !status.startsWith("Bebas: "); ++step) {
        QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();
        status = window->statusPanels()->currentMessage();
    }
    ASSERT_TRUE(status.startsWith("Bebas: ruang ")) << status.toStdString();
    const QString room
        = status.section(QStringLiteral("ruang "), 1).section(QStringLiteral(", "), 0, 0);
    ASSERT_NE(room, fx::kRoom);

    QTest::keyClick(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    QueryDataSet check(&db.db(), "check");
    ASSERT_TRUE(OpenSQL(check,
        Statement("SELECT KODERUANG, KODEHR, JAM1 FROM KELAS WHERE KODEKLS = :K")
            .bind("K", fx::kRoomClashClass)));
    EXPECT_EQ(check.text("KODERUANG"), room);
    EXPECT_EQ(check.text("KODEHR"), "1");
    EXPECT_EQ(check.text("JAM1"), "1");
    // The room it left no longer shows it (its box refills the grid when next shown).
    grid = rooms->grid(fx::kFaculty, fx::kRoom);
    EXPECT_NE(
        grid->cell(1, 1)->data(RoomTimetableGrid::ClassCodeRole).toString(), fx::kRoomClashClass);
}
