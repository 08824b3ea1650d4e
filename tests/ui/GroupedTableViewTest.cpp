#include "tests/ui/GridFixture.h"

#include "ui/grid/FilterHeader.h"
#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupTreeView.h"
#include "ui/grid/GroupedTableView.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using namespace kidora;
using kidora::test::GridFixture;

namespace {

struct GroupedGridTest : GridFixture
{
    void SetUp() override
    {
        GridFixture::SetUp();
        grid.setModel(&model);
        grid.setColumnCaption("THNKUR", "Kurikulum");
        grid.setColumnCaption("KODEPST", "Program Studi");
        grid.setColumnCaption("NAMAKELAS", "Kelas");
        grid.setColumnCaption("KODEMK", "Mata Kuliah");
        grid.setVisibleColumns({ "NAMAKELAS", "KODEMK", "DOSEN", "KODEKLS" });
        grid.setGroupFields({ "THNKUR", "KODEPST" });
        grid.resize(600, 400);
    }

    GroupProxyModel &proxy() { return *grid.proxyModel(); }
    QStringList texts(const QModelIndex &parent = {})
    {
        QStringList out;
        for (int r = 0; r < proxy().rowCount(parent); ++r)
            out << proxy().index(r, 0, parent).data().toString();
        return out;
    }
    // Record codes in the order shown, across groups.
    QStringList shownCodes()
    {
        QStringList out;
        for (int p = 0; p < proxy().recordCount(); ++p)
            out << ds.valueAt(proxy().sourceRowAt(p), "KODEKLS").toString();
        return out;
    }
    int expandedGroups()
    {
        int n = 0;
        for (const QModelIndex &g : proxy().groupIndexes())
            n += grid.treeView()->isExpanded(g) ? 1 : 0;
        return n;
    }

    GroupedTableView grid;
};

} // namespace

TEST_F(GroupedGridTest, TwoGroupLevelsWithCountsAndHiddenGroupColumns)
{
    EXPECT_EQ(texts(), (QStringList { "Kurikulum: 2018 (8)", "Kurikulum: 2024 (12)" }));
    const QModelIndex y2018 = proxy().index(0, 0), y2024 = proxy().index(1, 0);
    EXPECT_EQ(texts(y2018), (QStringList { "Program Studi: A01 (5)", "Program Studi: B02 (3)" }));
    EXPECT_EQ(texts(y2024),
        (QStringList {
            "Program Studi: A01 (4)", "Program Studi: B02 (6)", "Program Studi: C03 (2)" }));
    const QModelIndex c03 = proxy().index(2, 0, y2024);
    EXPECT_TRUE(proxy().isGroup(c03));
    EXPECT_EQ(texts(c03), (QStringList { "A", "B" }));
    EXPECT_FALSE(proxy().isGroup(proxy().index(0, 0, c03)));
    EXPECT_EQ(proxy().mapToSource(proxy().index(1, 3, c03)).data().toString(), "K20");

    // Group fields are not columns of the grid; the others keep their order and captions.
    ASSERT_EQ(proxy().columnCount(), 4);
    QStringList captions;
    for (int c = 0; c < proxy().columnCount(); ++c)
        captions << proxy().headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList { "Kelas", "Mata Kuliah", "DOSEN", "KODEKLS" }));
    EXPECT_EQ(grid.footerText(), "Jumlah: 20");
    EXPECT_EQ(proxy().groupCount(), 7);
}

TEST_F(GroupedGridTest, OneLevelAndNoGrouping)
{
    grid.setGroupFields({ "DOSEN" });
    EXPECT_EQ(texts(),
        (QStringList {
            "DOSEN: Ani (5)", "DOSEN: Budi (5)", "DOSEN: Sari (5)", "DOSEN: Tono (5)" }));
    grid.setGroupFields({});
    EXPECT_EQ(proxy().rowCount(), 20);
    EXPECT_EQ(proxy().groupCount(), 0);
    EXPECT_EQ(proxy().columnCount(), 4);
}

