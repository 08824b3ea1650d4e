#include "schedule/TermContext.h"

namespace kidora {

void TermContext::takeTermText(const QString &termText)
{
    ThnAjar = termText.left(9);
    SmtAjar = termText.right(1);
}

QString roomSetFor(const QString &thnAjar)
{
    // Ordinal text comparison, as the database compares the year texts.
    return QString::compare(thnAjar, QLatin1String("2023/2024"), Qt::CaseSensitive) < 0
        ? QStringLiteral("2008")
        : QStringLiteral("2023");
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
    return group.size() == 1;
}

Statement FilterFakPst(const QString &mode, const QString &facultyColumn,
    const QString &programmeColumn, const QString &group, const TermContext &context)
{
    Statement clause;
    if (isWholeInstitution(group)) return clause;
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
