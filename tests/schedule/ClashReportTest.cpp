/*
 * Checks the message shown when a class post is refused for a clash. A table first fixes the
 * category words and the leading category for each of the fifteen non-empty flag combinations.
 * Then, on ClassRulesFixture, new classes placed on top of stored ones are posted. The single
 * "clash" prompt is split by Report into its category, its headings and two eleven-line blocks,
 * one for the new class and one for the stored class it meets, where "-> " lines name what
 * clashes. The last test calls FindClashingClass directly to show which stored class a slot picks.
 */
#include "schedule/ClashReport.h"

#include "tests/schedule/ClassRulesFixture.h"

using namespace kidora;
using namespace kidora::test;

// The words keep the order RUANGAN, DOSEN, DOSEN 2, MAHASISWA, with DAN before the last one. The
// slash form DOSEN/DOSEN 2 appears only for the two lecturers alone or for all four flags. The
// leading category is the first flag set in that order, so lecturer 2 with group leads with
// Lecturer2.
TEST(ClashCategory, TextAndLeadingCategoryOfEachCombination)
{
    const struct
    {
        bool room, lecturer, lecturer2, group;
        const char *text;
        ClashCategory leading;
    } cases[] = {
        { true, false, false, false, "RUANGAN", ClashCategory::Room },
        { false, true, false, false, "DOSEN", ClashCategory::Lecturer },
        { false, false, true, false, "DOSEN 2", ClashCategory::Lecturer2 },
        { false, false, false, true, "MAHASISWA", ClashCategory::Group },
        { true, true, false, false, "RUANGAN DAN DOSEN", ClashCategory::Room },
        { true, false, true, false, "RUANGAN DAN DOSEN 2", ClashCategory::Room },
        { true, false, false, true, "RUANGAN DAN MAHASISWA", ClashCategory::Room },
        { false, true, false, true, "DOSEN DAN MAHASISWA", ClashCategory::Lecturer },
        { false, false, true, true, "DOSEN 2 DAN MAHASISWA", ClashCategory::Lecturer2 },
        { false, true, true, false, "DOSEN/DOSEN 2", ClashCategory::Lecturer },
        { true, true, false, true, "RUANGAN, DOSEN DAN MAHASISWA", ClashCategory::Room },
        { true, true, true, false, "RUANGAN, DOSEN DAN DOSEN 2", ClashCategory::Room },
        { true, false, true, true, "RUANGAN, DOSEN 2 DAN MAHASISWA", ClashCategory::Room },
        { false, true, true, true, "DOSEN, DOSEN 2 DAN MAHASISWA", ClashCategory::Lecturer },
        { true, true, true, true, "RUANGAN, DOSEN/DOSEN 2 DAN MAHASISWA", ClashCategory::Room },
    };
    for (const auto &c : cases) {
        ClashFlags flags;
        flags.room = c.room;
        flags.lecturer = c.lecturer;
        flags.lecturer2 = c.lecturer2;
        flags.group = c.group;
        EXPECT_EQ(clashCategoryText(flags), c.text) << c.text;
        EXPECT_EQ(leadingCategory(flags), c.leading) << c.text;
    }
}

namespace {

// The clash message taken apart: the category words, and the two blocks of
// eleven lines with the labels that carry the mark "-> ".
struct Report
{
    // The text must split into exactly 27 CRLF lines: the category line, a blank and a heading,
    // eleven lines for the new class, then a blank, a heading and eleven lines for the stored
    // class. Any other count leaves every field empty, so the comparisons fail instead of indexing
    // past the list.
    explicit Report(const QString &text)
    {
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        if (lines.size() != 27) return;
        category = lines[0];
        // chop cuts by length only, so the first line is taken to end with this suffix.
        category.chop(QStringLiteral(" SUDAH DIKIDORAKAN!").size());
        headings = QStringList { lines[1], lines[2], lines[14], lines[15] };
        first = lines.mid(3, 11);
        second = lines.mid(16, 11);
    }
    // Keeps the label of each marked line, which is the text between "-> " and the first " = ".
    // For example, "-> Jam = 09:30 - 11:10" gives "Jam".
    static QStringList marks(const QStringList &block)
    {
        QStringList labels;
        for (const QString &line : block)
            if (line.startsWith(QStringLiteral("-> ")))
                labels << line.mid(3).section(QStringLiteral(" = "), 0, 0);
        return labels;
    }
    QString category;
    QStringList headings, first, second;
};

// These are the blank and heading entries before each block, at the positions the 27-line split
// gives them.
const QStringList kHeadings { "", "Kidora yang sedang di buat:", "", "Kidora yang sudah ada:" };
const QStringList kRoomMarks { "Ruang", "Hari", "Jam" };
const QStringList kLecturerMarks { "Dosen", "Hari", "Jam" };
const QStringList kLecturer2Marks { "Dosen 2", "Hari", "Jam" };
// A group clash marks the group's four fields and the slot, but not the room or the lecturer.
const QStringList kGroupMarks { "Program Studi", "Konsentrasi", "Angkatan", "Kelas", "Hari",
    "Jam" };

} // namespace

