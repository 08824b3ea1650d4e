// Placing students of a course into its classes ("Peserta"): the two lists,
// the four moves, the class-size question, a second workstation and a
// failing update, on the small fixture (class kEnrolledClass, course MT102).

#include "schedule/StudentPlacement.h"
#include "schedule/PlacementStatements.h"
#include "tests/schedule/ContextFixture.h"
#include "tests/support/ServerParser.h"

#include <QFile>
#include <QSqlQuery>

using namespace kidora;
using namespace kidora::test;

namespace {

// The second class of course MT102 for D0101 in the fixture term.
const char *const kOtherClassOfCourse = fx::kLecturerClashClass;

struct StudentPlacementTest : ContextFixture
{
    void SetUp() override
    {
        ContextFixture::SetUp();
        become(Kind::Faculty);
        dm.setClassEditAllowed(true);
        ASSERT_TRUE(placement.loadClasses());
        selectClass(fx::kEnrolledClass);
        db.prompter().clear();
        db.statements.clear();
    }
    void selectClass(const char *code)
    {
        ASSERT_TRUE(placement.classes().locate("KODEKLS", code)) << code;
    }
    // Every enrolment of the fixture with its class: the whole table, so that
    // a test sees any row that changed, not only the ones it looks for.
    QMap<QString, QString> enrolments()
    {
        QueryDataSet q(&db.db(), "enrolments");
        EXPECT_TRUE(OpenSQL(q,
            Statement("SELECT STUDENTID, ACADYEAR, [LEVEL], COURSE, KODEKLS"
                      " FROM LATIHAN.dbo.SM06_STUDENT_COURSE")));
        QMap<QString, QString> out;
        for (int r = 0; r < q.rowCount(); ++r)
            out.insert(QStringList { q.valueAt(r, 0).toString(), q.valueAt(r, 1).toString(),
                           q.valueAt(r, 2).toString(), q.valueAt(r, 3).toString() }
                           .join('|'),
                q.valueAt(r, 4).toString());
        return out;
    }
    QString classOf(const QString &nim)
    {
        QueryDataSet q(&db.db(), "classOf");
        EXPECT_TRUE(OpenSQL(q,
            Statement("SELECT KODEKLS FROM LATIHAN.dbo.SM06_STUDENT_COURSE WHERE STUDENTID = :N"
                      " AND COURSE = 'MT102'")
                .bind("N", nim)));
        return q.text("KODEKLS");
    }
    QStringList left() { return column(placement.participants(), "NIM"); }
    QStringList right() { return column(placement.freeStudents(), "NIM"); }
    int updates() const
    {
        int n = 0;
        for (const QString &s : db.statements)
            n += s.startsWith("UPDATE") ? 1 : 0;
        return n;
    }
    // Both lists as shown equal what the database holds now, read afresh.
    void expectListsMatchDatabase()
    {
        const placement::PlacementClass k = placement.currentClass();
        QueryDataSet l(&db.db(), "l"), r(&db.db(), "r");
        ASSERT_TRUE(OpenSQL(l, placement::participants(k.kodeKls)));
        ASSERT_TRUE(OpenSQL(r, placement::freeStudents(k, dm.context())));
        EXPECT_EQ(left(), column(l, "NIM"));
        EXPECT_EQ(right(), column(r, "NIM"));
    }

