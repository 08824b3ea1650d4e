// "Salin Jadwal...": the ribbon action, the dialog driven as a user does it,
// and "Batalkan Salin" in the history panel.

#include "tests/ui/MainWindowFixture.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassEditRule.h"
#include "ui/RollForwardDialog.h"
#include "ui/pages/ClassPage.h"
#include "ui/pages/HistoryPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kidora;
using namespace kidora::test;

namespace {

// Drives the "Salin Jadwal" dialog and the history panel against the fixture's database; count()
// and action() read the results back.
struct RollForwardDialogTest : MainWindowFixture
{
    int count(const QString &sql)
    {
        QueryDataSet q(&db.db(), QStringLiteral("count"));
        EXPECT_TRUE(OpenSQL(q, Statement(sql)));
        // The query must name its count column N; only row 0 is read.
        return q.valueAt(0, QStringLiteral("N")).toInt();
    }
    QAction *action() const
    {
        // Found by object name among the window's children; null when absent, which the tests
        // assert against.
        for (QAction *a : window->findChildren<QAction *>())
            if (a->objectName() == QLatin1String("actSalinJadwal")) return a;
        return nullptr;
    }
    // Terms newest first; the dialog's default source is the term a year before the target, taken
    // from this list.
    const QStringList terms { "2025/2026-1", fx::kTermText, "2023/2024-1" };
};

} // namespace

TEST_F(RollForwardDialogTest, PreviewThenWriteAsAUserDoes)
{
    open("ZOB", "", "ZOB");
    ASSERT_NE(action(), nullptr);
    EXPECT_EQ(action()->text(), "Salin Jadwal...");
    EXPECT_TRUE(action()->isEnabled());

    // Target 2025/2026-1, so the default source is fx::kTermText, the 2024/2025-1 term named in
    // the preview text below.
    RollForwardDialog dialog(dm, terms, "2025/2026-1", window.get());
    EXPECT_EQ(dialog.sourceTerm()->currentText(), fx::kTermText) << "a year before";
    EXPECT_EQ(dialog.targetTerm()->currentText(), "2025/2026-1");
    EXPECT_TRUE(dialog.keepLecturers()->isChecked());
    EXPECT_TRUE(dialog.keepRooms()->isChecked());
    EXPECT_TRUE(dialog.keepSlots()->isChecked());
    EXPECT_FALSE(dialog.keepIntake()->isChecked());
    // Writing needs a preview that matches the options currently chosen.
    EXPECT_FALSE(dialog.writeButton()->isEnabled()) << "only after a preview";

    dialog.previewButton()->click();
    EXPECT_TRUE(dialog.previewText()->toPlainText().startsWith(
        "Dari 2024/2025-1 ke 2025/2026-1: 26 kelas disalin"))
        << dialog.previewText()->toPlainText().toStdString();
    EXPECT_TRUE(dialog.writeButton()->isEnabled());
    // Changing any option after the preview disables Write until a new preview is made.
    dialog.keepRooms()->setChecked(false);
    EXPECT_FALSE(dialog.writeButton()->isEnabled()) << "the preview no longer fits the choice";
    dialog.previewButton()->click();
    dialog.writeButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // With rooms no longer kept, all 26 copied classes have no room.
    EXPECT_EQ(
        count("SELECT COUNT(*) N FROM KELAS WHERE THNAJAR = '2025/2026' AND KODERUANG IS NULL"),
        26);
    EXPECT_EQ(db.prompter().texts().last(), "26 kelas disalin ke 2025/2026-1.");
}

TEST_F(RollForwardDialogTest, AReadOnlyUserGetsNeitherTheActionNorAPreview)
{
    // The fourth argument opens the window for a read-only user.
    open(fx::kFaculty, fx::kFaculty, "", true);
    ASSERT_NE(action(), nullptr);
    EXPECT_FALSE(action()->isEnabled());
    RollForwardDialog dialog(dm, terms, "2025/2026-1", window.get());
    // Instead of a preview, the dialog shows the same refusal that class changes get.
    EXPECT_EQ(dialog.previewText()->toPlainText(), classChangeRefusal());
    EXPECT_FALSE(dialog.previewButton()->isEnabled());
}

// A copy into the term shown appears in its history as "SALIN"; "Batalkan
// Salin" there takes the copy out again.
TEST_F(RollForwardDialogTest, TheHistoryPanelUndoesTheCopy)
{
    open("ZOB", "", "ZOB");
    // With kTermText as target, the source defaults one year back, to 2023/2024-1.
    RollForwardDialog dialog(dm, terms, fx::kTermText, window.get());
    EXPECT_EQ(dialog.sourceTerm()->currentText(), "2023/2024-1");
    ASSERT_TRUE(dialog.preview());
    ASSERT_TRUE(dialog.write()) << db.prompter().texts().join(" | ").toStdString();
    // Classes in the target term after the copy, for comparing after the undo.
    const int classes = count("SELECT COUNT(*) N FROM KELAS WHERE THNAJAR = '2024/2025' AND "
                              "SMTAJAR = '1'");

    HistoryPanel *history = window->classPage()->historyPanel();
    // The history is switched to the whole term before its first row, the copy batch, is read.
    history->wholeTerm()->setChecked(true);
    ASSERT_GE(history->list()->count(), 1);
    EXPECT_TRUE(history->list()->item(0)->text().contains("SALIN"))
        << history->list()->item(0)->text().toStdString();
    history->list()->setCurrentRow(0);
    // On a batch row only the batch undo is offered, not the undo of a single change.
    EXPECT_TRUE(history->undoBatchButton()->isEnabled());
    EXPECT_FALSE(history->undoButton()->isEnabled());
    // Queues the "yes" answer for the confirmation that undoChosenBatch asks for.
    db.prompter().answers.enqueue(true);
    ASSERT_TRUE(history->undoChosenBatch()) << db.prompter().texts().join(" | ").toStdString();
    EXPECT_EQ(db.prompter().texts().last(), "1 kelas salinan dihapus.");
    // The copy added one class, so undoing it brings the count down by one.
    EXPECT_EQ(count("SELECT COUNT(*) N FROM KELAS WHERE THNAJAR = '2024/2025' AND SMTAJAR = '1'"),
        classes - 1);
}
