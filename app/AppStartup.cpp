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
#include "ui/MessageBoxPrompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMainWindow>
#include <QStyleFactory>

namespace kidora {

namespace {
int runMainWindow()
{
    QMainWindow window;
    window.setWindowTitle(App().Name + QStringLiteral(" ") + App().Ver12);
    auto *label = new QLabel(QStringLiteral("%1 (%2)").arg(User().ActiveUserName, User().ActiveUserGroup),
                             &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
} // namespace

int runKidora(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Kidora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kidora"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installInstitutionFormats();
    App().Name = QString::fromLatin1(kProgramName);
    App().Ver = QString::fromLatin1(kProgramVersion);

    MessageBoxPrompter prompter;
    const ConnectionSettings settings = ConnectionSettings::load(programDir(), userDataDir());
    Database database(settings);
    database.setPrompter(&prompter);
    ensureDemoDatabase(database);
    TdmData dm(database);
    dm.create();

    StartupHooks hooks;
    hooks.makeLoginDialog = [](TdmData &data) {
        return std::unique_ptr<LoginPrompt>(new TfrmLogin(data));
    };
    hooks.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    hooks.runMainWindow = runMainWindow;
    int result = 0;
    runStartup(dm, hooks, &result);
    Q_UNUSED(app);
    return result;
}

} // namespace kidora
