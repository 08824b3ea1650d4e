#pragma once

#include <QString>

namespace kidora {

class TdmData;

// One SETDEF value by key, unchanged (no trimming); empty when there is no row.
// Statement errors go to the login log while the login runs, else ErrorSQL.txt.
// False when the value could not be read (the failure has been reported): an
// unreadable setting is never taken as an empty one, which could open what
// the setting closes.
bool ReadSetting(TdmData &dm, const QString &key, QString *value);

// The message that ends the start-up when a setting cannot be read.
QString unreadableSettingMessage(const QString &key);

} // namespace kidora
