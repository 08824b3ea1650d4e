#include "db/Database.h"

#include "core/DatabaseFileGuard.h"
#include "core/Paths.h"
#include "db/Dialect.h"
#include "db/ServerFunctions.h"
#include "db/StatementCheck.h"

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
    : settings_(std::move(settings))
    , connectionName_(connectionName)
{
    const QString driver = settings_.backend == Backend::Sqlite ? QStringLiteral("QSQLITE")
                                                                : QStringLiteral("QODBC");
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName_);
    if (settings_.backend == Backend::Sqlite) {
        // Another workstation (or the demo tool) may hold the write lock for a
        // moment: the wait for it is ours (registerServerSide), so that the
        // user sees that the editor waits.
        db.setDatabaseName(settings_.sqliteFile);
        // No file the program writes may land on this database or its companions.
        databasefiles::registerOpen(settings_.sqliteFile);
    } else {
        // User and password travel inside the string, braced: the driver
        // would append its own user and password fields unescaped. The string
        // is set again at each open, with the statement time-out of that moment.
        db.setDatabaseName(settings_.odbcConnectionString());
        db.setConnectOptions(
            QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5;SQL_ATTR_CONNECTION_TIMEOUT=5"));
    }
}

Database::~Database()
{
    prepared_.clear();
    lastKept_.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen()) {
            if (settings_.backend == Backend::Sqlite) releaseServerFunctions(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName_);
    if (settings_.backend == Backend::Sqlite) databasefiles::releaseOpen(settings_.sqliteFile);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(connectionName_, false);
}

bool Database::open(QString *error)
{
    if (serverDown_) {
        if (error) *error = lostLinkText_;
        return false;
    }
    lostLinkText_.clear();
    QSqlDatabase db = connection();
    if (db.isOpen()) return true;
    openRefusal_.clear();
    if (settings_.backend == Backend::SqlServer) {
        ConnectionSettings now = settings_;
        now.statementTimeoutSec = statementTimeoutSec();
        db.setDatabaseName(now.odbcConnectionString());
    }
    mayHoldTransaction_ = false;
    inTransaction_ = false;
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    if (!registerServerSide()) {
        if (error)
            *error = settings_.backend == Backend::Sqlite
                ? QStringLiteral("Server functions could not be registered.")
                : lastFailure_.text;
        if (settings_.backend == Backend::Sqlite) releaseServerFunctions(db);
        db.close();
        return false;
    }
    return true;
}

bool Database::registerServerSide()
{
    if (settings_.backend != Backend::Sqlite) return startServerSession();
    QSqlDatabase db = connection();
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    if (sqlite3 *handle = sqliteHandle(db)) sqlite3_busy_handler(handle, &waitWhileBusy, this);
    return registerServerFunctions(db);
}

void Database::close()
{
    prepared_.clear();
    lastKept_.reset();
    QSqlDatabase db = connection();
    if (db.isOpen()) {
        if (settings_.backend == Backend::Sqlite) releaseServerFunctions(db);
        db.close();
    }
    // A closed connection holds no transaction any more: the server rolls back
    // what a session leaves open when its link ends.
    inTransaction_ = false;
    mayHoldTransaction_ = false;
}

QString Database::noteFailure(const Statement &statement, const QSqlError &error)
{
    lastFailure_.statement = statement;
    lastFailure_.text = error.text();
    lastFailure_.nativeCode = error.nativeErrorCode();
    lastFailure_.kind
        = classifyFailure(settings_.backend, lastFailure_.nativeCode, lastFailure_.text);
    return lastFailure_.text;
}

int Database::statementTimeoutSec() const
{
    return qMax(settings_.statementTimeoutSec, (busyTimeoutMs_ + 999) / 1000 + 2);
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
    if (now - waitStartedAt_ >= busyTimeoutMs_) return false;
    QThread::msleep(20);
    return true;
}

void Database::endBusyWait()
{
    if (!waiting_) return;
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
    if (it != adaptedCache_.constEnd()) return it.value();
    const QString result = adaptStatement(text, settings_.backend);
    if (adaptedCache_.size() > 2000) adaptedCache_.clear();
    adaptedCache_.insert(text, result);
    return result;
}

