#pragma once

#include "db/Statement.h"

#include <QString>

namespace kidora {

// A class code is the term's prefix (the academic year's two-digit start and
// the semester) followed by a seven-digit number: "2410000042". The next
// number of a term is the largest number after the prefix among the term's
// codes plus one, whatever prefix those codes carry.

// The statement that reads the next number as column KLS. The number's
// expression is the one the term-number index holds, so the largest is one
// index seek rather than a read of the whole term. TRY_CAST: a largest code
// whose number part is not digits gives no number (then 1) rather than a
// conversion error on every new class of the term.
Statement nextClassNumberStatement(const QString &thnAjar, const QString &smtAjar);

// The code for a number of a term.
QString classCodeOf(const QString &thnAjar, const QString &smtAjar, int number);

} // namespace kidora
