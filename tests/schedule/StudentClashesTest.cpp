// Students in two places at once: the whole-term kind against a brute-force
// count over the enrolments, the students of a pair, the store's question and
// the placement question, on the small fixture with placements added here.
#include "schedule/StudentClashes.h"
#include "schedule/PlacementStatements.h"
#include "schedule/StudentPlacement.h"
#include "schedule/TermClashes.h"
#include "tests/schedule/ClassRulesFixture.h"
#include "tests/schedule/ContextFixture.h"
#include "tests/support/BuiltStatements.h"
#include "tests/support/ServerParser.h"

#include <map>

using namespace kidora;
using namespace kidora::test;

namespace {

using Pair = std::pair<QString, QString>;

// Adds a student (when new) and an enrolment of the fixture term naming a class.
void place(TempDatabase &db, const QString &nim, const QString &kodeKls,
    const QString &term = QStringLiteral("2024/2025"), const QString &semester = "1")
{
    // This looks up the course of the class. A code that KELAS does not hold falls back to XX999,
    // so the enrolment is still written.
    QueryDataSet k(&db.db(), "course");
    ASSERT_TRUE(
        OpenSQL(k, Statement("SELECT KODEMK FROM KELAS WHERE KODEKLS = :K").bind("K", kodeKls)));
    const QString course = k.isEmpty() ? QStringLiteral("XX999") : k.text("KODEMK");
    // INSERT OR IGNORE lets a student be placed several times while keeping one student row.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO SM01_STUDENT VALUES ('%1', 'Mahasiswa %1',"
                           " '2023', 'D0101')")
                .arg(nim));
    // The class code goes in the last column. Term and semester default to the fixture term, so
    // other terms need them given.
    db.exec(QStringLiteral("INSERT INTO SM06_STUDENT_COURSE VALUES ('%1', '%2', '%3', '%4',"
                           " 'D0101', NULL, '%5')")
                .arg(nim, term, semester, course, kodeKls));
}

// Every pair of the term's classes holding the same placed students on the same
// day with overlapping periods, counted student by student.
std::map<Pair, int> bruteForce(Database &db)
{
    // This recomputes the expected clashes independently of findTermClashes, using plain loops
    // over the term's classes and the placed enrolments.
    QueryDataSet classes(&db, "classes");
    EXPECT_TRUE(OpenSQL(classes,
        Statement("SELECT KODEKLS, KODEHR, JAM1, JAM2 FROM KELAS"
                  " WHERE THNAJAR = '2024/2025' AND SMTAJAR = '1'")));
    struct Slot
    {
        QString day;
        int from, to;
    };
    QHash<QString, Slot> slot;
    // Columns 0 to 3 are KODEKLS, KODEHR, JAM1 and JAM2, in the order of the SELECT.
    for (int r = 0; r < classes.rowCount(); ++r)
        slot.insert(classes.valueAt(r, 0).toString(),
            { classes.valueAt(r, 1).toString(), classes.valueAt(r, 2).toInt(),
                classes.valueAt(r, 3).toInt() });
    QueryDataSet placed(&db, "placed");
    EXPECT_TRUE(OpenSQL(placed,
        Statement("SELECT STUDENTID, KODEKLS FROM LATIHAN.dbo.SM06_STUDENT_COURSE"
                  " WHERE KODEKLS IS NOT NULL")));
    QHash<QString, QStringList> classesOf;
    // Enrolments naming a class outside the term are dropped here. For example, the enrolment left
    // behind after 2410000019 is deleted, or the older-term placement.
    for (int r = 0; r < placed.rowCount(); ++r)
        if (slot.contains(placed.valueAt(r, 1).toString()))
            classesOf[placed.valueAt(r, 0).toString()] << placed.valueAt(r, 1).toString();
    std::map<Pair, int> pairs;
    // Each student's classes are paired with each other. a < b counts an unordered pair once and
    // skips a class paired with itself. The overlap test means 3-5 and 5-7 clash (3 <= 7 and 5 <=
    // 5), while 2-4 and 5-7 do not (5 <= 4 fails).
    for (const QStringList &codes : qAsConst(classesOf))
        for (const QString &a : codes)
            for (const QString &b : codes) {
                const Slot &x = slot[a], &y = slot[b];
                if (a < b && x.day == y.day && x.from <= y.to && y.from <= x.to) ++pairs[{ a, b }];
            }
    return pairs;
}

