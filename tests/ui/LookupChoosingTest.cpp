// Every lookup of the program chooses the same way: a text equal to an item's
// code or to its whole shown text, then Enter or leaving the box, chooses that
// item; a text naming no item leaves nothing chosen and the box says so.

#include "tests/ui/MainWindowFixture.h"

#include "db/SqlHelpers.h"
#include "schedule/CalendarSelection.h"
#include "ui/CalendarExportDialog.h"
#include "ui/pages/ClassForm.h"
#include "ui/pages/ClassPage.h"
#include "ui/widgets/LookupCombo.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace kidora;
using namespace kidora::test;

namespace {

// Enter commits through the box or through its typing popup, while LeaveTheBox only moves the
// focus on; every typing is tried both ways and must end with the same choice.
enum class Finish { Enter, LeaveTheBox };

// Opens the window for a faculty user and keeps the class page and its form, whose lookups these
// tests type into.
struct LookupChoosingTest : MainWindowFixture
{
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        open(fx::kFaculty, fx::kFaculty, "");
        page = window->classPage();
        form = page->form();
    }
    // Types the text over whatever the box shows and ends as a user does.
    static void type(LookupCombo *combo, const QString &text, Finish finish, QWidget *next)
    {
        // Keys reach the box only once its window is active. A failed ASSERT here leaves only this
        // helper, not the calling test, so the checks after the call still run.
        combo->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(combo->window()));
        combo->setFocus();
        // Selecting everything first makes the typed text replace what the box shows instead of
        // adding to it.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, text);
        // Typing may open a list of matches that takes the keys, so Return goes to that list when
        // one is showing and to the box otherwise.
        QWidget *typingList = QApplication::activePopupWidget();
        if (finish == Finish::Enter) {
            QTest::keyClick(
                typingList ? typingList : static_cast<QWidget *>(combo), Qt::Key_Return);
        } else {
            // The list is hidden first so that the focus can move to the next widget; that focus
            // change is the only thing ending this typing.
            if (typingList) typingList->hide();
            next->setFocus();
        }
        QCoreApplication::processEvents();
    }
    // Finds the item by its key. A missing key is reported without stopping the test.
    static QString shownTextOf(LookupCombo *combo, const QString &key)
    {
        const int index = combo->findData(key);
        EXPECT_GE(index, 0) << key.toStdString();
        return combo->itemText(index);
    }

    ClassPage *page = nullptr;
    ClassForm *form = nullptr;
};

} // namespace

TEST_F(LookupChoosingTest, TheClassFormsLookupsChooseByCodeOrWholeTextAndRefuseOtherText)
{
    // Two lookups of the class form: the room and the lecturer.
    const struct
    {
        const char *column;
        const char *key;
    } lookups[] = { { "KODERUANG", fx::kRoomDash }, { "KODEDSN", "1006" } };
    for (const auto &l : lookups) {
        LookupCombo *combo = form->lookup(l.column);
        const QString whole = shownTextOf(combo, l.key);
        // If the shown text were only the code, the first two typings below would test the same
        // thing.
        ASSERT_NE(whole, QString(l.key)); // the box shows more than the code
        // Lowercasing the whole text shows that letter case does not matter. A text naming no item
        // must leave the key empty.
        const struct
        {
            const char *what;
            QString typed;
            QString chosen;
        } typings[] = {
            { "the code", l.key, l.key },
            { "the whole shown text, in other letters", whole.toLower(), l.key },
            { "a text naming no item", "zz tidak ada", "" },
        };
        for (const auto &t : typings)
            for (Finish finish : { Finish::Enter, Finish::LeaveTheBox }) {
                SCOPED_TRACE(std::string(l.column) + ", " + t.what
                    + (finish == Finish::Enter ? ", Enter" : ", leaving the box"));
                // Each round starts from the same stored class in Edit state; the cancel at the
                // end drops the round's change, so no choice carries over.
                ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
                page->action("Edit")->trigger();
                ASSERT_EQ(dm.qryKelas.state(), QueryDataSet::State::Edit);
                type(combo, t.typed, finish, form->textField("NAMAKELAS"));
                // Both the box and the record's field are checked, so the choice has to reach the
                // data set.
                EXPECT_EQ(combo->key(), t.chosen);
                EXPECT_EQ(dm.qryKelas.text(l.column), t.chosen);
                // A refused text leaves nothing shown, and the placeholder repeats what was typed.
                if (t.chosen.isEmpty()) {
                    EXPECT_EQ(combo->shownText(), ""); // nothing left showing as chosen
                    EXPECT_TRUE(combo->lineEdit()->placeholderText().contains(t.typed))
                        << combo->lineEdit()->placeholderText().toStdString();
                } else {
                    EXPECT_EQ(combo->shownText(), whole);
                    EXPECT_EQ(combo->lineEdit()->placeholderText(), "");
                }
                dm.qryKelas.cancel();
            }
    }
}

