/*
 * Reads Set/Tes as trimmed text, so " 1 " counts as set and any non-integer text reads as false.
 */
#include "core/IniFile.h"

#include <QSettings>

namespace kidora {

bool readTestFlag(const QString &iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    bool ok = false;
    const int value = ini.value(QStringLiteral("Set/Tes"), 0).toString().trimmed().toInt(&ok);
    return ok && value == 1;
}

} // namespace kidora
