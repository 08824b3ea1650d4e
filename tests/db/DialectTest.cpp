/*
 * Checks adaptStatement against pairs of server statements and their expected SQLite form, and
 * checks that with Backend::SqlServer every statement comes back unchanged.
 */
#include "db/Dialect.h"

#include <gtest/gtest.h>

using namespace kidora;

TEST(Dialect, RewritesServerStatementsForSqlite)
{
    // The cases cover dropped database and dbo prefixes, TOP moved to a LIMIT at the end, and +
    // beside a string literal turned into || while arithmetic + stays. They also cover renamed
    // types and functions, removed NOLOCK hints, N prefixes and COLLATE clauses, and casts with a
    // decimal scale turned into ROUND, while casts without a scale and text inside literals stay
    // as they are.
    const struct
    {
        const char *server;
        const char *sqlite;
    } cases[] = {
        { "SELECT * FROM LATIHAN.dbo.ZOB_FJP", "SELECT * FROM ZOB_FJP" },
        { "SELECT NAMAKLS FROM QELWALIKK.dbo.MAHASISWAMK", "SELECT NAMAKLS FROM MAHASISWAMK" },
        { "SELECT dbo.fnCekKlsNewRuang(:a) AS ADA", "SELECT fnCekKlsNewRuang(:a) AS ADA" },
        { "SELECT LATIHAN.dbo.fnKATASC(NAMAFAK4) NAMAFAK", "SELECT fnKATASC(NAMAFAK4) NAMAFAK" },
        { "SELECT TOP 10 KELAS.* FROM KELAS ORDER BY KODEPST",
            "SELECT KELAS.* FROM KELAS ORDER BY KODEPST LIMIT 10" },
        { "select top 1 NILAI from SETDEF;", "select NILAI from SETDEF LIMIT 1;" },
        { "SELECT KODEPST1+' - '+NAMAPST AS X", "SELECT KODEPST1||' - '||NAMAPST AS X" },
        { "SELECT A + ' - ' + B FROM T", "SELECT A || ' - ' || B FROM T" },
        { "SELECT SEMESTER/2+0.5 FROM T", "SELECT SEMESTER/2+0.5 FROM T" },
        { "ORDER BY CAST(KELAS.JAM1 AS SMALLINT)", "ORDER BY CAST(KELAS.JAM1 AS INTEGER)" },
        { "SELECT ISNULL(A,0), LEN(B) FROM T", "SELECT IFNULL(A,0), LENGTH(B) FROM T" },
        { "SELECT TRY_CAST(MAX(X) AS INT) FROM T", "SELECT CAST(MAX(X) AS INT) FROM T" },
        { "SELECT * FROM KELAS WITH (NOLOCK) WHERE 1=1", "SELECT * FROM KELAS  WHERE 1=1" },
        { "SELECT N'abc' AS X", "SELECT 'abc' AS X" },
        { "JOIN KELAS k ON k.KODEKLS = e.KODEKLS COLLATE DATABASE_DEFAULT WHERE",
            "JOIN KELAS k ON k.KODEKLS = e.KODEKLS WHERE" },
        { "SELECT GETDATE() AS TGLJAM", "SELECT GETDATE() AS TGLJAM" },
        // A fixed-point cast rounds to its decimals, as the server does.
        { "SUM(CAST(JMLJAM/CAST(JML1+JML2 AS FLOAT) AS DECIMAL(18,2))) AS JMLSKS",
            "SUM(ROUND(JMLJAM/CAST(JML1+JML2 AS FLOAT), 2)) AS JMLSKS" },
        { "SELECT cast(X AS numeric(10, 0)), CAST(Y AS DECIMAL( 9 ,3 )) FROM T",
            "SELECT ROUND(X, 0), ROUND(Y, 3) FROM T" },
        { "SELECT CAST(CAST(A AS DECIMAL(9,1)) / 3 AS DECIMAL(9,2))",
            "SELECT ROUND(ROUND(A, 1) / 3, 2)" },
        { "SELECT CAST(A AS DECIMAL) FROM T", "SELECT CAST(A AS DECIMAL) FROM T" },
        { "SELECT CAST(A AS FLOAT), 'CAST(B AS DECIMAL(9,2))' FROM T",
            "SELECT CAST(A AS FLOAT), 'CAST(B AS DECIMAL(9,2))' FROM T" },
        // Text inside literals is left alone, doubled quotes included.
        { "SELECT 'LATIHAN.dbo.X + TOP 5 it''s' AS T",
            "SELECT 'LATIHAN.dbo.X + TOP 5 it''s' AS T" },
        { "WHERE NAMA = 'a+b' AND C = 1", "WHERE NAMA = 'a+b' AND C = 1" },
    };
    // Both back ends run for every case, so a rewrite that also changes the server form fails.
    for (const auto &c : cases) {
        EXPECT_EQ(adaptStatement(c.server, Backend::Sqlite), QString(c.sqlite)) << c.server;
        EXPECT_EQ(adaptStatement(c.server, Backend::SqlServer), QString(c.server)) << c.server;
    }
}