// This collects the student clashes into the same map shape that bruteForce builds, checking that
// each text matches its count and, through insert's second, that no pair is listed twice.
std::map<Pair, int> listed(const QVector<TermClash> &clashes)
{
    std::map<Pair, int> pairs;
    for (const TermClash &c : clashes)
        if (c.kind == TermClashKind::Student) {
            EXPECT_EQ(c.what, studentCountText(c.students));
            EXPECT_TRUE(pairs.insert({ { c.codeA, c.codeB }, c.students }).second);
        }
    return pairs;
}

} // namespace

struct StudentClashesTest : ::testing::Test
{
    void SetUp() override
    {
        // Senin: 0001 1-3, 0002 3-5, 0012 5-7, 0015 1-3, 0022 1-2, 0023 1-3;
        // Selasa: 0016 1-3, 0019 1-2; Rabu: 0006 2-4, 0014 5-7; Kamis: 0007 1-4.
        place(f, "2490001", "2410000001"); // in two overlapping classes
        place(f, "2490001", "2410000023");
        place(f, "2490002", "2410000015"); // in three
        place(f, "2490002", "2410000022");
        place(f, "2490002", "2410000023");
        place(f, "2490003", "2410000002"); // sharing period 5 is enough
        place(f, "2490003", "2410000012");
        place(f, "2490004", "2410000006"); // 2-4 and 5-7 only touch
        place(f, "2490004", "2410000014");
        place(f, "2490005", "2410000016"); // the other class is cancelled below
        place(f, "2490005", "2410000019");
        place(f, "2490006", "2410000007"); // placed in one class only
        place(f, "2490007", "2410000001"); // the first pair's second student ...
        place(f, "2490007", "2410000023");
        // The older term's placement must not add 2490007 to any pair of this term.
        place(f, "2490007", fx::kOlderTermClass, "2022/2023", "2"); // ... and another term
        // The class is deleted but its enrolment stays, so the enrolment names a class that no
        // longer exists.
        f.exec("DELETE FROM KELAS WHERE KODEKLS = '2410000019'");
    }
    SmallFixture f;
};

TEST_F(StudentClashesTest, TermListMatchesACountOverTheEnrolments)
{
    bool ok = false;
    const QVector<TermClash> found = findTermClashes(f.db(), "2024/2025", "1", nullptr, &ok);
    ASSERT_TRUE(ok) << f.prompter().texts().join("|").toStdString();
    // 0001/0023 holds two students (2490001 and 2490007). The three classes of 2490002 make three
    // pairs, and 0002/0012 share period 5. The touching 0006/0014 and the lone 0007 are absent.
    const std::map<Pair, int> expected {
        { { "2410000001", "2410000023" }, 2 },
        { { "2410000015", "2410000022" }, 1 },
        { { "2410000015", "2410000023" }, 1 },
        { { "2410000022", "2410000023" }, 1 },
        { { "2410000002", "2410000012" }, 1 },
    };
    EXPECT_EQ(listed(found), expected);
    EXPECT_EQ(bruteForce(f.db()), expected);

    // This picks out the 0002/0012 pair to check its day, its two period ranges and its count
    // text.
    const auto pair = std::find_if(found.begin(), found.end(), [](const TermClash &c) {
        return c.kind == TermClashKind::Student && c.codeA == "2410000002";
    });
    ASSERT_NE(pair, found.end());
    EXPECT_EQ(pair->day, "Senin");
    EXPECT_EQ(pair->periodsA, "3-5");
    EXPECT_EQ(pair->periodsB, "5-7");
    EXPECT_EQ(pair->what, "1 mahasiswa");
}

TEST_F(StudentClashesTest, AClassWithoutDayOrPeriodsClashesWithNobody)
{
    // Periods and a day left empty.
    f.exec("UPDATE KELAS SET JAM1 = NULL WHERE KODEKLS = '2410000002'");
    f.exec("UPDATE KELAS SET KODEHR = NULL WHERE KODEKLS = '2410000022'");
    const std::map<Pair, int> expected {
        { { "2410000001", "2410000023" }, 2 },
        { { "2410000015", "2410000023" }, 1 },
    };
    EXPECT_EQ(listed(findTermClashes(f.db(), "2024/2025", "1")), expected);
}

TEST_F(StudentClashesTest, APairListsItsStudents)
{
    QVector<studentclash::Student> students;
    // Only the students placed in both classes come back, here the two placed in 0001 and 0023.
    ASSERT_TRUE(studentclash::sharedStudents(f.db(), "2410000001", "2410000023", &students));
    QStringList lines;
    for (const auto &s : students)
        lines << studentclash::studentLine(s);
    EXPECT_EQ(lines,
        QStringList({ "2490001  Mahasiswa 2490001  (D0101 Pendidikan Matematika)",
            "2490007  Mahasiswa 2490007  (D0101 Pendidikan Matematika)" }));
}

