// The command-line tools as a script runs them: a calendar never lands on the
// database it is read from, a write that fails half-way (the disk full) keeps
// the old file and ends with an exit code other than 0, and the demo tool
// does not replace another database's companion.

#include "db/demo/DemoFixture.h"
#include "tests/support/SmallFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace kidora::test {

namespace fx = kidora::demo::fixture;

namespace {

QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a tool; `fileSizeLimit` (bytes, 0 for none) caps the files the tool may
// write, so that its writes fail past it as on a full disk.
ToolRun runTool(const QString &program, const QStringList &arguments, rlim_t fileSizeLimit = 0)
{
    QProcess p;
    if (fileSizeLimit > 0) {
        p.setChildProcessModifier([fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = fileSizeLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    p.start(program, arguments);
    ToolRun r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The small institution in a file of its own, held open here so that its
// shared-memory index exists before the tool opens it.
struct ToolFilesTest : ::testing::Test
{
    SmallFixture db;
    QStringList icsArguments(const QString &out) const
    {
        return { QStringLiteral("--db"), db.file(), QStringLiteral("--term"),
            QString::fromLatin1(fx::kTermText), QStringLiteral("--lecturer"),
            QString::fromLatin1(fx::kLecturer), QStringLiteral("--out"), out };
    }
};

} // namespace

TEST_F(ToolFilesTest, TheCalendarIsNeverWrittenOverItsDatabase)
{
    const QString database = db.file();
    ASSERT_TRUE(QDir(db.dir()).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(database, db.dir() + QStringLiteral("tautan.ics")));
    const QByteArray before = digest(database);
    const QString outs[] = { database, database + QStringLiteral("-wal"),
        database + QStringLiteral("-shm"), database + QStringLiteral("-journal"),
        db.dir() + QStringLiteral("sub/../kidora.sqlite"),
        db.dir() + QStringLiteral("tautan.ics") };
    for (const QString &out : outs) {
        SCOPED_TRACE(out.toStdString());
        const ToolRun r = runTool(QStringLiteral(KIDORA_ICS_PROGRAM), icsArguments(out));
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("tidak boleh ditimpa"))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(digest(database), before);
    }
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-journal")));
}

TEST_F(ToolFilesTest, ACalendarThatCannotBeWrittenKeepsTheOldFileAndFails)
{
    const QString out = db.dir() + QStringLiteral("kalender.ics");
    // It writes when the disk has room.
    ToolRun r = runTool(QStringLiteral(KIDORA_ICS_PROGRAM), icsArguments(out));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_GT(QFileInfo(out).size(), 1024);

    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("kalender lama");
    old.close();
    r = runTool(QStringLiteral(KIDORA_ICS_PROGRAM), icsArguments(out), 1024);
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("tidak dapat ditulis sampai selesai")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("kalender lama"));
    EXPECT_EQ(QDir(db.dir()).entryList({ QStringLiteral("kalender*") }, QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("kalender.ics") });
}

TEST_F(ToolFilesTest, TheDemoToolLeavesAnotherDatabasesCompanionsAlone)
{
    const QString database = db.file();
    const QByteArray before = digest(database);
    for (const char *suffix : { "-wal", "-journal" }) {
        SCOPED_TRACE(suffix);
        const ToolRun r = runTool(QStringLiteral(KIDORA_DEMO_DB_PROGRAM),
            { QStringLiteral("--size"), QStringLiteral("small"), QStringLiteral("--out"),
                database + QLatin1String(suffix), QStringLiteral("--force") });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("belongs to the database")))
            << r.err.toStdString();
    }
    EXPECT_EQ(digest(database), before);
}

} // namespace kidora::test
