/*
 * Tests the programme-picking dialog, built over the small fixture database through a data module,
 * by driving its level boxes, faculty combo, link labels and "Tambah" button as a user would.
 * Helpers read the list back as codes (each item's UserRole data) or as levels (each item's last
 * two characters). The tests check how the level ticks and the faculty narrow the list, how "Pilih
 * semua" and "Hapus semua pilihan" decide what `chosen()` returns after Tambah, and that refilling
 * the list drops every tick. SetUp builds a fresh dialog for each test, and a test that needs a
 * second one replaces `dialog`.
 */
#include "ui/AddPstShareDialog.h"
#include "db/SqlHelpers.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/widgets/LookupCombo.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace kidora;
using namespace kidora::test;

namespace {

// "Tambah Prodi" over the small institution, driven as a user does.
struct AddPstShareDialogTest : ::testing::Test
{
    void SetUp() override
    {
        resetGlobals();
        dialog = std::make_unique<TfrmAddPstShare>(dm);
    }

    QStringList listed() const
    {
        QStringList codes;
        for (int i = 0; i < dialog->cxCheckListBox1->count(); ++i)
            codes << dialog->cxCheckListBox1->item(i)->data(Qt::UserRole).toString();
        return codes;
    }
    QStringList levelsListed() const
    {
        QStringList levels;
        for (int i = 0; i < dialog->cxCheckListBox1->count(); ++i) {
            // The level is the item text's last two characters, so "... S1" gives "S1". Duplicates
            // are dropped and the result is sorted, so comparisons ignore list order.
            const QString level = dialog->cxCheckListBox1->item(i)->text().right(2);
            if (!levels.contains(level)) levels << level;
        }
        levels.sort();
        return levels;
    }
    void clickLevel(const QString &level)
    {
        // A click toggles the box. Clicking a ticked level unticks it, which the first test relies
        // on to reach "no level ticked".
        for (QCheckBox *box : dialog->levelBoxes)
            if (box->text() == level) box->click();
    }
    void chooseFaculty(const QString &fak)
    {
        // The faculty is matched by prefix. `setCurrentIndex` does not emit `activated`, so the
        // signal is emitted by hand, as a user's pick would emit it.
        const int index = dialog->cmbFak->findText(fak, Qt::MatchStartsWith);
        ASSERT_GE(index, 0);
        dialog->cmbFak->setCurrentIndex(index);
        emit dialog->cmbFak->activated(index);
    }
    void clickLink(const QString &accessibleName)
    {
        // Links are found by accessible name rather than by text. `linkActivated` is sent with an
        // empty link, so the dialog must not depend on the link target.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            if (label->accessibleName() == accessibleName) emit label->linkActivated(QString());
    }
    QStringList pressTambah()
    {
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QLatin1String("Tambah")) button->click();
        // Tambah must accept the dialog. The codes are returned even when it does not, so the
        // caller's check still runs.
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        return dialog->chosen();
    }

    SmallFixture db;
    TdmData dm { db.db() };
    std::unique_ptr<TfrmAddPstShare> dialog;
};

} // namespace

TEST_F(AddPstShareDialogTest, LevelsAndFacultyNarrowTheList)
{
    // Opening: S1 programmes of every faculty.
    EXPECT_EQ(levelsListed(), QStringList { "S1" });
    const QStringList s1 = listed();
    ASSERT_GT(s1.size(), 1);

    // No level ticked: every level the statement lets through.
    clickLevel("S1");
    EXPECT_GT(levelsListed().size(), 1);
    const QStringList all = listed();

    // "Fakultas" ticked without a faculty keeps the list ...
    dialog->chkFakultas->click();
    EXPECT_EQ(listed(), all);
    // ... and choosing one narrows it, with no level ticked as well.
    chooseFaculty(QStringLiteral("FPMIPA"));
    EXPECT_TRUE(db.prompter().messages.isEmpty())
        << db.prompter().texts().join(" | ").toStdString();
    const QStringList ofD = listed();
    ASSERT_FALSE(ofD.isEmpty());
    EXPECT_LT(ofD.size(), all.size());
    // In the fixture, FPMIPA's programmes are the codes starting with D.
    for (const QString &code : ofD)
        EXPECT_TRUE(code.startsWith(QLatin1Char('D'))) << code.toStdString();
    // With a level again.
    clickLevel("S1");
    EXPECT_TRUE(db.prompter().messages.isEmpty());
    EXPECT_EQ(levelsListed(), QStringList { "S1" });
}

TEST_F(AddPstShareDialogTest, PilihAndHapusDecideWhatTambahReturns)
{
    clickLink(QStringLiteral("Pilih semua"));
    EXPECT_EQ(pressTambah(), listed());

    // A new dialog, so the ticks from the first press cannot carry over.
    dialog = std::make_unique<TfrmAddPstShare>(dm);
    clickLink(QStringLiteral("Pilih semua"));
    clickLink(QStringLiteral("Hapus semua pilihan"));
    EXPECT_TRUE(pressTambah().isEmpty());
}

TEST_F(AddPstShareDialogTest, RefillingTheListClearsTheTicks)
{
    clickLink(QStringLiteral("Pilih semua"));
    // Ticking S2 refills the list, and the refilled items must all be unchecked, even though
    // "Pilih semua" came first.
    clickLevel("S2");
    for (int i = 0; i < dialog->cxCheckListBox1->count(); ++i)
        EXPECT_EQ(dialog->cxCheckListBox1->item(i)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(pressTambah().isEmpty());
}
