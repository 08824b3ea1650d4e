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

namespace {

// The statements of a script, each ending with its ";" (split where SQLite
// sees a complete statement, so a ";" inside a comment or text stays).
QList<QByteArray> scriptStatements(const QByteArray &script)
{
    QList<QByteArray> statements;
    QByteArray pending;
    for (const QByteArray &line : script.split('\n')) {
        pending += line + '\n';
        if (sqlite3_complete(pending.constData())) {
            statements << pending;
            pending.clear();
        }
    }
    return statements;
}

// The CREATE text of a statement as SQLite keeps it in sqlite_master: from the
// CREATE keyword, without the closing ";".
QByteArray createText(const QByteArray &statement)
{
    QByteArray text = statement.mid(statement.indexOf("CREATE ")).trimmed();
    if (text.endsWith(';')) text.chop(1);
    return text.trimmed();
}

QByteArray storedViewText(sqlite3 *handle, const QByteArray &name)
{
    sqlite3_stmt *query = nullptr;
    QByteArray text;
    if (sqlite3_prepare_v2(handle, "SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?",
            -1, &query, nullptr)
        != SQLITE_OK)
        return text;
    sqlite3_bind_text(query, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
    if (sqlite3_step(query) == SQLITE_ROW)
        text = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(query, 0)));
    sqlite3_finalize(query);
    return text;
}

// Views cannot be altered: a view whose text differs from the script's (a
// file of an earlier version) is dropped and created anew, all in one
// savepoint. A file whose views are current is not written to.
bool upgradeViews(sqlite3 *handle, const QByteArray &script, QString *message)
{
    for (const QByteArray &statement : scriptStatements(script)) {
        const QByteArray text = createText(statement);
        if (!text.startsWith("CREATE VIEW ")) continue;
        const QByteArray name = text.mid(12, text.indexOf(' ', 12) - 12);
        if (storedViewText(handle, name) == text) continue;
        if (!execRaw(handle, "SAVEPOINT kidora_view", message)) return false;
        if (!execRaw(handle, "DROP VIEW IF EXISTS " + name, message)
            || !execRaw(handle, text, message)) {
            execRaw(handle, "ROLLBACK TO kidora_view", nullptr);
            execRaw(handle, "RELEASE kidora_view", nullptr);
            return false;
        }
        if (!execRaw(handle, "RELEASE kidora_view", message)) return false;
    }
    return true;
}

bool hasColumn(sqlite3 *handle, const char *table, const char *column, bool *tableFound)
{
    sqlite3_stmt *query = nullptr;
    bool found = false;
    *tableFound = false;
    if (sqlite3_prepare_v2(handle, "SELECT name FROM pragma_table_info(?)", -1, &query, nullptr)
        != SQLITE_OK)
        return false;
    sqlite3_bind_text(query, 1, table, -1, SQLITE_TRANSIENT);
    while (sqlite3_step(query) == SQLITE_ROW) {
        *tableFound = true;
        if (qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(query, 0)), column) == 0)
            found = true;
    }
    sqlite3_finalize(query);
    return found;
}

// Columns added to a table after files were built with it: a file whose table
// lacks one gets it (SQLite has no ADD COLUMN IF NOT EXISTS). A table not there
// yet is left to its script, which creates it whole.
bool addMissingColumns(sqlite3 *handle, QString *message)
{
    struct Added
    {
        const char *table, *column, *alter;
    };
    static const Added added[] = {
        { "KELASHIST", "KELOMPOK", "ALTER TABLE KELASHIST ADD COLUMN KELOMPOK VARCHAR(40)" },
    };
    for (const Added &a : added) {
        bool tableFound = false;
        if (hasColumn(handle, a.table, a.column, &tableFound) || !tableFound) continue;
        if (!execRaw(handle, a.alter, message)) return false;
    }
    return true;
}

} // namespace

bool upgradeSchema(Database &db, QString *error)
{
    if (db.backend() != Backend::Sqlite) return true; // the server's indexes come with its scripts
    sqlite3 *handle = sqliteHandle(db.connection());
    if (!handle) {
        setError(error, QStringLiteral("The database is not open."));
        return false;
    }
    QString added;
    if (!addMissingColumns(handle, &added)) {
        setError(error, QStringLiteral("05_history.sql: ") + added);
        return false;
    }
    // The views are brought to the script's form; the other scripts only
    // create what is missing.
    for (const char *name : { "03_views.sql", "04_indexes.sql", "05_history.sql" }) {
        const QString path = QStringLiteral(":/sql/sqlite/") + QLatin1String(name);
        QFile file(path);
        QString message = QStringLiteral("cannot be read");
        const bool views = qstrcmp(name, "03_views.sql") == 0;
        if (!file.open(QIODevice::ReadOnly)
            || !(views ? upgradeViews(handle, file.readAll(), &message)
                       : execRaw(handle, file.readAll(), &message))) {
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
