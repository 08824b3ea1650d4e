/*
 * Runs the start-up once the data module exists: the login, one read of the start-up settings, the
 * RUN switch, the session flags, the version gate, and finally the main window through the hooks.
 * The download address comes from the configuration read during the login. It reaches the browser
 * only if isOpenableDownloadUrl accepts it.
 */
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
    // The AppDone inside RunLogin cleared Ver12, so it is rebuilt here from the name and the
    // version with Ver2 empty; the version gate compares against it.
    app.Name = QString::fromLatin1(kProgramName);
    app.Ver = QString::fromLatin1(kProgramVersion);
    app.Ver2.clear();
    app.Ver12 = fullVersion(app);
    if (!loggedIn) {
        // A failed login closes the connection and shows no message.
        dm.database().close();
        return StartupEnd::LoginGivenUp;
    }
    // The start-up's settings are read in one statement. When they cannot be
    // read the start-up stops: taken as empty, they would open past terms
    // (TS_BUKA) or switch the version gate off.
    const QStringList keys { QStringLiteral("RUN"), QStringLiteral("TS_BUKA"),
        QStringLiteral("KUR_THN_DEF"), QStringLiteral("KUR_THN_EDIT"),
        QStringLiteral("KUR_2018_EDIT"), QStringLiteral("KUR_2024_EDIT"),
        QStringLiteral("MUSTVERSION"), QStringLiteral("CURRAPPVERSION") };
    QHash<QString, QString> setting;
    if (!ReadSettings(dm, keys, &setting)) {
        dm.database().prompter()->error(unreadableSettingMessage(keys.join(QStringLiteral(", "))));
        dm.database().close();
        return StartupEnd::SettingUnreadable;
    }
    // Any RUN value other than "1", such as "0" or an empty one, ends the start-up without a
    // message.
    if (setting.value(QStringLiteral("RUN")) != QLatin1String("1")) return StartupEnd::NotRunnable;
    app.Tes = false;
    Session &session = dm.session();
    session.firstOpenTerm = setting.value(QStringLiteral("TS_BUKA"));
    session.defaultCurriculum = setting.value(QStringLiteral("KUR_THN_DEF"));
    session.curriculumSelectable
        = setting.value(QStringLiteral("KUR_THN_EDIT")) == QLatin1String("1");
    session.curriculum2018Editable
        = setting.value(QStringLiteral("KUR_2018_EDIT")) == QLatin1String("1");
    session.curriculum2024Editable
        = setting.value(QStringLiteral("KUR_2024_EDIT")) == QLatin1String("1");
    // The gate applies only when MUSTVERSION is "1". In that case any CURRAPPVERSION other than
    // this build's full version blocks the run, an empty one included.
    if (setting.value(QStringLiteral("MUSTVERSION")) == QLatin1String("1")
        && setting.value(QStringLiteral("CURRAPPVERSION")) != app.Ver12) {
        dm.database().prompter()->error(versionGateMessage(app.DownloadUrl));
        openDownloadPage(dm, hooks, app.DownloadUrl);
        return StartupEnd::VersionGate;
    }
    const int result = hooks.runMainWindow ? hooks.runMainWindow() : 0;
    // mainResult is written only on this path; every other end leaves it as it was.
    if (mainResult) *mainResult = result;
    return StartupEnd::MainWindowClosed;
}

} // namespace kidora
