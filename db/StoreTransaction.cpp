/*
 * Ties the store lock's transaction to an object's lifetime.
 */
#include "db/StoreTransaction.h"

#include "db/Database.h"
#include "db/HeldMessages.h"
#include "db/SqlHelpers.h"

namespace kidora {

StoreTransaction::StoreTransaction(Database &db)
    : db_(db)
{
    began_ = db_.beginStoreLock();
    if (!began_) ReportFailure(db_);
}

StoreTransaction::~StoreTransaction()
{
    if (began_ && !settled_) db_.rollback();
}

bool StoreTransaction::commit()
{
    if (!began_ || settled_) return false;
    // Marked settled before the commit runs, so a failed commit is not rolled back a second time
    // by the destructor.
    settled_ = true;
    // A failed commit has rolled the transaction back (Database::commit).
    if (db_.commit()) return true;
    ReportFailure(db_);
    return false;
}

bool runUnderStoreLock(Database &db, const std::function<bool()> &work)
{
    // Built before the transaction and therefore destroyed after it, once any rollback has run.
    HeldMessages held(db);
    StoreTransaction transaction(db);
    return transaction.began() && work() && transaction.commit();
}

} // namespace kidora
