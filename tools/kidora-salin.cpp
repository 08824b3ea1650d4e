// kidora-salin: rolls a term's timetable forward into another term, for
// offices that script their term set-up. Prints what would be copied; writes
// only with --write.
//
//   kidora-salin [--db FILE | --settings FILE] --from 2025/2026-1 --to 2026/2027-1
//                [--faculty CODE | --programme CODE] [--curriculum YEAR]
//                [--keep-intake] [--without-lecturers] [--without-rooms] [--write]
//
// Without --db or --settings it reads the editor's kidora-db.ini beside the
// program. The database password comes only from the settings file or from
// KIDORA_DB_PASSWORD; it is never taken from the command line nor printed.
// The history rows name the user of the settings file, or ADMIN on an
// embedded database file. Exit 0 on success, 1 on a refusal or a failure,
// 2 on a command line that cannot be used.

#include "db/Database.h"
#include "db/QueryDataSet.h"
#include "db/Schema.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/RollForward.h"
#include "schedule/Settings.h"
#include "tools/ToolConnection.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using namespace kidora;
using kidora::tools::err;
using kidora::tools::out;

namespace {

const QString kTool = QStringLiteral("kidora-salin");

constexpr auto kUsage
    = "usage: kidora-salin [--db FILE | --settings FILE] --from 2025/2026-1 --to 2026/2027-1\n"
      "                    [--faculty CODE | --programme CODE] [--curriculum YEAR]\n"
      "                    [--keep-intake] [--without-lecturers] [--without-rooms] [--write]\n";

struct Request
{
    RollForwardPlan plan;
    QString dbFile, settingsFile;
    bool write = false;
    int exitCode = 0;
};

Request readRequest(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Copies a term's classes into another term (\"Salin Jadwal\"). The "
                       "database password is read from the settings file or KIDORA_DB_PASSWORD."));
    parser.addHelpOption();
    const QCommandLineOption dbOption = tools::dbOption();
    const QCommandLineOption settingsOption = tools::settingsOption();
    const QCommandLineOption fromOption(QStringLiteral("from"),
        QStringLiteral("Source term, such as 2025/2026-1."), QStringLiteral("term"));
    const QCommandLineOption toOption(QStringLiteral("to"),
        QStringLiteral("Target term, such as 2026/2027-1."), QStringLiteral("term"));
    const QCommandLineOption facultyOption(QStringLiteral("faculty"),
        QStringLiteral("Only the classes of this faculty."), QStringLiteral("code"));
    const QCommandLineOption programmeOption(QStringLiteral("programme"),
        QStringLiteral("Only the classes of this programme."), QStringLiteral("code"));
    const QCommandLineOption curriculumOption(QStringLiteral("curriculum"),
        QStringLiteral("Only classes of this curriculum year (default: the classes' own)."),
        QStringLiteral("year"));
    const QCommandLineOption keepIntakeOption(
        QStringLiteral("keep-intake"), QStringLiteral("Keep the intake year as it is."));
    const QCommandLineOption noLecturersOption(
        QStringLiteral("without-lecturers"), QStringLiteral("Copy the classes without lecturers."));
    const QCommandLineOption noRoomsOption(
        QStringLiteral("without-rooms"), QStringLiteral("Copy the classes without rooms."));
    const QCommandLineOption writeOption(QStringLiteral("write"),
        QStringLiteral("Write the copies (without it only the preview is printed)."));
    parser.addOptions(
        { dbOption, settingsOption, fromOption, toOption, facultyOption, programmeOption,
            curriculumOption, keepIntakeOption, noLecturersOption, noRoomsOption, writeOption });
    parser.process(app);

    Request r;
    RollForwardPlan &p = r.plan;
    const bool termsOk = takeTerm(parser.value(fromOption), &p.fromYear, &p.fromSemester)
        && takeTerm(parser.value(toOption), &p.toYear, &p.toSemester);
    p.faculty = parser.value(facultyOption).trimmed();
    p.programme = parser.value(programmeOption).trimmed();
    p.curriculum = parser.value(curriculumOption).trimmed();
    p.keepIntake = parser.isSet(keepIntakeOption);
    p.keepLecturers = !parser.isSet(noLecturersOption);
    p.keepRooms = !parser.isSet(noRoomsOption);
    r.write = parser.isSet(writeOption);
    r.dbFile = parser.value(dbOption);
    r.settingsFile = parser.value(settingsOption);
    if (!termsOk || (parser.isSet(facultyOption) && parser.isSet(programmeOption))
        || (parser.isSet(dbOption) && parser.isSet(settingsOption))) {
        err() << kUsage;
        r.exitCode = 2;
    }
    return r;
}