    StudentPlacement placement { dm };
};

TEST_F(StudentPlacementTest, ListsOfAClassInOrderWithRowNumbers)
{
    EXPECT_EQ(left(), (QStringList { "2401001", "2401002" }));
    // Free: two of D0101 without a class, one holding a class of the year
    // before, one of D0191 (maps to D0101); never the D0201 student.
    EXPECT_EQ(right(), (QStringList { "2401003", "2401004", "2401005", "2419001" }));
    EXPECT_EQ(column(placement.freeStudents(), "NO"), (QStringList { "1", "2", "3", "4" }));
    EXPECT_TRUE(placement.previewEnabled());

    // Admission year comes before the student number.
    db.exec("UPDATE SM01_STUDENT SET ADMISSIONYEAR = '2023' WHERE STUDENTID = '2419001'");
    placement.loadStudentLists();
    EXPECT_EQ(right(), (QStringList { "2419001", "2401003", "2401004", "2401005" }));

    // A class without participants disables "Preview".
    selectClass(kOtherClassOfCourse);
    EXPECT_TRUE(left().isEmpty());
    EXPECT_FALSE(placement.previewEnabled());
}

TEST_F(StudentPlacementTest, FreeListCountsOnlyClassesOfTheTermAndCurriculum)
{
    struct Case
    {
        const char *holds;
        bool free;
    } cases[] = {
        { fx::kPreviousYearClass, true }, // a class of another term
        { fx::kNotGeneralClass, true }, // this term, curriculum 2018
        { fx::kRoomClashClass, false }, // this term and curriculum, another course
        { kOtherClassOfCourse, false }, // this term and curriculum, the same course
        { "9999999999", true }, // a code that is no class at all
    };
    for (const Case &c : cases) {
        db.exec(QString("UPDATE SM06_STUDENT_COURSE SET KODEKLS = '%1' WHERE STUDENTID = "
                        "'2401003'")
                    .arg(c.holds));
        placement.loadStudentLists();
        EXPECT_EQ(right().contains("2401003"), c.free) << c.holds;
        EXPECT_FALSE(right().contains("2402001")) << "another programme";
    }
}

TEST_F(StudentPlacementTest, SingleMovesChangeExactlyThatEnrolment)
{
    const auto before = enrolments();
    ASSERT_TRUE(placement.freeStudents().locate("NIM", "2419001"));
    ASSERT_TRUE(placement.assignSelected());
    auto after = enrolments();
    const QString key = "2419001|2024/2025|1|MT102";
    EXPECT_EQ(after.value(key), fx::kEnrolledClass);
    after[key] = before.value(key);
    EXPECT_EQ(after, before);
    EXPECT_EQ(left(), (QStringList { "2401001", "2401002", "2419001" }));
    EXPECT_FALSE(right().contains("2419001"));

    ASSERT_TRUE(placement.participants().locate("NIM", "2401002"));
    ASSERT_TRUE(placement.releaseSelected());
    after = enrolments();
    EXPECT_EQ(after.value("2401002|2024/2025|1|MT102"), "");
    EXPECT_EQ(updates(), 2);
    EXPECT_TRUE(db.prompter().messages.isEmpty()) << db.prompter().texts().join('|').toStdString();
}

TEST_F(StudentPlacementTest, WholeListsMoveInOneStatementAndEmptyListsRunNothing)
{
    ASSERT_TRUE(placement.assignAll());
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(left().size(), 6);
    EXPECT_TRUE(right().isEmpty());
    EXPECT_EQ(classOf("2402001"), ""); // another programme stays out

    db.statements.clear();
    EXPECT_FALSE(placement.assignAll());
    EXPECT_FALSE(placement.assignSelected());
    EXPECT_EQ(updates(), 0);

    ASSERT_TRUE(placement.releaseAll());
    EXPECT_EQ(updates(), 1);
    EXPECT_TRUE(left().isEmpty());
    EXPECT_EQ(right().size(), 6);
    db.statements.clear();
    EXPECT_FALSE(placement.releaseAll());
    EXPECT_FALSE(placement.releaseSelected());
    EXPECT_EQ(updates(), 0);
    EXPECT_TRUE(db.prompter().messages.isEmpty()) << db.prompter().texts().join('|').toStdString();
}

TEST_F(StudentPlacementTest, StudentPlacedByAnotherWorkstationIsNotTaken)
{
    ConnectionSettings settings;
    settings.sqliteFile = db.file();
    Database other(settings, QStringLiteral("workstation2"));
    ASSERT_TRUE(other.open());
    {
        QSqlQuery q = other.makeQuery();
        ASSERT_TRUE(q.exec(QString("UPDATE SM06_STUDENT_COURSE SET KODEKLS = '%1'"
                                   " WHERE STUDENTID = '2401003' AND COURSE = 'MT102'")
                               .arg(kOtherClassOfCourse)));
    }
    ASSERT_EQ(right().size(), 4); // the list still shows the student
    ASSERT_TRUE(placement.assignAll());
    EXPECT_EQ(classOf("2401003"), kOtherClassOfCourse);
    EXPECT_EQ(db.prompter().texts(), QStringList { StudentPlacement::movedDiffersMessage(3, 4) });
    EXPECT_EQ(left().size(), 5);
    EXPECT_TRUE(right().isEmpty());

    // Released meanwhile elsewhere: ">" takes nobody out of the other class.
    db.prompter().clear();
    ASSERT_TRUE(placement.participants().locate("NIM", "2401001"));
    {
        QSqlQuery q = other.makeQuery();
        ASSERT_TRUE(q.exec(QString("UPDATE SM06_STUDENT_COURSE SET KODEKLS = '%1'"
                                   " WHERE STUDENTID = '2401001' AND COURSE = 'MT102'")
                               .arg(kOtherClassOfCourse)));
    }
    ASSERT_TRUE(placement.releaseSelected());
    EXPECT_EQ(classOf("2401001"), kOtherClassOfCourse);
    EXPECT_EQ(db.prompter().texts(), QStringList { StudentPlacement::movedDiffersMessage(0, 1) });
}

// A student freed at another workstation after the list was read was never
// shown: "<<" leaves him free, and the class-size question counts only the
// listed students that will move.
TEST_F(StudentPlacementTest, WholeListMovesOnlyTheStudentsItShowed)
{
    db.exec(QString("UPDATE SM06_STUDENT_COURSE SET KODEKLS = '%1' WHERE STUDENTID = '2401003'"
                    " AND COURSE = 'MT102'")
                .arg(kOtherClassOfCourse));
    db.exec(QString("UPDATE KELAS SET JMLMHS = 3 WHERE KODEKLS = '%1'").arg(fx::kEnrolledClass));
    placement.loadClasses();
    ASSERT_EQ(right(), (QStringList { "2401004", "2401005", "2419001" }));
    const placement::PlacementClass k = placement.currentClass();

    ConnectionSettings settings;
    settings.sqliteFile = db.file();
    Database other(settings, QStringLiteral("workstation2"));
    ASSERT_TRUE(other.open());
    {
        // There: 2401003 is freed (never shown here), 2401004 (shown) is placed elsewhere.
        QSqlQuery q = other.makeQuery();
        ASSERT_TRUE(q.exec("UPDATE SM06_STUDENT_COURSE SET KODEKLS = NULL"
                           " WHERE STUDENTID = '2401003' AND COURSE = 'MT102'"));
        ASSERT_TRUE(q.exec(QString("UPDATE SM06_STUDENT_COURSE SET KODEKLS = '%1'"
                                   " WHERE STUDENTID = '2401004' AND COURSE = 'MT102'")
                               .arg(kOtherClassOfCourse)));
    }
    // Two placed and two of the three listed still free: 4 against the maximum of 3.
    db.prompter().clear();
    db.statements.clear();
    db.prompter().answers.enqueue(false);
    EXPECT_FALSE(placement.assignAll());
    EXPECT_EQ(db.prompter().texts(), QStringList { StudentPlacement::sizeQuestion(k, 4) });
    EXPECT_EQ(updates(), 0);

    db.prompter().clear();
    db.prompter().answers.enqueue(true);
    ASSERT_TRUE(placement.assignAll());
    EXPECT_EQ(db.prompter().texts(),
        (QStringList {
            StudentPlacement::sizeQuestion(k, 4), StudentPlacement::movedDiffersMessage(2, 3) }));
    EXPECT_EQ(classOf("2401003"), "");
    EXPECT_EQ(classOf("2401004"), kOtherClassOfCourse);
    EXPECT_EQ(left(), (QStringList { "2401001", "2401002", "2401005", "2419001" }));
    EXPECT_EQ(right(), QStringList { "2401003" });
}

// A list longer than one statement takes moves in batches, all of them in the
// one transaction: every listed student moves, there and back.
TEST_F(StudentPlacementTest, ALongListMovesInBatchesOfOneTransaction)
{
    const int extra = placement::kStudentsPerStatement + 200;
    db.exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                    " INSERT INTO SM01_STUDENT (STUDENTID, STUDENTNAME, ADMISSIONYEAR)"
                    " SELECT '25' || substr('0000' || i, -5), 'Mahasiswa ' || i, '2024' FROM n")
                .arg(extra));
    db.exec("INSERT INTO SM06_STUDENT_COURSE (STUDENTID, ACADYEAR, [LEVEL], COURSE, PROGRAM)"
            " SELECT STUDENTID, '2024/2025', '1', 'MT102', 'D0101' FROM SM01_STUDENT"
            " WHERE STUDENTID LIKE '25%'");
    placement.loadStudentLists();
    const int free = right().size();
    ASSERT_EQ(free, extra + 4);
    db.statements.clear();
    ASSERT_TRUE(placement.assignAll());
    EXPECT_EQ(updates(), 2);
    EXPECT_EQ(left().size(), free + 2);
    EXPECT_TRUE(right().isEmpty());
    EXPECT_EQ(count(QString("SELECT COUNT(*) FROM SM06_STUDENT_COURSE WHERE KODEKLS = '%1'")
                        .arg(fx::kEnrolledClass)),
        free + 2);
    db.statements.clear();
    ASSERT_TRUE(placement.releaseAll());
    EXPECT_EQ(updates(), 2);
    EXPECT_TRUE(left().isEmpty());
    EXPECT_TRUE(db.prompter().messages.isEmpty()) << db.prompter().texts().join('|').toStdString();
}

