#pragma once

#include "core/CalendarEvent.h"

#include <QByteArray>
#include <QString>

namespace kidora {

// Writes a calendar as an iCalendar file (RFC 5545) through libical: the
// time zone's VTIMEZONE, then one weekly recurring VEVENT per class with its
// holidays as EXDATE. libical escapes the texts, folds lines at 75 octets and
// ends them with CR LF; control characters a calendar text cannot hold are
// dropped first. The file goes through the safe file writer.
class IcsWriter
{
public:
    // True when libical knows the zone (its built-in or the system's zone data).
    static bool isKnownTimeZone(const QString &zone);
    // The calendar's text; empty with *error set when the zone is unknown or
    // libical refuses a value.
    static QByteArray toIcs(const CalendarDocument &calendar, QString *error = nullptr);
    // Writes the file in one go (a half-written file never replaces an old one);
    // false with words for the user in *error.
    static bool writeFile(
        const CalendarDocument &calendar, const QString &path, QString *error = nullptr);
};

} // namespace kidora
