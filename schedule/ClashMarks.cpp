/*
 * Turns the term's clash pairs into marks filed by class code, giving each class of a pair its own
 * view of the other class. The marks are formatted as a short kinds list or as one description
 * line per clash. readClashMarks runs the clash search and replaces the caller's marks only when
 * that search succeeds.
 */
#include "schedule/ClashMarks.h"

#include <QStringList>

namespace kidora {

ClashMarks ClashMarks::fromClashes(const QVector<TermClash> &clashes)
{
    ClashMarks marks;
    // Mark b is copied from a and then has its sides swapped. If codeA equals codeB, both marks
    // land in the same list.
    for (const TermClash &c : clashes) {
        ClashMark a;
        a.kind = c.kind;
        a.what = c.what;
        a.day = c.day;
        a.periods = c.periodsA;
        a.otherCode = c.codeB;
        a.otherPeriods = c.periodsB;
        a.otherDescription = c.descriptionB;
        marks.byClass_[c.codeA].append(a);

        ClashMark b = a;
        b.periods = c.periodsB;
        b.otherCode = c.codeA;
        b.otherPeriods = c.periodsA;
        b.otherDescription = c.descriptionA;
        marks.byClass_[c.codeB].append(b);
    }
    return marks;
}

QString ClashMarks::kindsText(const QString &kodeKls) const
{
    QStringList kinds;
    // value() on an absent code gives an empty vector, so the result is "".
    for (const ClashMark &m : byClass_.value(kodeKls)) {
        const QString kind = termClashKindText(m.kind);
        // Keeps the first occurrence of each kind, in the order the clashes come.
        if (!kinds.contains(kind)) kinds << kind;
    }
    return kinds.join(QStringLiteral(", "));
}

QString ClashMarks::describe(const QString &kodeKls) const
{
    QStringList lines;
    for (const ClashMark &m : byClass_.value(kodeKls)) {
        QString line = QStringLiteral("Bentrok %1 %2 dengan %3")
                           .arg(termClashKindText(m.kind), m.what, m.otherCode);
        // The description is added only when present, so that no double space appears before the
        // comma.
        if (!m.otherDescription.isEmpty()) line += QLatin1Char(' ') + m.otherDescription;
        line += QStringLiteral(", %1 jam %2").arg(m.day, m.otherPeriods);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

bool readClashMarks(Database &db, const QString &thnAjar, const QString &smtAjar,
    const QSet<QString> &scope, ClashMarks *marks)
{
    bool ok = false;
    const QVector<TermClash> clashes
        = findTermClashesOfKinds(db, thnAjar, smtAjar, hardTermClashKinds(), &scope, &ok);
    // On failure *marks is not touched.
    if (!ok) return false;
    *marks = ClashMarks::fromClashes(clashes);
    return true;
}

} // namespace kidora
