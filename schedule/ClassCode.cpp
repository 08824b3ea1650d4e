#include "schedule/ClassCode.h"

#include <QLatin1Char>

namespace kidora {

Statement nextClassNumberStatement(const QString &thnAjar, const QString &smtAjar)
{
    return Statement(
        QStringLiteral("SELECT COALESCE(TRY_CAST(MAX(SUBSTRING(KODEKLS,4,7)) AS INT),0)+1 "
                       "KLS FROM KELAS  WHERE THNAJAR = :ThnAjar AND SMTAJAR = :SmtAjar"))
        .bind(QStringLiteral("ThnAjar"), thnAjar)
        .bind(QStringLiteral("SmtAjar"), smtAjar);
}

QString classCodeOf(const QString &thnAjar, const QString &smtAjar, int number)
{
    return thnAjar.mid(2, 2) + smtAjar + QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0'));
}

} // namespace kidora
