#include "db/SqlHelpers.h"

#include "core/Log.h"
#include "db/Command.h"
#include "db/Database.h"
#include "db/QueryDataSet.h"

namespace kidora {

namespace {

QString logTarget(const Database &database, const QString &logFile)
{
    return logFile.trimmed().isEmpty() ? database.defaultErrorLog() : logFile;
}

// Reports a failure with the statement as it is to be logged.
bool reportFailure(
    Database &database, const Statement &forLog, const QString &logFile, FailureNotice notice)
{
    const DbFailure failure = database.lastFailure();
    if (notice == FailureNotice::Shown)
        database.prompter()->error(failureMessage(failure.kind, failure.text));
    bool reconnected = true;
    if (failure.kind == FailureKind::LostLink) {
        database.close();
        reconnected = database.open();
    }
    WriteLog(logTarget(database, logFile),
        describeForLog(forLog) + QStringLiteral(" -> ") + failure.text);
    return reconnected;
}

class ControlsSuspended
{
public:
    explicit ControlsSuspended(QueryDataSet &dataSet)
        : dataSet_(dataSet)
    {
        dataSet_.disableControls();
    }
    ~ControlsSuspended() { release(); }
    void release()
    {
        if (held_) dataSet_.enableControls();
        held_ = false;
    }
    ControlsSuspended(const ControlsSuspended &) = delete;
    ControlsSuspended &operator=(const ControlsSuspended &) = delete;

private:
    QueryDataSet &dataSet_;
    bool held_ = true;
};

// Opens the data set while its controls are still suspended, resumes them and
// reports a failure.
bool openReporting(QueryDataSet &dataSet, ControlsSuspended &suspended, const QString &logText,
    const QString &logFile)
{
    Database &database = *dataSet.database();
    const bool opened = dataSet.open();
    suspended.release();
    if (opened) return true;
    Statement forLog = database.lastFailure().statement;
    if (!logText.isEmpty()) forLog.text = logText;
    if (!reportFailure(database, forLog, logFile, FailureNotice::Shown))
        database.prompter()->error(QStringLiteral("Error"), QStringLiteral("Error"));
    return false;
}

} // namespace

bool ReportFailure(Database &database, const QString &logFile, FailureNotice notice)
{
    return reportFailure(database, database.lastFailure().statement, logFile, notice);
}

bool IsLostConnection(const QString &errorText)
{
    // The first three are the texts of the classic SQL Server client; the
    // next three are what FreeTDS reports on the first statement after the
    // link dropped (it says "Communication link failure" only from the second
    // on). The last two leave a FreeTDS link unusable though it looks open:
    // after a parameter it could not convert to the server's code page, every
    // later statement on that link fails with "Invalid cursor state" until it
    // is opened again.
    static const char *const fragments[] = {
        "No process is on the other",
        "Communication link failure",
        "Lost connection",
        "Unexpected EOF from the server",
        "Read from the server failed",
        "Write to the server failed",
        "Invalid cursor state",
        "Error converting characters into server's character set",
    };
    for (const char *fragment : fragments)
        if (errorText.contains(QLatin1String(fragment))) return true;
    return false;
}

bool ConnectDatabase(Database &database)
{
    if (database.isOpen()) return true;
    if (!database.open()) {
        // A server the editor refuses (too old, version unreadable) is told in
        // those words and logged; any other failure to connect stays general.
        const QString refusal = database.openRefusal();
        database.prompter()->error(
            refusal.isEmpty() ? QStringLiteral("Gagal koneksi ke Database.") : refusal);
        if (!refusal.isEmpty())
            WriteLog(database.defaultErrorLog(),
                describeForLog(database.lastFailure().statement) + QStringLiteral(" -> ")
                    + refusal);
        return false;
    }
    return true;
}

void EnsureConnected(Database &database)
{
    if (!database.isOpen()) database.open();
}

bool OpenSQL(QueryDataSet &dataSet, const Statement &statement, const QString &logFile)
{
    EnsureConnected(*dataSet.database());
    ControlsSuspended suspended(dataSet);
    dataSet.close();
    dataSet.setStatement(statement);
    return openReporting(dataSet, suspended, QString(), logFile);
}

bool ExecSQL(
    Command &command, const Statement &statement, const QString &logFile, FailureNotice notice)
{
    Database &database = *command.database();
    EnsureConnected(database);
    command.setStatement(statement);
    if (command.execute()) return true;
    ReportFailure(database, logFile, notice);
    return false;
}

bool ReopenSQL(QueryDataSet &dataSet)
{
    EnsureConnected(*dataSet.database());
    ControlsSuspended suspended(dataSet);
    dataSet.close();
    QString text = dataSet.statement().text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text = text.split(QLatin1Char('\n')).join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    return openReporting(dataSet, suspended, text, QString());
}

bool OpenList(QueryDataSet &dataSet)
{
    if (dataSet.isOpen()) return true;
    EnsureConnected(*dataSet.database());
    if (dataSet.open()) return true;
    ReportFailure(*dataSet.database());
    return false;
}

QDateTime ServerNow(QueryDataSet &scratch)
{
    if (!OpenSQL(scratch,
            Statement(QStringLiteral("SELECT ") + QStringLiteral("GETDATE()")
                + QStringLiteral(" AS TGLJAM"))))
        return {};
    const QVariant v = scratch.value(QStringLiteral("TGLJAM"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    return QDateTime::fromString(v.toString(), Qt::ISODate);
}

} // namespace kidora
