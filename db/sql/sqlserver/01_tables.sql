-- Kidora schedule database "QELKIDORA": tables, keys, indexes and the trigger
-- that keeps the derived class columns.
--
-- Run once, on a server without these tables, with sqlcmd ("GO" ends each
-- batch); then 02_views.sql and 03_functions.sql. The reference databases
-- LATIHAN and QELWALIKK must exist on the same server (00_reference_tables.sql
-- builds stand-ins for a test server). Works on SQL Server 2012 and later; the
-- editor refuses to start on an older server.
--
-- Texts are NVARCHAR of the lengths the editor accepts. Through FreeTDS, Qt's
-- ODBC driver sends text parameters as VARCHAR(n) in the code page of the
-- server's collation (characters outside it arrive as '?'); comparing an
-- NVARCHAR column with such a parameter converts the parameter, not the
-- column, so indexes still serve. Booleans are BIT.
--
-- There are no foreign keys: codes of programmes, courses and lecturers point
-- into LATIHAN, which SQL Server cannot reference across databases; rooms, days
-- and periods are maintained outside the editor; and a class's shared
-- programmes (KELASPST) are removed by the editor in a statement of their own,
-- while the class update may change the class code KODEKLS.

-- The schedule database takes the reference database's collation: the views,
-- the clash checks and the lists join KELAS's codes with LATIHAN's, and text
-- of two collations cannot be compared. That covers the database defaults
-- only; a LATIHAN column with a collation of its own is met by COLLATE
-- DATABASE_DEFAULT on the LATIHAN side of every join across the databases.
-- The collation name comes from the server itself, never from input.
IF DB_ID(N'QELKIDORA') IS NULL
BEGIN
    DECLARE @collation NVARCHAR(128) = CONVERT(NVARCHAR(128), DATABASEPROPERTYEX(N'LATIHAN', 'Collation'));
    IF @collation IS NULL
        RAISERROR(N'Database LATIHAN tidak ditemukan: buat atau pulihkan dahulu.', 16, 1);
    ELSE
        EXEC (N'CREATE DATABASE QELKIDORA COLLATE ' + @collation);
END
GO
-- An existing schedule database of another collation stops the script (with
-- sqlcmd -b) before anything is created in it.
IF CONVERT(NVARCHAR(128), DATABASEPROPERTYEX(N'QELKIDORA', 'Collation'))
   <> CONVERT(NVARCHAR(128), DATABASEPROPERTYEX(N'LATIHAN', 'Collation'))
BEGIN
    RAISERROR(N'Collation QELKIDORA berbeda dengan LATIHAN: join antar database akan gagal.', 16, 1);
END
GO
USE QELKIDORA
GO

