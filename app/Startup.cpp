#include "app/Startup.h"

#include "app/AppServices.h"
#include "core/AppGlobals.h"
#include "core/Log.h"
#include "db/Database.h"
#include "schedule/DataModule.h"
#include "schedule/Settings.h"

namespace kidora {

QString versionGateMessage(const QString &downloadUrl)
{
    return QStringLiteral("Update PULV Kidora.") + QStringLiteral("\r\n")
        + QStringLiteral("Silahkan download di ") + downloadUrl;
}

bool isOpenableDownloadUrl(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

namespace {
// Only a web page is handed to the browser: the address comes from a file
// beside the program, and another scheme could start any program.
void openDownloadPage(TdmData &dm, const StartupHooks &hooks, const QString &address)
{
    if (!isOpenableDownloadUrl(address)) {
        WriteLog(dm.database().defaultErrorLog(),
            QStringLiteral("Alamat unduhan tidak dibuka (bukan http/https): ") + address);
        return;
    }
    if (hooks.openUrl) hooks.openUrl(QUrl(address));
}
} // namespace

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
    // A setting that cannot be read stops the start-up: taken as empty, it
    // would open past terms (TS_BUKA) or switch the version gate off.
    QString failedKey;
    const auto setting = [&dm, &failedKey](const char *key, QString *value) {
        const QString name = QString::fromLatin1(key);
        if (!failedKey.isEmpty() || ReadSetting(dm, name, value)) return failedKey.isEmpty();
        failedKey = name;
        return false;
    };
    const auto stop = [&] {
        dm.database().prompter()->error(unreadableSettingMessage(failedKey));
        dm.database().close();
        return StartupEnd::SettingUnreadable;
    };
    QString run;
    if (!setting("RUN", &run)) return stop();
    if (run != QLatin1String("1")) return StartupEnd::NotRunnable;
    app.Tes = false;
    Session &session = dm.session();
    QString kurEdit, kur2018, kur2024, mustVersion;
    if (!setting("TS_BUKA", &session.firstOpenTerm)
        || !setting("KUR_THN_DEF", &session.defaultCurriculum) || !setting("KUR_THN_EDIT", &kurEdit)
        || !setting("KUR_2018_EDIT", &kur2018) || !setting("KUR_2024_EDIT", &kur2024)
        || !setting("MUSTVERSION", &mustVersion))
        return stop();
    session.curriculumSelectable = kurEdit == QLatin1String("1");
    session.curriculum2018Editable = kur2018 == QLatin1String("1");
    session.curriculum2024Editable = kur2024 == QLatin1String("1");
    if (mustVersion == QLatin1String("1")) {
        QString required;
        if (!setting("CURRAPPVERSION", &required)) return stop();
        if (required != app.Ver12) {
            dm.database().prompter()->error(versionGateMessage(app.DownloadUrl));
            openDownloadPage(dm, hooks, app.DownloadUrl);
            return StartupEnd::VersionGate;
        }
    }
    const int result = hooks.runMainWindow ? hooks.runMainWindow() : 0;
    if (mainResult) *mainResult = result;
    return StartupEnd::MainWindowClosed;
}

} // namespace kidora
