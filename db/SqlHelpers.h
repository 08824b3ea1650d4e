#pragma once

#include "db/Statement.h"

#include <QDateTime>
#include <QString>

namespace kidora {

class Command;
class Database;
class QueryDataSet;

// The helpers through which every statement runs. None of them throws: a
// failing statement, read or write, goes through ReportFailure: it is told to
// the user (the server's text, or words of our own for a busy, read-only or
// full database), a lost connection is closed and reopened, and
// "statement {values} -> error" is appended to the error log (the named log,
// or ErrorSQL.txt in the program folder when the name is empty or blank).
// The helper then answers false.

enum class FailureNotice {
    Shown, // message to the user, then the log
    LogOnly, // the log alone: a background step the user did not ask for
};

// Reports the database's last failure (Database::lastFailure) as above.
// False when a lost connection could not be opened again.
bool ReportFailure(Database &database, const QString &logFile = QString(),
    FailureNotice notice = FailureNotice::Shown);

// Opens the connection; shows "Gagal koneksi ke Database." when it cannot.
bool ConnectDatabase(Database &database);
// Opens the connection when it is closed; a failure is left to the statement
// that follows, which then reports it.
void EnsureConnected(Database &database);

// Replaces the data set's statement and opens it. True with the result rows
// (possibly none); false after a reported failure, the data set closed.
bool OpenSQL(QueryDataSet &dataSet, const Statement &statement, const QString &logFile = QString());
// Replaces the command's statement and runs it.
bool ExecSQL(Command &command, const Statement &statement, const QString &logFile = QString(),
    FailureNotice notice = FailureNotice::Shown);
// Closes and opens the data set again with the statement it holds; logs to ErrorSQL.txt.
bool ReopenSQL(QueryDataSet &dataSet);
// The server's current date and time ("SELECT GETDATE() AS TGLJAM"); the data
// set's previous statement and rows are lost. Invalid after a failure.
QDateTime ServerNow(QueryDataSet &scratch);
// Opens a list with the statement it holds, unless it is open already; a
// failure is reported and leaves the list closed.
bool OpenList(QueryDataSet &dataSet);
// True when the error text tells of a lost connection (case-sensitive).
bool IsLostConnection(const QString &errorText);

} // namespace kidora
