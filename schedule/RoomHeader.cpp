/*
 * Turns the HARINAMA and HARIJAMTDET rows into day names with their codes and periods with their
 * times, and answers lookups in which a row is a period and a column a day, both counted from 1.
 */
#include "schedule/RoomTimetable.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"

// The header of the room timetable: days and periods, read once, and the
// day codes and period numbers by which a class finds its place and times.

namespace kidora {

bool RoomHeader::contains(int row, int column) const
{
    return row >= 1 && row <= periods.size() && column >= 1 && column <= days.size();
}

// An empty code list accepts every day; the code is trimmed like the loaded codes.
bool RoomHeader::hasDay(const QString &kodeHr) const
{
    return dayCodes.isEmpty() || dayCodes.contains(kodeHr.trimmed());
}

// A period whose JAMKE read as 0 matches by position: with numbers 0, 0 and 3, period(2) returns
// the second by position and period(3) the third by number. The pointer points into periods.
const RoomPeriod *RoomHeader::period(int number) const
{
    for (int i = 0; i < periods.size(); ++i) {
        const RoomPeriod &p = periods.at(i);
        if (p.number == number || (p.number == 0 && i + 1 == number)) return &p;
    }
    return nullptr;
}

QString RoomHeader::defaultText(int row, int column) const
{
    // Columns past 7 and cells outside the header give no text.
    if (!contains(row, column) || column > 7) return QString();
    const RoomPeriod &period = periods.at(row - 1);
    return period.jam1 + QStringLiteral(" - ") + period.jam2;
}

bool RoomHeader::isMarked(int row, int column)
{
    // Rows 7 and 14 are marked in every day column, row 6 only in column 5.
    return column >= 1 && (row == 7 || row == 14 || (row == 6 && column == 5));
}

const RoomCell *RoomWeek::cellAt(int row, int column) const
{
    for (const RoomCell &cell : cells)
        if (cell.covers(row, column)) return &cell;
    return nullptr;
}

namespace roomtimetable {

namespace {

QString textAt(const QueryDataSet &ds, int row, int column)
{
    // A negative field index gives empty text instead of a read.
    return column < 0 ? QString() : ds.valueAt(row, column).toString();
}

QStringList dayNames(const QueryDataSet &days)
{
    QStringList names;
    const int name = days.fieldIndex(QStringLiteral("NAMAHR"));
    for (int r = 0; r < days.rowCount(); ++r)
        names << textAt(days, r, name);
    return names;
}

QStringList dayCodes(const QueryDataSet &days)
{
    QStringList codes;
    const int code = days.fieldIndex(QStringLiteral("KODEHR"));
    for (int r = 0; r < days.rowCount(); ++r)
        codes << textAt(days, r, code).trimmed();
    return codes;
}

QVector<RoomPeriod> periodTimes(const QueryDataSet &periods)
{
    QVector<RoomPeriod> times;
    const int jam1 = periods.fieldIndex(QStringLiteral("JAM1"));
    const int jam2 = periods.fieldIndex(QStringLiteral("JAM2"));
    const int number = periods.fieldIndex(QStringLiteral("JAMKE"));
    for (int r = 0; r < periods.rowCount(); ++r)
        times.append({ textAt(periods, r, jam1), textAt(periods, r, jam2),
            textAt(periods, r, number).trimmed().toInt() });
    return times;
}

// Room codes as SQL Server compares them: case and trailing blanks do not count.
} // namespace

Statement daysStatement()
{
    // Names and codes come from the same ordered rows, so days and dayCodes share their index.
    return Statement(QStringLiteral("SELECT * FROM HARINAMA ORDER BY KODEHR"));
}

Statement periodsStatement()
{
    return Statement(QStringLiteral("SELECT * FROM HARIJAMTDET ORDER BY JAMKE "));
}

RoomHeader headerFrom(const QueryDataSet &days, const QueryDataSet &periods)
{
    RoomHeader header;
    header.days = dayNames(days);
    header.dayCodes = dayCodes(days);
    header.periods = periodTimes(periods);
    return header;
}

// *header is written only after both reads succeed; a failure leaves it untouched.
bool loadHeader(TdmData &dm, RoomHeader *header)
{
    // One scratch set serves both statements, so the days are taken over
    // before the periods replace them.
    if (!OpenSQL(dm.QueryGen, daysStatement())) return false;
    RoomHeader h;
    h.days = dayNames(dm.QueryGen);
    h.dayCodes = dayCodes(dm.QueryGen);
    if (!OpenSQL(dm.QueryGen, periodsStatement())) return false;
    h.periods = periodTimes(dm.QueryGen);
    *header = h;
    return true;
}

} // namespace roomtimetable

} // namespace kidora
