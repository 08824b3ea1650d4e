#pragma once

#include <QString>

namespace kidora {

class TdmData;

// One SETDEF value by key, unchanged (no trimming); empty when there is no row.
// Statement errors go to the login log while the login runs, else ErrorSQL.txt.
QString GetSetting(TdmData &dm, const QString &key);

} // namespace kidora
