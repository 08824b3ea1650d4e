#include "db/demo/DemoInstitution.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "db/SqliteHandle.h"
#include "db/demo/DemoBuild.h"
#include "db/demo/DemoParts.h"

#include <sqlite3.h>

namespace kidora {

namespace {
bool execRaw(sqlite3 *db, const char *sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}
} // namespace

bool buildDemoDatabase(Database &db, DemoSize size, quint64 seed, QString *error,
    std::function<void(int percent)> progress)
{
    QString failure;
    auto fail = [&](const QString &text) {
        if (error) *error = text;
        return false;
    };
    if (db.backend() != Backend::Sqlite)
        return fail(QStringLiteral("The demo institution is built in the embedded database only."));
    sqlite3 *handle = sqliteHandle(db.connection());
    if (!handle) return fail(QStringLiteral("The database is not open."));
    if (schemaExists(db)) return fail(QStringLiteral("The database already holds a schema."));

    demo::DemoBuild build;
    build.db = handle;
    build.random = demo::DemoRandom(seed);
    build.today = QDate::currentDate();
    build.progress = std::move(progress);
    build.report(0);

    // Schema and rows in one transaction: a failed or interrupted build
    // leaves an empty file, never half an institution.
    // A new file has nothing to roll back, so a rollback journal costs next
    // to nothing, while the write-ahead log would carry every new page twice
    // (log, then checkpoint). A large page cache keeps the pages in memory
    // until the commit. Both go back to the connection's usual settings after.
    execRaw(handle,
        "PRAGMA journal_mode=DELETE; PRAGMA cache_size=-262144; PRAGMA temp_store=MEMORY", nullptr);
    bool ok = execRaw(handle, "BEGIN IMMEDIATE", &failure);
    if (ok) {
        ok = createSchema(db, &failure);
        if (ok) {
            build.report(2);
            ok = size == DemoSize::Small ? demo::buildSmallInstitution(build)
                                         : demo::buildFullInstitution(build);
            failure = build.error;
        }
        // Statistics for the query planner, so that the clash look-ups and the
        // term lists pick their indexes on the large database as well.
        if (ok) ok = execRaw(handle, "PRAGMA analysis_limit=1000; ANALYZE", &failure);
        if (ok) ok = execRaw(handle, "COMMIT", &failure);
        if (!ok) execRaw(handle, "ROLLBACK", nullptr);
    }
    execRaw(handle, "PRAGMA cache_size=-2000; PRAGMA temp_store=DEFAULT; PRAGMA journal_mode=WAL",
        nullptr);
    if (!ok)
        return fail(
            failure.isEmpty() ? QStringLiteral("The demo database could not be built.") : failure);
    build.report(100);
    return true;
}

} // namespace kidora
