#include "schedule/ClassCode.h"

#include <QLatin1Char>

namespace kidora {

namespace {
// The number part of a code: the expression the term-number index holds.
const char *const kNumberPart = "SUBSTRING(KODEKLS,4,7)";

// True when the number part is digits only: every digit replaced by nothing
// leaves nothing. Written with REPLACE so that both back ends read it alike
// (SQLite's CAST would read "12AB" as 12).
QString digitsOnly()
{
    QString expression = QLatin1String(kNumberPart);
    for (char digit = '0'; digit <= '9'; ++digit)
        expression
            = QStringLiteral("REPLACE(%1,'%2','')").arg(expression, QChar::fromLatin1(digit));
    return expression + QStringLiteral(" = '' AND ") + QLatin1String(kNumberPart)
        + QStringLiteral(" <> ''");
}
} // namespace

Statement nextClassNumberStatement(const QString &thnAjar, const QString &smtAjar)
{
    // The largest number part that is digits only; a code whose number part
    // is not (an old hand-made code) is left out rather than read as 0, which
    // would hand out a code that exists already. The largest is taken in the
    // index's order, so it stays one walk down the term-number index.
    return Statement(QStringLiteral("SELECT COALESCE(TRY_CAST(MAX(%1) AS INT),0)+1 "
                                    "KLS FROM KELAS  WHERE THNAJAR = :ThnAjar AND SMTAJAR = "
                                    ":SmtAjar AND %2")
                         .arg(QLatin1String(kNumberPart), digitsOnly()))
        .bind(QStringLiteral("ThnAjar"), thnAjar)
        .bind(QStringLiteral("SmtAjar"), smtAjar);
}

QString classCodeOf(const QString &thnAjar, const QString &smtAjar, int number)
{
    return thnAjar.mid(2, 2) + smtAjar + QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0'));
}

} // namespace kidora
