#pragma once

#include "schedule/TermClashes.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace kidora {

struct Session;
class TdmData;

// Rolling a term's timetable forward ("Salin Jadwal"): the classes of a
// source term are copied into a target term in one go, as the next intake's
// classes, and staff then correct the differences.
//
// Which classes: those of the source term in the user's own scope (the
// login's faculty or programme, general courses only for the coordinators),
// narrowed to a faculty or a programme when asked, of the curricula the edit
// rule opens (or of the one chosen). A class the target term already has
// (same programme, concentration, course, curriculum, class name and intake
// year) is skipped, and a class repeated in the source term is copied once.
// The concentration is part of the key: two concentrations of a programme
// may each have their class "A" of a course.
//
// What goes with a copy: a room only when it is an active room of the target
// term's room set, lecturers only while they are active, each kept only when
// asked; the intake year moves on by the academic years between the terms
// unless kept; the shared programmes (KELASPST) go with their class. The
// codes are numbered in one go from the target term's next number.
//
// Every step is a set-based statement, so the number of statements does not
// grow with the number of classes; the write runs in one transaction under
// the store lock, with one history row of kind "SALIN" per copy naming its
// source class, all of one batch (KELASHIST.KELOMPOK) that is undone as one.
struct RollForwardPlan
{
    QString fromYear, fromSemester; // "2025/2026", "1"
    QString toYear, toSemester; // "2026/2027", "1"
    QString faculty; // narrows to one faculty (empty: the whole scope)
    QString programme; // narrows to one programme (empty: the whole scope)
    QString curriculum; // one curriculum year (empty: the classes' own)
    bool keepLecturers = true;
    bool keepRooms = true;
    bool keepSlots = true; // day and periods
    bool keepIntake = false;

    // Academic years between the terms (the intake year's shift).
    int yearShift() const;
};

// What a roll-forward copies (the preview) or copied (the write).
struct RollForwardSummary
{
    int copied = 0;
    int duplicates = 0; // already in the target term: skipped
    int roomsDropped = 0; // room of another room set, or inactive: copied without one
    int withoutLecturer = 0; // copies that lost at least one lecturer
    QStringList inactiveLecturers; // "1234 - Name", copied without them
    QString firstCode, lastCode; // the codes the copies take
    QVector<TermClash> clashes; // clashes of the copies in the target term
    int clashesOf(TermClashKind kind) const;
    // The summary in words, for the dialog and the command-line tool.
    QString text(const RollForwardPlan &plan) const;
};

// "2026/2027-1" gives "2025/2026-1": the same semester a year before.
QString previousYearTerm(const QString &termText);
// Splits "2025/2026-1" into the plan's year and semester; false when malformed.
bool takeTerm(const QString &termText, QString *year, QString *semester);
// "2025/2026-1".
QString termTextOf(const QString &year, const QString &semester);

// Why the user may not roll the plan forward (a read-only user, a closed
// target term, the same term twice, no curriculum the edit rule opens); empty
// when allowed. Asked again below every write, whatever the widgets showed.
QString rollForwardRefusal(const Session &session, const RollForwardPlan &plan);

// Computes the preview: the copies are made inside a transaction that is
// always rolled back, so the clashes are those "Cek Bentrok" finds on the
// result, through its own statements, and nothing is kept. False when refused
// or a statement failed (told to the user and logged).
bool previewRollForward(TdmData &dm, const RollForwardPlan &plan, RollForwardSummary *summary);

// Writes the copies, their shared programmes and their history rows in one
// transaction under the store lock; *batch names the batch. A failure writes
// nothing and is told and logged. False when refused or failed.
bool rollForward(
    TdmData &dm, const RollForwardPlan &plan, RollForwardSummary *summary, QString *batch);

} // namespace kidora
