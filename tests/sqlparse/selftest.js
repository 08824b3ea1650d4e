#!/usr/bin/env node
'use strict';
// Checks the checker: broken T-SQL must fail (also where the parser's loose
// fallback rule would accept it), valid T-SQL that needs a rewrite must pass,
// and the rewrites must never reach into literals, bracketed names or comments.
// Exit status: 0 all as expected, 1 otherwise, 77 node-sql-parser missing.

const assert = require('assert');
const { loadParser, check, lint, prepare, bodyStatements } = require('./tsql-check');

const parser = loadParser();
if (!parser) {
    console.error('node-sql-parser is not installed: run npm ci --prefix tests/sqlparse');
    process.exit(77);
}

const mustPass = [
    'SELECT KODEKLS FROM KELAS WHERE KODEKLS = :Old_KODEKLS',
    "SELECT LATIHAN.dbo.fnKATASC(NAMAFAK4) NAMAFAK FROM LATIHAN.dbo.ZOB_FAK WHERE FAK = :FAK",
    'INSERT INTO LATIHAN.dbo.SM06_STUDENT_COURSE (STUDENTID, KODEKLS) VALUES (:NIM, :KODEKLS)',
    'CREATE VIEW dbo.V AS SELECT A, B FROM T',
    'ALTER VIEW dbo.V AS SELECT CASE WHEN A = 1 THEN 2 END AS C FROM T',
    "SELECT STUFF((SELECT N',' + KODEKLS FROM @K ORDER BY KODEKLS FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), 1, 1, N'') AS L",
    "SELECT 'it''s 10:30' AS T -- a comment with :NAME and it's quote",
];

const mustFail = [
    'SELECT * FROM KELAS WHERE',
    'SELECT TOP 10 FROM KELAS',
    'SELECT KODEKLS KELAS.* FROM KELAS',
    'SELECT * FROM KELAS ORDER KODEKLS',
    'UPDATE KELAS SET WHERE KODEKLS = :Old_KODEKLS',
    'INSERT INTO KELASPST (KODEKLS, KODEPST) VALUES (:KODEKLS, :KODEPST',
    'SELECT LATIHAN.dbo.fnKATASC(NAMAFAK4 FROM LATIHAN.dbo.ZOB_FAK',
    'CREATE TABLE T (A NVARCHAR(10) NOT NULL,, B INT)',
    'CREATE VIEW dbo.V AS SELECT A FROM T WHERE',
    // The loose fallback rule reads these as variable assignments.
    'SELECT * FROM KELAS; FOO BAR',
    'CREATE UNIQUE NONCLUSTERED INDEX IX ON T (A)',
    "SELECT STRING_AGG(KODEKLS, N',') WITHIN GROUP (ORDER BY) FROM KELAS",
    // Kinds this check does not know are refused, not waved through.
    'EXEC dbo.SOMETHING',
];

let failures = 0;
const expect = (ok, what) => {
    if (ok) return;
    ++failures;
    console.log(`FAIL ${what}`);
};

for (const s of mustPass) {
    const error = check(parser, s);
    expect(error === null, `should parse: ${s}\n  ${error}`);
}
for (const s of mustFail) expect(check(parser, s) !== null, `should be refused: ${s}`);

