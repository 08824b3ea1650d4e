/*
 * Drives the login through LoginService directly and through RunLogin with a scripted dialog, and
 * checks in the fixture's database what each outcome leaves behind. The checks cover the refusal
 * text and its bracketed number, the focused field, the JMLSALAH failure count, the active user
 * record, the data module's session and term context, and the stored SANDI. Statement failures are
 * forced by dropping or renaming tables, or through failOnce, which simulates a lost link once
 * from a statement observer. Each looping case first clears the prompter, focus or context, so its
 * expectations see only its own login.
 */
#include "tests/app/LoginFixture.h"

#include <QFile>

#include <memory>

using namespace kidora;
using namespace kidora::test;

using Outcome = LoginService::Outcome;

// The bracketed number tells the refusals apart: 2 for an unknown id, 3 for the inactive TOFF
// account and 4 for a wrong password. Only a wrong password moves focus to the password field and
// adds one to JMLSALAH, and that includes a password that differs only in case or by a trailing
// blank.
TEST_F(LoginFixture, RefusalsShowTheirNumberFocusAndCount)
{
    const struct
    {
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
        // Cleared per case so the message and focus lists hold only this login's entries.
        db.prompter().clear();
        focus.fields.clear();
        // Read before the login so the later check compares only the change, whatever count the
        // fixture starts with.
        const int before = column(c.id, "JMLSALAH").toInt();
        LoginService service(dm, focus);
        EXPECT_EQ(service.login(c.id, c.password), Outcome::Refused) << c.id;
        EXPECT_EQ(db.prompter().texts(), QStringList { c.message }) << c.id;
        EXPECT_EQ(focus.fields, QStringList { c.focusField }) << c.id;
        EXPECT_EQ(column(c.id, "JMLSALAH").toInt(), before + c.failuresAdded) << c.id;
        // No refusal may leave an active user behind.
        EXPECT_TRUE(User().ActiveUserKode.isEmpty());
    }
}

// The id is matched after trimming blanks and folding to upper case, unlike the password, which
// the refusal cases show must match exactly.
TEST_F(LoginFixture, LowerCaseIdWithBlanksFindsTheUserAndFillsTheRecord)
{
    LoginService service(dm, focus);
    ASSERT_EQ(service.login("  tfak ", "Fak-Rahasia1"), Outcome::LoggedIn)
        << db.prompter().texts().join("|").toStdString();
    EXPECT_EQ(User().ActiveUserKode, "TFAK");
    EXPECT_EQ(User().ActiveUserGroup, "D");
    // The data module's session carries the user from here.
    EXPECT_EQ(dm.session().userCode, "TFAK");
    EXPECT_EQ(dm.session().group, "D");
    // The clear password is not kept in the user record.
    EXPECT_TRUE(User().ActiveUserPass.isEmpty());
    EXPECT_TRUE(User().ActiveUserInTime.isValid());
    // The session id must come from the same timestamp as the login time, formatted as year,
    // month, day, then hour, minute and second.
    EXPECT_EQ(User().ActiveUserSesID, User().ActiveUserInTime.toString("yyyy.MM.dd-HH.mm.ss"));
    // For TFAK the faculty code is set, the programme code stays empty and the faculty's name has
    // been read.
    EXPECT_EQ(dm.context().KodeFak, "D");
    EXPECT_EQ(dm.context().KodePst, "");
    EXPECT_FALSE(dm.context().NamaFak3.isEmpty());
    // The password never reaches a statement's text or its bound values in clear.
    for (const QString &s : db.statements)
        EXPECT_FALSE(s.contains("Fak-Rahasia1"));
}

// TZOB gets only a programme code, TFAK only a faculty, and TPST both, its faculty found from the
// programme. TOLD's programme has no current row, so no faculty is found and KodeFak stays empty
// while KodePst is still set.
TEST_F(LoginFixture, ScopeOfEachGroupForm)
{
    const struct
    {
        const char *id, *password, *kodeFak, *kodePst;
    } cases[] = {
        { "TZOB", "Zob-Rahasia1", "", "ZOB" }, { "TFAK", "Fak-Rahasia1", "D", "" },
        { "TPST", "Pst-Rahasia1", "D", "X011" },
        { "TOLD", "Old-Rahasia1", "", "X099" }, // no current programme row
    };
    for (const auto &c : cases) {
        // Reset so a scope left by the previous case cannot satisfy this one's expectations.
        dm.context() = TermContext();
        LoginService service(dm, focus);
        ASSERT_EQ(service.login(c.id, c.password), Outcome::LoggedIn) << c.id;
        EXPECT_EQ(dm.context().KodeFak, c.kodeFak) << c.id;
        EXPECT_EQ(dm.context().KodePst, c.kodePst) << c.id;
    }
}

