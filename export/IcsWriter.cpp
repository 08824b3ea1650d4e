#include "export/IcsWriter.h"

#include "core/SafeFileWriter.h"

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

namespace kidora {

namespace {

struct ComponentFree
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

icaltimezone *zoneNamed(const QString &name)
{
    if (name.trimmed().isEmpty()) return nullptr;
    // A libical error must come back as a null zone, never end the program.
    icalerror_set_errors_are_fatal(0);
    return icaltimezone_get_builtin_timezone(name.trimmed().toUtf8().constData());
}

// A wall-clock time without a zone of its own; the TZID parameter names it.
icaltimetype localTime(const QDate &date, const QTime &time)
{
    icaltimetype t = icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.hour = time.hour();
    t.minute = time.minute();
    t.second = time.second();
    t.is_date = 0;
    return t;
}

icalproperty *withZone(icalproperty *property, const QByteArray &tzid)
{
    icalproperty_add_parameter(property, icalparameter_new_tzid(tzid.constData()));
    return property;
}

// Text as the standard lets a TEXT value hold it: line breaks (CR LF, CR or
// LF) become one LF, which libical writes as "\\n"; tab stays; every other
// control character (U+0000..U+001F, U+007F) is dropped.
QString calendarText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == u'\r') {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else if (u == u'\n' || u == u'\t' || (u >= 0x20 && u != 0x7F)) {
            out += text.at(i);
        }
    }
    return out;
}

// The calendar's name as a TEXT value: libical escapes the backslash and the
// line break of an X- property but leaves ";" and "," as they are, which
// calendar programs then read as separators. The line is escaped here and
// folded at 75 octets (never inside a UTF-8 sequence), as libical folds its own.
QByteArray calendarNameLine(const QString &name)
{
    QString escaped;
    for (const QChar c : calendarText(name)) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(','))
            escaped += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else
            escaped += c;
    }
    const QByteArray line = "X-WR-CALNAME:" + escaped.toUtf8();
    QByteArray folded;
    int used = 0;
    for (qsizetype i = 0; i < line.size();) {
        qsizetype length = 1; // the octets of this character
        while (i + length < line.size() && (uchar(line.at(i + length)) & 0xC0) == 0x80)
            ++length;
        if (used + length > 75) {
            folded += "\r\n ";
            used = 1;
        }
        folded += line.mid(i, length);
        used += int(length);
        i += length;
    }
    return folded + "\r\n";
}

// Stands for the calendar's name while libical writes the calendar.
constexpr char kNamePlaceholder[] = "KIDORA-CALENDAR-NAME";

icalproperty *xProperty(const char *name, const QString &value)
{
    icalproperty *p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    return p;
}

// The zone's VTIMEZONE under the plain zone name, so that calendar programs
// match it to their own zone data.
icalcomponent *timeZoneComponent(icaltimezone *zone, const QByteArray &tzid)
{
    icalcomponent *vtimezone = icalcomponent_new_clone(icaltimezone_get_component(zone));
    icalproperty *id = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
    if (id)
        icalproperty_set_tzid(id, tzid.constData());
    else
        icalcomponent_add_property(vtimezone, icalproperty_new_tzid(tzid.constData()));
    return vtimezone;
}

icalcomponent *eventComponent(
    const CalendarEvent &e, icaltimezone *zone, const QByteArray &tzid, const icaltimetype &stamp)
{
    icalcomponent *event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(e.uid.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(
        event, withZone(icalproperty_new_dtstart(localTime(e.firstDate, e.start)), tzid));
    icalcomponent_add_property(
        event, withZone(icalproperty_new_dtend(localTime(e.firstDate, e.end)), tzid));

    // UNTIL is the last meeting's start in UTC, as the standard asks when
    // DTSTART carries a time zone.
    icaltimetype until = localTime(e.lastDate, e.start);
    icaltimezone *utc = icaltimezone_get_utc_timezone();
    icaltimezone_convert_time(&until, zone, utc);
    until = icaltime_set_timezone(&until, utc);
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.freq = ICAL_WEEKLY_RECURRENCE;
    rule.until = until;
    icalcomponent_add_property(event, icalproperty_new_rrule(rule));
    for (const QDate &day : e.skipped)
        icalcomponent_add_property(
            event, withZone(icalproperty_new_exdate(localTime(day, e.start)), tzid));

    icalcomponent_add_property(
        event, icalproperty_new_summary(calendarText(e.summary).toUtf8().constData()));
    const QString location = calendarText(e.location);
    if (!location.isEmpty())
        icalcomponent_add_property(event, icalproperty_new_location(location.toUtf8().constData()));
    const QString description = calendarText(e.description);
    if (!description.isEmpty())
        icalcomponent_add_property(
            event, icalproperty_new_description(description.toUtf8().constData()));
    return event;
}

} // namespace

bool IcsWriter::isKnownTimeZone(const QString &zone)
{
    return zoneNamed(zone) != nullptr;
}

QByteArray IcsWriter::toIcs(const CalendarDocument &calendar, QString *error)
{
    icaltimezone *zone = zoneNamed(calendar.timeZone);
    if (!zone) {
        if (error)
            *error = QStringLiteral("Zona waktu \"%1\" tidak dikenal.").arg(calendar.timeZone);
        return QByteArray();
    }
    const QByteArray tzid = calendar.timeZone.trimmed().toUtf8();
    const QDateTime now
        = calendar.stamp.isValid() ? calendar.stamp : QDateTime::currentDateTimeUtc();
    const icaltimetype stamp = icaltime_from_timet_with_zone(
        time_t(now.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());

    Component root(icalcomponent_new_vcalendar());
    icalcomponent *cal = root.get();
    icalcomponent_add_property(cal, icalproperty_new_prodid("-//Kidora//Kalender Kuliah//ID"));
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(cal, icalproperty_new_method(ICAL_METHOD_PUBLISH));
    if (!calendar.name.isEmpty())
        icalcomponent_add_property(
            cal, xProperty("X-WR-CALNAME", QString::fromLatin1(kNamePlaceholder)));
    icalcomponent_add_property(cal, xProperty("X-WR-TIMEZONE", calendar.timeZone.trimmed()));
    // The zone comes first and always: an empty calendar stays valid, since
    // the standard asks for at least one component.
    icalcomponent_add_component(cal, timeZoneComponent(zone, tzid));
    for (const CalendarEvent &e : calendar.events)
        icalcomponent_add_component(cal, eventComponent(e, zone, tzid, stamp));

    char *text = icalcomponent_as_ical_string_r(cal);
    if (!text) {
        if (error)
            *error = QStringLiteral("Kalender tidak dapat disusun: %1")
                         .arg(QString::fromUtf8(icalerror_strerror(icalerrno)));
        return QByteArray();
    }
    QByteArray out(text);
    std::free(text);
    if (!calendar.name.isEmpty())
        out.replace(QByteArray("X-WR-CALNAME:") + kNamePlaceholder + "\r\n",
            calendarNameLine(calendar.name));
    return out;
}

bool IcsWriter::writeFile(const CalendarDocument &calendar, const QString &path, QString *error)
{
    const QByteArray text = toIcs(calendar, error);
    if (text.isEmpty()) return false;
    const FileWriteResult written = SafeFileWriter::write(path, text);
    if (!written.ok() && error) *error = written.message;
    return written.ok();
}

} // namespace kidora
