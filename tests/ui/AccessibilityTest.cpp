// What a screen reader reaches through Qt's accessibility interface, offscreen:
// every page of the main window walked for unnamed controls, hidden label texts
// and buttons without an action; ribbon and range buttons worked by their
// accessible actions; filter boxes found and typed into by their column's name;
// room-grid and pivot cells read with their content and place.

#include "tests/ui/AccessibleWalk.h"
#include "tests/ui/GridFixture.h"
#include "tests/ui/MainWindowFixture.h"

#include "core/Formats.h"
#include "ui/grid/FilterHeader.h"
#include "ui/grid/GroupTreeView.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/grid/PivotGrid.h"
#include "ui/pages/ClassPage.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/StatusPanels.h"
#include "ui/roomgrid/RoomRangeBar.h"
#include "ui/roomgrid/RoomTimetableGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

using namespace kidora;
using namespace kidora::test;

namespace {

// Qt's accessibility interface for the object, as a screen reader would get it.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject *object)
{
    return accessible(object)->text(QAccessible::Name);
}

// Returns null when the view's interface offers no table interface; the tests catch this with
// `ASSERT_NE`.
QAccessibleInterface *cellOf(QAbstractItemView *view, int row, int column)
{
    QAccessibleTableInterface *table = accessible(view)->tableInterface();
    return table ? table->cellAt(row, column) : nullptr;
}

} // namespace

// Shows each page in turn, ending with Home. Any problems found are reported under that page's
// caption.
TEST_F(MainWindowFixture, EveryPageHasNamedControlsReadableLabelsAndWorkingButtons)
{
    open("ZOB", "", "ZOB");
    // The text is set first, so the panel's accessible name can be checked against a known value.
    window->statusPanels()->setPanelText("info", "Siap");
    const TMainForm::Page pages[]
        = { TMainForm::PageProdi, TMainForm::PageMK, TMainForm::PageKurikulum, TMainForm::PageDosen,
              TMainForm::PageRuangan, TMainForm::PageHariJam, TMainForm::PageKelas,
              TMainForm::PageReports, TMainForm::PageBentrok, TMainForm::PageHome };
    for (TMainForm::Page page : pages) {
        window->showPage(page);
        const QStringList problems = accessibilityProblems(window.get());
        EXPECT_TRUE(problems.isEmpty()) << window->pageCaption(page).toStdString() << ":\n"
                                        << problems.join('\n').toStdString();
    }
    // Status panels read their text; their own name is the description.
    QLabel *info = window->statusPanels()->panel("info");
    EXPECT_EQ(nameOf(info), "Siap");
    EXPECT_EQ(accessible(info)->text(QAccessible::Description), "info");
    EXPECT_EQ(nameOf(window->statusPanels()->panel("versi")), "v01.04.2026");
}

TEST_F(MainWindowFixture, RibbonPageButtonsSwitchThePageWhenPressedOrToggled)
{
    open("ZOB", "", "ZOB");
    // Ribbon captions paired with the page each one should show.
    const struct
    {
        const char *caption;
        TMainForm::Page page;
    } buttons[] = { { "Program Studi", TMainForm::PageProdi }, { "Mata Kuliah", TMainForm::PageMK },
        { "Kurikulum", TMainForm::PageKurikulum }, { "Dosen", TMainForm::PageDosen },
        { "Ruangan", TMainForm::PageRuangan }, { "Hari dan Jam", TMainForm::PageHariJam },
        { "Kelas", TMainForm::PageKelas }, { "Cek Bentrok", TMainForm::PageBentrok } };
    // The whole loop runs twice, once with the toggle action and once with the press action.
    for (const QString &action :
        { QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction() }) {
        for (const auto &b : buttons) {
            // Returning to Home before each button means the action must really switch the page,
            // not leave one already shown.
            window->showPage(TMainForm::PageHome);
            QToolButton *button
                = window->ribbon()->button(window->pageAction(b.caption)->objectName());
            ASSERT_NE(button, nullptr) << b.caption;
            QAccessibleInterface *iface = accessible(button);
            ASSERT_NE(iface->actionInterface(), nullptr);
            EXPECT_EQ(iface->text(QAccessible::Name), b.caption);
            iface->actionInterface()->doAction(action);
            EXPECT_EQ(window->currentPage(), b.page) << b.caption << " by " << action.toStdString();
            EXPECT_TRUE(button->isChecked()) << b.caption;
            // Toggling or pressing the page already shown keeps it shown and its button down.
            iface->actionInterface()->doAction(action);
            EXPECT_EQ(window->currentPage(), b.page) << b.caption << " again";
            EXPECT_TRUE(button->isChecked()) << b.caption << " again";
        }
    }
}

