#include "schedule/Settings.h"

#include "core/AppGlobals.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"

namespace kidora {

QString GetSetting(TdmData &dm, const QString &key)
{
    OpenSQL(dm.QueryGenF,
            Statement(QStringLiteral("SELECT * FROM SETDEF WHERE SETING=:SETING"))
                    .bind(QStringLiteral("SETING"), key),
            App().LogFileNmDir);
    return dm.QueryGenF.text(QStringLiteral("NILAI"));
}

} // namespace kidora
