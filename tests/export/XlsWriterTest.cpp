/*
 * Writes sheets with XlsWriter into a temporary folder and reads them back with other readers:
 * libfreexl in process, and python3-xlrd and LibreOffice as child processes, each skipped when
 * absent. valueCases drives both caseSheet and the expectations, so case i sits in row i + 1 under
 * the header, with its name in column 0 and its value in column 1. The XlsWriterFile fixture
 * always writes kidora.xls in its own folder, so a second write in one test replaces the first.
 * Further tests cover the row limit, serial dates, and what a failed write reports and leaves on
 * disk.
 */
#include "export/XlsWriter.h"
#include "XlsTestSupport.h"
#include "core/Paths.h"
#include "core/SafeFileWriter.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kidora;
using namespace kidora::test;

namespace {

// One value per row, in column 1 beside its case name, and what each reader
// must see there.
struct ValueCase
{
    const char *name;
    QVariant value;
    // The two libraries report the same cell differently, so each gets its own expectation: a date
    // is FREEXL_CELL_DATE with the text 2024-08-26 for freexl, but type 3 with the serial 45530
    // for xlrd.
    int freexlType;
    QString freexlText;
    int xlrdType; // 0 empty, 1 text, 2 number, 3 date, 4 boolean
    QJsonValue xlrdValue;
};

// At 306 characters it is past the 80-character cap on column width, so it sets the value column's
// width.
const QString kLong = QString(300, QLatin1Char('x')) + QStringLiteral(" akhir");
// An em dash, é and the numero sign take the text outside ASCII; the comma makes LibreOffice quote
// it in CSV.
const QString kIndonesian
    = QStringLiteral("Pengantar Ilmu Ekonomi \u2014 Kelas A, Dr. Andr\u00e9 Situmorang \u2116 7");

// The cases sit on each side of a boundary. Fifteen digits still read back as a double, while the
// 18-digit staff number, past 2^53 where a double stops holding every integer exactly, is expected
// as text. A date before March 1900 is expected as day-first text, and NaN as an empty cell.
QVector<ValueCase> valueCases()
{
    return {
        { "empty", QVariant(), FREEXL_CELL_NULL, QString(), 0, QString() },
        { "empty text", QString(), FREEXL_CELL_NULL, QString(), 0, QString() },
        { "text", QStringLiteral("A"), FREEXL_CELL_SST_TEXT, QStringLiteral("A"), 1, "A" },
        { "long text", kLong, FREEXL_CELL_SST_TEXT, kLong, 1, kLong },
        { "Indonesian", kIndonesian, FREEXL_CELL_SST_TEXT, kIndonesian, 1, kIndonesian },
        { "integer", 42, FREEXL_CELL_DOUBLE, QStringLiteral("42"), 2, 42.0 },
        { "decimals", 3.25, FREEXL_CELL_DOUBLE, QStringLiteral("3.25"), 2, 3.25 },
        { "zero", 0, FREEXL_CELL_DOUBLE, QStringLiteral("0"), 2, 0.0 },
        { "negative", -17.5, FREEXL_CELL_DOUBLE, QStringLiteral("-17.5"), 2, -17.5 },
        { "large integer", qlonglong(9000000001), FREEXL_CELL_DOUBLE, QStringLiteral("9000000001"),
            2, 9000000001.0 },
        { "date", QDate(2024, 8, 26), FREEXL_CELL_DATE, QStringLiteral("2024-08-26"), 3, 45530.0 },
        { "date and time", QDateTime(QDate(2025, 1, 31), QTime(7, 30)), FREEXL_CELL_DATETIME,
            QStringLiteral("2025-01-31 07:30:00"), 3, 45688.3125 },
        { "number as text", QStringLiteral("007"), FREEXL_CELL_SST_TEXT, QStringLiteral("007"), 1,
            "007" },
        { "staff number as text", QStringLiteral("198503152010121001"), FREEXL_CELL_SST_TEXT,
            QStringLiteral("198503152010121001"), 1, "198503152010121001" },
        { "staff number as integer", qlonglong(198503152010121001LL), FREEXL_CELL_SST_TEXT,
            QStringLiteral("198503152010121001"), 1, "198503152010121001" },
        { "15 digits", qlonglong(999999999999999LL), FREEXL_CELL_DOUBLE,
            QStringLiteral("999999999999999"), 2, 999999999999999.0 },
        { "date before March 1900", QDate(1899, 12, 1), FREEXL_CELL_SST_TEXT,
            QStringLiteral("01/12/1899"), 1, "01/12/1899" },
        { "not a number", qQNaN(), FREEXL_CELL_NULL, QString(), 0, QString() },
    };
}

XlsSheet caseSheet()
{
    XlsSheet sheet;
    sheet.name = QStringLiteral("Kasus");
    sheet.headers = { QStringLiteral("Kasus"), QStringLiteral("Nilai") };
    for (const ValueCase &c : valueCases())
        sheet.addRow({ QString::fromLatin1(c.name), c.value });
    return sheet;
}

class XlsWriterFile : public ::testing::Test
{
protected:
    // Uses EXPECT because ASSERT cannot appear in a function that returns a value. A failed write
    // still gives back the path, and the reads after it then fail.
    QString write(const XlsSheet &sheet)
    {
        const QString path = dir.filePath(QStringLiteral("kidora.xls"));
        QString error;
        EXPECT_TRUE(XlsWriter::writeFile(sheet, path, &error)) << error.toStdString();
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(XlsWriterFile, FreexlReadsEveryValueWithItsType)
{
    const FreexlSheet sheet = readWithFreexl(write(caseSheet()));
    ASSERT_EQ(sheet.status, FREEXL_OK);
    EXPECT_EQ(sheet.name, QStringLiteral("Kasus"));
    const auto cases = valueCases();
    ASSERT_EQ(sheet.rows, unsigned(cases.size() + 1));
    EXPECT_EQ(sheet.columns, 2);
    EXPECT_EQ(sheet.at(0, 0).text, QStringLiteral("Kasus"));
    EXPECT_EQ(sheet.at(0, 1).text, QStringLiteral("Nilai"));
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(sheet.at(i + 1, 0).text, QString::fromLatin1(cases[i].name));
        EXPECT_EQ(sheet.at(i + 1, 1).type, cases[i].freexlType);
        EXPECT_EQ(sheet.at(i + 1, 1).text, cases[i].freexlText);
    }
}

TEST_F(XlsWriterFile, XlrdReadsEveryValueWithItsTypeBoldHeaderAndWidths)
{
    const QJsonObject book = readWithXlrd(write(caseSheet()));
    if (book.contains(QStringLiteral("skip")))
        GTEST_SKIP() << book.value(QStringLiteral("skip")).toString().toStdString();
    ASSERT_FALSE(book.contains(QStringLiteral("error")))
        << book.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(book.value(QStringLiteral("sheets")).toInt(), 1);
    // The script counts a header cell as bold when its font weight is 700 or more.
    EXPECT_EQ(book.value(QStringLiteral("headerBold")).toArray(), QJsonArray({ true, true }));
    const QJsonArray widths = book.value(QStringLiteral("widths")).toArray();
    ASSERT_EQ(widths.size(), 2);
    // The value column is sized to its longest text (capped at 80 characters).
    EXPECT_EQ(widths[1].toInt(), 80 * 256);
    // xlrd gives widths in 1/256 of a character, so 8 * 256 means eight characters.
    EXPECT_GE(widths[0].toInt(), 8 * 256);
    const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
    const auto cases = valueCases();
    ASSERT_EQ(rows.size(), cases.size() + 1);
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QJsonArray cell = rows[i + 1].toArray()[1].toArray();
        EXPECT_EQ(cell[0].toInt(), cases[i].xlrdType);
        EXPECT_EQ(cell[1], cases[i].xlrdValue);
    }
    // xlrd lists date cells in row order as year, month, day, hour, minute and second. 45688.3125
    // is 31 January 2025 plus 7.5 / 24 of a day, which is 07:30.
    EXPECT_EQ(book.value(QStringLiteral("dates")).toArray(),
        QJsonArray(
            { QJsonArray({ 2024, 8, 26, 0, 0, 0 }), QJsonArray({ 2025, 1, 31, 7, 30, 0 }) }));
}

// Enough distinct and long texts that the string table runs over many
// CONTINUE records, some strings split across two of them; group rows bold.
TEST_F(XlsWriterFile, LargeStringTableAndGroupRowsReadBack)
{
    XlsSheet sheet;
    sheet.headers = { QStringLiteral("Kelas"), QStringLiteral("SKS") };
    const QString wide = QStringLiteral("Kalkulus \u2014 ");
    // Every third row uses the em-dash prefix and the rest the short one, and 0 to 36 trailing z's
    // vary the lengths. The number in each text keeps every text distinct.
    for (int i = 0; i < 3000; ++i) {
        // A group row comes before rows 0, 500, … 2500, six in all, named Program Studi 0 to 5.
        if (i % 500 == 0) sheet.addGroupRow(QStringLiteral("Program Studi %1").arg(i / 500));
        sheet.addRow({ (i % 3 ? QStringLiteral("Kelas ") : wide) + QString::number(i)
                + QString(i % 37, QLatin1Char('z')),
            i % 4 });
    }
    sheet.addRow({ QString(9000, QChar(0x00E9)), 1 }); // one string over two records
    const QString path = write(sheet);

    const FreexlSheet fx = readWithFreexl(path);
    ASSERT_EQ(fx.status, FREEXL_OK);
    // The test treats group rows as entries of sheet.rows, so the count and the first-column texts
    // line up one to one with freexl's rows after the header.
    ASSERT_EQ(fx.rows, unsigned(sheet.rows.size() + 1));
    for (int r = 0; r < sheet.rows.size(); ++r)
        ASSERT_EQ(fx.at(r + 1, 0).text, sheet.rows[r].cells[0].toString()) << "row " << r + 1;

    const QJsonObject book = readWithXlrd(path);
    if (book.contains(QStringLiteral("skip")))
        GTEST_SKIP() << book.value(QStringLiteral("skip")).toString().toStdString();
    const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), sheet.rows.size() + 1);
    EXPECT_EQ(rows[1].toArray()[0].toArray()[1].toString(), QStringLiteral("Program Studi 0"));
    EXPECT_EQ(
        rows.last().toArray()[0].toArray()[1].toString(), sheet.rows.last().cells[0].toString());

    // A text over three records: xlrd reads it (libfreexl 1.0.6 refuses any
    // string spread over more than two records, so it is not asked here).
    XlsSheet longest;
    longest.headers = { QStringLiteral("Keterangan") };
    // The trailing em dash is the only character outside Latin-1 in this 20001-character text.
    longest.addRow({ QString(20000, QChar(0x00E9)) + QStringLiteral("\u2014") });
    // xlrd is known to be present here, since the skip above would otherwise have ended the test.
    const QJsonObject back = readWithXlrd(write(longest));
    EXPECT_EQ(back.value(QStringLiteral("rows")).toArray()[1].toArray()[0].toArray()[1].toString(),
        longest.rows[0].cells[0].toString());
}

