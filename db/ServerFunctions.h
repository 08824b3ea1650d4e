#pragma once

#include <QSqlDatabase>

namespace kidora {

// Registers the server-side functions that statements call (GETDATE, the
// display-text functions, the clash functions) on an open SQLite connection.
// Called by Database::open for every SQLite connection.
bool registerServerFunctions(QSqlDatabase &connection);

} // namespace kidora
