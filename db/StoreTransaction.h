#pragma once

#include <functional>

namespace kidora {

class Database;

// The write transaction of a store, taken with the store lock that keeps every
// other workstation's store out (BEGIN IMMEDIATE, or an application lock on
// the server). It is rolled back when it goes out of scope without commit(),
// so no path can leave the lock behind. A lock or a commit that fails is told
// to the user and logged with its statement (ReportFailure).
class StoreTransaction
{
public:
    explicit StoreTransaction(Database &db);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction &) = delete;
    StoreTransaction &operator=(const StoreTransaction &) = delete;

    // Whether the lock and its transaction were taken.
    bool began() const { return began_; }
    // Makes the writes final; false (nothing kept) when the commit failed.
    bool commit();

private:
    Database &db_;
    bool began_ = false;
    bool settled_ = false;
};

// Runs a short write under the store lock: the work done, committed when it
// succeeds and rolled back when it fails; messages wait until the lock is
// released. False when the lock, the work or the commit failed (the failure
// has been told).
bool runUnderStoreLock(Database &db, const std::function<bool()> &work);

} // namespace kidora
