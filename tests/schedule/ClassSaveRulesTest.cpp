#include "db/SqliteHandle.h"
#include "tests/schedule/ClassRulesFixture.h"

#include <sqlite3.h>

using namespace kidora;
using namespace kidora::test;

// The rules of the store one by one: lecturers, teaching load, class code,
// the clash functions' answer, failing statements.
using ClassSaveRulesTest = ClassRulesFixture;

TEST_F(ClassSaveRulesTest, OneLecturerRule)
{
    const struct
    {
        const char *thnAjar, *thnKur, *course, *dsn1, *dsn2;
        bool allowed;
    } cases[] = {
        // Before 2023/2024 the rule does not apply (and reads nothing).
        { "2022/2023", "2024", "MT201", "1001", "1002", true },
        { "2023/2024", "2024", "MT201", "1001", "1002", false },
        { "2024/2025", "2024", "MT201", "1001", "1002", false },
        // One lecturer only: nothing to decide.
        { "2024/2025", "2024", "MT201", "1001", "", true },
        // A lecturer marked KIDOLBH1, first or second, allows a second one.
        { "2024/2025", "2024", "MT201", "1005", "1002", true },
        { "2024/2025", "2024", "MT201", "1002", "1005", true },
        // A course with KIDOLBH1 0 allows one.
        { "2024/2025", "2024", "MT202", "1001", "1002", true },
        // Curriculum 2018 and older: practice only (SKSTM 0, SKSPR > 0) allows one.
        { "2024/2025", "2013", "MT302", "1001", "1002", true }, // SKSTM 0, SKSPR 1
        { "2024/2025", "2013", "MT201", "1001", "1002", false }, // SKSTM 2, SKSPR 0
        { "2024/2025", "2018", "MT302", "1001", "1002", true }, // SKSTM 0, SKSPR 2
        { "2024/2025", "2018", "MT101", "1001", "1002", false }, // SKSTM 3, SKSPR 0
        // Curriculum 2024: any practice share allows one.
        { "2024/2025", "2024", "MT302", "1001", "1002", true }, // SKSPR 2
        { "2024/2025", "2024", "MT101", "1001", "1002", true }, // SKSTM 2, SKSPR 1
    };
    for (const auto &c : cases) {
        const std::string label = std::string(c.thnAjar) + " " + c.thnKur + " " + c.course + " "
            + c.dsn1 + "+" + c.dsn2;
        forget();
        dm.context().ThnAjar = c.thnAjar;
        dm.context().ThnKur = c.thnKur;
        ClassRow row;
        row.set("KODEMK", c.course);
        row.set("KODEDSN", c.dsn1);
        row.set("KODEDSN2", c.dsn2);
        EXPECT_EQ(save->CheckOneLecturerRule(row), c.allowed) << label;
        if (c.allowed) {
            EXPECT_TRUE(prompter().messages.isEmpty()) << label;
        } else {
            EXPECT_EQ(prompter().kinds(), QStringList { "error" }) << label;
            EXPECT_EQ(prompter().texts(), QStringList { "Dosen hanya boleh 1" }) << label;
            EXPECT_EQ(focus.fields, QStringList { "KODEDSN2" }) << label;
        }
        if (QString(c.thnAjar) < "2023/2024" || QString(c.dsn2).isEmpty()) {
            EXPECT_TRUE(seen.isEmpty()) << label;
        }
    }
}

TEST_F(ClassSaveRulesTest, SecondLecturerRefusalsKeepTheRowInserting)
{
    const struct
    {
        const char *dsn1, *dsn2, *message;
    } cases[] = {
        { "1004", "1002", "Dosen hanya boleh 1" }, // MT102: lecture only, KIDOLBH1 1
        { "1005", "1005", "Dosen 1 dan Dosen 2 sama" }, // allowed by the rule, but twice
    };
    for (const auto &c : cases) {
        NewClass v;
        v.kodeDsn = c.dsn1;
        v.kodeDsn2 = c.dsn2;
        startNew(v);
        forget();
        EXPECT_FALSE(kelas().post()) << c.message;
        EXPECT_EQ(prompter().kinds(), QStringList { "error" });
        EXPECT_EQ(prompter().texts(), QStringList { c.message });
        EXPECT_EQ(focus.fields, QStringList { "KODEDSN2" });
        EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert);
        EXPECT_TRUE(clashCalls().isEmpty());
        kelas().cancel();
    }
}

