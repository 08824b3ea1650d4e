/*
 * Checks the report engine end to end: the bracket template language evaluated against a fixed
 * context, and a grouped lecturer template written to a temporary file, loaded, fed with in-memory
 * rows and prepared into pages. The fixture writes the template and binds the "frdsRptKelas" data
 * set in SetUp, so every engine test starts from the same design and data. Each test then calls
 * prepare and reads the pages, outline or errors that result. Later tests change the design, nest
 * calls inside a progress callback, load broken templates, and export to PDF, HTML, spreadsheet
 * XML and RTF to compare their rows.
 */
#include "report/ReportEngine.h"
#include "report/Expression.h"
#include "report/ReportExport.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TableRows.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace kidora;
using namespace kidora::report;
using kidora::test::TableRows;

namespace {

// Answers each variable with a fixed value and each aggregate with the function name it is handed,
// so the template cases depend on nothing but the expression code; an unknown name gives an
// invalid QVariant.
struct FixedContext : ExpressionContext
{
    QVariant variable(const QString &name) const override
    {
        if (name == QLatin1String("Date")) return QDate(2025, 1, 6);
        if (name == QLatin1String("SMTAJAR")) return QStringLiteral("2");
        if (name == QLatin1String("JMLSKS")) return 3.75;
        if (name == QLatin1String("NAMAFAK3")) return QStringLiteral("fpmipa");
        return QVariant();
    }
    // The expected text "sum" for [Sum(JMLSKS)] shows the function name reaches this method in
    // lower case.
    QVariant aggregate(const QString &function, const QString &) const override { return function; }
};

TEST(ReportExpression, EvaluatesTheTemplateLanguage)
{
    // Each case pairs a template with its output. Dates take month names and leading zeros from
    // the format, with or without angle brackets around the variable. Choose picks the value after
    // the first matching key and otherwise falls back to its last argument: '3' matches neither
    // '1' nor '2', so the result is PADAT. FormatNumber(3.75, 2) writes a decimal comma. A doubled
    // "[[" is a literal bracket, a bracket that does not parse is copied as written, and a doubled
    // quote inside a quoted string becomes one quote.
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        { "Kalvira, [FormatDateTime('d mmmm yyyy', <Date>)]", "Kalvira, 6 Januari 2025" },
        { "[FormatDateTime('dd/mm/yyyy', Date)]", "06/01/2025" },
        { "JADWAL KULIAH [Choose(SMTAJAR, '1', 'GANJIL', '2', 'GENAP', 'PADAT')]",
            "JADWAL KULIAH GENAP" },
        { "[Choose('3', '1', 'GANJIL', '2', 'GENAP', 'PADAT')]", "PADAT" },
        { "[FormatNumber(JMLSKS, 2)] sks", "3,75 sks" },
        { "[Upper(NAMAFAK3)]", "FPMIPA" },
        { "[[kurung] biasa", "[kurung] biasa" },
        { "[tidak valid(]", "[tidak valid(]" },
        { "[Sum(JMLSKS)]", "sum" },
        { "'[ 'it''s' ]'", "'it's'" },
    };
    // Compiles each text afresh and evaluates it with a new context; the streamed text names the
    // failing case.
    for (const auto &c : cases)
        EXPECT_EQ(
            CompiledText::compile(QString::fromUtf8(c.text)).evaluate(FixedContext()).toStdString(),
            c.expected)
            << c.text;
}

// A lecturer list: two lecturers, the first with enough classes to run over a page.
const char *const kGroupedTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<kidora-report name="test">
  <page width="794" height="400" left="20" top="20" right="20" bottom="20"/>
  <band kind="page-header" height="20"><text x="0" y="0" w="700" h="20" text="DAFTAR"/></band>
  <band kind="group-header" field="KODEDSN" new-page="true" repeat="true" height="20"
        outline="[KODEDSN]">
    <text name="Head" x="0" y="0" w="700" h="20" text="Dosen [KODEDSN]"/>
  </band>
  <band kind="master" dataset="frdsRptKelas" height="20" stretch="true">
    <text x="0" y="0" w="40" h="20" border="true" text="[Line]"/>
    <text x="40" y="0" w="100" h="20" border="true" wrap="true" text="[NAMAMK]"/>
    <text x="140" y="0" w="60" h="20" border="true" text="[SKS]"/>
  </band>
  <band kind="group-footer" field="KODEDSN" height="20">
    <text x="0" y="0" w="400" h="20" text="Jumlah [Count()] kelas, [Sum(SKS)] sks"/>
  </band>
  <band kind="page-footer" height="20">
    <text x="0" y="0" w="700" h="20" align="right" text="Halaman [Page] dari [Pages]"/>
  </band>