// The tool works as a whole-institution user with the institution's
// settings; a user of the editor's own list keeps its read-only right.
bool takeSession(TdmData &dm, const QString &user)
{
    Session &session = dm.session();
    session.userCode = user;
    session.group = QStringLiteral("ZOB");
    dm.context().KodePst = QStringLiteral("ZOB");
    QString kur2018, kur2024;
    if (!ReadSetting(dm, QStringLiteral("TS_BUKA"), &session.firstOpenTerm)
        || !ReadSetting(dm, QStringLiteral("KUR_2018_EDIT"), &kur2018)
        || !ReadSetting(dm, QStringLiteral("KUR_2024_EDIT"), &kur2024))
        return false;
    session.curriculum2018Editable = kur2018 == QLatin1String("1");
    session.curriculum2024Editable = kur2024 == QLatin1String("1");
    QueryDataSet ds(&dm.database(), QStringLiteral("qryUser"));
    if (!OpenSQL(ds,
            Statement(QStringLiteral("SELECT BACASAJA FROM USERNAME WHERE KODEUSER = :KodeUser"))
                .bind(QStringLiteral("KodeUser"), user)))
        return false;
    session.readOnly = !ds.isEmpty() && ds.valueAt(0, QStringLiteral("BACASAJA")).toBool();
    return true;
}

int run(Database &database, const Request &r, const QString &user)
{
    TdmData dm(database);
    if (!takeSession(dm, user)) return 1;
    RollForwardSummary summary;
    if (!previewRollForward(dm, r.plan, &summary)) return 1;
    out() << summary.text(r.plan) << "\n" << Qt::flush;
    if (!r.write) {
        out() << "Tidak ada yang ditulis (tambahkan --write untuk menyalin).\n";
        return 0;
    }
    QString batch;
    if (!rollForward(dm, r.plan, &summary, &batch)) return 1;
    out() << QStringLiteral("%1 kelas disalin ke %2 (kelompok %3).\n")
                 .arg(summary.copied)
                 .arg(termTextOf(r.plan.toYear, r.plan.toSemester),
                     batch.isEmpty() ? QStringLiteral("-") : batch);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kTool);
    const Request request = readRequest(app);
    if (request.exitCode != 0) return request.exitCode;
    ConnectionSettings settings;
    if (!tools::connectionSettings(kTool, request.dbFile, request.settingsFile, &settings))
        return 1;
    const QString user = request.dbFile.isEmpty() && !settings.isDemo() ? settings.user.left(20)
                                                                        : QStringLiteral("ADMIN");

    tools::StderrPrompter prompter(kTool);
    Database database(settings, kTool);
    database.setPrompter(&prompter);
    QString error;
    if (!database.open(&error)) {
        // The driver's text names server and user, never the password.
        err() << kTool << ": Gagal koneksi ke Database. " << error << "\n";
        return 1;
    }
    // An embedded file of an earlier version gets the history's batch column.
    if (!upgradeSchema(database, &error)) {
        err() << kTool << ": " << error << "\n";
        return 1;
    }
    return run(database, request, user);
}
