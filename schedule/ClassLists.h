#pragma once

#include "db/Statement.h"

#include <QString>

namespace kidora {

// The lists of the class page that follow the class's programme, and the
// arithmetic of its period fields.
namespace classlists {

// Concentrations of a programme, " - " (no concentration) first.
Statement concentrations(const QString &kodePst);
// Courses of a programme in a curriculum year, general courses only when asked.
Statement courses(const QString &kodePst, const QString &thnKur, bool umumSaja);

// Programmes a class can be shared with: current programmes of the regular
// track, of one faculty when given, of the ticked levels (all when none).
Statement shareProgrammes(const QString &faculty, const QStringList &levels);

// The credit count written before "sks (" in a course text ("MT101 - Kalkulus
// I - 3 sks (2/1)" gives 3). False when the text has no such count.
bool creditsFromCourseText(const QString &text, int *credits);
// The last period of a class: start + hours - 1, as text.
QString endPeriod(const QString &startPeriod, int hours);

} // namespace classlists
} // namespace kidora
