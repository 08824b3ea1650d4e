#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVector>

namespace kidora {

// One weekly class meeting series as a calendar shows it. Times are wall-clock
// times of the calendar's time zone. Filled by the schedule layer, written by
// the calendar writer in export/.
struct CalendarEvent
{
    QString uid; // stable per class and term: a re-import updates the event
    QDate firstDate; // the first meeting
    QTime start;
    QTime end;
    QDate lastDate; // the series runs weekly up to and including this date
    QVector<QDate> skipped; // meetings left out (holidays), on the series' weekday
    QString summary;
    QString location;
    QString description; // lines separated by '\n'
};

// A whole calendar file: its name, its time zone (an IANA name such as
// "Asia/Jakarta") and its events.
struct CalendarDocument
{
    QString name;
    QString timeZone;
    QDateTime stamp; // DTSTAMP of every event; now when invalid
    QVector<CalendarEvent> events;
};

} // namespace kidora
