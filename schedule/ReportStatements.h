#pragma once

#include "db/Statement.h"
#include "schedule/TermContext.h"

#include <QString>
#include <QVector>

namespace kidora::reports {

// The printed reports of the "Laporan" menu: what each prints and over which scope.
enum class ReportKind { ClassTimetable, LecturerTimetable, RoomTimetable, TeachingLoad };
enum class ReportScope { Programme, Faculty, All };

struct ReportAction
{
    const char *objectName; // "actRptKidoPst", ...
    const char *caption; // the menu text
    ReportKind kind;
    ReportScope scope;
    const char *templateFile; // "r1.fr3" ... "r4.fr3", in the program folder
};

// The twelve reports in menu order (class, lecturer, room timetables, teaching loads).
const QVector<ReportAction> &reportActions();
const ReportAction *findReportAction(const QString &objectName);

// The lecturers who teach, as first or second lecturer, in the user's
// programme (faculty for a faculty user, everywhere for the whole
// institution) in the context's term, whatever the curriculum. A sub-select
// to be placed inside IN (...); the term and scope values are bound.
Statement lecturerList(const QString &group, const TermContext &context);

// The scope clause of a report: the user's programme, faculty, or nothing.
Statement scopeFilter(ReportScope scope, const QString &group, const TermContext &context);

// The statement of a timetable report (V_KELAS or V_KELASDOSEN) for the term
// of the context and the curriculum chosen, with the lecturer condition of the
// faculty and all scopes and the report's order.
Statement timetableStatement(const ReportAction &action, const QString &group,
    const TermContext &context, const QString &curriculum);

// The teaching load per lecturer: classes, courses and credit hours shared
// among a class's lecturers, over the four lecturer slots; lecturers without a
// row in the teacher table drop out.
Statement teachingLoadStatement(
    ReportScope scope, const QString &group, const TermContext &context, const QString &curriculum);

} // namespace kidora::reports