TEST_F(GroupedGridTest, ExpandAndCollapseAllAndTheBuildDefault)
{
    EXPECT_EQ(expandedGroups(), 0); // collapsed unless asked
    grid.expandAll();
    EXPECT_EQ(expandedGroups(), 7);
    grid.collapseAll();
    EXPECT_EQ(expandedGroups(), 0);

    GroupedTableView expanded;
    expanded.setExpandGroupsOnBuild(true);
    expanded.setGroupFields({ "THNKUR", "KODEPST" });
    expanded.setModel(&model);
    int n = 0;
    for (const QModelIndex &g : expanded.proxyModel()->groupIndexes())
        n += expanded.treeView()->isExpanded(g) ? 1 : 0;
    EXPECT_EQ(n, 7);
}

TEST_F(GroupedGridTest, GroupsKeepTheirStateAcrossARefresh)
{
    grid.setExpandGroupsOnBuild(true);
    grid.expandAll();
    const QModelIndex y2018 = proxy().index(0, 0);
    grid.treeView()->collapse(y2018);
    ASSERT_TRUE(ds.refresh());
    EXPECT_FALSE(grid.treeView()->isExpanded(proxy().index(0, 0)));
    EXPECT_TRUE(grid.treeView()->isExpanded(proxy().index(1, 0)));
    EXPECT_TRUE(grid.treeView()->isExpanded(proxy().index(0, 0, proxy().index(1, 0))));
}

TEST_F(GroupedGridTest, FilterRowNarrowsRecordsGroupsAndCounts)
{
    grid.setFilterText("DOSEN", "an"); // case-insensitive contains: "Ani" only
    EXPECT_TRUE(grid.isFilterRowVisible());
    EXPECT_EQ(grid.recordCount(), 5);
    EXPECT_EQ(grid.footerText(), "Jumlah: 5");
    EXPECT_EQ(texts(), (QStringList { "Kurikulum: 2024 (5)" }));
    EXPECT_EQ(texts(proxy().index(0, 0)),
        (QStringList {
            "Program Studi: A01 (2)", "Program Studi: B02 (1)", "Program Studi: C03 (2)" }));

    grid.setFilterText("NAMAKELAS", "b"); // both filters hold
    EXPECT_EQ(shownCodes(), (QStringList { "K10", "K20" }));

    // Typing into the filter row's box does the same as the call.
    QLineEdit *kelas
        = grid.filterHeader()->editor(proxy().proxyColumn(QStringLiteral("NAMAKELAS")));
    ASSERT_NE(kelas, nullptr);
    EXPECT_EQ(kelas->accessibleName(), "Filter Kelas");
    kelas->clear();
    QTest::keyClicks(kelas, "A");
    EXPECT_EQ(shownCodes(), (QStringList { "K09", "K19" }));

    grid.setFilterText("DOSEN", "nobody");
    EXPECT_EQ(grid.recordCount(), 0);
    EXPECT_EQ(proxy().rowCount(), 0);

    grid.setFilterRowVisible(false); // hiding the row drops its filters
    EXPECT_EQ(grid.recordCount(), 20);
    EXPECT_EQ(grid.footerText(), "Jumlah: 20");
}

