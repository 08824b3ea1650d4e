-- FOR A TEST SERVER ONLY. Do not run against production.
--
-- The display functions of the academic reference database LATIHAN that
-- Kidora's statements call as LATIHAN.dbo.fnXXX(...). They belong to LATIHAN,
-- and production has its own; these stand-ins, created in the LATIHAN built by
-- 00_reference_tables.sql, give the texts of the embedded demo database
-- (db/ServerFunctions.cpp):
--   fnKODENAMA      "1001 - Budi Santoso"
--   fnPSTNAMA       "D0101 - Pendidikan Matematika - S1"
--   fnFAKPSTNAMA    "FPMIPA - D0101 - Pendidikan Matematika - S1"
--   fnMKNAMA        "MK101 - Kalkulus I - 3 sks"
--   fnMKNAMASKS     "MK101 - Kalkulus I - 3 sks (2/1)"  (lecture/practical credits)
--   fnMKNAMASKSSMT  "MK101 - Kalkulus I - 3 sks (2/1) - Smt 3"
--   fnKATASC        "FAKULTAS ILMU PENDIDIKAN" -> "Fakultas Ilmu Pendidikan"
-- An empty code gives NULL; an empty name or level is left out together with its
-- " - "; a missing credit number is written 0. The class editor reads a course's
-- credit count from just before " sks (". (In T-SQL a text of blanks compares
-- equal to N'', so ISNULL(x, N'') = N'' also holds for blanks.)
-- Re-running replaces them and keeps their grants (created once as a stub,
-- then altered: SQL Server 2012 has no CREATE OR ALTER).

USE LATIHAN
GO

IF OBJECT_ID(N'dbo.fnKODENAMA', N'FN') IS NULL
    EXEC (N'CREATE FUNCTION dbo.fnKODENAMA () RETURNS NVARCHAR(1) AS BEGIN RETURN NULL; END')
GO
ALTER FUNCTION dbo.fnKODENAMA (@KODE NVARCHAR(20), @NAMA NVARCHAR(150))
RETURNS NVARCHAR(180)
AS
BEGIN
    IF ISNULL(@KODE, N'') = N'' RETURN NULL;
    RETURN @KODE + CASE WHEN ISNULL(@NAMA, N'') = N'' THEN N'' ELSE N' - ' + @NAMA END;
END
GO

IF OBJECT_ID(N'dbo.fnPSTNAMA', N'FN') IS NULL
    EXEC (N'CREATE FUNCTION dbo.fnPSTNAMA () RETURNS NVARCHAR(1) AS BEGIN RETURN NULL; END')
GO
ALTER FUNCTION dbo.fnPSTNAMA (@KODEPST NVARCHAR(10), @NAMAPST NVARCHAR(70),
                                        @JENJANG NVARCHAR(20))
RETURNS NVARCHAR(120)
AS
BEGIN
    IF ISNULL(@KODEPST, N'') = N'' RETURN NULL;
    RETURN @KODEPST
           + CASE WHEN ISNULL(@NAMAPST, N'') = N'' THEN N'' ELSE N' - ' + @NAMAPST END
           + CASE WHEN ISNULL(@JENJANG, N'') = N'' THEN N'' ELSE N' - ' + @JENJANG END;
END
GO

-- The programme with its faculty's short name in front.
IF OBJECT_ID(N'dbo.fnFAKPSTNAMA', N'FN') IS NULL
    EXEC (N'CREATE FUNCTION dbo.fnFAKPSTNAMA () RETURNS NVARCHAR(1) AS BEGIN RETURN NULL; END')
GO
ALTER FUNCTION dbo.fnFAKPSTNAMA (@NAMAFAK3 NVARCHAR(15), @KODEPST NVARCHAR(10),
                                           @NAMAPST NVARCHAR(70), @JENJANG NVARCHAR(20))
RETURNS NVARCHAR(140)
AS
BEGIN
    RETURN CASE WHEN ISNULL(@NAMAFAK3, N'') = N'' THEN N'' ELSE @NAMAFAK3 + N' - ' END
           + dbo.fnPSTNAMA(@KODEPST, @NAMAPST, @JENJANG);
