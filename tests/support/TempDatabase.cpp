/*
 * Opens a SQLite file in the fixture's temporary folder through the program's `Database`. It wires
 * in the recording prompter and an error log inside the folder. It also adds an observer that
 * appends every statement's text to `statements`.
 */
#include "tests/support/TempDatabase.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace kidora::test {

TempDatabase::TempDatabase(const QString &connectionName)
{
    openDatabase(connectionName);
}

TempDatabase::TempDatabase(const QString &connectionName, const QString &copyFrom)
{
    // The copy must happen before opening so the database opens the copied file. A failed copy is
    // reported, but the test continues and the open still goes ahead.
    EXPECT_TRUE(QFile::copy(copyFrom, file())) << copyFrom.toStdString();
    openDatabase(connectionName);
}

void TempDatabase::openDatabase(const QString &connectionName)
{
    ConnectionSettings settings;
    settings.backend = Backend::Sqlite;
    settings.sqliteFile = file();
    database_ = std::make_unique<Database>(settings, connectionName);
    database_->setPrompter(&prompter_);
    database_->setDefaultErrorLog(errorLog());
    // The observer captures `this`; it lives as long as `database_`, which this object owns.
    database_->setStatementObserver([this](const Statement &s) { statements << s.text; });
    QString error;
    EXPECT_TRUE(database_->open(&error)) << error.toStdString();
}

void TempDatabase::exec(const QString &sql)
{
    QSqlQuery query = database_->makeQuery();
    QString error;
    // `ASSERT_TRUE` inside a void helper returns from `exec` only. The test stops only through
    // gtest's fatal-failure state.
    ASSERT_TRUE(database_->run(query, Statement(sql), &error))
        << sql.toStdString() << " -> " << error.toStdString();
}

} // namespace kidora::test
