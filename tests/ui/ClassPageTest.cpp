/*
 * Drives the class page of the real main window the way a user does, through its actions, form
 * fields, side panels and dialogs, and checks each result twice: in the page's dataset
 * dm.qryKelas, and in the database itself through plain COUNT queries. Every test starts from a
 * window opened for fx::kFaculty. Tests that need another login, such as another programme or a
 * read-only user, reset the window and lookup and open again. Questions the page asks are answered
 * through db.prompter(), so the answer is queued before the action that asks it, and the recorded
 * texts are printed when a check fails.
 */
#include "ui/pages/ClassPage.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassLifeCycle.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/AddPstShareDialog.h"
#include "ui/pages/ChangeNotice.h"
#include "ui/pages/ClassForm.h"
#include "ui/pages/ConflictPanel.h"
#include "ui/pages/HistoryPanel.h"
#include "ui/ribbon/StatusPanels.h"
#include "ui/roomgrid/ClassRoomGrid.h"
#include "ui/roomgrid/RoomTimetableGrid.h"
#include "ui/widgets/LookupCombo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCompleter>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace kidora;
using namespace kidora::test;

namespace {

// The class page of the real window, driven as a user does.
struct ClassPageTest : MainWindowFixture
{
    // page and form belong to the window opened here, so a test that reopens the window must fetch
    // them again before using them.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        open(fx::kFaculty, fx::kFaculty, "");
        page = window->classPage();
        form = page->form();
    }
    // Chooses the item of a lookup whose text contains the given part, as a
    // user picking it from the list does.
    void choose(LookupCombo *combo, const QString &part)
    {
        // The first item whose text contains part is taken. A failing ASSERT in a void helper
        // returns only from the helper, so the calling test carries on.
        const int index = combo->findText(part, Qt::MatchContains);
        ASSERT_GE(index, 0) << part.toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt keeps for user choices, so the
        // signal is emitted by hand to run the page's reaction to a pick.
        emit combo->activated(index);
    }
    int count(const QString &sql)
    {
        // Each call uses its own QueryDataSet on the test database and reads the first cell as an
        // int. EXPECT is used because gtest's ASSERT cannot sit in a function that returns a
        // value.
        QueryDataSet q(&db.db(), "count");
        EXPECT_TRUE(OpenSQL(q, Statement(sql)));
        return q.valueAt(0, 0).toInt();
    }
    ClassPage *page = nullptr;
    ClassForm *form = nullptr;
};

} // namespace

TEST_F(ClassPageTest, InsertAClassByTypingAndChoosingAndStoreIt)
{
    const int before = count("SELECT COUNT(*) FROM KELAS");
    page->action("Tambah")->trigger();
    ASSERT_EQ(dm.qryKelas.state(), QueryDataSet::State::Insert);
    choose(form->lookup("KODEPST"), fx::kProgramme);
    choose(form->lookup("KODEMK"), fx::kCourse);
    // The period count comes from the chosen course's text, before any day or hour is picked.
    EXPECT_EQ(form->periods(), 3); // "3 sks (" in the course text
    choose(form->lookup("KODEDSN"), "1006");
    // The room-code label is found by object name; it must show the key of the room chosen below.
    auto *roomCode = page->findChild<QLabel *>("lblKodeRuang");
    ASSERT_TRUE(roomCode);
    choose(form->lookup("KODERUANG"), fx::kRoomDash);
    EXPECT_EQ(
        roomCode->text(), form->lookup("KODERUANG")->key()); // names the room the grid now shows
    EXPECT_EQ(page->roomGrid()->grid()->roomCode(), form->lookup("KODERUANG")->key());
    choose(form->lookup("KODEHR"), "Jumat");
    choose(form->lookup("JAM1"), "13:00");
    EXPECT_FALSE(form->lookup("JAM2")->shownText().isEmpty()); // end period follows
    QTest::keyClicks(form->textField("NAMAKELAS"), "z");
    // Typed names are upper-cased on the way in, so "z" reaches the field as "Z".
    EXPECT_EQ(form->textField("NAMAKELAS")->text(), "Z");
    QTest::keyClicks(form->textField("TAHUNMSK"), "2024");
    // The share choice is set directly so the store is not held up by it.
    form->setShareChoice(ClassForm::Share::NotShared);
    page->action("Simpan")->trigger();
    // A store that fails leaves the dataset in Insert; the prompter's texts show why.
    EXPECT_EQ(dm.qryKelas.state(), QueryDataSet::State::Browse)
        << db.prompter().texts().join(" | ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM KELAS"), before + 1);
    const QString code = dm.qryKelas.text("KODEKLS");
    EXPECT_TRUE(code.startsWith("241"));
    EXPECT_EQ(roomCode->text(), dm.qryKelas.text("KODERUANG")); // still named after the store
    // Day "Jumat" was picked, and the query expects it stored as '5'. A 3-period course starting
    // at period n covers n, n+1 and n+2, so JAM2 must equal JAM1 + 2.
    EXPECT_EQ(
        count(QString("SELECT COUNT(*) FROM KELAS WHERE KODEKLS = '%1' AND NAMAKELAS = 'Z' AND "
                      "KODEHR = '5' AND CAST(JAM2 AS INTEGER) = CAST(JAM1 AS INTEGER) + 2 AND "
                      "KODEDSN = '1006' AND BUATUSER = 'TESTER'")
                  .arg(code)),
        1);
}

