-- FOR A TEST SERVER ONLY. Do not run against production.
--
-- The academic reference database "LATIHAN" and the student-choice database
-- "QELWALIKK" belong to other systems; in production they exist already and
-- Kidora only reads them (and writes SM06_STUDENT_COURSE.KODEKLS). This script
-- builds stand-ins with the tables and columns Kidora uses, so that the schedule
-- database (01_tables.sql ...) can be created and tried on a server of one's own.
-- Column types and lengths here are this stand-in's choice, not the owners'.
--
-- Works on SQL Server 2012 and later. Run with sqlcmd; "GO" ends each batch.

IF DB_ID(N'LATIHAN') IS NULL CREATE DATABASE LATIHAN
GO
USE LATIHAN
GO

-- Study programmes. BARU = 1 marks the current row of a programme. KODEPSTBB
-- (four characters) is the leading part of the programme codes it covers and
-- the group code of programme users.
CREATE TABLE dbo.ZOB_FJP (
    KODEPST     NVARCHAR(10) NOT NULL PRIMARY KEY,
    KODEPST1    NVARCHAR(10) NULL,
    KODEPSTB    NVARCHAR(10) NULL,
    KODEPSTBB   NVARCHAR(4) NULL,
    NAMAPST     NVARCHAR(70) NULL,
    JENJANG     NVARCHAR(20) NULL,
    FAK         NVARCHAR(10) NULL,
    BARU        SMALLINT NOT NULL DEFAULT 1,
    KODERAGAM   INT NULL
)
GO
CREATE INDEX IX_ZOB_FJP_KODEPSTBB ON dbo.ZOB_FJP (KODEPSTBB)
GO
CREATE INDEX IX_ZOB_FJP_FAK ON dbo.ZOB_FJP (FAK)
GO

-- Faculties; NAMAPD1/NIPPD1 sign the teaching-load report.
CREATE TABLE dbo.ZOB_FAK (
    FAK         NVARCHAR(10) NOT NULL PRIMARY KEY,
    NAMAFAK3    NVARCHAR(15) NULL,
    NAMAFAK4    NVARCHAR(100) NULL,
    URUTFAK     SMALLINT NULL,
    NAMAPD1     NVARCHAR(100) NULL,
    NIPPD1      NVARCHAR(30) NULL
)
GO

-- Concentrations within a programme; classes join them by KODEPST2 alone.
CREATE TABLE dbo.ZOB_PST2 (
    KODEPST2    NVARCHAR(10) NOT NULL PRIMARY KEY,
    KODEPST     NVARCHAR(10) NOT NULL,
    NAMAKONS    NVARCHAR(100) NULL
)
GO
CREATE INDEX IX_ZOB_PST2_KODEPST ON dbo.ZOB_PST2 (KODEPST)
GO

-- Kinds of programme (regular, extension, ...).
CREATE TABLE dbo.UNIVPSTRGM (
    KODERAGAM   INT NOT NULL PRIMARY KEY,
    NAMARAGAM   NVARCHAR(50) NULL
)
GO

-- Terms offered by the term selector.
CREATE TABLE dbo.ZOB_THNSMT (
    THNAJAR     NVARCHAR(10) NOT NULL,
    SMTAJAR     NVARCHAR(10) NOT NULL,
    CONSTRAINT PK_ZOB_THNSMT PRIMARY KEY (THNAJAR, SMTAJAR)
)
GO

-- Academic calendar: the row whose date range contains today gives the
-- starting term when SETDEF has no THNAJAR.
CREATE TABLE dbo.SM69_ACADYEARDATES (
    ACADYEAR    NVARCHAR(10) NOT NULL,
    SEMESTER    NVARCHAR(10) NOT NULL,
    STARTDATE   DATETIME NULL,
    ENDDATE     DATETIME NULL,
    CONSTRAINT PK_SM69_ACADYEARDATES PRIMARY KEY (ACADYEAR, SEMESTER)
)
GO

-- Courses per curriculum year. UMUM = 1: general course. KIDOLBH1 = 0 lets a
-- class of the course have a second lecturer.
CREATE TABLE dbo.SM17_COURSE (
    COURSECODE  NVARCHAR(10) NOT NULL,
    THNKUR      NVARCHAR(50) NOT NULL,
    COURSENAME  NVARCHAR(150) NULL,
    CREDITHOURS INT NULL,
    SKSTM       INT NULL,
    SKSPR       INT NULL,
    UMUM        SMALLINT NOT NULL DEFAULT 0,
    KIDOLBH1    SMALLINT NULL,
    CONSTRAINT PK_SM17_COURSE PRIMARY KEY (COURSECODE, THNKUR)
)
GO

