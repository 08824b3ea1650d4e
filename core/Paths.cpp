/*
 * Resolves the program folder and the user data folder, both ending in "/"; a test override kept
 * in a static takes precedence over the executable's folder until it is set back to an empty
 * string.
 */
#include "core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace kidora {

namespace {
QString &programDirOverride()
{
    static QString dir;
    return dir;
}

QString withSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}
} // namespace

QString programDir()
{
    if (!programDirOverride().isEmpty()) return programDirOverride();
    return withSlash(QCoreApplication::applicationDirPath());
}

void overrideProgramDir(const QString &dir)
{
    // An empty dir clears the override; any other gets a trailing slash, so "/opt/k" is stored as
    // "/opt/k/".
    programDirOverride() = dir.isEmpty() ? QString() : withSlash(dir);
}

QString userDataDirFor(const QString &base)
{
    // Without a data location the folder is "QEL/" under the current folder,
    // never the file-system root.
    return base.isEmpty() ? QStringLiteral("QEL/") : withSlash(base) + QStringLiteral("QEL/");
}

QString userDataDir()
{
    const QString dir
        = userDataDirFor(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    ensureDir(dir);
    return dir;
}

bool ensureDir(const QString &path)
{
    // An empty path needs no folder and counts as success.
    if (path.isEmpty()) return true;
    return QDir().mkpath(path);
}

} // namespace kidora
