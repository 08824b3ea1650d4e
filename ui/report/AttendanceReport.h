#pragma once

#include <QString>

namespace kidora {

class Prompter;
class QueryDataSet;

namespace report {
class ReportEngine;
}

// What the attendance list prints above its rows.
struct AttendanceHeading
{
    QString kodeKls;
    QString className;
    QString course;
    QString programme;
    QString lecturer;
    QString schedule; // day, periods and room
    QString term;
    bool final = false; // "Tetap"; otherwise provisional ("Sementara")
};

// The attendance list of one class ("Daftar Hadir", template hadir.fr3 in
// templateDir): one row per participant (NIM, NAMAMHS, THNMASUK of the given
// list) with a signature box for each meeting. A template that cannot be read
// is told through the prompter. Widget-free; the caller shows or prints the
// prepared pages.
bool prepareAttendanceList(report::ReportEngine &engine, const QString &templateDir,
    const QueryDataSet &participants, const AttendanceHeading &heading, Prompter *prompter);

// The text the title carries for the two kinds of list.
QString attendanceStatus(bool final);

} // namespace kidora
