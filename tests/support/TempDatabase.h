#pragma once

#include "db/Database.h"
#include "tests/support/RecordingPrompter.h"

#include <QTemporaryDir>

#include <memory>

namespace kidora::test {

// A fresh SQLite database file in its own temporary folder, opened, with a
// recording prompter and its error log inside the folder. Each test gets its own.
class TempDatabase
{
public:
    explicit TempDatabase(const QString &connectionName = QStringLiteral("test"));
    // A database that starts as a copy of the file given (a prepared fixture).
    TempDatabase(const QString &connectionName, const QString &copyFrom);

    Database &db() { return *database_; }
    RecordingPrompter &prompter() { return prompter_; }
    QString dir() const { return dir_.path() + QLatin1Char('/'); }
    QString file() const { return dir() + QStringLiteral("kidora.sqlite"); }
    QString errorLog() const { return dir() + QStringLiteral("ErrorSQL.txt"); }
    // Runs plain set-up statements (one per call), failing the test on error.
    void exec(const QString &sql);
    // Statement texts seen by the database since the last clear.
    QStringList statements;

private:
    void openDatabase(const QString &connectionName);

    QTemporaryDir dir_;
    RecordingPrompter prompter_;
    std::unique_ptr<Database> database_;
};

} // namespace kidora::test
