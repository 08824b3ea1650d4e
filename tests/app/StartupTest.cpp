/*
 * Runs runStartup on the login fixture with hooks standing in for the login dialog, the browser
 * and the main window, and checks which StartupEnd each setup reaches. Each test sets SETDEF rows
 * with setSetting. The observer installed in SetUp records every statement text, keeps those with
 * bound values apart, and can make the SETDEF read fail as a lost link. Other tests call
 * ReadSettings and isOpenableDownloadUrl directly, or start with a database that cannot be opened
 * at all.
 */
#include "app/Startup.h"
#include "schedule/Settings.h"
#include "tests/app/LoginFixture.h"

#include <QFile>

using namespace kidora;
using namespace kidora::test;

namespace {

// Start-up with a scripted good login, a recorded browser and a main window
// that only counts that it ran.
struct StartupTest : LoginFixture
{
    // Deletes the key's row, then inserts a new one unless value is a null QString. So null means
    // no row at all, while an empty string is a stored empty value.
    void setSetting(const QString &key, const QString &value)
    {
        db.exec(QString("DELETE FROM SETDEF WHERE SETING = '%1'").arg(key));
        if (!value.isNull())
            db.exec(
                QString("INSERT INTO SETDEF (SETING, NILAI) VALUES ('%1', '%2')").arg(key, value));
    }
    // Clears the prompter and statement list and makes a new dialog holding one good TFAK try. It
    // then runs the startup with hooks that record the addresses opened and count the main window
    // runs.
    StartupEnd start()
    {
        db.prompter().clear();
        db.statements.clear();
        // Kept in a member so the dialog outlives every prompt the hook makes from it.
        dialog = std::make_unique<ScriptedLogin>(
            dm, focus, ScriptedLogin::Tries { { "TFAK", "Fak-Rahasia1" } });
        StartupHooks hooks;
        hooks.makeLoginDialog = [this](TdmData &) {
            return std::unique_ptr<LoginPrompt>(new ScriptedLoginRef(*dialog));
        };
        hooks.openUrl = [this](const QUrl &url) { opened << url.toString(); };
        hooks.runMainWindow = [this] {
            ++mainWindowRuns;
            return 0;
        };
        return runStartup(dm, hooks);
    }
    // The statements that read SETDEF.
    QStringList settingReads() const { return db.statements.filter(QStringLiteral("FROM SETDEF")); }
    // Runs the base SetUp first, then installs an observer that itself fills db.statements, the
    // list that start() clears and settingReads filters.
    void SetUp() override
    {
        LoginFixture::SetUp();
        db.db().setStatementObserver([this](const Statement &s) {
            db.statements << s.text;
            // A statement counts as bound if it has any named or positional value.
            if (!s.named.empty() || !s.positional.isEmpty()) boundStatements << s.text;
            // The settings read fails, as after a dropped link that comes back.
            if (failSettings && s.text.contains(QLatin1String("FROM SETDEF")))
                db.db().simulateLostLink(QStringLiteral("Lost connection to the server"));
        });
        // These defaults let start() reach the main window: RUN on and no version gate.
        setSetting("RUN", "1");
        setSetting("MUSTVERSION", "0");
    }
    std::unique_ptr<ScriptedLogin> dialog;
    bool failSettings = false;
    QStringList opened, boundStatements;
    int mainWindowRuns = 0;
};

} // namespace

// RUN is compared as exact text. A leading blank, 0 or a missing row all end as NotRunnable, with
// no message and no main window.
TEST_F(StartupTest, RunSwitchOnlyForTheExactTextOne)
{
    const struct
    {
        const char *run;
        StartupEnd end;
    } cases[] = {
        { "1", StartupEnd::MainWindowClosed }, { " 1", StartupEnd::NotRunnable },
        { "0", StartupEnd::NotRunnable }, { nullptr, StartupEnd::NotRunnable }, // no RUN row at all
    };
    for (const auto &c : cases) {
        // nullptr becomes a null QString, which makes setSetting leave the row out.
        setSetting("RUN", c.run ? QString(c.run) : QString());
        mainWindowRuns = 0;
        EXPECT_EQ(start(), c.end) << (c.run ? c.run : "(none)");
        EXPECT_TRUE(db.prompter().messages.isEmpty()); // ends silently
        EXPECT_EQ(mainWindowRuns, c.end == StartupEnd::MainWindowClosed ? 1 : 0);
    }
}

