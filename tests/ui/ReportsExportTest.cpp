/*
 * Exercises the Reports page's export to "kidora.xls": each test picks a view, exports it, then
 * checks the sheet the page built, the file as the external xlrd reader reads it back, and the
 * URLs handed to the desktop opener. The fixture's setup order matters: the program folder is
 * pointed at the test database's folder, the window is opened and the Reports page shown, and the
 * opener is replaced before any export so nothing is launched. Tests that need xlrd skip when the
 * reader says it cannot run. A fault hook on the file writer makes the write step fail for the
 * full-disk case.
 */
#include "MainWindowFixture.h"

#include "core/Paths.h"
#include "core/SafeFileWriter.h"
#include "tests/export/XlrdReader.h"
#include "tests/support/FileContents.h"
#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/grid/PivotGrid.h"
#include "ui/grid/PivotModel.h"
#include "ui/pages/ReportsPage.h"

#include <QFile>
#include <QPushButton>

using namespace kidora;
using namespace kidora::test;

namespace {

// The main window with the program folder in a temporary folder, the Reports
// page shown and the desktop's "open" recorded instead of run.
struct ReportsExport : MainWindowFixture
{
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // With the program folder overridden to the database folder, the exported file lands at
        // file(); TearDown clears the override again.
        overrideProgramDir(db.dir());
        open(fx::kFaculty, fx::kFaculty, "");
        window->showPage(TMainForm::PageReports);
        page = window->reportsPage();
        // Each URL is recorded instead of opened, so a test can tell whether an export reached the
        // open step, and how often.
        page->setDocumentOpener([this](const QUrl &url) { opened << url; });
        // Messages raised while opening the window are dropped, so tests that count messages see
        // only those of the export.
        db.prompter().clear();
    }
    void TearDown() override
    {
        // The base teardown runs first, so whatever it does with the window still happens under
        // the overridden program folder.
        MainWindowFixture::TearDown();
        overrideProgramDir(QString());
    }
    // db.dir() is joined without a separator, so it has to end with one.
    QString file() const { return db.dir() + QStringLiteral("kidora.xls"); }
    QJsonArray exportedRows()
    {
        const QJsonObject book = readWithXlrd(file());
        // A "skip" key means the reader could not run; the empty array returned then makes the
        // caller skip the test.
        if (book.contains(QStringLiteral("skip"))) return {};
        EXPECT_FALSE(book.contains(QStringLiteral("error")));
        return book.value(QStringLiteral("rows")).toArray();
    }
    static QStringList texts(const QJsonArray &row)
    {
        QStringList out;
        for (const QJsonValue &cell : row)
            out << cell.toArray()[1].toVariant().toString();
        return out;
    }
    ReportsPage *page = nullptr;
    QList<QUrl> opened;
};

} // namespace

TEST_F(ReportsExport, ViewOneWithCollapsedGroupsHoldsEveryRecord)
{
    // View 0 is the grouped table; with every group collapsed, the export must still write every
    // record, not only the rows in sight.
    page->setActiveView(0);
    page->table()->collapseAll();
    ASSERT_TRUE(page->exportButton()->isEnabled());
    page->exportButton()->click();
    // No message means the export raised no error or warning.
    ASSERT_TRUE(db.prompter().messages.isEmpty());
    EXPECT_EQ(opened, QList<QUrl> { QUrl::fromLocalFile(file()) });

    const XlsSheet sheet = page->activeSheet();
    const QStringList headers { "Kelas", "Angkt.", "Hari", "Jam 1", "Jam 2", "Ruang", "Mata Kuliah",
        "Dosen" };
    EXPECT_EQ(sheet.headers, headers);
    int records = 0, groups = 0;
    // Group heading rows and record rows are counted apart, so each count can be checked against
    // its own source.
    for (const XlsRow &row : sheet.rows)
        row.group ? ++groups : ++records;
    EXPECT_EQ(records, dm.qryRptKelasF.rowCount());
    EXPECT_EQ(groups, page->table()->proxyModel()->groupCount());
    EXPECT_GT(groups, 1);

    const QJsonArray rows = exportedRows();
    if (rows.isEmpty()) GTEST_SKIP() << "python3-xlrd is not installed";
    // The file holds one header row above the sheet's rows.
    ASSERT_EQ(rows.size(), sheet.rows.size() + 1);
    EXPECT_EQ(texts(rows[0].toArray()), headers);
    // rows[1] is the first group heading; rows[2] is the first record, which is sheet.rows[1]
    // because the file has the extra header row.
    EXPECT_TRUE(texts(rows[1].toArray())[0].startsWith(QStringLiteral("Program Studi: ")));
    // Values as the data set holds them: the intake year is a VARCHAR column,
    // so text, not reformatted by the grid.
    const QJsonArray record = rows[2].toArray();
    // Element 0 of a cell is xlrd's cell type; 1 is its text type.
    EXPECT_EQ(record[1].toArray()[0].toInt(), 1);
    EXPECT_EQ(record[1].toArray()[1].toString(), sheet.rows[1].cells[1].toString());
    EXPECT_EQ(sheet.rows[1].cells[1].typeId(), QMetaType::QString);
}

