#pragma once

#include "app/login/RunLogin.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace kidora {

class TdmData;

// What the start-up needs from the desktop around it; tests supply fakes.
struct StartupHooks
{
    LoginPromptFactory makeLoginDialog;
    std::function<void(const QUrl &)> openUrl; // the default browser
    std::function<int()> runMainWindow; // lookup module, main window, event loop
};

enum class StartupEnd {
    LoginGivenUp, // no login: the program ends silently
    NotRunnable, // SETDEF RUN is not "1": ends silently
    VersionGate, // this version may not be used: message, download page, end
    SettingUnreadable, // a SETDEF value could not be read: message, end
    MainWindowClosed, // normal end
};

// The start-up after the data module exists: login, settings, the RUN switch,
// the version gate, then the main window. mainResult receives the event
// loop's exit code when the main window ran.
StartupEnd runStartup(TdmData &dm, const StartupHooks &hooks, int *mainResult = nullptr);

// Whether the version gate may open this download address: http or https only.
bool isOpenableDownloadUrl(const QString &address);

// The message of the version gate for the given download page.
QString versionGateMessage(const QString &downloadUrl);

} // namespace kidora
