#pragma once

#include "db/Statement.h"

#include <QHash>
#include <QStringList>
#include <QVector>

namespace kidora {

class QueryDataSet;
class TdmData;
struct TermContext;

// A room's week in the current term, as the room timetable grids show it:
// one column per day (HARINAMA, KODEHR order), one row per period
// (HARIJAMTDET, JAMKE order). Coordinates follow the editor's addressing: day
// code d is column d, period p is row p; row 0 and column 0 are the headers.
// Everything here is plain data computed from data-set rows, so the layout is
// tested without widgets.

// One period row of the header: its start and end time.
struct RoomPeriod
{
    QString jam1;
    QString jam2;
    int number = 0; // JAMKE; 0 when not known (the period is its row)
};

struct RoomHeader
{
    QStringList days; // NAMAHR
    QStringList dayCodes; // KODEHR of each day; empty when not known
    QVector<RoomPeriod> periods; // JAM1 / JAM2 of each period

    // Whether a class's day code is one of the header's days.
    bool hasDay(const QString &kodeHr) const;
    // The period of a period number (JAMKE), or null.
    const RoomPeriod *period(int number) const;

    int columnCount() const { return days.size() + 1; }
    int rowCount() const { return periods.size() + 1; }
    bool isEmpty() const { return days.isEmpty() || periods.isEmpty(); }
    bool contains(int row, int column) const;
    // What an empty cell shows: the period's "JAM1 - JAM2" in day columns 1 to
    // 7; nothing beyond the seventh day column or outside the header.
    QString defaultText(int row, int column) const;
    // Period rows 7 and 14 of every day, and row 6 of day column 5, are written
    // in red (the times there, and a class that starts there).
    static bool isMarked(int row, int column);
};

// A class drawn in the grid: one cell over its periods.
struct RoomCell
{
    int row = 0; // first period (JAM1)
    int column = 0; // day (KODEHR)
    int span = 1; // periods covered (JMLJAM, cut at the last period row)
    QStringList lines; // the cell text, line by line
    QString key; // KODEPST;KODEMK;KODEDSN;room;KODEHR;JAM1;JAM2
    QString kodeKls; // the class code, when the statement gave it
    bool red = false; // the first cell is a marked cell

    // The lines joined with CR LF, the editor's line break.
    QString text() const { return lines.join(QStringLiteral("\r\n")); }
    // The class row's GRDKEY: the class key without its separators.
    QString gridKey() const { return QString(key).remove(QLatin1Char(';')); }
    bool covers(int r, int c) const { return c == column && r >= row && r < row + span; }
};

struct RoomWeek
{
    QString kodeRuang;
    QVector<RoomCell> cells; // by day, then by first period

    // The class covering a cell, or null for a plain period cell.
    const RoomCell *cellAt(int row, int column) const;
};

// One room of the rooms page's refresh list.
struct RoomListEntry
{
    QString kodeFak;
    QString kodeRuang;
};

namespace roomtimetable {

inline constexpr int kRoomsPerSubPage = 50;

// ---- statements (values bound, server dialect) -------------------------------
Statement daysStatement();
Statement periodsStatement();
// The classes of the term in one room (the class-page grid).
Statement roomClassesStatement(const QString &kodeRuang, const TermContext &c);
// The rooms of the refresh: the user's faculty and the rooms shared by all
// faculties; every room for the whole institution. Both room sets.
Statement roomListStatement(const QString &group, const TermContext &c);
// The classes of the term in every room of that list, in one statement,
// ordered by room so that they can be dealt out to the grids.
Statement listedRoomsClassesStatement(const QString &group, const TermContext &c);

// ---- layout --------------------------------------------------------------------
RoomHeader headerFrom(const QueryDataSet &days, const QueryDataSet &periods);
// The classes of a result in the week's grid, in result order. A class over
// cells already taken replaces the class that starts on the same cell and
// cuts short one that started above it; a class whose day or first period
// lies outside the header is not drawn. An empty room code draws nothing.
RoomWeek weekFrom(const QueryDataSet &rows, const RoomHeader &header, const QString &kodeRuang);
// Deals the rows of listedRoomsClassesStatement out to the listed rooms.
QHash<QString, RoomWeek> weeksFrom(
    const QueryDataSet &rows, const RoomHeader &header, const QVector<RoomListEntry> &rooms);

// ---- names and places on the rooms page ------------------------------------------
// "D_01_4B_03" for faculty D and room "01.4B 03": boxes are "Grp" + key, grids
// "Grid" + key.
QString roomKey(const QString &kodeFak, const QString &kodeRuang);
int subPageOf(int ordinal); // 1 for rooms 1..50, 2 for 51..100, ...
int positionOnSubPage(int ordinal); // 1..50
QString subPageCaption(int subPage); // "1-50", "51-100", ...
QString boxCaption(int ordinal, const QString &kodeRuang);
QString refreshStatus(const QString &kodeRuang);
// An empty period's text ("07.00 - 07.50") is 13 characters long.
bool isPeriodText(const QString &text);

// ---- reading through the data module (OpenSQL: failures are reported) -------------
bool loadHeader(TdmData &dm, RoomHeader *header);
// An empty room code gives an empty week without a statement.
bool loadRoom(TdmData &dm, const RoomHeader &header, const QString &kodeRuang, RoomWeek *week);
bool loadRoomList(TdmData &dm, const QString &group, QVector<RoomListEntry> *rooms);
bool loadListedRooms(TdmData &dm, const QString &group, const RoomHeader &header,
    const QVector<RoomListEntry> &rooms, QHash<QString, RoomWeek> *weeks);

// Moves the class data set to the class of a grid cell: by KODEKLS when the
// cell has it, else by GRDKEY (whole value, case-sensitive). False and no move
// when no row matches or both are empty.
bool locateClass(QueryDataSet &qryKelas, const QString &kodeKls, const QString &gridKey);

} // namespace roomtimetable

} // namespace kidora
