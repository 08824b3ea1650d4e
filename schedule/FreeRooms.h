#pragma once

#include "schedule/ClassRow.h"

#include <QString>
#include <QVector>

namespace kidora {

class Database;
class QueryDataSet;
struct TermContext;

// Rooms still free for a class's day and periods: the active rooms of the
// list the user may choose from (the "Ruang" lookup: the current room set,
// the user's faculty and the shared rooms) that no other class of the term
// uses then and that seat the class's participants (JMLMHS against the
// capacity; every free room when no number is given), the best fit first.
struct FreeRoom
{
    QString code, name, building, floor;
    int capacity = 0;
};

// One statement reads the rooms in use at the slot. Nothing is offered while
// the day or periods are missing. A failing statement is reported and
// logged; *ok is then false and the list empty.
QVector<FreeRoom> findFreeRooms(Database &db, const QueryDataSet &rooms, const TermContext &term,
    const ClassRow &row, bool *ok = nullptr);

} // namespace kidora