TEST_F(ClassPageTest, EditThenCancelRestoresTheRow)
{
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    const QString name = dm.qryKelas.text("NAMAKELAS");
    page->action("Edit")->trigger();
    ASSERT_EQ(dm.qryKelas.state(), QueryDataSet::State::Edit);
    // Everything is selected first so the typing replaces the name instead of adding to it.
    form->textField("NAMAKELAS")->selectAll();
    QTest::keyClicks(form->textField("NAMAKELAS"), "qq");
    // The upper-cased text reaches the dataset straight away, while the row is still in Edit.
    EXPECT_EQ(dm.qryKelas.text("NAMAKELAS"), "QQ");
    // Typed changes are dropped only after the user agrees: No keeps them ...
    db.prompter().answers.enqueue(false);
    page->action("Batal")->trigger();
    // Exactly one question must be asked, and it must be the discard question.
    EXPECT_EQ(db.prompter().texts(), QStringList { ClassLifeCycle::discardQuestion() });
    EXPECT_EQ(dm.qryKelas.state(), QueryDataSet::State::Edit);
    EXPECT_EQ(form->textField("NAMAKELAS")->text(), "QQ");
    // ... Yes drops them.
    db.prompter().answers.enqueue(true);
    page->action("Batal")->trigger();
    EXPECT_EQ(dm.qryKelas.text("NAMAKELAS"), name);
    EXPECT_EQ(form->textField("NAMAKELAS")->text(), name);
}

TEST_F(ClassPageTest, TypingIntoABrowsedRowChangesNothingWithoutAutoEdit)
{
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    const QString name = dm.qryKelas.text("NAMAKELAS");
    QTest::keyClicks(form->textField("NAMAKELAS"), "X");
    // In Browse without Auto Edit, a key press starts no edit, and the field keeps showing the
    // stored name.
    EXPECT_EQ(dm.qryKelas.state(), QueryDataSet::State::Browse);
    EXPECT_EQ(form->textField("NAMAKELAS")->text(), name);
}

TEST_F(ClassPageTest, DeleteAsksAndObeysTheAnswer)
{
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashOther));
    db.prompter().answers.enqueue(false);
    page->action("Hapus")->trigger();
    EXPECT_EQ(
        count(QString("SELECT COUNT(*) FROM KELAS WHERE KODEKLS = '%1'").arg(fx::kRoomClashOther)),
        1);
    ASSERT_EQ(db.prompter().messages.size(), 1);
    // The question opens with "HAPUS KIDORA ?" followed by two carriage returns (QChar 13).
    EXPECT_TRUE(db.prompter().messages[0].text.startsWith(
        QString("HAPUS KIDORA ?") + QChar(13) + QChar(13)));
    db.prompter().answers.enqueue(true);
    page->action("Hapus")->trigger();
    EXPECT_EQ(
        count(QString("SELECT COUNT(*) FROM KELAS WHERE KODEKLS = '%1'").arg(fx::kRoomClashOther)),
        0);
}

