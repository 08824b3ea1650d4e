#include "ui/grid/MultiViewPanel.h"
#include "tests/ui/GridFixture.h"
#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupTreeView.h"
#include "ui/grid/GroupedTableView.h"

#include <QPushButton>

namespace kidora::test {

namespace {

// Two grouped views of one list and a view without groups, as the class page
// holds them.
struct MultiViewPanelTest : GridFixture
{
    void SetUp() override
    {
        GridFixture::SetUp();
        for (GroupedTableView *grid : { first, second }) {
            grid->setGroupFields({ "THNKUR", "KODEPST" });
            grid->setModel(&model);
            panel.addGroupedView(grid);
        }
        panel.addView(plain);
        panel.show();
    }
    static int expandedGroups(GroupedTableView *grid)
    {
        int n = 0;
        for (const QModelIndex &g : grid->proxyModel()->groupIndexes())
            n += grid->treeView()->isExpanded(g) ? 1 : 0;
        return n;
    }
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *b : panel.findChildren<QPushButton *>())
            if (b->text() == text) return b;
        return nullptr;
    }

    MultiViewPanel panel { QStringLiteral("Tampilan") };
    GroupedTableView *first = new GroupedTableView;
    GroupedTableView *second = new GroupedTableView;
    QWidget *plain = new QWidget;
};

} // namespace

// The buttons act on the grouped view not shown as well, so a switch of views
// keeps what was opened; beside a view without groups they are hidden.
TEST_F(MultiViewPanelTest, ExpandAndCollapseReachEveryGroupedViewAndHideBesideOthers)
{
    QPushButton *expand = button("Expand");
    QPushButton *collapse = button("Collapse");
    ASSERT_NE(expand, nullptr);
    ASSERT_NE(collapse, nullptr);
    EXPECT_EQ(panel.tabText(2), "View 3");
    const int groups = first->proxyModel()->groupIndexes().size();
    ASSERT_GT(groups, 1);

    expand->click();
    EXPECT_EQ(expandedGroups(first), groups);
    EXPECT_EQ(expandedGroups(second), groups);
    collapse->click();
    EXPECT_EQ(expandedGroups(first), 0);
    EXPECT_EQ(expandedGroups(second), 0);

    panel.setCurrentIndex(2);
    EXPECT_TRUE(expand->isHidden());
    EXPECT_TRUE(collapse->isHidden());
    EXPECT_TRUE(plain->isVisible());
    panel.setCurrentIndex(1);
    EXPECT_FALSE(expand->isHidden());
    EXPECT_FALSE(collapse->isHidden());
    EXPECT_TRUE(second->isVisible());
}

} // namespace kidora::test