</kidora-report>
)";

// Sixteen classes of 2 SKS for lecturer 1001, then one class with a long name for 1002. The 1001
// group has enough rows to run over a page, and the 1002 name is long enough to wrap in its
// 100-unit cell.
TableRows lecturerRows()
{
    QVector<QVariantList> rows;
    for (int i = 1; i <= 16; ++i)
        rows << QVariantList { QStringLiteral("1001"), QStringLiteral("Mata kuliah %1").arg(i), 2 };
    rows << QVariantList { QStringLiteral("1002"),
        QStringLiteral("Kalkulus dengan nama yang sangat panjang sekali"), 3 };
    // Columns are looked up by these names through fieldIndex, in the same order as the values in
    // each row.
    return TableRows({ "KODEDSN", "NAMAMK", "SKS" }, rows);
}

// Loads the grouped template before every test, so a load failure stops the test with the engine's
// error text. The engine is handed a pointer to the rows member, and since members are destroyed
// in reverse order, the engine goes before the rows and the directory.
struct EngineFixture : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath("test.fr3"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kGroupedTemplate);
        file.close();
        ASSERT_TRUE(engine.loadFromFile(file.fileName())) << engine.lastError().toStdString();
        // Binds the rows to the dataset name the master band uses, and fixes today's date so date
        // expressions give the same result on every run.
        engine.setDataSet("frdsRptKelas", &rows);
        engine.setToday(QDate(2025, 1, 6));
    }
    // Collects only the text items of one prepared page, in item order; page is zero-based and
    // must be a valid index for at().
    QStringList pageTexts(int page) const
    {
        QStringList out;
        for (const PageItem &item : engine.prepared().pages.at(page).items)
            if (item.kind == PageItem::Kind::Text) out << item.text;
        return out;
    }

    QTemporaryDir dir;
    TableRows rows = lecturerRows();
    ReportEngine engine;
};

TEST_F(EngineFixture, GroupsPagesAndTotals)
{
    ASSERT_TRUE(engine.prepare());
    const PreparedReport &report = engine.prepared();
    // 16 rows of 20 units do not fit on the 300 units left below the headers: lecturer
    // 1001 runs over two pages, 1002 starts a page of its own.
    ASSERT_EQ(report.pageCount(), 3);
    EXPECT_TRUE(pageTexts(0).contains("Dosen 1001"));
    EXPECT_TRUE(pageTexts(1).contains("Dosen 1001")) << "the header repeats on a continued page";
    // The group footer lands on the continued page, with Count() and Sum(SKS) taken over all 16
    // rows of the group: 16 × 2 = 32.
    EXPECT_TRUE(pageTexts(1).contains("Jumlah 16 kelas, 32 sks"));
    EXPECT_TRUE(pageTexts(2).contains("Dosen 1002"));
    EXPECT_TRUE(pageTexts(2).contains("Jumlah 1 kelas, 3 sks"));
    // new-page on the group header puts 1002 on a fresh page, and the repeated header of 1001 does
    // not carry over onto it.
    EXPECT_FALSE(pageTexts(2).contains("Dosen 1001"));
    // [Pages] resolves to the final total of 3 on every page, the first included.
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(pageTexts(p).contains(QStringLiteral("Halaman %1 dari 3").arg(p + 1)));
    // Row numbers restart per group; the outline holds each group once.
    EXPECT_TRUE(pageTexts(2).contains("1"));
    // The outline expression [KODEDSN] gives one entry per group. Its page is zero-based, so 2
    // means 1002 begins on the third page.
    ASSERT_EQ(report.outline.size(), 2);
    EXPECT_EQ(report.outline.at(1).text, "1002");
    EXPECT_EQ(report.outline.at(1).page, 2);
}

