// The one file writer: a failure at any step (including a full disk that shows
// only when Qt's buffer is flushed) leaves the old file, says so in our words
// and logs the system's text; the open database and its companions are
// refused, however the path names them.

#include "core/SafeFileWriter.h"
#include "core/DatabaseFileGuard.h"
#include "core/Paths.h"
#include "tests/support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace kidora;
using kidora::test::contentOf;
using kidora::test::putFile;
using Step = FileWriteResult::Step;

namespace {

// A folder with an old file in it and the error log pointed there.
struct WriterFixture : ::testing::Test
{
    QTemporaryDir dir;
    QString target;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        overrideProgramDir(dir.path());
        target = dir.filePath(QStringLiteral("laporan.html"));
        putFile(target, "lama");
    }
    void TearDown() override
    {
        SafeFileWriter::setFaultHook({});
        overrideProgramDir(QString());
    }
    QString log() const
    {
        return QString::fromUtf8(contentOf(dir.filePath(QStringLiteral("ErrorSQL.txt"))));
    }
    // Only the old file and the log: no temporary file left behind.
    QStringList files() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("ErrorSQL.txt"));
        return names;
    }
};

// Lowers the largest file this process may write for the scope of the
// object: a write past it fails with EFBIG, as on a full disk.
struct FileSizeLimit
{
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        ok = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    rlimit saved {};
    void (*previous)(int) = nullptr;
    bool ok = false;
};

} // namespace