// A plain-text SANDI is compared exactly: a wrong case is refused and leaves it untouched. The
// first good login replaces it with a hash that then accepts the same password and refuses
// another.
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

// RunLogin shows the dialog again after each refusal but gives up after three, so the fourth and
// correct try is never shown. Each of the three wrong tries adds one to JMLSALAH.
TEST_F(LoginFixture, ThreeWrongPasswordsGiveUpAndCountThree)
{
    ScriptedLogin dialog(dm, focus,
        ScriptedLogin::Tries {
            { "TFAK", "a" }, { "TFAK", "b" }, { "TFAK", "c" }, { "TFAK", "Fak-Rahasia1" } });
    // Each prompt the factory returns wraps the same ScriptedLogin, so dialog.showings counts the
    // showings across all of them.
    const bool loggedIn = RunLogin(
        dm, [&](TdmData &) { return std::unique_ptr<LoginPrompt>(new ScriptedLoginRef(dialog)); });
    EXPECT_FALSE(loggedIn);
    EXPECT_EQ(dialog.showings, 3);
    EXPECT_EQ(column("TFAK", "JMLSALAH").toInt(), 3);
}

// A refusal for an inactive account neither ends the loop nor counts a failure, so the second try
// logs in.
TEST_F(LoginFixture, InactiveAccountThenGoodLoginSucceedsOnTheSecondShowing)
{
    ScriptedLogin dialog(
        dm, focus, ScriptedLogin::Tries { { "TOFF", "Off-Rahasia1" }, { "TFAK", "Fak-Rahasia1" } });
    EXPECT_TRUE(RunLogin(
        dm, [&](TdmData &) { return std::unique_ptr<LoginPrompt>(new ScriptedLoginRef(dialog)); }));
    EXPECT_EQ(dialog.showings, 2);
    EXPECT_EQ(column("TOFF", "JMLSALAH").toInt(), 0);
    // After the login the paths set for it are cleared again.
    EXPECT_TRUE(App().LogFileNmDir.isEmpty());
    EXPECT_FALSE(App().Tes);
}

TEST_F(LoginFixture, ExitEndsTheLoginAtOnce)
{
    // An empty id and password act as the exit choice: RunLogin returns false after one showing.
    ScriptedLogin dialog(dm, focus, ScriptedLogin::Tries { { "", "" } });
    EXPECT_FALSE(RunLogin(
        dm, [&](TdmData &) { return std::unique_ptr<LoginPrompt>(new ScriptedLoginRef(dialog)); }));
    EXPECT_EQ(dialog.showings, 1);
}

TEST_F(LoginFixture, StatementErrorsDuringTheLoginGoToTheLoginLog)
{
    // AppInit sets LogFileNmDir, and the old file is removed so the check sees only this run's
    // entries.
    AppInit(App(), User());
    QFile::remove(App().LogFileNmDir);
    // Without ZOB_FAK, reading the faculty's names fails after the password has been accepted.
    db.exec("DROP TABLE ZOB_FAK");
    LoginService service(dm, focus);
    EXPECT_EQ(service.login("TFAK", "Fak-Rahasia1"), Outcome::StatementFailed);
    QFile log(App().LogFileNmDir);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << App().LogFileNmDir.toStdString();
    // The entry carries the statement text, its bound values inline in braces, and then an arrow
    // before the error text.
    EXPECT_TRUE(QString::fromUtf8(log.readAll())
                    .contains("FROM LATIHAN.dbo.ZOB_FAK WHERE FAK = :FAK {FAK = 'D'} -> "));
    // Undoes AppInit so later tests do not inherit the log path.
    AppDone(App());
}