TEST_F(EngineFixture, LongTextStretchesTheRow)
{
    ASSERT_TRUE(engine.prepare());
    const ReportPage &last = engine.prepared().pages.at(2);
    QRectF name, sks;
    // Finds the wrapped course name and the SKS cell of the single 1002 row on the last page; only
    // that SKS cell has the exact text "3".
    for (const PageItem &item : last.items) {
        if (item.text.startsWith("Kalkulus")) name = item.rect;
        if (item.text == "3") sks = item.rect;
    }
    // Wrapping the name in a 100-unit-wide cell makes it taller than the band's 20 units, and
    // stretch gives the neighbouring cells of the row the same height.
    EXPECT_GT(name.height(), 20.0);
    EXPECT_DOUBLE_EQ(sks.height(), name.height()) << "cells of one row keep one height";
}

TEST_F(EngineFixture, CancelledPreparationKeepsNoPages)
{
    // A progress callback that returns false stops preparation; prepare then reports failure and
    // keeps no pages, not a partial report.
    EXPECT_FALSE(engine.prepare([](int, int) { return false; }));
    EXPECT_TRUE(engine.prepared().isEmpty());
}

// A preparation started or a template loaded from inside a running
// preparation (its progress callback lets events through) is refused; the
// running one keeps its design and finishes whole.
TEST_F(EngineFixture, OnePreparationAtATime)
{
    // A second template that differs only in the group header text, so the output shows which
    // design was prepared.
    QFile other(dir.filePath("other.fr3"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(QByteArray(kGroupedTemplate).replace("Dosen [KODEDSN]", "Lain [KODEDSN]"));
    other.close();
    int calls = 0;
    bool nestedPrepared = true, nestedLoaded = true;
    // On the first progress call only, tries to start a second preparation and to load the other
    // template while the first is running; both must be refused.
    ASSERT_TRUE(engine.prepare([&](int, int) {
        if (calls++ == 0) {
            EXPECT_TRUE(engine.isPreparing());
            nestedPrepared = engine.prepare();
            nestedLoaded = engine.loadFromFile(other.fileName());
        }
        return true;
    }));
    EXPECT_GT(calls, 0);
    EXPECT_FALSE(nestedPrepared);
    EXPECT_FALSE(nestedLoaded);
    // The refusals leave an error message, even though the outer preparation succeeds.
    EXPECT_FALSE(engine.lastError().isEmpty());
    EXPECT_FALSE(engine.isPreparing());
    // The running preparation finished with the original design: three pages and the original
    // header text.
    EXPECT_EQ(engine.prepared().pageCount(), 3);
    EXPECT_TRUE(pageTexts(0).contains("Dosen 1001"));
    // Afterwards the other template loads as usual.
    EXPECT_TRUE(engine.loadFromFile(other.fileName()));
    ASSERT_TRUE(engine.prepare());
    EXPECT_TRUE(pageTexts(0).contains("Lain 1001"));
}

TEST_F(EngineFixture, NamedObjectsCanBeChanged)
{
    // The lookup with "head" finds the object named "Head", so names are matched without regard to
    // case.
    ReportObject *head = engine.findObject("head");
    ASSERT_NE(head, nullptr);
    // Changing the text lines of the design object takes effect on the next prepare, without
    // reloading the template.
    head->setLines({ "Pengajar [KODEDSN]" });
    ASSERT_TRUE(engine.prepare());
    EXPECT_TRUE(pageTexts(0).contains("Pengajar 1001"));
    // Hiding the object drops its text. With the texts joined by '|', a text ending in 1001 that
    // is followed by another text would show up as "1001|".
    head->visible = false;
    ASSERT_TRUE(engine.prepare());
    EXPECT_FALSE(pageTexts(0).join('|').contains("1001|"));
}

TEST_F(EngineFixture, MissingTemplateKeepsTheDesign)
{
    // A template file that does not exist is not an error: loading succeeds, sets no error
    // message, and the design already loaded stays in place.
    EXPECT_TRUE(engine.loadFromFile(dir.filePath("absent.fr3")));
    EXPECT_TRUE(engine.lastError().isEmpty());
    EXPECT_NE(engine.findObject("Head"), nullptr);
    // An engine that never had a design still prepares successfully and yields a single page.
    ReportEngine fresh;
    EXPECT_TRUE(fresh.loadFromFile(dir.filePath("absent.fr3")));
    ASSERT_TRUE(fresh.prepare());
    EXPECT_EQ(fresh.prepared().pageCount(), 1) << "an empty report";
}

TEST(ReportTemplateErrors, NameFileAndLine)
{
    const struct
    {
        const char *xml;
        int line;
    } cases[] = {
        { "<kidora-report>\n<band kind=\"master\" height=\"20\">\n<text "
          "x=\"0\">\n</band>\n</kidora-report>",
            4 },
        { "<kidora-report>\n\n<band kind=\"sideways\"/>\n</kidora-report>", 3 },
        { "<kidora-report>\n<band kind=\"group-header\" height=\"20\"/>\n</kidora-report>", 2 },
        { "<other/>", 1 },
    };
    // All cases reuse one file name; Truncate clears the previous case's content before each
    // write.
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString name = dir.filePath("broken.fr3");
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.xml);
        file.close();
        // A fresh engine per case, so no earlier design or error carries over.
        ReportEngine engine;
        EXPECT_FALSE(engine.loadFromFile(name)) << c.xml;
        EXPECT_TRUE(engine.lastError().contains(QStringLiteral("broken.fr3")))
            << engine.lastError().toStdString();
        // The message gives the line in Indonesian, as "baris N".
        EXPECT_TRUE(engine.lastError().contains(QStringLiteral("baris %1").arg(c.line)))
            << engine.lastError().toStdString();
    }
}

