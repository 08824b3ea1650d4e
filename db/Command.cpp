#include "db/Command.h"

#include "db/Database.h"

#include <QSqlQuery>

namespace kidora {

bool Command::execute()
{
    lastError_.clear();
    rowsAffected_ = -1;
    QSqlQuery query = database_->makeQuery();
    if (!database_->run(query, statement_, &lastError_, Database::Preparation::KeepPrepared))
        return false;
    rowsAffected_ = query.numRowsAffected();
    query.finish(); // the kept statement is reset for its next run
    return true;
}

} // namespace kidora
