// Lists at 1366x768: columns as wide as their texts while the width allows,
// the widest giving way when it does not, the last stretching; the class list
// keeps twelve rows under the form; a class card shows its room whole.

#include "tests/ui/MainWindowFixture.h"
#include "ui/grid/CardView.h"
#include "ui/grid/ColumnFit.h"
#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupTreeView.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/grid/MultiViewPanel.h"
#include "ui/pages/ClashPage.h"
#include "ui/pages/ClassForm.h"
#include "ui/pages/ClassPage.h"
#include "ui/pages/ReportsPage.h"
#include "ui/widgets/FormListSplitter.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace kidora;
using namespace kidora::test;

namespace {

// Every shown column but the last as wide as its texts; the columns end at
// the right edge of the rows (the last one stretched over what was left).
void expectFittedToContent(QTreeView *view)
{
    QHeaderView *header = view->header();
    const QAbstractItemView *asView = view;
    int right = 0;
    int last = -1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        if (header->isSectionHidden(section)) continue;
        last = section;
        right = header->sectionViewportPosition(section) + header->sectionSize(section);
    }
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        if (header->isSectionHidden(section) || section == last) continue;
        SCOPED_TRACE(view->model()->headerData(section, Qt::Horizontal).toString().toStdString());
        EXPECT_GE(header->sectionSize(section), asView->sizeHintForColumn(section));
    }
    EXPECT_EQ(right, view->viewport()->width());
}

// Shows the window as a 1366x768 laptop shows it, not maximised.
void showAt1366(QWidget *window)
{
    window->showNormal();
    window->resize(1366, 768);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

TEST(ColumnSharing, WidthsWithinTheAvailableSpace)
{
    struct Case
    {
        const char *name;
        QVector<ColumnWant> wants;
        int available;
        QVector<int> expected;
    };
    const Case cases[] = {
        { "all fit: natural widths, the last at its least", { { 80, 40 }, { 300, 50 }, { 90, 45 } },
            1000, { 80, 300, 45 } },
        { "too wide: the widest cut to one common width",
            { { 80, 40 }, { 300, 50 }, { 260, 50 }, { 90, 45 } }, 445, { 80, 160, 160, 45 } },
        { "narrow columns keep theirs", { { 60, 40 }, { 500, 50 }, { 90, 45 } }, 400,
            { 60, 295, 45 } },
        { "never below the least, even past the edge", { { 80, 70 }, { 300, 120 }, { 90, 45 } },
            100, { 70, 120, 45 } },
        { "one column keeps its natural width", { { 300, 50 } }, 1000, { 300 } },
        { "a least above the natural counts as the natural", { { 30, 60 }, { 90, 45 } }, 1000,
            { 30, 45 } },
        { "no columns", {}, 500, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<int> widths = shareColumnWidths(c.wants, c.available);
        EXPECT_EQ(widths, c.expected);
    }
}

// A list like "Cek Bentrok": a long second class beside a short first one.
TEST(ColumnSharing, AListsColumnsFollowTheirTextsAndItsWidth)
{
    QTreeWidget tree;
    tree.setColumnCount(6);
    tree.setHeaderLabels({ "Bentrok", "Hari", "Kelas 1", "Jam 1", "Kelas 2", "Jam 2" });
    new ContentColumnFitter(&tree);
    auto *item = new QTreeWidgetItem(&tree);
    item->setText(0, "01.4B 03");
    item->setText(1, "Senin");
    item->setText(2, "K001  Aljabar");
    item->setText(3, "07:00 - 09:30");
    item->setText(4, "K002  Pendidikan Agama Islam dan Budi Pekerti untuk Mahasiswa Tingkat Akhir");
    item->setText(5, "08:40 - 11:10");
    tree.resize(1366, 400);
    tree.show();
    QCoreApplication::processEvents();
    expectFittedToContent(&tree);

    // Narrower than the texts: within the width, the longest giving way, no
    // column narrower than its caption.
    tree.resize(520, 400);
    QCoreApplication::processEvents();
    int total = 0;
    for (int c = 0; c < 6; ++c) {
        EXPECT_GE(tree.header()->sectionSize(c), tree.header()->sectionSizeHint(c)) << c;
        total += tree.header()->sectionSize(c);
    }
    EXPECT_LE(total, tree.viewport()->width());
    EXPECT_LT(
        tree.header()->sectionSize(4), static_cast<QAbstractItemView &>(tree).sizeHintForColumn(4));
}

// A small form above a list in a low window: the list keeps the height it asks
// for, the form scrolls, and a field taking the focus is scrolled into sight.
TEST(FormListSplit, TheListKeepsItsRowsAndTheFormScrolls)
{
    auto *form = new QWidget;
    auto *formLayout = new QVBoxLayout(form);
    QList<QLineEdit *> fields;
    for (int i = 0; i < 12; ++i)
        formLayout->addWidget(fields.emplace_back(new QLineEdit(form)));
    auto *list = new QTreeWidget;
    FormListSplitter split(form, list);
    split.setListLeast([] { return 300; });
    split.resize(600, 450);
    split.show();
    QCoreApplication::processEvents();
    ASSERT_GT(form->sizeHint().height() + 300, 450 - split.handleWidth());
    EXPECT_EQ(split.sizes().at(1), 300);
    EXPECT_EQ(split.sizes().at(0), 450 - split.handleWidth() - 300);

    split.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&split));
    fields.last()->setFocus();
    QCoreApplication::processEvents();
    const QWidget *viewport = split.formArea()->viewport();
    const QRect shown(fields.last()->mapTo(viewport, QPoint(0, 0)), fields.last()->size());
    // The text cursor in sight (as the scroll area shows an editor).
    EXPECT_TRUE(viewport->rect().contains(shown.center()))
        << shown.y() << "+" << shown.height() << " in " << viewport->height();

    // A tall window: the form gets what it wants, the list the rest.
    split.resize(600, 1200);
    QCoreApplication::processEvents();
    EXPECT_GE(split.sizes().at(0), form->sizeHint().height());
}

