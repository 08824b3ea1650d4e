/*
 * Checks the server-named SQL functions against a temporary SQLite database: the class clash
 * checks, the display-text builders and GETDATE. Each clash check returns text of the form
 * count=codes, such as "1=K1", or "0=" when nothing clashes. ClashTest builds the schema and four
 * stored classes before each test. Its helpers room, lecturer and group each run one SELECT of a
 * function, with positional parameters bound in argument order, and return the single value as
 * text.
 */
#include "db/Schema.h"
#include "tests/db/DbQuery.h"
#include "tests/support/TempDatabase.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kidora;
using kidora::test::scalar;
using kidora::test::TempDatabase;

namespace {

// Stored classes of 2024/2025-1 the clash cases run against:
//   K1  room R1, Senin, periods 3-5, lecturers L1 (slot 1) and L3 (slot 3),
//       group D0101 / - / 2024 / A, faculty D
//   K2  room R1, Selasa, periods 10-11, lecturer L2 in slots 1 and 2
//   K3  room R1, Senin, periods 3-5, in 2024/2025-2 (another term)
//   K4  room R1, Senin, periods 3-5, in 2023/2024-1 (another year)
struct ClashTest : ::testing::Test
{
    // createSchema has to succeed before the insert. ASSERT_TRUE ends the test if it fails. K3 and
    // K4 differ from K1 only in semester or year, so a clash reported against them would mean the
    // term filter is broken.
    void SetUp() override
    {
        ASSERT_TRUE(createSchema(t.db()));
        t.exec(
            "INSERT INTO KELAS (KODEKLS, KODEFAK, THNAJAR, SMTAJAR, KODERUANG, KODEHR, JAM1, JAM2,"
            " KODEDSN, KODEDSN2, KODEDSN3, KODEPST, KODEPSTK, TAHUNMSK, NAMAKELAS) VALUES"
            " ('K1', 'D', '2024/2025', '1', 'R1', '1', '3', '5', 'L1', NULL, 'L3', 'D0101', '-', "
            "'2024', 'A'),"
            " ('K2', 'D', '2024/2025', '1', 'R1', '2', '10', '11', 'L2', 'L2', NULL, 'D0111', '-', "
            "'2024', 'A'),"
            " ('K3', 'D', '2024/2025', '2', 'R1', '1', '3', '5', 'L1', NULL, NULL, 'D0101', '-', "
            "'2024', 'A'),"
            " ('K4', 'D', '2023/2024', '1', 'R1', '1', '3', '5', 'L1', NULL, NULL, 'D0101', '-', "
            "'2024', 'A')");
    }
    // The eight arguments are room, day, first period, last period, year, semester, faculty and
    // the code of a class to leave out. An empty own code leaves nothing out, so a stored class
    // matching every other argument is still counted.
    QString room(const QString &code, const QString &day, const QString &from, const QString &to,
        const QString &year = "2024/2025", const QString &semester = "1",
        const QString &faculty = "D", const QString &own = "")
    {
        return scalar(t.db(),
            Statement("SELECT dbo.fnCekKlsNewRuang(?, ?, ?, ?, ?, ?, ?, ?) AS ADA")
                .add(code)
                .add(day)
                .add(from)
                .add(to)
                .add(year)
                .add(semester)
                .add(faculty)
                .add(own))
            .toString();
    }
    // Year, semester and faculty are fixed to K1's and K2's term, so only the day, periods,
    // lecturer code and own class vary.
    QString lecturer(const QString &code, const QString &day, const QString &from,
        const QString &to, const QString &own = "")
    {
        return scalar(t.db(),
            Statement("SELECT dbo.fnCekKlsNewDosen(?, ?, ?, ?, ?, ?, ?, ?) AS ADA")
                .add(code)
                .add(day)
                .add(from)
                .add(to)
                .add("2024/2025")
                .add("1")
                .add("D")
                .add(own))
            .toString();
    }
    // The eleven arguments run programme, concentration, intake year and class name, then a fixed
    // "1" (K1's KODEHR value), the two periods, then year, semester and faculty. The last one is
    // an empty own class code.
    QString group(const QString &programme, const QString &konsentrasi, const QString &intake,
        const QString &name, const QString &from, const QString &to)
    {
        return scalar(t.db(),
            Statement("SELECT dbo.fnCekKlsNewRombel(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) AS ADA")
                .add(programme)
                .add(konsentrasi)
                .add(intake)
                .add(name)
                .add("1")
                .add(from)
                .add(to)
                .add("2024/2025")
                .add("1")
                .add("D")
                .add(""))
            .toString();
    }
    // gtest builds a new fixture for each test, so rows that one test inserts, such as K0, never
    // reach another test.
    TempDatabase t;
};

} // namespace

