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

// One batch after every connect: the session settings, then the server's
// version. NOCOUNT keeps row counts of inner statements from standing in for
// results; XACT_ABORT makes the server roll back the whole transaction on any
// error, so that no half-written store stays open behind a failed statement.
// The ANSI group, ARITHABORT, QUOTED_IDENTIFIER on and NUMERIC_ROUNDABORT off
// are what a write to a table with an indexed computed column needs (KELAS's
// KODEKLS_NOMOR; error 1934 otherwise), set here rather than trusted to the
// driver's defaults.
QString Database::serverSessionText()
{
    return QStringLiteral(
        "SET NOCOUNT ON; SET XACT_ABORT ON; "
        "SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, CONCAT_NULL_YIELDS_NULL, "
        "QUOTED_IDENTIFIER ON; SET NUMERIC_ROUNDABORT OFF; "
        "SELECT CONVERT(NVARCHAR(128), SERVERPROPERTY('ProductVersion')) AS VERSI");
}

int serverMajorVersion(const QString &productVersion)
{
    bool ok = false;
    const int major = productVersion.section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
    return ok ? major : -1;
}

QString serverVersionProblem(const QString &productVersion)
{
    const int major = serverMajorVersion(productVersion);
    if (major < 0)
        return QStringLiteral(
            "Versi SQL Server tidak dapat dibaca (\"%1\"): Kidora tidak dijalankan.")
            .arg(productVersion.left(40));
    if (major < kMinimumServerMajorVersion)
        return QStringLiteral("SQL Server versi %1 terlalu lama: Kidora memerlukan SQL Server 2012 "
                              "(versi 11) atau yang lebih baru. Hubungi pengelola server.")
            .arg(productVersion.left(40));
    return QString();
}

// The settings and the version in one round trip. A server older than 2012
// (no TRY_CAST, no FOR XML list the clash functions rely on) is refused here,
// before anything else is read or written.
bool Database::startServerSession()
{
    QSqlQuery query = makeQuery();
    const Statement session(serverSessionText());
    if (!run(query, session, nullptr)) return false;
    bool found = false;
    const QString version = firstValue(query, &found).toString();
    const QString problem = serverVersionProblem(found ? version : QString());
    if (problem.isEmpty()) return true;
    noteFailure(session, QSqlError(QString(), problem));
    lastFailure_.kind = FailureKind::Other;
    openRefusal_ = problem;
    return false;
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
