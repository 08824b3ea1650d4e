-- Kidora schedule database "QELKIDORA": the clash functions the editor calls
-- before it stores a class, as
--   SELECT dbo.fnCekKlsNewRuang(...) AS ADA
-- Run after 01_tables.sql; re-running replaces their bodies and keeps their
-- grants (each is created once as a stub, then altered). Works on SQL Server
-- 2012 and later: the codes are joined with FOR XML PATH, not STRING_AGG.
--
-- Each returns the number of stored classes that clash, "=", and their class
-- codes in order, separated by commas ("2=2410000007,2410000012"; "0=" when
-- none). The editor reads only the number before "=". The embedded database
-- registers functions of the same names and results (db/ServerFunctions.cpp).
--
-- A class clashes when it is of the same term (THNAJAR, SMTAJAR) and day
-- (KODEHR) and its periods overlap the given ones: a.JAM1 <= b.JAM2 AND
-- b.JAM1 <= a.JAM2, compared as numbers, so a class inside the range and a
-- class that only shares its first or last period both clash. TRY_CAST: an old
-- row whose period text is not a number compares as NULL and clashes with
-- nothing, instead of failing every store of the term with a conversion error. The class named
-- by the last argument (the one being stored; empty for a new class) is not
-- counted, and a class that holds the lecturer in two slots counts once. An
-- empty room, lecturer or programme code clashes with nothing ("0="), so a
-- class without a second lecturer passes that check. The faculty argument
-- @KODEFAK is part of the editor's call but does not narrow the count: a clash
-- with another faculty's class is still a clash.

USE QELKIDORA
GO

-- Room clash. An empty room code clashes with nothing.
IF OBJECT_ID(N'dbo.fnCekKlsNewRuang', N'FN') IS NULL
    EXEC (N'CREATE FUNCTION dbo.fnCekKlsNewRuang () RETURNS NVARCHAR(4000) AS BEGIN RETURN NULL; END')
GO
ALTER FUNCTION dbo.fnCekKlsNewRuang (
    @KODERUANG NVARCHAR(20), @KODEHR NVARCHAR(10), @JAM1 NVARCHAR(10), @JAM2 NVARCHAR(10),
    @THNAJAR NVARCHAR(10), @SMTAJAR NVARCHAR(10), @KODEFAK NVARCHAR(10), @KODEKLS NVARCHAR(100))
RETURNS NVARCHAR(4000)
AS
BEGIN
    IF ISNULL(@KODERUANG, N'') = N'' RETURN N'0=';
    DECLARE @KELAS TABLE (KODEKLS NVARCHAR(100) NOT NULL PRIMARY KEY);
    INSERT INTO @KELAS (KODEKLS)
    SELECT KODEKLS
      FROM dbo.KELAS
     WHERE KODERUANG = @KODERUANG
       AND THNAJAR = @THNAJAR AND SMTAJAR = @SMTAJAR AND KODEHR = @KODEHR
       AND TRY_CAST(JAM1 AS SMALLINT) <= TRY_CAST(@JAM2 AS SMALLINT)
       AND TRY_CAST(@JAM1 AS SMALLINT) <= TRY_CAST(JAM2 AS SMALLINT)
       AND KODEKLS <> ISNULL(@KODEKLS, N'');
    RETURN CAST((SELECT COUNT(*) FROM @KELAS) AS NVARCHAR(10)) + N'='
           + ISNULL(STUFF((SELECT N',' + KODEKLS FROM @KELAS ORDER BY KODEKLS
                           FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), 1, 1, N''), N'');
END
GO

-- Lecturer clash: the lecturer in any of the four slots of a stored class. The
-- editor calls it once for the first and once for the second lecturer; an
-- empty lecturer code (a class without a second lecturer) clashes with nothing.
IF OBJECT_ID(N'dbo.fnCekKlsNewDosen', N'FN') IS NULL
    EXEC (N'CREATE FUNCTION dbo.fnCekKlsNewDosen () RETURNS NVARCHAR(4000) AS BEGIN RETURN NULL; END')
