/*
 * Checks the term-level rules and the filter object that reacts when the user changes term or
 * curriculum: the window caption, whether classes may be edited, and the reloading of the data
 * module's class, room, course and report lists. FiltersTest makes a faculty user on the context
 * fixture, then a TdmLookUp and a TermFilters built over the same data module with that lookup, so
 * the lookup is created first. termChanged and curriculumChanged return outcomes, and the tests
 * read those together with the datasets they reopen.
 */
#include "schedule/TermFilters.h"
#include "tests/schedule/ContextFixture.h"

using namespace kidora;
using namespace kidora::test;

// The digit after the dash chooses the word: 1 Ganjil, 2 Genap, 3 Padat. The faculty name leads
// and the year ends the caption.
TEST(TermFilters, CaptionNamesTheKindOfSemester)
{
    const struct
    {
        const char *term, *caption;
    } cases[] = {
        { "2024/2025-1", "FPMIPA ZOB - Kidora Kuliah Semester Ganjil 2024/2025" },
        { "2024/2025-2", "FPMIPA ZOB - Kidora Kuliah Semester Genap 2024/2025" },
        { "2024/2025-3", "FPMIPA ZOB - Kidora Kuliah Semester Padat 2024/2025" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(termCaption("FPMIPA", c.term), QString(c.caption)) << c.term;
}

TEST(TermFilters, EditRule)
{
    // In the cases, terms before 2024/2025-1 are refused as closed, while that term and later ones
    // stay open.
    Session session;
    session.firstOpenTerm = "20241";
    session.curriculum2018Editable = true;
    session.curriculum2024Editable = true;
    const struct
    {
        const char *year, *semester, *kur;
        bool readOnly;
        const char *refusal; // "" where classes may be changed
    } cases[] = {
        { "2024/2025", "1", "2024", false, "" },
        { "2024/2025", "1", "2018", false, "" },
        { "2023/2024", "2", "2024", false, "Tahun-Smt 2023/2024-2 ditutup untuk perubahan." },
        { "2023/2024", "3", "2018", false, "Tahun-Smt 2023/2024-3 ditutup untuk perubahan." },
        { "2025/2026", "1", "2013", false, "Kelas kurikulum 2013 tidak dapat diubah." },
        { "2025/2026", "1", "2006", false, "Kelas kurikulum 2006 tidak dapat diubah." },
        { "2024/2025", "1", "2024", true,
            "Akun ini hanya untuk melihat data: kelas tidak dapat diubah." },
        { "2024/2025", "2", "2024", false, "" },
    };
    // Each case checks the refusal text and that classesEditable agrees with it being empty. A
    // closed term is reported before its curriculum, a read-only account is refused even in an
    // open term, and curricula 2013 and 2006 are refused in an open term.
    for (const auto &c : cases) {
        TermContext t;
        t.ThnAjar = c.year;
        t.SmtAjar = c.semester;
        session.readOnly = c.readOnly;
        EXPECT_EQ(classEditRefusal(t, session, c.kur), c.refusal)
            << c.year << "-" << c.semester << " " << c.kur;
        EXPECT_EQ(classesEditable(t, session, c.kur), QString(c.refusal).isEmpty())
            << c.year << "-" << c.semester << " " << c.kur;
    }
    TermContext t;
    t.ThnAjar = "2024/2025";
    t.SmtAjar = "1";
    session.readOnly = false;
    session.curriculum2024Editable = false; // the switch of the curriculum decides
    // With only the 2024 switch off, 2024 classes are refused and 2018 classes stay editable.
    EXPECT_FALSE(classesEditable(t, session, "2024"));
    EXPECT_TRUE(classesEditable(t, session, "2018"));
}

namespace {
struct FiltersTest : ContextFixture
{
    void SetUp() override
    {
        ContextFixture::SetUp();
        become(Kind::Faculty);
        // The faculty name feeds the caption read in the curriculum test.
        dm.context().NamaFak = "FPMIPA";
        lookup = std::make_unique<TdmLookUp>(dm);
        filters = std::make_unique<TermFilters>(dm, *lookup);
    }
    // Declared before filters, so filters is destroyed first and never outlives the lookup it was
    // given.
    std::unique_ptr<TdmLookUp> lookup;
    std::unique_ptr<TermFilters> filters;
};
} // namespace

TEST_F(FiltersTest, TermChangeReloadsClassesRoomsAndTheReportsList)
{
    // The report list is read first so that it holds the fixture term's rows; the term change must
    // then close and empty it.
    rows(dm.qryRptKelasF);
    const int fixtureTermRows = dm.qryRptKelasF.rowCount();
    ASSERT_GT(fixtureTermRows, 0);
    const auto outcome
        = filters->termChanged(QString(fx::kOlderThnAjar) + "-" + fx::kOlderSmtAjar, "2024");
    EXPECT_EQ(dm.context().ThnAjar, fx::kOlderThnAjar);
    EXPECT_EQ(outcome.curriculumShown, "2018"); // 2024 is not used before 2024/2025
    // Rooms of the 2008 list, active ones only in the lookup.
    EXPECT_EQ(
        dm.qryRuang.lookup("KODERUANG", fx::kRoom, "NAMARUANG").toString(), fx::kRoomName2008);
    // Only the lookup's room list carries the active-room condition.
    EXPECT_TRUE(lookup->qryRuang.statement().text.contains(" AND RUANGAN.AKTIF = 1 "));
    // The Reports page list no longer shows the previous term's classes: it
    // is empty until read, and reads the new term.
    EXPECT_FALSE(dm.qryRptKelasF.isOpen());
    EXPECT_EQ(dm.qryRptKelasF.rowCount(), 0);
    rows(dm.qryRptKelasF);
    for (const QString &year : column(dm.qryRptKelasF, "THNAJAR"))
        EXPECT_EQ(year, fx::kOlderThnAjar);
    for (const QString &year : column(dm.qryKelas, "THNAJAR"))
        EXPECT_EQ(year, fx::kOlderThnAjar);
    // This report list stays closed until a report is printed, but when read it must already use
    // the new term.
    EXPECT_FALSE(dm.qryRptKelas.isOpen()); // read when a report is printed
    rows(dm.qryRptKelas);
    for (const QString &year : column(dm.qryRptKelas, "THNAJAR"))
        EXPECT_EQ(year, fx::kOlderThnAjar);
}

// The room lists follow the term's room set both ways; a term of the same
// set keeps them without reading them again.
TEST_F(FiltersTest, RoomListsFollowTheRoomSetAndAreKeptWithinIt)
{
    rows(dm.qryRuangAll); // open, as for the class list's room names
    int roomReads = 0;
    // Counts the statements that read RUANGAN, which tells a reread from a kept list.
    db.db().setStatementObserver([&roomReads](const Statement &s) {
        if (s.text.contains("FROM RUANGAN")) ++roomReads;
    });
    const struct
    {
        const char *term, *roomName;
        bool read;
    } steps[] = {
        { "2024/2025-1", fx::kRoomName2023, true }, // the first change reads them
        { "2024/2025-2", fx::kRoomName2023, false },
        { "2022/2023-2", fx::kRoomName2008, true },
        { "2022/2023-1", fx::kRoomName2008, false },
        { "2024/2025-1", fx::kRoomName2023, true },
    };
    // Every step keeps curriculum 2018. The name of fx::kRoom differs between room sets, so all
    // three lists show which set is loaded.
    for (const auto &step : steps) {
        roomReads = 0;
        filters->termChanged(step.term, "2018");
        for (QueryDataSet *list : { &dm.qryRuang, &dm.qryRuangAll, &lookup->qryRuang })
            EXPECT_EQ(list->lookup("KODERUANG", fx::kRoom, "NAMARUANG").toString(), step.roomName)
                << step.term << " " << list->name().toStdString();
        EXPECT_EQ(roomReads > 0, step.read) << step.term;
    }
}

TEST_F(FiltersTest, ActiveRoomLookupLeavesOutInactiveRooms)
{
    filters->termChanged(fx::kTermText, "2024");
    // The data module's list keeps the inactive room, the lookup drops it, and a shared room
    // remains in the lookup.
    EXPECT_TRUE(dm.qryRuang.findRow({ "KODERUANG" }, { fx::kInactiveRoom }) >= 0);
    EXPECT_LT(lookup->qryRuang.findRow({ "KODERUANG" }, { fx::kInactiveRoom }), 0);
    EXPECT_GE(lookup->qryRuang.findRow({ "KODERUANG" }, { fx::kSharedRoom }), 0);
}

TEST_F(FiltersTest, Curriculum2024IsRefusedBefore2024_2025)
{
    EXPECT_EQ(
        filters->curriculumChanged("2023/2024-3", "2024"), TermFilters::CurriculumOutcome::Refused);
    ASSERT_EQ(db.prompter().messages.size(), 1);
    EXPECT_EQ(db.prompter().messages[0].kind, "info");
    EXPECT_EQ(db.prompter().messages[0].text, "Kurikulum 2024 digunakan mulai 2024/2025 Ganjil");
    EXPECT_EQ(db.prompter().messages[0].caption, "Informasi");
    // An empty curriculum is reported as Empty rather than refused.
    EXPECT_EQ(filters->curriculumChanged("2023/2024-3", ""), TermFilters::CurriculumOutcome::Empty);
}

TEST_F(FiltersTest, CurriculumChangeNarrowsCoursesAndCurriculumToTheYear)
{
    // curriculumChanged also fills this term outcome through the pointer, giving the caption
    // checked at the end.
    TermFilters::TermOutcome term;
    ASSERT_EQ(filters->curriculumChanged(fx::kTermText, "2018", &term),
        TermFilters::CurriculumOutcome::Applied);
    EXPECT_EQ(dm.context().ThnKur, "2018");
    for (QueryDataSet *ds : { &dm.qryMK, &dm.qryMKAll, &lookup->qryMK, &lookup->qryMKAll }) {
        EXPECT_TRUE(ds->isOpen()) << ds->name().toStdString();
        // The non-empty check keeps the THNKUR loop below from passing on an empty list.
        EXPECT_GT(ds->rowCount(), 0) << ds->name().toStdString();
        for (const QString &kur : column(*ds, "THNKUR"))
            EXPECT_EQ(kur, "2018") << ds->name().toStdString();
    }
    // These lists are only checked row by row, so they pass if empty.
    for (const QString &kur : column(dm.qryKur, "THNKUR"))
        EXPECT_EQ(kur, "2018");
    for (const QString &kur : column(dm.qryKelas, "THNKUR"))
        EXPECT_EQ(kur, "2018");
    EXPECT_TRUE(term.caption.endsWith("Ganjil 2024/2025"));
}
