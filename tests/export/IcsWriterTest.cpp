// The calendar writer on hand-made events: what libical reads back, escaping,
// the time zone, the weekly rule's end in UTC, folding and line ends.

#include "IcsTestSupport.h"

#include "export/IcsWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kidora::test {

namespace {

// The single weekly class the tests start from: first meeting Wednesday 21 August 2024, 08:40 to
// 10:20, last date Friday 20 December, 4 September skipped, and a description with a line feed.
// Tests copy it and change single fields.
CalendarEvent wednesdayClass()
{
    CalendarEvent e;
    e.uid = QStringLiteral("kelas-2410000099-2024-2025-1@kidora");
    e.firstDate = QDate(2024, 8, 21);
    e.start = QTime(8, 40);
    e.end = QTime(10, 20);
    e.lastDate = QDate(2024, 12, 20);
    e.skipped = { QDate(2024, 9, 4) };
    e.summary = QStringLiteral("Kalkulus I - Kelas A");
    e.location = QStringLiteral("Ruang Kuliah 4B-03, Gedung FPMIPA A");
    e.description = QStringLiteral("Dosen: Dr. Arif (1001)\nKode Kelas: 2410000099");
    return e;
}

// The stamp is fixed, so DTSTAMP reads back as 20240801T100000Z and the same events always give
// the same bytes, which the file comparison at the end relies on.
CalendarDocument calendarOf(
    const QVector<CalendarEvent> &events, const QString &zone = "Asia/Jakarta")
{
    CalendarDocument c;
    c.name = QStringLiteral("Jadwal Kuliah Dosen 1001 2024/2025-1");
    c.timeZone = zone;
    c.stamp = QDateTime(QDate(2024, 8, 1), QTime(10, 0), Qt::UTC);
    c.events = events;
    return c;
}

TEST(IcsWriterTest, WeeklyEventReadsBackWithZoneRuleAndHoliday)
{
    const QByteArray ics = IcsWriter::toIcs(calendarOf({ wednesdayClass() }));
    ParsedCalendar cal(ics);
    ASSERT_TRUE(cal.ok()) << ics.constData();
    ASSERT_EQ(cal.count(ICAL_VTIMEZONE_COMPONENT), 1);
    icalcomponent *tz = icalcomponent_get_first_component(cal.root.get(), ICAL_VTIMEZONE_COMPONENT);
    EXPECT_EQ(propertyText(tz, ICAL_TZID_PROPERTY), "Asia/Jakarta");
    ASSERT_EQ(cal.count(ICAL_VEVENT_COMPONENT), 1);

    icalcomponent *e = cal.event();
    // Start, end and the skipped date are expected as local times carrying a TZID; only the rule's
    // UNTIL is in UTC.
    EXPECT_EQ(propertyText(e, ICAL_DTSTART_PROPERTY), "20240821T084000");
    EXPECT_EQ(tzidOf(e, ICAL_DTSTART_PROPERTY), "Asia/Jakarta");
    EXPECT_EQ(propertyText(e, ICAL_DTEND_PROPERTY), "20240821T102000");
    EXPECT_EQ(tzidOf(e, ICAL_DTEND_PROPERTY), "Asia/Jakarta");
    // The last meeting's start, 20 December 08:40 in Jakarta (UTC+7), in UTC.
    EXPECT_EQ(propertyText(e, ICAL_RRULE_PROPERTY), "FREQ=WEEKLY;UNTIL=20241220T014000Z");
    // The skipped date carries the event's start time, 08:40, so it matches one occurrence
    // exactly.
    EXPECT_EQ(propertyText(e, ICAL_EXDATE_PROPERTY), "20240904T084000");
    EXPECT_EQ(tzidOf(e, ICAL_EXDATE_PROPERTY), "Asia/Jakarta");
    EXPECT_EQ(propertyText(e, ICAL_DTSTAMP_PROPERTY), "20240801T100000Z");
    EXPECT_STREQ(icalcomponent_get_uid(e), "kelas-2410000099-2024-2025-1@kidora");
    EXPECT_STREQ(
        icalcomponent_get_description(e), "Dosen: Dr. Arif (1001)\nKode Kelas: 2410000099");

    // The rule, walked by libical, meets every Wednesday up to 18 December.
    icalproperty *rrule = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY);
    // The walk starts at 08:40 UTC rather than Jakarta time, which shifts every occurrence by
    // seven hours but keeps the weekday and the date. From 21 August to 18 December is 119 days,
    // or 17 weeks, hence 18 Wednesdays; 25 December lies past UNTIL. The iterator follows the rule
    // alone, so the excluded 4 September is among the 18.
    icaltimetype start = icaltime_from_string("20240821T084000Z");
    icalrecur_iterator *it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), start);
    ASSERT_NE(it, nullptr);
    int meetings = 0;
    icaltimetype last = icaltime_null_time();
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(it)) {
        ++meetings;
        last = t;
        EXPECT_EQ(icaltime_day_of_week(t), 4) << icaltime_as_ical_string(t); // 1 = Sunday
    }
    icalrecur_iterator_free(it);
    EXPECT_EQ(meetings, 18);
    EXPECT_EQ(last.month, 12);
    EXPECT_EQ(last.day, 18);
}