// The cases treat both ranges as inclusive. New periods 2-3 against K1's 3-5 share period 3 and
// clash, while 6-7 leaves a gap and does not. The faculty argument never filters: G and "" still
// find K1. In the numeric cases, the text '9' sorts after '11', so a text comparison would miss
// the clash between 9-10 and K2's 10-11.
TEST_F(ClashTest, RoomOverlapRules)
{
    const struct
    {
        const char *what, *day, *from, *to, *year, *semester, *faculty, *own, *expected;
    } cases[] = {
        { "overlap at the start", "1", "1", "3", "2024/2025", "1", "D", "", "1=K1" },
        { "overlap at the end", "1", "5", "6", "2024/2025", "1", "D", "", "1=K1" },
        { "new class inside the stored one", "1", "4", "4", "2024/2025", "1", "D", "", "1=K1" },
        { "stored class inside the new one", "1", "1", "7", "2024/2025", "1", "D", "", "1=K1" },
        { "touching 1-3 and 3-5 share period 3", "1", "2", "3", "2024/2025", "1", "D", "", "1=K1" },
        { "adjacent ranges do not clash", "1", "6", "7", "2024/2025", "1", "D", "", "0=" },
        { "before the stored class", "1", "1", "2", "2024/2025", "1", "D", "", "0=" },
        { "another day", "3", "3", "5", "2024/2025", "1", "D", "", "0=" },
        { "another semester", "1", "3", "5", "2024/2025", "3", "D", "", "0=" },
        { "another year", "1", "3", "5", "2022/2023", "1", "D", "", "0=" },
        { "the class being changed is left out", "1", "3", "5", "2024/2025", "1", "D", "K1", "0=" },
        { "another class's code does not hide it", "1", "3", "5", "2024/2025", "1", "D", "K2",
            "1=K1" },
        { "the faculty does not narrow the count", "1", "3", "5", "2024/2025", "1", "G", "",
            "1=K1" },
        { "a whole-institution user sends no faculty", "1", "3", "5", "2024/2025", "1", "", "",
            "1=K1" },
        { "periods compare as numbers: 9-10 meets 10-11", "2", "9", "10", "2024/2025", "1", "D", "",
            "1=K2" },
        { "periods compare as numbers: 2-9 ends before 10", "2", "2", "9", "2024/2025", "1", "D",
            "", "0=" },
        { "periods compare as numbers: 12-13 starts after 11", "2", "12", "13", "2024/2025", "1",
            "D", "", "0=" },
    };
    // Every case runs against room R1. The case's description is printed on a failure, so the
    // broken rule can be named.
    for (const auto &c : cases)
        EXPECT_EQ(room("R1", c.day, c.from, c.to, c.year, c.semester, c.faculty, c.own), c.expected)
            << c.what;
    // No stored class uses R2, so the same day and periods give "0=".
    EXPECT_EQ(room("R2", "1", "3", "5"), "0=") << "another room";
    // An empty room code matches no stored class rather than all of them.
    EXPECT_EQ(room("", "1", "3", "5"), "0=") << "no room";
}

// K0 is stored with only the columns the room check reads. With two clashes the count comes first,
// then the codes in ascending order, separated by commas. Leaving K0 out drops both the count and
// its code.
TEST_F(ClashTest, SeveralClashesAreCountedAndListedInCodeOrder)
{
    t.exec("INSERT INTO KELAS (KODEKLS, THNAJAR, SMTAJAR, KODERUANG, KODEHR, JAM1, JAM2) VALUES"
           " ('K0', '2024/2025', '1', 'R1', '1', '1', '3')");
    EXPECT_EQ(room("R1", "1", "1", "5"), "2=K0,K1");
    EXPECT_EQ(room("R1", "1", "1", "5", "2024/2025", "1", "D", "K0"), "1=K1");
}