TEST_F(MainWindowFixture, ClassGridCountReadsItsValue)
{
    // Opened as the faculty user, with faculty code and group both set to the fixture's faculty.
    open(fx::kFaculty, fx::kFaculty, "");
    GroupedTableView *grid = window->classPage()->findChild<GroupedTableView *>();
    ASSERT_NE(grid, nullptr);
    auto *count = grid->findChild<QLabel *>("recordCount");
    ASSERT_NE(count, nullptr);
    // The count label's accessible name is "Jumlah: " followed by the formatted record count.
    EXPECT_EQ(nameOf(count), "Jumlah: " + formatInteger(grid->recordCount()));
}

namespace {

// A grid with three visible columns. Only two get captions, so the DOSEN column's filter is named
// after the column itself.
struct AccessibleGridTest : GridFixture
{
    void SetUp() override
    {
        GridFixture::SetUp();
        grid.setModel(&model);
        grid.setColumnCaption("NAMAKELAS", "Kelas");
        grid.setColumnCaption("KODEMK", "Mata Kuliah");
        grid.setVisibleColumns({ "NAMAKELAS", "KODEMK", "DOSEN" });
        grid.resize(600, 400);
        grid.show();
    }
    GroupedTableView grid;
};

} // namespace

TEST_F(AccessibleGridTest, FilterBoxesAreEditableFieldsNamedAfterTheirColumn)
{
    // No filter box exists before the filter row is shown.
    EXPECT_EQ(findAccessible(&grid, QAccessible::EditableText, "Filter Kelas"), nullptr);
    grid.setFilterRowVisible(true);
    for (const char *name : { "Filter Kelas", "Filter Mata Kuliah", "Filter DOSEN" })
        EXPECT_NE(findAccessible(&grid, QAccessible::EditableText, name), nullptr) << name;

    // Typing through the accessibility interface filters like the keyboard does,
    // and the count reads the new value.
    QAccessibleInterface *kelas = findAccessible(&grid, QAccessible::EditableText, "Filter Kelas");
    ASSERT_NE(kelas, nullptr);
    ASSERT_NE(kelas->editableTextInterface(), nullptr);
    // Inserting "E" at position 0 filters the fixture's rows down to 2. The label's accessible
    // name follows the new count.
    kelas->editableTextInterface()->insertText(0, "E");
    EXPECT_EQ(grid.recordCount(), 2);
    EXPECT_EQ(nameOf(grid.findChild<QLabel *>("recordCount")), "Jumlah: 2");
    EXPECT_TRUE(accessibilityProblems(&grid).isEmpty())
        << accessibilityProblems(&grid).join('\n').toStdString();
}

TEST_F(AccessibleGridTest, FilterBoxesStayOverTheirColumnsAndLeaveWithTheGrid)
{
    grid.setFilterRowVisible(true);
    FilterHeader *header = grid.filterHeader();
    // For each column c, the centre of its box maps back to header section c and lies in the
    // header's lower half.
    for (int c = 0; c < header->count(); ++c) {
        QWidget *box = header->editor(c);
        ASSERT_NE(box, nullptr);
        const QPoint centre = box->mapTo(&grid, QPoint(box->width() / 2, box->height() / 2));
        const QPoint at = header->viewport()->mapFrom(&grid, centre);
        EXPECT_EQ(header->logicalIndexAt(at), c);
        EXPECT_GT(at.y(), header->height() / 2) << "the boxes sit in the strip under the captions";
    }
    // Hiding the tree view must take the boxes with it.
    grid.treeView()->hide();
    EXPECT_FALSE(grid.filterHeader()->editor(0)->isVisibleTo(&grid));
}