using ClashReportTest = ClassRulesFixture;

TEST_F(ClashReportTest, RoomClashMessage)
{
    // The new class takes kRoom on Senin in periods 4-5, shown as 09:30 - 11:10. It meets a stored
    // class in the same room from 08:40 to 11:10. Fields not set here come from the fixture's
    // defaults.
    NewClass v;
    v.kodeRuang = fx::kRoom;
    v.kodeHr = "1";
    v.jam1 = "4";
    v.jam2 = "5";
    startNew(v);
    EXPECT_FALSE(kelas().post());
    // The refused post raises exactly one prompt, and its kind is "clash".
    ASSERT_EQ(prompter().kinds(), QStringList { "clash" });
    EXPECT_EQ(prompter().messages[0].text,
        "RUANGAN SUDAH DIKIDORAKAN!\r\n"
        "\r\n"
        "Kidora yang sedang di buat:\r\n"
        "     Kurikulum = 2024\r\n"
        "     Program Studi = D0101 - Pendidikan Matematika - S1\r\n"
        "     Konsentrasi = \r\n"
        "     Mata Kuliah = MT102 - Logika Matematika - 2 sks (2/0)\r\n"
        "     Angkatan = 2024\r\n"
        "     Dosen = 1004 - Nia Kurniasih, M.Pd.\r\n"
        "     Dosen 2 = \r\n"
        "     Kelas = Z\r\n"
        "-> Ruang = 01.4B 03 - Ruang Kuliah 4B-03 ; Gedung FPMIPA A ; Lt. 4\r\n"
        "-> Hari = Senin\r\n"
        "-> Jam = 09:30 - 11:10\r\n"
        "\r\n"
        "Kidora yang sudah ada:\r\n"
        "     Kurikulum = 2024\r\n"
        "     Program Studi = D0201 - Pendidikan Fisika - S1\r\n"
        "     Konsentrasi = \r\n"
        "     Mata Kuliah = FI101 - Fisika Dasar I - 3 sks (2/1)\r\n"
        "     Angkatan = 2024\r\n"
        "     Dosen = 1002 - Sri Wulandari, M.Si.\r\n"
        "     Dosen 2 = \r\n"
        "     Kelas = A\r\n"
        "-> Ruang = 01.4B 03 - Ruang Kuliah 4B-03 ; Gedung FPMIPA A ; Lt. 4\r\n"
        "-> Hari = Senin\r\n"
        "-> Jam = 08:40 - 11:10");
    // After the refusal the record stays in Insert so the user can change it, and the term's
    // stored classes are unchanged.
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert);
    EXPECT_EQ(classesOfTerm(), fx::kFixtureTermClasses);
}

namespace {
// A new class of the defaults (group D0101 / - / 2024 / Z, course MT102) in
// the given slot with the given lecturers; the end period is jam1 + hours - 1.
NewClass newClass(const char *room, const char *day, int jam1, int hours, const char *dsn,
    const char *dsn2 = "", const char *course = "MT102")
{
    NewClass v;
    v.kodeRuang = room;
    v.kodeHr = day;
    v.jam1 = QString::number(jam1);
    // The end period counts the start period, so jam1 4 with 2 hours gives jam2 5.
    v.jam2 = QString::number(jam1 + hours - 1);
    v.jmlJam = hours;
    v.kodeDsn = dsn;
    v.kodeDsn2 = dsn2;
    v.kodeMk = course;
    return v;
}
} // namespace

