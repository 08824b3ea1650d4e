#pragma once

namespace kidora {

class Database;

// On the embedded back end: when the database file holds no schedule yet
// (first start), fills it with the demo institution while a progress dialog
// shows how far it is. True when the database is ready to use.
bool ensureDemoDatabase(Database &database);

} // namespace kidora