TEST(AccessibleRoomRangeBar, ToggledRangeButtonChoosesItsRange)
{
    // Three ranges, at indices 0, 1 and 2.
    RoomRangeBar bar;
    for (const char *caption : { "1-50", "51-100", "101-150" })
        bar.addRange(caption);
    QSignalSpy chosen(&bar, &RoomRangeBar::rangeChosen);
    QAccessibleInterface *third = accessible(bar.button(2));
    // The accessible name prefixes the caption with "Ruang ".
    EXPECT_EQ(third->text(QAccessible::Name), "Ruang 101-150");
    third->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_EQ(chosen.size(), 1);
    // The signal carries the chosen index, 2.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    EXPECT_EQ(bar.current(), 2);
    accessible(bar.button(1))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(bar.current(), 1);
    // A sub-page shown from elsewhere is mirrored without being chosen again.
    chosen.clear();
    // `setCurrent` moves the checked button without emitting `rangeChosen`.
    bar.setCurrent(0);
    EXPECT_EQ(bar.current(), 0);
    EXPECT_TRUE(chosen.isEmpty());
}

TEST(AccessibleRoomGrid, CellsReadTheirContentAndPlace)
{
    RoomTimetableGrid grid;
    QLabel detail;
    grid.setDetailLabel(&detail);
    // Two day columns and three period rows.
    grid.setHeaderFrom({ "Senin", "Selasa" },
        { { "07.00", "07.50" }, { "07.50", "08.40" }, { "08.40", "09.30" } });
    RoomWeek week;
    week.kodeRuang = "G.1-02";
    RoomCell cls;
    // The class sits at row 1, column 2, spanning two rows.
    cls.row = 1;
    cls.column = 2;
    cls.span = 2;
    cls.lines = QStringList { "MT101 Kalkulus", "E / 2024", "Dr. Ani" };
    cls.key = "D0101;MT101;1001;G.1-02;2;1;2";
    week.cells << cls;
    grid.fill(week);

    // Accessible cell (0,1) reads the same text as `cellText(1, 2)`. The accessible table starts
    // one row and one column after the grid's own indices, so empty cell (2,0) matches
    // `cellText(3, 1)`.
    QAccessibleInterface *classCell = cellOf(&grid, 0, 1);
    ASSERT_NE(classCell, nullptr);
    EXPECT_EQ(classCell->text(QAccessible::Name), "MT101 Kalkulus\nE / 2024\nDr. Ani");
    QAccessibleInterface *empty = cellOf(&grid, 2, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(QAccessible::Name), grid.cellText(3, 1));
    // Even an empty slot reads some text rather than nothing.
    EXPECT_FALSE(empty->text(QAccessible::Name).isEmpty());

    // The label below reads the selected cell's text, not a fixed caption.
    grid.setCurrentCell(0, 1);
    // The detail label's name follows its current text, which is the selected cell's text.
    EXPECT_EQ(nameOf(&detail), detail.text());
    EXPECT_EQ(detail.text(), grid.cellText(1, 2));
    EXPECT_EQ(accessible(&detail)->text(QAccessible::Description), "Isi sel jadwal ruang");
}

namespace {
struct AccessiblePivotTest : GridFixture
{
    PivotGrid pivot;
};
} // namespace

TEST_F(AccessiblePivotTest, ValueCellsReadWithTheirRowAndColumnCaptions)
{
    pivot.setModel(&model);
    pivot.addField("DOSEN", "Dosen");
    pivot.addField("THNKUR", "Kurikulum");
    pivot.addField("KODEMK", "Kode MK", PivotModel::Aggregate::Count);
    pivot.setRowFields({ "DOSEN" });
    pivot.setColumnFields({ "THNKUR" });
    // Rows by lecturer and columns by curriculum year, counting course codes in each cell.
    pivot.setDataFields(QStringList { "KODEMK" });
    PivotModel &m = *pivot.resultModel();
    const int ani = m.findRowKey({ "Ani" });
    // Value columns start after the row-label columns, so the column index adds
    // `labelColumnCount()`.
    const int year2024 = m.labelColumnCount() + m.findColumnKey({ "2024" });
    // The last row and the last column hold the totals.
    const int total = m.rowCount() - 1;
    const int totalColumn = m.columnCount() - 1;
    const struct
    {
        int row, column;
        const char *text;
    } cases[] = {
        { ani, 0, "Ani" }, // a row label reads as itself
        { ani, year2024, "Ani, 2024: 5" }, // a value with its row and column
        { ani, totalColumn, "Ani, Total: 5" },
        { total, year2024, "Total, 2024: 12" },
    };
    for (const auto &c : cases) {
        QAccessibleInterface *cell = cellOf(pivot.resultView(), c.row, c.column);
        ASSERT_NE(cell, nullptr) << c.text;
        EXPECT_EQ(cell->text(QAccessible::Name), c.text);
    }
}