GO
ALTER FUNCTION dbo.fnCekKlsNewDosen (
    @KODEDSN NVARCHAR(10), @KODEHR NVARCHAR(10), @JAM1 NVARCHAR(10), @JAM2 NVARCHAR(10),
    @THNAJAR NVARCHAR(10), @SMTAJAR NVARCHAR(10), @KODEFAK NVARCHAR(10), @KODEKLS NVARCHAR(100))
RETURNS NVARCHAR(4000)
AS
BEGIN
    IF ISNULL(@KODEDSN, N'') = N'' RETURN N'0=';
    DECLARE @KELAS TABLE (KODEKLS NVARCHAR(100) NOT NULL PRIMARY KEY);
    INSERT INTO @KELAS (KODEKLS)
    SELECT KODEKLS
      FROM dbo.KELAS
     WHERE (KODEDSN = @KODEDSN OR KODEDSN2 = @KODEDSN OR KODEDSN3 = @KODEDSN OR KODEDSN4 = @KODEDSN)
       AND THNAJAR = @THNAJAR AND SMTAJAR = @SMTAJAR AND KODEHR = @KODEHR
       AND TRY_CAST(JAM1 AS SMALLINT) <= TRY_CAST(@JAM2 AS SMALLINT)
       AND TRY_CAST(@JAM1 AS SMALLINT) <= TRY_CAST(JAM2 AS SMALLINT)
       AND KODEKLS <> ISNULL(@KODEKLS, N'');
    RETURN CAST((SELECT COUNT(*) FROM @KELAS) AS NVARCHAR(10)) + N'='
           + ISNULL(STUFF((SELECT N',' + KODEKLS FROM @KELAS ORDER BY KODEKLS
                           FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), 1, 1, N''), N'');
END
GO

-- Student-group clash: the same programme, concentration, intake year and
-- class name. An empty programme code clashes with nothing.
IF OBJECT_ID(N'dbo.fnCekKlsNewRombel', N'FN') IS NULL
    EXEC (N'CREATE FUNCTION dbo.fnCekKlsNewRombel () RETURNS NVARCHAR(4000) AS BEGIN RETURN NULL; END')
GO
ALTER FUNCTION dbo.fnCekKlsNewRombel (
    @KODEPST NVARCHAR(10), @KODEPSTK NVARCHAR(10), @TAHUNMSK NVARCHAR(10), @NAMAKELAS NVARCHAR(30),
    @KODEHR NVARCHAR(10), @JAM1 NVARCHAR(10), @JAM2 NVARCHAR(10),
    @THNAJAR NVARCHAR(10), @SMTAJAR NVARCHAR(10), @KODEFAK NVARCHAR(10), @KODEKLS NVARCHAR(100))
RETURNS NVARCHAR(4000)
AS
BEGIN
    IF ISNULL(@KODEPST, N'') = N'' RETURN N'0=';
    DECLARE @KELAS TABLE (KODEKLS NVARCHAR(100) NOT NULL PRIMARY KEY);
    INSERT INTO @KELAS (KODEKLS)
    SELECT KODEKLS
      FROM dbo.KELAS
     WHERE KODEPST = @KODEPST AND KODEPSTK = @KODEPSTK
       AND TAHUNMSK = @TAHUNMSK AND NAMAKELAS = @NAMAKELAS
       AND THNAJAR = @THNAJAR AND SMTAJAR = @SMTAJAR AND KODEHR = @KODEHR
       AND TRY_CAST(JAM1 AS SMALLINT) <= TRY_CAST(@JAM2 AS SMALLINT)
       AND TRY_CAST(@JAM1 AS SMALLINT) <= TRY_CAST(JAM2 AS SMALLINT)
       AND KODEKLS <> ISNULL(@KODEKLS, N'');
    RETURN CAST((SELECT COUNT(*) FROM @KELAS) AS NVARCHAR(10)) + N'='
           + ISNULL(STUFF((SELECT N',' + KODEKLS FROM @KELAS ORDER BY KODEKLS
                           FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), 1, 1, N''), N'');
END
GO
