#pragma once

#include "schedule/ClassRow.h"

#include <QString>
#include <QVector>

namespace kidora {

class Database;
struct TermContext;

// The conflicts of a class as typed so far, for the panel beside the form:
// the stored classes of the term that share its day and periods and its
// room, one of its four lecturers (in any of their slots) or its student
// group. The store's own checks are unchanged; this only shows early what
// they will find.
struct ClassConflict
{
    QString kind; // "Ruang", "Dosen 1".."Dosen 4", "Rombel"
    QString code; // the other class
    QString text; // one line: kind, other class, its course, class name and periods
};

// One statement for every kind whose values are typed. Nothing is asked
// while the day or the periods are missing. A failing statement is reported
// and logged through the statement helpers; *ok is then false.
QVector<ClassConflict> findClassConflicts(
    Database &db, const TermContext &term, const ClassRow &row, bool *ok = nullptr);

// What the panel shows when the list is empty.
QString noConflictText();

} // namespace kidora
