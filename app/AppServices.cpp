/*
 * Sets up and tears down the per-login application record. AppInit derives its paths from the
 * program and user-data directories, opens the INI settings, reads the test flag and the download
 * address, and fills the workstation's host and address through GetHostAndIP. AppDone clears those
 * fields again.
 */
#include "app/AppServices.h"

#include "core/AppGlobals.h"
#include "core/Formats.h"
#include "core/Paths.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"

#include <QHostInfo>
#include <QNetworkInterface>

namespace kidora {

void AppInit(TApp &app, TUser &user)
{
    app.Dir = programDir();
    app.ApData = userDataDir();
    app.IniFileNmDir = app.Dir + app.IniFileNm;
    app.IniFile = std::make_unique<QSettings>(app.IniFileNmDir, QSettings::IniFormat);
    app.LogFileNmDir = app.ApData + app.LogFileNm;
    app.Ver12 = fullVersion(app);
    bool ok = false;
    // The && is evaluated left to right, so toInt sets ok before ok is tested. "1" gives true,
    // while "0" or "yes" give false.
    app.Tes = app.IniFile->value(QStringLiteral("Set/Tes"), 0).toString().trimmed().toInt(&ok) == 1
        && ok;
    // AppDone does not clear this field, so the version gate still sees it after the login has
    // finished.
    app.DownloadUrl
        = app.IniFile
              ->value(QStringLiteral("Set/DownloadUrl"), QString::fromLatin1(kDefaultDownloadUrl))
              .toString()
              .trimmed();
    GetHostAndIP(user.ActiveUserHost, user.ActiveUserIP);
    installInstitutionFormats();
}

void AppDone(TApp &app)
{
    app.Dir.clear();
    app.ApData.clear();
    app.IniFileNm.clear();
    app.IniFileNmDir.clear();
    app.LogFileNm.clear();
    app.LogFileNmDir.clear();
    app.Ver12.clear();
    app.Tes = false;
    app.IniFile.reset();
}

bool GetHostAndIP(QString &host, QString &address)
{
    const QString name = QHostInfo::localHostName();
    const bool ok = !name.isEmpty();
    host = name.toUpper();
    address.clear();
    if (ok) {
        // Takes the first IPv4 address that is not loopback, in the order Qt lists them. IPv6 and
        // 127.x addresses are skipped.
        for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
                address = a.toString();
                break;
            }
        }
    }
    if (host.isEmpty()) host = QStringLiteral("-");
    if (address.isEmpty()) address = QStringLiteral("-");
    // The result depends on the host name alone: a host with no IPv4 address still returns true,
    // with the address "-".
    return ok;
}

} // namespace kidora