// A selected row without a student number moves nobody, in either direction.
TEST_F(StudentPlacementTest, SingleMoveOfARowWithoutANumberMovesNobody)
{
    // An empty number on the free list, a blank one among the participants.
    db.exec("INSERT INTO SM01_STUDENT (STUDENTID, STUDENTNAME, ADMISSIONYEAR)"
            " VALUES ('', 'Tanpa NIM', '2000'), (' ', 'NIM kosong', '2000')");
    db.exec(QString("INSERT INTO SM06_STUDENT_COURSE (STUDENTID, ACADYEAR, [LEVEL], COURSE,"
                    " PROGRAM, KODEKLS) VALUES ('', '2024/2025', '1', 'MT102', 'D0101', NULL),"
                    " (' ', '2024/2025', '1', 'MT102', 'D0101', '%1')")
                .arg(fx::kEnrolledClass));
    placement.loadStudentLists();
    const auto before = enrolments();
    struct Case
    {
        const char *what;
        QueryDataSet *list;
        bool (StudentPlacement::*move)();
    } cases[] = {
        { "<", &placement.freeStudents(), &StudentPlacement::assignSelected },
        { ">", &placement.participants(), &StudentPlacement::releaseSelected },
    };
    for (const Case &c : cases) {
        db.prompter().clear();
        db.statements.clear();
        int row = -1;
        for (int r = 0; r < c.list->rowCount() && row < 0; ++r)
            if (c.list->valueAt(r, "NIM").toString().trimmed().isEmpty()) row = r;
        ASSERT_GE(row, 0) << c.what;
        ASSERT_TRUE(c.list->moveTo(row)) << c.what;
        EXPECT_FALSE((placement.*c.move)()) << c.what;
        EXPECT_EQ(updates(), 0) << c.what;
        EXPECT_EQ(enrolments(), before) << c.what;
        EXPECT_EQ(db.prompter().texts(), QStringList { StudentPlacement::noNumberMessage() })
            << c.what;
    }
}

