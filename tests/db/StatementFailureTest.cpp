/*
 * Tests how statement failures are sorted and reported. classifyFailure maps a backend's driver
 * code and text to a FailureKind. failureMessage picks the words the user sees. Data set writes,
 * deletes and fetches, plus busy locks, must show one message and log the statement with its bound
 * values. FailureTest opens a QueryDataSet over table T, holding the single row A, with its own
 * insert, update and delete statements. RecordingBusy captures how the database signals a wait.
 */
#include "db/StatementFailure.h"
#include "db/Command.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "tests/support/TempDatabase.h"

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace kidora;
using kidora::test::TempDatabase;

namespace {
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Records each call in order, so a test can compare the exact sequence of starts and ends.
class RecordingBusy : public BusyIndicator
{
public:
    void waitStarted(const QString &status) override { events << "start:" + status; }
    void waitEnded() override { events << "end"; }
    QStringList events;
};

struct FailureTest : ::testing::Test
{
    // Old_KODE is bound to the key as the row was read: the delete log shows {Old_KODE = 'A'}.
    // ds.open must succeed, or the test stops.
    void SetUp() override
    {
        t.exec("CREATE TABLE T (KODE TEXT PRIMARY KEY, NAMA TEXT NOT NULL)");
        t.exec("INSERT INTO T VALUES ('A', 'Satu')");
        ds.setSql("SELECT KODE, NAMA FROM T ORDER BY KODE");
        ds.setInsertStatement("INSERT INTO T (KODE, NAMA) VALUES (:KODE, :NAMA)");
        ds.setUpdateStatement("UPDATE T SET KODE = :KODE, NAMA = :NAMA WHERE KODE = :Old_KODE");
        ds.setDeleteStatement("DELETE FROM T WHERE KODE = :Old_KODE");
        ds.setKeyFields({ "KODE" });
        ASSERT_TRUE(ds.open());
    }
    TempDatabase t;
    // Members are built in declaration order, so t exists before ds takes &t.db().
    QueryDataSet ds { &t.db(), "qryT" };
};
} // namespace

// The code counts only together with its backend: "5" means busy for SQLite but not for SQL
// Server. SQLite's extended code 517 is also busy. The code "0;9002" still counts as disk full.
// With an empty code, the lost-link text alone decides.
TEST(FailureKinds, DriverCodesAndTextsGiveTheKind)
{
    const struct
    {
        Backend backend;
        const char *code, *text;
        FailureKind kind;
    } cases[] = {
        { Backend::Sqlite, "5", "database is locked Unable to fetch row", FailureKind::Busy },
        { Backend::Sqlite, "517", "database is locked", FailureKind::Busy }, // extended busy code
        { Backend::Sqlite, "8", "attempt to write a readonly database", FailureKind::ReadOnly },
        { Backend::Sqlite, "13", "database or disk is full", FailureKind::DiskFull },
        { Backend::Sqlite, "19", "UNIQUE constraint failed: T.KODE", FailureKind::Other },
        { Backend::Sqlite, "", "Lost connection to the server", FailureKind::LostLink },
        { Backend::SqlServer, "1222", "Lock request time out period exceeded.", FailureKind::Busy },
        { Backend::SqlServer, "50000", "Kunci penyimpanan kelas tidak didapat.",
            FailureKind::Busy },
        { Backend::SqlServer, "3906", "Failed to update database because it is read-only.",
            FailureKind::ReadOnly },
        { Backend::SqlServer, "0;9002", "The transaction log for database is full",
            FailureKind::DiskFull },
        { Backend::SqlServer, "5", "Invalid object name 'X'.",
            FailureKind::Other }, // 5 is SQLite's busy only
        { Backend::SqlServer, "08S01", "[FreeTDS][SQL Server]Communication link failure",
            FailureKind::LostLink },
        // After a parameter FreeTDS could not convert, the link looks open but
        // serves nothing more: both texts call for a new connection.
        { Backend::SqlServer, "24000", "[FreeTDS][SQL Server]Invalid cursor state",
            FailureKind::LostLink },
        { Backend::SqlServer, "22018",
            "[FreeTDS][SQL Server]Error converting characters into server's character set. "
            "Some character(s) could not be converted",
            FailureKind::LostLink },
    };
    for (const auto &c : cases)
        EXPECT_EQ(classifyFailure(c.backend, c.code, c.text), c.kind) << c.text;
}

