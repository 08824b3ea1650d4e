#include "schedule/ClassConflicts.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/SlotBusy.h"
#include "schedule/TermContext.h"

namespace kidora {

namespace {

// One part of the union: the stored classes of the slot whose columns equal
// the values, labelled with the kind.
void appendPart(Statement &s, const QString &kind, const QStringList &columns, const QStringList &values,
                const TermContext &term, const ClassRow &row, int first, int last)
{
    if (!s.text.isEmpty())
        s.text += QStringLiteral(" UNION ALL ");
    s.text += QStringLiteral("SELECT ") + param(s, kind)
            + QStringLiteral(" AS JENIS, k.KODEKLS, k.KODEMK, k.NAMAKELAS, k.JAM1, k.JAM2 FROM KELAS k"
                             " WHERE k.THNAJAR = ") + param(s, term.ThnAjar)
            + QStringLiteral(" AND k.SMTAJAR = ") + param(s, term.SmtAjar) + QStringLiteral(" AND k.KODEHR = ")
            + param(s, row["KODEHR"].trimmed()) + QStringLiteral(" AND k.KODEKLS <> ") + param(s, ownCode(row));
    // Several columns with one value (a lecturer in any slot) are ORed; several
    // values (a student group) are matched column by column.
    QStringList terms;
    for (int i = 0; i < columns.size(); ++i)
        terms << QStringLiteral("k.") + columns[i] + QStringLiteral(" = ") + param(s, values.value(i, values.first()));
    s.text += QStringLiteral(" AND (") + terms.join(values.size() == 1 ? QStringLiteral(" OR ") : QStringLiteral(" AND "))
            + QLatin1Char(')');
    appendOverlap(s, first, last);
}

} // namespace

QString noConflictText()
{
    return QStringLiteral("Tidak ada bentrok");
}

QVector<ClassConflict> findClassConflicts(Database &db, const TermContext &term, const ClassRow &row, bool *ok)
{
    if (ok)
        *ok = true;
    int first = 0, last = 0;
    if (row["KODEHR"].trimmed().isEmpty() || !periodsOf(row, &first, &last))
        return {};
    Statement s;
    if (!row["KODERUANG"].trimmed().isEmpty())
        appendPart(s, QStringLiteral("Ruang"), { QStringLiteral("KODERUANG") }, { row["KODERUANG"].trimmed() },
                   term, row, first, last);
    for (const auto &lecturer : lecturersOf(row))
        appendPart(s, QStringLiteral("Dosen %1").arg(lecturer.first),
                   { QStringLiteral("KODEDSN"), QStringLiteral("KODEDSN2"), QStringLiteral("KODEDSN3"),
                     QStringLiteral("KODEDSN4") },
                   { lecturer.second }, term, row, first, last);
    if (hasGroup(row))
        appendPart(s, QStringLiteral("Rombel"),
                   { QStringLiteral("KODEPST"), QStringLiteral("KODEPSTK"), QStringLiteral("TAHUNMSK"),
                     QStringLiteral("NAMAKELAS") },
                   { row["KODEPST"].trimmed(), row["KODEPSTK"].trimmed(), row["TAHUNMSK"].trimmed(),
                     row["NAMAKELAS"].trimmed() },
                   term, row, first, last);
    if (s.text.isEmpty())
        return {};
    s.text += QStringLiteral(" ORDER BY 1, 2");
    QueryDataSet ds(&db, QStringLiteral("qryConflicts"));
    if (!OpenSQL(ds, s)) {
        if (ok)
            *ok = false;
        return {};
    }
    QVector<ClassConflict> conflicts;
    for (int r = 0; r < ds.rowCount(); ++r) {
        ClassConflict c;
        c.kind = ds.valueAt(r, QStringLiteral("JENIS")).toString();
        c.code = ds.valueAt(r, QStringLiteral("KODEKLS")).toString();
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
