#include "core/DatabaseFileGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace kidora::databasefiles {

namespace {

// More links than this in a chain is a loop; the path is then taken as it stands.
constexpr int kMaxLinks = 40;

struct OpenFiles
{
    QMutex mutex;
    QHash<QString, int> counts; // the registered path -> connections holding it
};

OpenFiles &openFiles()
{
    static OpenFiles files;
    return files;
}

// Follows links one by one, so that a link whose target does not exist yet
// still leads to the name that a write would create.
QString followLinks(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < kMaxLinks; ++i) {
        const QFileInfo info(current);
        if (!info.isSymLink()) break;
        current = QFileInfo(info.symLinkTarget()).absoluteFilePath();
    }
    return current;
}

// Two names of one file (a hard link has a real path of its own).
bool sameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0
        && ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
#else
    Q_UNUSED(a);
    Q_UNUSED(b);
    return false;
#endif
}

} // namespace

const QStringList &companionSuffixes()
{
    static const QStringList suffixes { QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
        QStringLiteral("-journal") };
    return suffixes;
}

QString realPath(const QString &path)
{
    if (path.isEmpty()) return QString();
    const QString followed = followLinks(path);
    const QFileInfo info(followed);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    // Not there (yet): the folder's real path, which may itself hold links.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath(
        (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName());
}

bool isDatabaseOrCompanion(const QString &target, const QString &databaseFile)
{
    if (target.isEmpty() || databaseFile.isEmpty()) return false;
    const QString real = realPath(target);
    const QString database = realPath(databaseFile);
    for (const QString &suffix : companionSuffixes()) {
        if (real == database + suffix) return true;
        // A companion is named after the database as SQLite was given it; when
        // that name is a link, the companion lies beside the link.
        const QString named = QFileInfo(databaseFile).absoluteFilePath() + suffix;
        if (real == realPath(named) || sameFile(target, named)) return true;
    }
    return false;
}

void registerOpen(const QString &databaseFile)
{
    if (databaseFile.isEmpty()) return;
    OpenFiles &files = openFiles();
    const QMutexLocker lock(&files.mutex);
    ++files.counts[QFileInfo(databaseFile).absoluteFilePath()];
}

void releaseOpen(const QString &databaseFile)
{
    if (databaseFile.isEmpty()) return;
    OpenFiles &files = openFiles();
    const QMutexLocker lock(&files.mutex);
    const QString key = QFileInfo(databaseFile).absoluteFilePath();
    auto it = files.counts.find(key);
    if (it == files.counts.end()) return;
    if (--it.value() <= 0) files.counts.erase(it);
}

QString openDatabaseHit(const QString &target)
{
    QStringList open;
    {
        OpenFiles &files = openFiles();
        const QMutexLocker lock(&files.mutex);
        open = files.counts.keys();
    }
    for (const QString &database : open)
        if (isDatabaseOrCompanion(target, database)) return database;
    return QString();
}

QString databaseOfCompanion(const QString &target)
{
    const QString real = realPath(target);
    const QString named = QFileInfo(target).absoluteFilePath();
    for (const QString &suffix : companionSuffixes()) {
        if (suffix.isEmpty()) continue;
        for (const QString &candidate : { real, named }) {
            if (!candidate.endsWith(suffix)) continue;
            const QString database = candidate.left(candidate.size() - suffix.size());
            if (QFileInfo(database).isFile()) return database;
        }
    }
    return QString();
}

} // namespace kidora::databasefiles
