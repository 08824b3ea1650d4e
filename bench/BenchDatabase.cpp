#include "bench/BenchDatabase.h"

#include "db/demo/DemoInstitution.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace kidora::bench {

namespace {

[[noreturn]] void giveUp(const QString &why)
{
    std::fprintf(stderr, "kidora-bench: %s\n", qPrintable(why));
    std::exit(1);
}

void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : { "", "-wal", "-shm", "-journal" })
        QFile::remove(path + QLatin1String(suffix));
}

// Builds into a side file and renames it, so an interrupted build never
// leaves a half-filled file under the shared name.
void buildFullDatabase(const QString &path)
{
    const QString part = path + QStringLiteral(".part");
    removeDatabaseFiles(part);
    std::fprintf(
        stderr, "kidora-bench: building the full demo database %s ...\n", qPrintable(path));
    {
        ConnectionSettings settings;
        settings.backend = Backend::Sqlite;
        settings.sqliteFile = part;
        Database db(settings, QStringLiteral("bench-build"));
        QString error;
        if (!db.open(&error) || !buildDemoDatabase(db, DemoSize::Full, kDefaultDemoSeed, &error))
            giveUp(error);
        QSqlQuery checkpoint = db.makeQuery();
        checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.close();
    }
    removeDatabaseFiles(path);
    if (!QFile::rename(part, path)) giveUp(QStringLiteral("cannot rename %1").arg(part));
    removeDatabaseFiles(part);
}

} // namespace

QString fullDatabasePath()
{
    return QDir::temp().filePath(QStringLiteral("kidora-bench-full.sqlite"));
}

namespace {
bool hasCurrentTerm(Database &db)
{
    QSqlQuery query = db.makeQuery();
    QString error;
    return db.run(query,
               Statement("SELECT ACADYEAR FROM LATIHAN.dbo.SM69_ACADYEARDATES"
                         " WHERE (GETDATE()>=STARTDATE) AND (GETDATE()<=ENDDATE)"),
               &error)
        && query.next();
}
} // namespace

std::unique_ptr<Database> openFullDatabase(const QString &connectionName)
{
    const QString path = fullDatabasePath();
    // A file built before the academic year turned has no calendar row for
    // today any more: it is built again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!QFileInfo::exists(path)) buildFullDatabase(path);
        ConnectionSettings settings;
        settings.backend = Backend::Sqlite;
        settings.sqliteFile = path;
        auto db = std::make_unique<Database>(settings, connectionName);
        QString error;
        if (!db->open(&error)) giveUp(error);
        if (hasCurrentTerm(*db)) return db;
        db.reset();
        removeDatabaseFiles(path);
    }
    giveUp(QStringLiteral("the full demo database has no term for today"));
}

BenchTerm currentTerm(Database &db)
{
    QSqlQuery query = db.makeQuery();
    QString error;
    if (!db.run(query,
            Statement("SELECT ACADYEAR, SEMESTER FROM LATIHAN.dbo.SM69_ACADYEARDATES"
                      " WHERE (GETDATE()>=STARTDATE) AND (GETDATE()<=ENDDATE)"),
            &error)
        || !query.next())
        giveUp(QStringLiteral("no calendar row contains today (%1); delete %2 to rebuild it")
                   .arg(error, fullDatabasePath()));
    return { query.value(0).toString(), query.value(1).toString() };
}

} // namespace kidora::bench
