// The report's files under hostile texts and failing disks: the XML-based
// outputs stay well-formed whatever a class or course name holds, codes stay
// text in the spreadsheet, and a file that cannot be written completely leaves
// the old one in place with words for the user.

#include "report/ReportExport.h"
#include "core/Paths.h"
#include "core/SafeFileWriter.h"
#include "report/PagePainter.h"
#include "report/ReportModel.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace kidora;
using kidora::test::contentOf;
using kidora::test::putFile;
using namespace kidora::report;

namespace {

// One page (or more) with one text per line, top to bottom.
PreparedReport reportOf(const QStringList &texts, int pages = 1)
{
    // Every page is A4 in report units and gets one item per text, each 20 units below the
    // previous one with a height of 18. Each text therefore forms its own row in the row-based
    // outputs, and all pages hold the same texts.
    PreparedReport report;
    for (int p = 0; p < pages; ++p) {
        ReportPage page;
        page.size = QSizeF(210 * kUnitsPerMm, 297 * kUnitsPerMm);
        for (int i = 0; i < texts.size(); ++i) {
            PageItem item;
            item.rect = QRectF(20, 20 + 20 * i, 400, 18);
            item.text = texts.at(i);
            page.items << item;
        }
        report.pages << page;
    }
    return report;
}

// One spreadsheet cell as read back, its ss:Type and its text, compared as a pair.
struct Cell
{
    QString type;
    QString text;
    bool operator==(const Cell &o) const { return type == o.type && text == o.text; }
};

// Lets googletest print a Cell as type:text when a comparison fails.
void PrintTo(const Cell &c, std::ostream *os)
{
    *os << c.type.toStdString() << ":" << c.text.toStdString();
}

} // namespace

TEST(ReportExport, SpreadsheetXmlStaysWellFormedAndKeepsCodesAsText)
{
    // Each name with the cell it must come back as. Characters XML cannot hold (C0 controls other
    // than tab, U+FFFE, a lone surrogate) are removed, while a tab and a character outside the BMP
    // stay. Codes with a leading zero, a sign, a decimal comma or more than 15 digits stay String.
    // Plain integers of up to 15 digits, negative ones and zero included, become Number.
    const struct
    {
        QString text;
        Cell read;
    } cases[] = {
        { QStringLiteral("Kalkulus\u0001 I\u001b - Kelas\u000b A"),
            { "String", QStringLiteral("Kalkulus I - Kelas A") } },
        { QStringLiteral("Teori\tPraktikum"), { "String", QStringLiteral("Teori\tPraktikum") } },
        { QStringLiteral("Ruang <A> & \"B\"\uFFFE"),
            { "String", QStringLiteral("Ruang <A> & \"B\"") } },
        { QString(QChar(0xD800)) + QStringLiteral("Seni"), { "String", QStringLiteral("Seni") } },
        { QStringLiteral("Musik \U0001D11E"), { "String", QStringLiteral("Musik \U0001D11E") } },
        { QStringLiteral("0712"), { "String", QStringLiteral("0712") } },
        { QStringLiteral("198503152010121001"),
            { "String", QStringLiteral("198503152010121001") } },
        { QStringLiteral("1234567890123456"), { "String", QStringLiteral("1234567890123456") } },
        { QStringLiteral("+5"), { "String", QStringLiteral("+5") } },
        { QStringLiteral("12,5"), { "String", QStringLiteral("12,5") } },
        { QStringLiteral("42"), { "Number", QStringLiteral("42") } },
        { QStringLiteral("-7"), { "Number", QStringLiteral("-7") } },
        { QStringLiteral("0"), { "Number", QStringLiteral("0") } },
        { QStringLiteral("999999999999999"), { "Number", QStringLiteral("999999999999999") } },
    };
    QStringList texts;
    QVector<Cell> expected;
    // All cases go on one page in order, so the cells read back line up with expected one to one.
    for (const auto &c : cases) {
        texts << c.text;
        expected << c.read;
    }
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("kidora.xml"));
    QString error;
    ASSERT_TRUE(exportReport(reportOf(texts), ExportFormat::SpreadsheetXml, name, &error))
        << error.toStdString();

    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QVector<Cell> read;
    // Collects every Data element with its type attribute, which is looked up by its qualified
    // name ss:Type.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Data")) {
            const QString type = xml.attributes().value(QStringLiteral("ss:Type")).toString();
            read << Cell { type, xml.readElementText() };
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(read, expected);

    // The web page holds the same texts and is well-formed too.
    const QString html = dir.filePath(QStringLiteral("kidora.html"));
    ASSERT_TRUE(exportReport(reportOf(texts), ExportFormat::Html, html));
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The doctype line is removed before the page is read as XML.
    QXmlStreamReader htmlReader(page.readAll().replace("<!DOCTYPE html>", ""));
    QStringList cells;
    while (!htmlReader.atEnd()) {
        htmlReader.readNext();
        if (htmlReader.isStartElement() && htmlReader.name() == QLatin1String("td"))
            cells << htmlReader.readElementText();
    }
    ASSERT_FALSE(htmlReader.hasError()) << htmlReader.errorString().toStdString();
    // The cell counts must match first, so the loop below indexes both lists in range.
    ASSERT_EQ(cells.size(), expected.size());
    for (int i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells.at(i), expected.at(i).text);

    // RTF: no control character of the names reaches the document.
    const QString rtf = dir.filePath(QStringLiteral("kidora.rtf"));
    ASSERT_TRUE(exportReport(reportOf(texts), ExportFormat::Rtf, rtf));
    // Checks every byte of the file. A raw tab byte (0x09) or carriage return would fail too, so
    // the tab in a name must reach the RTF in another form.
    for (const char byte : contentOf(rtf))
        EXPECT_TRUE(uchar(byte) >= 0x20 || byte == '\n') << "control character " << int(byte);
}