-- Curricula: which course a programme teaches in which semester. SEMESTER is
-- a whole number (reports divide it by 2).
CREATE TABLE dbo.SM18_PROGRAMCOURSES (
    PROGRAM     NVARCHAR(10) NOT NULL,
    COURSECODE  NVARCHAR(10) NOT NULL,
    THNKUR      NVARCHAR(50) NOT NULL,
    KELOMPOK    NVARCHAR(10) NULL,
    SEMESTER    INT NULL,
    SMT         NVARCHAR(10) NULL,
    PENGALI     INT NULL,
    CONSTRAINT PK_SM18_PROGRAMCOURSES PRIMARY KEY (PROGRAM, COURSECODE, THNKUR)
)
GO
CREATE INDEX IX_SM18_COURSE ON dbo.SM18_PROGRAMCOURSES (COURSECODE, THNKUR)
GO

-- Code lists. Course groups: DIRECTORYTYPE '032', DIRECTORYCODE the group,
-- DIRECTORYCODE2 the curriculum year.
CREATE TABLE dbo.SM46_DIRECTORY (
    DIRECTORYTYPE   NVARCHAR(10) NOT NULL,
    DIRECTORYCODE   NVARCHAR(10) NOT NULL,
    DIRECTORYCODE2  NVARCHAR(10) NOT NULL,
    DESCRIPTION     NVARCHAR(100) NULL,
    CONSTRAINT PK_SM46_DIRECTORY PRIMARY KEY (DIRECTORYTYPE, DIRECTORYCODE, DIRECTORYCODE2)
)
GO

-- Lecturers. [STATUS] 'A' = active. KIDOLBH1 = 1 allows a second lecturer.
CREATE TABLE dbo.SM31_TEACHER (
    TEACHERNUMBER   NVARCHAR(10) NOT NULL PRIMARY KEY,
    TEACHERNAME     NVARCHAR(100) NULL,
    FACULTY         NVARCHAR(10) NULL,
    [STATUS]        NVARCHAR(1) NULL,
    KIDOLBH1        SMALLINT NULL,
    KIDOLBH1KET     NVARCHAR(100) NULL
)
GO

CREATE TABLE dbo.SM01_STUDENT (
    STUDENTID       NVARCHAR(20) NOT NULL PRIMARY KEY,
    STUDENTNAME     NVARCHAR(100) NULL,
    ADMISSIONYEAR   NVARCHAR(10) NULL,
    CURRENTPROGRAM  NVARCHAR(10) NULL
)
GO

-- Enrolments. KODEKLS is the class a student is placed in (NULL: not yet);
-- the only column Kidora writes.
CREATE TABLE dbo.SM06_STUDENT_COURSE (
    STUDENTID       NVARCHAR(20) NOT NULL,
    ACADYEAR        NVARCHAR(10) NOT NULL,
    [LEVEL]         NVARCHAR(10) NOT NULL,
    COURSE          NVARCHAR(10) NOT NULL,
    PROGRAM         NVARCHAR(10) NULL,
    TEACHERNUMBER   NVARCHAR(10) NULL,
    KODEKLS         NVARCHAR(100) NULL,
    CONSTRAINT PK_SM06_STUDENT_COURSE PRIMARY KEY (STUDENTID, ACADYEAR, [LEVEL], COURSE)
)
GO
-- Students of a class. The clustered key (STUDENTID first) rides along in
-- this index, so the student conflicts of a term join enrolments by class and
-- student from the index alone.
CREATE INDEX IX_SM06_KODEKLS ON dbo.SM06_STUDENT_COURSE (KODEKLS)
GO
CREATE INDEX IX_SM06_COURSE ON dbo.SM06_STUDENT_COURSE (ACADYEAR, [LEVEL], COURSE)
GO

IF DB_ID(N'QELWALIKK') IS NULL CREATE DATABASE QELWALIKK
GO
USE QELWALIKK
GO

-- Class choices of the student-choice system; NAMAKLS is the chosen class
-- code. Kidora only counts them.
CREATE TABLE dbo.MAHASISWAMK (
    THNAJAR     NVARCHAR(10) NOT NULL,
    SMTAJAR     NVARCHAR(10) NOT NULL,
    NIM         NVARCHAR(20) NOT NULL,
    KODEMK      NVARCHAR(10) NOT NULL,
    NAMAKLS     NVARCHAR(100) NULL,
    CONSTRAINT PK_MAHASISWAMK PRIMARY KEY (THNAJAR, SMTAJAR, NIM, KODEMK)
)
GO
CREATE INDEX IX_MAHASISWAMK_KELAS ON dbo.MAHASISWAMK (THNAJAR, SMTAJAR, NAMAKLS)
GO
