/*
 * Checks the core helpers: WriteLog's entry format and appending, readTestFlag on QELZOB.ini
 * files, the institution's number and date formats under a foreign default locale, and the user
 * data folder built from a base path.
 */
#include "core/Formats.h"
#include "core/IniFile.h"
#include "core/Log.h"
#include "core/Paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kidora;

namespace {
// Reads a file as UTF-8. A failed open is flagged as a test failure, and the returned text is then
// empty.
QString readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}
} // namespace

// Missing folders on the path are made first. An entry is a date and time stamp, an arrow, the
// text with each newline turned into CR LF, and a closing line of 100 dashes.
TEST(WriteLog, CreatesFolderAndWritesOneEntryWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/a/b/QELZOB.txt";
    WriteLog(path, "SELECT 1\nFROM X -> boom");
    const QString text = readAll(path);
    const QRegularExpression entry(
        "^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d -> SELECT 1\r\nFROM X -> boom\r\n-{100}\r\n$");
    EXPECT_TRUE(entry.match(text).hasMatch()) << text.toStdString();
}

// A second write appends, so two entries give four non-empty lines: text, dashes, text, dashes.
TEST(WriteLog, KeepsEarlierEntries)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/ErrorSQL.txt";
    WriteLog(path, "first");
    WriteLog(path, "second");
    const QStringList lines = readAll(path).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(" -> first"));
    EXPECT_EQ(lines[1], QString(100, '-'));
    EXPECT_TRUE(lines[2].endsWith(" -> second"));
}

// Tes in section [Set] counts only when it is exactly 1. A missing file, another section, another
// number or text all read as false.
TEST(IniFile, TestFlagOnlyForOne)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/QELZOB.ini";
    EXPECT_FALSE(readTestFlag(path)); // no file
    const struct
    {
        const char *content;
        bool expected;
    } cases[] = {
        { "[Set]\nTes=1\n", true },
        { "[Set]\nTes=0\n", false },
        { "[Set]\nTes=2\n", false },
        { "[Other]\nTes=1\n", false },
        { "[Set]\nTes=abc\n", false },
    };
    int n = 0;
    for (const auto &c : cases) {
        // A file of its own per case: settings files are cached per path.
        const QString casePath = dir.path() + QString("/case%1.ini").arg(++n);
        QFile f(casePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        EXPECT_EQ(readTestFlag(casePath), c.expected) << c.content;
    }
}

// installInstitutionFormats replaces the default locale's conventions even after US English is
// set. Numbers then use a dot for thousands and a comma for decimals, dates put the day first, and
// plain QLocale output follows the same rules.
TEST(Formats, InstitutionNumbersAndDatesWhateverTheSystemLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    installInstitutionFormats();
    EXPECT_EQ(formatNumber(1234567.5, 2), "1.234.567,50");
    EXPECT_EQ(formatInteger(9000), "9.000");
    EXPECT_EQ(formatDate(QDate(2026, 3, 7)), "07/03/2026");
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), "1.234,5");
    bool ok = false;
    EXPECT_DOUBLE_EQ(parseNumber("1.234,5", &ok), 1234.5);
    EXPECT_TRUE(ok);
}

// QEL/ goes under the base with a single slash between them, however the base ends. An empty base
// gives a relative QEL/, never one at the root.
TEST(Paths, UserDataFolderIsQelUnderTheDataLocationOrTheCurrentFolder)
{
    const struct
    {
        const char *base, *expected;
    } cases[] = {
        { "/home/u/.local/share", "/home/u/.local/share/QEL/" },
        { "/home/u/.local/share/", "/home/u/.local/share/QEL/" },
        { "", "QEL/" }, // no data location: under the current folder, never "/"
    };
    for (const auto &c : cases)
        EXPECT_EQ(userDataDirFor(c.base), QString(c.expected)) << c.base;
}