END
GO

-- Credits are FLOAT so that 3 is written "3" and 2.5 "2.5".
IF OBJECT_ID(N'dbo.fnMKNAMA', N'FN') IS NULL
    EXEC (N'CREATE FUNCTION dbo.fnMKNAMA () RETURNS NVARCHAR(1) AS BEGIN RETURN NULL; END')
GO
ALTER FUNCTION dbo.fnMKNAMA (@COURSECODE NVARCHAR(10), @COURSENAME NVARCHAR(150),
                                       @CREDITHOURS FLOAT)
RETURNS NVARCHAR(200)
AS
BEGIN
    IF ISNULL(@COURSECODE, N'') = N'' RETURN NULL;
    RETURN @COURSECODE
           + CASE WHEN ISNULL(@COURSENAME, N'') = N'' THEN N'' ELSE N' - ' + @COURSENAME END
           + N' - ' + CAST(ISNULL(@CREDITHOURS, 0) AS NVARCHAR(30)) + N' sks';
END
GO

IF OBJECT_ID(N'dbo.fnMKNAMASKS', N'FN') IS NULL
    EXEC (N'CREATE FUNCTION dbo.fnMKNAMASKS () RETURNS NVARCHAR(1) AS BEGIN RETURN NULL; END')
GO
ALTER FUNCTION dbo.fnMKNAMASKS (@COURSECODE NVARCHAR(10), @COURSENAME NVARCHAR(150),
                                          @CREDITHOURS FLOAT, @SKSTM FLOAT, @SKSPR FLOAT)
RETURNS NVARCHAR(260)
AS
BEGIN
    RETURN dbo.fnMKNAMA(@COURSECODE, @COURSENAME, @CREDITHOURS)
           + N' (' + CAST(ISNULL(@SKSTM, 0) AS NVARCHAR(30))
           + N'/' + CAST(ISNULL(@SKSPR, 0) AS NVARCHAR(30)) + N')';
END
GO

-- With the curriculum semester, when there is one.
IF OBJECT_ID(N'dbo.fnMKNAMASKSSMT', N'FN') IS NULL
    EXEC (N'CREATE FUNCTION dbo.fnMKNAMASKSSMT () RETURNS NVARCHAR(1) AS BEGIN RETURN NULL; END')
GO
ALTER FUNCTION dbo.fnMKNAMASKSSMT (@COURSECODE NVARCHAR(10), @COURSENAME NVARCHAR(150),
                                             @CREDITHOURS FLOAT, @SKSTM FLOAT, @SKSPR FLOAT,
                                             @SEMESTER FLOAT)
RETURNS NVARCHAR(300)
AS
BEGIN
    RETURN dbo.fnMKNAMASKS(@COURSECODE, @COURSENAME, @CREDITHOURS, @SKSTM, @SKSPR)
           + CASE WHEN @SEMESTER IS NULL THEN N'' ELSE N' - Smt ' + CAST(@SEMESTER AS NVARCHAR(30)) END;
END
GO

-- Every word capitalised: a letter starts a word unless a letter or a digit
-- stands before it.
IF OBJECT_ID(N'dbo.fnKATASC', N'FN') IS NULL
    EXEC (N'CREATE FUNCTION dbo.fnKATASC () RETURNS NVARCHAR(1) AS BEGIN RETURN NULL; END')
GO
ALTER FUNCTION dbo.fnKATASC (@TEKS NVARCHAR(400))
RETURNS NVARCHAR(400)
AS
BEGIN
    IF @TEKS IS NULL RETURN NULL;
    DECLARE @HASIL NVARCHAR(400) = LOWER(@TEKS);
    DECLARE @I INT = 1;
    WHILE @I <= LEN(@HASIL)
    BEGIN
        IF @I = 1 OR SUBSTRING(@HASIL, @I - 1, 1) NOT LIKE N'[a-zA-Z0-9]'
            SET @HASIL = STUFF(@HASIL, @I, 1, UPPER(SUBSTRING(@HASIL, @I, 1)));
        SET @I = @I + 1;
    END;
    RETURN @HASIL;
END
GO
