#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace kidora {

// The institution's number and date formats: "." groups thousands, "," marks
// decimals and dates read dd/MM/yyyy, whatever the workstation's regional
// settings say. installInstitutionFormats() makes this the default QLocale once
// at start; the helpers below format through it.
inline constexpr const char *kShortDateFormat = "dd/MM/yyyy";
inline constexpr const char *kLogTimeFormat = "dd/MM/yyyy HH:mm:ss";

QLocale institutionLocale();
void installInstitutionFormats();

QString formatNumber(double value, int decimals = 0);
QString formatInteger(qlonglong value);
QString formatDate(const QDate &date);
QString formatDateTime(const QDateTime &dateTime);
// Parses a number typed in the institution's format ("1.234,5"); ok tells success.
double parseNumber(const QString &text, bool *ok = nullptr);

} // namespace kidora
