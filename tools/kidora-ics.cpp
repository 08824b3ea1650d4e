// kidora-ics: writes a term's classes of one lecturer, room or programme as an
// iCalendar file, for scripts that export a whole faculty.
//
//   kidora-ics [--db FILE | --settings FILE] --term 2024/2025-1
//              (--lecturer CODE | --room CODE | --programme CODE) --out FILE
//              [--curriculum YEAR]
//
// Without --db or --settings it reads the editor's kidora-db.ini beside the
// program. The database password comes only from the settings file or from
// KIDORA_DB_PASSWORD; it is never taken from the command line nor printed.

#include "core/DatabaseFileGuard.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/SafeFileWriter.h"
#include "db/Database.h"
#include "export/IcsWriter.h"
#include "schedule/CalendarSelection.h"
#include "schedule/DataModule.h"
#include "tools/ToolConnection.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

using namespace kidora;
using kidora::tools::err;
using kidora::tools::out;

namespace {

constexpr auto kUsage
    = "usage: kidora-ics [--db FILE | --settings FILE] --term 2024/2025-1\n"
      "                  (--lecturer CODE | --room CODE | --programme CODE) --out FILE\n"
      "                  [--curriculum YEAR]\n";

// What the command line asks for; `exitCode` is set when it cannot be used.
struct Request
{
    CalendarChoice choice;
    QString term;
    QString outFile;
    QString dbFile; // an embedded database named directly
    QString settingsFile; // else a settings file (empty: the one beside the program)
    int exitCode = 0;
};

Request readRequest(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a term's classes as an iCalendar file (.ics). The database "
                       "password is read from the settings file or KIDORA_DB_PASSWORD."));
    parser.addHelpOption();
    const QCommandLineOption dbOption(QStringLiteral("db"),
        QStringLiteral("Embedded (SQLite) database file."), QStringLiteral("file"));
    const QCommandLineOption settingsOption(QStringLiteral("settings"),
        QStringLiteral("Settings file in the form of kidora-db.ini (default: the one beside "
                       "the program)."),
        QStringLiteral("file"));
    const QCommandLineOption termOption(QStringLiteral("term"),
        QStringLiteral("Term, such as 2024/2025-1."), QStringLiteral("term"));
    const QCommandLineOption lecturerOption(
        QStringLiteral("lecturer"), QStringLiteral("Lecturer number."), QStringLiteral("code"));
    const QCommandLineOption roomOption(
        QStringLiteral("room"), QStringLiteral("Room code."), QStringLiteral("code"));
    const QCommandLineOption programmeOption(QStringLiteral("programme"),
        QStringLiteral("Programme code (its own classes and those shared with it)."),
        QStringLiteral("code"));
    const QCommandLineOption curriculumOption(QStringLiteral("curriculum"),
        QStringLiteral("Only classes of this curriculum year (default: every curriculum)."),
        QStringLiteral("year"));
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Calendar file to write."), QStringLiteral("file"));
    parser.addOptions({ dbOption, settingsOption, termOption, lecturerOption, roomOption,
        programmeOption, curriculumOption, outOption });
    parser.process(app);

    Request r;
    int chosen = 0;
    const std::pair<const QCommandLineOption *, CalendarScope> scopes[] = {
        { &lecturerOption, CalendarScope::Lecturer },
        { &roomOption, CalendarScope::Room },
        { &programmeOption, CalendarScope::Programme },
    };
    for (const auto &scope : scopes) {
        if (parser.isSet(*scope.first)) {
            ++chosen;
            r.choice.scope = scope.second;
            r.choice.code = parser.value(*scope.first).trimmed();
        }
    }
    r.choice.thnKur = parser.value(curriculumOption).trimmed();
    r.term = parser.value(termOption).trimmed();
    r.outFile = parser.value(outOption);
    r.dbFile = parser.value(dbOption);
    r.settingsFile = parser.value(settingsOption);
    const bool termOk
        = QRegularExpression(QStringLiteral("^\\d{4}/\\d{4}-[123]$")).match(r.term).hasMatch();
    if (chosen != 1 || r.choice.code.isEmpty() || !termOk || r.outFile.isEmpty()
        || (parser.isSet(dbOption) && parser.isSet(settingsOption))) {
        err() << kUsage;
        r.exitCode = 2;
    }
    return r;
}

// Reads the classes and writes the calendar file; answers the exit code.
int writeCalendar(Database &database, const Request &r)
{
    TdmData dm(database);
    const QString zone = calendarexport::timeZoneSetting(dm);
    if (!IcsWriter::isKnownTimeZone(zone)) {
        err() << "kidora-ics: Zona waktu \"" << zone << "\" tidak dikenal.\n";
        return 1;
    }
    CalendarDocument calendar;
    CalendarSummary summary;
    if (!calendarexport::loadCalendar(dm, r.choice, r.term, zone, &calendar, &summary)) return 1;
    QString error;
    if (!IcsWriter::writeFile(calendar, r.outFile, &error)) {
        err() << "kidora-ics: " << error << "\n";
        return 1;
    }
    out() << QString(calendarexport::resultMessage(r.choice, r.term, summary, r.outFile))
                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
          << "\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kidora-ics"));
    const Request request = readRequest(app);
    if (request.exitCode != 0) return request.exitCode;
    ConnectionSettings settings;
    if (!tools::connectionSettings(
            QStringLiteral("kidora-ics"), request.dbFile, request.settingsFile, &settings))
        return 1;
    // The calendar must never land on the database it is read from (the
    // writer refuses it too; here it is refused before anything is read).
    if (settings.backend == Backend::Sqlite
        && databasefiles::isDatabaseOrCompanion(request.outFile, settings.sqliteFile)) {
        err() << "kidora-ics: "
              << SafeFileWriter::messageFor(FileWriteResult::Step::Refused, request.outFile)
              << "\n";
        return 1;
    }

    tools::StderrPrompter prompter(QStringLiteral("kidora-ics"));
    Database database(settings, QStringLiteral("kidora-ics"));
    database.setPrompter(&prompter);
    QString error;
    if (!database.open(&error)) {
        // The driver's text names server and user, never the password.
        err() << "kidora-ics: Gagal koneksi ke Database. " << error << "\n";
        return 1;
    }
    return writeCalendar(database, request);
}
