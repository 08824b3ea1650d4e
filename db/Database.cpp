#include "db/Database.h"

#include "core/Paths.h"
#include "db/Dialect.h"
#include "db/ServerFunctions.h"

#include "db/SqliteHandle.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <sqlite3.h>

namespace kidora {

namespace {
// SQLite calls this while another connection holds the lock it needs.
int waitWhileBusy(void *database, int attempt)
{
    return static_cast<Database *>(database)->keepWaiting(attempt) ? 1 : 0;
}
} // namespace

Database::Database(ConnectionSettings settings, const QString &connectionName)
    : settings_(std::move(settings)), connectionName_(connectionName)
{
    const QString driver = settings_.backend == Backend::Sqlite ? QStringLiteral("QSQLITE")
                                                                 : QStringLiteral("QODBC");
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName_);
    if (settings_.backend == Backend::Sqlite) {
        // Another workstation (or the demo tool) may hold the write lock for a
        // moment: the wait for it is ours (registerServerSide), so that the
        // user sees that the editor waits.
        db.setDatabaseName(settings_.sqliteFile);
    } else {
        // User and password travel inside the string, braced: the driver
        // would append its own user and password fields unescaped.
        db.setDatabaseName(settings_.odbcConnectionString());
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
    if (sqlite3 *handle = sqliteHandle(db))
        sqlite3_busy_handler(handle, &waitWhileBusy, this);
    return registerServerFunctions(db);
}

void Database::close()
{
    QSqlDatabase db = connection();
    if (db.isOpen())
        db.close();
    // A closed connection holds no transaction any more.
    inTransaction_ = false;
}

QString Database::noteFailure(const Statement &statement, const QSqlError &error)
{
    lastFailure_.statement = statement;
    lastFailure_.text = error.text();
    lastFailure_.nativeCode = error.nativeErrorCode();
    lastFailure_.kind = classifyFailure(settings_.backend, lastFailure_.nativeCode, lastFailure_.text);
    return lastFailure_.text;
}

bool Database::keepWaiting(int attempt)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (attempt == 0 || !waiting_) {
        waitStartedAt_ = now;
        if (!waiting_) {
            waiting_ = true;
            busy_->waitStarted(busyWaitStatus());
        }
    }
    if (now - waitStartedAt_ >= busyTimeoutMs_)
        return false;
    QThread::msleep(20);
    return true;
}

void Database::endBusyWait()
{
    if (!waiting_)
        return;
    waiting_ = false;
    busy_->waitEnded();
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
        const QString text = noteFailure(statement, QSqlError(QString(), lostLinkText_));
        if (error)
            *error = text;
        return false;
    }
    query.setForwardOnly(true);
    bool ok = query.prepare(adapted(statement.text));
    if (ok) {
        for (const auto &entry : statement.named)
            query.bindValue(QLatin1Char(':') + entry.first, entry.second);
        for (int i = 0; i < statement.positional.size(); ++i)
            query.bindValue(i, statement.positional.at(i));
        ok = query.exec();
    }
    endBusyWait();
    if (!ok) {
        const QString text = noteFailure(statement, query.lastError());
        if (error)
            *error = text;
    }
    return ok;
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
        if (!takeServerStoreLock(error)) {
            const DbFailure failure = lastFailure_;   // the lock's failure is the one to report
            QSqlQuery undo = makeQuery();
            run(undo, Statement(QStringLiteral("ROLLBACK TRANSACTION")), nullptr);
            lastFailure_ = failure;
            return false;
        }
    }
    inTransaction_ = true;
    return true;
}

// The application lock of the class store: asked for at once, and when another
// workstation holds it, asked again with the busy time-out while the user is
// told that the editor waits.
bool Database::takeServerStoreLock(QString *error)
{
    const auto askLock = [this, error](int timeoutMs) {
        QSqlQuery lock = makeQuery();
        return run(lock,
                   Statement(QStringLiteral("DECLARE @granted INT; EXEC @granted = sp_getapplock "
                                            "@Resource = 'KIDORA_KELAS_STORE', @LockMode = 'Exclusive', "
                                            "@LockOwner = 'Transaction', @LockTimeout = %1; "
                                            "IF @granted < 0 RAISERROR('Kunci penyimpanan kelas tidak didapat.', 16, 1)")
                                     .arg(timeoutMs)),
                   error);
    };
    if (askLock(0))
        return true;
    if (lastFailure_.kind != FailureKind::Busy)
        return false;
    waiting_ = true;
    busy_->waitStarted(busyWaitStatus());
    const bool granted = askLock(busyTimeoutMs_);   // run() ends the wait
    return granted;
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
    // The failure that led here stays the one to report.
    const DbFailure failure = lastFailure_;
    QSqlQuery query = makeQuery();
    run(query, Statement(QStringLiteral("ROLLBACK")), nullptr);
    lastFailure_ = failure;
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
