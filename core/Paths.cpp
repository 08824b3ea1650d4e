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
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
} // namespace

QString programDir()
{
    if (!programDirOverride().isEmpty())
        return programDirOverride();
    return withSlash(QCoreApplication::applicationDirPath());
}

void overrideProgramDir(const QString &dir)
{
    programDirOverride() = dir.isEmpty() ? QString() : withSlash(dir);
}

QString userDataDir()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString dir = withSlash(base.isEmpty() ? QString() : withSlash(base) + QStringLiteral("QEL"));
    ensureDir(dir);
    return dir;
}

bool ensureDir(const QString &path)
{
    if (path.isEmpty())
        return true;
    return QDir().mkpath(path);
}

} // namespace kidora
