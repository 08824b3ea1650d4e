#pragma once

#include "db/Statement.h"
#include "schedule/ClassRow.h"

#include <QString>

namespace kidora {

// Pieces shared by the conflict panel and the free room and slot finders:
// which of a class's typed values take part, and the periods it spans.

// Start and end period of a row as numbers; false when either is missing or
// not a number, or the end comes before the start.
bool periodsOf(const ClassRow &row, int *first, int *last);

// The class's length in periods: the typed range, else JMLJAM; 0 when unknown.
int lengthOf(const ClassRow &row);

// The row's lecturers of slots 1 to 4 that are filled, in slot order with
// the slot number ("KODEDSN" is slot 1).
QVector<QPair<int, QString>> lecturersOf(const ClassRow &row);

// The student group of a row is complete when its programme is filled (an
// empty programme clashes with nothing, as in the store's check).
bool hasGroup(const ClassRow &row);

// The row's own class code, never null: a new class has none, and "<> NULL"
// would leave out every stored class.
QString ownCode(const ClassRow &row);

// Binds a value under the next free name and returns its placeholder (":V3"),
// for statements built from parts whose count depends on what is typed.
QString param(Statement &s, const QVariant &value);

// The conditions on a stored class k that tie it to a row, each in
// parentheses with its values bound in text order: the same room; the
// lecturer in any of k's four slots; the same student group, column by column.
QString roomCondition(Statement &s, const ClassRow &row);
QString lecturerCondition(Statement &s, const QString &lecturer);
QString groupCondition(Statement &s, const ClassRow &row);

// " AND CAST(k.JAM1 AS SMALLINT) <= :Vn AND :Vm <= CAST(k.JAM2 AS SMALLINT)":
// the stored class overlaps the periods first..last.
void appendOverlap(Statement &s, int first, int last);

} // namespace kidora
