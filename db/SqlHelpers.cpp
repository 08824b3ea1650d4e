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

// Reports a failed statement: error box, reconnect on a lost link, log entry.
// False when the reconnect itself failed (the caller then shows "Error").
bool reportFailure(Database &database, const QString &statementText, const QString &error,
                   const QString &logFile)
{
    database.prompter()->error(error);
    bool reconnected = true;
    if (IsLostConnection(error)) {
        database.close();
        reconnected = database.open();
    }
    WriteLog(logTarget(database, logFile), statementText + QStringLiteral(" -> ") + error);
    return reconnected;
}

class ControlsSuspended
{
public:
    explicit ControlsSuspended(QueryDataSet &dataSet) : dataSet_(dataSet) { dataSet_.disableControls(); }
    ~ControlsSuspended() { release(); }
    void release()
    {
        if (held_)
            dataSet_.enableControls();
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
    if (opened)
        return true;
    if (!reportFailure(database, logText, dataSet.lastError(), logFile))
        database.prompter()->error(QStringLiteral("Error"), QStringLiteral("Error"));
    return false;
}

} // namespace

bool IsLostConnection(const QString &errorText)
{
    return errorText.contains(QLatin1String("No process is on the other"))
            || errorText.contains(QLatin1String("Communication link failure"))
            || errorText.contains(QLatin1String("Lost connection"));
}

bool ConnectDatabase(Database &database)
{
    if (database.isOpen())
        return true;
    if (!database.open()) {
        database.prompter()->error(QStringLiteral("Gagal koneksi ke Database."));
        return false;
    }
    return true;
}

void EnsureConnected(Database &database)
{
    if (!database.isOpen())
        database.open();
}

bool OpenSQL(QueryDataSet &dataSet, const Statement &statement, const QString &logFile)
{
    EnsureConnected(*dataSet.database());
    ControlsSuspended suspended(dataSet);
    dataSet.close();
    dataSet.setStatement(statement);
    return openReporting(dataSet, suspended, statement.text, logFile);
}

bool ExecSQL(Command &command, const Statement &statement, const QString &logFile)
{
    Database &database = *command.database();
    EnsureConnected(database);
    command.setStatement(statement);
    if (command.execute())
        return true;
    reportFailure(database, statement.text, command.lastError(), logFile);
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
    if (dataSet.isOpen())
        return true;
    EnsureConnected(*dataSet.database());
    if (dataSet.open())
        return true;
    dataSet.database()->prompter()->error(dataSet.lastError());
    return false;
}

QDateTime ServerNow(QueryDataSet &scratch)
{
    if (!OpenSQL(scratch, Statement(QStringLiteral("SELECT ") + QStringLiteral("GETDATE()")
                                    + QStringLiteral(" AS TGLJAM"))))
        return {};
    const QVariant v = scratch.value(QStringLiteral("TGLJAM"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return QDateTime::fromString(v.toString(), Qt::ISODate);
}

} // namespace kidora
