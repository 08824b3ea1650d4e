#pragma once

#include "db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

namespace kidora::test {

// First column of the first row of a statement run through the connection
// (adapted to SQLite like every statement of the editor); an invalid
// QVariant and a test failure when it does not run.
inline QVariant scalar(Database &db, const Statement &statement)
{
    QSqlQuery query = db.makeQuery();
    QString error;
    const bool ran = db.run(query, statement, &error);
    EXPECT_TRUE(ran) << statement.text.toStdString() << " -> " << error.toStdString();
    if (!ran || !query.next()) return QVariant();
    return query.value(0);
}

// Column names of a statement's result.
inline QStringList columnsOf(Database &db, const Statement &statement)
{
    QSqlQuery query = db.makeQuery();
    QString error;
    EXPECT_TRUE(db.run(query, statement, &error)) << error.toStdString();
    QStringList names;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

// Whether a statement runs (the error text in the failure message otherwise).
inline ::testing::AssertionResult runs(Database &db, const Statement &statement)
{
    QSqlQuery query = db.makeQuery();
    QString error;
    if (db.run(query, statement, &error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error.toStdString();
}

} // namespace kidora::test
