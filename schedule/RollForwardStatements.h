#pragma once

#include "db/Statement.h"
#include "schedule/RollForward.h"
#include "schedule/TermContext.h"

namespace kidora {

// The statements of a roll-forward, in the server's form. Each one reads or
// writes every class of the plan at once; the copies' codes are numbered in
// each statement by the source class's code, from `firstNumber`, so the
// copies, their shared programmes and their history rows agree.
struct RollForwardStatements
{
    RollForwardPlan plan;
    QString group; // the user's group: "ZOB", a faculty letter, a programme
    TermContext scope; // the user's faculty and programme (KodeFak, KodePst)
    bool generalCoursesOnly = false; // UMUMSAJA: only general courses
    bool withoutGeneralCourses = false; // general courses are the coordinators'
    QStringList curricula; // the curriculum years that may be copied
    int firstNumber = 1; // the target term's next class number
    QString user; // BUATUSER and USERID

    // Counts of the source classes: JML (in scope), JMLADA (already in the
    // target term or repeated), JMLTANPARUANG, JMLTANPADOSEN (copies that
    // lose a room or a lecturer).
    Statement summary() const;
    // The lecturers of the copies who are no longer active: KODEDSN, TEACHERNAME.
    Statement inactiveLecturers() const;
    Statement insertClasses() const;
    Statement insertShares() const;
    Statement insertHistory(
        const QString &batch, const QString &workstation, const QString &session) const;

    // The code of the n-th copy (n from 0).
    QString codeOf(int n) const;

private:
    // The source classes in scope, before duplicates are left out.
    Statement sourceClasses(const QString &from = QStringLiteral(" FROM KELAS s")) const;
    // The source classes that are copied: in scope, not repeated, not in the target yet.
    Statement copiedClasses(const QString &from = QStringLiteral(" FROM KELAS s")) const;
    // TRUE for a source class the target term already has (or one repeated
    // in the source term under a lower code).
    QString alreadyThere() const;
    QString intake() const;
    QString room() const;
    QString lecturer(const QString &column) const;
    QString slot(const QString &column) const;
    QString newCode() const;
    QString lostLecturer(const QString &column) const;
    void bindTerms(Statement &s) const;
};

} // namespace kidora
