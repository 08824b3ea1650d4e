#pragma once

#include <QSqlDatabase>

namespace kidora {

// Registers the server-side functions that statements call (GETDATE, the
// display-text functions, the clash functions) on an open SQLite connection.
// Called by Database::open for every SQLite connection.
bool registerServerFunctions(QSqlDatabase &connection);

// Finalizes the statements the functions keep prepared, so that the driver
// can close the connection. Called by Database before every close.
void releaseServerFunctions(QSqlDatabase &connection);

} // namespace kidora