// TS_BUKA and KUR_THN_DEF are taken as stored. A switch is on only for exactly 1, so the
// blank-padded values leave both curriculum edit switches off.
TEST_F(StartupTest, SettingSwitchesAreOnOnlyForExactlyOne)
{
    setSetting("TS_BUKA", "20241");
    setSetting("KUR_THN_DEF", "2024");
    setSetting("KUR_THN_EDIT", "1");
    setSetting("KUR_2018_EDIT", " 1");
    setSetting("KUR_2024_EDIT", "1 ");
    ASSERT_EQ(start(), StartupEnd::MainWindowClosed);
    const Session &session = dm.session();
    EXPECT_EQ(session.firstOpenTerm, "20241");
    EXPECT_EQ(session.defaultCurriculum, "2024");
    EXPECT_TRUE(session.curriculumSelectable);
    EXPECT_FALSE(session.curriculum2018Editable);
    EXPECT_FALSE(session.curriculum2024Editable);
    EXPECT_FALSE(App().Tes);
    // Ver12 equals the one CURRAPPVERSION value that the gate lets through.
    EXPECT_EQ(App().Ver12, "v01.04.2026");
}

// With MUSTVERSION 1 the stored CURRAPPVERSION must equal the program's version exactly, case
// included; with 0 any value passes. A gated start shows one error naming App().DownloadUrl and
// opens that address.
TEST_F(StartupTest, VersionGate)
{
    const struct
    {
        const char *must, *current;
        bool gated;
    } cases[] = {
        { "1", "v01.04.2026", false },
        { "1", "V01.04.2026", true },
        { "1", "v01.05.2026", true },
        { "0", "v00.00.0000", false },
    };
    for (const auto &c : cases) {
        setSetting("MUSTVERSION", c.must);
        setSetting("CURRAPPVERSION", c.current);
        opened.clear();
        boundStatements.clear();
        const StartupEnd end = start();
        EXPECT_EQ(end, c.gated ? StartupEnd::VersionGate : StartupEnd::MainWindowClosed)
            << c.current;
        if (c.gated) {
            ASSERT_EQ(db.prompter().messages.size(), 1);
            EXPECT_EQ(db.prompter().messages[0].kind, "error");
            EXPECT_EQ(db.prompter().messages[0].text,
                "Update PULV Kidora.\r\nSilahkan download di " + App().DownloadUrl);
            EXPECT_EQ(opened, QStringList { App().DownloadUrl });
        } else {
            EXPECT_TRUE(opened.isEmpty());
        }
        // Every setting of the start-up, the gate's among them, comes in one
        // statement without parameters: one round trip to the server.
        EXPECT_EQ(settingReads().size(), 1) << settingReads().join("\n").toStdString();
        EXPECT_TRUE(boundStatements.filter("FROM SETDEF").isEmpty());
    }
}

// A dialog with no tries gives up at once, so the main window never runs and the database
// connection is left closed.
TEST_F(StartupTest, GivenUpLoginEndsSilentlyAndClosesTheConnection)
{
    StartupHooks hooks;
    hooks.makeLoginDialog = [this](TdmData &) {
        // Unlike start(), the hook hands over a ScriptedLogin itself, owned by the returned
        // pointer.
        return std::unique_ptr<LoginPrompt>(new ScriptedLogin(dm, focus, ScriptedLogin::Tries {}));
    };
    hooks.runMainWindow = [this] { return ++mainWindowRuns; };
    EXPECT_EQ(runStartup(dm, hooks), StartupEnd::LoginGivenUp);
    EXPECT_EQ(mainWindowRuns, 0);
    EXPECT_FALSE(db.db().isOpen());
}

// With a database file in a folder that does not exist, dm.create() fails and leaves ThnAjar
// empty. After runStartup, two connection messages have been shown in all, and neither a login
// dialog nor a main window was made.
TEST(StartupWithoutServer, TwoConnectionMessagesAndTheProgramEnds)
{
    // Needed because this test has no fixture to reset the global state.
    resetGlobals();
    ConnectionSettings settings;
    settings.sqliteFile = "/nonexistent-folder/kidora/none.sqlite";
    Database database(settings, "no-server");
    RecordingPrompter prompter;
    database.setPrompter(&prompter);
    TdmData dm(database);
    EXPECT_FALSE(dm.create());
    EXPECT_TRUE(dm.context().ThnAjar.isEmpty());
    int dialogs = 0, mainWindows = 0;
    StartupHooks hooks;
    hooks.makeLoginDialog = [&dialogs](TdmData &d) {
        ++dialogs;
        static RecordingFocus focus;
        return std::unique_ptr<LoginPrompt>(new ScriptedLogin(d, focus, ScriptedLogin::Tries {}));
    };
    hooks.runMainWindow = [&mainWindows] { return ++mainWindows; };
    EXPECT_EQ(runStartup(dm, hooks), StartupEnd::LoginGivenUp);
    EXPECT_EQ(prompter.texts(),
        (QStringList { "Gagal koneksi ke Database.", "Gagal koneksi ke Database." }));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(mainWindows, 0);
}

