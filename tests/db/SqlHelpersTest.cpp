/*
 * Tests the helpers that run statements for the program (OpenSQL, ExecSQL, ReopenSQL, ServerNow,
 * ConnectDatabase and IsLostConnection) through a QueryDataSet or Command. A failure shows the
 * error through the recording prompter and appends a line to an error log, either the default log
 * or a named one. When the error text marks a lost link, the helper reconnects, so the caller's
 * next run of the same statement succeeds. HelpersTest gives each test a fresh SETDEF table with
 * one row.
 */
#include "db/SqlHelpers.h"
#include "db/Command.h"
#include "db/QueryDataSet.h"
#include "tests/support/TempDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kidora;
using kidora::test::TempDatabase;

namespace {
// Returns an empty string when the file is missing, so a contains() check fails instead of
// throwing.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct HelpersTest : ::testing::Test
{
    // Later tests rely on exactly one row here: the count of 2 assumes a single earlier row.
    void SetUp() override
    {
        t.exec("CREATE TABLE SETDEF (SETING TEXT PRIMARY KEY, NILAI TEXT)");
        t.exec("INSERT INTO SETDEF VALUES ('RUN', '1')");
    }
    TempDatabase t;
};
} // namespace

// A query that matches no rows still succeeds and leaves the set open. Reading a field then gives
// an empty text and shows no message.
TEST_F(HelpersTest, OpenSqlWithNoRowsGivesAnOpenEmptyDataSet)
{
    QueryDataSet q(&t.db(), "QueryGen");
    ASSERT_TRUE(OpenSQL(q, Statement("SELECT * FROM SETDEF WHERE SETING = :K").bind("K", "NONE")));
    EXPECT_TRUE(q.isOpen());
    EXPECT_EQ(q.rowCount(), 0);
    EXPECT_EQ(q.text("NILAI"), "");
    EXPECT_TRUE(t.prompter().messages.isEmpty());
}

TEST_F(HelpersTest, FailingStatementIsShownLoggedAndClosesTheDataSet)
{
    QueryDataSet q(&t.db(), "QueryGen");
    ASSERT_TRUE(OpenSQL(q, Statement("SELECT * FROM SETDEF")));
    // The log line holds the statement between " -> " markers, followed by the error. A failed
    // statement closes the data set but not the database connection.
    EXPECT_FALSE(OpenSQL(q, Statement("SELECT * FROM NOSUCHTABLE"), "   ")); // blanks: default log
    EXPECT_FALSE(q.isOpen());
    ASSERT_EQ(t.prompter().messages.size(), 1);
    EXPECT_EQ(t.prompter().messages[0].kind, "error");
    EXPECT_TRUE(t.prompter().messages[0].text.contains("NOSUCHTABLE"));
    const QString log = readAll(t.errorLog());
    EXPECT_TRUE(log.contains(" -> SELECT * FROM NOSUCHTABLE -> ")) << log.toStdString();
    EXPECT_TRUE(t.db().isOpen());
}

TEST_F(HelpersTest, NamedLogReceivesTheEntry)
{
    Command c(&t.db(), "SQLGen");
    // The test never creates the sub folder, yet the entry is read back from the named file, and
    // the default log stays absent.
    const QString named = t.dir() + "sub/QELZOB.txt";
    EXPECT_FALSE(ExecSQL(c, Statement("UPDATE NOSUCH SET X = 1"), named));
    EXPECT_TRUE(readAll(named).contains("UPDATE NOSUCH SET X = 1 -> "));
    EXPECT_FALSE(QFileInfo::exists(t.errorLog()));
}

TEST_F(HelpersTest, LostConnectionReconnectsAndTheSameStatementThenRuns)
{
    QueryDataSet q(&t.db(), "QueryGen");
    const Statement s("SELECT NILAI FROM SETDEF WHERE SETING = 'RUN'");
    // The next statement fails with this text. OpenSQL shows the text once and reconnects, so the
    // second OpenSQL of the same statement returns the row.
    t.db().simulateLostLink("[FreeTDS][SQL Server]Communication link failure");
    EXPECT_FALSE(OpenSQL(q, s));
    EXPECT_TRUE(t.db().isOpen());
    ASSERT_EQ(t.prompter().messages.size(), 1);
    EXPECT_EQ(t.prompter().messages[0].text, "[FreeTDS][SQL Server]Communication link failure");
    ASSERT_TRUE(OpenSQL(q, s));
    EXPECT_EQ(q.text("NILAI"), "1");
}

