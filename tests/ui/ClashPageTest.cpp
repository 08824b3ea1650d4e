#include "tests/ui/MainWindowFixture.h"
#include "ui/pages/ClashPage.h"

#include <QAction>
#include <QTreeWidget>

using namespace kidora;
using namespace kidora::test;

namespace {
QTreeWidgetItem *pairOf(QTreeWidget *tree, const QString &codeA, const QString &codeB)
{
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
        for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i) {
            QTreeWidgetItem *item = tree->topLevelItem(g)->child(i);
            if (item->data(2, Qt::UserRole) == codeA && item->data(4, Qt::UserRole) == codeB)
                return item;
        }
    return nullptr;
}
} // namespace

// The ribbon button opens the term's clashes grouped by kind with counts; a
// double-click on the second class of a pair opens that class in the editor.
TEST_F(MainWindowFixture, ClashPageListsTheTermsClashesAndOpensAClass)
{
    open("ZOB", "", "");
    QAction *action = window->pageAction("Cek Bentrok");
    ASSERT_NE(action, nullptr);
    action->trigger();
    ASSERT_EQ(window->currentPage(), TMainForm::PageBentrok);
    QTreeWidget *tree = window->clashPage()->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_TRUE(tree->topLevelItem(0)->text(0).startsWith("RUANGAN ("));
    EXPECT_EQ(tree->topLevelItem(1)->text(0).left(7), "DOSEN (");
    EXPECT_EQ(tree->topLevelItem(2)->text(0),
        QStringLiteral("ROMBEL (%1)").arg(tree->topLevelItem(2)->childCount()));

    QTreeWidgetItem *pair = pairOf(tree, fx::kRoomClashClass, fx::kRoomClashOther);
    ASSERT_NE(pair, nullptr);
    emit tree->itemActivated(pair, 4);
    EXPECT_EQ(window->currentPage(), TMainForm::PageKelas);
    EXPECT_EQ(dm.qryKelas.text("KODEKLS"), fx::kRoomClashOther);
}
