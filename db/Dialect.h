#pragma once

#include "db/Backend.h"

#include <QString>

namespace kidora {

// Statements are written once, in the production server's dialect. For the
// embedded back end this rewrites the few constructs SQLite reads differently:
//  - the database prefixes "LATIHAN.dbo.", "QELWALIKK.dbo." and "dbo." go
//    (one file holds every table, and the server functions are registered
//    under their bare names);
//  - "SELECT TOP n ..." becomes "SELECT ... LIMIT n";
//  - "+" next to a string literal becomes "||" (text concatenation);
//  - "CAST(x AS SMALLINT)" casts AS INTEGER; "TRY_CAST(" becomes "CAST(";
//  - "CAST(x AS DECIMAL(p,s))" (or NUMERIC) becomes "ROUND(x, s)": the server
//    rounds to the type's decimals, SQLite would keep every digit;
//  - ISNULL( becomes IFNULL(, LEN( becomes LENGTH(, N'..' loses its N;
//  - "WITH (NOLOCK)" table hints go, and so does "COLLATE DATABASE_DEFAULT"
//    (which reconciles the collations of two server databases in a join).
// Text inside string literals is never touched. For SqlServer the text is
// returned unchanged.
QString adaptStatement(const QString &text, Backend backend);

} // namespace kidora
