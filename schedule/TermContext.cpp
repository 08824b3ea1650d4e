/*
 * Splits a term text into year and semester, chooses which room numbering applies to an academic
 * year, sorts user-group codes into whole institution, faculty or programme, and builds the clause
 * that narrows a statement to the user's faculty or programme. roomSetFor and roomSetSql share one
 * set of constants, so the choice made in C++ and the CASE evaluated on the server agree.
 * FilterFakPst returns a Statement holding both text and bound values, which callers append to
 * their own statement.
 */
#include "schedule/TermContext.h"

namespace kidora {

// "2024/2025-1" gives ThnAjar "2024/2025" and SmtAjar "1". Nothing is checked, and an empty text
// leaves both empty.
void TermContext::takeTermText(const QString &termText)
{
    ThnAjar = termText.left(9);
    SmtAjar = termText.right(1);
}

namespace {
// The institution renumbered its rooms for 2023/2024: classes from that academic
// year on name rooms of the "2023" list, older classes the "2008" list.
const QLatin1String kNewRoomSetYear("2023/2024");
const QLatin1String kOldRoomSet("2008");
const QLatin1String kNewRoomSet("2023");
} // namespace

// "2022/2023" sorts below "2023/2024" and gives "2008". "2023/2024" itself and every later year
// give "2023".
QString roomSetFor(const QString &thnAjar)
{
    // Ordinal text comparison, as the database compares the year texts.
    return QString::compare(thnAjar, kNewRoomSetYear, Qt::CaseSensitive) < 0 ? QString(kOldRoomSet)
                                                                             : QString(kNewRoomSet);
}

QString roomSetSql(const QString &yearColumn)
{
    // The >= here matches the < test in roomSetFor, so the cut-off year falls into the same set on
    // both sides. The column name is pasted into the text as given.
    return QStringLiteral("CASE WHEN %1>='%2' THEN '%3' ELSE '%4' END")
        .arg(yearColumn, kNewRoomSetYear, kNewRoomSet, kOldRoomSet);
}

QString TermContext::roomSet() const
{
    return roomSetFor(ThnAjar);
}

bool isWholeInstitution(const QString &group)
{
    return group == QLatin1String("ZOB");
}

bool isFacultyGroup(const QString &group)
{
    // "ZOB" has three characters and so is never a faculty group. An empty group is neither a
    // faculty nor the whole institution.
    return group.size() == 1;
}

Statement FilterFakPst(const QString &mode, const QString &facultyColumn,
    const QString &programmeColumn, const QString &group, const TermContext &context)
{
    Statement clause;
    // An empty Statement leaves the caller's text and bindings unchanged.
    if (isWholeInstitution(group)) return clause;
    // The programme condition is added only when the context has a programme code.
    const QString p = context.KodePst.isEmpty() ? QString() : programmeColumn;
    const QString &f = facultyColumn;
    auto equals = [&](const QString &lead, const QString &column, const QString &param,
                      const QString &value) {
        clause.text += lead + column + QStringLiteral(" = :") + param + QLatin1Char(' ');
        clause.bind(param, value);
    };
    auto like = [&](const QString &lead, const QString &column, const QString &param,
                    const QString &value) {
        clause.text += lead + column + QStringLiteral(" LIKE :") + param + QLatin1Char(' ');
        clause.bind(param, value + QLatin1Char('%'));
    };
    const QString where = QStringLiteral(" WHERE ");
    const QString andWord = QStringLiteral(" AND ");
    // Each condition ends with a space, so further text can follow directly. The LIKE modes append
    // '%' to the value: KodeFak "D" matches "D", "DA" and so on.
    if (mode == QLatin1String("W")) {
        equals(where, f, QStringLiteral("CtxKodeFak"), context.KodeFak);
        if (!p.isEmpty()) equals(andWord, p, QStringLiteral("CtxKodePst"), context.KodePst);
    } else if (mode == QLatin1String("A")) {
        if (!f.isEmpty()) equals(andWord, f, QStringLiteral("CtxKodeFak"), context.KodeFak);
        if (!p.isEmpty()) equals(andWord, p, QStringLiteral("CtxKodePst"), context.KodePst);
    } else if (mode == QLatin1String("WL")) {
        like(where, f, QStringLiteral("CtxKodeFakLike"), context.KodeFak);
        if (!p.isEmpty()) like(andWord, p, QStringLiteral("CtxKodePstLike"), context.KodePst);
    } else if (mode == QLatin1String("AL")) {
        like(andWord, f, QStringLiteral("CtxKodeFakLike"), context.KodeFak);
        if (!p.isEmpty()) like(andWord, p, QStringLiteral("CtxKodePstLike"), context.KodePst);
    }
    return clause;
}

} // namespace kidora