// The lints, without the parser: what SQL Server 2012 lacks and casts of period
// or code text to a number are refused in code, never in literals or comments.
const lintCases = [
    ["SELECT STRING_AGG(KODEKLS, N',') AS L FROM KELAS", /STRING_AGG/],
    ['CREATE OR ALTER FUNCTION dbo.F () RETURNS INT AS BEGIN RETURN 1; END', /CREATE OR ALTER/],
    ['DROP VIEW IF EXISTS dbo.V', /DROP \.\.\. IF EXISTS/],
    ['SELECT TRIM(KET) AS K FROM KELAS', /TRIM/],
    ["SELECT JSON_VALUE(PERUBAHAN, '$[0]') AS P FROM KELASHIST", /JSON/],
    ['SELECT KODEKLS FROM KELAS WHERE CAST(JAM1 AS SMALLINT) <= 3', /CAST of period/],
    ['SELECT 1 AS A FROM KELAS k JOIN HARIJAMTDET d ON d.JAMKE = CAST( k.JAM2 AS INT)', /CAST of period/],
    ['SELECT MAX(CAST(d.JAMKE AS SMALLINT)) AS J FROM HARIJAMTDET d', /CAST of period/],
    ['SELECT KODEKLS FROM KELAS ORDER BY CONVERT(INT, KELAS.KODEHR)', /CAST of period/],
    ['SELECT 1 AS A FROM KELAS LEFT JOIN HARIJAMTDET H ON KELAS.JAM1 = H.JAMKE', /CAST of period/],
    ['SELECT 1 AS A FROM KELAS LEFT JOIN HARIJAMTDET H ON TRY_CAST(KELAS.JAM2 AS SMALLINT) = H.JAMKE', null],
    ['SELECT MAX(CAST(SUBSTRING(KODEKLS, 4, 7) AS BIGINT)) AS N FROM KELAS', null],
    ['SELECT SUM(JMLJAM/CAST(JML1+JML2 AS FLOAT)) AS S FROM T', /division/],
    ['SELECT SUM(JMLJAM/NULLIF(CAST(JML1+JML2 AS FLOAT), 0)) AS S FROM T', null],
    ['SELECT SUM(JMLJAM/(JML1+JML2)) AS S FROM T', /division/],
    ['SELECT SEMESTER/2+0.5-1 AS A FROM T', null],
    ['SELECT KODEKLS FROM KELAS WHERE TRY_CAST(JAM1 AS SMALLINT) <= 3', null],
    ['SELECT CAST(KODEKLS AS NVARCHAR(MAX)) AS K, LTRIM(RTRIM(KET)) AS T FROM KELAS', null],
    ["SELECT 'CAST(JAM1 AS INT) STRING_AGG(' AS T /* TRIM( */ FROM KELAS", null],
    // Text compared across the two databases takes COLLATE DATABASE_DEFAULT on
    // the reference side, whichever side of the comparison it stands.
    ['SELECT K.KODEKLS FROM KELAS K INNER JOIN LATIHAN.dbo.ZOB_FJP F ON K.KODEPST = F.KODEPST', /COLLATE/],
    ['SELECT 1 AS A FROM KELAS JOIN LATIHAN.dbo.ZOB_FJP ON ZOB_FJP.KODEPST = KELAS.KODEPST COLLATE DATABASE_DEFAULT', /COLLATE/],
    ['SELECT (SELECT COUNT(*) FROM LATIHAN.dbo.SM06_STUDENT_COURSE WHERE SM06_STUDENT_COURSE.KODEKLS = KELAS.KODEKLS) AS N FROM KELAS', /COLLATE/],
    ['SELECT 1 AS A FROM LATIHAN.dbo.SM06_STUDENT_COURSE e WHERE e.KODEKLS IN (SELECT KELAS.KODEKLS FROM KELAS)', /COLLATE/],
    ['SELECT 1 AS A FROM KELAS k WHERE k.KODEPST IN (SELECT KODEPST FROM LATIHAN.dbo.ZOB_FJP)', /COLLATE/],
    ['SELECT K.KODEKLS FROM KELAS K INNER JOIN LATIHAN.dbo.ZOB_FJP F ON K.KODEPST = F.KODEPST COLLATE DATABASE_DEFAULT', null],
    ['SELECT 1 AS A FROM LATIHAN.dbo.SM06_STUDENT_COURSE e WHERE e.KODEKLS COLLATE DATABASE_DEFAULT IN (SELECT KELAS.KODEKLS FROM KELAS)', null],
    ['SELECT 1 AS A FROM KELAS k WHERE k.KODEPST IN (SELECT KODEPST COLLATE DATABASE_DEFAULT FROM LATIHAN.dbo.ZOB_FJP)', null],
    ['SELECT 1 AS A FROM LATIHAN.dbo.ZOB_FJP INNER JOIN LATIHAN.dbo.ZOB_FAK ON ZOB_FJP.FAK = ZOB_FAK.FAK', null],
    ['SELECT 1 AS A FROM KELAS JOIN LATIHAN.dbo.ZOB_FJP ON ZOB_FJP.BARU = KELAS.SEMUAFAK', null],
];
for (const [statement, expected] of lintCases) {
    const found = lint(statement);
    if (expected === null) expect(found === null, `lint should pass: ${statement}\n  ${found}`);
    else expect(found !== null && expected.test(found), `lint should refuse: ${statement}\n  ${found}`);
}

const rewrites = [
    ["SELECT LATIHAN.dbo.fnMKNAMA(A, B, C) X FROM LATIHAN.dbo.SM17_COURSE WHERE A = :A",
     "SELECT dbo.fnMKNAMA(A, B, C) X FROM LATIHAN.dbo.SM17_COURSE WHERE A = @A"],
    ["SELECT 'LATIHAN.dbo.fnX(:A)' AS T, [x:y] FROM T /* :B */ WHERE A=:C",
     "SELECT 'LATIHAN.dbo.fnX(:A)' AS T, [x:y] FROM T   WHERE A=@C"],
    ['SELECT A/*x*/FROM T', 'SELECT A FROM T'],
    ['CREATE OR ALTER VIEW dbo.V AS SELECT 1 AS A', 'ALTER VIEW dbo.V AS SELECT 1 AS A'],
    ["SELECT (SELECT N',' + A FROM T FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)') AS L",
     "SELECT (SELECT N',' + A FROM T FOR XML PATH('')) AS L"],
    ["SELECT STRING_AGG(KODEKLS, N',') WITHIN GROUP (ORDER BY KODEKLS DESC) FROM KELAS",
     "SELECT STRING_AGG(KODEKLS, N',') FROM KELAS"],
];
for (const [input, output] of rewrites) {
    try {
        assert.strictEqual(prepare(input), output);
    } catch (e) {
        expect(false, `rewrite of ${input}\n  got      ${prepare(input)}\n  expected ${output}`);
    }
}

const body = `CREATE FUNCTION dbo.F (@A INT) RETURNS INT AS BEGIN
    DECLARE @B INT; -- RETURN in a comment; is ignored
    IF @A = 0 RETURN 0;
    SET NOCOUNT ON;
    SET @B = @A + 1;
    SELECT @B = COUNT(*) FROM KELAS WHERE KET = 'a;b';
    RETURN @B;
END`;
try {
    assert.deepStrictEqual(bodyStatements(body), [
        'SELECT @B = @A + 1',
        "SELECT @B = COUNT(*) FROM KELAS WHERE KET = 'a;b'",
        'SELECT @B',
    ]);
} catch (e) {
    expect(false, `body statements: ${JSON.stringify(bodyStatements(body))}`);
}

console.log(failures ? `${failures} self-test failures` : 'checker self-test passed');
process.exitCode = failures ? 1 : 0;
