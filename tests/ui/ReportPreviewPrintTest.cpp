// Printing from the preview to a PDF file: the file is written through the
// safe path (a failure keeps the old file and says so), with the pages the
// print dialog asked for.

#include "core/Paths.h"
#include "core/SafeFileWriter.h"
#include "report/ReportModel.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/FileContents.h"
#include "ui/report/ReportPreview.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kidora::test {

namespace {

report::PreparedReport threePages()
{
    report::PreparedReport report;
    for (int p = 1; p <= 3; ++p) {
        report::ReportPage page;
        page.size = QSizeF(210 * report::kUnitsPerMm, 297 * report::kUnitsPerMm);
        report::PageItem item;
        item.rect = QRectF(40, 40, 400, 20);
        item.text = QStringLiteral("Halaman %1").arg(p);
        page.items << item;
        report.pages << page;
    }
    return report;
}

} // namespace

TEST(ReportPreviewPrint, PrintingToAPdfFileKeepsTheOldFileWhenTheDiskFills)
{
    QTemporaryDir dir;
    overrideProgramDir(dir.path());
    const QString pdf = dir.filePath(QStringLiteral("cetak.pdf"));
    putFile(pdf, "lama");

    ReportPreview preview(threePages(), dir.path());
    preview.printer().setOutputFormat(QPrinter::PdfFormat);
    preview.printer().setOutputFileName(pdf);

    SafeFileWriter::setFaultHook([](FileWriteResult::Step step) {
        return step == FileWriteResult::Step::Write ? QStringLiteral("No space left on device")
                                                    : QString();
    });
    QString error;
    const bool printed = preview.printPages(0, 0, &error);
    SafeFileWriter::setFaultHook({});
    EXPECT_FALSE(printed);
    const QString shown = QDir::toNativeSeparators(pdf);
    EXPECT_EQ(error,
        QStringLiteral("Laporan tidak dapat dicetak ke %1.\r\nFile %1 tidak dapat ditulis sampai "
                       "selesai; disk mungkin penuh. File yang lama tidak diubah.")
            .arg(shown));
    EXPECT_EQ(contentOf(pdf), "lama");

    // With room on the disk: the pages asked for, no more.
    ASSERT_TRUE(preview.printPages(2, 3, &error)) << error.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_FALSE(text.contains(QStringLiteral("Halaman 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Halaman 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Halaman 3")));
    overrideProgramDir(QString());
}

} // namespace kidora::test