TEST_F(ClassPageTest, SharedProgrammesAddedThroughTheDialogAndRemovedAll)
{
    // The window is rebuilt under a login that can see fx::kSharedClass.
    window.reset();
    lookup.reset();
    open("ZOB", "", "ZOB");
    page = window->classPage();
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kSharedClass));
    const QString sql
        = QString("SELECT COUNT(*) FROM KELASPST WHERE KODEKLS = '%1'").arg(fx::kSharedClass);
    const int before = count(sql);
    // The dialog lists S1 programmes of every faculty; tick two, "Tambah".
    page->choosePrograms = [this](QStringList *chosen) {
        TfrmAddPstShare dialog(dm);
        EXPECT_GT(dialog.cxCheckListBox1->count(), 0);
        for (int i = 0; i < dialog.cxCheckListBox1->count(); ++i)
            EXPECT_TRUE(dialog.cxCheckListBox1->item(i)->text().endsWith(" - S1"));
        int ticked = 0;
        for (int i = 0; i < dialog.cxCheckListBox1->count() && ticked < 2; ++i) {
            const QString code = dialog.cxCheckListBox1->item(i)->data(Qt::UserRole).toString();
            if (code == fx::kConcentrationProgramme || code == fx::kOtherProgramme)
                continue; // already shared
            dialog.cxCheckListBox1->item(i)->setCheckState(Qt::Checked);
            ++ticked;
        }
        dialog.findChildren<QPushButton *>().first()->click(); // "Tambah"
        *chosen = dialog.chosen();
        return dialog.result() == QDialog::Accepted;
    };
    page->shareAddButton()->click();
    // Two new shared rows must be in both the table and the page's dataset.
    EXPECT_EQ(count(sql), before + 2) << db.prompter().texts().join(" | ").toStdString();
    EXPECT_EQ(dm.qryKelasPst.rowCount(), before + 2);

    // "Hapus Semua" answered No keeps every row; Yes removes them all.
    db.prompter().clear();
    db.prompter().answers.enqueue(false);
    page->shareRemoveAllButton()->click();
    EXPECT_EQ(db.prompter().texts(), QStringList { "Hapus semua prodi share?" });
    EXPECT_EQ(count(sql), before + 2);
    db.prompter().answers.enqueue(true);
    page->shareRemoveAllButton()->click();
    // Yes removes every share row of the class, including those there before the test, so the
    // count drops to 0 and not back to before.
    EXPECT_EQ(count(sql), 0);
    EXPECT_EQ(dm.qryKelasPst.rowCount(), 0);
}

TEST_F(ClassPageTest, NoConcentrationShowsAsTheListsNoneEntry)
{
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashOther));
    // A class with no concentration stores "-", and the lookup shows its entry " - ".
    ASSERT_EQ(dm.qryKelas.text("KODEPSTK"), "-");
    EXPECT_EQ(form->lookup("KODEPSTK")->shownText(), " - ");
}

TEST_F(ClassPageTest, ReadOnlyUserCannotChangeAClassByTypingOrInTheGrid)
{
    window.reset();
    lookup.reset();
    // The fourth argument opens the window for a read-only user.
    open(fx::kFaculty, fx::kFaculty, "", true);
    page = window->classPage();
    form = page->form();
    QCheckBox *autoEdit = nullptr;
    for (QCheckBox *box : page->findChildren<QCheckBox *>())
        if (box->text() == QLatin1String("Auto Edit")) autoEdit = box;
    ASSERT_NE(autoEdit, nullptr);
    // The "Auto Edit" box is found by its caption and must be disabled for this user.
    EXPECT_FALSE(autoEdit->isEnabled());
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashOther));
    const QString before = dm.qryKelas.text("NAMAKELAS");
    // Even with Auto Edit switched on behind the box's back, typing starts no edit.
    form->setAutoEdit(true);
    form->textField("NAMAKELAS")->setFocus();
    QTest::keyClicks(form->textField("NAMAKELAS"), "X");
    EXPECT_EQ(dm.qryKelas.state(), QueryDataSet::State::Browse);
    EXPECT_EQ(form->textField("NAMAKELAS")->text(), before);
    // In-grid editing through the model is refused the same way.
    EXPECT_FALSE(dm.qryKelas.edit());
    // The stored name must be unchanged.
    EXPECT_EQ(count(QString("SELECT COUNT(*) FROM KELAS WHERE KODEKLS = '%1' AND NAMAKELAS = '%2'")
                        .arg(fx::kRoomClashOther, before)),
        1);
}

