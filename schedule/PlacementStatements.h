#pragma once

#include "db/Statement.h"
#include "schedule/TermContext.h"

#include <QString>
#include <QStringList>

namespace kidora {

// The statements of the "Peserta" page. A student's place in a class is the
// KODEKLS of the enrolment row (LATIHAN.dbo.SM06_STUDENT_COURSE); these are
// the only statements of the editor that write it. Every value is bound.
namespace placement {

// The class the student lists are read for.
struct PlacementClass
{
    QString kodeKls;
    QString kodePst;
    QString kodeMk;
    QString namaKelas;
    int maxStudents = 0; // JMLMHS; 0 or less: no maximum
    bool isValid() const { return !kodeKls.isEmpty(); }
};

// The term's classes in the user's scope, as the Reports page lists them, with
// the class code, the maximum (JMLMHS) and the number of students placed in
// each class (JMLTEMPAT).
Statement classList(const QString &group, const TermContext &c);

// Students placed in the class (qryKelasPes), by admission year, then number.
Statement participants(const QString &kodeKls);

// Students of the class's course in the term who are in no class of the term
// and curriculum (qryKelasMhs): enrolments whose programme maps to the class's
// programme (ZOB_FJP.KODEPSTB) and whose KODEKLS is empty or names no class
// of ThnAjar, SmtAjar and ThnKur. Same order as the participants.
Statement freeStudents(const PlacementClass &k, const TermContext &c);

// The moves name the students they move: the numbers of the list as the
// user saw it, bound one by one. No more than this many go into one statement
// (the server takes at most 2,100 values in one request); a longer list is
// moved in several statements inside one transaction.
constexpr int kStudentsPerStatement = 1000;

// Puts the listed students' free enrolments of the course into the class. The
// condition of the free list is part of the update, so a student placed
// meanwhile by another workstation stays where he is, and one freed meanwhile
// but never shown is not taken. An empty list matches nobody.
Statement assign(const PlacementClass &k, const TermContext &c, const QStringList &nims);

// Takes the listed students' enrolments of the term and course out of the
// class. Only rows still in this class change; an empty list matches nobody.
Statement release(const PlacementClass &k, const TermContext &c, const QStringList &nims);

// How many of the listed students "<" or "<<" would put into the class are
// still free (the rows assign() changes, column JML).
Statement movableCount(const PlacementClass &k, const TermContext &c, const QStringList &nims);

// How many of the listed students "<" or "<<" would put into the class (the
// free list's condition) are placed in another class of the term that meets
// on the class's day with overlapping periods (column JML).
Statement clashingStudents(const PlacementClass &k, const TermContext &c, const QStringList &nims);

// How many enrolments name the class now (column JML).
Statement placedCount(const QString &kodeKls);

} // namespace placement
} // namespace kidora
