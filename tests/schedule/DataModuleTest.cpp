/*
 * Tests the schedule data module on the small demo institution through ContextFixture, whose gtest
 * instance gives each test its own database and module. Each test first scopes a user with
 * become(). That call resets the term context and session for the chosen kind, then runs
 * SetFakultas so the module's statements are rebuilt for that scope. The test then opens data sets
 * with rows() and checks their rows or their statement text. A context change made by hand, such
 * as a new ThnAjar or KodeFak, only reaches the statements after another SetFakultas call.
 */
#include "tests/schedule/ContextFixture.h"

using namespace kidora;
using namespace kidora::test;

TEST_F(ContextFixture, StartingTermFromTheCalendarOrAPinnedSetting)
{
    // create() must succeed before the term fields are read; it also leaves the faculty list open.
    ASSERT_TRUE(dm.create());
    EXPECT_EQ(dm.context().ThnAjar, fx::kThnAjar); // the calendar row around today
    EXPECT_EQ(dm.context().SmtAjar, fx::kSmtAjar);
    EXPECT_TRUE(dm.qryFak.isOpen());

    // The pinned values carry surrounding spaces, and the expectations below require
    // pickStartingTerm to trim them.
    db.exec("UPDATE SETDEF SET NILAI = ' 2023/2024 ' WHERE SETING = 'THNAJAR'");
    db.exec("UPDATE SETDEF SET NILAI = '2 ' WHERE SETING = 'SMTAJAR'");
    // pickStartingTerm reads SETDEF again on an existing module, so a pin stored after create()
    // still takes effect.
    dm.pickStartingTerm();
    EXPECT_EQ(dm.context().ThnAjar, "2023/2024");
    EXPECT_EQ(dm.context().SmtAjar, "2");

    db.exec("DELETE FROM SETDEF WHERE SETING = 'SMTAJAR'"); // a year pin without a semester
    // With only the year pinned, the semester comes out empty rather than being taken from the
    // calendar row.
    dm.pickStartingTerm();
    EXPECT_EQ(dm.context().ThnAjar, "2023/2024");
    EXPECT_EQ(dm.context().SmtAjar, "");
}

TEST_F(ContextFixture, EachUserKindSeesItsOwnClassesAndLists)
{
    const struct
    {
        Kind kind;
        const char *label;
    } kinds[] = { { Kind::Institution, "ZOB" }, { Kind::Faculty, "faculty" },
        { Kind::Programme, "programme" } };
    // Baseline for the whole institution: the term's classes whose course matches on both code and
    // curriculum year, because of the inner join. The institution's class list must equal this
    // count exactly.
    const int allClasses = count(QString("SELECT COUNT(*) FROM KELAS K INNER JOIN SM17_COURSE C ON "
                                         "K.KODEMK = C.COURSECODE AND K.THNKUR = C.THNKUR WHERE "
                                         "THNAJAR = '%1' AND SMTAJAR = '%2'")
                                     .arg(fx::kThnAjar, fx::kSmtAjar));
    for (const auto &k : kinds) {
        become(k.kind);
        const int classes = rows(dm.qryKelas);
        // For faculty and programme users, every class row must carry the fixture faculty; the
        // loop also runs for the institution but checks nothing there.
        for (const QString &fak : column(dm.qryKelas, "KODEFAK"))
            if (k.kind != Kind::Institution) {
                EXPECT_EQ(fak, fx::kFaculty) << k.label;
            }
        if (k.kind == Kind::Institution) {
            EXPECT_EQ(classes, allClasses);
        }
        // A programme user additionally sees only classes whose KODEPSTBB is the programme group.
        if (k.kind == Kind::Programme) {
            for (const QString &pst : column(dm.qryKelas, "KODEPSTBB"))
                EXPECT_EQ(pst, fx::kProgrammeGroup);
        }
        EXPECT_GT(classes, 0) << k.label;
        // Every other faculty-dependent list runs against the fixture.
        for (QueryDataSet *ds :
            { &dm.qryPst, &dm.qryPstKonsAll, &dm.qryPstAll, &dm.qryMK, &dm.qryMKAll, &dm.qryDsn,
                &dm.qryKur, &dm.qryRptKelasF, &dm.qryRuang, &dm.qryRuangAll })
            EXPECT_GT(rows(*ds), 0) << k.label << " " << ds->name().toStdString();
        // Programme codes of a faculty begin with the faculty code, so this prefix check shows the
        // programme list is narrowed to the faculty.
        if (k.kind != Kind::Institution) {
            for (const QString &fak : column(dm.qryPst, "KODEPST"))
                EXPECT_TRUE(fak.startsWith(fx::kFaculty)) << fak.toStdString();
        }
    }
    // The faculty user's room list is strictly smaller than the institution's, while qryRuangAll
    // still returns every room of the set.
    become(Kind::Institution);
    const int zobRooms = rows(dm.qryRuang);
    become(Kind::Faculty);
    EXPECT_LT(rows(dm.qryRuang), zobRooms);
    EXPECT_EQ(rows(dm.qryRuangAll), zobRooms);
}

