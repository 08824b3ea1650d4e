#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace kidora {

// How writing one file ended. `message` is for the user, in our own words;
// `systemText` is what the system said, for the log.
struct FileWriteResult
{
    enum class Step {
        Written, // the new file is in place
        Refused, // the target is the open database or one of its companions
        Open, // no temporary file could be made beside the target
        Write, // the content could not be written, flushed and synced completely
        Commit, // the complete file could not replace the old one
    };
    Step step = Step::Written;
    QString path;
    QString message;
    QString systemText;

    bool ok() const { return step == Step::Written; }
};

// The one way the program writes a file: the content goes to a temporary file
// beside the target; every write, the flush of the buffered rest and the sync
// to the disk are checked; only a complete file is renamed over the target.
// On any failure the old file stays as it was, the failure is appended to the
// error log (ErrorSQL.txt in the program folder) with the system's text, and
// the result carries words for the user. A target that is an embedded
// database open in this process, or one of its companions, is refused before
// anything is written.
class SafeFileWriter
{
public:
    // Writes `bytes` to `path`.
    static FileWriteResult write(const QString &path, const QByteArray &bytes);

    // Writes what `produce` puts into the device (a PDF painted onto it, for
    // one). `produce` answers false, with the reason in *reason when it knows
    // one, when it could not make the whole content.
    using Producer = std::function<bool(QIODevice &device, QString *reason)>;
    static FileWriteResult write(const QString &path, const Producer &produce);

    // The user's words for a failure at `step` (also what write() puts into
    // `message`), for callers that show it before their own text.
    static QString messageFor(FileWriteResult::Step step, const QString &path);

    // Test seam: asked before the open, the write and the commit; a non-empty
    // answer makes that step fail with the answer as the system's text, as a
    // full disk or a vanished folder would. An empty function removes it.
    using FaultHook = std::function<QString(FileWriteResult::Step)>;
    static void setFaultHook(FaultHook hook);
};

} // namespace kidora
