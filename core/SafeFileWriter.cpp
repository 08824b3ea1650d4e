/*
 * Writes a file through a QSaveFile, so the target is replaced only after the content was
 * produced, flushed and synced. The steps run in a fixed order: the open-database refusal, then
 * open, produce, flush, sync and commit. A test fault hook is asked before the open, the write and
 * the commit, and a non-empty answer fails that step as the system would. Every failure passes
 * through failed(), which takes the user's words from messageFor and appends the system text to
 * ErrorSQL.txt in the program folder.
 */
#include "core/SafeFileWriter.h"

#include "core/DatabaseFileGuard.h"
#include "core/Log.h"
#include "core/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace kidora {

namespace {

using Step = FileWriteResult::Step;

SafeFileWriter::FaultHook &faultHook()
{
    // A function-local static, so the hook exists at first use and setFaultHook replaces it for
    // the whole process.
    static SafeFileWriter::FaultHook hook;
    return hook;
}

QString injectedFault(Step step)
{
    // With no hook set this returns an empty string, which every caller reads as no fault.
    return faultHook() ? faultHook()(step) : QString();
}

// Used only in the log line; the user's text comes from messageFor.
QString stepName(Step step)
{
    switch (step) {
    case Step::Written:
        return QStringLiteral("written");
    case Step::Refused:
        return QStringLiteral("refused");
    case Step::Open:
        return QStringLiteral("open");
    case Step::Write:
        return QStringLiteral("write");
    case Step::Commit:
        return QStringLiteral("commit");
    }
    return QString();
}

// Each failed step builds its result here, so every failure carries both the user's message and
// the system text and is logged once.
FileWriteResult failed(const QString &path, Step step, const QString &systemText)
{
    FileWriteResult result;
    result.step = step;
    result.path = path;
    result.message = SafeFileWriter::messageFor(step, path);
    result.systemText = systemText;
    WriteLog(programDir() + QStringLiteral("ErrorSQL.txt"),
        QStringLiteral("Menulis file %1 (%2) -> %3")
            .arg(QDir::toNativeSeparators(path), stepName(step), systemText));
    return result;
}

#ifdef Q_OS_UNIX
// The sync is where some file systems (network shares, a full quota) report
// that the data did not reach the disk.
QString syncToDisk(QSaveFile &file)
{
    const int fd = file.handle();
    // Without a descriptor there is nothing to sync, which counts as success.
    if (fd < 0) return QString();
    // EINVAL and EROFS mean the descriptor cannot be synced, not that data was lost, so they count
    // as success; any other errno becomes the returned reason.
    if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS) return QString();
    return QString::fromLocal8Bit(std::strerror(errno));
}
#else
QString syncToDisk(QSaveFile &)
{
    // On other systems no sync is attempted and this step always succeeds.
    return QString();
}
#endif

} // namespace

QString SafeFileWriter::messageFor(Step step, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (step) {
    case Step::Written:
        return QString();
    case Step::Refused:
        return QStringLiteral("File %1 tidak boleh ditimpa: file itu adalah database jadwal yang "
                              "sedang dipakai atau file pendampingnya. Pilih nama file lain.")
            .arg(shown);
    case Step::Open:
        // The message also names the target's parent folder, taken from the absolute path.
        return QStringLiteral("File %1 tidak dapat ditulis: folder %2 tidak ada atau tidak "
                              "dapat ditulis.")
            .arg(shown, QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    case Step::Write:
        return QStringLiteral("File %1 tidak dapat ditulis sampai selesai; disk mungkin penuh. "
                              "File yang lama tidak diubah.")
            .arg(shown);
    case Step::Commit:
        return QStringLiteral("File %1 tidak dapat diganti: mungkin sedang dipakai program lain. "
                              "File yang lama tidak diubah.")
            .arg(shown);
    }
    return QString();
}

void SafeFileWriter::setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

FileWriteResult SafeFileWriter::write(const QString &path, const QByteArray &bytes)
{
    // The producer succeeds only when every byte was accepted: a short write of 10 out of 12 bytes
    // becomes a Write failure.
    return write(path,
        [&bytes](QIODevice &device, QString *) { return device.write(bytes) == bytes.size(); });
}

FileWriteResult SafeFileWriter::write(const QString &path, const Producer &produce)
{
    // The refusal comes before the QSaveFile exists, so no temporary file is ever made beside an
    // open database.
    const QString database = databasefiles::openDatabaseHit(path);
    if (!database.isEmpty())
        return failed(path, Step::Refused,
            QStringLiteral("target is the open database %1 or one of its companions")
                .arg(QDir::toNativeSeparators(database)));

    QString fault = injectedFault(Step::Open);
    QSaveFile file(path);
    if (!fault.isEmpty() || !file.open(QIODevice::WriteOnly))
        return failed(path, Step::Open, fault.isEmpty() ? file.errorString() : fault);

    // The content, then the rest still in Qt's buffer, then the disk: a full
    // disk often shows only at the flush, after every write() succeeded.
    QString reason;
    // Cleared so that a non-zero errno after a failed flush belongs to the produce or flush and
    // not to an earlier call.
    errno = 0;
    bool written = produce(file, &reason);
    fault = injectedFault(Step::Write);
    if (written && fault.isEmpty()) {
        // file.error() also catches a write that failed inside a producer that still answered
        // true.
        written = file.error() == QFileDevice::NoError && file.flush();
        // Qt may keep only "Unknown error" for a failed flush; the system's
        // own words are still in errno.
        if (!written && errno != 0) reason = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (written && fault.isEmpty()) {
        reason = syncToDisk(file);
        written = reason.isEmpty();
    }
    if (!written || !fault.isEmpty()) {
        // The text is chosen in order: the injected fault, then Qt's error string, then the system
        // reason if Qt has nothing or only "Unknown error", and "incomplete" if all are empty.
        QString text = fault;
        if (text.isEmpty() && file.error() != QFileDevice::NoError) text = file.errorString();
        if (!reason.isEmpty() && (text.isEmpty() || text == QLatin1String("Unknown error")))
            text = reason;
        // Discarding the temporary file leaves the old target untouched.
        file.cancelWriting();
        return failed(path, Step::Write, text.isEmpty() ? QStringLiteral("incomplete") : text);
    }

    fault = injectedFault(Step::Commit);
    if (!fault.isEmpty()) {
        file.cancelWriting();
        return failed(path, Step::Commit, fault);
    }
    // commit() renames the complete temporary file over the target; if that fails, the old file
    // stays.
    if (!file.commit()) return failed(path, Step::Commit, file.errorString());
    // A default result has step Written and an empty message, so ok() is true.
    FileWriteResult result;
    result.path = path;
    return result;
}

} // namespace kidora
