/*
 * Builds a calendar of class meetings for one term, chosen by lecturer, room, study programme or
 * student group. CalendarChoice checks that a selection is complete and derives a file code and a
 * caption from it. loadCalendar runs three queries in order on one data set: the term's start and
 * end dates, the holidays between them, then the chosen classes. eventsFrom turns each class row
 * into one event that runs from its first meeting to the term's end, skipping holidays on its
 * weekday. resultMessage reports the outcome, including any classes left out for an incomplete day
 * or time.
 */
#include "schedule/CalendarSelection.h"

#include "db/Database.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/Settings.h"

#include <QRegularExpression>
#include <QSet>

namespace kidora {

// Returns an empty string when the choice is complete, else the prompt for the first missing part.
// Every scope needs a non-blank code. Only a student group also needs a non-empty kodePstk, a
// tahunMsk of exactly four digits after trimming, and a non-blank namaKelas.
QString CalendarChoice::missing() const
{
    if (code.trimmed().isEmpty()) {
        switch (scope) {
        case CalendarScope::Lecturer:
            return QStringLiteral("Pilih Dosen dahulu.");
        case CalendarScope::Room:
            return QStringLiteral("Pilih Ruang dahulu.");
        case CalendarScope::StudentGroup:
        case CalendarScope::Programme:
            return QStringLiteral("Pilih Program Studi dahulu.");
        }
    }
    if (scope != CalendarScope::StudentGroup) return {};
    if (kodePstk.isEmpty()) return QStringLiteral("Pilih Konsentrasi dahulu.");
    static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
    if (!year.match(tahunMsk.trimmed()).hasMatch())
        return QStringLiteral("Isi Angkatan dengan empat angka dahulu.");
    if (namaKelas.trimmed().isEmpty()) return QStringLiteral("Isi Nama Kelas dahulu.");
    return {};
}

// Other scopes use the trimmed code alone. A student group joins code, kodePstk, tahunMsk and
// namaKelas with hyphens, leaving out a blank kodePstk or one that is just a hyphen: parts P, K, T
// and A give P-K-T-A, and with kodePstk "-" they give P-T-A.
QString CalendarChoice::fileCode() const
{
    if (scope != CalendarScope::StudentGroup) return code.trimmed();
    QStringList parts { code.trimmed() };
    if (!kodePstk.trimmed().isEmpty() && kodePstk.trimmed() != QLatin1String("-"))
        parts << kodePstk.trimmed();
    parts << tahunMsk.trimmed() << namaKelas.trimmed();
    return parts.join(QLatin1Char('-'));
}

QString CalendarChoice::caption() const
{
    switch (scope) {
    case CalendarScope::Lecturer:
        return QStringLiteral("Dosen ") + code;
    case CalendarScope::Room:
        return QStringLiteral("Ruang ") + code;
    case CalendarScope::Programme:
        return QStringLiteral("Program Studi ") + code;
    case CalendarScope::StudentGroup:
        break;
    }
    // A student group's caption reuses the file code with hyphens turned into spaces, so any
    // hyphens inside the parts become spaces too.
    return QStringLiteral("Kelas ") + fileCode().replace(QLatin1Char('-'), QLatin1Char(' '));
}

namespace calendarexport {

namespace {

QString textAt(const QueryDataSet &ds, int row, const char *field)
{
    return ds.valueAt(row, QString::fromLatin1(field)).toString().trimmed();
}

QString summaryOf(const QueryDataSet &ds, int r)
{
    QString course = textAt(ds, r, "COURSENAME");
    // Falls back to the course code when no course name is present.
    if (course.isEmpty()) course = textAt(ds, r, "KODEMK");
    return course + QStringLiteral(" - Kelas ") + textAt(ds, r, "NAMAKELAS");
}

QString locationOf(const QueryDataSet &ds, int r)
{
    QString room = textAt(ds, r, "NAMARUANG");
    if (room.isEmpty()) room = textAt(ds, r, "KODERUANG");
    const QString building = textAt(ds, r, "KODELOKASI");
    // The building follows a comma only when both parts are present; when either is empty, the
    // other is returned alone.
    return building.isEmpty() || room.isEmpty() ? room + building
                                                : room + QStringLiteral(", ") + building;
}

// Writes one line for each lecturer slot that has a code, up to four, showing the name with the
// code in brackets or the code alone. The programme line and the class-code line always follow,
// even when empty.
QString descriptionOf(const QueryDataSet &ds, int r)
{
    QStringList lines;
    const char *const lecturerFields[][2] = { { "KODEDSN", "NAMADSN" }, { "KODEDSN2", "NAMADSN2" },
        { "KODEDSN3", "NAMADSN3" }, { "KODEDSN4", "NAMADSN4" } };
    for (const auto &slot : lecturerFields) {
        const QString code = textAt(ds, r, slot[0]);
        if (code.isEmpty()) continue;
        const QString name = textAt(ds, r, slot[1]);
        lines << QStringLiteral("Dosen: ")
                + (name.isEmpty() ? code : name + QStringLiteral(" (") + code + QLatin1Char(')'));
    }
    QString programme = textAt(ds, r, "KODEPST");
    const QString name = textAt(ds, r, "NAMAPST");
    if (!name.isEmpty()) programme += QStringLiteral(" - ") + name;
    const QString level = textAt(ds, r, "JENJANG");
    if (!level.isEmpty()) programme += QStringLiteral(" (") + level + QLatin1Char(')');
    lines << QStringLiteral("Program Studi: ") + programme;
    lines << QStringLiteral("Kode Kelas: ") + textAt(ds, r, "KODEKLS");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString proposedFileName(const CalendarChoice &choice, const QString &termText)
{
    QString name
        = QStringLiteral("kidora-") + choice.fileCode() + QLatin1Char('-') + termText.trimmed();
    // Every character other than a letter, digit, dot, hyphen or underscore becomes a hyphen, so
    // spaces and slashes in the term text never reach the file name.
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-')
            && c != QLatin1Char('_'))
            c = QLatin1Char('-');
    return name + QStringLiteral(".ics");
}

// The identifier depends only on the class code and the term, so exporting the same class and term
// again gives the same value; slashes in the term become hyphens.
QString uidFor(const QString &kodeKls, const QString &thnAjar, const QString &smtAjar)
{
    QString term = thnAjar.trimmed() + QLatin1Char('-') + smtAjar.trimmed();
    term.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QStringLiteral("kelas-") + kodeKls.trimmed() + QLatin1Char('-') + term
        + QStringLiteral("@kidora");
}

// kodeHr counts weekdays with 1 for Monday, as QDate::dayOfWeek does. Example: for a term starting
// on a Wednesday, Friday (5) is two days later, while Monday (1) falls two days earlier and moves
// to the following Monday. A day outside 1 to 7 or an invalid start gives an invalid date.
QDate firstMeeting(const QDate &termStart, int kodeHr)
{
    if (!termStart.isValid() || kodeHr < 1 || kodeHr > 7) return QDate();
    const QDate monday = termStart.addDays(1 - termStart.dayOfWeek());
    const QDate day = monday.addDays(kodeHr - 1);
    // A class day before the term's first day would put a meeting ahead of
    // the term; its first meeting is the next week's.
    return day < termStart ? day.addDays(7) : day;
}

// Accepts a date or date-time value, or text whose first ten characters form an ISO date; anything
// else gives an invalid date.
QDate dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    return QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
}

// Accepts hours with a dot or colon separator, with or without seconds, so 7.30 reads as 7:30; any
// other text gives an invalid time.
QTime timeOf(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char(':'));
    QTime time = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!time.isValid()) time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    return time;
}

