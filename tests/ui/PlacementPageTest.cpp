// The "Peserta" page in the real main window: its ribbon button, the lists
// and their footers, the buttons, a read-only user, and the attendance list
// rendered to PDF.

#include "ui/pages/PlacementPage.h"
#include "report/ReportEngine.h"
#include "report/ReportExport.h"
#include "schedule/StudentPlacement.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/grid/BandedTableView.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/report/AttendanceReport.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>

using namespace kidora;
using namespace kidora::test;

namespace {

// Opens the real main window as a faculty user and shows the Peserta page focused on one class.
// nims lists the NIM column of a data set in row order.
struct PlacementPageTest : MainWindowFixture
{
    void showClass(const char *code, bool readOnly = false)
    {
        open(fx::kFaculty, fx::kFaculty, "", readOnly);
        window->showPage(TMainForm::PagePeserta);
        page = window->placementPage();
        // Focusing the class in the page's class list is what loads the participant and free lists
        // the tests then read.
        ASSERT_TRUE(page->placement().classes().locate("KODEKLS", code)) << code;
    }
    QStringList nims(QueryDataSet &ds)
    {
        QStringList out;
        for (int r = 0; r < ds.rowCount(); ++r)
            out << ds.valueAt(r, "NIM").toString();
        return out;
    }
    PlacementPage *page = nullptr;
};

TEST_F(PlacementPageTest, RibbonButtonOnlyWithTheSetting)
{
    // Off without the row and for any text but "1"; the demo turns it on.
    for (const auto &[value, shown] : { std::pair<QString, bool> { QString(), false },
             { "0", false }, { " 1", false }, { "1", true } }) {
        db.exec("DELETE FROM SETDEF WHERE SETING = 'PESERTA_TAMPIL'");
        if (!value.isNull())
            db.exec(QString("INSERT INTO SETDEF (SETING, NILAI) VALUES ('PESERTA_TAMPIL', '%1')")
                        .arg(value));
        open(fx::kFaculty, fx::kFaculty, "");
        QAction *action = window->pageAction("Peserta");
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isVisible(), shown);
        if (shown) {
            action->trigger();
            EXPECT_EQ(window->currentPage(), TMainForm::PagePeserta);
            EXPECT_TRUE(action->isChecked());
        }
        // The window is destroyed after each case so that the next open builds a new one and reads
        // the setting again.
        window.reset();
    }
}

TEST_F(PlacementPageTest, ListsFootersAndButtons)
{
    showClass(fx::kEnrolledClass);
    GroupedTableView *left = page->participantGrid();
    GroupedTableView *right = page->freeGrid();
    EXPECT_EQ(left->columnCaption("NO"), "No");
    EXPECT_EQ(left->columnCaption("NIM"), "NIM");
    EXPECT_EQ(left->columnCaption("NAMAMHS"), "Nama (Peserta)");
    EXPECT_EQ(right->columnCaption("NAMAMHS"), "Nama (Belum ada Kelas)");
    // The enrolled class starts with two participants, and four students have no class yet.
    EXPECT_EQ(left->footerText(), "Jumlah: 2");
    EXPECT_EQ(right->footerText(), "Jumlah: 4");

    const struct
    {
        QPushButton *button;
        const char *text;
        const char *colour;
    } buttons[] = { { page->assignOneButton(), "<", "#1b7f2a" },
        { page->assignAllButton(), "<<", "#1b7f2a" }, { page->releaseOneButton(), ">", "#c62828" },
        { page->releaseAllButton(), ">>", "#c62828" } };
    for (const auto &b : buttons) {
        EXPECT_EQ(b.button->text(), b.text);
        EXPECT_TRUE(b.button->styleSheet().contains(b.colour)) << b.text;
        EXPECT_FALSE(b.button->accessibleName().isEmpty()) << b.text;
        EXPECT_TRUE(b.button->isEnabled()) << b.text;
    }
    QStringList labels;
    for (QLabel *label : page->findChildren<QLabel *>())
        if (label->buddy()) labels << label->text();
    EXPECT_TRUE(labels.contains("Pisah") && labels.contains("Gabung"))
        << labels.join(',').toStdString();
    EXPECT_TRUE(page->provisionalButton()->isChecked());
    EXPECT_FALSE(page->printBox()->isChecked());
    EXPECT_TRUE(page->previewButton()->isEnabled());

    // Moving all four free students gives 2+4=6 participants. The class row's PESERTA field
    // follows, and "<<" is disabled once nothing is left to assign.
    page->assignAllButton()->click();
    EXPECT_EQ(left->footerText(), "Jumlah: 6");
    EXPECT_EQ(right->footerText(), "Jumlah: 0");
    EXPECT_FALSE(page->assignAllButton()->isEnabled());
    EXPECT_EQ(page->placement().classes().text("PESERTA"), "6");

    // With no participants left, preview and single release are disabled too. The whole round trip
    // must pass without any prompter message.
    page->releaseAllButton()->click();
    EXPECT_EQ(left->footerText(), "Jumlah: 0");
    EXPECT_FALSE(page->previewButton()->isEnabled());
    EXPECT_FALSE(page->releaseOneButton()->isEnabled());
    EXPECT_TRUE(db.prompter().messages.isEmpty()) << db.prompter().texts().join('|').toStdString();
}

