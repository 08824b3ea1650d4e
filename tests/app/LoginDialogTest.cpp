/*
 * GUI tests of TfrmLogin over LoginFixture's database and users. They check how the dialog looks,
 * a refused and then an accepted login typed and clicked through, the close box acting as Exit,
 * and the DEMO label shown only when the connection settings did not come from a file. showDialog
 * activates the dialog and focuses the name box, so the simulated keys reach it.
 */
#include "app/login/LoginDialog.h"
#include "tests/app/LoginFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kidora;
using namespace kidora::test;

namespace {
struct LoginDialogTest : LoginFixture
{
    void showDialog()
    {
        dialog = std::make_unique<TfrmLogin>(dm);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        dialog->edtName->setFocus();
        // Lets the show and focus take effect before any keys are sent.
        QApplication::processEvents();
    }
    std::unique_ptr<TfrmLogin> dialog;
};
} // namespace

TEST_F(LoginDialogTest, LooksAsExpected)
{
    App().Ver12 = "v01.04.2026";
    showDialog();
    EXPECT_EQ(dialog->cxGroupBox1->text(), "  Kidora ZOB");
    EXPECT_EQ(dialog->lblVersion->text(), "v01.04.2026");
    EXPECT_EQ(dialog->size(), QSize(308, 147));
    EXPECT_EQ(dialog->btnLogin->text(), "&Login");
    EXPECT_EQ(dialog->btnTutup->text(), "&Exit");
    EXPECT_TRUE(dialog->btnLogin->isDefault());
    EXPECT_EQ(dialog->edtPass->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog->btnLogin->isEnabled()); // no user id yet
}

TEST_F(LoginDialogTest, TypingEnterAndClickingARefusedThenAGoodLogin)
{
    showDialog();
    QTest::keyClicks(dialog->edtName, "tfak");
    // Typed lower-case letters come back upper-case.
    EXPECT_EQ(dialog->edtName->text(), "TFAK");
    EXPECT_TRUE(dialog->btnLogin->isEnabled());
    QTest::keyClick(dialog->edtName, Qt::Key_Return); // empty password: on to the password box
    EXPECT_EQ(QApplication::focusWidget(), dialog->edtPass);
    EXPECT_TRUE(dialog->isVisible());

    QTest::keyClicks(dialog->edtPass, "salah");
    QTest::mouseClick(dialog->btnLogin, Qt::LeftButton);
    // A refused login ends this showing with kRetry. The prompter records exactly one message.
    EXPECT_EQ(dialog->result(), TfrmLogin::kRetry);
    EXPECT_EQ(db.prompter().texts(), QStringList { "User/Password yang anda masukkan salah. [4]" });
    EXPECT_EQ(dialog->edtPass->selectedText(), "salah"); // selected for retyping

    // The next showing keeps what was typed; Enter in the password box logs in.
    dialog->show();
    dialog->edtPass->clear();
    QTest::keyClicks(dialog->edtPass, "Fak-Rahasia1");
    QTest::keyClick(dialog->edtPass, Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(User().ActiveUserKode, "TFAK");
}

TEST_F(LoginDialogTest, CloseBoxActsAsExit)
{
    dialog = std::make_unique<TfrmLogin>(dm);
    // The zero-delay timer fires only once showOnce's event loop is running, and closes the dialog
    // from inside it.
    QTimer::singleShot(0, dialog.get(), [this] { dialog->close(); });
    EXPECT_EQ(dialog->showOnce(), LoginResult::Cancel);
}

TEST_F(LoginDialogTest, SaysDemoOnlyOnTheDemoDatabase)
{
    showDialog(); // the test database stands where no settings file was found
    ASSERT_NE(dialog->lblDemo, nullptr);
    EXPECT_EQ(dialog->lblDemo->text(), "DEMO");
    EXPECT_TRUE(dialog->lblDemo->isVisible());

    ConnectionSettings fromFile;
    fromFile.fromFile = true;
    fromFile.sqliteFile = db.file();
    Database configured(fromFile, "configured");
    TdmData configuredDm(configured);
    TfrmLogin configuredDialog(configuredDm);
    // With settings marked as read from a file, no lblDemo child is created at all, even over the
    // same SQLite file.
    EXPECT_EQ(configuredDialog.lblDemo, nullptr);
    EXPECT_EQ(configuredDialog.findChildren<QLabel *>("lblDemo").size(), 0);
}