// Rows are taken in order, and a later row with an already seen KODEKLS is dropped. A class is
// left out, with its code added to leftOut when given, if its day is not a number from 1 to 7, its
// first meeting falls after the term's end, either time is unreadable, or it does not end after it
// starts. A holiday is skipped only when it lies within the event's dates and on its weekday.
QVector<CalendarEvent> eventsFrom(const QueryDataSet &rows, const TermDates &term,
    const QVector<QDate> &holidays, const QString &thnAjar, const QString &smtAjar,
    QStringList *leftOut)
{
    QVector<CalendarEvent> events;
    events.reserve(rows.rowCount());
    QSet<QString> seen;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString kodeKls = textAt(rows, r, "KODEKLS");
        // A room code found in two faculties' lists joins twice; one event.
        if (seen.contains(kodeKls)) continue;
        seen.insert(kodeKls);
        bool dayOk = false;
        const int day = textAt(rows, r, "KODEHR").toInt(&dayOk);
        CalendarEvent e;
        e.firstDate = dayOk ? firstMeeting(term.start, day) : QDate();
        e.start = timeOf(textAt(rows, r, "JAMMULAI"));
        e.end = timeOf(textAt(rows, r, "JAMSELESAI"));
        if (!e.firstDate.isValid() || e.firstDate > term.end || !e.start.isValid()
            || !e.end.isValid() || e.end <= e.start) {
            if (leftOut) leftOut->append(kodeKls);
            continue;
        }
        e.lastDate = term.end;
        for (const QDate &holiday : holidays)
            if (holiday >= e.firstDate && holiday <= e.lastDate && holiday.dayOfWeek() == day)
                e.skipped.append(holiday);
        e.uid = uidFor(kodeKls, thnAjar, smtAjar);
        e.summary = summaryOf(rows, r);
        e.location = locationOf(rows, r);
        e.description = descriptionOf(rows, r);
        events.append(e);
    }
    return events;
}

