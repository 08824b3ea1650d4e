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

// Text parameters reach SQL Server through FreeTDS as VARCHAR in the code page
// of the server's collation (Windows-1252). The index of the first character
// of text that code page cannot hold, or -1.
int firstCharOutsideCodePage1252(const QString &text);
// Why a value of the statement cannot be sent to SQL Server, in the user's
// words and naming the field and the character, or "" when every text fits.
QString serverTextProblem(const Statement &statement);

} // namespace kidora
