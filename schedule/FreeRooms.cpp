/*
 * Finds the rooms of an already loaded room list that are free for a class row's day and period
 * span and can seat its students, smallest fitting room first. A room counts as busy when another
 * class of the same term and day uses it in an overlapping span. Busy rooms are read from KELAS
 * with the row's own code excluded, so the row never blocks itself.
 */
#include "schedule/FreeRooms.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/SlotBusy.h"
#include "schedule/TermContext.h"

#include <QSet>

#include <algorithm>

namespace kidora {

QVector<FreeRoom> findFreeRooms(
    Database &db, const QueryDataSet &rooms, const TermContext &term, const ClassRow &row, bool *ok)
{
    if (ok) *ok = true;
    int first = 0, last = 0;
    // No day, or periods that cannot be read, yield an empty list with *ok still true; only a
    // failed busy read sets *ok to false.
    if (row["KODEHR"].trimmed().isEmpty() || !periodsOf(row, &first, &last)) return {};
    Statement s;
    s.text = QStringLiteral("SELECT DISTINCT k.KODERUANG FROM KELAS k WHERE k.THNAJAR = ")
        + param(s, term.ThnAjar) + QStringLiteral(" AND k.SMTAJAR = ") + param(s, term.SmtAjar)
        + QStringLiteral(" AND k.KODEHR = ") + param(s, row["KODEHR"].trimmed())
        + QStringLiteral(" AND k.KODEKLS <> ") + param(s, ownCode(row));
    appendOverlap(s, first, last);
    QueryDataSet busy(&db, QStringLiteral("qryBusyRooms"));
    if (!OpenSQL(busy, s)) {
        if (ok) *ok = false;
        return {};
    }
    QSet<QString> used;
    for (int r = 0; r < busy.rowCount(); ++r)
        used.insert(busy.valueAt(r, QStringLiteral("KODERUANG")).toString());

    // A JMLMHS that is empty or not a number gives 0, so any room with a non-negative capacity
    // fits.
    const int participants = row["JMLMHS"].trimmed().toInt();
    QVector<FreeRoom> free;
    for (int r = 0; r < rooms.rowCount(); ++r) {
        const QVariant active = rooms.valueAt(r, QStringLiteral("AKTIF"));
        // Only an AKTIF that is present and 0 skips a room; a missing column or a null value
        // counts as active.
        if (active.isValid() && !active.isNull() && active.toInt() == 0) continue;
        FreeRoom room;
        room.code = rooms.valueAt(r, QStringLiteral("KODERUANG")).toString();
        room.capacity = rooms.valueAt(r, QStringLiteral("KAPASITAS")).toInt();
        if (room.code.isEmpty() || used.contains(room.code) || room.capacity < participants)
            continue;
        room.name = rooms.valueAt(r, QStringLiteral("NAMARUANG")).toString();
        room.building = rooms.valueAt(r, QStringLiteral("KODELOKASI")).toString();
        room.floor = rooms.valueAt(r, QStringLiteral("LANTAI")).toString();
        free.append(room);
    }
    // Best fit: the smallest room that seats the class first.
    std::stable_sort(free.begin(), free.end(), [](const FreeRoom &a, const FreeRoom &b) {
        // Sorts by capacity first, then by code: R2 (40), R9 (30) and R1 (30) come out as R1, R9,
        // R2.
        return a.capacity != b.capacity ? a.capacity < b.capacity : a.code < b.code;
    });
    return free;
}

} // namespace kidora
