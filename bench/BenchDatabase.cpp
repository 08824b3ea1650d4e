/*
 * Provides the benchmarks with two SQLite files in the temporary directory: the full demo
 * institution, and a grown copy whose current term holds four times as many classes. Each file is
 * built once into a ".part" file, checkpointed, renamed, and then reused by later runs. A file
 * whose calendar has no row for today is deleted and built again. Any failure prints a message and
 * ends the process through giveUp.
 */
#include "bench/BenchDatabase.h"

#include "db/Schema.h"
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
    // The empty suffix removes the database itself, and the others remove SQLite's side files. A
    // file that is absent is simply skipped.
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
        // The inner scope destroys the connection before the file is renamed.
        ConnectionSettings settings;
        settings.backend = Backend::Sqlite;
        settings.sqliteFile = part;
        Database db(settings, QStringLiteral("bench-build"));
        QString error;
        if (!db.open(&error) || !buildDemoDatabase(db, DemoSize::Full, kDefaultDemoSeed, &error))
            giveUp(error);
        QSqlQuery checkpoint = db.makeQuery();
        // Folds the write-ahead log back into the main file and truncates it, so the renamed file
        // alone holds the whole database.
        checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.close();
    }
    removeDatabaseFiles(path);
    if (!QFile::rename(part, path)) giveUp(QStringLiteral("cannot rename %1").arg(part));
    // Clears any side files that SQLite left under the old name.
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
    // True only when some calendar row contains the current date.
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
        if (!db->open(&error) || !upgradeSchema(*db, &error)) giveUp(error);
        if (hasCurrentTerm(*db)) return db;
        // The connection is released before its files are deleted. The second pass then builds a
        // fresh file.
        db.reset();
        removeDatabaseFiles(path);
    }
    // Reached only when even a freshly built file has no current term. giveUp never returns, so no
    // return follows.
    giveUp(QStringLiteral("the full demo database has no term for today"));
}

QString grownDatabasePath()
{
    return QDir::temp().filePath(QStringLiteral("kidora-bench-grown.sqlite"));
}

namespace {
// Copies the current term's classes three times; copy n takes the number of
// its original plus n million, so the codes keep the term's prefix and stay
// unique (a term holds far fewer than a million classes).
void growCurrentTerm(Database &db)
{
    const BenchTerm term = currentTerm(db);
    QSqlQuery q = db.makeQuery();
    QString error;
    QStringList columns;
    if (!db.run(q, Statement("PRAGMA table_info(KELAS)"), &error)) giveUp(error);
    // Column 1 of table_info holds the column name. KODEKLS is left out because the insert
    // computes it.
    while (q.next())
        if (q.value(1).toString() != QLatin1String("KODEKLS")) columns << q.value(1).toString();
    const QString list = columns.join(QStringLiteral(", "));
    for (int copy = 1; copy <= 3; ++copy) {
        // For a code "ABC0000123" and N = 1000000, the sum is 10000000 + 123 + 1000000 = 11000123.
        // Without its first digit that text is "1000123", which gives "ABC1000123". The leading 1
        // keeps the seven digits zero-padded. The filter < 1000000 stops the copies from being
        // copied again in later rounds.
        const Statement grow(
            QStringLiteral("INSERT INTO KELAS (KODEKLS, %1) SELECT "
                           "SUBSTR(KODEKLS, 1, 3) || SUBSTR(CAST(10000000 + "
                           "CAST(SUBSTR(KODEKLS, 4, 7) AS INTEGER) + :N AS TEXT), 2), %1 "
                           "FROM KELAS WHERE THNAJAR = :T AND SMTAJAR = :S "
                           "AND LENGTH(KODEKLS) = 10 AND CAST(SUBSTR(KODEKLS, 4, 7) "
                           "AS INTEGER) < 1000000")
                .arg(list));
        if (!db.run(q,
                Statement(grow)
                    .bind(QStringLiteral("N"), copy * 1000000)
                    .bind(QStringLiteral("T"), term.thnAjar)
                    .bind(QStringLiteral("S"), term.smtAjar),
                &error))
            giveUp(error);
    }
}
} // namespace

std::unique_ptr<Database> openGrownDatabase(const QString &connectionName)
{
    const QString path = grownDatabasePath();
    if (!QFileInfo::exists(path)) {
        const QString part = path + QStringLiteral(".part");
        removeDatabaseFiles(part);
        // Makes sure the full file exists and is current, and closes its connection before the
        // file is copied.
        openFullDatabase(QStringLiteral("bench-grow-source")).reset(); // built and current
        if (!QFile::copy(fullDatabasePath(), part))
            giveUp(QStringLiteral("cannot copy %1").arg(fullDatabasePath()));
        std::fprintf(
            stderr, "kidora-bench: growing the current term into %s ...\n", qPrintable(path));
        {
            ConnectionSettings settings;
            settings.backend = Backend::Sqlite;
            settings.sqliteFile = part;
            Database db(settings, QStringLiteral("bench-grow"));
            QString error;
            if (!db.open(&error) || !upgradeSchema(db, &error)) giveUp(error);
            growCurrentTerm(db);
            QSqlQuery checkpoint = db.makeQuery();
            checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            db.close();
        }
        if (!QFile::rename(part, path)) giveUp(QStringLiteral("cannot rename %1").arg(part));
        removeDatabaseFiles(part);
    }
    ConnectionSettings settings;
    settings.backend = Backend::Sqlite;
    settings.sqliteFile = path;
    auto db = std::make_unique<Database>(settings, connectionName);
    QString error;
    if (!db->open(&error) || !upgradeSchema(*db, &error)) giveUp(error);
    if (!hasCurrentTerm(*db)) {
        db.reset();
        removeDatabaseFiles(path);
        // A stale grown file is deleted and built again. On the way, openFullDatabase rebuilds the
        // full file if it is stale too.
        return openGrownDatabase(connectionName);
    }
    return db;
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
    // Column 0 is the academic year and column 1 the semester.
    return { query.value(0).toString(), query.value(1).toString() };
}

} // namespace kidora::bench
