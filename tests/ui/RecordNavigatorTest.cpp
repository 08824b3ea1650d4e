#include "tests/ui/GridFixture.h"

#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/grid/RecordNavigator.h"

#include <QAction>
#include <QToolButton>

using namespace kidora;
using kidora::test::GridFixture;

namespace {
using Nav = RecordNavigator;
}

TEST_F(GridFixture, NavigatorButtonsCarryTheirHints)
{
    RecordNavigator nav;
    const QStringList expected
        = { "Ke data pertama", "Ke 10 data sebelumnya", "Ke data sebelumnya", "Ke data berikutnya",
              "Ke 10 data berikutnya", "Ke data terakhir", "Refresh", "Filter data" };
    for (int i = 0; i < Nav::ButtonCount; ++i) {
        QToolButton *b = nav.button(Nav::Button(i));
        EXPECT_EQ(b->toolTip(), expected.at(i));
        EXPECT_EQ(b->accessibleName(), expected.at(i));
    }
    nav.setPageStepsVisible(false); // the rooms page
    nav.show();
    EXPECT_FALSE(nav.button(Nav::PriorPage)->isVisible());
    EXPECT_FALSE(nav.button(Nav::NextPage)->isVisible());
    EXPECT_TRUE(nav.button(Nav::Prior)->isVisible());
}

TEST_F(GridFixture, NavigatorStepsThroughTheDataSet)
{
    RecordNavigator nav;
    nav.setDataSet(&ds);
    EXPECT_FALSE(nav.action(Nav::First)->isEnabled()); // already on the first row
    nav.nextPage();
    EXPECT_EQ(ds.currentRow(), 10);
    nav.nextPage();
    EXPECT_EQ(ds.currentRow(), 19); // stops at the last row
    EXPECT_FALSE(nav.action(Nav::Next)->isEnabled());
    EXPECT_TRUE(nav.action(Nav::Prior)->isEnabled());
    nav.priorPage();
    EXPECT_EQ(ds.currentRow(), 9);
    nav.first();
    EXPECT_EQ(ds.currentRow(), 0);
    nav.action(Nav::Last)->trigger();
    EXPECT_EQ(ds.currentRow(), 19);
    nav.prior();
    EXPECT_EQ(ds.currentRow(), 18);
}

TEST_F(GridFixture, NavigatorFollowsTheGridsOrderAndFilter)
{
    GroupedTableView grid;
    grid.setModel(&model);
    grid.setGroupFields({ "DOSEN" }); // Ani, Budi, Sari, Tono: five each
    grid.sortByField("NAMAKELAS", Qt::DescendingOrder);
    RecordNavigator nav;
    nav.setGrid(&grid);
    ASSERT_EQ(nav.dataSet(), &ds);

    auto code = [&] { return ds.text("KODEKLS"); };
    nav.first();
    EXPECT_EQ(code(), "K15"); // Ani's classes by name descending: C (K15), B, B, A, A
    nav.nextPage();
    EXPECT_EQ(code(), "K04"); // eleventh in grid order: Sari's D
    EXPECT_EQ(grid.currentSourceRow(), ds.currentRow());
    nav.last();
    EXPECT_EQ(code(), "K06"); // Tono's A closes the last group
    nav.first();
    EXPECT_EQ(code(), "K15");

    // Filtered: steps only over what the grid shows.
    grid.setFilterText("DOSEN", "tono");
    nav.first();
    EXPECT_EQ(code(), "K18");
    nav.next();
    EXPECT_EQ(code(), "K05"); // E of K05 before E of K17: source order on ties
    nav.last();
    EXPECT_EQ(code(), "K06");
    EXPECT_FALSE(nav.action(Nav::NextPage)->isEnabled());
}

TEST_F(GridFixture, NavigatorFilterButtonAndRefresh)
{
    GroupedTableView grid;
    grid.setModel(&model);
    RecordNavigator nav;
    nav.setGrid(&grid);
    nav.action(Nav::Filter)->trigger();
    EXPECT_TRUE(grid.isFilterRowVisible());
    grid.toggleFilterRow(); // Ctrl+F in the grid
    EXPECT_FALSE(nav.action(Nav::Filter)->isChecked());

    ASSERT_TRUE(ds.moveTo(rowOf("K07")));
    t.exec("INSERT INTO KLS VALUES ('K00','2018','A01','Z','MK1',2,'Budi')");
    nav.refresh();
    EXPECT_EQ(grid.recordCount(), 21);
    EXPECT_EQ(ds.text("KODEKLS"), "K07"); // the data set keeps its record
}
