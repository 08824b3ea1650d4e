#include "schedule/ClassConflicts.h"
#include "schedule/ClassRow.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/pages/ClassForm.h"
#include "ui/pages/ClassPage.h"
#include "ui/pages/ConflictPanel.h"
#include "ui/pages/HistoryPanel.h"
#include "ui/roomgrid/ClassRoomGrid.h"
#include "ui/roomgrid/RoomTimetableGrid.h"
#include "ui/widgets/LookupCombo.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace kidora;
using namespace kidora::test;

namespace {

// Every view of the class row in focus (the form, the "Bentrok" side page,
// the room's week and its code) against the row itself, after a field was
// written by one of the ways a user or a rule writes it.
struct ClassRowViewsTest : MainWindowFixture
{
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        open(fx::kFaculty, fx::kFaculty, "");
        page = window->classPage();
        form = page->form();
        panel = page->conflictPanel();
        qobject_cast<QTabWidget *>(panel->parentWidget()->parentWidget())->setCurrentWidget(panel);
        roomCode = page->findChild<QLabel *>("lblKodeRuang");
        ASSERT_NE(roomCode, nullptr);
    }
    void chooseKey(const QString &column, const QString &key)
    {
        LookupCombo *combo = form->lookup(column);
        const int index = combo->findData(key);
        ASSERT_GE(index, 0) << column.toStdString() << " " << key.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Chooses the last item of the lookup that the row does not hold yet.
    void chooseAnother(const QString &column)
    {
        LookupCombo *combo = form->lookup(column);
        const QString held = dm.qryKelas.text(column);
        for (int index = combo->count() - 1; index >= 0; --index)
            if (combo->itemData(index).toString() != held)
                return chooseKey(column, combo->itemData(index).toString());
        FAIL() << "no other item in " << column.toStdString();
    }
    void takeFirstOffer(QPushButton *finder)
    {
        finder->click();
        ASSERT_GT(panel->offerList()->count(), 0);
        ASSERT_TRUE(panel->applyOffer(panel->offerList()->item(0)))
            << panel->offerList()->item(0)->text().toStdString();
    }
    QStringList expectedConflicts()
    {
        bool ok = false;
        QStringList texts;
        for (const ClassConflict &c : findClassConflicts(
                 dm.database(), dm.context(), ClassRow::fromCurrent(dm.qryKelas), &ok))
            texts << c.text;
        if (ok && texts.isEmpty()) texts << noConflictText();
        return texts;
    }
    QStringList shownConflicts() const
    {
        QStringList texts;
        for (int i = 0; i < panel->conflictList()->count(); ++i)
            texts << panel->conflictList()->item(i)->text();
        return texts;
    }
    void expectViewsShowTheRow()
    {
        QueryDataSet &ds = dm.qryKelas;
        for (const char *column : { "KODERUANG", "KODEHR", "JAM1", "JAM2" }) {
            EXPECT_EQ(form->lookup(column)->key(), ds.text(column)) << column;
            EXPECT_EQ(form->shownText(column).isEmpty(), ds.text(column).isEmpty()) << column;
        }
        EXPECT_EQ(form->textField("NAMAKELAS")->text(), ds.text("NAMAKELAS"));
        EXPECT_EQ(page->roomGrid()->grid()->roomCode(), ds.text("KODERUANG"));
        EXPECT_EQ(roomCode->text(), ds.text("KODERUANG"));
        const QStringList expected = expectedConflicts();
        (void)QTest::qWaitFor([&] { return shownConflicts() == expected; }, 1500);
        EXPECT_EQ(shownConflicts(), expected);
    }

    ClassPage *page = nullptr;
    ClassForm *form = nullptr;
    ConflictPanel *panel = nullptr;
    QLabel *roomCode = nullptr;
};

} // namespace

