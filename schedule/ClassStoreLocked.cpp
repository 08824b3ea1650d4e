#include "schedule/ClassSave.h"

#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassHistory.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/DataModule.h"
#include "schedule/StoreLockPrompter.h"

// The write of a class row under the store lock, and what tells that another
// workstation changed or deleted the row since it was read.

namespace kidora {

namespace {
const QStringList &comparedColumns()
{
    static const QStringList columns = QStringLiteral(
        "KODEKLS,THNKUR,KODEFAK,NAMAKELAS,THNAJAR,SMTAJAR,TAHUNMSK,KODEPST,KODEPSTK,KODEKEL,"
        "KODEMK,JMLJAM,KODEDSN,KODEDSN2,KODEDSN3,KODEDSN4,JMLPES,KODERUANG,KODEHR,JAM1,JAM2,KET,"
        "KELASTIPE,JMLMHS,SEMUAFAK,SEMUAZOB,MBKM,PPG,KERJASAMA,EDITUSER,EDITTGL")
                                           .split(QLatin1Char(','));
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

bool ClassSave::storeLocked(QueryDataSet &ds, const std::function<bool()> &write)
{
    if (beforeLock) beforeLock();
    Database &db = dm_.database();
    const ClassRow row = ClassRow::fromCurrent(ds);
    enum class Result {
        Stored,
        Failed,
        Clash,
        ChangedElsewhere,
        DeletedElsewhere
    } result
        = Result::Failed;
    RowAsRead asRead = RowAsRead::Same;
    ClashFlags flags;
    QHash<QString, QVariant> fresh;
    const bool isNew = ds.state() == QueryDataSet::State::Insert;
    // A class code that cannot be read was reported by its read: the row is
    // then not written (an empty code would only add a second message).
    const auto takeNewCode = [&] {
        const QString code = NextClassCode();
        if (!code.isEmpty()) ds.setValue(QStringLiteral("KODEKLS"), code);
        return !code.isEmpty();
    };
    {
        // Messages raised while the lock is held wait until it is released.
        StoreLockPrompter held(db);
        if (!db.beginStoreLock()) {
            ReportFailure(db);
        } else if (!runChecks(checksRun_, row, &flags)) {
            db.rollback();
        } else if ((cekDosen2_ ? flags.any() : (flags.room || flags.lecturer || flags.group))) {
            db.rollback();
            result = Result::Clash;
        } else if (ds.state() == QueryDataSet::State::Edit
            && (asRead = rowAsRead(ds, &fresh)) != RowAsRead::Same) {
            db.rollback();
            result = asRead == RowAsRead::Changed ? Result::ChangedElsewhere
                : asRead == RowAsRead::Deleted    ? Result::DeletedElsewhere
                                                  : Result::Failed;
        } else if (isNew && !takeNewCode()) {
            db.rollback();
        } else {
            // The programmes chosen for a new class are written with it, under
            // its new code, when it is shared with chosen programmes.
            const auto writeShares = [&] {
                return !isNew || !ds.boolean(QStringLiteral("SEMUAFAK"))
                    || lifeCycle_.shares().writePending(ds.text(QStringLiteral("KODEKLS")));
            };
            // The history row goes in the same transaction: a refused or
            // failed store leaves none.
            const HistoryKind kind = isNew ? HistoryKind::New : HistoryKind::Change;
            const QVector<ColumnChange> changes = rowChanges(ds, kind);
            if (!write() || !writeShares()
                || !writeHistory(dm_, ds.text(QStringLiteral("KODEKLS")), kind, changes))
                db.rollback();
            else if (db.commit())
                result = Result::Stored;
            else
                ReportFailure(db);
        }
    }
    switch (result) {
    case Result::Stored:
        return true;
    case Result::Clash:
        if (!cekDosen2_) flags.lecturer2 = false;
        db.prompter()->clashReport(ClashReport(dm_, lookup_).BuildClashReport(flags, row));
        return false;
    case Result::ChangedElsewhere:
        ds.rebaseEdit(fresh);
        db.prompter()->warning(changedElsewhereMessage());
        return false;
    case Result::DeletedElsewhere:
        // Without the row there is nothing to write over; the user cancels.
        db.prompter()->warning(deletedElsewhereMessage());
        return false;
    case Result::Failed:
        return false;
    }
    return false;
}

} // namespace kidora
