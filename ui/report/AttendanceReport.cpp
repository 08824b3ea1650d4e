/*
 * Loads the attendance template hadir.fr3 from the given folder into the report engine, binds the
 * participant rows and the heading fields as named variables, and prepares the pages. A template
 * that fails to load stops everything, with the engine's error shown when a prompter is given.
 */
#include "ui/report/AttendanceReport.h"

#include "core/AppGlobals.h"
#include "core/Prompter.h"
#include "report/ReportEngine.h"
#include "ui/report/DataSetRows.h"

#include <QDir>

namespace kidora {

QString attendanceStatus(bool final)
{
    // Status text printed on the list: final gives "TETAP", provisional "SEMENTARA".
    return final ? QStringLiteral("TETAP") : QStringLiteral("SEMENTARA");
}

bool prepareAttendanceList(report::ReportEngine &engine, const QString &templateDir,
    const QueryDataSet &participants, const AttendanceHeading &heading, Prompter *prompter)
{
    if (!engine.loadFromFile(QDir(templateDir).filePath(QStringLiteral("hadir.fr3")))) {
        if (prompter) prompter->error(engine.lastError());
        return false;
    }
    // rows only lives until this function returns, so the engine must not keep it.
    const DataSetRows rows(participants);
    engine.setDataSet(QStringLiteral("frdsPeserta"), &rows);
    engine.setVariable(QStringLiteral("UNIV"), Univ().Nama);
    engine.setVariable(QStringLiteral("STATUS"), attendanceStatus(heading.final));
    engine.setVariable(QStringLiteral("TERM"), heading.term);
    engine.setVariable(QStringLiteral("KODE"), heading.kodeKls);
    engine.setVariable(QStringLiteral("KELAS"), heading.className);
    engine.setVariable(QStringLiteral("MATAKULIAH"), heading.course);
    engine.setVariable(QStringLiteral("PRODI"), heading.programme);
    engine.setVariable(QStringLiteral("DOSEN"), heading.lecturer);
    engine.setVariable(QStringLiteral("JADWAL"), heading.schedule);
    // The engine reads the rows while preparing only; the pages keep their text.
    const bool prepared = engine.prepare();
    // Detached right after preparing, before rows goes out of scope, whatever prepare returned.
    engine.setDataSet(QStringLiteral("frdsPeserta"), nullptr);
    return prepared;
}

} // namespace kidora
