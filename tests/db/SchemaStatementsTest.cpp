#include "db/demo/DemoFixture.h"
#include "db/demo/DemoInstitution.h"
#include "tests/db/DbQuery.h"
#include "tests/support/BuiltStatements.h"
#include "tests/support/TempDatabase.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

// The editor's statements as its builders make them, in the server's dialect,
// run against the small demo institution: every table, column, view and
// function they name must be there, and the lists a user opens find rows.

using namespace kidora;
using kidora::test::TempDatabase;

TEST(EditorStatements, RunOnTheEmbeddedSchemaAndFindRows)
{
    TempDatabase t;
    QString error;
    ASSERT_TRUE(buildDemoDatabase(t.db(), DemoSize::Small, kDefaultDemoSeed, &error))
        << error.toStdString();
    // The lists a faculty user sees on opening the editor hold rows.
    const QStringList withRows = { "programmes (faculty)", "concentrations (faculty)",
        "courses (faculty)", "curriculum (faculty)", "classes (faculty)",
        "report classes (faculty)", "rooms (faculty)", "active rooms (faculty)",
        "rooms of the institution (faculty)", "programmes of the institution", "lecturers",
        "faculties", "days", "periods", "terms", "room classes", "share programmes" };
    QStringList seen;
    for (const kidora::test::BuiltStatement &built : kidora::test::builtStatements()) {
        QSqlQuery q = t.db().makeQuery();
        EXPECT_TRUE(t.db().run(q, built.statement, &error))
            << built.what.toStdString() << ": " << error.toStdString();
        if (withRows.contains(built.what)) {
            EXPECT_TRUE(q.next()) << built.what.toStdString() << " found no rows";
            seen << built.what;
        }
    }
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), withRows.size()) << "a list above is no longer built";
}

TEST(EditorStatements, StudentsWithoutAClassAreTheFreeEnrolmentsOfTheProgrammeAndCourse)
{
    TempDatabase t;
    ASSERT_TRUE(buildDemoDatabase(t.db(), DemoSize::Small, kDefaultDemoSeed));
    const QString sql
        = "SELECT SM01_STUDENT.STUDENTID NIM, SM01_STUDENT.STUDENTNAME NAMAMHS, "
          "SM01_STUDENT.ADMISSIONYEAR"
          " THNMASUK FROM LATIHAN.dbo.SM06_STUDENT_COURSE INNER JOIN LATIHAN.dbo.SM01_STUDENT ON"
          " SM06_STUDENT_COURSE.STUDENTID = SM01_STUDENT.STUDENTID INNER JOIN LATIHAN.dbo.ZOB_FJP "
          "ON"
          " SM06_STUDENT_COURSE.PROGRAM = ZOB_FJP.KODEPST WHERE SM06_STUDENT_COURSE.ACADYEAR = "
          "'2024/2025'"
          " AND SM06_STUDENT_COURSE.[LEVEL] = '1' AND ZOB_FJP.KODEPSTB = 'D0101' AND"
          " SM06_STUDENT_COURSE.COURSE = 'MT102' AND (SM06_STUDENT_COURSE.KODEKLS IS NULL OR "
          "      NOT SM06_STUDENT_COURSE.KODEKLS IN (SELECT KODEKLS FROM KELAS "
          "                                          WHERE THNAJAR = '2024/2025'"
          "                                          AND SMTAJAR = '1'"
          "                                          AND THNKUR = '2024'"
          ")) ORDER BY SM01_STUDENT.ADMISSIONYEAR, SM01_STUDENT.STUDENTID";
    QSqlQuery q = t.db().makeQuery();
    QString error;
    ASSERT_TRUE(t.db().run(q, Statement(sql), &error)) << error.toStdString();
    int free = 0;
    while (q.next())
        ++free;
    // Two of D0101, one of the closed programme, one placed in a class of another year.
    EXPECT_EQ(free, demo::fixture::kFreeStudentsForEnrolledClass);
}
