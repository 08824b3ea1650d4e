#pragma once

#include "db/Statement.h"

#include <QString>

namespace kidora {

// A class code is the term's prefix (the academic year's two-digit start and
// the semester) followed by a seven-digit number: "2410000042". The next
// number of a term is the largest number after the prefix among the term's
// codes plus one, whatever prefix those codes carry.

// The statement that reads the next number as column KLS: the largest of the
// term's number parts that are digits only, plus one. The number part is the
// expression the term-number index holds, so the largest is read from the end
// of that index rather than from the whole term. A code whose number part is
// not digits is left out: read as 0 it would make the second new class take a
// code that exists; cast on the server it would fail every new class of the
// term with a conversion error.
Statement nextClassNumberStatement(const QString &thnAjar, const QString &smtAjar);

// The code for a number of a term.
QString classCodeOf(const QString &thnAjar, const QString &smtAjar, int number);

} // namespace kidora
