#include "tests/app/LoginFixture.h"
#include "tests/support/ServerParser.h"

using namespace kidora;
using namespace kidora::test;

using Outcome = LoginService::Outcome;

// The login's statements (the user, the failure counter, the password upgrade,
// the scope and the faculty names) are written inside the login service, not by
// a statement builder: they are captured as a login runs and handed to the
// T-SQL parser in their server form, as the builders' statements are.
TEST_F(LoginFixture, LoginStatementsParseAsTransactSql)
{
    const QString missing = serverParserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();

    LoginService service(dm, focus);
    EXPECT_EQ(service.login("TFAK", "salah"), Outcome::Refused); // failure counter
    EXPECT_EQ(service.login("TLEGACY", "Legacy-Pass1"), Outcome::LoggedIn); // upgrade
    const struct
    {
        const char *id, *password;
    } users[]
        = { { "TZOB", "Zob-Rahasia1" }, { "TFAK", "Fak-Rahasia1" }, { "TPST", "Pst-Rahasia1" } };
    for (const auto &u : users)
        EXPECT_EQ(service.login(u.id, u.password), Outcome::LoggedIn) << u.id;

    QStringList statements = db.statements;
    statements.removeDuplicates();
    ASSERT_GE(statements.size(), 5);
    const ParseRun run = parseServerStatements(statements);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QString summary = QStringLiteral("%1 of %1 statements parsed").arg(statements.size());
    EXPECT_TRUE(run.output.contains(summary)) << run.output.toStdString();
}
