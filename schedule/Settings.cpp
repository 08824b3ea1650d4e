#include "schedule/Settings.h"

#include "core/AppGlobals.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"

namespace kidora {

bool ReadSetting(TdmData &dm, const QString &key, QString *value)
{
    value->clear();
    if (!OpenSQL(dm.QueryGenF,
            Statement(QStringLiteral("SELECT * FROM SETDEF WHERE SETING=:SETING"))
                .bind(QStringLiteral("SETING"), key),
            App().LogFileNmDir))
        return false;
    *value = dm.QueryGenF.text(QStringLiteral("NILAI"));
    return true;
}

QString unreadableSettingMessage(const QString &key)
{
    return QStringLiteral("Pengaturan %1 tidak dapat dibaca.").arg(key) + QStringLiteral("\r\n")
        + QStringLiteral("Program dihentikan.");
}

} // namespace kidora
