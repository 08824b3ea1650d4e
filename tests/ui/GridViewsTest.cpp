/*
 * Checks the banded grid, the card view and the chart view against the fixture's twenty classes.
 * Each test puts a view over the shared DataSetModel and reads back what the view shows. Where the
 * user acts, by clicking a card or editing a cell, it checks that the QueryDataSet moved or
 * changed in step.
 */
#include "tests/ui/GridFixture.h"

#include "ui/grid/BandLinesDelegate.h"
#include "ui/grid/BandedTableView.h"
#include "ui/grid/CardView.h"
#include "ui/grid/ChartView.h"
#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupTreeView.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace kidora;
using kidora::test::GridFixture;

TEST_F(GridFixture, BandsSpanTheirColumnsAndGiveTheColumnOrder)
{
    BandedTableView grid;
    grid.setModel(&model);
    grid.setGroupFields({ "THNKUR" });
    grid.addBand("Kelas", { "NAMAKELAS", "KODEMK", "DOSEN" });
    grid.addBand("Jam", { "SKS" }, false);
    grid.resize(700, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    GroupProxyModel *proxy = grid.proxyModel();
    // The two bands list four fields: NAMAKELAS, KODEMK and DOSEN, then SKS. The group field
    // THNKUR is not a column.
    ASSERT_EQ(proxy->columnCount(), 4);
    EXPECT_EQ(proxy->fieldAt(0), "NAMAKELAS");
    EXPECT_EQ(proxy->fieldAt(3), "SKS");
    EXPECT_EQ(grid.bandCaptions(), (QStringList { "Kelas", "Jam" }));

    QHeaderView *header = grid.treeView()->header();
    // Widening KODEMK must widen the Kelas band, which spans sections 0 to 2.
    header->resizeSection(1, 150); // the band follows its columns
    const QRect kelas = grid.bandHeader()->bandRect(0), jam = grid.bandHeader()->bandRect(1);
    EXPECT_EQ(
        kelas.width(), header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2));
    EXPECT_EQ(jam.left(), kelas.right() + 1);
    EXPECT_EQ(jam.width(), header->sectionSize(3));
    // The test expects a band added with false to have a fixed column, while the first band's
    // columns stay interactive.
    EXPECT_EQ(header->sectionResizeMode(3), QHeaderView::Fixed);
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
    // Grouping works as in the plain grid.
    EXPECT_EQ(proxy->index(0, 0).data().toString(), "THNKUR: 2018 (8)");
}

TEST_F(GridFixture, CardsOnePerRecordFollowingTheDataSet)
{
    CardView cards;
    cards.setCardLines({ { "NAMAKELAS", "SKS" }, { "KODEMK" }, { "DOSEN" } });
    cards.setFieldCaption("NAMAKELAS", "Kelas");
    cards.setModel(&model);
    cards.resize(800, 500);
    cards.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cards));

    // There is one card per data set row, and the current card starts on row 0.
    EXPECT_EQ(cards.cardCount(), 20);
    EXPECT_EQ(cards.currentRow(), 0);
    // rowOf("K12") is row 11, and the card view has to follow the data set there.
    ASSERT_TRUE(ds.moveTo(rowOf("K12")));
    EXPECT_EQ(cards.currentRow(), rowOf("K12"));

    // Clicking a card moves the data set.
    QListView *list = cards.listView();
    // K05 sits at row 4, and its card shows NAMAKELAS "E".
    const QModelIndex k05 = model.index(rowOf("K05"), list->modelColumn());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(k05).center());
    EXPECT_EQ(ds.text("KODEKLS"), "K05");
    // The list reads each card's text from the first field.
    EXPECT_EQ(k05.data().toString(), "E");
    // Cards lie side by side, wrapping: the second card stands right of the first.
    const QRect first = list->visualRect(model.index(0, list->modelColumn()));
    const QRect second = list->visualRect(model.index(1, list->modelColumn()));
    EXPECT_EQ(first.top(), second.top());
    EXPECT_GT(second.left(), first.right());
}

