#pragma once

#include <QString>
#include <QStringList>

namespace kidora::test {

// The statements in their SQL Server form, checked by node-sql-parser
// (dialect transactsql, tests/sqlparse/parse-statements.js), since no SQL
// Server runs here.

// Why the parser cannot run here (no Node.js, or npm ci not run), or "".
QString serverParserMissing();

struct ParseRun
{
    int exitCode = -1;
    QString output;
};
ParseRun parseServerStatements(const QStringList &statements);

} // namespace kidora::test
