/*
 * Tests the class guards that decide whether a class may be changed. One check counts students who
 * have taken the class, first in MAHASISWAMK and then in the enrolment table, and refuses with an
 * error when a count fails. The other decides rights over general-course classes from the user
 * code, group, faculty, curriculum and the general-courses-only flag. The statement log shows
 * which tables each check asked. The last tests run the general-course guard through the class
 * form's delete and store.
 */
#include "schedule/ClassGuards.h"

#include "tests/schedule/ClassRulesFixture.h"

using namespace kidora;
using namespace kidora::test;

namespace {
// Matched against the logged statements to count how often each table was asked.
const QString kTakenTable = QStringLiteral("MAHASISWAMK");
const QString kContractTable = QStringLiteral("SM06_STUDENT_COURSE");
// The warning text the general-course check shows whenever it refuses.
const QString kMkuWarning = QStringLiteral("Kelas MKU hanya bisa diubah oleh koordinator");
} // namespace

using ClassGuardsTest = ClassRulesFixture;

// When the choice count already finds students, the enrolment table is not asked; otherwise it is.
TEST_F(ClassGuardsTest, ClassNotTakenCountsChoicesThenEnrolments)
{
    const struct
    {
        const char *kodeKls;
        bool goOn;
        const char *warning;
        int enrolmentCounts; // whether the second count ran
    } cases[] = {
        { fx::kChosenClass, false, "Kelas sudah diambil 3 mahasiswa", 0 },
        { fx::kEnrolledClass, false, "Kelas sudah dikontrak 2 mahasiswa", 1 },
        { fx::kRoomClashClass, true, nullptr, 1 },
        // A class of another term named by an enrolment of this term counts too.
        { fx::kPreviousYearClass, false, "Kelas sudah dikontrak 1 mahasiswa", 1 },
    };
    for (const auto &c : cases) {
        forget();
        // True means the class may be changed; false comes with a warning giving the count.
        EXPECT_EQ(ClassGuards(dm).CheckClassNotTaken(c.kodeKls), c.goOn) << c.kodeKls;
        if (c.warning) {
            ASSERT_EQ(prompter().messages.size(), 1) << c.kodeKls;
            EXPECT_EQ(prompter().messages[0].kind, "warning");
            EXPECT_EQ(prompter().messages[0].text, c.warning);
        } else {
            EXPECT_TRUE(prompter().messages.isEmpty()) << c.kodeKls;
        }
        EXPECT_EQ(statementsWith(kTakenTable), 1) << c.kodeKls;
        // kChosenClass stops at its choice count, so its enrolment count is 0.
        EXPECT_EQ(statementsWith(kContractTable), c.enrolmentCounts) << c.kodeKls;
    }
}

TEST_F(ClassGuardsTest, ClassNotTakenRefusesWhenTheCountFails)
{
    // With the link lost, the count cannot run, and the check refuses with an error.
    db.db().simulateLostLink(QStringLiteral("disk I/O error"));
    EXPECT_FALSE(ClassGuards(dm).CheckClassNotTaken(fx::kRoomClashClass));
    ASSERT_FALSE(prompter().messages.isEmpty());
    EXPECT_EQ(prompter().messages[0].kind, "error");
}