TEST_F(StudentPlacementTest, FailingUpdateLeavesNothingHalfMoved)
{
    // The third student of the list is refused by the database.
    db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON SM06_STUDENT_COURSE"
            " WHEN NEW.STUDENTID = '2401005' BEGIN SELECT RAISE(ABORT, 'refused here'); END");
    const auto before = enrolments();
    EXPECT_FALSE(placement.assignAll());
    EXPECT_EQ(enrolments(), before);
    EXPECT_EQ(right().size(), 4);
    expectListsMatchDatabase();
    const auto &m = db.prompter().messages;
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0].kind, "error");
    EXPECT_TRUE(m[0].text.contains("refused here")) << m[0].text.toStdString();
    EXPECT_EQ(m[1].text, StudentPlacement::failedMessage());
    // The log names the statement and its values.
    QFile log(db.errorLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains("UPDATE LATIHAN.dbo.SM06_STUDENT_COURSE")) << logged.toStdString();
    EXPECT_TRUE(logged.contains(fx::kEnrolledClass)) << logged.toStdString();
}

TEST_F(StudentPlacementTest, ClassSizeQuestionBeforeExceedingTheMaximum)
{
    db.exec(QString("UPDATE KELAS SET JMLMHS = 5 WHERE KODEKLS = '%1'").arg(fx::kEnrolledClass));
    placement.loadClasses();
    const placement::PlacementClass k = placement.currentClass();
    ASSERT_EQ(k.maxStudents, 5);
    for (const bool yes : { false, true }) {
        db.prompter().clear();
        db.prompter().answers.enqueue(yes);
        EXPECT_EQ(placement.assignAll(), yes);
        EXPECT_EQ(db.prompter().texts(), QStringList { StudentPlacement::sizeQuestion(k, 6) });
        EXPECT_EQ(left().size(), yes ? 6 : 2);
    }
    // Within the maximum no question: one more student of 2 placed, max 5.
    ASSERT_TRUE(placement.releaseAll());
    db.prompter().clear();
    ASSERT_TRUE(placement.assignSelected());
    EXPECT_TRUE(db.prompter().messages.isEmpty());
    // The class list shows the placed count beside the maximum.
    EXPECT_EQ(placement.classes().text("PESERTA"), "1 / 5");
}