bool Database::admit(const Statement &statement, QString *text, QString *error)
{
    if (observer_) observer_(statement);
    if (!lostLinkText_.isEmpty()) {
        const QString failed = noteFailure(statement, QSqlError(QString(), lostLinkText_));
        if (error) *error = failed;
        return false;
    }
    *text = adapted(statement.text);
    // A placeholder without a value or a value of no type is a fault of the
    // program: it is refused here rather than sent as a NULL of the wrong type.
    QString problem = statementProblem(*text, statement);
    // Text the server connection cannot carry is refused here, before it is
    // sent: FreeTDS would refuse it on the client and leave the link unusable.
    // The embedded database stores any text.
    if (problem.isEmpty() && settings_.backend == Backend::SqlServer)
        problem = serverTextProblem(statement);
    if (!problem.isEmpty()) {
        noteFailure(statement, QSqlError(QString(), problem));
        if (error) *error = problem;
        return false;
    }
    return true;
}

bool Database::execute(QSqlQuery &query, const QString &text, const Statement &statement,
    bool prepared, QString *error)
{
    bool ok = false;
    if (!placeholdersOf(text).any()) {
        // Without parameters the text goes out as a plain batch: one round
        // trip, and no prepared call around it.
        ok = query.exec(text);
    } else {
        ok = prepared || query.prepare(text);
        if (ok) {
            for (const auto &entry : statement.named)
                query.bindValue(QLatin1Char(':') + entry.first, entry.second);
            for (int i = 0; i < statement.positional.size(); ++i)
                query.bindValue(i, statement.positional.at(i));
            ok = query.exec();
        }
    }
    endBusyWait();
    if (!ok) {
        const QString failed = noteFailure(statement, query.lastError());
        if (error) *error = failed;
    }
    return ok;
}

bool Database::run(QSqlQuery &query, const Statement &statement, QString *error)
{
    QString text;
    if (!admit(statement, &text, error)) return false;
    query.setForwardOnly(true);
    return execute(query, text, statement, false, error);
}

QSqlQuery *Database::runKept(const Statement &statement, QString *error)
{
    QString text;
    if (!admit(statement, &text, error)) return nullptr;
    std::shared_ptr<QSqlQuery> query;
    bool prepared = false;
    if (!placeholdersOf(text).any()) {
        query = std::make_shared<QSqlQuery>(connection());
    } else if ((query = prepared_.value(text))) {
        prepared = true;
    } else {
        query = std::make_shared<QSqlQuery>(connection());
        query->setForwardOnly(true);
        prepared = query->prepare(text);
        if (prepared) {
            if (prepared_.size() >= 256) prepared_.clear();
            prepared_.insert(text, query);
        } else {
            execute(*query, text, statement, false, error); // notes the failure
            return nullptr;
        }
    }
    query->setForwardOnly(true);
    lastKept_ = query;
    return execute(*query, text, statement, prepared, error) ? query.get() : nullptr;
}

bool Database::beginStoreLock(QString *error)
{
    QSqlQuery query = makeQuery();
    if (settings_.backend == Backend::Sqlite) {
        if (!run(query, Statement(QStringLiteral("BEGIN IMMEDIATE")), error)) return false;
    } else {
        mayHoldTransaction_ = true;
        if (!run(query, Statement(QStringLiteral("BEGIN TRANSACTION")), error)) {
            rollback();
            return false;
        }
        inTransaction_ = true;
        if (!takeServerStoreLock(error)) {
            rollback();
            return false;
        }
    }
    inTransaction_ = true;
    return true;
}

bool Database::commit(QString *error)
{
    QSqlQuery query = makeQuery();
    const QString text = settings_.backend == Backend::Sqlite
        ? QStringLiteral("COMMIT")
        : QStringLiteral("COMMIT TRANSACTION");
    const bool ok = run(query, Statement(text), error);
    if (ok) {
        inTransaction_ = false;
        mayHoldTransaction_ = false;
    } else {
        rollback();
    }
    return ok;
}

void Database::rollback()
{
    if (settings_.backend == Backend::SqlServer) {
        rollbackServer();
        return;
    }
    if (!inTransaction_) return;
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
