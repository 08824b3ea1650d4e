// "Usulkan Perbaikan" from the "Cek Bentrok" page in the real main window:
// the proposal computed off the user-interface thread, the ticks, "Terapkan",
// and the clash page read again afterwards.
#include "ui/pages/RepairDialog.h"
#include "schedule/TermClashes.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/pages/ClashPage.h"
#include "ui/pages/ClassPage.h"
#include "ui/pages/HistoryPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using namespace kidora;
using namespace kidora::test;

namespace {

// Keeps processing events in 20 ms slices until the dialog stops solving, or until 30 seconds have
// passed. The solver runs off the user-interface thread, so its result only arrives through the
// event loop.
void waitUntilSolved(const RepairDialog &dialog)
{
    QDeadlineTimer deadline(30000);
    while (dialog.solving() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(dialog.solving());
}

// Counts the clashes of the hard kinds in the fixture's academic year and semester, read straight
// from the database.
int hardClashes(Database &db)
{
    bool ok = false;
    return findTermClashesOfKinds(
        db, fx::kThnAjar, fx::kSmtAjar, hardTermClashKinds(), nullptr, &ok)
        .size();
}

} // namespace

TEST_F(MainWindowFixture, RepairProposalIsAppliedAndTheClashPageEmpties)
{
    open("ZOB", "", "");
    window->pageAction("Cek Bentrok")->trigger();
    ClashPage *page = window->clashPage();
    QPushButton *button = page->repairButton();
    EXPECT_EQ(button->accessibleName(), "Usulkan Perbaikan");
    EXPECT_TRUE(button->text().contains("&P"));
    ASSERT_GT(hardClashes(db.db()), 0);

    // Connecting applied to refresh is what rebuilds the clash tree after the repair is applied.
    // Without it, the tree would keep showing the old counts.
    RepairDialog dialog(dm, *lookup, page->scope(), window.get());
    QObject::connect(&dialog, &RepairDialog::applied, page, &ClashPage::refresh);
    ASSERT_TRUE(dialog.start());
    // Right after start, the dialog is either still solving or already holds a proposal with
    // something to do.
    EXPECT_TRUE(
        dialog.solving() || dialog.proposal().outcome != repair::Proposal::Outcome::NothingToDo);
    waitUntilSolved(dialog);
    ASSERT_EQ(dialog.proposal().outcome, repair::Proposal::Outcome::Optimal);
    QTreeWidget *list = dialog.list();
    // The list has one row per proposed move. Column 2 holds where the class goes, as text with "
    // jam ", and column 4 holds why.
    ASSERT_EQ(list->topLevelItemCount(), dialog.proposal().moves.size());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Checked);
        EXPECT_TRUE(list->topLevelItem(i)->text(2).contains(" jam ")); // where to
        EXPECT_FALSE(list->topLevelItem(i)->text(4).isEmpty()); // why
    }
    EXPECT_TRUE(dialog.applyButton()->isEnabled());
    // On failure, every prompter text is printed, so the refusal or error that stopped the repair
    // shows up in the output.
    ASSERT_TRUE(dialog.applyTicked()) << db.prompter().texts().join(" | ").toStdString();
    EXPECT_EQ(hardClashes(db.db()), 0);
    QTreeWidget *tree = page->tree();
    // After the refresh, each clash group (rooms, lecturers and study groups) shows zero.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "RUANGAN (0)");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "DOSEN (0)");
    EXPECT_EQ(tree->topLevelItem(2)->text(0), "ROMBEL (0)");
}

// A class whose tick is taken away keeps its place in the next proposal.
TEST_F(MainWindowFixture, RepairProposalAgainKeepsUntickedClassesInPlace)
{
    open("ZOB", "", "");
    window->pageAction("Cek Bentrok")->trigger();
    RepairDialog dialog(dm, *lookup, window->clashPage()->scope(), window.get());
    ASSERT_TRUE(dialog.start());
    waitUntilSolved(dialog);
    ASSERT_GT(dialog.list()->topLevelItemCount(), 0);
    QTreeWidgetItem *first = dialog.list()->topLevelItem(0);
    // Column 0 holds the class code, which is compared below with each move's code.
    const QString kept = first->text(0);
    first->setCheckState(0, Qt::Unchecked);
    QPushButton *again = nullptr;
    // The "propose again" button is found by its label, "&" mnemonic included.
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == "Usulkan U&lang") again = b;
    ASSERT_NE(again, nullptr);
    again->click();
    waitUntilSolved(dialog);
    // The unticked class must not appear in any move of the new proposal.
    for (const repair::Move &m : dialog.proposal().moves)
        EXPECT_NE(m.code, kept);
}

