#include "app/Startup.h"

#include "app/AppServices.h"
#include "core/AppGlobals.h"
#include "db/Database.h"
#include "schedule/DataModule.h"

namespace kidora {

QString versionGateMessage(const QString &downloadUrl)
{
    return QStringLiteral("Update PULV Kidora.") + QStringLiteral("\r\n")
            + QStringLiteral("Silahkan download di ") + downloadUrl;
}

StartupEnd runStartup(TdmData &dm, const StartupHooks &hooks, int *mainResult)
{
    TApp &app = App();
    app.Tes = false;
    const bool loggedIn = RunLogin(dm, hooks.makeLoginDialog);
    app.Name = QString::fromLatin1(kProgramName);
    app.Ver = QString::fromLatin1(kProgramVersion);
    app.Ver2.clear();
    app.Ver12 = fullVersion(app);
    if (!loggedIn) {
        dm.database().close();
        return StartupEnd::LoginGivenUp;
    }
    if (GetSetting(dm, QStringLiteral("RUN")) != QLatin1String("1"))
        return StartupEnd::NotRunnable;
    app.Tes = false;
    app.TSBuka = GetSetting(dm, QStringLiteral("TS_BUKA"));
    app.KurDef = GetSetting(dm, QStringLiteral("KUR_THN_DEF"));
    app.KurEdit = GetSetting(dm, QStringLiteral("KUR_THN_EDIT")) == QLatin1String("1");
    app.KurEdit2018 = GetSetting(dm, QStringLiteral("KUR_2018_EDIT")) == QLatin1String("1");
    app.KurEdit2024 = GetSetting(dm, QStringLiteral("KUR_2024_EDIT")) == QLatin1String("1");
    if (GetSetting(dm, QStringLiteral("MUSTVERSION")) == QLatin1String("1")
        && GetSetting(dm, QStringLiteral("CURRAPPVERSION")) != app.Ver12) {
        dm.database().prompter()->error(versionGateMessage(app.DownloadUrl));
        if (hooks.openUrl)
            hooks.openUrl(QUrl(app.DownloadUrl));
        return StartupEnd::VersionGate;
    }
    const int result = hooks.runMainWindow ? hooks.runMainWindow() : 0;
    if (mainResult)
        *mainResult = result;
    return StartupEnd::MainWindowClosed;
}

} // namespace kidora