// Other and LostLink show the server text unchanged. Busy, ReadOnly and DiskFull replace it with
// the program's own words, so no driver wording leaks through. The busy words are the same even
// with an empty server text.
TEST(FailureKinds, UserReadsTheServerTextOrWordsOfOurOwn)
{
    EXPECT_EQ(failureMessage(FailureKind::Other, "no such table: X"), "no such table: X");
    EXPECT_EQ(failureMessage(FailureKind::LostLink, "Communication link failure"),
        "Communication link failure");
    for (FailureKind kind : { FailureKind::Busy, FailureKind::ReadOnly, FailureKind::DiskFull }) {
        const QString text = failureMessage(kind, "database is locked Unable to fetch row");
        EXPECT_FALSE(text.contains("database is locked"));
        EXPECT_FALSE(text.contains("fetch"));
    }
    EXPECT_TRUE(failureMessage(FailureKind::Busy, {}).contains("komputer lain"));
    EXPECT_TRUE(failureMessage(FailureKind::Busy, {}).contains("coba lagi"));
}

// Named values are logged quoted, positional ones as ?1 and so on. A value bound with bindSecret
// is logged as *** and its text never appears.
TEST_F(FailureTest, LogNamesTheBoundValuesButNeverASecret)
{
    Command c(&t.db(), "SQLGen");
    EXPECT_FALSE(ExecSQL(c,
        Statement("UPDATE NOSUCH SET SANDI = :SANDI WHERE KODEUSER = :KODEUSER AND N = ?")
            .bindSecret("SANDI", "$argon2id$rahasia")
            .bind("KODEUSER", "TFAK")
            .add(7)));
    const QString log = readAll(t.errorLog());
    EXPECT_TRUE(log.contains("KODEUSER = 'TFAK'")) << log.toStdString();
    EXPECT_TRUE(log.contains("?1 = 7")) << log.toStdString();
    EXPECT_TRUE(log.contains("SANDI = ***")) << log.toStdString();
    EXPECT_FALSE(log.contains("rahasia"));
    EXPECT_TRUE(log.contains("no such table: NOSUCH"));
}

// The failed post keeps the row in Insert state, so the typed values are not lost. The log puts
// the values in braces after the statement.
TEST_F(FailureTest, FailedWriteOfADataSetRowIsShownAndLoggedWithItsValues)
{
    ASSERT_TRUE(ds.append());
    ds.setValue("KODE", "A"); // the key exists already
    ds.setValue("NAMA", "Dua");
    EXPECT_FALSE(ds.post());
    EXPECT_EQ(ds.state(), QueryDataSet::State::Insert); // the typing stays
    ASSERT_EQ(t.prompter().messages.size(), 1);
    EXPECT_TRUE(t.prompter().messages[0].text.contains("UNIQUE"));
    const QString log = readAll(t.errorLog());
    EXPECT_TRUE(log.contains(
        "INSERT INTO T (KODE, NAMA) VALUES (:KODE, :NAMA) {KODE = 'A', NAMA = 'Dua'} -> "))
        << log.toStdString();
}

// The first post fails and reconnects. The row stays in edit, so the second post stores it, and
// refresh reads back the new name.
TEST_F(FailureTest, LostLinkDuringAWriteReconnectsAndTheRetryStores)
{
    ASSERT_TRUE(ds.edit());
    ds.setValue("NAMA", "Satu baru");
    t.db().simulateLostLink("[FreeTDS][SQL Server]Communication link failure");
    EXPECT_FALSE(ds.post());
    EXPECT_TRUE(t.db().isOpen());
    EXPECT_TRUE(readAll(t.errorLog()).contains("UPDATE T SET"));
    EXPECT_TRUE(ds.post());
    ASSERT_TRUE(ds.refresh());
    EXPECT_EQ(ds.text("NAMA"), "Satu baru");
}

