/*
 * Computes the free day-and-period ranges for a class row. One bound statement reads the term's
 * other classes tied to the row by room, lecturer or group, and their periods are marked as taken
 * per day. Then a window of the class's length slides over the sorted, distinct period numbers of
 * each offered day. A window is kept when its numbers run without a gap and none of its periods is
 * taken.
 */
#include "schedule/FreeSlots.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/SlotBusy.h"
#include "schedule/TermContext.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kidora {

namespace {

// The classes that tie the row's room, lecturers or group, as one OR of the
// parts whose values are typed; empty when none is.
bool appendTies(Statement &s, const ClassRow &row)
{
    QStringList parts;
    // Each part adds its own bound values to the same statement, so the text and the bindings stay
    // in step.
    if (!row["KODERUANG"].trimmed().isEmpty()) parts << roomCondition(s, row);
    for (const auto &lecturer : lecturersOf(row))
        parts << lecturerCondition(s, lecturer.second);
    if (hasGroup(row)) parts << groupCondition(s, row);
    if (parts.isEmpty()) return false;
    // The parts are wrapped in parentheses so that the OR does not escape the earlier AND
    // conditions on the term and the class's own code.
    s.text += QStringLiteral(" AND (") + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return true;
}

} // namespace

QVector<FreeSlot> findFreeSlots(Database &db, const QueryDataSet &days, const QueryDataSet &periods,
    const TermContext &term, const ClassRow &row, bool *ok)
{
    // Set to true first, so the early returns for a missing length or missing ties give an empty
    // list without counting as a failure.
    if (ok) *ok = true;
    const int length = lengthOf(row);
    if (length <= 0) return {};
    Statement s;
    s.text = QStringLiteral("SELECT k.KODEHR, k.JAM1, k.JAM2 FROM KELAS k WHERE k.THNAJAR = ")
        + param(s, term.ThnAjar) + QStringLiteral(" AND k.SMTAJAR = ") + param(s, term.SmtAjar)
        + QStringLiteral(" AND k.KODEKLS <> ") + param(s, ownCode(row));
    // Without any tie the statement would match every class of the term, so nothing is offered.
    if (!appendTies(s, row)) return {};
    QueryDataSet busy(&db, QStringLiteral("qryBusySlots"));
    if (!OpenSQL(busy, s)) {
        if (ok) *ok = false;
        return {};
    }
    QHash<QString, QSet<int>> taken; // day -> periods in use
    for (int r = 0; r < busy.rowCount(); ++r) {
        const int from = busy.valueAt(r, QStringLiteral("JAM1")).toInt();
        const int to = busy.valueAt(r, QStringLiteral("JAM2")).toInt();
        // operator[] creates the day's set on first use. A busy class with JAM1 3 and JAM2 5 marks
        // 3, 4 and 5; when JAM2 is below JAM1, nothing is marked.
        QSet<int> &day = taken[busy.valueAt(r, QStringLiteral("KODEHR")).toString()];
        for (int p = from; p <= to; ++p)
            day.insert(p);
    }
    QVector<int> numbers;
    for (int r = 0; r < periods.rowCount(); ++r)
        numbers << periods.valueAt(r, QStringLiteral("JAMKE")).toInt();
    std::sort(numbers.begin(), numbers.end());
    // Sorting and dropping duplicates lets the windows below work on ascending, distinct numbers.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    QVector<FreeSlot> free;
    for (int d = 0; d < days.rowCount(); ++d) {
        const QString day = days.valueAt(d, QStringLiteral("KODEHR")).toString();
        // A day with no busy class gets an empty set here, so every window on that day is clear.
        const QSet<int> &used = taken[day];
        for (int i = 0; i + length <= numbers.size(); ++i) {
            const int first = numbers[i], last = numbers[i + length - 1];
            // For example, with numbers 1, 2, 3, 5, 6 and length 3, only 1-3 is kept: 2..5 spans 4
            // periods and 3..6 spans 4.
            if (last - first + 1 != length) continue; // a gap in the numbering
            bool clear = true;
            for (int p = first; p <= last && clear; ++p)
                clear = !used.contains(p);
            if (clear)
                free.append(
                    { day, days.valueAt(d, QStringLiteral("NAMAHR")).toString(), first, last });
        }
    }
    return free;
}

} // namespace kidora