TEST_F(PlacementPageTest, ClassGridViewsAndListsOnlyWhileShown)
{
    showClass(fx::kEnrolledClass);
    EXPECT_EQ(page->viewTabs()->tabText(0), "View 1");
    EXPECT_EQ(page->viewTabs()->tabText(1), "View 2");
    EXPECT_EQ(
        page->classBands()->bandCaptions(), (QStringList { "Kelas", "Dosen", "Hari/Jam/Ruang" }));
    EXPECT_EQ(page->classTable()->columnCaption("KODEKLS"), "Kode");
    EXPECT_EQ(page->classBands()->columnCaption("JENJANG"), "Jen");

    // Another page shown: choosing another class leaves the lists alone.
    window->showPage(TMainForm::PageKelas);
    ASSERT_TRUE(page->placement().classes().locate("KODEKLS", fx::kLecturerClashClass));
    EXPECT_EQ(nims(page->placement().participants()), (QStringList { "2401001", "2401002" }));
    // Shown again: the lists follow the class in focus.
    window->showPage(TMainForm::PagePeserta);
    EXPECT_TRUE(page->placement().participants().isEmpty());
    EXPECT_EQ(page->placement().currentClass().kodeKls, fx::kLecturerClashClass);
}

TEST_F(PlacementPageTest, ReadOnlyUserCannotMoveStudents)
{
    // Opened read-only: the four move buttons are disabled, but printing stays possible.
    showClass(fx::kEnrolledClass, true);
    for (QPushButton *b : { page->assignOneButton(), page->assignAllButton(),
             page->releaseOneButton(), page->releaseAllButton() })
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(page->previewButton()->isEnabled());
    // Below the widgets too.
    EXPECT_FALSE(page->placement().assignAll());
    EXPECT_EQ(db.prompter().texts(), QStringList { StudentPlacement::refusalMessage() });
    EXPECT_EQ(page->placement().participants().rowCount(), 2);
}

TEST_F(PlacementPageTest, AttendanceListRendersEveryStudentToPdf)
{
    // The check reads the text back out of the written PDF, so the test is skipped where pdftotext
    // cannot be found.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    showClass(fx::kEnrolledClass);
    page->assignAllButton()->click(); // six students
    const QueryDataSet &students = page->placement().participants();
    ASSERT_EQ(students.rowCount(), 6);
    QTemporaryDir dir;
    // Renders the list once as provisional and once as final. The two buttons are set opposite to
    // each other, and the heading must name the matching kind.
    for (const bool final : { false, true }) {
        page->finalButton()->setChecked(final);
        page->provisionalButton()->setChecked(!final);
        report::ReportEngine engine;
        ASSERT_TRUE(prepareAttendanceList(engine, QCoreApplication::applicationDirPath(), students,
            page->attendanceHeading(), &db.prompter()))
            << db.prompter().texts().join('|').toStdString();
        const QString pdf = dir.filePath(final ? "tetap.pdf" : "sementara.pdf");
        QString error;
        ASSERT_TRUE(report::writePdf(engine.prepared(), pdf, &error)) << error.toStdString();
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(
            QString("DAFTAR HADIR MAHASISWA (%1)").arg(final ? "TETAP" : "SEMENTARA")))
            << text.toStdString();
        // Every participant's NIM and name must appear somewhere in the extracted text.
        for (int r = 0; r < students.rowCount(); ++r) {
            EXPECT_TRUE(text.contains(students.valueAt(r, "NIM").toString())) << r;
            EXPECT_TRUE(text.contains(students.valueAt(r, "NAMAMHS").toString())) << r;
        }
        EXPECT_TRUE(text.contains(fx::kEnrolledClass));
        EXPECT_TRUE(text.contains("Jumlah mahasiswa: 6"));
    }
}

} // namespace
