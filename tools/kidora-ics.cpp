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

#include "core/Paths.h"
#include "core/Prompter.h"
#include "db/Database.h"
#include "export/IcsWriter.h"
#include "schedule/CalendarSelection.h"
#include "schedule/DataModule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

using namespace kidora;

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Statement failures and refusals go to standard error; questions answer No.
class StderrPrompter final : public Prompter
{
public:
    void error(const QString &text, const QString &) override { say(text); }
    void warning(const QString &text) override { say(text); }
    void info(const QString &text) override { say(text); }
    bool ask(const QString &text) override
    {
        say(text);
        return false;
    }
    void clashReport(const QString &text) override { say(text); }
    Answer askYesNoCancel(const QString &text) override
    {
        say(text);
        return Answer::Cancel;
    }

private:
    static void say(const QString &text)
    {
        err() << "kidora-ics: "
              << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "\n"
              << Qt::flush;
    }
};

constexpr auto kUsage
    = "usage: kidora-ics [--db FILE | --settings FILE] --term 2024/2025-1\n"
      "                  (--lecturer CODE | --room CODE | --programme CODE) --out FILE\n"
      "                  [--curriculum YEAR]\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kidora-ics"));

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

    CalendarChoice choice;
    int chosen = 0;
    const std::pair<const QCommandLineOption *, CalendarScope> scopes[] = {
        { &lecturerOption, CalendarScope::Lecturer },
        { &roomOption, CalendarScope::Room },
        { &programmeOption, CalendarScope::Programme },
    };
    for (const auto &scope : scopes) {
        if (parser.isSet(*scope.first)) {
            ++chosen;
            choice.scope = scope.second;
            choice.code = parser.value(*scope.first).trimmed();
        }
    }
    choice.thnKur = parser.value(curriculumOption).trimmed();
    const QString term = parser.value(termOption).trimmed();
    const QString outFile = parser.value(outOption);
    const bool termOk
        = QRegularExpression(QStringLiteral("^\\d{4}/\\d{4}-[123]$")).match(term).hasMatch();
    if (chosen != 1 || choice.code.isEmpty() || !termOk || outFile.isEmpty()
        || (parser.isSet(dbOption) && parser.isSet(settingsOption))) {
        err() << kUsage;
        return 2;
    }

    ConnectionSettings settings;
    if (parser.isSet(dbOption)) {
        settings.backend = Backend::Sqlite;
        settings.sqliteFile = parser.value(dbOption);
        if (!QFileInfo::exists(settings.sqliteFile)) {
            err() << "kidora-ics: " << settings.sqliteFile << " does not exist\n";
            return 1;
        }
    } else {
        const QString file = parser.isSet(settingsOption)
            ? parser.value(settingsOption)
            : programDir() + ConnectionSettings::iniFileName();
        if (!QFileInfo::exists(file)) {
            err() << "kidora-ics: settings file " << file << " does not exist\n";
            return 1;
        }
        settings = ConnectionSettings::loadFile(file, userDataDir());
        if (settings.passwordFileOpen)
            err() << "kidora-ics: warning: " << file
                  << " holds the database password and others may read it (chmod 600)\n";
    }

    StderrPrompter prompter;
    Database database(settings, QStringLiteral("kidora-ics"));
    database.setPrompter(&prompter);
    QString error;
    if (!database.open(&error)) {
        // The driver's text names server and user, never the password.
        err() << "kidora-ics: Gagal koneksi ke Database. " << error << "\n";
        return 1;
    }
    TdmData dm(database);
    const QString zone = calendarexport::timeZoneSetting(dm);
    if (!IcsWriter::isKnownTimeZone(zone)) {
        err() << "kidora-ics: Zona waktu \"" << zone << "\" tidak dikenal.\n";
        return 1;
    }
    CalendarDocument calendar;
    CalendarSummary summary;
    if (!calendarexport::loadCalendar(dm, choice, term, zone, &calendar, &summary)) return 1;
    if (!IcsWriter::writeFile(calendar, outFile, &error)) {
        err() << "kidora-ics: " << error << "\n";
        return 1;
    }
    out() << QString(calendarexport::resultMessage(choice, term, summary, outFile))
                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
          << "\n";
    return 0;
}
