// A term's classes into a calendar file on the small demo institution: the
// class's first meeting, times, weekly rule, end and holidays, whose classes
// each choice takes, an empty choice, a term without dates, and UIDs that stay
// the same from one export to the next.

#include "IcsTestSupport.h"

#include "core/AppGlobals.h"
#include "db/demo/DemoFixture.h"
#include "export/IcsWriter.h"
#include "schedule/CalendarSelection.h"
#include "schedule/DataModule.h"
#include "tests/support/ServerParser.h"
#include "tests/support/SmallFixture.h"

#include <QSet>

#include <gtest/gtest.h>

namespace kidora::test {

namespace fx = kidora::demo::fixture;
namespace ce = kidora::calendarexport;

namespace {

// Each test gets a fresh small demo database with one extra lecturer, course, room and class
// written in SetUp, plus a TdmData built over that same database; the tests then load calendars
// through the export functions and check the result or the written file.
struct CalendarExportTest : ::testing::Test
{
    void SetUp() override
    {
        resetGlobals();
        // A term from Monday 19 August to Friday 20 December 2024; holidays on
        // a Wednesday and a Thursday inside it and a Wednesday after it.
        db.exec("UPDATE SM69_ACADYEARDATES SET STARTDATE = '2024-08-19 00:00:00', "
                "ENDDATE = '2024-12-20 23:59:59' WHERE ACADYEAR = '2024/2025' AND SEMESTER = '1'");
        // All holidays are cleared first, so only the three below exist; the first test counts
        // exactly one excluded date because of this.
        db.exec("DELETE FROM HARIRAYA");
        // The term runs 2024-08-19 to 2024-12-20: 4 September is a Wednesday inside it, 5
        // September a Thursday inside it, and 25 December a Wednesday after the end date.
        db.exec("INSERT INTO HARIRAYA (TANGGAL, NAMAHARI) VALUES ('2024-09-04 00:00:00', 'Libur "
                "Rabu')");
        db.exec("INSERT INTO HARIRAYA (TANGGAL, NAMAHARI) VALUES ('2024-09-05 00:00:00', 'Libur "
                "Kamis')");
        db.exec("INSERT INTO HARIRAYA (TANGGAL, NAMAHARI) VALUES ('2024-12-25 00:00:00', 'Hari "
                "Natal')");
        // Lecturer 9001 teaches one class, on Rabu periods 3-4, of a course
        // and in a room whose names hold quotes, commas and semicolons.
        db.exec(
            "INSERT INTO SM31_TEACHER (TEACHERNUMBER, TEACHERNAME, FACULTY, [STATUS], KIDOLBH1) "
            "VALUES ('9001', 'Dr. Siti \"Uci\" Rahma, M.Pd.', 'D', 'A', 0)");
        // The name mixes double quotes, a comma and a semicolon so that the summary line must
        // escape the comma and semicolon and keep the quotes.
        db.exec(
            "INSERT INTO SM17_COURSE (COURSECODE, THNKUR, COURSENAME, CREDITHOURS, SKSTM, SKSPR, "
            "UMUM, KIDOLBH1) VALUES ('MT901', '2024', 'Kalkulus \"Lanjut\", Bagian 1; Teori', 2, "
            "2, 0, 0, 1)");
        // The location in the event is built from NAMARUANG, then ", ", then KODELOKASI, as the
        // first test's expected location shows.
        db.exec(
            "INSERT INTO RUANGAN (KODEFAK, KODERUANG, NAMARUANG, LANTAI, KAPASITAS, KODELOKASI, "
            "SEMUAFAK, TAHUN, AKTIF) VALUES ('D', 'R-9', 'Ruang 9; Sayap \"Barat\"', '1', 30, "
            "'Gedung FPMIPA C, Lantai 1', 0, '2023', 1)");
        // Programme D0101 is the one named in the event description; the class code 2410000099
        // reappears in the UID and in the left-out list.
        db.exec(
            "INSERT INTO KELAS (KODEKLS, THNAJAR, SMTAJAR, KODEFAK, KODEPST, KODEPSTK, NAMAKELAS, "
            "TAHUNMSK, THNKUR, KODEMK, JMLJAM, KODEDSN, KODERUANG, KODEHR, JAM1, JAM2, JMLMHS) "
            "VALUES ('2410000099', '2024/2025', '1', 'D', 'D0101', '-', 'A', '2024', '2024', "
            "'MT901', 2, '9001', 'R-9', '3', '3', '4', 30)");
    }

