#pragma once

#include <QString>

#include <cstddef>

struct sqlite3;
struct sqlite3_stmt;

namespace kidora::demo {

// One prepared INSERT run many times: bind the values of a row in column
// order with add(), then exec(). The demo generator fills hundreds of
// thousands of rows this way inside one transaction. The first failure is
// kept (error()) and every later exec() is skipped, so callers check once per
// table.
class BulkInsert
{
public:
    BulkInsert(sqlite3 *db, const char *sql);
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    // A null QString binds NULL; an empty one binds ''.
    BulkInsert &add(const QString &text);
    BulkInsert &add(const char *text); // nullptr binds NULL
    BulkInsert &add(int number);
    BulkInsert &add(qint64 number);
    BulkInsert &add(double number);
    BulkInsert &addNull();
    BulkInsert &add(std::nullptr_t) { return addNull(); }

    // Binds the values of one row in column order and inserts it. Arguments
    // that draw random numbers must be drawn before the call: the order in
    // which function arguments are evaluated is not fixed.
    template<typename... Values> bool row(const Values &...values)
    {
        (add(values), ...);
        return exec();
    }

    bool exec();
    bool failed() const { return !error_.isEmpty(); }
    QString error() const { return error_; }
    qint64 rows() const { return rows_; }

private:
    void fail(const char *what);

    sqlite3 *db_;
    sqlite3_stmt *statement_ = nullptr;
    QString sql_;
    QString error_;
    int next_ = 1;
    qint64 rows_ = 0;
};

} // namespace kidora::demo