TEST_F(ContextFixture, GeneralCoursesOnlyNarrowsCoursesAndClasses)
{
    become(Kind::Faculty);
    // Row counts under the plain faculty scope; the same scope with umumSaja must give strictly
    // fewer rows in each of the three sets.
    const int courses = rows(dm.qryMK), allCourses = rows(dm.qryMKAll), classes = rows(dm.qryKelas);
    become(Kind::Faculty, /*umumSaja=*/true);
    EXPECT_LT(rows(dm.qryMK), courses);
    EXPECT_LT(rows(dm.qryMKAll), allCourses);
    EXPECT_LT(rows(dm.qryKelas), classes);
    // The filter is also checked in the statement text; qryMK qualifies the column with its table
    // name and qryMKAll does not.
    EXPECT_TRUE(dm.qryMK.statement().text.contains(" AND SM17_COURSE.UMUM = 1 "));
    EXPECT_TRUE(dm.qryMKAll.statement().text.contains(" AND UMUM = 1 "));
}

TEST_F(ContextFixture, RoomSetFollowsTheAcademicYear)
{
    become(Kind::Institution);
    const struct
    {
        const char *year;
        const char *name;
    } cases[] = { { "2022/2023", fx::kRoomName2008 }, { "2023/2024", fx::kRoomName2023 },
        { "2024/2025", fx::kRoomName2023 } };
    for (const auto &c : cases) {
        // Setting ThnAjar alone does not change qryRuang; SetFakultas must run again. 2022/2023
        // uses the 2008 room set, and 2023/2024 and 2024/2025 use the 2023 set.
        dm.context().ThnAjar = c.year;
        dm.SetFakultas(fx::kThnKur);
        rows(dm.qryRuang);
        EXPECT_EQ(
            dm.qryRuang.lookup("KODERUANG", fx::kRoom, "NAMARUANG").toString(), QString(c.name))
            << c.year;
    }
}

TEST_F(ContextFixture, FacultyCodeWithAQuoteCannotWidenTheClassList)
{
    become(Kind::Faculty);
    // A faculty code containing quotes must be matched as one literal value, so it matches no
    // class.
    dm.context().KodeFak = "D' OR '1'='1";
    dm.SetFakultas(fx::kThnKur);
    EXPECT_EQ(rows(dm.qryKelas), 0);
    // The room list then holds only the rooms of the 2023 set that are open to every faculty.
    EXPECT_EQ(rows(dm.qryRuang),
        count("SELECT COUNT(*) FROM RUANGAN WHERE SEMUAFAK = 1 AND TAHUN = '2023'"));
}

TEST_F(ContextFixture, ClassRowRoundTripWithTheKeyAsRead)
{
    become(Kind::Institution);
    rows(dm.qryKelas);
    // The class key is changed in the same edit, so the update has to find the row by the key as
    // it was read: the old code must vanish and the new one appear once.
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    ASSERT_TRUE(dm.qryKelas.edit());
    dm.qryKelas.setValue("KODEKLS", "2419999999");
    // The note holds a quote, a semicolon and a comment marker, and must be stored verbatim. The
    // check query doubles the quote to match it.
    dm.qryKelas.setValue("KET", "Ruang O'Brien; -- dipindah");
    ASSERT_TRUE(dm.qryKelas.post()) << db.prompter().texts().join("|").toStdString();
    EXPECT_EQ(
        count(QString("SELECT COUNT(*) FROM KELAS WHERE KODEKLS = '%1'").arg(fx::kRoomClashClass)),
        0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KELAS WHERE KODEKLS = '2419999999' AND KET = 'Ruang "
                    "O''Brien; -- dipindah'"),
        1);
    // The server keeps KODEPSTBB in step with the programme.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM KELAS WHERE KODEKLS = '2419999999' AND KODEPSTBB IS NOT NULL"),
        1);
    // remove deletes the current row, which now carries the new key.
    ASSERT_TRUE(dm.qryKelas.remove());
    EXPECT_EQ(count("SELECT COUNT(*) FROM KELAS WHERE KODEKLS = '2419999999'"), 0);
}