// Each format written on a disk that fills: the old file stays, the user
// reads why, and a second try with room replaces it.
TEST(ReportExport, AFailedWriteKeepsTheOldFileInEveryFormat)
{
    QTemporaryDir dir;
    // Points the program directory at the temporary directory, so the log is written there and
    // counted at the end.
    overrideProgramDir(dir.path());
    const PreparedReport report = reportOf({ QStringLiteral("Kelas A"), QStringLiteral("42") }, 2);
    for (const ExportFormat format : { ExportFormat::Pdf, ExportFormat::Html, ExportFormat::Rtf,
             ExportFormat::SpreadsheetXml }) {
        SCOPED_TRACE(exportSuffix(format).toStdString());
        const QString name = dir.filePath(QStringLiteral("kidora.") + exportSuffix(format));
        // The old content that a failed export must leave untouched.
        putFile(name, "lama");
        // The hook fails only the Write step, with a disk-full message; returning an empty string
        // lets the other steps pass.
        SafeFileWriter::setFaultHook([](FileWriteResult::Step step) {
            return step == FileWriteResult::Step::Write ? QStringLiteral("No space left on device")
                                                        : QString();
        });
        QString error;
        EXPECT_FALSE(exportReport(report, format, name, &error));
        // Cleared right after the failing call, so the retry below writes normally.
        SafeFileWriter::setFaultHook({});
        // The message names the file with native separators and tells the user the old file was
        // kept.
        EXPECT_EQ(error,
            QStringLiteral("File %1 tidak dapat ditulis sampai selesai; disk mungkin penuh. File "
                           "yang lama tidak diubah.")
                .arg(QDir::toNativeSeparators(name)));
        EXPECT_EQ(contentOf(name), "lama");

        EXPECT_TRUE(exportReport(report, format, name, &error)) << error.toStdString();
        EXPECT_NE(contentOf(name), "lama");
    }
    // Four exports plus the log; a temporary file left over from a failed write would raise the
    // count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 5); // + the log
    // Resets the program directory so later tests do not write into the removed temporary
    // directory.
    overrideProgramDir(QString());
}