-- Scheduled classes, one row per class of a term. JAM1/JAM2 are period numbers
-- (HARIJAMTDET.JAMKE) kept as text and compared after CAST(.. AS SMALLINT).
-- The editor insists on its required values before it writes a row; the table
-- insists only on the key and the term, which every list and check narrows by.
-- Kept by the server: KODEPSTBB, SKS, SKSB (trigger KELAS_DERIVED below) and
-- id_kls; JMLPILIH, JMLUSUL, JMLACC, JMLSEL and CEKDSN belong to the
-- student-choice system and are only read.
CREATE TABLE dbo.KELAS (
    KODEFAK     NVARCHAR(10) NULL,
    KODEKLS     NVARCHAR(100) NOT NULL,
    NAMAKELAS   NVARCHAR(30) NULL,
    THNAJAR     NVARCHAR(10) NOT NULL,
    SMTAJAR     NVARCHAR(10) NOT NULL,
    TAHUNMSK    NVARCHAR(10) NULL,
    KODEPST     NVARCHAR(10) NULL,
    KODEPSTK    NVARCHAR(10) NULL,
    KODEKEL     NVARCHAR(10) NULL,
    KODEMK      NVARCHAR(10) NULL,
    JMLJAM      SMALLINT NULL,
    KODEDSN     NVARCHAR(10) NULL,
    KODEDSN2    NVARCHAR(10) NULL,
    KODEDSN3    NVARCHAR(10) NULL,
    KODEDSN4    NVARCHAR(10) NULL,
    JMLPES      SMALLINT NULL,
    KODERUANG   NVARCHAR(20) NULL,
    KODEHR      NVARCHAR(10) NULL,
    JAM1        NVARCHAR(10) NULL,
    JAM2        NVARCHAR(10) NULL,
    KET         NVARCHAR(50) NULL,
    BUATUSER    NVARCHAR(20) NULL,
    BUATTGL     DATETIME NULL,
    EDITUSER    NVARCHAR(20) NULL,
    EDITTGL     DATETIME NULL,
    THNKUR      NVARCHAR(50) NULL,
    JMLMHS      SMALLINT NULL,
    KODEPSTBB   NVARCHAR(4) NULL,
    SEMUAFAK    BIT NOT NULL DEFAULT 0,
    SEMUAZOB    BIT NOT NULL DEFAULT 0,
    CEKDSN      NVARCHAR(20) NULL,
    MBKM        SMALLINT NULL DEFAULT 0 CHECK (MBKM IN (0, 1)),
    PPG         SMALLINT NULL DEFAULT 0 CHECK (PPG IN (0, 1)),
    KERJASAMA   SMALLINT NULL DEFAULT 0 CHECK (KERJASAMA IN (0, 1)),
    KELASTIPE   NVARCHAR(30) NULL,
    id_kls      UNIQUEIDENTIFIER NOT NULL DEFAULT NEWID(),
    SKS         SMALLINT NULL,
    SKSB        FLOAT NULL,
    JMLPILIH    SMALLINT NOT NULL DEFAULT 0,
    JMLUSUL     SMALLINT NOT NULL DEFAULT 0,
    JMLACC      SMALLINT NOT NULL DEFAULT 0,
    JMLSEL      SMALLINT NOT NULL DEFAULT 0,
    -- The next class code of a term is the largest number after the term
    -- prefix (characters 4 to 10 of the code, compared as text, those of
    -- digits only) plus one. This column holds that expression so that an
    -- index can: the server matches the editor's MAX(SUBSTRING(KODEKLS,4,7))
    -- to it and reads the largest from the end of the index, however many
    -- classes the term holds (the embedded database indexes the expression
    -- itself). Writing a table with an indexed computed column needs ANSI_NULLS,
    -- ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, CONCAT_NULL_YIELDS_NULL and
    -- QUOTED_IDENTIFIER ON and NUMERIC_ROUNDABORT OFF (error 1934 otherwise):
    -- the editor sets them after every connect; other writers must too.
    KODEKLS_NOMOR AS SUBSTRING(KODEKLS, 4, 7),
    CONSTRAINT PK_KELAS PRIMARY KEY (KODEKLS)
)
GO
CREATE UNIQUE INDEX UX_KELAS_id_kls ON dbo.KELAS (id_kls)
GO
-- The term's class list (ORDER BY KODEPST, NAMAKELAS within a term).
CREATE INDEX IX_KELAS_TERM ON dbo.KELAS (THNAJAR, SMTAJAR)
GO
-- The next class code of a term: one seek on the number column (see KELAS).
CREATE INDEX IX_KELAS_NOMOR ON dbo.KELAS (THNAJAR, SMTAJAR, KODEKLS_NOMOR)
GO
-- Clash look-ups of a class being stored: same term and day, by room, by each
-- lecturer slot (a lecturer clashes in any of the four), by student group.
-- JAM1/JAM2 are included so the period overlap is tested inside the index.
CREATE INDEX IX_KELAS_RUANG ON dbo.KELAS (KODERUANG, THNAJAR, SMTAJAR, KODEHR) INCLUDE (JAM1, JAM2)
GO
CREATE INDEX IX_KELAS_DSN ON dbo.KELAS (KODEDSN, THNAJAR, SMTAJAR, KODEHR) INCLUDE (JAM1, JAM2)
GO
CREATE INDEX IX_KELAS_DSN2 ON dbo.KELAS (KODEDSN2, THNAJAR, SMTAJAR, KODEHR) INCLUDE (JAM1, JAM2)
GO
CREATE INDEX IX_KELAS_DSN3 ON dbo.KELAS (KODEDSN3, THNAJAR, SMTAJAR, KODEHR) INCLUDE (JAM1, JAM2)
GO
CREATE INDEX IX_KELAS_DSN4 ON dbo.KELAS (KODEDSN4, THNAJAR, SMTAJAR, KODEHR) INCLUDE (JAM1, JAM2)
GO
CREATE INDEX IX_KELAS_ROMBEL
    ON dbo.KELAS (KODEPST, TAHUNMSK, NAMAKELAS, KODEPSTK, THNAJAR, SMTAJAR, KODEHR) INCLUDE (JAM1, JAM2)
GO

-- KODEPSTBB follows the programme's current ZOB_FJP row, so that programme
-- users (whose group is a KODEPSTBB) find their classes. SKS is the course's
-- credit count in the class's curriculum, SKSB that count shared among the
-- class's lecturers (the whole count when no slot is filled). SET NOCOUNT ON
-- keeps the trigger's own row count away from the editor, which reads the
-- count of its insert or update.
IF OBJECT_ID(N'dbo.KELAS_DERIVED', N'TR') IS NULL
    EXEC (N'CREATE TRIGGER dbo.KELAS_DERIVED ON dbo.KELAS AFTER INSERT AS RETURN')