// A failed SETDEF read ends the startup as SettingUnreadable before the version gate could stop
// this version. It shows the link error and one message naming every key read, takes none of the
// values, and closes the connection.
TEST_F(StartupTest, SettingsThatCannotBeReadStopTheStartupInsteadOfCountingAsEmpty)
{
    setSetting("TS_BUKA", "20241");
    setSetting("MUSTVERSION", "1");
    setSetting("CURRAPPVERSION", "v00.00.0000"); // the gate would stop this version
    failSettings = true;
    EXPECT_EQ(start(), StartupEnd::SettingUnreadable);
    // The keys in the order the startup reads them, joined by a comma and a blank.
    const QString keys = "RUN, TS_BUKA, KUR_THN_DEF, KUR_THN_EDIT, KUR_2018_EDIT, KUR_2024_EDIT, "
                         "MUSTVERSION, CURRAPPVERSION";
    EXPECT_EQ(db.prompter().texts(),
        (QStringList { "Lost connection to the server", unreadableSettingMessage(keys) }));
    EXPECT_EQ(mainWindowRuns, 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(dm.session().firstOpenTerm.isEmpty()) << "nothing of a failed read is taken";
    EXPECT_FALSE(db.db().isOpen());
    EXPECT_EQ(unreadableSettingMessage("TS_BUKA"),
        "Pengaturan TS_BUKA tidak dapat dibaca.\r\nProgram dihentikan.");

    // The link back, the same start-up goes through to the version gate.
    failSettings = false;
    // Reopened by hand because the failed start closed the connection.
    db.db().open();
    EXPECT_EQ(start(), StartupEnd::VersionGate);
}

// ReadSettings returns each value untrimmed and an empty one for a key without a row, and it
// replaces whatever the hash held. It issues one statement, or none when there are no keys. A key
// that is not a plain name, lower case included, fails the call before any statement and leaves
// the hash empty.
TEST_F(StartupTest, SettingsReadTogetherKeepEachValueAsStored)
{
    setSetting("RUN", "1");
    setSetting("TS_BUKA", " 20241 ");
    setSetting("KUR_THN_DEF", "");
    setSetting("SMTAJAR", "2");
    const struct
    {
        QStringList keys;
        bool ok;
        QHash<QString, QString> values;
    } cases[] = {
        { { "RUN", "TS_BUKA", "KUR_THN_DEF", "NOT_THERE" }, true,
            { { "RUN", "1" }, { "TS_BUKA", " 20241 " }, { "KUR_THN_DEF", "" },
                { "NOT_THERE", "" } } },
        { { "SMTAJAR" }, true, { { "SMTAJAR", "2" } } },
        { {}, true, {} },
        // Only plain names go into the statement.
        { { "RUN", "X') OR ('1'='1" }, false, {} },
        { { "run" }, false, {} },
    };
    for (const auto &c : cases) {
        db.statements.clear();
        // Pre-filled so each case shows that the hash is replaced rather than merged.
        QHash<QString, QString> values { { "stale", "x" } };
        EXPECT_EQ(ReadSettings(dm, c.keys, &values), c.ok) << c.keys.join(",").toStdString();
        EXPECT_EQ(values, c.values) << c.keys.join(",").toStdString();
        EXPECT_EQ(db.statements.size(), c.ok && !c.keys.isEmpty() ? 1 : 0);
    }
}

// Only http or https with a host, in either case, may be opened. The file, script and ftp schemes,
// a UNC path, a bare scheme and empty text are all refused.
TEST(DownloadPage, OnlyAWebAddressIsOpened)
{
    const struct
    {
        const char *address;
        bool opened;
    } cases[] = {
        { "https://kidora.zobrana.ac.id/unduh", true },
        { "HTTP://kidora.zobrana.ac.id/unduh", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://kidora.zobrana.ac.id/", false },
        { "\\\\server\\share\\setup.exe", false },
        { "https://", false },
        { "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(isOpenableDownloadUrl(c.address), c.opened) << c.address;
}

TEST_F(StartupTest, TheVersionGateIgnoresAndLogsADownloadAddressThatIsNoWebPage)
{
    // DownloadUrl is read from QELZOB.ini in the fixture's folder. A file address there still
    // gates the start, but it is not opened and is written to ErrorSQL.txt instead.
    QFile ini(db.dir() + "QELZOB.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Set]\nDownloadUrl=file:///etc/passwd\n");
    ini.close();
    setSetting("MUSTVERSION", "1");
    // Any value other than the program's own version sets off the gate.
    setSetting("CURRAPPVERSION", "v09.09.2099");
    EXPECT_EQ(start(), StartupEnd::VersionGate);
    EXPECT_TRUE(opened.isEmpty());
    QFile log(db.dir() + "ErrorSQL.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("file:///etc/passwd"));
}