TEST_F(ClashReportTest, CategoriesMarksAndTheClassShown)
{
    // This is the default group moved to programme D0111, entry year 2023 and class A, placed on
    // Rabu 4-5 in D-201. Its expected category is MAHASISWA.
    NewClass group = newClass("D-201", "3", 4, 2, "1004");
    group.kodePst = "D0111";
    group.tahunMsk = "2023";
    group.namaKelas = "A";
    const struct
    {
        const char *label;
        NewClass v;
        bool cekDosen2;
        const char *category;
        // These are the labels marked in the new class's block and in the stored class's block.
        // The category follows the new class's field, while the stored block marks the field that
        // holds the shared lecturer. So a first lecturer met as the stored class's second lecturer
        // marks Dosen, then Dosen 2.
        QStringList firstMarks, secondMarks;
        // These lines identify the stored class that was named. When room and lecturer both clash,
        // the room class is shown with only the room marks, matching the leading category.
        QStringList secondLines; // lines that identify the class shown
    } cases[] = {
        { "room and lecturer: the class sharing the room is shown",
            newClass(fx::kRoom, "1", 4, 2, "1001"), true, "RUANGAN DAN DOSEN", kRoomMarks,
            kRoomMarks, { "     Dosen = 1002 - Sri Wulandari, M.Si.", "-> Jam = 08:40 - 11:10" } },
        { "lecturer", newClass("D-201", "2", 3, 2, fx::kClashLecturer), true, "DOSEN",
            kLecturerMarks, kLecturerMarks,
            { "-> Dosen = 1003 - Agus Setiadi, M.Pd.", "     Kelas = A",
                "-> Jam = 07:50 - 10:20" } },
        { "lecturer held as the stored class's second lecturer",
            newClass("D-202", "4", 6, 2, "1004"), true, "DOSEN", kLecturerMarks, kLecturer2Marks,
            { "     Dosen = 1005 - Prof. Dr. Bambang Sutrisna, M.Si.",
                "-> Dosen 2 = 1004 - Nia Kurniasih, M.Pd." } },
        { "lecturer 2 held as the stored class's first lecturer",
            newClass("D-202", "4", 2, 2, "1005", "1006"), true, "DOSEN 2", kLecturer2Marks,
            kLecturerMarks, { "-> Dosen = 1006 - Rina Marlina, M.Si.", "     Dosen 2 = " } },
        { "lecturer 2 held as the stored class's second lecturer",
            newClass("D-202", "4", 6, 2, "1002", "1004", "MT202"), true, "DOSEN 2", kLecturer2Marks,
            kLecturer2Marks,
            { "     Dosen = 1005 - Prof. Dr. Bambang Sutrisna, M.Si.",
                "-> Dosen 2 = 1004 - Nia Kurniasih, M.Pd." } },
        // The stored class has no second lecturer: its line stays empty.
        { "both lecturers, Cek Dosen 2 ticked",
            newClass(fx::kRoom, "2", 4, 2, fx::kClashLecturer, "1001", "MT202"), true,
            "DOSEN/DOSEN 2", kLecturerMarks, kLecturerMarks,
            { "-> Dosen = 1003 - Agus Setiadi, M.Pd.", "     Dosen 2 = " } },
        { "both lecturers, Cek Dosen 2 unticked",
            newClass(fx::kRoom, "2", 4, 2, fx::kClashLecturer, "1001", "MT202"), false, "DOSEN",
            kLecturerMarks, kLecturerMarks,
            { "-> Dosen = 1003 - Agus Setiadi, M.Pd.", "     Dosen 2 = " } },
        { "student group", group, true, "MAHASISWA", kGroupMarks, kGroupMarks,
            { "-> Program Studi = D0111 - Matematika - S1",
                "-> Konsentrasi = D0111A - Matematika Murni", "-> Angkatan = 2023", "-> Kelas = A",
                "     Dosen = 1006 - Rina Marlina, M.Si." } },
        // A stored class lying wholly inside the new periods is found and named.
        { "stored class inside the new periods", newClass("D-202", "4", 1, 5, "1006"), true,
            "DOSEN", kLecturerMarks, kLecturerMarks,
            { "     Mata Kuliah = MT302 - Praktikum Komputasi - 2 sks (0/2)", "     Kelas = A",
                "-> Jam = 07:50 - 09:30" } },
    };
    for (const auto &c : cases) {
        forget();
        // With Cek Dosen 2 unticked, the case with both lecturers reports only DOSEN.
        view.cekDosen2 = c.cekDosen2;
        startNew(c.v);
        // Only the group case types its concentration with spaces around it. The marked
        // Konsentrasi line shows the trimmed code D0111A.
        if (QString(c.label) == "student group")
            type("KODEPSTK", " D0111A "); // trimmed before the checks
        EXPECT_FALSE(kelas().post()) << c.label;
        // On failure the texts of all prompts are printed, so a refusal of another kind is
        // visible.
        ASSERT_EQ(prompter().kinds(), QStringList { "clash" })
            << c.label << ": " << prompter().texts().join("|").toStdString();
        const Report report(prompter().messages[0].text);
        EXPECT_EQ(report.category, c.category) << c.label;
        EXPECT_EQ(report.headings, kHeadings) << c.label;
        EXPECT_EQ(Report::marks(report.first), c.firstMarks) << c.label;
        EXPECT_EQ(Report::marks(report.second), c.secondMarks) << c.label;
        for (const QString &line : c.secondLines)
            EXPECT_TRUE(report.second.contains(line))
                << c.label << ": " << line.toStdString() << " not in\n"
                << report.second.join("\n").toStdString();
        // The refused post leaves the record in Insert. Cancelling it lets the next case start its
        // own new class.
        kelas().cancel();
    }
}