// Covers each kind of user; the rule applies only to faculty and programme users outside the
// regional faculties.
TEST_F(ClassGuardsTest, GeneralCourseRightsForEachUserKind)
{
    const struct
    {
        const char *kode, *group, *kodeFak;
        bool umumSaja;
        const char *thnKur, *course;
        bool goOn;
        bool counted; // whether SM17_COURSE was asked at all
    } cases[] = {
        // The whole institution, an empty faculty and the regional faculties G to K
        // are outside the rule.
        { "ADMIN", "ZOB", "", false, "2024", "ZOB103", true, false },
        { "ANY", "X010", "", false, "2024", "ZOB103", true, false },
        { "FAKG", "G", "G", false, "2024", "ZOB103", true, false },
        { "FAKH", "H", "H", false, "2024", "ZOB101", true, false },
        { "FAKK", "K", "K", false, "2024", "ZOB101", true, false },
        { "PRODIG", "G010", "G", false, "2024", "ZOB101", true, false },
        // Just outside the letters G to K the rule applies.
        { "FAKF", "F", "F", false, "2024", "ZOB103", false, true },
        { "FAKL", "L", "L", false, "2024", "ZOB103", false, true },
        // A faculty or programme user: general courses are refused ...
        { "FAKD", "D", "D", false, "2024", "ZOB103", false, true },
        { "FAKD", "D", "D", false, "2018", "ZOB101", false, true },
        { "PRODI", "D011", "D", false, "2024", "ZOB103", false, true },
        // ... other courses are not.
        { "FAKD", "D", "D", false, "2024", "MT101", true, true },
        // ZOB103 is a general course in curriculum 2024 only.
        { "FAKD", "D", "D", false, "2018", "ZOB103", true, true },
        { "FAKD", "D", "D", false, "2013", "ZOB103", true, true },
        // Coordinators and general-course users may change them.
        { "OPR039", "D", "D", false, "2024", "ZOB103", true, true },
        { "PULV002", "D", "D", false, "2024", "ZOB103", true, true },
        { "PULV024", "P", "P", false, "2024", "ZOB103", true, true },
        { "UMUM", "D", "D", true, "2024", "ZOB103", true, true },
    };
    for (const auto &c : cases) {
        const std::string label = std::string(c.kode) + "/" + c.thnKur + "/" + c.course;
        // Each case expects exact message and statement counts of its own, so it starts with
        // forget().
        forget();
        dm.session().userCode = c.kode;
        dm.session().group = c.group;
        // The faculty is set on the term context, not on the session.
        dm.context().KodeFak = c.kodeFak;
        dm.session().generalCoursesOnly = c.umumSaja;
        EXPECT_EQ(ClassGuards(dm).CheckGeneralCourseRights(c.thnKur, c.course), c.goOn) << label;
        if (c.goOn) {
            EXPECT_TRUE(prompter().messages.isEmpty()) << label;
        } else {
            ASSERT_EQ(prompter().messages.size(), 1) << label;
            EXPECT_EQ(prompter().messages[0].kind, "warning");
            EXPECT_EQ(prompter().messages[0].text, kMkuWarning);
        }
        // Uncounted cases were decided from the user, group and faculty alone, without a query.
        EXPECT_EQ(statementsWith(QStringLiteral("SM17_COURSE")), c.counted ? 1 : 0) << label;
    }
}

// A faculty user is refused both deleting and storing a general-course class.
TEST_F(ClassGuardsTest, GeneralCourseClassCannotBeDeletedOrStoredByAFacultyUser)
{
    ASSERT_TRUE(goTo(fx::kGeneralCourseClass));
    EXPECT_FALSE(kelas().remove());
    EXPECT_EQ(prompter().texts(), QStringList { kMkuWarning });
    EXPECT_TRUE(exists(fx::kGeneralCourseClass));

    forget();
    ASSERT_TRUE(kelas().edit());
    type("KET", "Ruang diganti");
    EXPECT_FALSE(kelas().post());
    EXPECT_EQ(prompter().texts(), QStringList { kMkuWarning });
    // A refused store keeps the row in Edit with the typed value, so the user can go on. The
    // stored KET stays empty.
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Edit);
    EXPECT_EQ(kelas().text("KET"), "Ruang diganti");
    EXPECT_TRUE(stored(fx::kGeneralCourseClass, "KET").toString().isEmpty());
}

// The same course under curriculum 2018 is not a general course, so a faculty user may store its
// class without any message.
TEST_F(ClassGuardsTest, SameCourseInCurriculum2018IsNotGeneral)
{
    logIn("FAKD", "D", "D", false, QString::fromLatin1(fx::kOldThnKur));
    ASSERT_TRUE(goTo(fx::kNotGeneralClass));
    ASSERT_TRUE(kelas().edit());
    type("KET", "Kelas sore");
    EXPECT_TRUE(kelas().post()) << prompter().texts().join(" | ").toStdString();
    EXPECT_TRUE(prompter().messages.isEmpty());
    EXPECT_EQ(stored(fx::kNotGeneralClass, "KET").toString(), "Kelas sore");
}

// The coordinator user passes the check, and the store reaches the database.
TEST_F(ClassGuardsTest, CoordinatorStoresAGeneralCourseClass)
{
    logIn("OPR039", "D", "D");
    ASSERT_TRUE(goTo(fx::kGeneralCourseClass));
    ASSERT_TRUE(kelas().edit());
    type("KET", "Koordinator");
    EXPECT_TRUE(kelas().post()) << prompter().texts().join(" | ").toStdString();
    EXPECT_EQ(stored(fx::kGeneralCourseClass, "KET").toString(), "Koordinator");
}
