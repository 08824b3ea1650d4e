#pragma once

namespace kidora {

// The two database back ends: the embedded demo database and the production server.
enum class Backend { Sqlite, SqlServer };

} // namespace kidora
