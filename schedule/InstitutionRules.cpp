/*
 * Hard-coded institution exceptions. Each function is a plain test of the session, a faculty code,
 * a credit load or a term code, with no state of its own.
 */
#include "schedule/InstitutionRules.h"

#include "schedule/Session.h"

#include <cmath>

namespace kidora::rules {

bool maySwitchOffSecondLecturerCheck(const Session &session)
{
    return session.userCode == QLatin1String("OPR039")
        || session.userCode == QLatin1String("PULV136");
}

const QStringList &generalCourseCoordinators()
{
    // The function-local static is built once, on the first call.
    static const QStringList codes { QStringLiteral("OPR039"), QStringLiteral("PULV002"),
        QStringLiteral("PULV024") };
    return codes;
}

bool mayChangeGeneralCourses(const Session &session)
{
    // Either condition is enough.
    return session.generalCoursesOnly || generalCourseCoordinators().contains(session.userCode);
}

bool isRegionalCampus(const QString &facultyCode)
{
    if (facultyCode.isEmpty()) return false;
    const QChar first = facultyCode.at(0);
    // Only the first character counts: a code such as "H2" is regional; an empty code never is.
    return first >= QLatin1Char('G') && first <= QLatin1Char('K');
}

bool isGraduateSchool(const QString &facultyCode)
{
    return facultyCode == QLatin1String("P");
}

bool exceedsGraduateLoad(double sks)
{
    // Under the default rounding mode, 9.5 rounds to 10 and exceeds the limit, while 8.5 rounds to
    // 8 and 9.4 to 9, and both pass.
    return std::nearbyint(sks) > kGraduateLoadLimitSks;
}

bool curriculum2024TooEarly(const QString &termCode, const QString &curriculum)
{
    // A case-sensitive lexical comparison, which orders these fixed-length digit codes as numbers
    // would: "20232" and "20233" count as early, "20241" does not.
    return QString::compare(termCode, QLatin1String("20233")) <= 0
        && curriculum == QLatin1String("2024");
}

} // namespace kidora::rules