TEST_F(XlsWriterFile, LibreOfficeConvertsToTheSameCsv)
{
    XlsSheet sheet;
    sheet.name = QStringLiteral("Laporan");
    sheet.headers = { QStringLiteral("Kelas"), QStringLiteral("Angkt."), QStringLiteral("SKS"),
        QStringLiteral("Mulai") };
    sheet.addGroupRow(QStringLiteral("S1 Teknik Sipil"));
    sheet.addRow({ QStringLiteral("A"), 2024, 3, QDate(2024, 8, 26) });
    sheet.addRow({ kIndonesian, 2023, -1.5, QVariant() });
    QString skip;
    const QString csv = convertWithLibreOffice(write(sheet), &skip);
    if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
    // The group row shows as its label followed by three empty cells. The date is written
    // day/month/year, the missing value becomes a trailing comma, and the text with a comma is
    // quoted.
    const QString expected = QStringLiteral("Kelas,Angkt.,SKS,Mulai\n"
                                            "S1 Teknik Sipil,,,\n"
                                            "A,2024,3,26/08/2024\n"
                                            "\"%1\",2023,-1.5,\n")
                                 .arg(kIndonesian);
    EXPECT_EQ(csv, expected);
}

TEST(XlsWriter, RefusesASheetOverTheRowLimitWithAMessage)
{
    XlsSheet sheet;
    sheet.headers = { QStringLiteral("Kelas") };
    // Counting the header row, kMaxRows - 1 data rows reach the limit exactly; one more gives the
    // 65,537 rows that the message counts.
    sheet.rows.resize(XlsWriter::kMaxRows - 1);
    QString error;
    EXPECT_FALSE(XlsWriter::toXls(sheet, &error).isEmpty()) << "the limit itself fits";
    sheet.rows.append(XlsRow {});
    // An oversized sheet comes back as empty bytes, with the reason in error.
    EXPECT_TRUE(XlsWriter::toXls(sheet, &error).isEmpty());
    EXPECT_EQ(error,
        QStringLiteral("Data terlalu besar untuk file Excel (.xls): 65.537 baris dan 1 kolom, "
                       "sedangkan satu lembar paling banyak 65.536 baris dan 256 kolom."));
}

