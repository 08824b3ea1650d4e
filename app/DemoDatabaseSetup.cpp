#include "app/DemoDatabaseSetup.h"

#include "core/Log.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "db/demo/DemoInstitution.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>

namespace kidora {

bool ensureDemoDatabase(Database &database)
{
    if (database.backend() != Backend::Sqlite) return true;
    if (!database.isOpen() && !database.open())
        return false; // the data module reports the failed connection
    if (schemaExists(database)) {
        // A file of an earlier version gets the indexes added since; without
        // them the editor still works, only slower, so a failure is logged.
        QString error;
        if (!upgradeSchema(database, &error))
            WriteLog(database.defaultErrorLog(), QStringLiteral("Schema upgrade -> ") + error);
        return true;
    }
    QProgressDialog progress(
        QStringLiteral("Menyiapkan database contoh Kidora..."), QString(), 0, 100);
    progress.setWindowTitle(QStringLiteral("Kidora"));
    progress.setMinimumDuration(0);
    progress.setCancelButton(nullptr);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    QString error;
    const bool ok = buildDemoDatabase(
        database, DemoSize::Full, kDefaultDemoSeed, &error, [&progress](int percent) {
            progress.setValue(percent);
            QApplication::processEvents();
        });
    progress.close();
    if (!ok)
        QMessageBox::critical(nullptr, QStringLiteral("Error"),
            QStringLiteral("Database contoh tidak dapat dibuat:\n") + error);
    return ok;
}

} // namespace kidora