// Every format reports each page as it goes, and a stop asked for part way
// leaves the old file as it was and leaves no temporary file behind.
TEST(ReportExport, ProgressCountsThePagesAndAStopKeepsTheOldFile)
{
    QTemporaryDir dir;
    overrideProgramDir(dir.path());
    // Five pages, so a stop can be asked for part way.
    const PreparedReport report = reportOf({ QStringLiteral("Kelas A") }, 5);
    for (const ExportFormat format : { ExportFormat::Pdf, ExportFormat::Html, ExportFormat::Rtf,
             ExportFormat::SpreadsheetXml }) {
        SCOPED_TRACE(exportSuffix(format).toStdString());
        const QString name = dir.filePath(QStringLiteral("kidora.") + exportSuffix(format));
        putFile(name, "lama");

        QList<int> seen;
        QString error;
        // Returning done < 2 continues after page 1 and stops after page 2, so exactly 1 and 2 are
        // seen; total is 5 on each call.
        EXPECT_FALSE(exportReport(report, format, name, &error, [&](int done, int total) {
            EXPECT_EQ(total, 5);
            seen << done;
            return done < 2;
        }));
        EXPECT_EQ(seen, QList<int>({ 1, 2 }));
        // A stop gives the cancellation text, not a write error.
        EXPECT_EQ(error, exportCancelledText());
        EXPECT_EQ(contentOf(name), "lama");

        seen.clear();
        EXPECT_TRUE(exportReport(report, format, name, &error, [&](int done, int) {
            seen << done;
            return true;
        })) << error.toStdString();
        EXPECT_EQ(seen, QList<int>({ 1, 2, 3, 4, 5 }));
        EXPECT_NE(contentOf(name), "lama");
    }
    // Only the log ErrorSQL.txt is taken out of the count, so a temporary file left by a stopped
    // export would show up as a fifth entry.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("ErrorSQL.txt"));
    EXPECT_EQ(left.size(), 4) << left.join(QLatin1Char(' ')).toStdString();
    overrideProgramDir(QString());
}

namespace {
// A PDF device that cannot begin a second page, as a printer that fails does.
class PageRefusingWriter : public QPdfWriter
{
public:
    using QPdfWriter::QPdfWriter;
    // Refuses every newPage call. The first page needs none, so only reports of more than one page
    // are affected.
    bool newPage() override { return false; }
};
} // namespace

TEST(ReportExport, APageThatCannotBeBegunFailsThePrint)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("cetak.pdf"));
    {
        PageRefusingWriter writer(name);
        // paintPages must report false once a page cannot be begun; the scope closes this writer
        // before the next one opens.
        EXPECT_FALSE(paintPages(writer, reportOf({ QStringLiteral("Kelas A") }, 2)));
    }
    {
        PageRefusingWriter writer(dir.filePath(QStringLiteral("satu.pdf")));
        // A single page never calls newPage, so painting succeeds.
        EXPECT_TRUE(paintPages(writer, reportOf({ QStringLiteral("Kelas A") }, 1)));
    }
    // A page range of the PDF export: the pages asked for, no more.
    PreparedReport three = reportOf({ QString() }, 3);
    for (int p = 0; p < 3; ++p)
        three.pages[p].items[0].text = QStringLiteral("Halaman %1").arg(p + 1);
    const QString two = dir.filePath(QStringLiteral("dua.pdf"));
    // Asks for pages 2 to 3, counting from one, with the third argument left null.
    ASSERT_TRUE(writePdf(three, two, nullptr, 2, 3));
    const QString text = test::pdfText(two);
    EXPECT_FALSE(text.contains(QStringLiteral("Halaman 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Halaman 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Halaman 3")));
}
