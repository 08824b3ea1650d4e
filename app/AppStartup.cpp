/*
 * Drives one run of the editor. It loads the connection settings, opens the database with the
 * message prompter and the busy indicator, prepares the embedded demo database and creates the
 * data module. It then hands control to runStartup, with hooks for the login dialog, the browser
 * and the main window. The prompter and the busy indicator live for the whole run and are lent to
 * the main window only while the window exists.
 */
#include "app/AppStartup.h"

#include "app/DemoDatabaseSetup.h"
#include "app/Startup.h"
#include "app/login/LoginDialog.h"
#include "core/AppGlobals.h"
#include "core/Formats.h"
#include "core/Paths.h"
#include "db/ConnectionSettings.h"
#include "db/Database.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "ui/BusyFeedback.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxPrompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QStyleFactory>

namespace kidora {

namespace {
int runMainWindow(TdmData &dm, MessageBoxPrompter &prompter, BusyFeedback &busy)
{
    // Declared first, the lookup module is built before the window that takes it and destroyed
    // after that window.
    TdmLookUp lookup(dm);
    TMainForm window(dm, lookup);
    prompter.setParent(&window);
    busy.attach(window.statusPanels(), QStringLiteral("info"));
    window.show();
    const int result = QApplication::exec();
    // Both are released from the window before it is destroyed at the end of this scope, because
    // they belong to runKidora and outlive the window.
    busy.attach(nullptr, QString());
    prompter.setParent(nullptr);
    return result;
}
} // namespace

int runKidora()
{
    QApplication::setApplicationName(QStringLiteral("Kidora"));
    // No display name: the window system would append it to every caption, and
    // message boxes must read exactly "Error", "Warning", "Informasi".
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installInstitutionFormats();
    App().Name = QString::fromLatin1(kProgramName);
    App().Ver = QString::fromLatin1(kProgramVersion);

    MessageBoxPrompter prompter;
    const ConnectionSettings settings = ConnectionSettings::load(programDir(), userDataDir());
    // A settings problem ends the run with exit code 1 before any database is opened.
    if (!settings.problem.isEmpty()) {
        // A settings file that is there but unusable never falls back to the demo.
        static_cast<Prompter &>(prompter).error(settings.problem);
        return 1;
    }
    BusyFeedback busy;
    Database database(settings);
    database.setPrompter(&prompter);
    database.setBusyIndicator(&busy);
    if (settings.passwordFileOpen)
        prompter.warning(
            QStringLiteral("File %1 berisi password database dan dapat dibaca pengguna lain.\r\n"
                           "Batasi aksesnya (chmod 600).")
                .arg(ConnectionSettings::iniFileName()));
    ensureDemoDatabase(database);
    TdmData dm(database);
    dm.create();

    StartupHooks hooks;
    hooks.makeLoginDialog
        = [](TdmData &data) { return std::unique_ptr<LoginPrompt>(new TfrmLogin(data)); };
    hooks.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    // The lambda captures dm, prompter and busy by reference. All three outlive runStartup, which
    // is the only place the hook is called.
    hooks.runMainWindow = [&dm, &prompter, &busy] { return runMainWindow(dm, prompter, busy); };
    int result = 0;
    // result stays 0 unless the main window ran and returned its event loop's exit code.
    runStartup(dm, hooks, &result);
    return result;
}

} // namespace kidora
