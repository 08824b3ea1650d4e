// Stored clashes in the main window's class list: the red mark at the start
// of a row with the kinds in its tooltip, and "Hanya bentrok", read when the
// term's list opens and again after a store.

#include "tests/ui/MainWindowFixture.h"

#include "schedule/ClassMove.h"
#include "schedule/RoomTimetable.h"
#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/pages/ClashMarkModel.h"
#include "ui/pages/ClashOnlyFilter.h"
#include "ui/pages/ClassPage.h"

#include <QColor>
#include <QCoreApplication>

using namespace kidora;
using namespace kidora::test;

namespace {

// The mark of a class's row in the grid the user sees: the first shown column.
QVariant markOf(GroupedTableView *view, int sourceRow, int role)
{
    return view->proxyModel()->indexOfSourceRow(sourceRow, 0).data(role);
}

} // namespace

TEST_F(MainWindowFixture, ClassListMarksClashingRowsAndFiltersThem)
{
    open("D", "D", "");
    window->showPage(TMainForm::PageKelas);
    QCoreApplication::processEvents(); // the marks are read once the list is open
    ClassPage *page = window->classPage();
    GroupedTableView *view = page->tableView();
    ASSERT_EQ(view->proxyModel()->fieldAt(0), "KODEPSTK");

    const int clashRow = dm.qryKelas.findRow({ "KODEKLS" }, { fx::kRoomClashClass });
    const int freeRow = dm.qryKelas.findRow({ "KODEKLS" }, { fx::kSharedClass });
    ASSERT_GE(clashRow, 0);
    ASSERT_GE(freeRow, 0);
    EXPECT_EQ(
        markOf(view, clashRow, Qt::DecorationRole).value<QColor>(), ClashMarkModel::markColour());
    EXPECT_EQ(markOf(view, clashRow, Qt::ToolTipRole).toString(), "Bentrok: RUANGAN");
    EXPECT_TRUE(markOf(view, clashRow, Qt::AccessibleDescriptionRole)
                    .toString()
                    .contains(fx::kRoomClashOther));
    EXPECT_FALSE(markOf(view, freeRow, Qt::DecorationRole).isValid());

    int marked = 0;
    for (int row = 0; row < dm.qryKelas.rowCount(); ++row)
        marked += page->clashMarkModel()->isMarked(row) ? 1 : 0;
    ASSERT_GE(marked, 8); // the four named pairs of the fixture
    const int all = view->recordCount();
    page->clashOnlyFilter()->setChecked(true);
    EXPECT_EQ(view->recordCount(), marked);

    // A move through the normal store takes a pair out of the list at once.
    RoomHeader header;
    ASSERT_TRUE(roomtimetable::loadHeader(dm, &header));
    ASSERT_TRUE(ClassMove(dm, *lookup).store(fx::kRoomClashClass, { "D-202", 4, 5 }, header));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->recordCount(), marked - 2);
    page->clashOnlyFilter()->setChecked(false);
    EXPECT_EQ(view->recordCount(), all);
    EXPECT_FALSE(markOf(view, clashRow, Qt::DecorationRole).isValid());
}
