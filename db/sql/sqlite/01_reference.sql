-- Academic reference tables ("LATIHAN") and the student-choice table
-- ("QELWALIKK"). On the embedded back end they live in the same file as the
-- schedule tables, under their bare names; the statements' "LATIHAN.dbo." and
-- "QELWALIKK.dbo." prefixes are dropped before a statement runs.
--
-- Type conventions: VARCHAR(n) is text of at most n characters (SQLite does not
-- enforce n; the SQL Server scripts do), SMALLINT/INTEGER are whole numbers,
-- booleans are INTEGER 0/1, dates are text "yyyy-MM-dd HH:mm:ss" so that they
-- compare with GETDATE() as text.

-- Study programmes. BARU = 1 marks the current row of a programme; a closed
-- programme keeps its row with BARU = 0 and KODEPSTB naming its successor.
-- KODEPSTBB (four characters) is the leading part of the programme codes it
-- covers and is the group code of programme users.
CREATE TABLE ZOB_FJP (
    KODEPST     VARCHAR(10) NOT NULL PRIMARY KEY,
    KODEPST1    VARCHAR(10),
    KODEPSTB    VARCHAR(10),
    KODEPSTBB   VARCHAR(4),
    NAMAPST     VARCHAR(70),
    JENJANG     VARCHAR(20),
    FAK         VARCHAR(10),
    BARU        INTEGER NOT NULL DEFAULT 1,
    KODERAGAM   INTEGER
);

-- Faculties (and the regional campuses and the graduate school, which are
-- led by a director rather than a dean).
CREATE TABLE ZOB_FAK (
    FAK         VARCHAR(10) NOT NULL PRIMARY KEY,
    NAMAFAK3    VARCHAR(15),
    NAMAFAK4    VARCHAR(100),
    URUTFAK     INTEGER,
    NAMAPD1     VARCHAR(100),
    NIPPD1      VARCHAR(30)
);

-- Concentrations within a programme.
CREATE TABLE ZOB_PST2 (
    KODEPST2    VARCHAR(10) NOT NULL PRIMARY KEY,
    KODEPST     VARCHAR(10) NOT NULL,
    NAMAKONS    VARCHAR(100)
);

-- Kinds of programme (regular, extension, ...).
CREATE TABLE UNIVPSTRGM (
    KODERAGAM   INTEGER NOT NULL PRIMARY KEY,
    NAMARAGAM   VARCHAR(50)
);

-- Terms offered by the term selector.
CREATE TABLE ZOB_THNSMT (
    THNAJAR     VARCHAR(10) NOT NULL,
    SMTAJAR     VARCHAR(10) NOT NULL,
    PRIMARY KEY (THNAJAR, SMTAJAR)
);

-- Academic calendar: the term whose date range contains today is the
-- starting term when SETDEF has no THNAJAR.
CREATE TABLE SM69_ACADYEARDATES (
    ACADYEAR    VARCHAR(10) NOT NULL,
    SEMESTER    VARCHAR(10) NOT NULL,
    STARTDATE   DATETIME,
    ENDDATE     DATETIME,
    PRIMARY KEY (ACADYEAR, SEMESTER)
);

-- Courses per curriculum year. UMUM = 1: general course of the institution.
-- KIDOLBH1 = 0 lets a class of the course have a second lecturer.
CREATE TABLE SM17_COURSE (
    COURSECODE  VARCHAR(10) NOT NULL,
    THNKUR      VARCHAR(50) NOT NULL,
    COURSENAME  VARCHAR(150),
    CREDITHOURS INTEGER,
    SKSTM       INTEGER,
    SKSPR       INTEGER,
    UMUM        INTEGER NOT NULL DEFAULT 0,
    KIDOLBH1    INTEGER,
    PRIMARY KEY (COURSECODE, THNKUR)
);

-- Curricula: which course a programme teaches in which semester. KELOMPOK is
-- a course group (SM46_DIRECTORY, type '032'); SEMESTER is the curriculum
-- semester 1..8 (whole number: reports divide it by 2).
CREATE TABLE SM18_PROGRAMCOURSES (
    PROGRAM     VARCHAR(10) NOT NULL,
    COURSECODE  VARCHAR(10) NOT NULL,
    THNKUR      VARCHAR(50) NOT NULL,
    KELOMPOK    VARCHAR(10),
    SEMESTER    INTEGER,
    SMT         VARCHAR(10),
    PENGALI     INTEGER,
    PRIMARY KEY (PROGRAM, COURSECODE, THNKUR)
);

-- Code lists of the academic system. Course groups: DIRECTORYTYPE '032',
-- DIRECTORYCODE the group, DIRECTORYCODE2 the curriculum year.
CREATE TABLE SM46_DIRECTORY (
    DIRECTORYTYPE   VARCHAR(10) NOT NULL,
    DIRECTORYCODE   VARCHAR(10) NOT NULL,
    DIRECTORYCODE2  VARCHAR(10) NOT NULL,
    DESCRIPTION     VARCHAR(100),
    PRIMARY KEY (DIRECTORYTYPE, DIRECTORYCODE, DIRECTORYCODE2)
);

-- Lecturers. [STATUS] 'A' = active (only those are listed). KIDOLBH1 = 1
-- allows the lecturer a second lecturer on a class.
CREATE TABLE SM31_TEACHER (
    TEACHERNUMBER   VARCHAR(10) NOT NULL PRIMARY KEY,
    TEACHERNAME     VARCHAR(100),
    FACULTY         VARCHAR(10),
    [STATUS]        VARCHAR(1),
    KIDOLBH1        INTEGER,
    KIDOLBH1KET     VARCHAR(100)
);

-- Students.
CREATE TABLE SM01_STUDENT (
    STUDENTID       VARCHAR(20) NOT NULL PRIMARY KEY,
    STUDENTNAME     VARCHAR(100),
    ADMISSIONYEAR   VARCHAR(10),
    CURRENTPROGRAM  VARCHAR(10)
);

-- Enrolments of a term. KODEKLS is the class the student is placed in (NULL:
-- not placed yet); it is the only column the editor writes.
CREATE TABLE SM06_STUDENT_COURSE (
    STUDENTID       VARCHAR(20) NOT NULL,
    ACADYEAR        VARCHAR(10) NOT NULL,
    [LEVEL]         VARCHAR(10) NOT NULL,
    COURSE          VARCHAR(10) NOT NULL,
    PROGRAM         VARCHAR(10),
    TEACHERNUMBER   VARCHAR(10),
    KODEKLS         VARCHAR(100),
    PRIMARY KEY (STUDENTID, ACADYEAR, [LEVEL], COURSE)
);

-- Class choices of the student-choice system ("QELWALIKK"): NAMAKLS is the
-- chosen class code. The editor only counts them.
CREATE TABLE MAHASISWAMK (
    THNAJAR     VARCHAR(10) NOT NULL,
    SMTAJAR     VARCHAR(10) NOT NULL,
    NIM         VARCHAR(20) NOT NULL,
    KODEMK      VARCHAR(10) NOT NULL,
    NAMAKLS     VARCHAR(100),
    PRIMARY KEY (THNAJAR, SMTAJAR, NIM, KODEMK)
);
