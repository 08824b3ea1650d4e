/*
 * Works out which of the term's classes a clash check covers for the login, and lists the clashes
 * inside that set. readClashScope first sets the description, then either marks the scope as every
 * class or reads the class codes through clashScopeStatement. findScopedClashes passes no code set
 * for every class and the read set otherwise to findTermClashes, and answers an empty set itself
 * without asking the database.
 */
#include "schedule/ClashScope.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/Session.h"
#include "schedule/TermContext.h"

namespace kidora {

namespace {

// True only for a whole-institution login that is not limited to general courses; a
// general-courses-only login still needs the code list, since only the statement's EXISTS part
// keeps the general courses.
bool coversEveryClass(const Session &session)
{
    return isWholeInstitution(session.group) && !session.generalCoursesOnly;
}

} // namespace

Statement clashScopeStatement(const Session &session, const TermContext &context)
{
    // The term is bound as parameters first; the faculty or programme filter and the
    // general-course condition are appended after it, each only narrowing the term's classes.
    Statement s(QStringLiteral("SELECT KELAS.KODEKLS FROM KELAS WHERE KELAS.THNAJAR = :ThnAjar"
                               " AND KELAS.SMTAJAR = :SmtAjar"));
    s.bind(QStringLiteral("ThnAjar"), context.ThnAjar)
        .bind(QStringLiteral("SmtAjar"), context.SmtAjar);
    s.append(FilterFakPst(QStringLiteral("A"), QStringLiteral("KELAS.KODEFAK"),
        QStringLiteral("KELAS.KODEPSTBB"), session.group, context));
    // The course is matched on both its code and its curriculum year, with COLLATE
    // DATABASE_DEFAULT on each side so the comparison across the two databases does not meet a
    // collation conflict.
    if (session.generalCoursesOnly)
        s.text += QStringLiteral(
            " AND EXISTS (SELECT 1 FROM LATIHAN.dbo.SM17_COURSE"
            " WHERE SM17_COURSE.COURSECODE COLLATE DATABASE_DEFAULT = KELAS.KODEMK"
            " AND SM17_COURSE.THNKUR COLLATE DATABASE_DEFAULT = KELAS.THNKUR"
            " AND SM17_COURSE.UMUM = 1)");
    return s;
}

QString clashScopeDescription(const Session &session, const TermContext &context)
{
    QString text;
    if (isWholeInstitution(session.group)) {
        text = QStringLiteral("seluruh institusi");
    } else if (isFacultyGroup(session.group)) {
        // The faculty's name as the login found it, which may say "Fakultas" itself.
        const QString name = context.NamaFak.trimmed();
        // E.g. a NamaFak of "Fakultas Teknik" is kept as it is, "Teknik" becomes "Fakultas
        // Teknik", and an empty name falls back to "Fakultas " plus the faculty code.
        text = name.startsWith(QLatin1String("Fakultas"), Qt::CaseInsensitive)
            ? name
            : QStringLiteral("Fakultas ") + (name.isEmpty() ? context.KodeFak : name);
    } else {
        text = QStringLiteral("Program Studi ") + context.KodePst;
    }
    if (session.generalCoursesOnly) text += QStringLiteral(", mata kuliah umum");
    return text + QStringLiteral(", semua kurikulum");
}

bool readClashScope(
    Database &db, const Session &session, const TermContext &context, ClashScope *scope)
{
    *scope = ClashScope();
    // The description is set before any read, so it is there even when the read below fails.
    scope->description = clashScopeDescription(session, context);
    if (coversEveryClass(session)) {
        scope->everyClass = true;
        return true;
    }
    QueryDataSet ds(&db, QStringLiteral("qryBentrokCakupan"));
    // On failure the scope stays as reset above, no codes and everyClass false, which
    // findScopedClashes turns into an empty list.
    if (!OpenSQL(ds, clashScopeStatement(session, context))) return false;
    for (int row = 0; row < ds.rowCount(); ++row)
        scope->classes.insert(ds.valueAt(row, 0).toString());
    return true;
}

QVector<TermClash> findScopedClashes(
    Database &db, const TermContext &context, const ClashScope &scope, bool *ok)
{
    // An empty scope that is not every class must not reach findTermClashes, where a null set
    // means every class; it is answered here as an empty, successful list.
    if (!scope.everyClass && scope.classes.isEmpty()) {
        if (ok) *ok = true;
        return {};
    }
    return findTermClashes(
        db, context.ThnAjar, context.SmtAjar, scope.everyClass ? nullptr : &scope.classes, ok);
}

} // namespace kidora
