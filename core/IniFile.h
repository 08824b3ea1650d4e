#pragma once

#include <QString>

namespace kidora {

// Reads the test flag of the configuration file: section "Set", integer key
// "Tes" (default 0). True only for the value 1. A missing file reads as 0.
bool readTestFlag(const QString &iniPath);

} // namespace kidora
