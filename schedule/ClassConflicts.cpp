/*
 * Builds one UNION ALL statement for the conflict panel, with one part for each kind whose values
 * are typed: the room, each lecturer from lecturersOf, and the student group. Every part keeps to
 * the term and day of the row, leaves out the row's own code and adds the overlap with the periods
 * first..last. The rows that come back are turned into ClassConflict lines sorted by kind and
 * class code.
 */
#include "schedule/ClassConflicts.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/SlotBusy.h"
#include "schedule/TermContext.h"

#include <functional>

namespace kidora {

namespace {

// One part of the union: the stored classes of the slot that meet the
// condition (built after the part's own values, so the binding order holds),
// labelled with the kind.
void appendPart(Statement &s, const QString &kind,
    const std::function<QString(Statement &)> &condition, const TermContext &term,
    const ClassRow &row, int first, int last)
{
    // Parts after the first are joined with UNION ALL, so a class that clashes in two kinds is
    // listed once for each kind.
    if (!s.text.isEmpty()) s.text += QStringLiteral(" UNION ALL ");
    s.text += QStringLiteral("SELECT ") + param(s, kind)
        + QStringLiteral(" AS JENIS, k.KODEKLS, k.KODEMK, k.NAMAKELAS, k.JAM1, k.JAM2 FROM KELAS k"
                         " WHERE k.THNAJAR = ")
        + param(s, term.ThnAjar) + QStringLiteral(" AND k.SMTAJAR = ") + param(s, term.SmtAjar)
        + QStringLiteral(" AND k.KODEHR = ") + param(s, row["KODEHR"].trimmed())
        + QStringLiteral(" AND k.KODEKLS <> ") + param(s, ownCode(row));
    s.text += QStringLiteral(" AND ") + condition(s);
    appendOverlap(s, first, last);
}

} // namespace

QString noConflictText()
{
    return QStringLiteral("Tidak ada bentrok");
}

QVector<ClassConflict> findClassConflicts(
    Database &db, const TermContext &term, const ClassRow &row, bool *ok)
{
    // *ok starts true, so the early returns for a missing day, periods or typed values count as
    // success with no conflicts.
    if (ok) *ok = true;
    int first = 0, last = 0;
    // periodsOf fills first and last; without a day or readable periods no statement is built.
    if (row["KODEHR"].trimmed().isEmpty() || !periodsOf(row, &first, &last)) return {};
    Statement s;
    if (!row["KODERUANG"].trimmed().isEmpty())
        appendPart(
            s, QStringLiteral("Ruang"), [&](Statement &st) { return roomCondition(st, row); }, term,
            row, first, last);
    // Each lecturer gives its first member to the kind label and its second to the condition, so a
    // clash names which lecturer slot it came from.
    for (const auto &lecturer : lecturersOf(row))
        appendPart(
            s, QStringLiteral("Dosen %1").arg(lecturer.first),
            [&](Statement &st) { return lecturerCondition(st, lecturer.second); }, term, row, first,
            last);
    if (hasGroup(row))
        appendPart(
            s, QStringLiteral("Rombel"), [&](Statement &st) { return groupCondition(st, row); },
            term, row, first, last);
    // No kind had a value typed, so there is nothing to ask.
    if (s.text.isEmpty()) return {};
    // Sorted by the first two columns, kind then class code, so the panel groups by kind.
    s.text += QStringLiteral(" ORDER BY 1, 2");
    QueryDataSet ds(&db, QStringLiteral("qryConflicts"));
    if (!OpenSQL(ds, s)) {
        if (ok) *ok = false;
        return {};
    }
    QVector<ClassConflict> conflicts;
    for (int r = 0; r < ds.rowCount(); ++r) {
        ClassConflict c;
        c.kind = ds.valueAt(r, QStringLiteral("JENIS")).toString();
        c.code = ds.valueAt(r, QStringLiteral("KODEKLS")).toString();
        // E.g. a room clash reads "Ruang: <class code> <course> kelas A, jam 3-4".
        c.text = QStringLiteral("%1: %2 %3 kelas %4, jam %5-%6")
                     .arg(c.kind, c.code, ds.valueAt(r, QStringLiteral("KODEMK")).toString(),
                         ds.valueAt(r, QStringLiteral("NAMAKELAS")).toString(),
                         ds.valueAt(r, QStringLiteral("JAM1")).toString(),
                         ds.valueAt(r, QStringLiteral("JAM2")).toString());
        conflicts.append(c);
    }
    return conflicts;
}

} // namespace kidora