// A lecturer is searched in all three slots, KODEDSN, KODEDSN2 and KODEDSN3. K2 holds L2 in two
// slots but is counted once. An empty code does not match K1's NULL second slot.
TEST_F(ClashTest, LecturerIsFoundInAnySlotAndCountedOncePerClass)
{
    const struct
    {
        const char *what, *code, *day, *from, *to, *own, *expected;
    } cases[] = {
        { "first slot", "L1", "1", "4", "6", "", "1=K1" },
        { "third slot", "L3", "1", "3", "3", "", "1=K1" },
        { "two slots of one class count once", "L2", "2", "11", "12", "", "1=K2" },
        { "free lecturer", "L9", "1", "3", "5", "", "0=" },
        { "no second lecturer", "", "1", "3", "5", "", "0=" },
        { "own class left out", "L3", "1", "3", "5", "K1", "0=" },
        { "other day", "L1", "2", "3", "5", "", "0=" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(lecturer(c.code, c.day, c.from, c.to, c.own), c.expected) << c.what;
}

// Periods 5-6 overlap K1's 3-5 at period 5. A mismatch in any one of programme, concentration,
// intake year or class name gives "0=".
TEST_F(ClashTest, StudentGroupNeedsAllFourPartsToMatch)
{
    EXPECT_EQ(group("D0101", "-", "2024", "A", "5", "6"), "1=K1");
    EXPECT_EQ(group("D0101", "-", "2024", "B", "3", "5"), "0=") << "another class name";
    EXPECT_EQ(group("D0101", "-", "2023", "A", "3", "5"), "0=") << "another intake year";
    EXPECT_EQ(group("D0101", "D0101A", "2024", "A", "3", "5"), "0=") << "another concentration";
    EXPECT_EQ(group("D0111", "-", "2024", "A", "3", "5"), "0=") << "another programme";
    EXPECT_EQ(group("", "-", "2024", "A", "3", "5"), "0=") << "no programme";
}

// The parts are joined with " - ". A NULL last part is dropped, as with the degree. Credits end in
// "sks", and fnMKNAMASKS adds the split in brackets, showing NULL as 0 and 3.0 as 3. fnKATASC
// lowercases each word and capitalises its first letter, including the word after a hyphen.
TEST(ServerFunctions, DisplayTexts)
{
    TempDatabase t;
    const struct
    {
        const char *sql, *expected;
    } cases[] = {
        { "SELECT fnPSTNAMA('D0101', 'Pendidikan Matematika', 'S1')",
            "D0101 - Pendidikan Matematika - S1" },
        { "SELECT fnPSTNAMA('D0101', 'Pendidikan Matematika', NULL)",
            "D0101 - Pendidikan Matematika" },
        { "SELECT fnFAKPSTNAMA('FPMIPA', 'D0101', 'Pendidikan Matematika', 'S1')",
            "FPMIPA - D0101 - Pendidikan Matematika - S1" },
        { "SELECT fnMKNAMA('MK101', 'Kalkulus I', 3)", "MK101 - Kalkulus I - 3 sks" },
        { "SELECT fnMKNAMASKS('MK101', 'Kalkulus I', 3, 2, 1)",
            "MK101 - Kalkulus I - 3 sks (2/1)" },
        { "SELECT fnMKNAMASKS('MK101', 'Kalkulus I', 3.0, 3, NULL)",
            "MK101 - Kalkulus I - 3 sks (3/0)" },
        { "SELECT fnMKNAMASKSSMT('MK101', 'Kalkulus I', 3, 2, 1, 3)",
            "MK101 - Kalkulus I - 3 sks (2/1) - Smt 3" },
        { "SELECT fnKODENAMA('1001', 'Dr. Arif Wicaksono, M.Pd.')",
            "1001 - Dr. Arif Wicaksono, M.Pd." },
        { "SELECT fnKATASC('FAKULTAS PENDIDIKAN MATEMATIKA DAN ILMU PENGETAHUAN ALAM')",
            "Fakultas Pendidikan Matematika Dan Ilmu Pengetahuan Alam" },
        { "SELECT fnKATASC('kampus daerah SUKAMAJU-barat')", "Kampus Daerah Sukamaju-Barat" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(scalar(t.db(), c.sql).toString(), c.expected) << c.sql;
    // An empty lecturer slot shows nothing.
    EXPECT_TRUE(scalar(t.db(), "SELECT fnKODENAMA(NULL, NULL)").isNull());
    // The three-part name LATIHAN.dbo.fnMKNAMA resolves as well, and all-NULL input gives NULL
    // rather than separators.
    EXPECT_TRUE(scalar(t.db(), "SELECT LATIHAN.dbo.fnMKNAMA(NULL, NULL, NULL)").isNull());
}

// The count is read as the two characters before "sks (". For a one-digit count these are the
// digit and a space: "6 " trims to 6.
TEST(ServerFunctions, CourseTextCarriesTheCreditCountTheEditorReads)
{
    TempDatabase t;
    for (int credits : { 1, 2, 3, 4, 6 }) {
        const QString text = scalar(
            t.db(), Statement("SELECT fnMKNAMASKSSMT('MK1', 'Kuliah', ?, 1, 1, 2)").add(credits))
                                 .toString();
        const int at = text.indexOf("sks (");
        // Guards mid(at - 2, 2) against a text where "sks (" is missing or starts too early.
        ASSERT_GE(at, 2) << text.toStdString();
        EXPECT_EQ(text.mid(at - 2, 2).trimmed().toInt(), credits) << text.toStdString();
    }
}

// GETDATE gives local time to the second, without milliseconds, so it compares directly with
// stored date texts.
TEST(ServerFunctions, GetdateIsTheLocalTimeInTheFormDatesAreStored)
{
    TempDatabase t;
    const QString now = scalar(t.db(), "SELECT GETDATE()").toString();
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(now).hasMatch())
        << now.toStdString();
    const QDateTime parsed = QDateTime::fromString(now, "yyyy-MM-dd HH:mm:ss");
    // The 5-second window absorbs the time between the query and the local clock read.
    EXPECT_LE(qAbs(parsed.secsTo(QDateTime::currentDateTime())), 5);
}
