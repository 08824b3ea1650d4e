// kidora-demo-db: writes the demo institution into a new embedded database file.
//
//   kidora-demo-db --size small|full --out FILE [--seed N] [--force]
//
// Refuses to overwrite an existing file unless --force is given. Prints a short
// summary (row counts and the build time) when done.

#include "core/DatabaseFileGuard.h"
#include "db/Database.h"
#include "db/demo/DemoInstitution.h"
#include "tools/ConsoleStreams.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

using namespace kidora;
using kidora::tools::err;
using kidora::tools::out;

namespace {

// Removes each existing file named path plus a suffix from databasefiles::companionSuffixes.
// Answers false if any existing one could not be removed, yet still tries all the others.
bool removeDatabaseFiles(const QString &path)
{
    bool ok = true;
    for (const QString &suffix : databasefiles::companionSuffixes()) {
        // The remove call comes before `&& ok`, so one earlier failure does not short-circuit the
        // later removals.
        if (QFileInfo::exists(path + suffix)) ok = QFile::remove(path + suffix) && ok;
    }
    return ok;
}

// Row count of the table, or -1 when the statement fails or yields no row; a missing table then
// shows as -1 in the summary. The name is pasted into the SQL text, so it must be one of the fixed
// names given by printSummary.
qint64 count(Database &db, const char *table)
{
    QSqlQuery query = db.makeQuery();
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
        || !query.next())
        return -1;
    return query.value(0).toLongLong();
}
// What the command line asks for; `exitCode` is set when it cannot be used.
struct Request
{
    QString sizeText;
    QString file;
    quint64 seed = 0;
    // 2 for a malformed command line, 1 for a file that is refused or cannot be removed; main
    // stops on any non-zero value before building.
    int exitCode = 0;
};

Request readRequest(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds the Kidora demo institution into a new SQLite database file."));
    parser.addHelpOption();
    const QCommandLineOption sizeOption(QStringLiteral("size"),
        QStringLiteral("small (test fixture) or full (large university)."), QStringLiteral("size"));
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Database file to write."), QStringLiteral("file"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
        QStringLiteral("Seed of the generator (default %1).").arg(kDefaultDemoSeed),
        QStringLiteral("n"), QString::number(kDefaultDemoSeed));
    const QCommandLineOption forceOption(
        QStringLiteral("force"), QStringLiteral("Replace the file when it exists."));
    parser.addOptions({ sizeOption, outOption, seedOption, forceOption });
    parser.process(app);

    Request r;
    r.sizeText = parser.value(sizeOption);
    r.file = parser.value(outOption);
    // A size other than exactly "small" or "full", or a missing --out, prints the usage line and
    // gives 2.
    if ((r.sizeText != QLatin1String("small") && r.sizeText != QLatin1String("full"))
        || r.file.isEmpty()) {
        err() << "usage: kidora-demo-db --size small|full --out FILE [--seed N] [--force]\n";
        r.exitCode = 2;
        return r;
    }
    bool seedOk = false;
    // Without --seed the value is the default given to the option, kDefaultDemoSeed; text such as
    // "abc" fails the conversion.
    r.seed = parser.value(seedOption).toULongLong(&seedOk);
    if (!seedOk) {
        err() << "kidora-demo-db: --seed needs a whole number\n";
        r.exitCode = 2;
        return r;
    }
    // A name SQLite uses beside another database (its log, index or journal):
    // replacing it would destroy that database's latest changes.
    const QString owner = databasefiles::databaseOfCompanion(r.file);
    if (!owner.isEmpty()) {
        err() << "kidora-demo-db: " << r.file << " belongs to the database " << owner
              << "; choose another name\n";
        r.exitCode = 1;
        return r;
    }
    // Without --force an existing file is left untouched and the tool exits with 1. With --force
    // the file and its companions are removed here, before the build opens it.
    if (QFileInfo::exists(r.file)) {
        if (!parser.isSet(forceOption)) {
            err() << "kidora-demo-db: " << r.file << " exists (use --force to replace it)\n";
            r.exitCode = 1;
        } else if (!removeDatabaseFiles(r.file)) {
            err() << "kidora-demo-db: cannot remove " << r.file << "\n";
            r.exitCode = 1;
        }
    }
    return r;
}

void printSummary(Database &db, const Request &r, qint64 elapsedMs)
{
    // Milliseconds shown as seconds with one decimal, e.g. 12345 ms becomes "12.3".
    out() << "Built the " << r.sizeText << " demo institution (seed " << r.seed << ") in "
          << QString::number(elapsedMs / 1000.0, 'f', 1) << " s: " << r.file << "\n";
    for (const char *table : { "ZOB_FAK", "ZOB_FJP", "RUANGAN", "SM31_TEACHER", "SM17_COURSE",
             "ZOB_THNSMT", "KELAS", "SM01_STUDENT", "SM06_STUDENT_COURSE", "USERNAME" })
        out() << "  " << QString::fromLatin1(table).leftJustified(20) << count(db, table) << "\n";
    // Their demo passwords are listed in the README, not printed here.
    out() << "Demo users:";
    for (const DemoUser &user : demoUsers())
        out() << " " << user.id;
    out() << "\n";
}

// Builds the institution into the file; answers the exit code.
int build(const Request &r)
{
    ConnectionSettings settings;
    settings.backend = Backend::Sqlite;
    settings.sqliteFile = r.file;
    Database db(settings, QStringLiteral("demo-db"));
    QString error;
    if (!db.open(&error)) {
        err() << "kidora-demo-db: cannot open " << r.file << ": " << error << "\n";
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    // Starting at -1 makes the first callback always print. After that, a line is printed only
    // when the tens digit changes: 0 is printed, 7 is skipped, 12 is printed, 19 is skipped and 20
    // is printed. The leading "\r" rewrites the same console line each time.
    int shown = -1;
    const DemoSize size = r.sizeText == QLatin1String("full") ? DemoSize::Full : DemoSize::Small;
    const bool ok = buildDemoDatabase(db, size, r.seed, &error, [&shown](int percent) {
        if (shown < 0 || percent / 10 != shown / 10) {
            shown = percent;
            err() << "\r" << percent << "%" << Qt::flush;
        }
    });
    // Ends the progress line, so an error or the summary starts on a fresh line.
    err() << "\n";
    if (!ok)
        err() << "kidora-demo-db: " << error << "\n";
    else
        printSummary(db, r, timer.elapsed());
    db.close();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kidora-demo-db"));
    const Request request = readRequest(app);
    if (request.exitCode != 0) return request.exitCode;
    const int result = build(request);
    // Only a failed build reaches this point, so only a partly written file and its companions are
    // removed. A refused request returned earlier and never deletes a file that was kept.
    if (result != 0) removeDatabaseFiles(request.file);
    return result;
}