GO
ALTER TRIGGER dbo.KELAS_DERIVED ON dbo.KELAS
AFTER INSERT, UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF NOT (UPDATE(KODEPST) OR UPDATE(KODEMK) OR UPDATE(THNKUR) OR UPDATE(KODEDSN)
            OR UPDATE(KODEDSN2) OR UPDATE(KODEDSN3) OR UPDATE(KODEDSN4))
        RETURN;
    UPDATE KELAS
       SET KODEPSTBB = ZOB_FJP.KODEPSTBB,
           SKS = SM17_COURSE.CREDITHOURS,
           SKSB = CAST(SM17_COURSE.CREDITHOURS AS FLOAT)
                  / ISNULL(NULLIF(CASE WHEN ISNULL(KELAS.KODEDSN, N'') <> N'' THEN 1 ELSE 0 END
                                  + CASE WHEN ISNULL(KELAS.KODEDSN2, N'') <> N'' THEN 1 ELSE 0 END
                                  + CASE WHEN ISNULL(KELAS.KODEDSN3, N'') <> N'' THEN 1 ELSE 0 END
                                  + CASE WHEN ISNULL(KELAS.KODEDSN4, N'') <> N'' THEN 1 ELSE 0 END, 0), 1)
      FROM KELAS
     INNER JOIN inserted ON inserted.KODEKLS = KELAS.KODEKLS
      LEFT JOIN LATIHAN.dbo.ZOB_FJP ON ZOB_FJP.KODEPST COLLATE DATABASE_DEFAULT = KELAS.KODEPST AND ZOB_FJP.BARU = 1
      LEFT JOIN LATIHAN.dbo.SM17_COURSE ON SM17_COURSE.COURSECODE COLLATE DATABASE_DEFAULT = KELAS.KODEMK
                                       AND SM17_COURSE.THNKUR COLLATE DATABASE_DEFAULT = KELAS.THNKUR;
END
GO

-- Further programmes a class is shared with.
CREATE TABLE dbo.KELASPST (
    KODEKLS     NVARCHAR(100) NOT NULL,
    KODEPST     NVARCHAR(10) NOT NULL,
    CONSTRAINT PK_KELASPST PRIMARY KEY (KODEKLS, KODEPST)
)
GO

-- Change history of the classes: one row per store or delete of a class that
-- changed something, written in the same transaction as the change. SESI is
-- the editor session that wrote it; PERUBAHAN holds the changed columns as a
-- JSON array of [column, value before, value after]. KELOMPOK names the unit
-- of work a row belongs to (one roll-forward, one applied repair), undone as
-- one; rows of an ordinary store leave it NULL.
CREATE TABLE dbo.KELASHIST (
    ID          INT IDENTITY(1, 1) NOT NULL,
    KODEKLS     NVARCHAR(100) NOT NULL,
    THNAJAR     NVARCHAR(10) NOT NULL,
    SMTAJAR     NVARCHAR(10) NOT NULL,
    WAKTU       DATETIME NOT NULL,
    USERID      NVARCHAR(20) NULL,
    KOMPUTER    NVARCHAR(200) NULL,
    SESI        NVARCHAR(40) NOT NULL,
    JENIS       NVARCHAR(10) NOT NULL,
    PERUBAHAN   NVARCHAR(MAX) NOT NULL,
    KELOMPOK    NVARCHAR(40) NULL,
    CONSTRAINT PK_KELASHIST PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_KELASHIST_KELAS ON dbo.KELASHIST (KODEKLS, ID)
GO
CREATE INDEX IX_KELASHIST_TERM ON dbo.KELASHIST (THNAJAR, SMTAJAR, ID)
GO
-- A server whose history table predates KELOMPOK gets the column and its
-- index here; on a current one these change nothing.
IF COL_LENGTH('dbo.KELASHIST', 'KELOMPOK') IS NULL
    ALTER TABLE dbo.KELASHIST ADD KELOMPOK NVARCHAR(40) NULL
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'IX_KELASHIST_KELOMPOK'
               AND object_id = OBJECT_ID('dbo.KELASHIST'))
    CREATE INDEX IX_KELASHIST_KELOMPOK ON dbo.KELASHIST (KELOMPOK)
GO

