#include "db/Command.h"

#include "db/Database.h"

#include <QSqlQuery>

namespace kidora {

bool Command::execute()
{
    lastError_.clear();
    rowsAffected_ = -1;
    QSqlQuery query = database_->makeQuery();
    if (!database_->run(query, statement_, &lastError_)) return false;
    rowsAffected_ = query.numRowsAffected();
    return true;
}

} // namespace kidora
