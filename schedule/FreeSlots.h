#pragma once

#include "schedule/ClassRow.h"

#include <QString>
#include <QVector>

namespace kidora {

class Database;
class QueryDataSet;
struct TermContext;

// Day-and-period ranges of the class's length in which its room, each of its
// lecturers (in any slot of another class) and its student group are all
// free, on the days the user may use (the day lookup leaves out the blocked
// days), over the periods of the day (HARIJAMTDET).
struct FreeSlot
{
    QString day; // KODEHR
    QString dayName;
    int first = 0, last = 0;
};

// One statement reads the term's classes that share the room, a lecturer or
// the student group. Nothing is offered without a length or without any of
// room, lecturer and group. A failing statement is reported and logged; *ok
// is then false and the list empty.
QVector<FreeSlot> findFreeSlots(Database &db, const QueryDataSet &days, const QueryDataSet &periods,
    const TermContext &term, const ClassRow &row, bool *ok = nullptr);

} // namespace kidora