TEST_F(FailureTest, FailedDeleteIsLogged)
{
    t.exec(
        "CREATE TRIGGER NODEL BEFORE DELETE ON T BEGIN SELECT RAISE(ABORT, 'dilarang hapus'); END");
    EXPECT_FALSE(ds.remove());
    EXPECT_EQ(ds.rowCount(), 1);
    EXPECT_TRUE(readAll(t.errorLog())
                    .contains("DELETE FROM T WHERE KODE = :Old_KODE {Old_KODE = 'A'} -> "));
    ASSERT_EQ(t.prompter().messages.size(), 1);
    EXPECT_TRUE(t.prompter().messages[0].text.startsWith("dilarang hapus"));
}

TEST_F(FailureTest, RowFetchErrorPartWayIsAFailureNotAShortList)
{
    // abs() of the smallest integer overflows: the third row cannot be fetched.
    QueryDataSet list(&t.db(), "QueryGen");
    // The open fails as a whole. The two rows already fetched are dropped, so rowCount is 0 rather
    // than 2.
    EXPECT_FALSE(OpenSQL(list,
        Statement("SELECT abs(V) AS V FROM (SELECT 1 AS V UNION ALL SELECT 2 "
                  "UNION ALL SELECT -9223372036854775808)")));
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(list.rowCount(), 0);
    ASSERT_EQ(t.prompter().messages.size(), 1);
    EXPECT_TRUE(t.prompter().messages[0].text.contains("overflow"));
    EXPECT_TRUE(readAll(t.errorLog()).contains("SELECT abs(V)"));
}

TEST_F(FailureTest, BusyDatabaseShowsTheWaitThenTellsTheUserInWords)
{
    // A second workstation holds the write lock for the whole test.
    ConnectionSettings settings;
    // A second Database on the same file stands for another workstation. BEGIN IMMEDIATE takes the
    // write lock and holds it until COMMIT.
    settings.sqliteFile = t.file();
    Database other(settings, "workstation2");
    ASSERT_TRUE(other.open());
    QSqlQuery hold = other.makeQuery();
    ASSERT_TRUE(other.run(hold, Statement("BEGIN IMMEDIATE"), nullptr));

    RecordingBusy busy;
    t.db().setBusyIndicator(&busy);
    // A 150 ms busy timeout keeps the wait short. The indicator must show exactly one start
    // followed by one end.
    t.db().setBusyTimeoutMs(150);
    EXPECT_FALSE(t.db().beginStoreLock());
    EXPECT_EQ(t.db().lastFailure().kind, FailureKind::Busy);
    // ReportFailure shows the busy words rather than "database is locked", while the log keeps the
    // raw text.
    ReportFailure(t.db());
    EXPECT_EQ(busy.events, (QStringList { "start:" + busyWaitStatus(), "end" }));
    EXPECT_EQ(t.prompter().texts(), QStringList { failureMessage(FailureKind::Busy, {}) });
    EXPECT_TRUE(readAll(t.errorLog()).contains("BEGIN IMMEDIATE -> database is locked"));

    // A plain row write waits the same way and fails the same way.
    busy.events.clear();
    t.prompter().clear();
    ASSERT_TRUE(ds.edit());
    ds.setValue("NAMA", "Lain");
    EXPECT_FALSE(ds.post());
    EXPECT_EQ(busy.events, (QStringList { "start:" + busyWaitStatus(), "end" }));
    EXPECT_EQ(t.prompter().texts(), QStringList { failureMessage(FailureKind::Busy, {}) });

    // Once the other workstation is done, the same write goes through without a wait.
    QSqlQuery done = other.makeQuery();
    ASSERT_TRUE(other.run(done, Statement("COMMIT"), nullptr));
    busy.events.clear();
    // With the lock released, the post succeeds and the indicator gets no events, so it is raised
    // only when a wait actually happens.
    EXPECT_TRUE(ds.post());
    EXPECT_TRUE(busy.events.isEmpty());
    // busy is a local of the test body and is destroyed before the fixture's database, so the
    // pointer is cleared first.
    t.db().setBusyIndicator(nullptr);
}
