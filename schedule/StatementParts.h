#pragma once

#include <QString>

namespace kidora {

// Pieces of statement text that several statements share, each kept in one
// place so that a change to the institution's lists reaches every statement.

// Which level list a programme list leaves out: the faculty's lists keep level
// "A4", the whole institution's programme list leaves it out too.
enum class ExcludedLevels { Faculty, WholeInstitution };

// The programmes no list offers: the levels that are not taught as classes
// (except the five professional programmes that are) and the closed
// programmes. A condition over ZOB_FJP, ending with a blank, for a WHERE that
// names that table.
QString excludedLevelsAndProgrammes(ExcludedLevels levels = ExcludedLevels::Faculty);

} // namespace kidora
