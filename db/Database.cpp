#include "db/Database.h"

#include "core/Paths.h"
#include "db/Dialect.h"
#include "db/ServerFunctions.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kidora {

Database::Database(ConnectionSettings settings, const QString &connectionName)
    : settings_(std::move(settings)), connectionName_(connectionName)
{
    const QString driver = settings_.backend == Backend::Sqlite ? QStringLiteral("QSQLITE")
                                                                 : QStringLiteral("QODBC");
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName_);
    if (settings_.backend == Backend::Sqlite) {
        db.setDatabaseName(settings_.sqliteFile);
        // Another workstation (or the demo tool) may hold the write lock for a
        // moment: wait for it rather than fail at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        db.setDatabaseName(settings_.odbcConnectionString());
        db.setUserName(settings_.user);
        db.setPassword(settings_.password);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5;SQL_ATTR_CONNECTION_TIMEOUT=5"));
    }
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(connectionName_, false);
}

bool Database::open(QString *error)
{
    if (serverDown_) {
        if (error)
            *error = lostLinkText_;
        return false;
    }
    lostLinkText_.clear();
    QSqlDatabase db = connection();
    if (db.isOpen())
        return true;
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (!registerServerSide()) {
        if (error)
            *error = QStringLiteral("Server functions could not be registered.");
        db.close();
        return false;
    }
    return true;
}

bool Database::registerServerSide()
{
    if (settings_.backend != Backend::Sqlite)
        return true;
    QSqlDatabase db = connection();
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    return registerServerFunctions(db);
}

void Database::close()
{
    QSqlDatabase db = connection();
    if (db.isOpen())
        db.close();
}

bool Database::isOpen() const
{
    return connection().isOpen();
}

QSqlQuery Database::makeQuery() const
{
    return QSqlQuery(connection());
}

QString Database::adapted(const QString &text)
{
    auto it = adaptedCache_.constFind(text);
    if (it != adaptedCache_.constEnd())
        return it.value();
    const QString result = adaptStatement(text, settings_.backend);
    if (adaptedCache_.size() > 2000)
        adaptedCache_.clear();
    adaptedCache_.insert(text, result);
    return result;
}

bool Database::run(QSqlQuery &query, const Statement &statement, QString *error)
{
    if (observer_)
        observer_(statement);
    if (!lostLinkText_.isEmpty()) {
        if (error)
            *error = lostLinkText_;
        return false;
    }
    query.setForwardOnly(true);
    if (!query.prepare(adapted(statement.text))) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    for (const auto &entry : statement.named)
        query.bindValue(QLatin1Char(':') + entry.first, entry.second);
    for (int i = 0; i < statement.positional.size(); ++i)
        query.bindValue(i, statement.positional.at(i));
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}

bool Database::beginStoreLock(QString *error)
{
    QSqlQuery query = makeQuery();
    if (settings_.backend == Backend::Sqlite) {
        if (!run(query, Statement(QStringLiteral("BEGIN IMMEDIATE")), error))
            return false;
    } else {
        if (!run(query, Statement(QStringLiteral("BEGIN TRANSACTION")), error))
            return false;
        QSqlQuery lock = makeQuery();
        if (!run(lock, Statement(QStringLiteral(
                               "DECLARE @granted INT; EXEC @granted = sp_getapplock "
                               "@Resource = 'KIDORA_KELAS_STORE', @LockMode = 'Exclusive', "
                               "@LockOwner = 'Transaction', @LockTimeout = 10000; "
                               "IF @granted < 0 RAISERROR('Kunci penyimpanan kelas tidak didapat.', 16, 1)")),
                 error)) {
            QSqlQuery undo = makeQuery();
            run(undo, Statement(QStringLiteral("ROLLBACK TRANSACTION")), nullptr);
            return false;
        }
    }
    inTransaction_ = true;
    return true;
}

bool Database::commit(QString *error)
{
    QSqlQuery query = makeQuery();
    const bool ok = run(query, Statement(QStringLiteral("COMMIT")), error);
    if (ok)
        inTransaction_ = false;
    else
        rollback();
    return ok;
}

void Database::rollback()
{
    if (!inTransaction_)
        return;
    QSqlQuery query = makeQuery();
    run(query, Statement(QStringLiteral("ROLLBACK")), nullptr);
    inTransaction_ = false;
}

QString Database::defaultErrorLog() const
{
    return defaultErrorLog_.isEmpty() ? programDir() + QStringLiteral("ErrorSQL.txt")
                                      : defaultErrorLog_;
}

void Database::simulateLostLink(const QString &serverText, bool serverBack)
{
    lostLinkText_ = serverText;
    serverDown_ = !serverBack;
}

} // namespace kidora