TEST_F(StudentPlacementTest, EditRuleAndHiddenPageStopEverything)
{
    const auto before = enrolments();
    dm.setClassEditAllowed(false);
    EXPECT_FALSE(placement.assignAll());
    ASSERT_TRUE(placement.participants().locate("NIM", "2401001"));
    EXPECT_FALSE(placement.releaseSelected());
    EXPECT_EQ(enrolments(), before);
    EXPECT_EQ(db.prompter().texts(), QStringList(2, StudentPlacement::refusalMessage()));

    // Another page shown: a new class leaves the lists as they are.
    placement.setPageActive([] { return false; });
    db.statements.clear();
    selectClass(kOtherClassOfCourse);
    EXPECT_TRUE(db.statements.isEmpty());
    EXPECT_EQ(left().size(), 2);
}

TEST_F(StudentPlacementTest, StatementsParseAsTransactSql)
{
    const QString missing = serverParserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    const placement::PlacementClass k = placement.currentClass();
    const TermContext &c = dm.context();
    const QStringList texts { placement::classList("D", c).text,
        placement::participants(k.kodeKls).text, placement::freeStudents(k, c).text,
        placement::assign(k, c, { "1", "2" }).text, placement::assign(k, c, {}).text,
        placement::release(k, c, { "1" }).text, placement::movableCount(k, c, { "1" }).text,
        placement::placedCount(k.kodeKls).text };
    const ParseRun run = parseServerStatements(texts);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

} // namespace