// A room chosen by its whole text stays chosen when the next field is chosen.
TEST_F(LookupChoosingTest, ARoomChosenByItsWholeTextSurvivesTheNextField)
{
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    page->action("Edit")->trigger();
    LookupCombo *room = form->lookup("KODERUANG");
    // No next widget is needed, because the Enter path never uses it.
    type(room, shownTextOf(room, fx::kRoomDash), Finish::Enter, nullptr);
    LookupCombo *day = form->lookup("KODEHR");
    // Picks a day other than the current one: the last item if the current day is the first,
    // otherwise the first. With 6 days and the current at index 0, this gives 5.
    const int other = day->findData(dm.qryKelas.text("KODEHR")) == 0 ? day->count() - 1 : 0;
    ASSERT_GT(day->count(), 1);
    day->setCurrentIndex(other);
    // setCurrentIndex does not emit activated, so the signal is sent by hand as a user's pick
    // would send it, letting the form write KODEHR.
    emit day->activated(other);
    ASSERT_EQ(dm.qryKelas.text("KODEHR"), day->itemData(other).toString());
    EXPECT_EQ(room->key(), fx::kRoomDash);
    EXPECT_EQ(room->shownText(), shownTextOf(room, fx::kRoomDash));
    EXPECT_EQ(dm.qryKelas.text("KODERUANG"), fx::kRoomDash);
}

// The calendar dialog's "Ruang" chooses the same way, and its disabled
// "Simpan..." says what it waits for.
TEST_F(LookupChoosingTest, TheCalendarDialogsRoomChoosesTheSameWayAndSaysWhatItWaitsFor)
{
    // Opens the room list so that the dialog's room box has items.
    OpenList(lookup->qryRuang);
    CalendarExportDialog dialog(dm, *lookup, fx::kTermText, fx::kThnKur, window.get());
    dialog.show();
    dialog.scopeButton(CalendarScope::Room)->setChecked(true);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.waitingFor(), "Pilih Ruang dahulu.");
    LookupCombo *room = dialog.roomCombo();
    const QString whole = shownTextOf(room, fx::kRoomDash);
    // The code and the lowercased whole text are both typed, each ended by leaving the box.
    for (const QString &typed : { QString(fx::kRoomDash), whole.toLower() }) {
        SCOPED_TRACE(typed.toStdString());
        type(room, typed, Finish::LeaveTheBox, dialog.scopeButton(CalendarScope::Room));
        EXPECT_EQ(room->key(), fx::kRoomDash);
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        EXPECT_EQ(dialog.waitingFor(), "");
        EXPECT_EQ(dialog.choice().code, fx::kRoomDash);
    }
    // An unknown text clears the choice again and disables saving, with the reason also given as
    // the tooltip.
    type(room, "zz tidak ada", Finish::LeaveTheBox, dialog.scopeButton(CalendarScope::Room));
    EXPECT_EQ(room->key(), "");
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.waitingFor(), "Pilih Ruang dahulu.");
    EXPECT_EQ(dialog.okButton()->toolTip(), "Pilih Ruang dahulu.");
    // Switching the scope to lecturer changes what the dialog waits for.
    dialog.scopeButton(CalendarScope::Lecturer)->setChecked(true);
    EXPECT_EQ(dialog.waitingFor(), "Pilih Dosen dahulu.");
}