    // Only scope, code and curriculum year are set here; the student-group fields stay empty
    // unless a caller fills them, as the group lambda below does.
    CalendarChoice choice(
        CalendarScope scope, const QString &code, const QString &thnKur = QString())
    {
        CalendarChoice c;
        c.scope = scope;
        c.code = code;
        c.thnKur = thnKur;
        return c;
    }

    // The load is expected to succeed, and on failure the prompter's texts are printed joined by
    // "|"; the summary is copied out only when a pointer is given, and the term defaults to the
    // fixture's term text.
    CalendarDocument load(const CalendarChoice &c, CalendarSummary *summary = nullptr,
        const QString &term = fx::kTermText)
    {
        CalendarDocument calendar;
        CalendarSummary s;
        EXPECT_TRUE(ce::loadCalendar(dm, c, term, "Asia/Jakarta", &calendar, &s))
            << db.prompter().texts().join("|").toStdString();
        if (summary) *summary = s;
        return calendar;
    }

    // The class code is the second dash-separated part of the UID:
    // "kelas-2410000099-2024-2025-1@kidora" gives "2410000099".
    QSet<QString> classCodes(const CalendarDocument &calendar)
    {
        QSet<QString> codes;
        for (const CalendarEvent &e : calendar.events)
            codes.insert(e.uid.section('-', 1, 1));
        return codes;
    }

