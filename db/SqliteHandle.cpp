/*
 * Pulls the raw sqlite3 pointer out of a Qt connection's driver handle, checking the handle's type
 * name before dereferencing it.
 */
#include "db/SqliteHandle.h"

#include <QSqlDriver>
#include <QVariant>

namespace kidora {

sqlite3 *sqliteHandle(const QSqlDatabase &connection)
{
    if (!connection.isValid() || !connection.driver()) return nullptr;
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

} // namespace kidora
