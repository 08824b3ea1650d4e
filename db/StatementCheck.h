#pragma once

#include "db/Statement.h"

#include <QString>
#include <QStringList>

namespace kidora {

// The placeholders of a statement text as the driver will see them: ":NAME"
// and "?" outside string literals, quoted or bracketed names and comments.
struct Placeholders
{
    QStringList named; // without ':' in the order met, repeats kept
    int positional = 0; // how many "?"
    bool any() const { return !named.isEmpty() || positional > 0; }
};
Placeholders placeholdersOf(const QString &text);

// Why the statement must not be sent as it stands, or "" when it may: a
// placeholder without a value, or a value of no type. The ODBC driver would
// send a missing value as NULL and a value of no type as a binary NULL, which
// the server refuses for a date or number column (or stores unnoticed).
QString statementProblem(const QString &text, const Statement &statement);

} // namespace kidora