TEST_F(ClassSaveRulesTest, TeachingLoadQuestionInFacultyP)
{
    logIn("PASCA", "P", "P");
    view.programme = "P0101 - Pendidikan Matematika - S2";
    const QString question = QStringLiteral(
        "Dr. Maya Fitriani, M.Pd.\r\n4 Mata Kuliah (10 Sks)\r\n-> Lebih dari 9 Sks\r\nSimpan?");
    const struct
    {
        const char *lecturer;
        bool asked;
        bool answer;
        bool stored;
    } cases[] = {
        { fx::kLoadNineLecturer, false, false, true }, // exactly 9 sks: no question
        { fx::kLoadTenLecturer, true, false, false }, // 10 sks, No
        { fx::kLoadTenLecturer, true, true, true }, // 10 sks, Yes
    };
    int day = 5;
    for (const auto &c : cases) {
        forget();
        NewClass v;
        v.kodePst = "P0101";
        v.kodeMk = "PS603";
        v.kodeDsn = c.lecturer;
        v.kodeRuang = "P-302";
        v.kodeHr = QString::number(day);
        v.jam1 = "1";
        v.jam2 = "2";
        startNew(v);
        prompter().answers.enqueue(c.answer);
        const int before = classesOfTerm();
        EXPECT_EQ(kelas().post(), c.stored) << c.lecturer;
        EXPECT_EQ(classesOfTerm(), before + (c.stored ? 1 : 0)) << c.lecturer;
        if (c.asked) {
            EXPECT_EQ(prompter().kinds(), QStringList { "confirm" }) << c.lecturer;
            EXPECT_EQ(prompter().texts(), QStringList { question }) << c.lecturer;
        } else {
            EXPECT_TRUE(prompter().messages.isEmpty()) << c.lecturer;
        }
        if (c.stored)
            ++day;
        else
            kelas().cancel();
        prompter().answers.clear();
    }

    // A class that clashes is refused with the clash before anyone is asked
    // about the load (the first class above holds P-302 on day 5, periods 1-2).
    forget();
    NewClass clashing;
    clashing.kodePst = "P0101";
    clashing.kodeMk = "PS603";
    clashing.kodeDsn = fx::kLoadTenLecturer;
    clashing.kodeRuang = "P-302";
    clashing.kodeHr = "5";
    clashing.jam1 = "1";
    clashing.jam2 = "2";
    clashing.namaKelas = "Z";
    startNew(clashing);
    prompter().answers.enqueue(true);
    EXPECT_FALSE(kelas().post());
    EXPECT_EQ(prompter().kinds(), QStringList { "clash" });
    kelas().cancel();
    prompter().answers.clear();

    // Changing a stored class of that lecturer asks nothing.
    forget();
    ASSERT_TRUE(goTo("2410000018"));
    ASSERT_TRUE(kelas().edit());
    type("KET", "Seminar");
    EXPECT_TRUE(kelas().post());
    EXPECT_TRUE(prompter().messages.isEmpty());
}

TEST_F(ClassSaveRulesTest, ClassCodeCountsPerYearAndSemester)
{
    run(Statement("DELETE FROM KELAS WHERE KODEKLS = '2420000001'"));
    const struct
    {
        const char *thnAjar, *smtAjar, *before, *code;
    } cases[] = {
        { "2024/2025", "2", nullptr, "2420000001" }, // first class of the term
        { "2024/2025", "2", "2420000041", "2420000042" }, // highest counter 41
        { "2024/2025", "1", nullptr, "2410000027" },
        { "2025/2026", "3", nullptr, "2530000001" },
        // Another faculty's class counts too: one counter for the institution.
        { "2025/2026", "3", "2530000107", "2530000108" },
    };
    for (const auto &c : cases) {
        if (c.before)
            run(Statement(
                "INSERT INTO KELAS (KODEKLS, KODEFAK, THNAJAR, SMTAJAR) VALUES (?, 'G', ?, ?)")
                    .add(c.before)
                    .add(c.thnAjar)
                    .add(c.smtAjar));
        dm.context().ThnAjar = c.thnAjar;
        dm.context().SmtAjar = c.smtAjar;
        EXPECT_EQ(save->NextClassCode(), c.code) << c.thnAjar << "-" << c.smtAjar;
    }
}

namespace {
// Stands in for a clash function on the test's connection: answers the text
// it is given, whatever the arguments.
void fixedAnswer(sqlite3_context *context, int, sqlite3_value **)
{
    const auto *answer = static_cast<const QByteArray *>(sqlite3_user_data(context));
    sqlite3_result_text(context, answer->constData(), int(answer->size()), SQLITE_TRANSIENT);
}
} // namespace

TEST_F(ClassSaveRulesTest, ClashAnswerIsReadUpToTheFirstEqualsSign)
{
    QByteArray answer;
    ASSERT_EQ(sqlite3_create_function_v2(sqliteHandle(db.db().connection()), "fnCekKlsNewRuang", 8,
                  SQLITE_UTF8, &answer, fixedAnswer, nullptr, nullptr, nullptr),
        SQLITE_OK);
    const struct
    {
        const char *ada;
        bool read;
        bool clash;
        const char *error;
    } cases[] = {
        { "0=", true, false, nullptr },
        { "2=2410000001,2410000002", true, true, nullptr },
        { "1=", true, true, nullptr },
        { "3", true, true, nullptr },
        { "ada=1", false, false, "'ada' is not a valid integer value" },
        { "=", false, false, "'' is not a valid integer value" },
    };
    ClassRow row;
    row.set("KODERUANG", fx::kRoom);
    for (const auto &c : cases) {
        forget();
        answer = c.ada;
        bool clash = false;
        EXPECT_EQ(save->CallClashFunction(ClassSave::Check::Room, row, &clash), c.read) << c.ada;
        EXPECT_EQ(clash, c.clash) << c.ada;
        if (c.error)
            EXPECT_EQ(prompter().texts(), QStringList { c.error }) << c.ada;
        else
            EXPECT_TRUE(prompter().messages.isEmpty()) << c.ada;
    }

    // Storing with such an answer is refused with the error alone.
    answer = "tidak=";
    startNew();
    forget();
    EXPECT_FALSE(kelas().post());
    EXPECT_EQ(prompter().kinds(), QStringList { "error" });
    EXPECT_EQ(prompter().texts(), QStringList { "'tidak' is not a valid integer value" });
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert);
    EXPECT_EQ(classesOfTerm(), fx::kFixtureTermClasses);
}

TEST_F(ClassSaveRulesTest, FailingStatementRefusesTheStore)
{
    startNew();
    forget();
    // The link drops; the helper shows the server's text and reconnects.
    db.db().simulateLostLink(QStringLiteral("Lost connection to the server"));
    EXPECT_FALSE(kelas().post());
    EXPECT_EQ(prompter().kinds(), QStringList { "error" });
    EXPECT_EQ(prompter().texts(), QStringList { "Lost connection to the server" });
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert);
    EXPECT_EQ(classesOfTerm(), fx::kFixtureTermClasses);
    // Connected again, the same row goes through.
    forget();
    EXPECT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
}
