#include "db/Schema.h"

#include "db/Database.h"
#include "db/SqliteHandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace kidora {

namespace {

bool execRaw(sqlite3 *handle, const QByteArray &sql, QString *message)
{
    char *text = nullptr;
    if (sqlite3_exec(handle, sql.constData(), nullptr, nullptr, &text) == SQLITE_OK) return true;
    if (message) *message = QString::fromUtf8(text ? text : sqlite3_errmsg(handle));
    sqlite3_free(text);
    return false;
}

void setError(QString *error, const QString &text)
{
    if (error) *error = text;
}

} // namespace

QStringList schemaScripts()
{
    // The scripts are linked into every program as an object library that
    // registers them at start-up (qt_add_resources on the static db library).
    const QDir dir(QStringLiteral(":/sql/sqlite"));
    QStringList scripts;
    const QStringList names = dir.entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name);
    for (const QString &name : names)
        scripts << dir.filePath(name);
    return scripts;
}

bool createSchema(Database &db, QString *error)
{
    if (db.backend() != Backend::Sqlite) {
        setError(error, QStringLiteral("The schema scripts are for the embedded database only."));
        return false;
    }
    sqlite3 *handle = sqliteHandle(db.connection());
    if (!handle) {
        setError(error, QStringLiteral("The database is not open."));
        return false;
    }
    const QStringList scripts = schemaScripts();
    if (scripts.isEmpty()) {
        setError(error, QStringLiteral("The schema scripts are missing from the program."));
        return false;
    }

    const bool ownTransaction = sqlite3_get_autocommit(handle) != 0;
    QString message;
    if (ownTransaction && !execRaw(handle, "BEGIN IMMEDIATE", &message)) {
        setError(error, message);
        return false;
    }
    // Inside a caller's transaction a savepoint keeps a failed script from
    // leaving half a schema behind.
    if (!ownTransaction && !execRaw(handle, "SAVEPOINT kidora_schema", &message)) {
        setError(error, message);
        return false;
    }
    for (const QString &path : scripts) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            message = QStringLiteral("cannot be read");
        } else if (execRaw(handle, file.readAll(), &message)) {
            continue;
        }
        setError(error, QFileInfo(path).fileName() + QStringLiteral(": ") + message);
        execRaw(handle, ownTransaction ? "ROLLBACK" : "ROLLBACK TO kidora_schema", nullptr);
        if (!ownTransaction) execRaw(handle, "RELEASE kidora_schema", nullptr);
        return false;
    }
    if (!execRaw(handle, ownTransaction ? "COMMIT" : "RELEASE kidora_schema", &message)) {
        setError(error, message);
        if (ownTransaction) execRaw(handle, "ROLLBACK", nullptr);
        return false;
    }
    return true;
}

bool upgradeSchema(Database &db, QString *error)
{
    if (db.backend() != Backend::Sqlite) return true; // the server's indexes come with its scripts
    sqlite3 *handle = sqliteHandle(db.connection());
    if (!handle) {
        setError(error, QStringLiteral("The database is not open."));
        return false;
    }
    // The scripts that only create what is missing.
    for (const char *name : { "04_indexes.sql", "05_history.sql" }) {
        const QString path = QStringLiteral(":/sql/sqlite/") + QLatin1String(name);
        QFile file(path);
        QString message = QStringLiteral("cannot be read");
        if (!file.open(QIODevice::ReadOnly) || !execRaw(handle, file.readAll(), &message)) {
            setError(error, QFileInfo(path).fileName() + QStringLiteral(": ") + message);
            return false;
        }
    }
    return true;
}

bool schemaExists(Database &db)
{
    QSqlQuery query = db.makeQuery();
    const QString sql = db.backend() == Backend::Sqlite
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?")
        : QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = ?");
    QString error;
    Statement statement(sql);
    statement.add(QStringLiteral("KELAS"));
    if (!db.isOpen() || !db.run(query, statement, &error) || !query.next()) return false;
    return query.value(0).toInt() > 0;
}

} // namespace kidora
