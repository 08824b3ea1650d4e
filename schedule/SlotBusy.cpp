/*
 * Reads a class row's period range, length, lecturers and student group, and builds bound SQL
 * condition fragments on a stored class aliased k for the conflict checks. Every fragment builder
 * takes the Statement that will carry it, because it both adds to that statement's bindings and
 * returns text that names them. The placeholder names come from param, which counts the values
 * already bound, so fragments appended to one statement get distinct names in text order.
 */
#include "schedule/SlotBusy.h"

namespace kidora {

bool periodsOf(const ClassRow &row, int *first, int *last)
{
    bool okFirst = false, okLast = false;
    *first = row["JAM1"].trimmed().toInt(&okFirst);
    *last = row["JAM2"].trimmed().toInt(&okLast);
    // JAM1 "3" and JAM2 "5" give true; "5" and "3" give false, so a reversed range counts as
    // unreadable.
    return okFirst && okLast && *first <= *last;
}

int lengthOf(const ClassRow &row)
{
    int first = 0, last = 0;
    // Periods 3 to 5 give 3; without a readable range JMLJAM is used, and a negative or
    // non-numeric value becomes 0.
    if (periodsOf(row, &first, &last)) return last - first + 1;
    return qMax(0, row["JMLJAM"].trimmed().toInt());
}

QVector<QPair<int, QString>> lecturersOf(const ClassRow &row)
{
    QVector<QPair<int, QString>> lecturers;
    const char *const columns[] = { "KODEDSN", "KODEDSN2", "KODEDSN3", "KODEDSN4" };
    for (int i = 0; i < 4; ++i) {
        const QString code = row[QLatin1String(columns[i])].trimmed();
        if (!code.isEmpty()) lecturers.append({ i + 1, code });
    }
    return lecturers;
}

bool hasGroup(const ClassRow &row)
{
    return !row["KODEPST"].trimmed().isEmpty();
}

QString ownCode(const ClassRow &row)
{
    const QString code = row["KODEKLS"].trimmed();
    return code.isEmpty() ? QStringLiteral("") : code;
}

QString param(Statement &s, const QVariant &value)
{
    // With two values already bound, the next name is V3.
    const QString name = QStringLiteral("V%1").arg(s.named.size() + 1);
    s.bind(name, value);
    return QLatin1Char(':') + name;
}

namespace {
// "(k.A = :V1 <joiner> k.B = :V2 ...)" with each value bound.
QString columnsEqual(
    Statement &s, const QStringList &columns, const QStringList &values, const QString &joiner)
{
    QStringList terms;
    for (int i = 0; i < columns.size(); ++i)
        terms << QStringLiteral("k.") + columns.at(i) + QStringLiteral(" = ")
                + param(s, values.at(i));
    return QLatin1Char('(') + terms.join(joiner) + QLatin1Char(')');
}
} // namespace

QString roomCondition(Statement &s, const ClassRow &row)
{
    // A single column, so the joiner is never used.
    return columnsEqual(
        s, { QStringLiteral("KODERUANG") }, { row["KODERUANG"].trimmed() }, QString());
}

QString lecturerCondition(Statement &s, const QString &lecturer)
{
    // The same value is bound four times, once per slot, and the slots are joined with OR.
    return columnsEqual(s,
        { QStringLiteral("KODEDSN"), QStringLiteral("KODEDSN2"), QStringLiteral("KODEDSN3"),
            QStringLiteral("KODEDSN4") },
        { lecturer, lecturer, lecturer, lecturer }, QStringLiteral(" OR "));
}

QString groupCondition(Statement &s, const ClassRow &row)
{
    const QStringList columns { QStringLiteral("KODEPST"), QStringLiteral("KODEPSTK"),
        QStringLiteral("TAHUNMSK"), QStringLiteral("NAMAKELAS") };
    QStringList values;
    for (const QString &column : columns)
        values << row[column].trimmed();
    return columnsEqual(s, columns, values, QStringLiteral(" AND "));
}

void appendOverlap(Statement &s, int first, int last)
{
    // Two ranges overlap when the stored start is not after the row's last period and the row's
    // first is not after the stored end: 3..5 meets stored 5..7. A stored period that is not a
    // number casts to NULL, so that class never matches.
    s.text += QStringLiteral(" AND TRY_CAST(k.JAM1 AS SMALLINT) <= ") + param(s, last)
        + QStringLiteral(" AND ") + param(s, first)
        + QStringLiteral(" <= TRY_CAST(k.JAM2 AS SMALLINT)");
}

} // namespace kidora
