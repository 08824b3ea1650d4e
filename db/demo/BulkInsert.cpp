/*
 * Wraps one prepared SQLite statement: add() binds at a running index, exec() steps, resets and
 * clears it, and fail() keeps only the first error.
 */
#include "db/demo/BulkInsert.h"

#include <sqlite3.h>

namespace kidora::demo {

BulkInsert::BulkInsert(sqlite3 *db, const char *sql)
    : db_(db)
    , sql_(QString::fromUtf8(sql))
{
    // When preparing fails the statement stays null, so every add() only advances the index and
    // exec() returns false.
    if (sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) != SQLITE_OK) fail("prepare");
}

BulkInsert::~BulkInsert()
{
    sqlite3_finalize(statement_);
}

void BulkInsert::fail(const char *what)
{
    if (error_.isEmpty())
        error_ = QStringLiteral("%1 failed (%2): %3")
                     .arg(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(db_)),
                         sql_.left(60));
}

BulkInsert &BulkInsert::add(const QString &text)
{
    if (text.isNull()) return addNull();
    const QByteArray utf8 = text.toUtf8();
    if (statement_)
        sqlite3_bind_text(statement_, next_, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    ++next_;
    return *this;
}

BulkInsert &BulkInsert::add(const char *text)
{
    if (!text) return addNull();
    if (statement_) sqlite3_bind_text(statement_, next_, text, -1, SQLITE_TRANSIENT);
    ++next_;
    return *this;
}

BulkInsert &BulkInsert::add(int number)
{
    return add(static_cast<qint64>(number));
}

BulkInsert &BulkInsert::add(qint64 number)
{
    if (statement_) sqlite3_bind_int64(statement_, next_, number);
    ++next_;
    return *this;
}

BulkInsert &BulkInsert::add(double number)
{
    if (statement_) sqlite3_bind_double(statement_, next_, number);
    ++next_;
    return *this;
}

BulkInsert &BulkInsert::addNull()
{
    if (statement_) sqlite3_bind_null(statement_, next_);
    ++next_;
    return *this;
}

bool BulkInsert::exec()
{
    // The index returns to 1 before any early return, so a skipped or failed row never shifts the
    // next one.
    next_ = 1;
    if (!statement_ || failed()) return false;
    const int rc = sqlite3_step(statement_);
    if (rc != SQLITE_DONE) fail("insert");
    sqlite3_reset(statement_);
    // Clearing the bindings leaves every parameter NULL until the next row binds it.
    sqlite3_clear_bindings(statement_);
    if (rc != SQLITE_DONE) return false;
    ++rows_;
    return true;
}

} // namespace kidora::demo
