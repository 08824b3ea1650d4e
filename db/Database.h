#pragma once

#include "core/BusyIndicator.h"
#include "core/Prompter.h"
#include "db/ConnectionSettings.h"
#include "db/Statement.h"
#include "db/StatementFailure.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <memory>

class QSqlError;
class QSqlQuery;

namespace kidora {

// The schedule connection (one per process). It opens the back end named by the
// settings, adapts every statement to that back end's dialect, binds the values
// and runs it. Every statement, read or write, is final at once (auto-commit);
// only the class store takes an explicit write transaction.
// SQL Server 2012 is the oldest server the editor runs on (major version 11).
constexpr int kMinimumServerMajorVersion = 11;
// The major number of SERVERPROPERTY('ProductVersion') ("11.0.2100.60"), or -1.
int serverMajorVersion(const QString &productVersion);
// Why the editor must not run on a server of this product version, or "".
QString serverVersionProblem(const QString &productVersion);

class Database
{
public:
    explicit Database(
        ConnectionSettings settings, const QString &connectionName = QStringLiteral("cnKIDO"));
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const ConnectionSettings &settings() const { return settings_; }
    Backend backend() const { return settings_.backend; }
    QString connectionName() const { return connectionName_; }

    // Opens the connection; on failure fills *error and returns false.
    bool open(QString *error = nullptr);
    // Why the last open refused a server that answered (a SQL Server older
    // than 2012, or one whose version could not be read), in the user's words;
    // "" when the last open did not fail that way.
    QString openRefusal() const { return openRefusal_; }
    void close();
    bool isOpen() const;
    QSqlDatabase connection() const;

    // Prepares, binds and runs a statement on the given query. The query must
    // have been made on this connection (makeQuery). False on any error, with
    // the driver's text in *error. The text is adapted to the back end first.
    bool run(QSqlQuery &query, const Statement &statement, QString *error);
    // The same for a statement run often: one with parameters is prepared once
    // per connection and the prepared query reused by later runs of the same
    // text. Null on failure. The query belongs to the database: the caller
    // reads its result and calls finish() before running another statement.
    QSqlQuery *runKept(const Statement &statement, QString *error);
    QSqlQuery makeQuery() const;
    QString adapted(const QString &text);

    // A write transaction that keeps every other workstation's store out until
    // commit or rollback: BEGIN IMMEDIATE on SQLite, an exclusive application
    // lock inside a transaction on SQL Server. On SQL Server the transaction
    // statements go out as plain batches (a prepared call may not change the
    // transaction count), and rollback() asks the server to roll back whenever
    // it may still hold a transaction, whatever this side believes.
    bool beginStoreLock(QString *error = nullptr);
    bool commit(QString *error = nullptr);
    void rollback();
    bool inTransaction() const { return inTransaction_; }
    // The SQL Server batch that asks for the store lock and selects its result.
    static QString serverStoreLockText();
    // The SQL Server batch sent after every connect: the session settings and
    // a select of the server's product version.
    static QString serverSessionText();

    // The last statement that failed, its driver text and what kind of failure
    // it was; the statement helpers report it (SqlHelpers' ReportFailure).
    const DbFailure &lastFailure() const { return lastFailure_; }
    // Records a failure met outside run() (a row that could not be fetched);
    // returns the driver's text.
    QString noteFailure(const Statement &statement, const QSqlError &error);

    // While another workstation holds the write lock a statement waits up to
    // the busy time-out; the indicator is told when such a wait starts and ends.
    BusyIndicator *busyIndicator() const { return busy_; }
    void setBusyIndicator(BusyIndicator *indicator)
    {
        busy_ = indicator ? indicator : &silentBusy_;
    }
    int busyTimeoutMs() const { return busyTimeoutMs_; }
    void setBusyTimeoutMs(int ms) { busyTimeoutMs_ = ms; }
    // The statement time-out on SQL Server: the settings' value, but always
    // longer than the store lock's wait.
    int statementTimeoutSec() const;
    // Called by the embedded back end's wait loop; false when time is up.
    bool keepWaiting(int attempt);
    void endBusyWait();

    // Where statement errors are reported and logged.
    Prompter *prompter() const { return prompter_; }
    void setPrompter(Prompter *prompter) { prompter_ = prompter ? prompter : &silent_; }
    QString defaultErrorLog() const;
    void setDefaultErrorLog(const QString &path) { defaultErrorLog_ = path; }

    // Sees the server-dialect text of every statement that is run (tests and
    // benchmarks count and inspect statements with it).
    using StatementObserver = std::function<void(const Statement &)>;
    void setStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }

    // Test seam for a server that goes away: from now on every statement fails
    // with serverText, as a real driver does after the link dropped, until the
    // connection is closed and opened again. When the server stays down
    // (serverBack false) reopening fails too.
    void simulateLostLink(const QString &serverText, bool serverBack = true);

private:
    // The observer, the lost link and the placeholder check; the adapted text.
    bool admit(const Statement &statement, QString *text, QString *error);
    bool execute(QSqlQuery &query, const QString &text, const Statement &statement, bool prepared,
        QString *error);
    bool registerServerSide();
    bool startServerSession();
    bool takeServerStoreLock(QString *error);
    int askServerLock(int timeoutMs, QString *error);
    void rollbackServer();
    void noteLockRefused(int result, QString *error);

    ConnectionSettings settings_;
    QString connectionName_;
    SilentPrompter silent_;
    SilentBusyIndicator silentBusy_;
    BusyIndicator *busy_ = &silentBusy_;
    int busyTimeoutMs_ = 5000;
    bool waiting_ = false;
    qint64 waitStartedAt_ = 0;
    DbFailure lastFailure_;
    Prompter *prompter_ = &silent_;
    QString defaultErrorLog_;
    StatementObserver observer_;
    QHash<QString, QString> adaptedCache_;
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared_; // adapted text -> prepared query
    std::shared_ptr<QSqlQuery> lastKept_; // a query without parameters, alive while read
    QString lostLinkText_;
    QString openRefusal_;
    bool serverDown_ = false;
    bool inTransaction_ = false;
    // A BEGIN was sent and no COMMIT or rollback has settled it since: the
    // server may hold a transaction even when this side saw the BEGIN fail.
    bool mayHoldTransaction_ = false;
};

} // namespace kidora
