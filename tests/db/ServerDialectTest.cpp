// The statements in their SQL Server form, checked by a parser.
//
// No SQL Server runs on the development and CI machines. The statements are
// written in the server's dialect (three-part names, TOP n, '+' concatenation,
// dbo.fn... calls, named parameters) and only their SQLite form is ever run
// here, so this test hands the server form to node-sql-parser (dialect
// "transactsql", tests/sqlparse/parse-statements.js) to catch syntax the server
// would refuse. It is skipped when Node.js or the parser (npm ci --prefix
// tests/sqlparse, done by scripts/install-deps.sh) is missing.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "db/Database.h"
#include "tests/support/BuiltStatements.h"
#include "tests/support/ServerParser.h"

#include <gtest/gtest.h>

namespace {

using kidora::test::ParseRun;
using kidora::test::parseServerStatements;

QString parserMissing()
{
    return kidora::test::serverParserMissing();
}

// Every statement the builders make, and the store lock's batch.
QStringList serverStatements()
{
    QStringList list;
    for (const kidora::test::BuiltStatement &built : kidora::test::builtStatements())
        list << built.statement.text;
    list << kidora::Database::serverStoreLockText();
    return list;
}

} // namespace

TEST(ServerDialect, StatementsParseAsTransactSql)
{
    const QString missing = parserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();

    const QStringList statements = serverStatements();
    const ParseRun run = parseServerStatements(statements);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // Guards against a run that read fewer statements than it was given.
    const QString summary = QStringLiteral("%1 of %1 statements parsed").arg(statements.size());
    EXPECT_TRUE(run.output.contains(summary)) << run.output.toStdString();
}

// The store lock is one batch: an exclusive application lock owned by the
// transaction, its wait bound to a parameter, and its result selected so that
// the program can tell a refusal from a grant.
TEST(ServerDialect, StoreLockBatchParsesAndHoldsTheLockForTheTransaction)
{
    const QString missing = parserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();

    const QString lock = kidora::Database::serverStoreLockText();
    const ParseRun run = parseServerStatements({ lock });
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (const char *part : { "@LockMode = 'Exclusive'", "@LockOwner = 'Transaction'",
             "@LockTimeout = :LOCKWAIT", "SELECT @granted" })
        EXPECT_TRUE(lock.contains(QLatin1String(part))) << part;
}

// The hook must report a broken statement, naming it, and still parse the rest.
TEST(ServerDialect, BrokenStatementIsReported)
{
    const QString missing = parserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();

    const ParseRun run = parseServerStatements(
        { QStringLiteral("SELECT * FROM USERNAME WHERE KODEUSER = :KODEUSER"),
            QStringLiteral("SELECT dbo.fnCekKlsNewRuang(:KODERUANG, :KODEHR AS ADA") });
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("fnCekKlsNewRuang(:KODERUANG, :KODEHR AS ADA")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("1 of 2 statements parsed")))
        << run.output.toStdString();
}

// The parser reads SQLite's LIMIT, ||, TRUE and IFNULL without complaint; the
// check refuses them, and the rest of SQLite's own functions, in code only.
TEST(ServerDialect, SqliteOnlySyntaxIsRefused)
{
    const QString missing = parserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();

    const QStringList refused = {
        QStringLiteral("SELECT KODEKLS FROM KELAS ORDER BY KODEKLS LIMIT 1"),
        QStringLiteral("SELECT THNAJAR || '-' || SMTAJAR AS THNSMT FROM KELAS"),
        QStringLiteral("SELECT KODEKLS FROM KELAS WHERE SEMUAFAK = TRUE"),
        QStringLiteral("SELECT IFNULL(KET, '') AS KET FROM KELAS"),
        QStringLiteral("SELECT strftime('%Y', BUATTGL) AS THN FROM KELAS"),
        QStringLiteral("SELECT GROUP_CONCAT(KODEPST) AS PST FROM KELASPST"),
    };
    const QString literal
        = QStringLiteral("SELECT KODEKLS FROM KELAS WHERE KET = 'A || B LIMIT TRUE'");
    const ParseRun run = parseServerStatements(QStringList(refused) << literal);
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(
        run.output.contains(QStringLiteral("1 of %1 statements parsed").arg(refused.size() + 1)))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(literal)) << "a literal is no syntax";
}