TEST_F(ClashReportTest, ALecturerInTheThirdSlotNamesTheClassThatHasHim)
{
    // Lecturer 1002 teaches kThirdSlotClass on Rabu 5-7 in its third slot: the
    // clash function counts that slot, and so does the search for the class
    // the message names.
    NewClass v;
    v.kodeDsn = fx::kThirdSlotLecturer;
    v.kodeHr = "3";
    v.jam1 = "5";
    v.jam2 = "6";
    v.kodeRuang = fx::kRoomDash; // free on Rabu 5-6, so only the lecturer clashes
    startNew(v);
    EXPECT_FALSE(kelas().post());
    ASSERT_EQ(prompter().kinds(), QStringList { "clash" });
    const Report report(prompter().messages[0].text);
    EXPECT_EQ(report.category, "DOSEN");
    // The expected Kelas line is built from the stored class's own NAMAKELAS, not from a fixed
    // value.
    const QString kelasLine = "     Kelas = " + stored(fx::kThirdSlotClass, "NAMAKELAS").toString();
    EXPECT_TRUE(report.second.contains(kelasLine)) << report.second.join("\n").toStdString();
    EXPECT_TRUE(report.second.contains("     Kurikulum = 2024"))
        << report.second.join("\n").toStdString();
}

TEST_F(ClashReportTest, FindClashingClassLeavesOutTheClassItself)
{
    ASSERT_TRUE(goTo(fx::kOuterClass)); // LAB-KOM 1, Kamis 1-4, kInnerClass inside
    ClassRow row = ClassRow::fromCurrent(kelas());
    ClashReport report(dm, *lookup);
    // With its own code in the row, the outer class is passed over, and the inner class lying
    // within its periods is returned.
    EXPECT_EQ(report.FindClashingClass(ClashCategory::Room, row)["KODEKLS"], fx::kInnerClass);
    // The same slot without a code (a new class) finds the outer class as well.
    row.set("KODEKLS", QString());
    const QString found = report.FindClashingClass(ClashCategory::Room, row)["KODEKLS"];
    // With no code to skip, either class in the slot may come first, and the test accepts both.
    EXPECT_TRUE(found == fx::kOuterClass || found == fx::kInnerClass) << found.toStdString();
    // Nothing else of this term shares kRoomClashClass's room on periods 1-2;
    // the class of 2022/2023 in the same slot is not looked at.
    ASSERT_TRUE(goTo(fx::kRoomClashClass));
    row = ClassRow::fromCurrent(kelas());
    // JAM2 2 narrows the slot to its first two periods before the search runs again.
    row.set("JAM2", "2");
    EXPECT_TRUE(report.FindClashingClass(ClashCategory::Room, row).isEmpty());
}