TEST_F(ReportsExport, PivotExportHoldsTheLayoutTheUserArranged)
{
    page->setActiveView(4);
    // Moving NAMAHR into the column area changes the layout, so the test can tell the arranged
    // pivot apart from the default one.
    page->pivot()->moveField(QStringLiteral("NAMAHR"), PivotGrid::Area::Columns);
    page->exportToExcel();
    const PivotModel &model = *page->pivot()->resultModel();
    const QJsonArray rows = exportedRows();
    if (rows.isEmpty()) GTEST_SKIP() << "python3-xlrd is not installed";
    ASSERT_EQ(rows.size(), model.rowCount() + 1);
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(texts(rows[0].toArray()), headers);
    EXPECT_TRUE(headers.contains(QStringLiteral("Total - SKS")));
    EXPECT_EQ(texts(rows.last().toArray())[0], QStringLiteral("Total"));
    // Counts and sums as numbers; the grand total of classes is every class.
    const QJsonArray total = rows.last().toArray();
    // The second-to-last column of the total row counts classes: cell type 2 is xlrd's number
    // type, and its value must equal every row of the class query.
    EXPECT_EQ(total[model.columnCount() - 2].toArray()[0].toInt(), 2);
    EXPECT_EQ(total[model.columnCount() - 2].toArray()[1].toInt(), dm.qryRptKelasF.rowCount());
}

TEST_F(ReportsExport, TwoExportsLeaveOneFileHoldingTheSecond)
{
    page->setActiveView(0);
    ASSERT_TRUE(page->exportToExcel());
    page->setActiveView(3);
    ASSERT_TRUE(page->exportToExcel());
    EXPECT_EQ(opened.size(), 2);
    const QStringList xls
        = QDir(db.dir()).entryList({ QStringLiteral("*.xls*") }, QDir::Files | QDir::Hidden);
    EXPECT_EQ(xls, QStringList { "kidora.xls" });
    const QJsonArray rows = exportedRows();
    if (rows.isEmpty()) GTEST_SKIP() << "python3-xlrd is not installed";
    // View 3 has one row per class under these three headers, which tells the second export apart
    // from the first one.
    EXPECT_EQ(texts(rows[0].toArray()), (QStringList { "Dosen", "SKS", "MK" }));
    EXPECT_EQ(rows.size(), dm.qryRptKelasF.rowCount() + 1);
}

TEST_F(ReportsExport, ClosingOrDestroyingTheWindowRemovesTheFile)
{
    ASSERT_TRUE(page->exportToExcel());
    ASSERT_TRUE(QFile::exists(file()));
    // Closing the window is enough to delete the exported file.
    window->close();
    EXPECT_FALSE(QFile::exists(file()));

    // A file of that name placed there by hand goes when the window is destroyed.
    QFile byHand(file());
    ASSERT_TRUE(byHand.open(QIODevice::WriteOnly));
    byHand.close();
    window.reset();
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(ReportsExport, ATargetThatCannotBeReplacedKeepsItsContentAndShowsTheMessage)
{
    // A non-empty directory named kidora.xls cannot be replaced by a file, so the replace step
    // fails without any fault hook.
    ASSERT_TRUE(QDir(db.dir()).mkpath(QStringLiteral("kidora.xls/terkunci")));
    EXPECT_FALSE(page->exportToExcel());
    ASSERT_EQ(db.prompter().messages.size(), 1);
    EXPECT_EQ(db.prompter().messages[0].kind, "error");
    EXPECT_EQ(db.prompter().messages[0].text,
        QStringLiteral("File %1 tidak dapat diganti: mungkin masih terbuka di program spreadsheet. "
                       "Tutup file itu lalu ulangi eksport.")
            .arg(QDir::toNativeSeparators(file())));
    EXPECT_TRUE(opened.isEmpty());
    // The directory and its content are untouched by the failed export.
    EXPECT_TRUE(QFileInfo(file() + QStringLiteral("/terkunci")).isDir());
    // Removed here so the directory is not left in the database folder.
    QDir(file()).removeRecursively();
}

// A disk that fills while "kidora.xls" is written: the old file stays, the
// user reads why, and nothing is handed to the desktop to open.
TEST_F(ReportsExport, AFullDiskKeepsTheOldFileAndOpensNothing)
{
    putFile(file(), "lama");
    // Only the Write step is given an error text; the hook is cleared right after the export so no
    // later write is affected.
    SafeFileWriter::setFaultHook([](FileWriteResult::Step step) {
        return step == FileWriteResult::Step::Write ? QStringLiteral("No space left on device")
                                                    : QString();
    });
    const bool exported = page->exportToExcel();
    SafeFileWriter::setFaultHook({});
    EXPECT_FALSE(exported);
    ASSERT_EQ(db.prompter().messages.size(), 1);
    EXPECT_EQ(db.prompter().messages[0].kind, "error");
    EXPECT_EQ(db.prompter().messages[0].text,
        QStringLiteral("File %1 tidak dapat ditulis sampai selesai; disk mungkin penuh. File yang "
                       "lama tidak diubah.")
            .arg(QDir::toNativeSeparators(file())));
    EXPECT_TRUE(opened.isEmpty());
    // The text put there first is still all the file holds.
    EXPECT_EQ(contentOf(file()), QByteArray("lama"));
}