TEST_F(WriterFixture, ReplacesTheOldFileWhenComplete)
{
    const FileWriteResult r = SafeFileWriter::write(target, QByteArray("baru"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(contentOf(target), "baru");
    EXPECT_EQ(files(), QStringList { "laporan.html" });

    // A new file in a folder with nothing in it yet.
    const QString fresh = dir.filePath(QStringLiteral("baru.ics"));
    EXPECT_TRUE(SafeFileWriter::write(fresh, QByteArray("isi")).ok());
    EXPECT_EQ(contentOf(fresh), "isi");
}

TEST_F(WriterFixture, AFailedStepKeepsTheOldFileAndIsReportedAndLogged)
{
    const QString shown = QDir::toNativeSeparators(target);
    const struct
    {
        Step step;
        const char *message;
    } cases[] = {
        { Step::Open,
            "File %1 tidak dapat ditulis: folder %2 tidak ada atau tidak dapat ditulis." },
        { Step::Write,
            "File %1 tidak dapat ditulis sampai selesai; disk mungkin penuh. File yang lama tidak "
            "diubah." },
        { Step::Commit,
            "File %1 tidak dapat diganti: mungkin sedang dipakai program lain. File yang lama "
            "tidak diubah." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.step));
        SafeFileWriter::setFaultHook([&c](Step step) {
            return step == c.step ? QStringLiteral("No space left on device (%1)").arg(int(step))
                                  : QString();
        });
        const FileWriteResult r = SafeFileWriter::write(target, QByteArray(100000, 'x'));
        EXPECT_EQ(r.step, c.step);
        QString expected = QString::fromUtf8(c.message).arg(shown);
        if (expected.contains(QLatin1String("%2")))
            expected = expected.arg(QDir::toNativeSeparators(dir.path()));
        EXPECT_EQ(r.message, expected);
        EXPECT_EQ(contentOf(target), "lama");
        EXPECT_EQ(files(), QStringList { "laporan.html" });
        EXPECT_TRUE(log().contains(QStringLiteral("No space left on device (%1)").arg(int(c.step))))
            << log().toStdString();
    }
}

TEST_F(WriterFixture, AFullDiskFoundAtTheFlushOrTheWriteKeepsTheOldFile)
{
    // Smaller than Qt's write buffer, the content is refused only when the
    // buffer is flushed; larger, the write itself fails.
    for (const qsizetype size : { qsizetype(6000), qsizetype(300000) }) {
        SCOPED_TRACE(size);
        FileWriteResult r;
        {
            FileSizeLimit limit(2048);
            ASSERT_TRUE(limit.ok);
            r = SafeFileWriter::write(target, QByteArray(size, 'x'));
        }
        EXPECT_EQ(r.step, Step::Write);
        EXPECT_EQ(contentOf(target), "lama");
        EXPECT_EQ(files(), QStringList { "laporan.html" });
        EXPECT_FALSE(r.systemText.isEmpty());
        EXPECT_TRUE(log().contains(r.systemText)) << log().toStdString();
    }
}

TEST_F(WriterFixture, AProducerThatCannotFinishKeepsTheOldFile)
{
    const FileWriteResult r = SafeFileWriter::write(target, [](QIODevice &device, QString *reason) {
        device.write("setengah");
        *reason = QStringLiteral("painting the PDF pages failed");
        return false;
    });
    EXPECT_EQ(r.step, Step::Write);
    EXPECT_EQ(r.systemText, "painting the PDF pages failed");
    EXPECT_EQ(contentOf(target), "lama");
    EXPECT_EQ(files(), QStringList { "laporan.html" });
}

TEST_F(WriterFixture, TheOpenDatabaseAndItsCompanionsAreRefused)
{
    const QString database = dir.filePath(QStringLiteral("kidora.sqlite"));
    putFile(database, "SQLite format 3");
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(database, dir.filePath(QStringLiteral("tautan.ics"))));
    ASSERT_TRUE(QFile::link(
        database + QStringLiteral("-wal"), dir.filePath(QStringLiteral("tautan-wal.ics"))));
    databasefiles::registerOpen(database);

    const char *refused[]
        = { "kidora.sqlite", "kidora.sqlite-wal", "kidora.sqlite-shm", "kidora.sqlite-journal",
              "sub/../kidora.sqlite", "./kidora.sqlite-wal", "tautan.ics", "tautan-wal.ics" };
    for (const char *name : refused) {
        SCOPED_TRACE(name);
        const QString path = dir.path() + QLatin1Char('/') + QString::fromUtf8(name);
        const FileWriteResult r = SafeFileWriter::write(path, QByteArray("BEGIN:VCALENDAR"));
        EXPECT_EQ(r.step, Step::Refused);
        EXPECT_EQ(r.message,
            QStringLiteral("File %1 tidak boleh ditimpa: file itu adalah database jadwal yang "
                           "sedang dipakai atau file pendampingnya. Pilih nama file lain.")
                .arg(QDir::toNativeSeparators(path)));
    }
    EXPECT_EQ(contentOf(database), "SQLite format 3");
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-journal")));

    // Names that only look alike are written.
    for (const char *name : { "kidora.sqlite.ics", "kidora.sqlite-wal.bak", "sub/kidora.sqlite" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(
            SafeFileWriter::write(dir.path() + QLatin1Char('/') + name, QByteArray("x")).ok());
    }

    // Once the connection is gone the name is free again.
    databasefiles::releaseOpen(database);
    EXPECT_TRUE(SafeFileWriter::write(database, QByteArray("baru")).ok());
}

TEST(DatabaseFileGuard, RealPathsAndCompanions)
{
    QTemporaryDir dir;
    const QString real = QDir(dir.path()).canonicalPath();
    const QString database = real + QStringLiteral("/data/kidora.sqlite");
    ASSERT_TRUE(QDir(real).mkpath(QStringLiteral("data")));
    putFile(database, "db");
    // A folder reached through a link, and a link to a file not there yet.
    ASSERT_TRUE(QFile::link(real + QStringLiteral("/data"), real + QStringLiteral("/lewat")));
    ASSERT_TRUE(QFile::link(database + QStringLiteral("-shm"), real + QStringLiteral("/shm")));
    // A second name of the file itself.
    ASSERT_EQ(::link(QFile::encodeName(database).constData(),
                  QFile::encodeName(real + QStringLiteral("/salinan.ics")).constData()),
        0);

    EXPECT_EQ(databasefiles::realPath(real + QStringLiteral("/lewat/kidora.sqlite")), database);
    EXPECT_EQ(databasefiles::realPath(real + QStringLiteral("/lewat/baru.ics")),
        real + QStringLiteral("/data/baru.ics"));
    EXPECT_EQ(
        databasefiles::realPath(real + QStringLiteral("/shm")), database + QStringLiteral("-shm"));
    EXPECT_EQ(databasefiles::realPath(QString()), QString());

    const struct
    {
        const char *target;
        bool isDatabase;
    } cases[] = {
        { "/data/kidora.sqlite", true },
        { "/lewat/kidora.sqlite-wal", true },
        { "/data/./kidora.sqlite-journal", true },
        { "/shm", true },
        { "/salinan.ics", true },
        { "/data/kidora.sqlite-wal2", false },
        { "/data/kidora.sqlite.xls", false },
        { "/kidora.sqlite", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(
            databasefiles::isDatabaseOrCompanion(real + QString::fromUtf8(c.target), database),
            c.isDatabase);
    }

    // The database whose companion a name is, open here or not.
    EXPECT_EQ(databasefiles::databaseOfCompanion(database + QStringLiteral("-wal")), database);
    EXPECT_EQ(databasefiles::databaseOfCompanion(real + QStringLiteral("/lewat/kidora.sqlite-shm")),
        database);
    EXPECT_EQ(databasefiles::databaseOfCompanion(database), QString());
    EXPECT_EQ(databasefiles::databaseOfCompanion(real + QStringLiteral("/data/lain.sqlite-wal")),
        QString());
}
