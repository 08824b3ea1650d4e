#pragma once

#include "db/Statement.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace kidora {

class Database;

// Students in two places at once: a student placed (SM06_STUDENT_COURSE.KODEKLS)
// in two classes of a term that meet on the same day with overlapping periods.
// The whole-term list is the kind Student of TermClashes; here are the reads
// around it: the students a listed pair shares, what a class moved to another
// day or periods would do to its students, and what a placement would do.
namespace studentclash {

struct Student
{
    QString nim;
    QString name;
    QString programme; // code
    QString programmeName;
};

// The students placed in both classes, by number.
Statement sharedStudentsStatement(const QString &codeA, const QString &codeB);
// Runs it; false (reported and logged) when the read failed.
bool sharedStudents(
    Database &db, const QString &codeA, const QString &codeB, QVector<Student> *students);
// "2401001  Ahmad Fauzan  (D0101 Pendidikan Matematika)"
QString studentLine(const Student &s);

// The slot a class would take.
struct Slot
{
    QString kodeKls; // the class itself, never counted against itself
    QString thnAjar, smtAjar;
    QString kodeHr, jam1, jam2;
};

// What the students of a class would meet at a slot: the other classes of the
// term, overlapping it, in which its students are placed.
struct Outcome
{
    int students = 0; // distinct students
    QStringList classes; // "2410000023 FI201 (B)", by class code
    bool any() const { return students > 0; }
    // The enrolment placements behind it ("NIM|KODEKLS"): a store goes ahead
    // only when nothing outside what the user accepted turned up.
    QStringList placements;
    bool coveredBy(const Outcome &accepted) const;
};

// One row per (student, other class) for the students placed in the class.
Statement classSlotStatement(const Slot &slot);
// Runs it; false (reported and logged) when the read failed.
bool outcomeOfSlot(Database &db, const Slot &slot, Outcome *outcome);

// The store's question: count and the first three other classes.
QString storeQuestion(const Outcome &outcome);

} // namespace studentclash
} // namespace kidora