// Only three phrases count, each in exactly this letter case.
TEST_F(HelpersTest, ErrorTextOnlyCountsAsLostInItsOwnLetterCase)
{
    const struct
    {
        const char *text;
        bool lost;
    } cases[] = {
        { "No process is on the other end of the pipe", true },
        { "[08S01] Communication link failure", true },
        { "Lost connection to server", true },
        { "communication link failure", false },
        { "LOST CONNECTION", false },
        { "no process is on the other end", false },
        { "Syntax error near FROM", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsLostConnection(c.text), c.lost) << c.text;

    // An error in another case leaves the link as it is: the next statement still fails.
    QueryDataSet q(&t.db(), "QueryGen");
    // A lowercase text is not a lost link, so no reconnect happens and the link stays broken.
    t.db().simulateLostLink("lost connection");
    EXPECT_FALSE(OpenSQL(q, Statement("SELECT 1 AS X")));
    EXPECT_FALSE(OpenSQL(q, Statement("SELECT 1 AS X")));
}

TEST_F(HelpersTest, ServerStillDownShowsErrorBox)
{
    QueryDataSet q(&t.db(), "QueryGen");
    // With serverBack false the reconnect fails too. After the driver text, a second box follows
    // with both its text and caption set to "Error".
    t.db().simulateLostLink("Lost connection", /*serverBack=*/false);
    EXPECT_FALSE(OpenSQL(q, Statement("SELECT 1 AS X")));
    ASSERT_EQ(t.prompter().messages.size(), 2);
    EXPECT_EQ(t.prompter().messages[1].text, "Error");
    EXPECT_EQ(t.prompter().messages[1].caption, "Error");
}

// An SQLite file in a folder that does not exist cannot be opened, so the connection fails with
// one fixed message.
TEST(Connect, UnreachableDatabaseShowsTheConnectionMessage)
{
    ConnectionSettings s;
    s.sqliteFile = "/nonexistent-folder/x/y.sqlite";
    Database db(s, "unreachable");
    kidora::test::RecordingPrompter p;
    db.setPrompter(&p);
    EXPECT_FALSE(ConnectDatabase(db));
    EXPECT_EQ(p.texts(), QStringList { "Gagal koneksi ke Database." });
}

// ReopenSQL runs the data set's last statement again, so the row inserted after opening appears
// and the count is 2. ServerNow asks the database behind q for its clock.
TEST_F(HelpersTest, ReopenRereadsAndServerNowReadsTheClock)
{
    QueryDataSet q(&t.db(), "qryKelasMhs");
    ASSERT_TRUE(OpenSQL(q, Statement("SELECT * FROM SETDEF")));
    t.exec("INSERT INTO SETDEF VALUES ('TS_BUKA', '20241')");
    ASSERT_TRUE(ReopenSQL(q));
    EXPECT_EQ(q.rowCount(), 2);
    const QDateTime now = ServerNow(q);
    EXPECT_TRUE(now.isValid());
    EXPECT_LT(qAbs(now.secsTo(QDateTime::currentDateTime())), 5);
}

// Values are bound, not pasted into the text, so the quote, semicolon and comment are stored as
// they are and SETDEF still exists with 2 rows.
TEST_F(HelpersTest, ValuesWithQuotesSemicolonsAndCommentsRoundTrip)
{
    Command c(&t.db(), "SQLGen");
    const QString nasty = "O'Brien'; DROP TABLE SETDEF; -- x";
    ASSERT_TRUE(ExecSQL(c,
        Statement("INSERT INTO SETDEF (SETING, NILAI) VALUES (:K, :V)")
            .bind("K", "NASTY")
            .bind("V", nasty)));
    QueryDataSet q(&t.db(), "QueryGen");
    ASSERT_TRUE(OpenSQL(q, Statement("SELECT NILAI FROM SETDEF WHERE SETING = ?").add("NASTY")));
    EXPECT_EQ(q.text("NILAI"), nasty);
    ASSERT_TRUE(OpenSQL(q, Statement("SELECT COUNT(*) AS N FROM SETDEF")));
    EXPECT_EQ(q.integer("N"), 2);
}
