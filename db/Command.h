#pragma once

#include "db/Statement.h"

#include <QString>

namespace kidora {

class Database;

// A write statement object (insert, update, delete) that returns no rows.
class Command
{
public:
    Command(Database *database, const QString &name)
        : database_(database)
        , name_(name)
    { }

    Database *database() const { return database_; }
    QString name() const { return name_; }
    const Statement &statement() const { return statement_; }
    void setStatement(const Statement &statement) { statement_ = statement; }

    bool execute(); // silent; lastError() tells why it failed
    int rowsAffected() const { return rowsAffected_; }
    QString lastError() const { return lastError_; }

private:
    Database *database_;
    QString name_;
    Statement statement_;
    QString lastError_;
    int rowsAffected_ = -1;
};

} // namespace kidora