struct ListsAt1366 : MainWindowFixture
{
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        open(fx::kFaculty, fx::kFaculty, "");
        showAt1366(window.get());
    }
};

TEST_F(ListsAt1366, TheClassListShowsTwelveRowsUnderTheForm)
{
    ClassPage *page = window->classPage();
    QTreeView *rows = page->tableView()->treeView();
    ASSERT_TRUE(rows->isVisible());
    ASSERT_GT(rows->model()->rowCount(), 0);
    const int rowHeight = rows->sizeHintForRow(0);
    EXPECT_GE(rows->viewport()->height() / rowHeight, 12)
        << "viewport " << rows->viewport()->height() << ", row " << rowHeight;
    // The form stays usable: every field can be reached and is then in sight.
    auto *split = page->findChild<FormListSplitter *>();
    ASSERT_NE(split, nullptr);
    EXPECT_GT(split->formArea()->viewport()->height(), 0);
}

TEST_F(ListsAt1366, ClashListColumnsShowTheirTexts)
{
    window->pageAction("Cek Bentrok")->trigger();
    QTreeWidget *tree = window->clashPage()->tree();
    // A second class with a long description beside the listed pairs.
    auto *group = tree->topLevelItem(0);
    ASSERT_NE(group, nullptr);
    auto *pair = new QTreeWidgetItem(group);
    pair->setText(0, "01.4B 03");
    pair->setText(2, "K001  Aljabar");
    pair->setText(4, "K002  Pendidikan Agama Islam dan Budi Pekerti untuk Mahasiswa");
    pair->setText(5, "08:40 - 11:10");
    QCoreApplication::processEvents();
    expectFittedToContent(tree);
}

// A course name longer than a column used to get, on a page with room to spare.
TEST_F(MainWindowFixture, ReportsListShowsALongCourseNameWhole)
{
    const QString longName = "Kalkulus I untuk Program Studi Pendidikan Matematika dan Sains";
    db.exec(QString("UPDATE SM17_COURSE SET COURSENAME = '%1' WHERE COURSECODE = '%2'")
                .arg(longName, fx::kCourse));
    open(fx::kFaculty, fx::kFaculty, "");
    showAt1366(window.get());
    window->showPage(TMainForm::PageReports);
    QCoreApplication::processEvents();
    GroupedTableView *table = window->reportsPage()->table();
    QTreeView *rows = table->treeView();
    ASSERT_TRUE(rows->isVisible());
    ASSERT_GE(dm.qryRptKelasF.findRow({ "KODEMK" }, { fx::kCourse }), 0);
    QHeaderView *header = rows->header();
    const int course = table->proxyModel()->proxyColumn(QStringLiteral("MKNAMA"));
    ASSERT_GE(course, 0);
    EXPECT_GT(header->sectionSize(course), rows->fontMetrics().horizontalAdvance(longName));
    // The columns end at the right edge, the last stretched.
    int right = 0;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            right = qMax(right, header->sectionViewportPosition(c) + header->sectionSize(c));
    EXPECT_EQ(right, rows->viewport()->width());
}

// The room's code and name read whole on a class card (a long building name
// may give way).
TEST_F(ListsAt1366, AClassCardShowsItsRoomsCodeAndName)
{
    ClassPage *page = window->classPage();
    auto *cards = page->findChild<CardView *>();
    ASSERT_NE(cards, nullptr);
    QueryDataSet &rooms = lookup->qryRuangAll;
    ASSERT_GT(cards->cardCount(), 0);
    for (int row = 0; row < dm.qryKelas.rowCount(); ++row) {
        const QString code = dm.qryKelas.valueAt(row, "KODERUANG").toString();
        const QString name = rooms.lookup("KODERUANG", code, "NAMARUANG").toString();
        if (name.isEmpty()) continue;
        SCOPED_TRACE(code.toStdString());
        const QString shown = cards->shownText(row, "KODERUANG");
        EXPECT_TRUE(shown.startsWith(code + " - " + name)) << shown.toStdString();
    }
}