TEST_F(ClassPageTest, RoomLookupListsSixCaptionedColumnsWithTheCapacity)
{
    LookupCombo *ruang = form->lookup("KODERUANG");
    const QStringList captions { "Kode", "Nama", "Kap.", "Gedung", "Lantai", "Keterangan" };
    EXPECT_EQ(ruang->columnCaptions(), captions);
    QAbstractItemModel *list = ruang->view()->model();
    ASSERT_EQ(list->columnCount(), 6);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(list->headerData(c, Qt::Horizontal).toString(), captions[c]);
    const int row = ruang->findData(QString(fx::kRoomDash));
    ASSERT_GE(row, 0);
    QueryDataSet q(&db.db(), "room");
    // The expected cells come from the RUANGAN row for TAHUN '2023'. KAPASITAS is matched to
    // column 2 ("Kap."), KODELOKASI to column 3 ("Gedung") and LANTAI to column 4 ("Lantai").
    ASSERT_TRUE(OpenSQL(q,
        Statement("SELECT KAPASITAS, KODELOKASI, LANTAI FROM RUANGAN WHERE KODERUANG = :K "
                  "AND TAHUN = '2023'")
            .bind("K", QString(fx::kRoomDash))));
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(list->index(row, 0).data().toString(), QString(fx::kRoomDash));
    EXPECT_EQ(list->index(row, 2).data().toString(), q.valueAt(0, 0).toString());
    EXPECT_EQ(list->index(row, 3).data().toString(), q.valueAt(0, 1).toString());
    EXPECT_EQ(list->index(row, 4).data().toString(), q.valueAt(0, 2).toString());
    // The box still names the room in full, and typing a part of its name finds it.
    const QString shown = ruang->itemText(row);
    EXPECT_TRUE(shown.startsWith(QString(fx::kRoomDash) + " - ")) << shown.toStdString();
    // section(" - ", 1, 1) keeps the piece after the first " - "; for "R1 - Lab A" that is "Lab
    // A". The completer must find the room from its name alone.
    ruang->completer()->setCompletionPrefix(shown.section(" - ", 1, 1));
    EXPECT_GE(ruang->completer()->completionCount(), 1);
}

TEST_F(ClassPageTest, LongNameFieldsTakeTheWidthTheWindowGains)
{
    // Widths are measured at 1200 and then at 1600 pixels wide; processEvents lets the layout
    // settle after each resize.
    window->resize(1200, 800);
    QCoreApplication::processEvents();
    const int courseBefore = form->lookup("KODEMK")->width(),
              roomBefore = form->lookup("KODERUANG")->width();
    window->resize(1600, 800);
    QCoreApplication::processEvents();
    const int formGrowth = form->lookup("KODEMK")->width() - courseBefore;
    // Nearly all the form's extra width goes to the long-name fields, none to
    // the short values on the right.
    EXPECT_GT(formGrowth, 0);
    // The room field must grow at least as much as the course field. The name field must stay
    // within its maximum width and under half the course field's width.
    EXPECT_GE(form->lookup("KODERUANG")->width() - roomBefore, formGrowth);
    EXPECT_LE(form->textField("NAMAKELAS")->width(), form->textField("NAMAKELAS")->maximumWidth());
    EXPECT_GT(form->lookup("KODEMK")->width(), 2 * form->textField("NAMAKELAS")->width());
}