    // Declared before dm on purpose: members are built in declaration order, so db already exists
    // when dm takes db.db().
    SmallFixture db;
    TdmData dm { db.db() };
};

TEST_F(CalendarExportTest, WednesdayPeriodsThreeToFourBecomeAWeeklyEvent)
{
    const CalendarDocument calendar = load(choice(CalendarScope::Lecturer, "9001"));
    ASSERT_EQ(calendar.events.size(), 1);
    EXPECT_EQ(calendar.name, "Jadwal Kuliah Dosen 9001 2024/2025-1");

    const QByteArray ics = IcsWriter::toIcs(calendar);
    ParsedCalendar cal(ics);
    ASSERT_TRUE(cal.ok()) << ics.constData();
    ASSERT_EQ(cal.count(ICAL_VEVENT_COMPONENT), 1);
    icalcomponent *e = cal.event();
    // Wednesday of the week the term starts; period 3 from 08:40, period 4 to 10:20.
    EXPECT_EQ(propertyText(e, ICAL_DTSTART_PROPERTY), "20240821T084000");
    EXPECT_EQ(propertyText(e, ICAL_DTEND_PROPERTY), "20240821T102000");
    EXPECT_EQ(tzidOf(e, ICAL_DTSTART_PROPERTY), "Asia/Jakarta");
    // UNTIL is the term's last day at the start time in UTC: 08:40 in Asia/Jakarta (UTC+7) on 20
    // December is 01:40Z.
    EXPECT_EQ(propertyText(e, ICAL_RRULE_PROPERTY), "FREQ=WEEKLY;UNTIL=20241220T014000Z");
    // Only the Wednesday holiday inside the term is left out.
    EXPECT_EQ(icalcomponent_count_properties(e, ICAL_EXDATE_PROPERTY), 1);
    // The excluded date carries the event's start time; the Thursday holiday and the one after the
    // term add no EXDATE.
    EXPECT_EQ(propertyText(e, ICAL_EXDATE_PROPERTY), "20240904T084000");
    // The UID is made from the class code and the term, with the slash of "2024/2025" turned into
    // a dash.
    EXPECT_STREQ(icalcomponent_get_uid(e), "kelas-2410000099-2024-2025-1@kidora");

    // Quotes, commas and semicolons of the names: escaped in the file, read back whole.
    EXPECT_TRUE(ics.contains("SUMMARY:Kalkulus \"Lanjut\"\\, Bagian 1\\; Teori - Kelas A\r\n"));
    // Read back through the parser, the escapes are gone and the text matches the database value
    // exactly.
    EXPECT_STREQ(icalcomponent_get_summary(e), "Kalkulus \"Lanjut\", Bagian 1; Teori - Kelas A");
    EXPECT_STREQ(
        icalcomponent_get_location(e), "Ruang 9; Sayap \"Barat\", Gedung FPMIPA C, Lantai 1");
    EXPECT_STREQ(icalcomponent_get_description(e),
        "Dosen: Dr. Siti \"Uci\" Rahma, M.Pd. (9001)\n"
        "Program Studi: D0101 - Pendidikan Matematika (S1)\n"
        "Kode Kelas: 2410000099");
    // Either no faults or the answer "skip" is accepted here.
    const QString faults = pythonLineCheck(ics);
    EXPECT_TRUE(faults.isEmpty() || faults == "skip") << faults.toStdString();
}

TEST_F(CalendarExportTest, EachChoiceTakesItsClasses)
{
    // Builds a student-group choice: programme as the code, then concentration, intake year and
    // group name.
    auto group = [&](const char *programme, const char *konsentrasi, const char *intake,
                     const char *name) {
        CalendarChoice c = choice(CalendarScope::StudentGroup, programme);
        c.kodePstk = konsentrasi;
        c.tahunMsk = intake;
        c.namaKelas = name;
        return c;
    };
    const struct
    {
        const char *what;
        CalendarChoice choice;
        QSet<QString> classes;
    } cases[] = {
        // Slot three counts as much as slot one.
        { "lecturer in any slot", choice(CalendarScope::Lecturer, fx::kThirdSlotLecturer),
            { fx::kRoomClashOther, fx::kGeneralCourseClass, fx::kThirdSlotClass, fx::kLateClass } },
        { "lecturer, curriculum 2018",
            choice(CalendarScope::Lecturer, fx::kThirdSlotLecturer, fx::kOldThnKur),
            { fx::kLateClass } },
        // Only the term's classes of the room; older terms' classes there stay out.
        { "room", choice(CalendarScope::Room, fx::kRoom),
            { fx::kRoomClashClass, fx::kRoomClashOther } },
        { "student group", group(fx::kConcentrationProgramme, fx::kConcentrationA, "2023", "A"),
            { fx::kGroupClashClass, fx::kGroupClashOther } },
        // The programme's own classes and those shared with it.
        { "programme", choice(CalendarScope::Programme, fx::kOtherProgramme),
            { fx::kRoomClashOther, "2410000023", fx::kLateClass, fx::kSharedClass } },
    };
    // For each choice the set of class codes must match exactly, the summary's event count must
    // equal that set's size, and nothing may be left out.
    for (const auto &c : cases) {
        CalendarSummary summary;
        const CalendarDocument calendar = load(c.choice, &summary);
        EXPECT_EQ(classCodes(calendar), c.classes) << c.what;
        EXPECT_EQ(summary.events, c.classes.size()) << c.what;
        EXPECT_TRUE(summary.leftOut.isEmpty()) << c.what;
    }
}

// A choice without classes in the term writes a valid calendar and says so.
TEST_F(CalendarExportTest, ChoiceWithoutClassesWritesAnEmptyCalendar)
{
    // The result message below shows this lecturer as 1007, who has no class in the term.
    const CalendarChoice c = choice(CalendarScope::Lecturer, fx::kInactiveLecturer);
    CalendarSummary summary;
    const CalendarDocument calendar = load(c, &summary);
    EXPECT_TRUE(calendar.events.isEmpty());
    ParsedCalendar cal(IcsWriter::toIcs(calendar));
    ASSERT_TRUE(cal.ok());
    EXPECT_EQ(cal.count(ICAL_VEVENT_COMPONENT), 0);
    // Even with no events the file holds one time-zone component.
    EXPECT_EQ(cal.count(ICAL_VTIMEZONE_COMPONENT), 1);
    EXPECT_EQ(ce::resultMessage(c, fx::kTermText, summary, "/tmp/k.ics"),
        "Tidak ada kelas untuk Dosen 1007 pada semester 2024/2025-1.\r\n"
        "Kalender kosong disimpan di /tmp/k.ics.");
    // An empty choice is not an error, so nothing is prompted; the message is only returned for
    // the caller to show.
    EXPECT_TRUE(db.prompter().messages.isEmpty());
}

TEST_F(CalendarExportTest, ClassWithoutDayOrKnownPeriodsIsLeftOutByName)
{
    // Class 2410000099 loses its day; the new class 2410000098 has a day but periods 20 and 21,
    // which this test treats as unknown.
    db.exec("UPDATE KELAS SET KODEHR = '' WHERE KODEKLS = '2410000099'");
    db.exec("INSERT INTO KELAS (KODEKLS, THNAJAR, SMTAJAR, KODEFAK, KODEPST, KODEPSTK, NAMAKELAS, "
            "TAHUNMSK, THNKUR, KODEMK, JMLJAM, KODEDSN, KODERUANG, KODEHR, JAM1, JAM2, JMLMHS) "
            "VALUES ('2410000098', '2024/2025', '1', 'D', 'D0101', '-', 'B', '2024', '2024', "
            "'MT901', 2, '9001', 'R-9', '2', '20', '21', 30)");
    const CalendarChoice c = choice(CalendarScope::Lecturer, "9001");
    CalendarSummary summary;
    EXPECT_TRUE(load(c, &summary).events.isEmpty());
    // Left-out classes are named in the order checked here, 2410000099 before 2410000098, and no
    // event is written for either.
    EXPECT_EQ(summary.leftOut, QStringList({ "2410000099", "2410000098" }));
    // The message joins three lines with CRLF: no classes, where the empty file went, and the
    // count and codes of the left-out classes.
    EXPECT_EQ(ce::resultMessage(c, fx::kTermText, summary, "k.ics"),
        "Tidak ada kelas untuk Dosen 9001 pada semester 2024/2025-1.\r\n"
        "Kalender kosong disimpan di k.ics.\r\n"
        "2 kelas tanpa hari atau jam kuliah yang lengkap tidak dimasukkan: 2410000099, 2410000098");
}

TEST_F(CalendarExportTest, TermWithoutCalendarDatesIsRefused)
{
    CalendarDocument calendar;
    // A term absent from the academic calendar makes the load fail with one error prompt; a null
    // summary pointer is allowed.
    EXPECT_FALSE(ce::loadCalendar(dm, choice(CalendarScope::Lecturer, fx::kLecturer), "2030/2031-1",
        "Asia/Jakarta", &calendar, nullptr));
    ASSERT_EQ(db.prompter().messages.size(), 1);
    EXPECT_EQ(db.prompter().messages[0].kind, "error");
    EXPECT_EQ(db.prompter().messages[0].text,
        "Tanggal mulai dan selesai semester 2030/2031-1 tidak ada di kalender akademik.");
}

// The UIDs depend on class and term only, so a second export updates the
// events a calendar program imported from the first.
TEST_F(CalendarExportTest, UidsAreTheSameOnASecondExport)
{
    const CalendarChoice c = choice(CalendarScope::Programme, fx::kProgramme);
    CalendarDocument first = load(c);
    // Different stamps make the two files differ; the UIDs still have to match.
    first.stamp = QDateTime(QDate(2024, 8, 1), QTime(8, 0), Qt::UTC);
    CalendarDocument second = load(c);
    second.stamp = QDateTime(QDate(2024, 9, 1), QTime(8, 0), Qt::UTC);
    ASSERT_FALSE(first.events.isEmpty());
    ParsedCalendar a(IcsWriter::toIcs(first)), b(IcsWriter::toIcs(second));
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a.count(ICAL_VEVENT_COMPONENT), b.count(ICAL_VEVENT_COMPONENT));
    QSet<QString> uids;
    // Events are compared by position, so both loads must list them in the same order; the set
    // then proves every UID in one export is distinct.
    for (int i = 0; i < a.count(ICAL_VEVENT_COMPONENT); ++i) {
        EXPECT_STREQ(icalcomponent_get_uid(a.event(i)), icalcomponent_get_uid(b.event(i)));
        uids.insert(QString::fromUtf8(icalcomponent_get_uid(a.event(i))));
    }
    EXPECT_EQ(uids.size(), first.events.size());
}

TEST_F(CalendarExportTest, TimeZoneComesFromTheSettingsWithJakartaAsDefault)
{
    // With no ZONAWAKTU row the default is Asia/Jakarta; a stored value is trimmed, so "
    // Asia/Makassar " comes back without spaces.
    EXPECT_EQ(ce::timeZoneSetting(dm), "Asia/Jakarta");
    db.exec("INSERT INTO SETDEF (SETING, NILAI) VALUES ('ZONAWAKTU', ' Asia/Makassar ')");
    EXPECT_EQ(ce::timeZoneSetting(dm), "Asia/Makassar");
}

TEST_F(CalendarExportTest, StatementsParseAsTransactSql)
{
    const QString missing = serverParserMissing();
    // Skipped, not failed, when the server parser cannot run here.
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    CalendarChoice group = choice(CalendarScope::StudentGroup, "D0111");
    group.kodePstk = "D0111A";
    group.tahunMsk = "2023";
    group.namaKelas = "A";
    QStringList texts { ce::termDatesStatement("2024/2025", "1").text,
        ce::holidaysStatement(QDate(2024, 8, 19), QDate(2024, 12, 20)).text };
    // One classes statement per scope, including a lecturer with a curriculum year and a full
    // student group, is added to the term-dates and holidays statements and all are parsed in one
    // run.
    for (const CalendarChoice &c : { choice(CalendarScope::Lecturer, "1001", "2024"),
             choice(CalendarScope::Room, "R-9"), choice(CalendarScope::Programme, "D0101"), group })
        texts << ce::classesStatement(c, "2024/2025", "1").text;
    const ParseRun run = parseServerStatements(texts);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

} // namespace

} // namespace kidora::test
