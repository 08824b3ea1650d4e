/*
 * Reads a written calendar back through libical and checks its raw bytes with a python3 script, so
 * the writer's output is judged by code other than its own. ParsedCalendar owns the parsed tree.
 * The pointers that event() hands to propertyText and tzidOf stay valid only while that
 * ParsedCalendar lives. pythonLineCheck works on the bytes alone and returns text that the caller
 * compares with empty or "skip".
 */
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <libical/ical.h>

#include <memory>

namespace kidora::test {

// A calendar read back with libical's own parser.
struct ParsedCalendar
{
    struct Free
    {
        void operator()(icalcomponent *c) const { icalcomponent_free(c); }
    };
    // Frees the tree through Free and is null when libical could not parse the text at all.
    std::unique_ptr<icalcomponent, Free> root;

    explicit ParsedCalendar(const QByteArray &text)
        : root(icalparser_parse_string(text.constData()))
    { }
    // A parse can succeed and still give a component other than VCALENDAR, so the kind is checked
    // too.
    bool ok() const { return root && icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT; }

    int count(icalcomponent_kind kind) const
    {
        return ok() ? icalcomponent_count_components(root.get(), kind) : 0;
    }
    // Walks libical's own iterator inside root, which get_first resets, so no other walk over the
    // same root may be interleaved with it; gives null once index passes the last event.
    icalcomponent *event(int index = 0) const
    {
        icalcomponent *e = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT);
        for (int i = 0; e && i < index; ++i)
            e = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT);
        return e;
    }
};

inline QString propertyText(icalcomponent *c, icalproperty_kind kind)
{
    icalproperty *p = icalcomponent_get_first_property(c, kind);
    // Gives the value without its parameters: a zoned DTSTART reads "20240821T084000", and tzidOf
    // reports its TZID separately. Gives an empty string when the property is absent.
    return p ? QString::fromUtf8(icalvalue_as_ical_string(icalproperty_get_value(p))) : QString();
}

inline QString tzidOf(icalcomponent *c, icalproperty_kind kind)
{
    icalproperty *p = icalcomponent_get_first_property(c, kind);
    const char *tzid = p ? icalproperty_get_parameter_as_string(p, "TZID") : nullptr;
    return tzid ? QString::fromUtf8(tzid) : QString();
}

// Checks the raw lines with Python's standard library: CR LF endings only
// and no line longer than 75 octets. Empty when all is well, else the faults;
// "skip" when python3 is missing.
inline QString pythonLineCheck(const QByteArray &ics)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) return QStringLiteral("skip");
    const char *script = R"(
import sys
data = sys.stdin.buffer.read()
faults = []
if not data.endswith(b"\r\n"):
    faults.append("no CRLF at the end")
lines = data.split(b"\r\n")[:-1]
for n, line in enumerate(lines, 1):
    if b"\n" in line or b"\r" in line:
        faults.append("line %d: bare CR or LF" % n)
    if len(line) > 75:
        faults.append("line %d: %d octets" % (n, len(line)))
    if n > 1 and line.startswith(b" ") and len(lines[n - 2]) == 0:
        faults.append("line %d: continuation after an empty line" % n)
print("\n".join(faults))
)";
    QProcess p;
    p.start(python, { QStringLiteral("-c"), QString::fromLatin1(script) });
    p.write(ics);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("python3 failed: ") + QString::fromUtf8(p.readAllStandardError());
    // print always adds a newline, so trimmed() turns a fault-free run's lone "\n" into the empty
    // string that callers expect.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace kidora::test
