#include "db/ServerFunctions.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace kidora {

namespace {
void getdate(sqlite3_context *context, int, sqlite3_value **)
{
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    sqlite3_result_text(context, now.constData(), now.size(), SQLITE_TRANSIENT);
}
} // namespace

bool registerServerFunctions(QSqlDatabase &connection)
{
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *db = *static_cast<sqlite3 *const *>(handle.data());
    if (!db)
        return false;
    return sqlite3_create_function_v2(db, "GETDATE", 0, SQLITE_UTF8, nullptr, getdate, nullptr,
                                      nullptr, nullptr)
            == SQLITE_OK;
}

} // namespace kidora
