/*
 * Checks the free functions in rules against fixed inputs. It covers which user codes may change
 * general courses or switch off the second-lecturer check, and which faculty codes are regional
 * campuses or the graduate school. It also covers the graduate credit limit, the first term of
 * curriculum 2024, and whether the SQL views embed the same room-set year expression that
 * roomSetSql builds. The table-driven cases print their input on failure.
 */
#include "schedule/InstitutionRules.h"
#include "schedule/Session.h"
#include "schedule/TermContext.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kidora;

TEST(InstitutionRules, WhoMayChangeGeneralCoursesAndSwitchOffTheSecondLecturerCheck)
{
    const struct
    {
        const char *user;
        // When set, a user whose code is otherwise refused, such as FAKD, may change general
        // courses.
        bool generalOnly;
        bool changesGeneralCourses;
        bool switchesOffCheck;
    } cases[] = {
        { "OPR039", false, true, true }, { "PULV002", false, true, false },
        { "PULV024", false, true, false }, { "PULV136", false, false, true },
        { "FAKD", false, false, false },
        { "FAKD", true, true, false }, // a user limited to general courses
        { "opr039", false, false, false }, // codes are compared as stored
    };
    for (const auto &c : cases) {
        Session s;
        s.userCode = QString::fromLatin1(c.user);
        s.generalCoursesOnly = c.generalOnly;
        EXPECT_EQ(rules::mayChangeGeneralCourses(s), c.changesGeneralCourses) << c.user;
        EXPECT_EQ(rules::maySwitchOffSecondLecturerCheck(s), c.switchesOffCheck) << c.user;
    }
}

TEST(InstitutionRules, FacultiesOfTheRegionalCampusesAndTheGraduateSchool)
{
    // A longer code starting with one of these letters, such as G01, also counts as a regional
    // campus.
    for (const char *code : { "G", "H", "I", "J", "K", "G01" })
        EXPECT_TRUE(rules::isRegionalCampus(QString::fromLatin1(code))) << code;
    for (const char *code : { "", "F", "L", "P", "D" })
        EXPECT_FALSE(rules::isRegionalCampus(QString::fromLatin1(code))) << code;
    EXPECT_TRUE(rules::isGraduateSchool("P"));
    EXPECT_FALSE(rules::isGraduateSchool("D"));
}

TEST(InstitutionRules, GraduateLoadCountsCreditsRoundedHalfToEven)
{
    const struct
    {
        double sks;
        bool exceeds;
    } cases[] = { { 9, false }, { 8.5, false }, { 9.4, false }, { 9.5, true }, { 10.5, true } };
    for (const auto &c : cases)
        EXPECT_EQ(rules::exceedsGraduateLoad(c.sks), c.exceeds) << c.sks;
}

TEST(InstitutionRules, Curriculum2024StartsWithTheOddTermOf2024)
{
    // Term codes are the year followed by the semester: 20233 and 20232 precede 20241, so
    // curriculum 2024 is too early there. Curriculum 2018 is never flagged.
    EXPECT_TRUE(rules::curriculum2024TooEarly("20233", "2024"));
    EXPECT_TRUE(rules::curriculum2024TooEarly("20232", "2024"));
    EXPECT_FALSE(rules::curriculum2024TooEarly("20241", "2024"));
    EXPECT_FALSE(rules::curriculum2024TooEarly("20233", "2018"));
}

// The embedded views cannot call the program: they spell the room-list year
// rule out, and must spell it as the program's statements do.
TEST(InstitutionRules, ViewsUseTheSameRoomListYearRuleAsTheStatements)
{
    QFile views(QStringLiteral(":/sql/sqlite/03_views.sql"));
    ASSERT_TRUE(views.open(QIODevice::ReadOnly));
    QString script = QString::fromUtf8(views.readAll());
    // Spaces are removed from both the script and the rule, so only the expression itself must
    // match, not its layout.
    script.remove(QLatin1Char(' '));
    QString rule = roomSetSql(QStringLiteral("KELAS.THNAJAR"));
    rule.remove(QLatin1Char(' '));
    EXPECT_TRUE(script.contains(QStringLiteral("RUANGAN.TAHUN=") + rule));
    // The room set is the first year of the academic year, except that 2022/2023 maps to the 2008
    // set.
    EXPECT_EQ(roomSetFor("2023/2024"), "2023");
    EXPECT_EQ(roomSetFor("2022/2023"), "2008");
}
