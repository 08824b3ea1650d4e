#pragma once

namespace kidora {

// The whole run of the editor: the data module and its connection (creating
// the embedded demo database on first start), the login, the settings and
// the version gate, then the main window until it closes.
int runKidora();

} // namespace kidora
