/*
 * Drives the real main window over the demo institution and checks what a user sees: the starting
 * page and term, the caption per semester, when the class actions show and why they are hidden,
 * the read-only account, the refusal of curriculum 2024 for an older short term, faculty against
 * whole-institution scope, room names per term, and the lists opened by each page. Each test first
 * calls open() for a user group, then switches with pickTerm and pickCurriculum, which run the
 * window's handlers directly.
 */
#include "tests/ui/MainWindowFixture.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/pages/ClassPage.h"
#include "ui/pages/GridPage.h"
#include "ui/pages/MasterPages.h"
#include "ui/ribbon/StatusPanels.h"

#include <QAction>
#include <QPushButton>

using namespace kidora;
using namespace kidora::test;

TEST_F(MainWindowFixture, OpensOnTheClassPageOfTheStartingTerm)
{
    open(fx::kFaculty, fx::kFaculty, "");
    // The starting term and curriculum are the ones set by the fixture's open() and SetUp.
    EXPECT_EQ(window->currentPage(), TMainForm::PageKelas);
    EXPECT_EQ(window->termSelector()->currentText(), fx::kTermText);
    EXPECT_EQ(window->curriculumSelector()->currentText(), "2024");
    EXPECT_EQ(window->windowTitle(), "FPMIPA ZOB - Kidora Kuliah Semester Ganjil 2024/2025");
    EXPECT_TRUE(dm.qryKelas.isOpen());
    EXPECT_GT(dm.qryKelas.rowCount(), 0);
    // Terms newest first; short terms only from 2020/2021 on.
    QStringList terms;
    for (int i = 0; i < window->termSelector()->count(); ++i)
        terms << window->termSelector()->itemText(i);
    EXPECT_FALSE(terms.isEmpty());
    // Reverse iterators make is_sorted check for descending order; as strings, "2024/2025-1" sorts
    // after "2023/2024-3".
    EXPECT_TRUE(std::is_sorted(terms.rbegin(), terms.rend()));
}

TEST_F(MainWindowFixture, StatusBarSaysDemoOnTheDemoDatabase)
{
    open("D", "D", "");
    // The test database stands where no settings file was found.
    EXPECT_EQ(window->statusPanels()->panelText("demo"), "DEMO");
}

TEST_F(MainWindowFixture, CaptionNamesTheSemesterOfTheChosenTerm)
{
    open(fx::kFaculty, fx::kFaculty, "");
    // The digit after the dash picks the semester name: 1 gives Ganjil, 2 Genap, 3 Padat.
    const struct
    {
        const char *term, *caption;
    } cases[] = {
        { "2023/2024-1", "FPMIPA ZOB - Kidora Kuliah Semester Ganjil 2023/2024" },
        { "2023/2024-2", "FPMIPA ZOB - Kidora Kuliah Semester Genap 2023/2024" },
        { "2023/2024-3", "FPMIPA ZOB - Kidora Kuliah Semester Padat 2023/2024" },
    };
    for (const auto &c : cases) {
        pickTerm(c.term);
        EXPECT_EQ(window->windowTitle(), QString(c.caption));
    }
}

TEST_F(MainWindowFixture, EditRuleShowsOrHidesTheClassActions)
{
    open(fx::kFaculty, fx::kFaculty, "");
    QAction *tambah = window->classPage()->action("Tambah");
    ASSERT_NE(tambah, nullptr);
    // A class can be edited only when the term is not before the first open term (20241 in the
    // fixture) and the curriculum is one the fixture marks editable (2018 or 2024).
    const struct
    {
        const char *term, *kur;
        bool editable;
        const char *status; // why the buttons are gone, in the status bar
    } cases[] = {
        { "2024/2025-1", "2024", true, "" },
        { "2024/2025-1", "2018", true, "" },
        { "2024/2025-1", "2013", false, "Kelas kurikulum 2013 tidak dapat diubah." },
        { "2024/2025-1", "2006", false, "Kelas kurikulum 2006 tidak dapat diubah." },
        { "2023/2024-2", "2018", false, // before TS_BUKA 20241
            "Tahun-Smt 2023/2024-2 ditutup untuk perubahan." },
    };
    // Each case checks the window's flag, whether "Tambah" is visible, and the reason shown in the
    // "ubah" panel.
    for (const auto &c : cases) {
        pickTerm(c.term);
        pickCurriculum(c.kur);
        EXPECT_EQ(window->editAllowed(), c.editable) << c.term << " " << c.kur;
        EXPECT_EQ(tambah->isVisible(), c.editable) << c.term << " " << c.kur;
        EXPECT_EQ(window->statusPanels()->panelText("ubah"), c.status) << c.term << " " << c.kur;
    }
}