// The question names at most three classes and sums up the rest: five classes give three lines and
// "dan 2 kelas lain".
TEST(StudentClashQuestion, NamesTheFirstThreeClasses)
{
    studentclash::Outcome o;
    o.students = 5;
    o.classes = QStringList { "1 A (A)", "2 B (A)", "3 C (A)", "4 D (A)", "5 E (A)" };
    EXPECT_EQ(studentclash::storeQuestion(o),
        "Hari/jam baru kelas ini bentrok dengan kelas lain yang diikuti 5 mahasiswa peserta"
        " kelas ini:\r\n- 1 A (A)\r\n- 2 B (A)\r\n- 3 C (A)\r\n- dan 2 kelas lain"
        "\r\n\r\nTetap simpan?");
}

TEST(StudentClashStatements, ParseAsTransactSql)
{
    const QString missing = serverParserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    QStringList texts;
    // Only the built statements whose description starts with "student" are parsed, and there must
    // be exactly four of them.
    for (const BuiltStatement &b : builtStatements())
        if (b.what.startsWith(QLatin1String("student"))) texts << b.statement.text;
    ASSERT_EQ(texts.size(), 4);
    const ParseRun run = parseServerStatements(texts);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

// ---- the store's question ---------------------------------------------------

namespace {

// Answers the store's question from a queue, noting whether the store lock was
// held when it came, and may run something while the user reads it.
class QuestionPrompter : public RecordingPrompter
{
public:
    explicit QuestionPrompter(Database &db)
        : db_(db)
    { }
    bool confirmWarning(const QString &text) override
    {
        // This counts questions that come while a transaction is open. The tests expect zero, so
        // the store asks before it takes its lock.
        underLock += db_.inTransaction() ? 1 : 0;
        // std::exchange empties whileAsked before calling it, so the action runs only on the first
        // question even when the store asks again.
        if (whileAsked) std::exchange(whileAsked, nullptr)();
        // The answer itself still comes from the queue of the base prompter.
        return RecordingPrompter::confirmWarning(text);
    }
    int underLock = 0;
    std::function<void()> whileAsked;

private:
    Database &db_;
};

} // namespace

struct StudentClashStoreTest : ClassRulesFixture
{
    void SetUp() override
    {
        ClassRulesFixture::SetUp();
        // The database is pointed at this fixture's prompter. TearDown points it back before the
        // base tears down, because asking is destroyed along with the fixture.
        db.db().setPrompter(&asking);
        // kEnrolledClass (Selasa 5-6) holds 2401001 and 2401002; on Kamis 1-2
        // it would meet 0007 (1-4), 0008 (2-3) and 0021 (1-3), where they are
        // also placed. Nothing else of the class clashes there.
        place(db, "2401001", fx::kOuterClass);
        place(db, "2401001", fx::kInnerClass);
        place(db, "2401002", fx::kOuterClass);
        place(db, "2401001", "2410000021");
        // The class row is left in edit mode, so each test only types the changed fields and
        // posts.
        ASSERT_TRUE(goTo(fx::kEnrolledClass));
        ASSERT_TRUE(kelas().edit());
        forget();
    }
    void TearDown() override
    {
        db.db().setPrompter(&db.prompter());
        ClassRulesFixture::TearDown();
    }
    void moveToThursday()
    {
        // Day 4 with periods 1-2 is where the enrolled class meets 0007, 0008 and 0021 through its
        // placed students.
        type("KODEHR", "4");
        type("JAM1", "1");
        type("JAM2", "2");
    }
    QString question() const
    {
        // Two students are counted, and all three clashing classes are named because there are no
        // more than three.
        return "Hari/jam baru kelas ini bentrok dengan kelas lain yang diikuti 2 mahasiswa"
               " peserta kelas ini:\r\n- 2410000007 MT303 (B)\r\n- 2410000008 MT302 (A)"
               "\r\n- 2410000021 PS602 (A)\r\n\r\nTetap simpan?";
    }
    QuestionPrompter asking { db.db() };
};

TEST_F(StudentClashStoreTest, NoKeepsTheRowUnsavedYesStoresIt)
{
    // The same row is used for both answers. After "no" the row stays in edit mode, so the second
    // pass types into the same open edit.
    for (bool yes : { false, true }) {
        SCOPED_TRACE(yes ? "yes" : "no");
        asking.clear();
        asking.answers.enqueue(yes);
        moveToThursday();
        // post returns the answer, so "no" keeps the row unsaved.
        EXPECT_EQ(kelas().post(), yes);
        ASSERT_EQ(asking.kinds(), QStringList { "confirm" })
            << joined(asking.texts()).toStdString();
        EXPECT_EQ(asking.texts().first(), question());
        EXPECT_EQ(asking.underLock, 0);
        EXPECT_EQ(kelas().isEditing(), !yes);
        // KODEHR "2" is the stored day before the move, and it stays after a "no".
        EXPECT_EQ(stored(fx::kEnrolledClass, "KODEHR").toString(), yes ? "4" : "2");
    }
}

TEST_F(StudentClashStoreTest, OnlyADayOrPeriodChangeAsks)
{
    // A change of room alone reads no enrolments, so no question is possible.
    type("KODERUANG", "D-202");
    EXPECT_TRUE(kelas().post()) << joined(asking.texts()).toStdString();
    EXPECT_TRUE(asking.messages.isEmpty());
    EXPECT_EQ(statementsWith("SM06_STUDENT_COURSE"), 0);
    // Moved where none of its students has another class: stored without a word.
    ASSERT_TRUE(kelas().edit());
    // Periods 7-8 keep the day but meet no other class of its students, so the store saves without
    // asking.
    type("JAM1", "7");
    type("JAM2", "8");
    EXPECT_TRUE(kelas().post()) << joined(asking.texts()).toStdString();
    EXPECT_TRUE(asking.messages.isEmpty());
}

TEST_F(StudentClashStoreTest, APlacementMadeWhileAskedIsAskedAbout)
{
    // Another workstation places a third student while the question is open.
    asking.whileAsked = [this] { place(db, "2401002", "2410000021"); };
    asking.answers << true << false;
    moveToThursday();
    EXPECT_FALSE(kelas().post());
    EXPECT_EQ(asking.kinds(), QStringList({ "confirm", "confirm" }));
    EXPECT_EQ(stored(fx::kEnrolledClass, "KODEHR").toString(), "2");
}

// ---- the placement question -------------------------------------------------

struct StudentClashPlacementTest : ContextFixture
{
    void SetUp() override
    {
        ContextFixture::SetUp();
        become(Kind::Faculty);
        dm.setClassEditAllowed(true);
        // 2401003, free for kEnrolledClass (Selasa 5-6), is placed in 0004,
        // here Selasa 2-5.
        place(db, "2401003", fx::kLecturerClashOther);
        // Stretching 0004 to period 5 makes it overlap the enrolled class (Selasa 5-6) at period
        // 5, where 2401003 is placed.
        db.exec("UPDATE KELAS SET JAM2 = '5' WHERE KODEKLS = '2410000004'");
        // The enrolled class is the target that the students are moved into.
        ASSERT_TRUE(placement.loadClasses());
        ASSERT_TRUE(placement.classes().locate("KODEKLS", fx::kEnrolledClass));
        db.prompter().clear();
    }
    int placedInClass()
    {
        // This counts the enrolments of class 2410000013, the class the question names.
        return count("SELECT COUNT(*) FROM SM06_STUDENT_COURSE WHERE KODEKLS = '2410000013'");
    }
    StudentPlacement placement { dm };
};

TEST_F(StudentClashPlacementTest, MovingAStudentInTwoPlacesAsksFirst)
{
    const QString question = "1 mahasiswa yang dipindahkan ke kelas A (2410000013) sudah berada"
                             " di kelas lain pada hari dan jam yang bentrok.\r\nTetap dipindahkan?";
    // assignAll asks once and, when refused, moves nobody, so the count stays at kEnrolledCount.
    EXPECT_FALSE(placement.assignAll());
    EXPECT_EQ(db.prompter().texts(), QStringList { question });
    EXPECT_EQ(placedInClass(), fx::kEnrolledCount);

    // One student without another class at that time moves without a question.
    db.prompter().clear();
    // The selected student has no class at that time, so assignSelected moves them without a
    // question.
    ASSERT_TRUE(placement.freeStudents().locate("NIM", "2401004"));
    EXPECT_TRUE(placement.assignSelected());
    EXPECT_TRUE(db.prompter().messages.isEmpty()) << joined(db.prompter().texts()).toStdString();

    // With "yes" queued, the same question comes again for 2401003, and every remaining free
    // student is moved.
    db.prompter().answers.enqueue(true);
    EXPECT_TRUE(placement.assignAll());
    EXPECT_EQ(db.prompter().texts(), QStringList { question });
    EXPECT_EQ(placedInClass(), fx::kEnrolledCount + fx::kFreeStudentsForEnrolledClass);
}
