/*
 * Undoes one class history entry by writing its before-values back through the class dataset. A
 * change is located by code and edited; any other kind that canRestore lets through is appended as
 * a new row. The row is then posted, and cancelled when the post fails.
 */
#include "schedule/HistoryRestore.h"

#include "db/QueryDataSet.h"

namespace kidora {

bool canRestore(const HistoryEntry &entry)
{
    // A copy and the delete of a copy by "Batalkan Salin" go with their batch.
    if (entry.kind == HistoryKind::Copy
        || (entry.kind == HistoryKind::Delete && !entry.batch.isEmpty()))
        return false;
    // A new class and an entry without recorded columns leave nothing to write back.
    return entry.kind != HistoryKind::New && !entry.changes.isEmpty();
}

bool restoreBefore(QueryDataSet &kelas, const HistoryEntry &entry)
{
    if (!canRestore(entry)) return false;
    if (entry.kind == HistoryKind::Change) {
        if (!kelas.locate(QStringLiteral("KODEKLS"), entry.code) || !kelas.edit()) return false;
    } else if (!kelas.append()) {
        return false;
    }
    for (const ColumnChange &c : entry.changes)
        kelas.setValue(c.column, c.before.isEmpty() ? QVariant() : QVariant(c.before));
    if (kelas.post()) return true;
    // Cancel drops the partly set edit or the appended row.
    kelas.cancel();
    return false;
}

} // namespace kidora
