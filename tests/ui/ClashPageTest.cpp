#include "ui/pages/ClashPage.h"
#include "report/ReportEngine.h"
#include "tests/ui/MainWindowFixture.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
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

// "Eksport ke Excel" writes the list grouped by kind into kidora.xls and hands
// the file to the desktop; the sheet holds every pair under its kind.
TEST_F(MainWindowFixture, ClashListExportsToTheSpreadsheetFile)
{
    open("ZOB", "", "");
    window->pageAction("Cek Bentrok")->trigger();
    ClashPage *page = window->clashPage();
    const XlsSheet sheet = clashSheet(page->clashes());
    ASSERT_EQ(sheet.headers.size(), 8);
    int groups = 0, pairs = 0;
    for (const XlsRow &row : sheet.rows)
        row.group ? ++groups : ++pairs;
    EXPECT_EQ(groups, 3);
    EXPECT_EQ(pairs, page->clashes().size());
    EXPECT_EQ(sheet.rows.first().cells.first().toString(),
        page->tree()->topLevelItem(0)->text(0)); // "RUANGAN (n)"

    QTemporaryDir dir;
    QUrl opened;
    page->setExportFile(dir.filePath("kidora.xls"));
    page->setDocumentOpener([&opened](const QUrl &url) { opened = url; });
    page->exportButton()->click();
    EXPECT_TRUE(QFileInfo(dir.filePath("kidora.xls")).size() > 0);
    EXPECT_EQ(opened, QUrl::fromLocalFile(dir.filePath("kidora.xls")));
}

// The printed list: one group per kind, every pair, page N of M.
TEST_F(MainWindowFixture, ClashListPrintsThroughTheReportEngine)
{
    open("ZOB", "", "");
    window->pageAction("Cek Bentrok")->trigger();
    ClashPage *page = window->clashPage();
    report::ReportEngine engine;
    ASSERT_TRUE(page->prepareReport(engine)) << db.prompter().texts().join("|").toStdString();
    ASSERT_GE(engine.prepared().pageCount(), 1);
    QString text;
    for (const report::ReportPage &p : engine.prepared().pages)
        for (const report::PageItem &item : p.items)
            text += item.text + "\n";
    EXPECT_TRUE(text.contains("Bentrok RUANGAN")) << text.toStdString();
    EXPECT_TRUE(text.contains("Bentrok ROMBEL"));
    EXPECT_TRUE(text.contains(fx::kRoomClashOther));
    EXPECT_TRUE(text.contains(QString("Halaman 1 dari %1").arg(engine.prepared().pageCount())));
}
