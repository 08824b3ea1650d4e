#include "db/Command.h"

#include "db/Database.h"

#include <QSqlQuery>

namespace kidora {

bool Command::execute()
{
    lastError_.clear();
    rowsAffected_ = -1;
    QSqlQuery *query = database_->runKept(statement_, &lastError_);
    if (!query) return false;
    rowsAffected_ = query->numRowsAffected();
    query->finish(); // the kept statement is reset for its next run
    return true;
}

} // namespace kidora
