// The plain rules of the calendar export: first meeting of a class day, file
// names, UIDs, dates and period times as the databases give them.

#include "schedule/CalendarSelection.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace kidora::test {

namespace ce = kidora::calendarexport;

TEST(CalendarRulesTest, FirstMeetingIsTheClassDayOfTheTermsFirstWeek)
{
    // 2024-08-19 is a Monday. With kodeHr running from 1 for Monday to 7 for Sunday, day 3 from
    // that Monday is the 21st and day 7 is the 25th.
    const QDate monday(2024, 8, 19), wednesday(2024, 8, 21);
    const struct
    {
        QDate termStart;
        // This is the class day as stored, 1 to 7. Days 0 and 8 fall outside that range and give
        // an invalid QDate, as an invalid term start does.
        int kodeHr;
        QDate expected;
    } cases[] = {
        { monday, 1, monday },
        { monday, 3, wednesday },
        { monday, 7, QDate(2024, 8, 25) },
        { wednesday, 3, wednesday },
        // A day before the term's first day moves to the next week.
        { wednesday, 1, QDate(2024, 8, 26) },
        { wednesday, 4, QDate(2024, 8, 22) },
        { monday, 0, QDate() },
        { monday, 8, QDate() },
        { QDate(), 1, QDate() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ce::firstMeeting(c.termStart, c.kodeHr), c.expected)
            << c.termStart.toString(Qt::ISODate).toStdString() << " day " << c.kodeHr;
}

TEST(CalendarRulesTest, FileNamesAndUids)
{
    CalendarChoice lecturer;
    lecturer.code = "1001";
    // The slash in the term becomes a dash in the name, so 2024/2025-1 gives 2024-2025-1.
    EXPECT_EQ(ce::proposedFileName(lecturer, "2024/2025-1"), "kidora-1001-2024-2025-1.ics");
    CalendarChoice room;
    room.scope = CalendarScope::Room;
    room.code = "01.4B 03";
    // The space in the room code becomes a dash and the dot stays, so 01.4B 03 gives 01.4B-03.
    EXPECT_EQ(ce::proposedFileName(room, "2024/2025-1"), "kidora-01.4B-03-2024-2025-1.ics");
    CalendarChoice group;
    group.scope = CalendarScope::StudentGroup;
    group.code = "D0101";
    group.kodePstk = "-";
    group.tahunMsk = "2024";
    group.namaKelas = "A";
    EXPECT_TRUE(group.isComplete());
    // The group's name joins the code, the entry year and the class name. The "-" concentration is
    // left out of both the file name and the caption.
    EXPECT_EQ(ce::proposedFileName(group, "2024/2025-1"), "kidora-D0101-2024-A-2024-2025-1.ics");
    EXPECT_EQ(group.caption(), "Kelas D0101 2024 A");
    group.namaKelas.clear();
    EXPECT_FALSE(group.isComplete());

    // The UID takes the class code, the year with its slash turned to a dash, and the semester.
    // Two semesters of one class therefore give two UIDs.
    EXPECT_EQ(ce::uidFor("2410000001", "2024/2025", "1"), "kelas-2410000001-2024-2025-1@kidora");
    EXPECT_NE(
        ce::uidFor("2410000001", "2024/2025", "1"), ce::uidFor("2410000001", "2024/2025", "2"));
}

TEST(CalendarRulesTest, DatesAndTimesAsTheDatabasesGiveThem)
{
    // A date may come as text with a time part, as a QDateTime or as a QDate. The time is dropped,
    // and a null QVariant gives an invalid date.
    EXPECT_EQ(ce::dateOf(QVariant(QStringLiteral("2024-08-19 00:00:00"))), QDate(2024, 8, 19));
    EXPECT_EQ(ce::dateOf(QVariant(QDateTime(QDate(2024, 12, 20), QTime(23, 59, 59)))),
        QDate(2024, 12, 20));
    EXPECT_EQ(ce::dateOf(QVariant(QDate(2024, 9, 4))), QDate(2024, 9, 4));
    EXPECT_FALSE(ce::dateOf(QVariant()).isValid());
    EXPECT_EQ(ce::timeOf("07:00"), QTime(7, 0));
    // timeOf trims spaces and takes a dot as well as a colon. Seconds are accepted, and empty text
    // gives an invalid time.
    EXPECT_EQ(ce::timeOf(" 7.50 "), QTime(7, 50));
    EXPECT_EQ(ce::timeOf("13:00:00"), QTime(13, 0));
    EXPECT_FALSE(ce::timeOf("").isValid());
}

} // namespace kidora::test

namespace kidora::test {

// What a choice still waits for, told to the user beside the disabled "Simpan...".
TEST(CalendarRulesTest, AnIncompleteChoiceSaysWhatItWaitsFor)
{
    const auto group = [](const QString &kons, const QString &year, const QString &name) {
        CalendarChoice c;
        c.scope = CalendarScope::StudentGroup;
        c.code = "D0101";
        c.kodePstk = kons;
        c.tahunMsk = year;
        c.namaKelas = name;
        return c;
    };
    CalendarChoice lecturer, room, programme;
    room.scope = CalendarScope::Room;
    programme.scope = CalendarScope::Programme;
    // Every group field is filled except the programme code, and the choice still asks for the
    // programme first.
    CalendarChoice noProgramme = group("-", "2024", "A");
    noProgramme.code.clear();
    // Each case gives the first thing still missing. A three-digit Angkatan fails the four-digit
    // rule, and a class name of one space counts as empty.
    const struct
    {
        CalendarChoice choice;
        const char *missing;
    } cases[] = {
        { lecturer, "Pilih Dosen dahulu." },
        { room, "Pilih Ruang dahulu." },
        { programme, "Pilih Program Studi dahulu." },
        { noProgramme, "Pilih Program Studi dahulu." },
        { group("", "2024", "A"), "Pilih Konsentrasi dahulu." },
        { group("-", "202", "A"), "Isi Angkatan dengan empat angka dahulu." },
        { group("-", "2024", " "), "Isi Nama Kelas dahulu." },
        { group("-", "2024", "A"), "" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.choice.missing(), c.missing);
        // isComplete holds exactly when missing() returns empty text.
        EXPECT_EQ(c.choice.isComplete(), QString(c.missing).isEmpty());
    }
}

} // namespace kidora::test
