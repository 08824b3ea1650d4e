#pragma once

#include <QSqlDatabase>

struct sqlite3;

namespace kidora {

// The sqlite3 handle behind an open Qt SQLite connection, or nullptr when the
// connection is closed or uses another driver. The schema scripts, the
// server functions and the demo generator work on it directly.
sqlite3 *sqliteHandle(const QSqlDatabase &connection);

} // namespace kidora