TEST(XlsWriter, SerialDatesFollowThe1900System)
{
    // The 1900 system counts a 29 February 1900, so 1 March 1900 is day 61. 18:00 adds 0.75 of a
    // day.
    EXPECT_EQ(XlsWriter::serialDate(QDate(1900, 3, 1)), 61.0);
    EXPECT_EQ(XlsWriter::serialDate(QDate(2024, 8, 26)), 45530.0);
    EXPECT_EQ(XlsWriter::serialDate(QDate(2024, 8, 26), QTime(18, 0)), 45530.75);
}

TEST_F(XlsWriterFile, ASecondWriteReplacesTheFileAndLeavesNoTemporaryFile)
{
    XlsSheet first;
    first.headers = { QStringLiteral("Pertama") };
    XlsSheet second;
    second.headers = { QStringLiteral("Kedua") };
    write(first);
    const QString path = write(second);
    EXPECT_EQ(readWithFreexl(path).at(0, 0).text, QStringLiteral("Kedua"));
    // Hidden files are listed too, so a leftover temporary file of any name would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "kidora.xls" });
}

// A target that cannot be replaced or a folder that cannot be written: the
// message names it, and whatever was there before is left as it was.
TEST_F(XlsWriterFile, AFailedWriteLeavesTheOldFileWithAMessage)
{
    XlsSheet sheet;
    sheet.headers = { QStringLiteral("Kelas") };
    const QString path = dir.filePath(QStringLiteral("kidora.xls"));
    const QString shown = QDir::toNativeSeparators(path);
    const QString locked
        = QStringLiteral("File %1 tidak dapat diganti: mungkin masih terbuka di program "
                         "spreadsheet. Tutup file itu lalu ulangi eksport.")
              .arg(shown);
    QString error;

    // Something that is not a file holds the name (a rename over it fails).
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("kidora.xls/isi")));
    EXPECT_FALSE(XlsWriter::writeFile(sheet, path, &error));
    EXPECT_EQ(error, locked);
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/isi")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QDir(path).removeRecursively();

    // A folder that does not exist is named in the message.
    const QString missing = dir.filePath(QStringLiteral("tidak-ada/kidora.xls"));
    EXPECT_FALSE(XlsWriter::writeFile(sheet, missing, &error));
    // The message names the folder the file would go in, with native separators, and then the
    // file's bare name.
    EXPECT_EQ(error,
        QStringLiteral("Folder program %1 tidak dapat ditulis; file kidora.xls tidak dapat dibuat.")
            .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("tidak-ada")))));

    // The old file, made read-only (the way a file held open elsewhere refuses
    // writing), and a read-only folder; the super-user writes through both.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("lama");
    old.close();
    old.setPermissions(QFileDevice::ReadOwner);
    // If a read-only file still opens for writing, permissions are not enforced for this user, and
    // the refusals below cannot happen.
    if (QFile(path).open(QIODevice::ReadWrite))
        GTEST_SKIP()
            << "running as the super-user: read-only files and folders do not refuse writing";
    EXPECT_FALSE(XlsWriter::writeFile(sheet, path, &error));
    EXPECT_EQ(error, locked);
    // The file is writable again, but the folder loses its write bit: the old file can still be
    // read, while nothing new can be created beside it. This message names the folder.
    old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(XlsWriter::writeFile(sheet, path, &error));
    // Restored right after the call, so the old file can be read and the temporary folder removed.
    QFile(dir.path())
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(error,
        QStringLiteral("Folder program %1 tidak dapat ditulis; file kidora.xls tidak dapat dibuat.")
            .arg(QDir::toNativeSeparators(dir.path())));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("lama"));
}

