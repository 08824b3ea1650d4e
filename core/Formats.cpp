#include "core/Formats.h"

namespace kidora {

QLocale institutionLocale()
{
    // Indonesian already groups with "." and separates decimals with ","; the
    // number options keep group separators on and drop trailing-zero trimming.
    QLocale locale(QLocale::Indonesian, QLocale::Indonesia);
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

void installInstitutionFormats()
{
    QLocale::setDefault(institutionLocale());
}

QString formatNumber(double value, int decimals)
{
    return institutionLocale().toString(value, 'f', decimals);
}

QString formatInteger(qlonglong value)
{
    return institutionLocale().toString(value);
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(QLatin1String(kShortDateFormat)) : QString();
}

QString formatDateTime(const QDateTime &dateTime)
{
    return dateTime.isValid() ? dateTime.toString(QLatin1String(kLogTimeFormat)) : QString();
}

double parseNumber(const QString &text, bool *ok)
{
    return institutionLocale().toDouble(text.trimmed(), ok);
}

} // namespace kidora