TEST_F(MainWindowFixture, ReadOnlyUserNeverGetsTheClassActions)
{
    open(fx::kFaculty, fx::kFaculty, "", /*readOnly=*/true);
    // Read-only wins even for the editable curricula.
    for (const char *kur : { "2024", "2018" }) {
        pickCurriculum(kur);
        EXPECT_FALSE(window->editAllowed());
        EXPECT_FALSE(window->classPage()->action("Simpan")->isVisible());
        EXPECT_EQ(window->statusPanels()->panelText("ubah"),
            "Akun ini hanya untuk melihat data: kelas tidak dapat diubah.");
    }
}

TEST_F(MainWindowFixture, Curriculum2024IsRefusedForAnOlderShortTerm)
{
    open(fx::kFaculty, fx::kFaculty, "");
    pickTerm("2023/2024-3");
    EXPECT_EQ(window->curriculumSelector()->currentText(), "2018"); // shown as 2018 for that term
    // Cleared so that the one message counted comes from the refused pick.
    db.prompter().clear();
    pickCurriculum("2024");
    ASSERT_EQ(db.prompter().messages.size(), 1);
    EXPECT_EQ(db.prompter().messages[0].text, "Kurikulum 2024 digunakan mulai 2024/2025 Ganjil");
    // After the refusal the selector shows the session's default curriculum.
    EXPECT_EQ(window->curriculumSelector()->currentText(), dm.session().defaultCurriculum);
}

TEST_F(MainWindowFixture, WholeInstitutionAgainstAFacultyUser)
{
    // Group ZOB with no faculty code sees the whole institution. Its counts are taken before the
    // window and lookup are destroyed, window first, and reopened for a faculty user.
    open("ZOB", "", "ZOB");
    const int zobClasses = dm.qryKelas.rowCount();
    window->showPage(TMainForm::PageRuangan);
    const int zobRooms = dm.qryRuang.rowCount();
    EXPECT_FALSE(window->classPage()->shareAddButton()->isHidden());
    window.reset();
    lookup.reset();

    open(fx::kFaculty, fx::kFaculty, "");
    EXPECT_LT(dm.qryKelas.rowCount(), zobClasses);
    window->showPage(TMainForm::PageRuangan);
    EXPECT_LT(dm.qryRuang.rowCount(), zobRooms);
    EXPECT_TRUE(window->classPage()->shareAddButton()->isHidden());
    // Every room a faculty user sees belongs to their faculty or is shared with all faculties
    // (SEMUAFAK = 1).
    for (int r = 0; r < dm.qryRuang.rowCount(); ++r) {
        const bool own = dm.qryRuang.valueAt(r, "KODEFAK").toString() == fx::kFaculty;
        const bool shared = dm.qryRuang.valueAt(r, "SEMUAFAK").toInt() == 1;
        EXPECT_TRUE(own || shared);
    }
}

TEST_F(MainWindowFixture, RoomSetFollowsTheTerm)
{
    open("ZOB", "", "ZOB");
    // The same room code gives a different name in the older term than in the current one.
    pickTerm(QString(fx::kOlderThnAjar) + "-" + fx::kOlderSmtAjar);
    window->showPage(TMainForm::PageRuangan);
    EXPECT_EQ(
        dm.qryRuang.lookup("KODERUANG", fx::kRoom, "NAMARUANG").toString(), fx::kRoomName2008);
    pickTerm(fx::kTermText);
    EXPECT_EQ(
        dm.qryRuang.lookup("KODERUANG", fx::kRoom, "NAMARUANG").toString(), fx::kRoomName2023);
}

TEST_F(MainWindowFixture, EveryPageOpensItsLists)
{
    open(fx::kFaculty, fx::kFaculty, "");
    // Each page paired with the list it has to open with rows.
    const struct
    {
        TMainForm::Page page;
        QueryDataSet *list;
    } pages[] = { { TMainForm::PageProdi, &dm.qryPst }, { TMainForm::PageMK, &dm.qryMK },
        { TMainForm::PageKurikulum, &dm.qryKur }, { TMainForm::PageDosen, &dm.qryDsn },
        { TMainForm::PageRuangan, &dm.qryRuang }, { TMainForm::PageHariJam, &dm.qryHariNama },
        { TMainForm::PageReports, &dm.qryRptKelasF } };
    for (const auto &p : pages) {
        window->showPage(p.page);
        EXPECT_TRUE(p.list->isOpen()) << p.list->name().toStdString();
        EXPECT_GT(p.list->rowCount(), 0) << p.list->name().toStdString();
    }
    // Master grids group by their levels and count their rows.
    EXPECT_EQ(window->masterPages()->courses->grid()->groupFields(), QStringList { "THNKUR" });
    EXPECT_EQ(window->masterPages()->courses->grid()->recordCount(), dm.qryMK.rowCount());
}
