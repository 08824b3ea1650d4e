#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace kidora {

class TdmData;

// One SETDEF value by key, unchanged (no trimming); empty when there is no row.
// The key is one of the program's own names (see ReadSettings).
// Statement errors go to the login log while the login runs, else ErrorSQL.txt.
// False when the value could not be read (the failure has been reported): an
// unreadable setting is never taken as an empty one, which could open what
// the setting closes.
bool ReadSetting(TdmData &dm, const QString &key, QString *value);

// Several SETDEF values in one statement (one round trip to the server),
// each unchanged; a key without a row maps to "". Keys are the program's own
// names (letters, digits, "_"); another key is refused without a statement.
// False when the values could not be read (the failure has been reported):
// then none of them is taken, as for ReadSetting.
bool ReadSettings(TdmData &dm, const QStringList &keys, QHash<QString, QString> *values);

// The message that ends the start-up when a setting cannot be read; `key`
// may name several, separated by ", ".
QString unreadableSettingMessage(const QString &key);

} // namespace kidora
