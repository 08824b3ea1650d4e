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

QString printedText(const report::ReportEngine &engine)
{
    QString text;
    for (const report::ReportPage &p : engine.prepared().pages)
        for (const report::PageItem &item : p.items)
            text += item.text + "\n";
    return text;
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
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_TRUE(tree->topLevelItem(0)->text(0).startsWith("RUANGAN ("));
    EXPECT_EQ(tree->topLevelItem(1)->text(0).left(7), "DOSEN (");
    EXPECT_EQ(tree->topLevelItem(2)->text(0),
        QStringLiteral("ROMBEL (%1)").arg(tree->topLevelItem(2)->childCount()));
    EXPECT_EQ(tree->topLevelItem(3)->text(0), "MAHASISWA (0)");

    QTreeWidgetItem *pair = pairOf(tree, fx::kRoomClashClass, fx::kRoomClashOther);
    ASSERT_NE(pair, nullptr);
    emit tree->itemActivated(pair, 4);
    EXPECT_EQ(window->currentPage(), TMainForm::PageKelas);
    EXPECT_EQ(dm.qryKelas.text("KODEKLS"), fx::kRoomClashOther);
}

// A faculty's list covers the whole term, every curriculum, whatever the
// class list shows; the summary says so. A login whose scope holds no class
// of the term sees no clash at all, never the whole institution's.
TEST_F(MainWindowFixture, ClashPageCoversTheUsersScopeOverEveryCurriculum)
{
    // Two curriculum-2018 classes of faculty D in one room at once.
    db.exec(QString("UPDATE KELAS SET KODEHR = '4', JAM1 = '9', JAM2 = '10' WHERE KODEKLS = '%1'")
                .arg(fx::kNotGeneralClass));
    open(fx::kFaculty, fx::kFaculty, "");
    pickCurriculum("2024");
    window->pageAction("Cek Bentrok")->trigger();
    ClashPage *page = window->clashPage();
    EXPECT_NE(pairOf(page->tree(), fx::kNotGeneralClass, fx::kLateClass), nullptr);
    EXPECT_NE(pairOf(page->tree(), fx::kRoomClashClass, fx::kRoomClashOther), nullptr);
    EXPECT_EQ(page->summary(),
        QString("Bentrok Tahun-Smt 2024/2025-1 (Fakultas %1, semua kurikulum): %2")
            .arg(fx::kFacultyShort)
            .arg(page->clashes().size()));

    // A programme with no class in the term.
    window.reset();
    lookup.reset();
    open(fx::kOldProgrammeGroup, fx::kFaculty, fx::kOldProgrammeGroup);
    window->pageAction("Cek Bentrok")->trigger();
    page = window->clashPage();
    EXPECT_TRUE(page->clashes().isEmpty());
    EXPECT_EQ(page->summary(),
        QString("Bentrok Tahun-Smt 2024/2025-1 (Program Studi %1, semua kurikulum): 0")
            .arg(fx::kOldProgrammeGroup));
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
    EXPECT_EQ(groups, 4);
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
    const QString text = printedText(engine);
    EXPECT_TRUE(text.contains("Bentrok RUANGAN")) << text.toStdString();
    EXPECT_TRUE(text.contains("Bentrok ROMBEL"));
    EXPECT_TRUE(text.contains(fx::kRoomClashOther));
    EXPECT_TRUE(text.contains(QString("Halaman 1 dari %1").arg(engine.prepared().pageCount())));
}

// Students placed in two classes that meet at once: the fourth kind with the
// count of each pair; expanding a pair lists its students, and a student's
// line opens the pair's first class.
TEST_F(MainWindowFixture, ClashPageListsStudentsInTwoPlacesAtOnce)
{
    for (const char *nim : { "2490001", "2490002" }) {
        db.exec(QStringLiteral("INSERT INTO SM01_STUDENT VALUES ('%1', 'Mahasiswa %1', '2023',"
                               " 'D0101')")
                    .arg(nim));
        // Senin 1-3 both.
        db.exec(QStringLiteral("INSERT INTO SM06_STUDENT_COURSE VALUES ('%1', '2024/2025', '1',"
                               " 'MT101', 'D0101', NULL, '2410000001')")
                    .arg(nim));
        db.exec(QStringLiteral("INSERT INTO SM06_STUDENT_COURSE VALUES ('%1', '2024/2025', '1',"
                               " 'FI201', 'D0101', NULL, '2410000023')")
                    .arg(nim));
    }
    open("ZOB", "", "");
    window->pageAction("Cek Bentrok")->trigger();
    QTreeWidget *tree = window->clashPage()->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(3)->text(0), "MAHASISWA (1)");
    QTreeWidgetItem *pair = pairOf(tree, "2410000001", "2410000023");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->text(0), "2 mahasiswa");
    EXPECT_EQ(pair->childCount(), 0); // read when expanded
    pair->setExpanded(true);
    ASSERT_EQ(pair->childCount(), 2);
    EXPECT_EQ(pair->child(0)->text(0), "2490001  Mahasiswa 2490001  (D0101 Pendidikan Matematika)");
    pair->setExpanded(false);
    pair->setExpanded(true);
    EXPECT_EQ(pair->childCount(), 2); // read once

    // Printed with the rest.
    report::ReportEngine engine;
    ASSERT_TRUE(window->clashPage()->prepareReport(engine));
    const QString text = printedText(engine);
    EXPECT_TRUE(text.contains("Bentrok MAHASISWA")) << text.toStdString();
    EXPECT_TRUE(text.contains("2 mahasiswa"));

    emit tree->itemActivated(pair->child(1), 0);
    EXPECT_EQ(window->currentPage(), TMainForm::PageKelas);
    EXPECT_EQ(dm.qryKelas.text("KODEKLS"), "2410000001");
}