QString timeZoneSetting(TdmData &dm)
{
    // An unreadable or missing setting gives the default zone: it decides how
    // times are written, never who may do what.
    QString zone;
    if (!ReadSetting(dm, QString::fromLatin1(kTimeZoneKey), &zone)) zone.clear();
    zone = zone.trimmed();
    return zone.isEmpty() ? QString::fromLatin1(kDefaultTimeZone) : zone;
}

// Returns false when a query fails or the term dates are missing, showing an error in the latter
// case; calendar and summary are untouched on any failure. The holiday query needs the term dates,
// which fixes the order of the queries. summary is written only when given.
bool loadCalendar(TdmData &dm, const CalendarChoice &choice, const QString &termText,
    const QString &timeZone, CalendarDocument *calendar, CalendarSummary *summary)
{
    TermContext term;
    term.takeTermText(termText.trimmed());
    QueryDataSet query(&dm.database(), QStringLiteral("qryKalender"));
    if (!OpenSQL(query, termDatesStatement(term.ThnAjar, term.SmtAjar))) return false;
    TermDates dates;
    // Only the first row's dates are used.
    if (query.rowCount() > 0) {
        dates.start = dateOf(query.valueAt(0, QStringLiteral("STARTDATE")));
        dates.end = dateOf(query.valueAt(0, QStringLiteral("ENDDATE")));
    }
    if (!dates.isValid()) {
        dm.database().prompter()->error(
            QStringLiteral("Tanggal mulai dan selesai semester %1 tidak ada di kalender akademik.")
                .arg(termText.trimmed()));
        return false;
    }
    if (!OpenSQL(query, holidaysStatement(dates.start, dates.end))) return false;
    QVector<QDate> holidays;
    for (int r = 0; r < query.rowCount(); ++r)
        holidays.append(dateOf(query.valueAt(r, QStringLiteral("TANGGAL"))));
    if (!OpenSQL(query, classesStatement(choice, term.ThnAjar, term.SmtAjar))) return false;

    CalendarSummary result;
    calendar->name = QStringLiteral("Jadwal Kuliah ") + choice.caption() + QLatin1Char(' ')
        + termText.trimmed();
    calendar->timeZone = timeZone;
    calendar->events
        = eventsFrom(query, dates, holidays, term.ThnAjar, term.SmtAjar, &result.leftOut);
    result.events = calendar->events.size();
    if (summary) *summary = result;
    return true;
}

QString resultMessage(const CalendarChoice &choice, const QString &termText,
    const CalendarSummary &summary, const QString &path)
{
    // An empty calendar still reports where the file was saved; otherwise the number of events is
    // given.
    QString text = summary.events == 0
        ? QStringLiteral(
            "Tidak ada kelas untuk %1 pada semester %2.\r\nKalender kosong disimpan di %3.")
              .arg(choice.caption(), termText.trimmed(), path)
        : QStringLiteral("Kalender %1 semester %2 berisi %3 kelas dan disimpan di %4.")
              .arg(choice.caption(), termText.trimmed())
              .arg(summary.events)
              .arg(path);
    // Classes left out are listed by code after the main sentence.
    if (!summary.leftOut.isEmpty())
        text += QStringLiteral(
            "\r\n%1 kelas tanpa hari atau jam kuliah yang lengkap tidak dimasukkan: %2")
                    .arg(summary.leftOut.size())
                    .arg(summary.leftOut.join(QStringLiteral(", ")));
    return text;
}

} // namespace calendarexport

} // namespace kidora
