/*
 * Runs the calendar export from the editor. runCalendarExport asks for a choice and a file name;
 * writeCalendarFile then checks the time zone setting, loads the term's classes through
 * calendarexport::loadCalendar, writes them with IcsWriter and reports the outcome through the
 * prompter.
 */
#include "ui/CalendarExport.h"

#include "core/Prompter.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "export/IcsWriter.h"
#include "schedule/CalendarSelection.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "ui/CalendarExportDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace kidora {

bool writeCalendarFile(TdmData &dm, const CalendarChoice &choice, const QString &termText,
    const QString &path, Prompter &prompter)
{
    const QString zone = calendarexport::timeZoneSetting(dm);
    // The zone is checked before any class is read, so an unknown setting stops the export without
    // the file being written.
    if (!IcsWriter::isKnownTimeZone(zone)) {
        prompter.error(QStringLiteral("Zona waktu \"%1\" tidak dikenal.").arg(zone));
        return false;
    }
    CalendarDocument calendar;
    CalendarSummary summary;
    if (!calendarexport::loadCalendar(dm, choice, termText, zone, &calendar, &summary))
        return false;
    QString error;
    if (!IcsWriter::writeFile(calendar, path, &error)) {
        prompter.error(error);
        return false;
    }
    prompter.info(
        calendarexport::resultMessage(choice, termText, summary, QDir::toNativeSeparators(path)));
    return true;
}

void runCalendarExport(
    QWidget *parent, TdmData &dm, TdmLookUp &lookup, const QString &termText, const QString &thnKur)
{
    // A blank term stops here with a warning, before any list is opened.
    if (termText.trimmed().isEmpty()) {
        dm.database().prompter()->warning(QStringLiteral("Pilih Tahun-Smt terlebih dahulu."));
        return;
    }
    // The dialog's combos are bound to these lists, so they are opened first.
    for (QueryDataSet *list : { &lookup.qryDsn, &lookup.qryRuang, &lookup.qryPst })
        OpenList(*list);
    CalendarExportDialog dialog(dm, lookup, termText, thnKur, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    const CalendarChoice choice = dialog.choice();
    // Static, so the last folder saved to is proposed again within the same run; it starts at
    // Documents.
    static QString lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposed
        = QDir(lastFolder).filePath(calendarexport::proposedFileName(choice, termText));
    const QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Simpan Kalender"), proposed, QStringLiteral("iCalendar (*.ics)"));
    // An empty path means the save was cancelled, and lastFolder keeps its value.
    if (path.isEmpty()) return;
    lastFolder = QFileInfo(path).absolutePath();
    writeCalendarFile(dm, choice, termText, path, *dm.database().prompter());
}

} // namespace kidora