// An applied repair appears in the term's history; "Batalkan Perbaikan" on
// one of its rows puts every class of it back, and the clashes with them.
TEST_F(MainWindowFixture, RepairIsUndoneAsOneUnitFromTheHistory)
{
    open("ZOB", "", "");
    window->pageAction("Cek Bentrok")->trigger();
    // The hard clash count before the repair, which undoing it must bring back exactly.
    const int before = hardClashes(db.db());
    RepairDialog dialog(dm, *lookup, window->clashPage()->scope(), window.get());
    ASSERT_TRUE(dialog.start());
    waitUntilSolved(dialog);
    ASSERT_TRUE(dialog.applyTicked()) << db.prompter().texts().join(" | ").toStdString();
    ASSERT_EQ(hardClashes(db.db()), 0);

    HistoryPanel *history = window->classPage()->historyPanel();
    // The history is widened to the whole term, so it lists the repair's rows whatever class is in
    // focus. It must hold at least one row per move.
    history->wholeTerm()->setChecked(true);
    history->refresh();
    ASSERT_GE(history->list()->count(), dialog.proposal().moves.size());
    history->list()->setCurrentRow(0);
    EXPECT_TRUE(history->undoBatchButton()->isEnabled());
    EXPECT_EQ(history->undoBatchButton()->text(), "Batalkan &Perbaikan");
    // Queues a "yes" for the confirmation the undo asks for. Without it, the recording prompter's
    // answer decides whether the undo goes ahead.
    db.prompter().answers.enqueue(true);
    ASSERT_TRUE(history->undoChosenBatch()) << db.prompter().texts().join(" | ").toStdString();
    EXPECT_EQ(hardClashes(db.db()), before);
}

// A faculty's user: only classes of the faculty's scope move, and only into
// rooms of the user's room list.
TEST_F(MainWindowFixture, RepairOfAFacultyUserMovesOnlyItsClassesIntoItsRooms)
{
    open(fx::kFaculty, fx::kFaculty, "");
    window->pageAction("Cek Bentrok")->trigger();
    const ClashScope scope = window->clashPage()->scope();
    // A faculty user's scope names its classes instead of covering every class.
    ASSERT_FALSE(scope.everyClass);
    RepairDialog dialog(dm, *lookup, scope, window.get());
    ASSERT_TRUE(dialog.start());
    waitUntilSolved(dialog);
    ASSERT_FALSE(dialog.proposal().moves.isEmpty());
    for (const repair::Move &m : dialog.proposal().moves) {
        EXPECT_TRUE(scope.classes.contains(m.code)) << m.code.toStdString();
        // A move that keeps its room is exempt. Any new room must be a row of the user's room list
        // in lookup.
        if (m.to.room != m.from.room) {
            EXPECT_GE(lookup->qryRuang.findRow({ "KODERUANG" }, { m.to.room }), 0)
                << m.to.room.toStdString();
        }
    }
}

// Every button and labelled control of the dialog answers to its own Alt key
// (a letter shared by two only moves the focus between them).
TEST_F(MainWindowFixture, RepairDialogButtonsHaveDistinctMnemonics)
{
    open("ZOB", "", "");
    window->pageAction("Cek Bentrok")->trigger();
    RepairDialog dialog(dm, *lookup, window->clashPage()->scope(), window.get());
    // Collects the letter after the first "&" of every push button, and of every label that has a
    // buddy. Each push button is expected to carry one; labels without a buddy are skipped.
    const auto mnemonics = [&] {
        QStringList letters;
        for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
            const int at = b->text().indexOf('&');
            EXPECT_GE(at, 0) << b->text().toStdString();
            if (at >= 0) letters << b->text().mid(at + 1, 1).toLower();
        }
        for (QLabel *l : dialog.findChildren<QLabel *>()) {
            const int at = l->text().indexOf('&');
            if (l->buddy() && at >= 0) letters << l->text().mid(at + 1, 1).toLower();
        }
        return letters;
    };
    ASSERT_TRUE(dialog.start());
    QStringList letters = mnemonics();
    // A set smaller than the list means two controls share a letter. The check runs while solving
    // and again once solved, since the dialog's buttons are checked in both states.
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size())
        << letters.join(" ").toStdString();
    waitUntilSolved(dialog);
    letters = mnemonics();
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size())
        << letters.join(" ").toStdString();
}