-- Rooms, one list per room-list version TAHUN ("2008" serves academic years
-- before 2023/2024, "2023" the later ones). A class names its room by
-- KODERUANG alone, so the code is unique within a version. NAMARUANG1..4 are
-- display forms computed from the row (a missing location adds nothing):
--   NAMARUANG1 = KODERUANG + ' ' + NAMARUANG
--   NAMARUANG2 = KODERUANG + ' - ' + NAMARUANG [+ ' - ' + KODELOKASI]
--   NAMARUANG3 = NAMARUANG + ' ' + KODERUANG
--   NAMARUANG4 = NAMARUANG + ' - ' + KODERUANG [+ ' - ' + KODELOKASI]
CREATE TABLE dbo.RUANGAN (
    KODEFAK     NVARCHAR(10) NOT NULL,
    KODERUANG   NVARCHAR(20) NOT NULL,
    NAMARUANG   NVARCHAR(100) NULL,
    LANTAI      NVARCHAR(20) NULL,
    KAPASITAS   SMALLINT NULL,
    KODEJUR     NVARCHAR(30) NULL,
    KODELOKASI  NVARCHAR(100) NULL,
    KODEASET    NVARCHAR(40) NULL,
    KETERANGAN  NVARCHAR(100) NULL,
    SEMUAFAK    BIT NOT NULL DEFAULT 0,
    TAHUN       NVARCHAR(10) NOT NULL,
    NAMARUANG1  AS (KODERUANG + N' ' + ISNULL(NAMARUANG, N'')),
    NAMARUANG2  AS (KODERUANG + N' - ' + ISNULL(NAMARUANG, N'')
                    + CASE WHEN ISNULL(KODELOKASI, N'') = N'' THEN N'' ELSE N' - ' + KODELOKASI END),
    NAMARUANG3  AS (ISNULL(NAMARUANG, N'') + N' ' + KODERUANG),
    NAMARUANG4  AS (ISNULL(NAMARUANG, N'') + N' - ' + KODERUANG
                    + CASE WHEN ISNULL(KODELOKASI, N'') = N'' THEN N'' ELSE N' - ' + KODELOKASI END),
    AKTIF       BIT NOT NULL DEFAULT 1,
    CONSTRAINT PK_RUANGAN PRIMARY KEY (KODEFAK, KODERUANG, TAHUN)
)
GO
CREATE UNIQUE INDEX IX_RUANGAN_KODE ON dbo.RUANGAN (KODERUANG, TAHUN)
GO

-- Day names; KODEHR "1".."7" as text.
CREATE TABLE dbo.HARINAMA (
    KODEHR      NVARCHAR(10) NOT NULL PRIMARY KEY,
    NAMAHR      NVARCHAR(20) NULL
)
GO

-- Period templates.
CREATE TABLE dbo.HARIJAMT (
    KODEHJT     NVARCHAR(10) NOT NULL PRIMARY KEY,
    NAMAHJT     NVARCHAR(50) NULL
)
GO

-- Teaching periods of a template, start and end time as "hh:nn". Classes join
-- their periods by JAMKE alone, so a period number is unique over the table.
CREATE TABLE dbo.HARIJAMTDET (
    KODEHJT     NVARCHAR(10) NOT NULL,
    JAMKE       SMALLINT NOT NULL,
    JAM1        NVARCHAR(10) NULL,
    JAM2        NVARCHAR(10) NULL,
    CONSTRAINT PK_HARIJAMTDET PRIMARY KEY (KODEHJT, JAMKE)
)
GO
CREATE UNIQUE INDEX IX_HARIJAMTDET_JAMKE ON dbo.HARIJAMTDET (JAMKE)
GO

-- Holidays (kept for the academic office; the editor does not read them).
CREATE TABLE dbo.HARIRAYA (
    TANGGAL     DATETIME NOT NULL PRIMARY KEY,
    NAMAHARI    NVARCHAR(100) NULL
)
GO

-- Class groups.
CREATE TABLE dbo.TBLKEL (
    KODEKEL     NVARCHAR(10) NOT NULL PRIMARY KEY,
    NAMAKEL     NVARCHAR(50) NULL
)
GO

-- Program users. KODEGROUP: "ZOB" (whole institution), one letter (a faculty)
-- or a programme's KODEPSTBB. SANDI holds an Argon2id hash (an older row may
-- still hold plain text). JMLSALAH counts wrong passwords.
CREATE TABLE dbo.USERNAME (
    KODEUSER    NVARCHAR(20) NOT NULL PRIMARY KEY,
    NAMAUSER    NVARCHAR(100) NULL,
    SANDI       NVARCHAR(255) NULL,
    KODEGROUP   NVARCHAR(10) NULL,
    [STATUS]    BIT NOT NULL DEFAULT 1,
    BACASAJA    BIT NOT NULL DEFAULT 0,
    UMUMSAJA    BIT NOT NULL DEFAULT 0,
    JMLSALAH    INT NOT NULL DEFAULT 0
)
GO

-- Settings shared by every workstation; switches are on only for "1".
CREATE TABLE dbo.SETDEF (
    SETING      NVARCHAR(50) NOT NULL PRIMARY KEY,
    NILAI       NVARCHAR(255) NULL
)
GO