// A disk that fills while the workbook is written: the old file stays, the
// user reads why, the log holds the system's words.
TEST_F(XlsWriterFile, AFullDiskKeepsTheOldFileAndSaysSo)
{
    XlsSheet sheet = caseSheet();
    const QString path = dir.filePath(QStringLiteral("kidora.xls"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("lama");
    old.close();
    // The log is expected in the program folder, redirected here to the temporary one so that it
    // can be read afterwards.
    overrideProgramDir(dir.path());
    // The hook fails only the Write step, with the system's text; an empty string lets every other
    // step pass.
    SafeFileWriter::setFaultHook([](FileWriteResult::Step step) {
        return step == FileWriteResult::Step::Write ? QStringLiteral("No space left on device")
                                                    : QString();
    });
    QString error;
    const bool written = XlsWriter::writeFile(sheet, path, &error);
    // Both overrides are set through static calls and outlast the test unless undone, so they are
    // reset before any ASSERT can end the test early.
    SafeFileWriter::setFaultHook({});
    overrideProgramDir(QString());
    EXPECT_FALSE(written);
    EXPECT_EQ(error,
        QStringLiteral("File %1 tidak dapat ditulis sampai selesai; disk mungkin penuh. File yang "
                       "lama tidak diubah.")
            .arg(QDir::toNativeSeparators(path)));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("lama"));
    QFile log(dir.filePath(QStringLiteral("ErrorSQL.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("No space left on device"));
}