// The "Bentrok" side page lists the conflicts of the row as typed, and a free
// room chosen from the finder clears them; a read-only user gets offers but
// cannot apply them.
TEST_F(ClassPageTest, ConflictPanelFollowsTypingAndAFreeRoomMendsTheClash)
{
    ConflictPanel *panel = page->conflictPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    // refreshNow fills the list at once, without waiting for the pause that typing uses.
    panel->refreshNow();
    ASSERT_EQ(panel->conflictList()->count(), 1);
    EXPECT_TRUE(
        panel->conflictList()->item(0)->text().startsWith(QString("Ruang: ") + fx::kRoomClashOther))
        << panel->conflictList()->item(0)->text().toStdString();

    // Moving the class to a free day clears the list once the pause is over
    // (the list follows typing while its side page is shown).
    qobject_cast<QTabWidget *>(panel->parentWidget()->parentWidget())->setCurrentWidget(panel);
    ASSERT_TRUE(dm.qryKelas.edit());
    ASSERT_TRUE(dm.qryKelas.setValue("KODEHR", "7"));
    // QTRY_COMPARE polls until the pause after the change has passed and the list has been
    // rebuilt.
    QTRY_COMPARE(panel->conflictList()->item(0)->text(), QString("Tidak ada bentrok"));
    dm.qryKelas.cancel();

    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    panel->freeRoomsButton()->click();
    ASSERT_GT(panel->offerList()->count(), 0);
    QListWidgetItem *offer = panel->offerList()->item(0);
    // Applying an offer only edits the row: it stays in Edit, has a new room and shows no conflict
    // until post() stores it.
    ASSERT_TRUE(panel->applyOffer(offer));
    EXPECT_EQ(dm.qryKelas.state(), QueryDataSet::State::Edit);
    // The new room must differ from fx::kRoom.
    EXPECT_NE(dm.qryKelas.text("KODERUANG"), fx::kRoom);
    EXPECT_EQ(panel->conflictList()->item(0)->text(), "Tidak ada bentrok");
    EXPECT_TRUE(dm.qryKelas.post()) << db.prompter().texts().join(" | ").toStdString();
    EXPECT_EQ(count(QString("SELECT COUNT(*) FROM KELAS WHERE KODEKLS = '%1' AND KODERUANG = '%2'")
                        .arg(fx::kRoomClashClass, dm.qryKelas.text("KODERUANG"))),
        1);
}

TEST_F(ClassPageTest, AReadOnlyUserCannotApplyAnOffer)
{
    window.reset();
    lookup.reset();
    open(fx::kFaculty, fx::kFaculty, "", true);
    ConflictPanel *panel = window->classPage()->conflictPanel();
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    panel->freeSlotsButton()->click();
    ASSERT_GT(panel->offerList()->count(), 0);
    // The read-only user still gets offers, but applying one is refused and the row stays in
    // Browse.
    EXPECT_FALSE(panel->applyOffer(panel->offerList()->item(0)));
    EXPECT_EQ(dm.qryKelas.state(), QueryDataSet::State::Browse);
}

// "Riwayat" lists the class's changes and undoes one through the store; the
// undo is offered only where the edit rule lets the user change classes.
TEST_F(ClassPageTest, HistoryPanelShowsAndUndoesAChange)
{
    HistoryPanel *history = page->historyPanel();
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", "2410000013"));
    ASSERT_TRUE(dm.qryKelas.edit());
    ASSERT_TRUE(dm.qryKelas.setValue("KET", "Lab"));
    // Posting this edit is what writes the history entry listed below.
    ASSERT_TRUE(dm.qryKelas.post()) << db.prompter().texts().join(" | ").toStdString();
    history->refresh();
    ASSERT_EQ(history->list()->count(), 1);
    // The old KET was empty, so the entry shows nothing before the arrow.
    EXPECT_TRUE(history->list()->item(0)->text().contains("KET:  → Lab"))
        << history->list()->item(0)->text().toStdString();
    EXPECT_FALSE(history->undoButton()->isHidden());
    history->list()->setCurrentRow(0);
    ASSERT_TRUE(history->undoChosen()) << db.prompter().texts().join(" | ").toStdString();
    // Undo writes the old value back through the store, so KET is NULL again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KELAS WHERE KODEKLS = '2410000013' AND KET IS NULL"), 1);
    // The undo itself is recorded, which makes two entries.
    EXPECT_EQ(history->list()->count(), 2);
}

TEST_F(ClassPageTest, AReadOnlyUserSeesTheHistoryButNoUndo)
{
    window.reset();
    lookup.reset();
    open(fx::kFaculty, fx::kFaculty, "", true);
    EXPECT_TRUE(window->classPage()->historyPanel()->undoButton()->isHidden());
}

