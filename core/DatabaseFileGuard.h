#pragma once

#include <QString>
#include <QStringList>

namespace kidora {

// Keeps every file the program writes off the embedded database it works on.
// SQLite keeps companions beside a database file (the write-ahead log "-wal",
// its index "-shm", the rollback journal "-journal"); writing any of them, or
// the file itself, destroys the timetable. Paths are compared as real paths:
// links followed, "." and ".." resolved; a file not yet there is compared
// through the real path of its folder.
namespace databasefiles {

// "", "-wal", "-shm", "-journal": the names SQLite derives from a database file.
const QStringList &companionSuffixes();

// The real path of `path`: every link followed (a link whose target is not
// there yet is followed too), the folder's real path joined with the name
// when the file itself does not exist. Empty for an empty path.
QString realPath(const QString &path);

// True when `target` is `databaseFile` or one of its companions: the same
// real path, or (where both exist) the same file under another name, as a
// hard link is.
bool isDatabaseOrCompanion(const QString &target, const QString &databaseFile);

// The embedded database files this process has open (registered by the
// connection for as long as it lives). A registration is counted, so two
// connections to one file need two releases.
void registerOpen(const QString &databaseFile);
void releaseOpen(const QString &databaseFile);

// The open database that writing `target` would overwrite (the file or a
// companion), as it was registered; empty when `target` is none of them.
QString openDatabaseHit(const QString &target);

// The existing database file whose companion `target` is ("x.sqlite" for
// "x.sqlite-wal" when "x.sqlite" is there), whether or not it is open here;
// empty otherwise.
QString databaseOfCompanion(const QString &target);

} // namespace databasefiles

} // namespace kidora
