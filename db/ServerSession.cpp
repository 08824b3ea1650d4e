#include "db/Database.h"

#include <QSqlError>
#include <QSqlQuery>

#include <climits>

// The SQL Server side of the connection: the session settings sent after every
// connect, the class store's application lock and the rollback that follows
// the server's own transaction count.

namespace kidora {

namespace {
constexpr int kNoAnswer = INT_MIN;

// The first value of the first result that has rows; a batch may give results
// without columns (its DECLARE, EXEC or ROLLBACK) before the one it selects.
// The rest of the answer is read too: left unread, the driver would cancel it
// with an attention request when the query is freed.
QVariant firstValue(QSqlQuery &query, bool *found)
{
    *found = false;
    QVariant value;
    do {
        while (query.isSelect() && query.next()) {
            if (!*found) value = query.value(0);
            *found = true;
        }
    } while (query.nextResult());
    return value;
}

} // namespace

QString Database::serverStoreLockText()
{
    return QStringLiteral(
        "DECLARE @granted INT; EXEC @granted = sp_getapplock @Resource = 'KIDORA_KELAS_STORE', "
        "@LockMode = 'Exclusive', @LockOwner = 'Transaction', @LockTimeout = :LOCKWAIT; "
        "SELECT @granted AS GRANTED");
}

// NOCOUNT keeps row counts of inner statements from standing in for results;
// XACT_ABORT makes the server roll back the whole transaction on any error,
// so that no half-written store stays open behind a failed statement.
bool Database::startServerSession()
{
    QSqlQuery query = makeQuery();
    return run(query, Statement(QStringLiteral("SET NOCOUNT ON; SET XACT_ABORT ON")), nullptr);
}

// The application lock of the class store: asked for at once, and when another
// workstation holds it, asked again with the busy time-out while the user is
// told that the editor waits. The lock's own result decides, read here: a
// refusal is no server error.
bool Database::takeServerStoreLock(QString *error)
{
    int result = askServerLock(0, error);
    if (result == -1) {
        waiting_ = true;
        busy_->waitStarted(busyWaitStatus());
        result = askServerLock(busyTimeoutMs_, error); // run() ends the wait
    }
    if (result >= 0) return true;
    if (result != kNoAnswer) noteLockRefused(result, error);
    return false;
}

// sp_getapplock's result (0 or 1 granted; -1 time-out, -2 cancelled, -3
// deadlock victim, -999 refused call), or kNoAnswer after a failure noted.
int Database::askServerLock(int timeoutMs, QString *error)
{
    QSqlQuery query = makeQuery();
    const Statement statement
        = Statement(serverStoreLockText()).bind(QStringLiteral("LOCKWAIT"), QVariant(timeoutMs));
    if (!run(query, statement, error)) return kNoAnswer;
    bool found = false;
    const QVariant value = firstValue(query, &found);
    bool isNumber = false;
    const int result = value.toInt(&isNumber);
    if (!found || !isNumber) {
        const QString text
            = QStringLiteral("Kunci penyimpanan kelas tidak dapat dipastikan: server tidak "
                             "mengirim hasil sp_getapplock.");
        noteFailure(statement, QSqlError(QString(), text));
        lastFailure_.kind = FailureKind::Other;
        if (error) *error = text;
        return kNoAnswer;
    }
    lastFailure_.statement = statement;
    return result;
}

void Database::noteLockRefused(int result, QString *error)
{
    // A time-out, a cancel or a deadlock all mean another workstation was
    // storing: the user is told so in words; anything else is a fault.
    const bool busy = result == -1 || result == -2 || result == -3;
    lastFailure_.text = busy
        ? QStringLiteral("Kunci penyimpanan kelas tidak didapat (sp_getapplock %1).").arg(result)
        : QStringLiteral("Kunci penyimpanan kelas ditolak server (sp_getapplock %1).").arg(result);
    lastFailure_.nativeCode.clear();
    lastFailure_.kind = busy ? FailureKind::Busy : FailureKind::Other;
    if (error) *error = failureMessage(lastFailure_.kind, lastFailure_.text);
}

// Rolls back whatever the server still holds: this side may have missed the
// start of a transaction (a BEGIN whose answer failed) or its end (XACT_ABORT
// rolled it back already). When the server's count cannot be read as zero
// afterwards the link is closed: the server rolls back a session that ends.
void Database::rollbackServer()
{
    if (!inTransaction_ && !mayHoldTransaction_) return;
    const DbFailure failure = lastFailure_; // the failure that led here stays the one to report
    bool settled = false;
    if (isOpen()) {
        QSqlQuery query = makeQuery();
        if (run(query,
                Statement(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION; "
                                         "SELECT @@TRANCOUNT AS TRANCOUNT")),
                nullptr)) {
            bool found = false;
            const QVariant count = firstValue(query, &found);
            settled = found && count.toInt() == 0;
        }
    }
    lastFailure_ = failure;
    inTransaction_ = false;
    mayHoldTransaction_ = false;
    if (!settled) close();
}

} // namespace kidora