TEST_F(EngineFixture, OutputsHoldTheSameRows)
{
    ASSERT_TRUE(engine.prepare());
    const PreparedReport &report = engine.prepared();
    // The reference lines come from pageLines, with each line's cell texts joined by tabs; every
    // format below is checked against this list.
    QStringList expected;
    for (const ReportPage &page : report.pages)
        for (const QStringList &line : pageLines(page))
            expected << line.join('\t');

    // PDF: the words of every page.
    const QString pdf = dir.filePath("kidora.pdf");
    ASSERT_TRUE(exportReport(report, ExportFormat::Pdf, pdf));
    // The PDF text read back by pdftotext is only searched for phrases, not compared line by line.
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains("Halaman 3 dari 3"));
    EXPECT_TRUE(text.contains("Jumlah 16 kelas, 32 sks"));
    EXPECT_TRUE(text.contains("Mata kuliah 16"));

    // HTML and spreadsheet XML are well-formed XML with one row per line.
    for (ExportFormat format : { ExportFormat::Html, ExportFormat::SpreadsheetXml }) {
        const QString name = dir.filePath("kidora." + exportSuffix(format));
        ASSERT_TRUE(exportReport(report, format, name));
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        const QString rowTag = format == ExportFormat::Html ? "tr" : "Row";
        const QString cellTag = format == ExportFormat::Html ? "td" : "Data";
        QStringList rowsRead;
        QStringList cells;
        // Walks the file token by token: a row start clears the cells, each cell adds its text,
        // and a row end records the cells joined by tabs, so rows are compared in order.
        // IncludeChildElements keeps the text of any markup nested inside a cell.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == rowTag)
                cells.clear();
            else if (xml.isStartElement() && xml.name() == cellTag)
                cells << xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.isEndElement() && xml.name() == rowTag)
                rowsRead << cells.join('\t');
        }
        // An XML error ends the walk early, so it is checked before the rows are compared.
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(rowsRead, expected) << exportSuffix(format).toStdString();
    }

    // RTF: balanced groups, the same lines as tab-separated paragraphs.
    const QString rtfName = dir.filePath("kidora.rtf");
    ASSERT_TRUE(exportReport(report, ExportFormat::Rtf, rtfName));
    QFile rtf(rtfName);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    bool ok = false;
    // SkipEmptyParts drops empty paragraphs, so blank lines in the RTF do not count as rows; ok
    // turns false on unbalanced braces.
    QStringList rtfLines = test::rtfText(rtf.readAll(), &ok).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rtfLines, expected);
}

} // namespace
