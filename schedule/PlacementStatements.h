#pragma once

#include "db/Statement.h"
#include "schedule/TermContext.h"

#include <QString>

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

// Puts the free enrolments of the course into the class; with a student
// number only that student's. The condition of the free list is part of the
// update, so a student placed meanwhile by another workstation stays where
// he is.
Statement assign(const PlacementClass &k, const TermContext &c, const QString &nim = QString());

// Takes the class's enrolments of the term and course out of it; with a
// student number only that student's. Only rows still in this class change.
Statement release(const PlacementClass &k, const TermContext &c, const QString &nim = QString());

// How many of the students "<" or "<<" would put into the class (the free
// list's condition; with a student number only that student) are placed in
// another class of the term that meets on the class's day with overlapping
// periods (column JML).
Statement clashingStudents(
    const PlacementClass &k, const TermContext &c, const QString &nim = QString());

// How many enrolments name the class now (column JML).
Statement placedCount(const QString &kodeKls);

} // namespace placement
} // namespace kidora