// Texts are escaped on the way out and read back unchanged, but for the
// control characters a calendar text cannot hold (tab aside), which are
// dropped, and line breaks of any form, which become one escaped LF.
TEST(IcsWriterTest, TextsAreEscapedAndControlCharactersDropped)
{
    struct Case
    {
        QString text;
        const char *escaped;
        QString readBack; // empty: the text itself
    };
    // Quotes pass unchanged, while comma, semicolon and backslash each gain a backslash. CR LF and
    // a bare CR each become one \n. The codes 0x01, 0x1B, 0x7F and 0x00 vanish with nothing in
    // their place, and the tab stays raw.
    const Case cases[] = {
        { QStringLiteral("Kalkulus \"Lanjut\", Bagian 1; Teori"),
            "Kalkulus \"Lanjut\"\\, Bagian 1\\; Teori", {} },
        { QStringLiteral("Ruang A\\B"), "Ruang A\\\\B", {} },
        { QStringLiteral("Baris 1\nBaris 2"), "Baris 1\\nBaris 2", {} },
        { QStringLiteral("Baris 1\r\nBaris 2\rBaris 3"), "Baris 1\\nBaris 2\\nBaris 3",
            QStringLiteral("Baris 1\nBaris 2\nBaris 3") },
        { QStringLiteral("Kalkulus\u0001 I\u001b\u007f - Kelas\u0000 A"), "Kalkulus I - Kelas A",
            QStringLiteral("Kalkulus I - Kelas A") },
        { QStringLiteral("Teori\tPraktikum"), "Teori\tPraktikum", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.escaped);
        CalendarEvent e = wednesdayClass();
        // All three properties get the same text, so each one's escaping is held to a single
        // expectation.
        e.summary = e.location = e.description = c.text;
        const QByteArray ics = IcsWriter::toIcs(calendarOf({ e }));
        // Ending the match at CR LF shows that the value was written whole on one line, which
        // these short texts allow.
        EXPECT_TRUE(ics.contains(QByteArray("SUMMARY:") + c.escaped + "\r\n")) << ics.constData();
        EXPECT_TRUE(ics.contains(QByteArray("LOCATION:") + c.escaped + "\r\n")) << ics.constData();
        // char may be signed, so the cast keeps UTF-8 bytes, all 0x80 or above, from reading as
        // control codes.
        for (const char byte : ics)
            EXPECT_TRUE(uchar(byte) >= 0x20 || byte == '\r' || byte == '\n' || byte == '\t')
                << "control character " << int(byte);
        ParsedCalendar cal(ics);
        ASSERT_TRUE(cal.ok());
        const QString expected = c.readBack.isEmpty() ? c.text : c.readBack;
        EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(cal.event())), expected);
        EXPECT_EQ(QString::fromUtf8(icalcomponent_get_location(cal.event())), expected);
        EXPECT_EQ(QString::fromUtf8(icalcomponent_get_description(cal.event())), expected);
    }
}

// The calendar's name is a text too: ";" and "," are escaped (libical leaves
// them raw in an X- property), control characters dropped.
TEST(IcsWriterTest, CalendarNameIsEscapedAsText)
{
    CalendarDocument calendar = calendarOf({ wednesdayClass() });
    // Mixes every kind of special character at once: semicolon, comma, the control code 0x02, a
    // backslash and a line feed.
    calendar.name = QStringLiteral("Jadwal Dosen 1001; Dr. Siti, M.Pd.\u0002 A\\B\nRuang");
    const QByteArray ics = IcsWriter::toIcs(calendar);
    // The leading CR LF makes the property start its own line rather than matching inside another.
    EXPECT_TRUE(
        ics.contains("\r\nX-WR-CALNAME:Jadwal Dosen 1001\\; Dr. Siti\\, M.Pd. A\\\\B\\nRuang\r\n"))
        << ics.constData();
    // The name is written once, under X-WR-CALNAME only.
    EXPECT_EQ(ics.count("X-WR-CALNAME"), 1);
    EXPECT_FALSE(ics.contains("KIDORA-CALENDAR-NAME"));
    ParsedCalendar cal(ics);
    ASSERT_TRUE(cal.ok()) << ics.constData();
    EXPECT_EQ(cal.count(ICAL_VEVENT_COMPONENT), 1);
}