TEST_F(ClassRowViewsTest, EveryViewFollowsAFieldWhicheverPathWroteIt)
{
    using Write = std::function<void(ClassRowViewsTest &)>;
    const struct
    {
        const char *path;
        const char *classCode;
        Write write;
    } cases[] = {
        { "typing the class name", fx::kGroupClashClass,
            [](ClassRowViewsTest &t) {
                QLineEdit *name = t.form->textField("NAMAKELAS");
                name->setFocus();
                name->selectAll();
                QTest::keyClicks(name, "zq");
            } },
        { "choosing a day in its lookup", fx::kRoomClashClass,
            [](ClassRowViewsTest &t) { t.chooseAnother("KODEHR"); } },
        { "choosing a start period (the end period follows)", fx::kRoomClashClass,
            [](ClassRowViewsTest &t) { t.chooseKey("JAM1", "7"); } },
        { "choosing a room in its lookup", fx::kRoomClashClass,
            [](ClassRowViewsTest &t) { t.chooseKey("KODERUANG", fx::kRoomDash); } },
        { "taking a free room offer", fx::kRoomClashClass,
            [](ClassRowViewsTest &t) { t.takeFirstOffer(t.panel->freeRoomsButton()); } },
        { "taking a free slot offer", fx::kRoomClashClass,
            [](ClassRowViewsTest &t) { t.takeFirstOffer(t.panel->freeSlotsButton()); } },
        { "a rule writing the row through the data set", fx::kRoomClashClass,
            [](ClassRowViewsTest &t) {
                ASSERT_TRUE(t.dm.qryKelas.setValue("KODERUANG", QString(fx::kRoomDash)));
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", c.classCode));
        page->action("Edit")->trigger();
        ASSERT_EQ(dm.qryKelas.state(), QueryDataSet::State::Edit);
        expectViewsShowTheRow(); // settled before the change
        const QStringList before = shownConflicts();
        const QString roomBefore = dm.qryKelas.text("KODERUANG");
        c.write(*this);
        // The case changes what the row clashes with or where it sits.
        EXPECT_TRUE(expectedConflicts() != before || dm.qryKelas.text("KODERUANG") != roomBefore);
        expectViewsShowTheRow();
        dm.qryKelas.cancel();
        expectViewsShowTheRow();
    }
}

// An undo from "Riwayat" puts the stored row back; the form, the room's week
// and the conflicts show the room it returned to.
TEST_F(ClassRowViewsTest, AnUndoShowsInEveryView)
{
    const QString code = "2410000013";
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", code));
    const QString room = dm.qryKelas.text("KODERUANG");
    page->action("Edit")->trigger();
    takeFirstOffer(panel->freeRoomsButton());
    ASSERT_TRUE(dm.qryKelas.post()) << db.prompter().texts().join(" | ").toStdString();
    ASSERT_NE(dm.qryKelas.text("KODERUANG"), room);
    expectViewsShowTheRow();

    HistoryPanel *history = page->historyPanel();
    history->refresh();
    ASSERT_GE(history->list()->count(), 1);
    history->list()->setCurrentRow(0);
    ASSERT_TRUE(history->undoChosen()) << db.prompter().texts().join(" | ").toStdString();
    ASSERT_EQ(dm.qryKelas.text("KODEKLS"), code);
    EXPECT_EQ(dm.qryKelas.text("KODERUANG"), room);
    expectViewsShowTheRow();
}

// The form shows the row the class list has selected: a filter typed into
// the list that hides the class in focus moves to a class it shows, and a
// class opened from elsewhere that the filter hides clears the filter.
TEST_F(ClassRowViewsTest, TheFormShowsTheRowTheFilteredListSelects)
{
    GroupedTableView *list = page->tableView();
    QueryDataSet &ds = dm.qryKelas;
    ASSERT_TRUE(ds.locate("KODEKLS", fx::kRoomClashClass));
    const QString lecturer = ds.text("KODEDSN");
    QString other;
    for (int r = 0; r < ds.rowCount() && other.isEmpty(); ++r) {
        const QString code = ds.valueAt(r, "KODEDSN").toString();
        if (!code.isEmpty() && !code.contains(lecturer) && !lecturer.contains(code)) other = code;
    }
    ASSERT_FALSE(other.isEmpty());

    list->setFilterText("KODEDSN", other);
    ASSERT_GT(list->recordCount(), 0);
    ASSERT_LT(list->recordCount(), ds.rowCount());
    EXPECT_TRUE(ds.text("KODEDSN").contains(other, Qt::CaseInsensitive))
        << ds.text("KODEDSN").toStdString();
    EXPECT_EQ(list->currentSourceRow(), ds.currentRow());
    EXPECT_EQ(form->lookup("KODEDSN")->key(), ds.text("KODEDSN"));
    EXPECT_EQ(form->textField("NAMAKELAS")->text(), ds.text("NAMAKELAS"));

    // Opened from elsewhere (another page moves the data set to it).
    ASSERT_TRUE(ds.locate("KODEKLS", fx::kRoomClashClass));
    EXPECT_EQ(list->recordCount(), ds.rowCount());
    EXPECT_EQ(list->currentSourceRow(), ds.currentRow());
    EXPECT_EQ(form->lookup("KODEDSN")->key(), lecturer);

    // A new class while the filter hides every empty row: the list shows it.
    list->setFilterText("KODEDSN", other);
    page->action("Tambah")->trigger();
    ASSERT_EQ(ds.state(), QueryDataSet::State::Insert);
    EXPECT_EQ(list->currentSourceRow(), ds.currentRow());
    EXPECT_TRUE(ds.text("KODEKLS").isEmpty());
    ds.cancel();
}
