/*
 * Holds the stored clash marks for the classes in the class list, read for the current term. Each
 * reread or write of that list only starts a zero-interval single-shot timer, so however many
 * arrive, one read follows from the event loop.
 */
#include "ui/ClassClashMarks.h"

#include "schedule/DataModule.h"

namespace kidora {

ClassClashMarks::ClassClashMarks(TdmData &dm, QObject *parent)
    : QObject(parent)
    , dm_(dm)
{
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &ClassClashMarks::read);
    const auto later = [this] { timer_.start(); };
    connect(&dm_.qryKelas, &QueryDataSet::reread, this, later);
    connect(&dm_.qryKelas, &QueryDataSet::written, this, later);
}

bool ClassClashMarks::read()
{
    // Calling read() directly cancels any read still queued.
    timer_.stop();
    QueryDataSet &kelas = dm_.qryKelas;
    // A closed list clears the marks and still emits changed, so the views drop marks they no
    // longer match.
    if (!kelas.isOpen()) {
        marks_ = ClashMarks();
        emit changed();
        return true;
    }
    // The classes the user's list shows: their pairs are marked.
    QSet<QString> scope;
    const int code = kelas.fieldIndex(QStringLiteral("KODEKLS"));
    for (int row = 0; row < kelas.rowCount(); ++row)
        scope.insert(kelas.valueAt(row, code).toString());
    // An empty list marks nothing.
    if (scope.isEmpty()) {
        marks_ = ClashMarks();
        emit changed();
        return true;
    }
    const TermContext &c = dm_.context();
    if (!readClashMarks(dm_.database(), c.ThnAjar, c.SmtAjar, scope, &marks_)) return false;
    emit changed();
    return true;
}

} // namespace kidora
