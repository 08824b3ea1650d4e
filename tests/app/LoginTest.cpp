#include "tests/app/LoginFixture.h"

#include <QFile>

using namespace kidora;
using namespace kidora::test;

using Outcome = LoginService::Outcome;

TEST_F(LoginFixture, RefusalsShowTheirNumberFocusAndCount)
{
    const struct {
        const char *id, *password;
        const char *message;
        const char *focusField;
        int failuresAdded;
    } cases[] = {
        { "NOBODY", "x", "User/Password yang anda masukkan salah. [2]", "edtName", 0 },
        { "TOFF", "Off-Rahasia1", "User/Password yang anda masukkan salah. [3]", "edtName", 0 },
        { "TFAK", "fak-rahasia1", "User/Password yang anda masukkan salah. [4]", "edtPass", 1 },
        { "TFAK", "Fak-Rahasia1 ", "User/Password yang anda masukkan salah. [4]", "edtPass", 1 },
    };
    for (const auto &c : cases) {
        db.prompter().clear();
        focus.fields.clear();
        const int before = column(c.id, "JMLSALAH").toInt();
        LoginService service(dm, focus);
        EXPECT_EQ(service.login(c.id, c.password), Outcome::Refused) << c.id;
        EXPECT_EQ(db.prompter().texts(), QStringList{ c.message }) << c.id;
        EXPECT_EQ(focus.fields, QStringList{ c.focusField }) << c.id;
        EXPECT_EQ(column(c.id, "JMLSALAH").toInt(), before + c.failuresAdded) << c.id;
        EXPECT_TRUE(User().ActiveUserKode.isEmpty());
    }
}

TEST_F(LoginFixture, LowerCaseIdWithBlanksFindsTheUserAndFillsTheRecord)
{
    LoginService service(dm, focus);
    ASSERT_EQ(service.login("  tfak ", "Fak-Rahasia1"), Outcome::LoggedIn)
            << db.prompter().texts().join("|").toStdString();
    EXPECT_EQ(User().ActiveUserKode, "TFAK");
    EXPECT_EQ(User().ActiveUserGroup, "D");
    EXPECT_TRUE(User().ActiveUserPass.isEmpty());
    EXPECT_TRUE(User().ActiveUserInTime.isValid());
    EXPECT_EQ(User().ActiveUserSesID, User().ActiveUserInTime.toString("yyyy.MM.dd-HH.mm.ss"));
    EXPECT_EQ(dm.context().KodeFak, "D");
    EXPECT_EQ(dm.context().KodePst, "");
    EXPECT_FALSE(dm.context().NamaFak3.isEmpty());
    // The password never reaches a statement's text or its bound values in clear.
    for (const QString &s : db.statements)
        EXPECT_FALSE(s.contains("Fak-Rahasia1"));
}

TEST_F(LoginFixture, ScopeOfEachGroupForm)
{
    const struct { const char *id, *password, *kodeFak, *kodePst; } cases[] = {
        { "TZOB", "Zob-Rahasia1", "", "ZOB" },
        { "TFAK", "Fak-Rahasia1", "D", "" },
        { "TPST", "Pst-Rahasia1", "D", "X011" },
        { "TOLD", "Old-Rahasia1", "", "X099" },   // no current programme row
    };
    for (const auto &c : cases) {
        dm.context() = TermContext();
        LoginService service(dm, focus);
        ASSERT_EQ(service.login(c.id, c.password), Outcome::LoggedIn) << c.id;
        EXPECT_EQ(dm.context().KodeFak, c.kodeFak) << c.id;
        EXPECT_EQ(dm.context().KodePst, c.kodePst) << c.id;
    }
}

TEST_F(LoginFixture, LegacyPlainTextPasswordIsRehashedAfterOneGoodLogin)
{
    LoginService service(dm, focus);
    EXPECT_EQ(service.login("TLEGACY", "legacy-pass1"), Outcome::Refused);
    EXPECT_EQ(column("TLEGACY", "SANDI").toString(), "Legacy-Pass1");
    ASSERT_EQ(service.login("TLEGACY", "Legacy-Pass1"), Outcome::LoggedIn);
    const QString stored = column("TLEGACY", "SANDI").toString();
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_FALSE(stored.contains("Legacy-Pass1"));
    EXPECT_EQ(service.login("TLEGACY", "Legacy-Pass1"), Outcome::LoggedIn);
    EXPECT_EQ(service.login("TLEGACY", "Legacy-Pass2"), Outcome::Refused);
}

TEST_F(LoginFixture, ThreeWrongPasswordsGiveUpAndCountThree)
{
    ScriptedLogin dialog(dm, focus, ScriptedLogin::Tries{ { "TFAK", "a" }, { "TFAK", "b" }, { "TFAK", "c" }, { "TFAK", "Fak-Rahasia1" } });
    const bool loggedIn = RunLogin(dm, [&](TdmData &) {
        return std::unique_ptr<LoginPrompt>(new ScriptedLoginRef(dialog));
    });
    EXPECT_FALSE(loggedIn);
    EXPECT_EQ(dialog.showings, 3);
    EXPECT_EQ(column("TFAK", "JMLSALAH").toInt(), 3);
}

TEST_F(LoginFixture, InactiveAccountThenGoodLoginSucceedsOnTheSecondShowing)
{
    ScriptedLogin dialog(dm, focus, ScriptedLogin::Tries{ { "TOFF", "Off-Rahasia1" }, { "TFAK", "Fak-Rahasia1" } });
    EXPECT_TRUE(RunLogin(dm, [&](TdmData &) {
        return std::unique_ptr<LoginPrompt>(new ScriptedLoginRef(dialog));
    }));
    EXPECT_EQ(dialog.showings, 2);
    EXPECT_EQ(column("TOFF", "JMLSALAH").toInt(), 0);
    // After the login the paths set for it are cleared again.
    EXPECT_TRUE(App().LogFileNmDir.isEmpty());
    EXPECT_FALSE(App().Tes);
}

TEST_F(LoginFixture, ExitEndsTheLoginAtOnce)
{
    ScriptedLogin dialog(dm, focus, ScriptedLogin::Tries{ { "", "" } });
    EXPECT_FALSE(RunLogin(dm, [&](TdmData &) {
        return std::unique_ptr<LoginPrompt>(new ScriptedLoginRef(dialog));
    }));
    EXPECT_EQ(dialog.showings, 1);
}

TEST_F(LoginFixture, StatementErrorsDuringTheLoginGoToTheLoginLog)
{
    AppInit(App(), User());
    QFile::remove(App().LogFileNmDir);
    db.exec("DROP TABLE ZOB_FAK");
    LoginService service(dm, focus);
    EXPECT_EQ(service.login("TFAK", "Fak-Rahasia1"), Outcome::LoggedIn);
    QFile log(App().LogFileNmDir);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << App().LogFileNmDir.toStdString();
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("FROM LATIHAN.dbo.ZOB_FAK WHERE FAK = :FAK -> "));
    AppDone(App());
}

TEST_F(LoginFixture, FailingUserRowStatementIsNoLoginAttempt)
{
    db.exec("ALTER TABLE USERNAME RENAME TO USERNAME_GONE");
    LoginService service(dm, focus);
    EXPECT_EQ(service.login("TFAK", "x"), Outcome::StatementFailed);
    ASSERT_EQ(db.prompter().messages.size(), 1);
    EXPECT_FALSE(db.prompter().texts().first().contains("[4]"));
}