TEST_F(GridFixture, ChartSumsAndCountsPerCategory)
{
    ChartView chart;
    chart.setModel(&model);
    chart.setCategoryField("DOSEN", "Dosen");
    chart.setCategoryOrder(Qt::DescendingOrder);
    chart.addSeries("SKS", "SKS", ChartView::Aggregate::Sum);
    chart.addSeries("MK", "KODEMK", ChartView::Aggregate::Count);

    EXPECT_EQ(chart.categories(), (QStringList { "Tono", "Sari", "Budi", "Ani" }));
    // The sums of SKS per lecturer are Tono 3+4+3+2+2=14, Sari 2+2+1+2+2=9, Budi 2+3+4+3+3=15 and
    // Ani 2+2+3+3+2=12. Each lecturer teaches five classes, which gives the counts.
    EXPECT_EQ(chart.values(0), (QVector<double> { 14, 9, 15, 12 }));
    EXPECT_EQ(chart.values(1), (QVector<double> { 5, 5, 5, 5 }));

    // The chart shows what was counted.
    QChart *c = chart.chart();
    // Both aggregates are drawn as bar sets inside a single bar series.
    ASSERT_EQ(c->series().size(), 1);
    auto *bars = qobject_cast<QAbstractBarSeries *>(c->series().first());
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets().at(0)->label(), "SKS");
    // Bar 2 is Budi in descending order, so it holds 15.
    EXPECT_EQ(bars->barSets().at(0)->at(2), 15);
    auto *axis = qobject_cast<QBarCategoryAxis *>(c->axes(Qt::Horizontal).first());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categories(), (QStringList { "Tono", "Sari", "Budi", "Ani" }));

    // New rows are counted once the data set is read again.
    t.exec("INSERT INTO KLS VALUES ('K21','2024','A01','G','MK1',6,'Zaki')");
    // After the refresh, "Zaki" sorts ahead of "Tono" in descending order, and its single class
    // adds 6.
    ASSERT_TRUE(ds.refresh());
    EXPECT_EQ(chart.categories().first(), "Zaki");
    EXPECT_EQ(chart.values(0).first(), 6);
}

TEST_F(GridFixture, BandsOnTwoLinesDrawEveryFieldInTheBandsColumnAndEditTheOneClicked)
{
    BandedTableView grid;
    grid.setModel(&model);
    grid.setDataSet(&ds);
    grid.setGroupFields({ "THNKUR" });
    grid.addBandLines("Kelas",
        { { { "NAMAKELAS", 1 }, { "KODEMK", 2 } }, { { "KODEPST", 1 }, { "DOSEN", 2 } } }, 300,
        true, { "SKS" });
    grid.addBandLines("Jam", { { { "KODEKLS", 1 } }, { { "THNKUR", 1 } } }, 120, false);
    grid.resize(700, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // One column per band; the other fields (and the hidden one) are held, not shown.
    GroupTreeView *tree = grid.treeView();
    GroupProxyModel *proxy = grid.proxyModel();
    QStringList shown;
    for (int c = 0; c < proxy->columnCount(); ++c)
        if (!tree->isColumnHidden(c)) shown << proxy->fieldAt(c);
    // Only the first field of each band's first line gets a visible column. SKS is passed as a
    // held field.
    EXPECT_EQ(shown, (QStringList { "NAMAKELAS", "KODEKLS" }));
    EXPECT_GE(proxy->proxyColumn("SKS"), 0);
    EXPECT_EQ(grid.lineCount(), 2);

    // A record is two lines high, a group row one.
    const QModelIndex k01 = proxy->indexOfSourceRow(rowOf("K01"), proxy->proxyColumn("NAMAKELAS"));
    const QModelIndex group = k01.parent();
    ASSERT_TRUE(group.isValid());
    EXPECT_GE(tree->visualRect(k01).height(), 2 * tree->fontMetrics().height());
    EXPECT_LT(tree->visualRect(group).height(), tree->visualRect(k01).height());
    EXPECT_GT(tree->header()->height(), 2 * tree->fontMetrics().height());

    // The second line holds the programme at the left, the lecturer at the right;
    // the group field of the Jam band is read from the record.
    BandLinesDelegate *delegate = grid.linesDelegate();
    const QRect cell = tree->visualRect(k01);
    // These points lie 5 pixels inside the cell's sides and 3 pixels above its bottom, which
    // places them in the second line.
    const QPoint secondLineLeft(cell.left() + 5, cell.bottom() - 3);
    const QPoint secondLineRight(cell.right() - 5, cell.bottom() - 3);
    EXPECT_EQ(delegate->fieldAt(k01, cell, secondLineLeft), "KODEPST");
    EXPECT_EQ(delegate->fieldAt(k01, cell, secondLineRight), "DOSEN");
    // A point near the top-left falls in the first line's first field.
    EXPECT_EQ(delegate->fieldAt(k01, cell, QPoint(cell.left() + 5, cell.top() + 3)), "NAMAKELAS");

    // Double-clicking the lecturer edits the lecturer, not the class name.
    model.setEditable(true);
    grid.setEditingAllowed(true);
    tree->setCurrentIndex(k01);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, secondLineRight);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, secondLineRight);
    auto *editor = tree->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // The editor opens on K01's lecturer, not on the class name shown in the column.
    EXPECT_EQ(editor->text(), "Budi");
    editor->selectAll();
    QTest::keyClicks(editor, "Wati");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the pending commit reach the data set before the values are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(ds.valueAt(rowOf("K01"), "DOSEN").toString(), "Wati");
    // The class name staying "A" shows that only the clicked field was written.
    EXPECT_EQ(ds.valueAt(rowOf("K01"), "NAMAKELAS").toString(), "A");
}