TEST_F(GroupedGridTest, CtrlFTogglesTheFilterRow)
{
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.treeView()->setFocus();
    QSignalSpy toggled(&grid, &GroupedTableView::filterRowVisibleChanged);
    QTest::keyClick(grid.treeView(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(grid.isFilterRowVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(grid.isFilterRowVisible());
    EXPECT_EQ(toggled.count(), 2);
}

TEST_F(GroupedGridTest, ClickingAHeaderSortsInsideGroups)
{
    grid.setGroupFields({ "THNKUR" });
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QHeaderView *header = grid.treeView()->header();
    const int dosen = proxy().proxyColumn(QStringLiteral("DOSEN"));
    const QPoint at(header->sectionViewportPosition(dosen) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(proxy().sortField(), "DOSEN");
    QStringList first;
    for (int p = 0; p < 8; ++p)
        first << ds.valueAt(proxy().sourceRowAt(p), "DOSEN").toString();
    // Groups stay where they are; records inside sort by lecturer, source order on ties.
    EXPECT_EQ(
        first, (QStringList { "Budi", "Budi", "Budi", "Sari", "Sari", "Sari", "Tono", "Tono" }));
    EXPECT_EQ(shownCodes().mid(0, 3), (QStringList { "K01", "K02", "K07" }));

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(proxy().sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(ds.valueAt(proxy().sourceRowAt(0), "DOSEN").toString(), "Tono");
    EXPECT_EQ(ds.valueAt(proxy().sourceRowAt(8), "DOSEN").toString(), "Tono");
}

TEST_F(GroupedGridTest, CurrentRowFollowsTheDataSetAndTheUser)
{
    grid.setExpandGroupsOnBuild(true);
    grid.expandAll();
    QSignalSpy moves(&ds, &QueryDataSet::currentRowChanged);

    // The user picks a record: the data set moves, once.
    const int k15 = rowOf("K15");
    grid.treeView()->setCurrentIndex(proxy().indexOfSourceRow(k15, 1));
    EXPECT_EQ(ds.currentRow(), k15);
    EXPECT_EQ(moves.count(), 1);

    // The data set moves: the grid follows without moving the data set again.
    ASSERT_TRUE(ds.moveTo(rowOf("K03")));
    EXPECT_EQ(grid.currentSourceRow(), rowOf("K03"));
    EXPECT_EQ(moves.count(), 2);

    // Group rows do not move the data set.
    grid.treeView()->setCurrentIndex(proxy().index(0, 0));
    EXPECT_EQ(ds.currentRow(), rowOf("K03"));

    // A refused move leaves the grid on the data set's row.
    ds.events.beforeScroll = [](QueryDataSet &) { return false; };
    grid.treeView()->setCurrentIndex(proxy().indexOfSourceRow(k15, 0));
    EXPECT_EQ(ds.currentRow(), rowOf("K03"));
    EXPECT_EQ(grid.currentSourceRow(), rowOf("K03"));
}

TEST_F(GroupedGridTest, ArrowKeysMoveRowsAndPlusMinusFoldGroups)
{
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    GroupTreeView *tree = grid.treeView();
    tree->setFocus();
    const QModelIndex y2018 = proxy().index(0, 0);
    tree->setCurrentIndex(y2018);
    QTest::keyClick(tree, Qt::Key_Plus);
    EXPECT_TRUE(tree->isExpanded(y2018));
    const QModelIndex a01 = proxy().index(0, 0, y2018);
    tree->setCurrentIndex(a01);
    QTest::keyClick(tree, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(tree->isExpanded(a01));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(ds.currentRow(), rowOf("K01"));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(ds.currentRow(), rowOf("K02"));
    // From a record, Ctrl+Left folds its group and puts the cursor on it.
    QTest::keyClick(tree, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_FALSE(tree->isExpanded(a01));
    EXPECT_EQ(tree->currentIndex().siblingAtColumn(0), a01);
    QTest::keyClick(tree, Qt::Key_Minus);
    EXPECT_FALSE(tree->isExpanded(y2018));
}

TEST_F(GroupedGridTest, ChangingAGroupValueMovesTheRecord)
{
    ASSERT_TRUE(ds.moveTo(rowOf("K20")));
    ASSERT_TRUE(ds.edit());
    ASSERT_TRUE(ds.setValue("KODEPST", "B02"));
    const QModelIndex y2024 = proxy().index(1, 0);
    EXPECT_EQ(texts(y2024),
        (QStringList {
            "Program Studi: A01 (4)", "Program Studi: B02 (7)", "Program Studi: C03 (1)" }));
    ds.cancel();
}

TEST_F(GroupedGridTest, NewRecordIsShownAndCurrentCancelTakesItAway)
{
    grid.expandAll();
    ASSERT_TRUE(ds.moveTo(rowOf("K05")));
    ASSERT_TRUE(ds.append());
    EXPECT_EQ(grid.recordCount(), 21);
    EXPECT_EQ(grid.currentSourceRow(), ds.currentRow());
    EXPECT_EQ(texts().first(), "Kurikulum:  (1)"); // the empty new row groups first
    ds.cancel();
    EXPECT_EQ(grid.recordCount(), 20);
    EXPECT_EQ(texts(), (QStringList { "Kurikulum: 2018 (8)", "Kurikulum: 2024 (12)" }));
    EXPECT_EQ(grid.currentSourceRow(), ds.currentRow());
}

TEST_F(GroupedGridTest, FilterAndSortOutliveARefresh)
{
    grid.setFilterText("DOSEN", "sari");
    grid.sortByField("NAMAKELAS", Qt::DescendingOrder);
    ASSERT_TRUE(ds.refresh());
    // 2018/A01: D, C; 2018/B02: C; 2024/B02: B, A.
    EXPECT_EQ(shownCodes(), (QStringList { "K04", "K03", "K08", "K14", "K13" }));
    EXPECT_EQ(grid.footerText(), "Jumlah: 5");
}

// The window sets its grids up at creation; the data sets open later, when a
// page is first shown.
TEST_F(GridFixture, GridSetUpBeforeTheDataSetOpens)
{
    QueryDataSet fresh(&t.db(), "qryFresh");
    fresh.setSql(ds.statement().text);
    DataSetModel freshModel(&fresh);
    GroupedTableView grid;
    grid.setModel(&freshModel);
    grid.setGroupFields({ "KODEPST" });
    grid.setVisibleColumns({ "NAMAKELAS", "DOSEN" });
    grid.setColumnCaption("KODEPST", "Program Studi");
    grid.sortByField("DOSEN");
    EXPECT_EQ(grid.proxyModel()->columnCount(), 0);
    EXPECT_EQ(grid.footerText(), "Jumlah: 0");

    ASSERT_TRUE(fresh.open());
    GroupProxyModel &proxy = *grid.proxyModel();
    EXPECT_EQ(proxy.columnCount(), 2);
    EXPECT_EQ(proxy.index(2, 0).data().toString(), "Program Studi: C03 (2)");
    EXPECT_EQ(grid.treeView()->header()->sortIndicatorSection(), 1);
    EXPECT_EQ(grid.footerText(), "Jumlah: 20");
    EXPECT_EQ(grid.currentSourceRow(), 0);
}

TEST(GroupedGridLarge, CountsEveryRowBeyondTheFirstChunk)
{
    kidora::test::TempDatabase t;
    t.exec("CREATE TABLE N (ID INTEGER, G TEXT)");
    t.exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2500) "
           "INSERT INTO N SELECT x, CASE WHEN x % 2 = 0 THEN 'genap' ELSE 'ganjil' END FROM c");
    QueryDataSet ds(&t.db(), "qryN");
    ds.setSql("SELECT ID, G FROM N ORDER BY ID");
    ASSERT_TRUE(ds.open());
    DataSetModel model(&ds);
    GroupedTableView grid;
    grid.setModel(&model);
    grid.setGroupFields({ "G" });
    EXPECT_EQ(grid.footerText(), "Jumlah: 2.500");
    EXPECT_EQ(grid.proxyModel()->index(1, 0).data().toString(), "G: genap (1.250)");
    // The data set moving past the first chunk still finds its row in the grid.
    ASSERT_TRUE(ds.moveTo(2400));
    EXPECT_EQ(grid.currentSourceRow(), 2400);
}

// Any flat model will do: a list built in code, grouped by its first column.
TEST(GroupedGridPlainModel, EditsOnlyWhereAllowedAndRowsGrowWithWrap)
{
    QStandardItemModel source(0, 2);
    source.setHorizontalHeaderLabels({ "HARI", "KET" });
    const QString longText
        = QStringLiteral("praktikum di laboratorium bahasa lantai tiga gedung B");
    for (const auto &[hari, ket] : { std::pair { "Senin", "pagi" }, std::pair { "Senin", "" },
             std::pair { "Selasa", "siang" } })
        source.appendRow({ new QStandardItem(hari), new QStandardItem(ket) });
    source.item(1, 1)->setText(longText);

    GroupedTableView grid;
    grid.setModel(&source);
    grid.setGroupFields({ "HARI" });
    grid.expandAll();
    GroupProxyModel &proxy = *grid.proxyModel();
    EXPECT_EQ(proxy.index(1, 0).data().toString(), "HARI: Senin (2)"); // "Selasa" sorts first
    const QModelIndex pagi = proxy.indexOfSourceRow(0, 0);
    ASSERT_EQ(pagi.data().toString(), "pagi");

    // The class table view: never, whatever the view is asked.
    EXPECT_FALSE(proxy.flags(pagi) & Qt::ItemIsEditable);
    EXPECT_FALSE(proxy.setData(pagi, "sore"));
    EXPECT_EQ(source.item(0, 1)->text(), "pagi");

    // Banded and card views when editing is allowed.
    grid.setEditingAllowed(true);
    EXPECT_TRUE(proxy.flags(pagi) & Qt::ItemIsEditable);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    GroupTreeView *tree = grid.treeView();
    tree->setCurrentIndex(pagi);
    QTest::keyClick(tree, Qt::Key_F2);
    auto *editor = tree->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "sore");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on the next turn of the loop
    EXPECT_EQ(source.item(0, 1)->text(), "sore");

    // Rows grow to show long text when asked to (the only column stretches
    // with the grid).
    grid.resize(150, 300);
    tree->doItemsLayout();
    const QModelIndex longRow = proxy.indexOfSourceRow(1, 0);
    const int plain = tree->visualRect(longRow).height();
    grid.setWordWrap(true);
    EXPECT_GT(tree->visualRect(longRow).height(), 2 * plain);
    EXPECT_EQ(tree->visualRect(pagi).height(), plain);
    grid.resize(700, 300); // wider column, fewer lines
    tree->doItemsLayout();
    EXPECT_LT(tree->visualRect(longRow).height(), 2 * plain);
}

// Columns that share the grid's width: wider columns than the grid shows give
// way (none narrower than its caption), so none sits past the right edge; with
// room again they take their own widths back.
TEST_F(GroupedGridTest, ColumnsFitTheGridsWidthWhenAsked)
{
    grid.setColumnWidth("KODEMK", 500);
    grid.setColumnWidth("DOSEN", 300);
    grid.setColumnsFitWidth(true);
    grid.show();
    const auto rightEdge = [this] {
        QHeaderView *header = grid.treeView()->header();
        int right = 0;
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                right = qMax(right, header->sectionViewportPosition(c) + header->sectionSize(c));
        return right;
    };
    const int column = proxy().proxyColumn("KODEMK");
    for (const int width : { 600, 1400 }) {
        SCOPED_TRACE(width);
        grid.resize(width, 400);
        QCoreApplication::processEvents();
        EXPECT_LE(rightEdge(), grid.treeView()->viewport()->width());
    }
    EXPECT_EQ(grid.treeView()->header()->sectionSize(column), 500); // room again: its own width
    grid.resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_LT(grid.treeView()->header()->sectionSize(column), 500);
}

// Names that reach a column after the grid was built (a lookup list read
// later) are measured again on request; a width set by hand stays.
TEST_F(GroupedGridTest, AColumnIsMeasuredAgainOnRequest)
{
    grid.show();
    QHeaderView *header = grid.treeView()->header();
    const int column = proxy().proxyColumn("DOSEN");
    const int before = header->sectionSize(column);
    t.exec("UPDATE KLS SET DOSEN = 'Prof. Dr. Bambang Sutrisno Wiryawan, M.Sc.' WHERE KODEKLS = "
           "'K01'");
    ASSERT_TRUE(ds.refresh());
    ASSERT_EQ(header->sectionSize(column), before); // a refresh keeps the widths
    grid.remeasureColumn("DOSEN");
    EXPECT_GT(header->sectionSize(column), before);

    grid.setColumnWidth("DOSEN", 90);
    grid.remeasureColumn("DOSEN");
    EXPECT_EQ(header->sectionSize(column), 90);
}
