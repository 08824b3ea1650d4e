#include "schedule/ClassSave.h"

#include "db/Database.h"
#include "db/HeldMessages.h"
#include "db/SqlHelpers.h"
#include "db/StoreTransaction.h"
#include "schedule/ClassHistory.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/DataModule.h"

// The write of a class row under the store lock, and what tells that another
// workstation changed or deleted the row since it was read.

namespace kidora {

namespace {
// Columns compared to tell whether another workstation changed the row: the
// written columns and the edit stamp.
const QStringList &comparedColumns()
{
    static const QStringList columns = classWrittenColumns()
        << QStringLiteral("EDITUSER") << QStringLiteral("EDITTGL");
    return columns;
}

// One text form for a value whatever the driver or the editor made of it.
QString normalised(const QVariant &v)
{
    if (v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        break;
    }
    const QString text = v.toString();
    // Date-times come back as text in either ISO form; compare them to the second.
    if (text.size() >= 19 && text.at(4) == QLatin1Char('-')
        && (text.at(10) == QLatin1Char('T') || text.at(10) == QLatin1Char(' ')))
        return text.left(10) + QLatin1Char(' ') + text.mid(11, 8);
    return text;
}

} // namespace

QString ClassSave::changedElsewhereMessage()
{
    return QStringLiteral("Kelas ini sudah diubah di komputer lain sejak dibuka.")
        + QStringLiteral("\r\n")
        + QStringLiteral("Data terbaru sudah dimuat dan perubahan Anda tetap ada.")
        + QStringLiteral("\r\n") + QStringLiteral("Periksa lalu simpan kembali.");
}

QString ClassSave::deletedElsewhereMessage()
{
    return QStringLiteral("Kelas ini sudah dihapus di komputer lain sejak dibuka.")
        + QStringLiteral("\r\n")
        + QStringLiteral("Batalkan perubahan lalu muat ulang daftar kelas.");
}

ClassSave::RowAsRead ClassSave::rowAsRead(QueryDataSet &ds, QHash<QString, QVariant> *fresh)
{
    if (!OpenSQL(dm_.QueryGen2,
            Statement(QStringLiteral("SELECT ") + comparedColumns().join(QStringLiteral(", "))
                + QStringLiteral(" FROM KELAS WHERE KODEKLS = :Old_KODEKLS"))
                .bind(QStringLiteral("Old_KODEKLS"), ds.oldValue(QStringLiteral("KODEKLS")))))
        return RowAsRead::Failed;
    if (dm_.QueryGen2.isEmpty()) return RowAsRead::Deleted;
    bool same = true;
    for (const QString &column : comparedColumns()) {
        const QVariant now = dm_.QueryGen2.value(column);
        fresh->insert(column, now);
        if (normalised(now) != normalised(ds.oldValue(column))) same = false;
    }
    return same ? RowAsRead::Same : RowAsRead::Changed;
}

bool ClassSave::studentsStayAccepted(const ClassRow &row, const studentclash::Outcome &accepted,
    studentclash::Outcome *found, bool *failed)
{
    const TermContext &c = dm_.context();
    const studentclash::Slot slot { row["KODEKLS"], c.ThnAjar, c.SmtAjar, row["KODEHR"],
        row["JAM1"], row["JAM2"] };
    *failed = !studentclash::outcomeOfSlot(dm_.database(), slot, found);
    return *failed || found->coveredBy(accepted);
}

ClassSave::LockedResult ClassSave::writeLocked(QueryDataSet &ds, const std::function<bool()> &write,
    ClashFlags *flags, QHash<QString, QVariant> *fresh,
    const studentclash::Outcome &acceptedStudents, studentclash::Outcome *students)
{
    // Messages raised while the lock is held wait until it is released; the
    // transaction, declared after them, is rolled back first on every way out.
    HeldMessages held(dm_.database());
    StoreTransaction transaction(dm_.database());
    if (!transaction.began()) return LockedResult::Failed;
    if (!findClashes(checksRun_, ClassRow::fromCurrent(ds), flags)) return LockedResult::Failed;
    if (flags->any()) return LockedResult::Clash;
    const bool isNew = ds.state() == QueryDataSet::State::Insert;
    if (!isNew) {
        switch (rowAsRead(ds, fresh)) {
        case RowAsRead::Same:
            break;
        case RowAsRead::Changed:
            return LockedResult::ChangedElsewhere;
        case RowAsRead::Deleted:
            return LockedResult::DeletedElsewhere;
        case RowAsRead::Failed:
            return LockedResult::Failed;
        }
    }
    // Placed students meeting another of their classes at the new slot: a
    // question, not a refusal. Counted here, in the transaction of the write,
    // so that no placement from elsewhere lands between the answer and it.
    if (checkStudents_) {
        bool failed = false;
        const bool accepted
            = studentsStayAccepted(ClassRow::fromCurrent(ds), acceptedStudents, students, &failed);
        if (failed) return LockedResult::Failed;
        if (!accepted) return LockedResult::StudentClash;
    }
    // A class code that cannot be read was reported by its read: the row is
    // then not written (an empty code would only add a second message).
    if (isNew && !takeNewClassCode(ds)) return LockedResult::Failed;
    // The history row goes in the same transaction: a refused or failed store
    // leaves none.
    const HistoryKind kind = isNew ? HistoryKind::New : HistoryKind::Change;
    const QVector<ColumnChange> changes = rowChanges(ds, kind);
    const QString code = ds.text(QStringLiteral("KODEKLS"));
    // The programmes chosen for a new class are written with it, under its
    // new code, when it is shared with chosen programmes.
    const bool sharesPending = isNew && ds.boolean(QStringLiteral("SEMUAFAK"));
    if (!write() || (sharesPending && !lifeCycle_.shares().writePending(code))
        || !writeHistory(dm_, code, kind, changes))
        return LockedResult::Failed;
    return transaction.commit() ? LockedResult::Stored : LockedResult::Failed;
}

bool ClassSave::takeNewClassCode(QueryDataSet &ds)
{
    const QString code = NextClassCode();
    if (code.isEmpty()) return false;
    ds.setValue(QStringLiteral("KODEKLS"), code);
    return true;
}

bool ClassSave::storeLocked(QueryDataSet &ds, const std::function<bool()> &write)
{
    if (beforeLock) beforeLock();
    // What the user said yes to about the placed students; nothing at first.
    studentclash::Outcome acceptedStudents;
    for (;;) {
        ClashFlags flags;
        QHash<QString, QVariant> fresh;
        studentclash::Outcome students;
        const LockedResult result
            = writeLocked(ds, write, &flags, &fresh, acceptedStudents, &students);
        // The question waits until the lock is released (no box may hold it);
        // a yes stores again, and goes ahead when the students' clashes found
        // under the lock are still among those the user accepted.
        if (result == LockedResult::StudentClash) {
            if (!dm_.database().prompter()->confirmWarning(studentclash::storeQuestion(students)))
                return false;
            acceptedStudents = students;
            continue;
        }
        return reportLocked(result, ds, flags, fresh);
    }
}

bool ClassSave::reportLocked(LockedResult result, QueryDataSet &ds, const ClashFlags &flags,
    const QHash<QString, QVariant> &fresh)
{
    Prompter &prompter = *dm_.database().prompter();
    switch (result) {
    case LockedResult::Stored:
        return true;
    case LockedResult::Clash:
        prompter.clashReport(
            ClashReport(dm_, lookup_).BuildClashReport(flags, ClassRow::fromCurrent(ds)));
        return false;
    case LockedResult::ChangedElsewhere:
        ds.rebaseEdit(fresh);
        prompter.warning(changedElsewhereMessage());
        return false;
    case LockedResult::DeletedElsewhere:
        // Without the row there is nothing to write over; the user cancels.
        prompter.warning(deletedElsewhereMessage());
        return false;
    case LockedResult::StudentClash:
    case LockedResult::Failed:
        return false;
    }
    return false;
}

} // namespace kidora