TEST_F(ContextFixture, ClassKeyJoinsSevenValuesWithoutCutting)
{
    become(Kind::Institution);
    rows(dm.qryKelas);
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    QString expected;
    // GRDKEY must equal the texts of the key fields joined in gridKeyFields order, with none
    // shortened.
    for (const QString &f : TdmData::gridKeyFields())
        expected += dm.qryKelas.text(f);
    EXPECT_EQ(dm.qryKelas.text("GRDKEY"), expected);
}

TEST_F(ContextFixture, SharedProgrammesFollowTheClassRow)
{
    become(Kind::Institution);
    rows(dm.qryKelas);
    // qryKelasPst follows the current class row: the shared class yields its two programmes in
    // this order, and a class without shared programmes empties it.
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kSharedClass));
    EXPECT_EQ(column(dm.qryKelasPst, "KODEPST"),
        (QStringList { fx::kConcentrationProgramme, fx::kOtherProgramme }));
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    EXPECT_EQ(dm.qryKelasPst.rowCount(), 0);
}

TEST_F(ContextFixture, BlockedDaysAreHiddenOutsideTheWholeInstitution)
{
    become(Kind::Faculty);
    // The lookup module's day statement depends on the user's scope at the moment it is
    // constructed.
    TdmLookUp facultyLookup(dm);
    EXPECT_EQ(facultyLookup.qryHariNama.statement().text,
        "SELECT * FROM HARINAMA WHERE NOT NAMAHR IN (:HariBlok1,:HariBlok2) ORDER BY KODEHR");
    // The lookup's day set is not opened by the constructor, so it has no rows until rows() opens
    // it.
    EXPECT_EQ(column(facultyLookup.qryHariNama, "NAMAHR").size(), 0); // not opened yet
    rows(facultyLookup.qryHariNama);
    const QStringList days = column(facultyLookup.qryHariNama, "NAMAHR");
    EXPECT_FALSE(days.contains("Sabtu"));
    EXPECT_FALSE(days.contains("Minggu"));
    EXPECT_TRUE(days.contains("Senin"));

    become(Kind::Institution);
    TdmLookUp zobLookup(dm);
    // An institution user gets no NOT IN clause (the double space is where it would stand), so all
    // seven days come back.
    EXPECT_EQ(zobLookup.qryHariNama.statement().text, "SELECT * FROM HARINAMA  ORDER BY KODEHR");
    EXPECT_EQ(rows(zobLookup.qryHariNama), 7);
    // The data module's own day list always keeps every day.
    EXPECT_EQ(rows(dm.qryHariNama), 7);
}

TEST_F(ContextFixture, BlockedDaysThatCannotBeReadOfferNoDayRatherThanEveryDay)
{
    become(Kind::Faculty);
    db.prompter().clear();
    // The observer sees every statement; when the one that reads the HARI_BLOK setting runs, the
    // link is dropped, so that read fails.
    db.db().setStatementObserver([this](const Statement &s) {
        // The setting's name stands in the statement's text (a plain batch).
        if (s.text.contains("'HARI_BLOK'"))
            db.db().simulateLostLink(QStringLiteral("Lost connection to the server"));
    });
    TdmLookUp facultyLookup(dm);
    // Cleared right after construction so the later statements in this test run normally.
    db.db().setStatementObserver({});
    EXPECT_EQ(db.prompter().texts(), QStringList { "Lost connection to the server" });
    // A failed read of the blocked days leaves the day list with no rows at all, rather than every
    // day.
    EXPECT_EQ(rows(facultyLookup.qryHariNama), 0);
}

TEST_F(ContextFixture, LookupModuleCopiesTheStatementsAndShowsNames)
{
    become(Kind::Faculty);
    TdmLookUp lookup(dm);
    // The lookup module takes over the statements that SetFakultas built for the data module.
    EXPECT_EQ(lookup.qryMK.statement().text, dm.qryMK.statement().text);
    EXPECT_EQ(lookup.qryRuang.statement().text, dm.qryRuang.statement().text);
    rows(lookup.qryDsn);
    // display gives "code - name" for a known lecturer; both an empty code and the inactive
    // lecturer give an empty text.
    EXPECT_TRUE(TdmLookUp::display(lookup.qryDsn, "TEACHERNUMBER", fx::kLecturer, "NAMADOSEN")
                    .startsWith(QString(fx::kLecturer) + " - "));
    EXPECT_EQ(TdmLookUp::display(lookup.qryDsn, "TEACHERNUMBER", "", "NAMADOSEN"), "");
    EXPECT_EQ(
        TdmLookUp::display(lookup.qryDsn, "TEACHERNUMBER", fx::kInactiveLecturer, "NAMADOSEN"), "");
}
