-- FOR A TEST SERVER ONLY. Do not run against production.
--
-- The display functions of the academic reference database LATIHAN that
-- Kidora's statements call as LATIHAN.dbo.fnXXX(...). They belong to LATIHAN,
-- and production has its own; these stand-ins, created in the LATIHAN built by
-- 00_reference_tables.sql, give the same texts as the embedded demo database:
--   programme  "CODE - Name - Level"
--   course     "CODE - Name - N sks (TM/PR)"  (N credits, TM lecture and PR
--              practical credits), with " - Smt S" for a curriculum semester
--   lecturer   "CODE - Name"
-- A missing part is written as an empty text. Re-running replaces them.

USE LATIHAN
GO

-- Programme: code, name and level.
CREATE OR ALTER FUNCTION dbo.fnPSTNAMA (@KODEPST NVARCHAR(10), @NAMAPST NVARCHAR(70), @JENJANG NVARCHAR(20))
RETURNS NVARCHAR(120)
AS
BEGIN
    RETURN ISNULL(@KODEPST, N'') + N' - ' + ISNULL(@NAMAPST, N'') + N' - ' + ISNULL(@JENJANG, N'');
END
GO

-- Programme with the faculty's short name in front.
CREATE OR ALTER FUNCTION dbo.fnFAKPSTNAMA (@NAMAFAK3 NVARCHAR(15), @KODEPST NVARCHAR(10),
                                           @NAMAPST NVARCHAR(70), @JENJANG NVARCHAR(20))
RETURNS NVARCHAR(140)
AS
BEGIN
    RETURN ISNULL(@NAMAFAK3, N'') + N' - ' + dbo.fnPSTNAMA(@KODEPST, @NAMAPST, @JENJANG);
END
GO

-- Course: code, name and credit count.
CREATE OR ALTER FUNCTION dbo.fnMKNAMA (@COURSECODE NVARCHAR(10), @COURSENAME NVARCHAR(150), @CREDITHOURS INT)
RETURNS NVARCHAR(200)
AS
BEGIN
    RETURN ISNULL(@COURSECODE, N'') + N' - ' + ISNULL(@COURSENAME, N'') + N' - '
           + ISNULL(CAST(@CREDITHOURS AS NVARCHAR(10)), N'') + N' sks';
END
GO

-- Course with its lecture and practical credits.
CREATE OR ALTER FUNCTION dbo.fnMKNAMASKS (@COURSECODE NVARCHAR(10), @COURSENAME NVARCHAR(150),
                                          @CREDITHOURS INT, @SKSTM INT, @SKSPR INT)
RETURNS NVARCHAR(220)
AS
BEGIN
    RETURN dbo.fnMKNAMA(@COURSECODE, @COURSENAME, @CREDITHOURS)
           + N' (' + ISNULL(CAST(@SKSTM AS NVARCHAR(10)), N'') + N'/'
           + ISNULL(CAST(@SKSPR AS NVARCHAR(10)), N'') + N')';
END
GO

-- Course of a curriculum, with the semester it is taught in.
CREATE OR ALTER FUNCTION dbo.fnMKNAMASKSSMT (@COURSECODE NVARCHAR(10), @COURSENAME NVARCHAR(150),
                                             @CREDITHOURS INT, @SKSTM INT, @SKSPR INT, @SEMESTER INT)
RETURNS NVARCHAR(240)
AS
BEGIN
    RETURN dbo.fnMKNAMASKS(@COURSECODE, @COURSENAME, @CREDITHOURS, @SKSTM, @SKSPR)
           + N' - Smt ' + ISNULL(CAST(@SEMESTER AS NVARCHAR(10)), N'');
END
GO

-- Any code with its name (lecturers).
CREATE OR ALTER FUNCTION dbo.fnKODENAMA (@KODE NVARCHAR(20), @NAMA NVARCHAR(150))
RETURNS NVARCHAR(180)
AS
BEGIN
    RETURN ISNULL(@KODE, N'') + N' - ' + ISNULL(@NAMA, N'');
END
GO

-- Text with every word capitalised ("FAKULTAS ILMU PENDIDIKAN" becomes
-- "Fakultas Ilmu Pendidikan"); words are separated by blanks.
CREATE OR ALTER FUNCTION dbo.fnKATASC (@TEKS NVARCHAR(400))
RETURNS NVARCHAR(400)
AS
BEGIN
    DECLARE @HASIL NVARCHAR(400) = LOWER(ISNULL(@TEKS, N''));
    DECLARE @I INT = 1;
    WHILE @I <= LEN(@HASIL)
    BEGIN
        IF @I = 1 OR SUBSTRING(@HASIL, @I - 1, 1) = N' '
            SET @HASIL = STUFF(@HASIL, @I, 1, UPPER(SUBSTRING(@HASIL, @I, 1)));
        SET @I = @I + 1;
    END;
    RETURN @HASIL;
END
GO