// Another workstation's change shows as a bar over the list; Refresh rereads
// the list and stays on the current class.
TEST_F(ClassPageTest, OtherWorkstationsChangesShowAsABarAndRefreshKeepsTheRow)
{
    ChangeNotice *notice = page->changeNotice();
    // refresh sets the baseline that later checks compare against, so the first check finds no
    // changes.
    ASSERT_TRUE(dm.qryKelas.refresh());
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashOther));
    notice->check();
    EXPECT_TRUE(notice->isHidden());
    QueryDataSet run(&db.db(), "run");
    // A history row from another computer and session stands for a change made elsewhere.
    ASSERT_TRUE(ExecSQL(dm.SQLGenU,
        Statement(
            "INSERT INTO KELASHIST (KODEKLS, THNAJAR, SMTAJAR, WAKTU, USERID, KOMPUTER, SESI, "
            "JENIS, "
            "PERUBAHAN) VALUES (?, ?, ?, GETDATE(), 'ADMIN', 'lain', 'sesi-lain', 'UBAH', '[]')")
            .add(fx::kRoomClashClass)
            .add(fx::kThnAjar)
            .add(fx::kSmtAjar)));
    notice->check();
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->text(), "1 kelas diubah di komputer lain");
    // While a row is typed, Refresh waits.
    ASSERT_TRUE(dm.qryKelas.edit());
    // Refresh is disabled while the row is in Edit and enabled again once the edit is cancelled.
    EXPECT_FALSE(notice->refreshButton()->isEnabled());
    dm.qryKelas.cancel();
    EXPECT_TRUE(notice->refreshButton()->isEnabled());
    notice->refreshButton()->click();
    EXPECT_TRUE(notice->isHidden());
    // After the reread the cursor is still on the class that was current before.
    EXPECT_EQ(dm.qryKelas.text("KODEKLS"), fx::kRoomClashOther);
}

// With the history table gone the background check opens no box: it logs the
// statement, says so quietly in the status bar, and the next check tries
// again; once the table is back the note goes and changes show again.
TEST_F(ClassPageTest, AFailingBackgroundCheckOpensNoBoxAndTriesAgain)
{
    ChangeNotice *notice = page->changeNotice();
    StatusPanels *status = window->statusPanels();
    ASSERT_TRUE(dm.qryKelas.refresh());
    db.prompter().clear();
    // Renaming the history table makes every statement on it fail.
    db.exec("ALTER TABLE KELASHIST RENAME TO KELASHIST_HILANG");
    notice->check(); // the count of changes fails
    EXPECT_EQ(status->currentMessage(), ChangeNotice::failedNote());
    // The dataset's own refresh still succeeds; only the baseline read on the history table fails.
    ASSERT_TRUE(dm.qryKelas.refresh()); // the baseline of the list fails
    for (int i = 0; i < 3; ++i)
        notice->check(); // and again at every check
    // None of the failed checks may open a box, and the notice must stay hidden.
    EXPECT_TRUE(db.prompter().messages.isEmpty()) << db.prompter().texts().join('|').toStdString();
    EXPECT_TRUE(notice->isHidden());
    EXPECT_EQ(status->currentMessage(), ChangeNotice::failedNote());
    QFile log(db.errorLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // The log must hold the failing statement and the school year it was run for.
    EXPECT_TRUE(logged.contains("FROM KELASHIST")) << logged.toStdString();
    EXPECT_TRUE(logged.contains(fx::kThnAjar)) << logged.toStdString();

    db.exec("ALTER TABLE KELASHIST_HILANG RENAME TO KELASHIST");
    // With the table back, the next check reads the baseline again and clears the status note.
    // Only after that can a new change be counted.
    notice->check(); // reads the baseline again
    EXPECT_TRUE(status->currentMessage().isEmpty());
    ASSERT_TRUE(ExecSQL(dm.SQLGenU,
        Statement("INSERT INTO KELASHIST (KODEKLS, THNAJAR, SMTAJAR, WAKTU, USERID, KOMPUTER, "
                  "SESI, JENIS, PERUBAHAN) VALUES (?, ?, ?, GETDATE(), 'ADMIN', 'lain', "
                  "'sesi-lain', 'UBAH', '[]')")
            .add(fx::kRoomClashClass)
            .add(fx::kThnAjar)
            .add(fx::kSmtAjar)));
    notice->check();
    // The change inserted after the baseline read is reported, and no box was opened at any point.
    EXPECT_EQ(notice->text(), "1 kelas diubah di komputer lain");
    EXPECT_TRUE(db.prompter().messages.isEmpty()) << db.prompter().texts().join('|').toStdString();
}
