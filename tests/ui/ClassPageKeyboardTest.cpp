// The class page by keyboard alone: where "Tambah" puts the cursor, the
// order Tab follows, Esc on an open drop-down, typing a year.

#include "tests/ui/MainWindowFixture.h"
#include "ui/pages/ClassForm.h"
#include "ui/pages/ClassPage.h"
#include "ui/roomgrid/ClassRoomGrid.h"
#include "ui/roomgrid/RoomTimetableGrid.h"
#include "ui/widgets/LookupCombo.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace kidora;
using namespace kidora::test;

namespace {

struct ClassPageKeyboardTest : MainWindowFixture
{
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        open(fx::kFaculty, fx::kFaculty, "");
        page = window->classPage();
        form = page->form();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The field a focus widget belongs to (an editable drop-down's text box
    // counts as the drop-down).
    static QWidget *owner(QWidget *w)
    {
        if (w && qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget()))
            return w->parentWidget();
        return w;
    }

    ClassPage *page = nullptr;
    ClassForm *form = nullptr;
};

} // namespace

// "Tambah" puts the cursor in "Kelas", as the class page always has; from
// there Tab goes on through the right-hand fields and round to the first one.
TEST_F(ClassPageKeyboardTest, TambahPutsTheCursorInKelas)
{
    page->action("Tambah")->trigger();
    ASSERT_EQ(dm.qryKelas.state(), QueryDataSet::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), form->textField("NAMAKELAS"));
    dm.qryKelas.cancel();
}

// From the first field Tab runs through the form in order, leaves the room
// grid after one stop, and comes round to the first field again.
TEST_F(ClassPageKeyboardTest, TabFollowsTheFormAndTheRoomGridIsOneStop)
{
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    QWidget *first = form->lookup("KODEPST");
    first->setFocus();
    QList<QWidget *> visited;
    for (int i = 0; i < 400; ++i) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        visited << owner(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
        if (owner(QApplication::focusWidget()) == first) break;
    }
    ASSERT_EQ(owner(QApplication::focusWidget()), first) << "Tab never came back round";
    RoomTimetableGrid *grid = page->roomGrid()->grid();
    EXPECT_EQ(visited.count(grid), 1);
    const QList<QWidget *> formOrder { form->lookup("KODEPST"), form->lookup("KODEMK"),
        form->lookup("KODEDSN"), form->lookup("KODERUANG"), form->lookup("KODEHR"),
        form->lookup("JAM1"), form->textField("NAMAKELAS"), form->textField("TAHUNMSK"),
        form->textField("JMLMHS") };
    int last = -1;
    for (QWidget *field : formOrder) {
        const int at = visited.indexOf(field);
        EXPECT_GT(at, last) << field->accessibleName().toStdString();
        last = at;
    }
    EXPECT_GT(visited.indexOf(grid), last);
}

// Esc on an open drop-down closes the list and leaves the edit alone; Esc
// with nothing open still asks before dropping typed changes.
TEST_F(ClassPageKeyboardTest, EscClosesAnOpenDropDownOnly)
{
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    page->action("Edit")->trigger();
    QLineEdit *name = form->textField("NAMAKELAS");
    name->setFocus();
    QTest::keyClicks(name, "Q");
    LookupCombo *day = form->lookup("KODEHR");
    day->setFocus();
    day->showPopup();
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(dm.qryKelas.state(), QueryDataSet::State::Edit);
    EXPECT_TRUE(db.prompter().messages.isEmpty())
        << db.prompter().texts().join(" | ").toStdString();

    db.prompter().answers.enqueue(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(db.prompter().messages.size(), 1);
    EXPECT_EQ(dm.qryKelas.state(), QueryDataSet::State::Edit);
    dm.qryKelas.cancel();
}

// A click anywhere in the empty "Angkatan" box, then typing, fills it.
TEST_F(ClassPageKeyboardTest, AngkatanTakesTypingWhereverTheClickLands)
{
    page->action("Tambah")->trigger();
    ASSERT_EQ(dm.qryKelas.state(), QueryDataSet::State::Insert);
    QLineEdit *year = form->textField("TAHUNMSK");
    for (const int x : { year->width() - 4, year->width() / 2 }) {
        SCOPED_TRACE(x);
        year->clear();
        QTest::mouseClick(year, Qt::LeftButton, {}, QPoint(x, year->height() / 2));
        QTest::keyClicks(year, "2026");
        EXPECT_EQ(year->text(), "2026");
        EXPECT_EQ(dm.qryKelas.text("TAHUNMSK"), "2026");
    }
    dm.qryKelas.cancel();
}