// Long texts with multi-byte letters fold at 75 octets; every line ends in CR LF.
TEST(IcsWriterTest, LinesFoldAt75OctetsAndEndWithCrLf)
{
    // Each repeat of the summary is 37 characters but 41 octets, since ü, ï, ö and é take two
    // bytes each. The trimmed summary is 245 octets, so "SUMMARY:" plus the value is 253 octets
    // and must fold three times, with folding counted in octets rather than characters.
    CalendarEvent e = wednesdayClass();
    // (Trimmed: libical's reader drops a value's trailing blank.)
    e.summary = QString::fromUtf8("Pendidikan Matematika Lanjut ünïcödé ").repeated(6).trimmed();
    e.description
        = QString::fromUtf8("Dosen: Prof. Dr. Śrī Wulandari, M.Si. — ").repeated(8).trimmed();
    // The second, unchanged event gives the line check more than one VEVENT; cal.event() still
    // reads the first, long one.
    CalendarDocument calendar = calendarOf({ e, wednesdayClass() });
    // The name keeps its trailing space and is only line-checked, never read back.
    calendar.name
        = QString::fromUtf8("Jadwal Kuliah Ruang «Aula Utama», Gedung Serba Guna ").repeated(3);
    const QByteArray ics = IcsWriter::toIcs(calendar);
    const QString faults = pythonLineCheck(ics);
    if (faults == QLatin1String("skip")) GTEST_SKIP() << "python3 is not installed";
    EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();
    ParsedCalendar cal(ics);
    ASSERT_TRUE(cal.ok());
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(cal.event())), e.summary);
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_description(cal.event())), e.description);
}

// Without events the calendar still holds its zone, so it stays a valid file.
TEST(IcsWriterTest, EmptyCalendarKeepsItsZone)
{
    const QByteArray ics = IcsWriter::toIcs(calendarOf({}));
    ParsedCalendar cal(ics);
    ASSERT_TRUE(cal.ok()) << ics.constData();
    EXPECT_EQ(cal.count(ICAL_VTIMEZONE_COMPONENT), 1);
    EXPECT_EQ(cal.count(ICAL_VEVENT_COMPONENT), 0);
    // These raw checks pin the header to the first bytes and to CR LF line ends, which a
    // successful parse alone would not show.
    EXPECT_TRUE(ics.startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(ics.contains("\r\nVERSION:2.0\r\n"));
    EXPECT_TRUE(ics.contains("\r\nPRODID:"));
}

// UNTIL is the last date's 08:40 turned into UTC. Makassar is UTC+8, giving 00:40Z; Jayapura is
// UTC+9, giving 23:40Z, so its UTC date falls back to the 19th.
TEST(IcsWriterTest, ZoneDecidesTheRulesEndInUtc)
{
    const struct
    {
        const char *zone;
        const char *rule;
    } cases[] = {
        { "Asia/Jakarta", "FREQ=WEEKLY;UNTIL=20241220T014000Z" },
        { "Asia/Makassar", "FREQ=WEEKLY;UNTIL=20241220T004000Z" },
        { "Asia/Jayapura", "FREQ=WEEKLY;UNTIL=20241219T234000Z" },
    };
    for (const auto &c : cases) {
        ParsedCalendar cal(IcsWriter::toIcs(calendarOf({ wednesdayClass() }, c.zone)));
        ASSERT_TRUE(cal.ok()) << c.zone;
        EXPECT_EQ(propertyText(cal.event(), ICAL_RRULE_PROPERTY), c.rule) << c.zone;
        EXPECT_EQ(tzidOf(cal.event(), ICAL_DTSTART_PROPERTY), c.zone);
    }
}

TEST(IcsWriterTest, UnknownZoneOrUnwritableFileIsRefusedWithAReason)
{
    QString error;
    // An unknown zone yields no bytes at all, with the reason in error.
    EXPECT_TRUE(
        IcsWriter::toIcs(calendarOf({ wednesdayClass() }, "Asia/Atlantis"), &error).isEmpty());
    EXPECT_EQ(error, "Zona waktu \"Asia/Atlantis\" tidak dikenal.");
    EXPECT_FALSE(IcsWriter::isKnownTimeZone(""));
    EXPECT_TRUE(IcsWriter::isKnownTimeZone("Asia/Jakarta"));

    QTemporaryDir dir;
    // The subfolder is never made, so the write must fail; the message is expected to quote the
    // path as it was given.
    const QString path = dir.path() + QStringLiteral("/tidak-ada/kalender.ics");
    error.clear();
    EXPECT_FALSE(IcsWriter::writeFile(calendarOf({}), path, &error));
    EXPECT_TRUE(error.startsWith("File " + path + " tidak dapat ditulis")) << error.toStdString();

    const QString good = dir.path() + QStringLiteral("/kalender.ics");
    ASSERT_TRUE(IcsWriter::writeFile(calendarOf({ wednesdayClass() }), good, &error));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The same events and fixed stamp give the same bytes, so the file must equal a fresh toIcs
    // call byte for byte.
    EXPECT_EQ(file.readAll(), IcsWriter::toIcs(calendarOf({ wednesdayClass() })));
}

} // namespace

} // namespace kidora::test