// With USERNAME renamed the user row cannot be read at all. That gives StatementFailed with one
// message, and the message is not the wrong-password refusal.
TEST_F(LoginFixture, FailingUserRowStatementIsNoLoginAttempt)
{
    db.exec("ALTER TABLE USERNAME RENAME TO USERNAME_GONE");
    LoginService service(dm, focus);
    EXPECT_EQ(service.login("TFAK", "x"), Outcome::StatementFailed);
    ASSERT_EQ(db.prompter().messages.size(), 1);
    EXPECT_FALSE(db.prompter().texts().first().contains("[4]"));
}

namespace {
// Makes the login's statement whose text holds `marker` fail once, as after a
// dropped link that comes back at once.
void failOnce(SmallFixture &db, const QString &marker)
{
    // Held by a shared pointer so the flag lives on inside the observer, which keeps running for
    // every statement until it is replaced.
    auto failed = std::make_shared<bool>(false);
    db.db().setStatementObserver([&db, marker, failed](const Statement &s) {
        // Only the first statement holding the marker fails; later ones, the retry among them, go
        // through.
        if (!*failed && s.text.contains(marker)) {
            *failed = true;
            db.db().simulateLostLink(QStringLiteral("Lost connection to the server"));
        }
    });
}
} // namespace

// Each case breaks a different read made after the password check. The login must fail outright
// and show the link error, leaving no active user and no KodeFak or KodePst, since an empty scope
// would be wider, not narrower.
TEST_F(LoginFixture, AFailedReadOfTheUsersScopeRefusesTheLoginRatherThanWidenIt)
{
    const struct
    {
        const char *id, *password, *marker;
    } cases[] = {
        { "TPST", "Pst-Rahasia1", "ZOB_FJP WHERE BARU = 1" }, // the programme's faculty
        { "TFAK", "Fak-Rahasia1", "ZOB_FAK WHERE FAK" }, // the faculty's names
        { "TFAK", "Fak-Rahasia1", "GETDATE()" }, // the login time
    };
    for (const auto &c : cases) {
        db.prompter().clear();
        dm.context() = TermContext();
        // Installed per case, each with its own flag.
        failOnce(db, c.marker);
        LoginService service(dm, focus);
        EXPECT_EQ(service.login(c.id, c.password), Outcome::StatementFailed) << c.marker;
        EXPECT_EQ(db.prompter().texts(), QStringList { "Lost connection to the server" })
            << c.marker;
        EXPECT_TRUE(User().ActiveUserKode.isEmpty()) << c.marker;
        EXPECT_TRUE(dm.context().KodeFak.isEmpty() && dm.context().KodePst.isEmpty()) << c.marker;
        // With the server back, the same user logs in with the right scope.
        db.db().setStatementObserver({});
        ASSERT_EQ(service.login(c.id, c.password), Outcome::LoggedIn) << c.marker;
        EXPECT_EQ(dm.context().KodeFak, "D") << c.marker;
    }
}

// The hash write after a legacy login fails once. The login still succeeds without a message, and
// SANDI keeps the plain text. ErrorSQL.txt records the UPDATE with SANDI masked as ***, so neither
// the clear password nor the new hash reaches the log.
TEST_F(LoginFixture, AFailedPasswordUpgradeIsLoggedAndTheLoginGoesOn)
{
    failOnce(db, "SET SANDI");
    LoginService service(dm, focus);
    ASSERT_EQ(service.login("TLEGACY", "Legacy-Pass1"), Outcome::LoggedIn);
    EXPECT_TRUE(db.prompter().messages.isEmpty()); // no box at every login
    EXPECT_EQ(column("TLEGACY", "SANDI").toString(), "Legacy-Pass1"); // still usable
    QFile log(db.dir() + "ErrorSQL.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("UPDATE USERNAME SET SANDI = :SANDI WHERE KODEUSER = :KODEUSER"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("SANDI = ***")) << text.toStdString();
    EXPECT_TRUE(text.contains("KODEUSER = 'TLEGACY'")) << text.toStdString();
    EXPECT_FALSE(text.contains("$argon2id$"));
    // The next login upgrades it.
    ASSERT_EQ(service.login("TLEGACY", "Legacy-Pass1"), Outcome::LoggedIn);
    EXPECT_TRUE(isPasswordHash(column("TLEGACY", "SANDI").toString()));
}
