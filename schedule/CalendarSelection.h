#pragma once

#include "core/CalendarEvent.h"
#include "db/Statement.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace kidora {

class Prompter;
class QueryDataSet;
class TdmData;

// Whose week goes into a calendar file.
enum class CalendarScope { Lecturer, Room, StudentGroup, Programme };

struct CalendarChoice
{
    CalendarScope scope = CalendarScope::Lecturer;
    QString code; // lecturer number, room code or programme code
    QString kodePstk; // student group: concentration ("-" for none)
    QString tahunMsk; // student group: intake year
    QString namaKelas; // student group: class name
    QString thnKur; // curriculum year; empty for every curriculum of the term

    bool isComplete() const { return missing().isEmpty(); }
    // What the choice still waits for, in the user's words ("Pilih Ruang
    // dahulu."); empty when it is complete.
    QString missing() const;
    // The "<kode>" of the proposed file name: the code, for a student group
    // followed by concentration, intake year and class name.
    QString fileCode() const;
    // "Dosen 1001", "Ruang 01.4B 03", ... for the calendar's name.
    QString caption() const;
};

// The term's first and last day from the academic calendar.
struct TermDates
{
    QDate start;
    QDate end;
    bool isValid() const { return start.isValid() && end.isValid() && start <= end; }
};

// What an export wrote, for the message to the user.
struct CalendarSummary
{
    int events = 0;
    QStringList leftOut; // class codes without a usable day or periods
};

namespace calendarexport {

// The SETDEF key of the institution's time zone and its value when unset.
inline constexpr auto kTimeZoneKey = "ZONAWAKTU";
inline constexpr auto kDefaultTimeZone = "Asia/Jakarta";

// ---- statements (values bound, server dialect) -----------------------------------
Statement termDatesStatement(const QString &thnAjar, const QString &smtAjar);
// Holidays from start up to and including end.
Statement holidaysStatement(const QDate &start, const QDate &end);
// The term's classes of the choice with their names, rooms, days and period times.
Statement classesStatement(
    const CalendarChoice &choice, const QString &thnAjar, const QString &smtAjar);

// ---- pure rules ------------------------------------------------------------------------
// "kidora-<kode>-<term>.ics", with characters that file names cannot hold
// replaced ("2024/2025-1" becomes "2024-2025-1").
QString proposedFileName(const CalendarChoice &choice, const QString &termText);
// Stable per class and term, so that importing the file again updates the events.
QString uidFor(const QString &kodeKls, const QString &thnAjar, const QString &smtAjar);
// The first meeting of a class on day code kodeHr (1 Senin ... 7 Minggu): that
// day in the week the term starts, or a week later when that day lies before
// the term's first day. Invalid for a day code outside 1..7.
QDate firstMeeting(const QDate &termStart, int kodeHr);
// A date out of a DATETIME value (server date-time or "yyyy-MM-dd hh:mm:ss" text).
QDate dateOf(const QVariant &value);
// Period time "07:00" (or "07.00").
QTime timeOf(const QString &text);
// One event per class row of classesStatement; rows without a usable day or
// periods, or whose first meeting falls after the term, are listed in leftOut.
QVector<CalendarEvent> eventsFrom(const QueryDataSet &rows, const TermDates &term,
    const QVector<QDate> &holidays, const QString &thnAjar, const QString &smtAjar,
    QStringList *leftOut);

// ---- reading through the database (OpenSQL: failures are reported and logged) -----
// The time zone setting, or kDefaultTimeZone when it is empty.
QString timeZoneSetting(TdmData &dm);
// Reads term dates, holidays and classes and fills the calendar (name, zone
// and events). A missing term row is told to the user and answers false.
bool loadCalendar(TdmData &dm, const CalendarChoice &choice, const QString &termText,
    const QString &timeZone, CalendarDocument *calendar, CalendarSummary *summary);
// The message after an export: how many classes were written, or that the
// choice has no class in the term and the calendar is empty.
QString resultMessage(const CalendarChoice &choice, const QString &termText,
    const CalendarSummary &summary, const QString &path);

} // namespace calendarexport

} // namespace kidora
