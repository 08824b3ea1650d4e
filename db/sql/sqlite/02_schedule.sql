-- Schedule tables ("QELKIDORA"): classes and their shared programmes, rooms,
-- days, periods, class groups, users and settings. Same type conventions as
-- 01_reference.sql.

-- Scheduled classes, one row per class of a term. JAM1/JAM2 are period
-- numbers (HARIJAMTDET.JAMKE) kept as text and compared after a cast.
-- Written by the editor: every column of its insert/update statements.
-- Kept by the database: KODEPSTBB, SKS, SKSB (trigger below), id_kls and the
-- counters JMLPILIH, JMLUSUL, JMLACC, JMLSEL, CEKDSN (defaults; they belong to
-- the student-choice system).
CREATE TABLE KELAS (
    KODEFAK     VARCHAR(10),
    KODEKLS     VARCHAR(100) NOT NULL PRIMARY KEY,
    NAMAKELAS   VARCHAR(30),
    THNAJAR     VARCHAR(10),
    SMTAJAR     VARCHAR(10),
    TAHUNMSK    VARCHAR(10),
    KODEPST     VARCHAR(10),
    KODEPSTK    VARCHAR(10),
    KODEKEL     VARCHAR(10),
    KODEMK      VARCHAR(10),
    JMLJAM      SMALLINT,
    KODEDSN     VARCHAR(10),
    KODEDSN2    VARCHAR(10),
    KODEDSN3    VARCHAR(10),
    KODEDSN4    VARCHAR(10),
    JMLPES      SMALLINT,
    KODERUANG   VARCHAR(20),
    KODEHR      VARCHAR(10),
    JAM1        VARCHAR(10),
    JAM2        VARCHAR(10),
    KET         VARCHAR(50),
    BUATUSER    VARCHAR(20),
    BUATTGL     DATETIME,
    EDITUSER    VARCHAR(20),
    EDITTGL     DATETIME,
    THNKUR      VARCHAR(50),
    JMLMHS      SMALLINT,
    KODEPSTBB   VARCHAR(4),
    SEMUAFAK    INTEGER NOT NULL DEFAULT 0,
    SEMUAZOB    INTEGER NOT NULL DEFAULT 0,
    CEKDSN      VARCHAR(20),
    MBKM        SMALLINT DEFAULT 0,
    PPG         SMALLINT DEFAULT 0,
    KERJASAMA   SMALLINT DEFAULT 0,
    KELASTIPE   VARCHAR(30),
    id_kls      VARCHAR(38) NOT NULL DEFAULT ('{' || hex(randomblob(4)) || '-' || hex(randomblob(2))
                    || '-' || hex(randomblob(2)) || '-' || hex(randomblob(2)) || '-'
                    || hex(randomblob(6)) || '}'),
    SKS         SMALLINT,
    SKSB        FLOAT,
    JMLPILIH    SMALLINT NOT NULL DEFAULT 0,
    JMLUSUL     SMALLINT NOT NULL DEFAULT 0,
    JMLACC      SMALLINT NOT NULL DEFAULT 0,
    JMLSEL      SMALLINT NOT NULL DEFAULT 0
);

-- KODEPSTBB follows the programme's current ZOB_FJP row, so that programme
-- users (whose group is a KODEPSTBB) find their classes. SKS is the course's
-- credit count in the class's curriculum, SKSB that count shared among the
-- class's lecturers.
CREATE TRIGGER KELAS_DERIVED_AI AFTER INSERT ON KELAS
BEGIN
    UPDATE KELAS
       SET KODEPSTBB = (SELECT ZOB_FJP.KODEPSTBB FROM ZOB_FJP
                         WHERE ZOB_FJP.KODEPST = NEW.KODEPST AND ZOB_FJP.BARU = 1),
           SKS = (SELECT SM17_COURSE.CREDITHOURS FROM SM17_COURSE
                   WHERE SM17_COURSE.COURSECODE = NEW.KODEMK AND SM17_COURSE.THNKUR = NEW.THNKUR),
           SKSB = (SELECT CAST(SM17_COURSE.CREDITHOURS AS FLOAT)
                          / MAX(1, (CASE WHEN IFNULL(NEW.KODEDSN, '') <> '' THEN 1 ELSE 0 END)
                                 + (CASE WHEN IFNULL(NEW.KODEDSN2, '') <> '' THEN 1 ELSE 0 END)
                                 + (CASE WHEN IFNULL(NEW.KODEDSN3, '') <> '' THEN 1 ELSE 0 END)
                                 + (CASE WHEN IFNULL(NEW.KODEDSN4, '') <> '' THEN 1 ELSE 0 END))
                     FROM SM17_COURSE
                    WHERE SM17_COURSE.COURSECODE = NEW.KODEMK AND SM17_COURSE.THNKUR = NEW.THNKUR)
     WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER KELAS_DERIVED_AU
AFTER UPDATE OF KODEPST, KODEMK, THNKUR, KODEDSN, KODEDSN2, KODEDSN3, KODEDSN4 ON KELAS
BEGIN
    UPDATE KELAS
       SET KODEPSTBB = (SELECT ZOB_FJP.KODEPSTBB FROM ZOB_FJP
                         WHERE ZOB_FJP.KODEPST = NEW.KODEPST AND ZOB_FJP.BARU = 1),
           SKS = (SELECT SM17_COURSE.CREDITHOURS FROM SM17_COURSE
                   WHERE SM17_COURSE.COURSECODE = NEW.KODEMK AND SM17_COURSE.THNKUR = NEW.THNKUR),
           SKSB = (SELECT CAST(SM17_COURSE.CREDITHOURS AS FLOAT)
                          / MAX(1, (CASE WHEN IFNULL(NEW.KODEDSN, '') <> '' THEN 1 ELSE 0 END)
                                 + (CASE WHEN IFNULL(NEW.KODEDSN2, '') <> '' THEN 1 ELSE 0 END)
                                 + (CASE WHEN IFNULL(NEW.KODEDSN3, '') <> '' THEN 1 ELSE 0 END)
                                 + (CASE WHEN IFNULL(NEW.KODEDSN4, '') <> '' THEN 1 ELSE 0 END))
                     FROM SM17_COURSE
                    WHERE SM17_COURSE.COURSECODE = NEW.KODEMK AND SM17_COURSE.THNKUR = NEW.THNKUR)
     WHERE rowid = NEW.rowid;
END;

-- Further programmes a class is shared with.
CREATE TABLE KELASPST (
    KODEKLS     VARCHAR(100) NOT NULL,
    KODEPST     VARCHAR(10) NOT NULL,
    PRIMARY KEY (KODEKLS, KODEPST)
);

-- Rooms, one list per room-list version TAHUN ("2008" serves academic years
-- before 2023/2024, "2023" the later ones). A class names its room by
-- KODERUANG alone, so the code is unique within a version. The display names
-- NAMARUANG1..4 are computed from the row:
--   NAMARUANG1 = KODERUANG + ' ' + NAMARUANG
--   NAMARUANG2 = KODERUANG + ' - ' + NAMARUANG [+ ' - ' + KODELOKASI]
--   NAMARUANG3 = NAMARUANG + ' ' + KODERUANG
--   NAMARUANG4 = NAMARUANG + ' - ' + KODERUANG [+ ' - ' + KODELOKASI]
CREATE TABLE RUANGAN (
    KODEFAK     VARCHAR(10) NOT NULL,
    KODERUANG   VARCHAR(20) NOT NULL,
    NAMARUANG   VARCHAR(100),
    LANTAI      VARCHAR(20),
    KAPASITAS   SMALLINT,
    KODEJUR     VARCHAR(30),
    KODELOKASI  VARCHAR(100),
    KODEASET    VARCHAR(40),
    KETERANGAN  VARCHAR(100),
    SEMUAFAK    INTEGER NOT NULL DEFAULT 0,
    TAHUN       VARCHAR(10) NOT NULL,
    AKTIF       INTEGER NOT NULL DEFAULT 1,
    NAMARUANG1  VARCHAR(121) GENERATED ALWAYS AS (
                    KODERUANG || ' ' || IFNULL(NAMARUANG, '')) VIRTUAL,
    NAMARUANG2  VARCHAR(247) GENERATED ALWAYS AS (
                    KODERUANG || ' - ' || IFNULL(NAMARUANG, '')
                    || CASE WHEN IFNULL(KODELOKASI, '') = '' THEN '' ELSE ' - ' || KODELOKASI END) VIRTUAL,
    NAMARUANG3  VARCHAR(121) GENERATED ALWAYS AS (
                    IFNULL(NAMARUANG, '') || ' ' || KODERUANG) VIRTUAL,
    NAMARUANG4  VARCHAR(247) GENERATED ALWAYS AS (
                    IFNULL(NAMARUANG, '') || ' - ' || KODERUANG
                    || CASE WHEN IFNULL(KODELOKASI, '') = '' THEN '' ELSE ' - ' || KODELOKASI END) VIRTUAL,
    PRIMARY KEY (KODEFAK, KODERUANG, TAHUN)
);

-- Day names; KODEHR "1".."7" as text.
CREATE TABLE HARINAMA (
    KODEHR      VARCHAR(10) NOT NULL PRIMARY KEY,
    NAMAHR      VARCHAR(20)
);

-- Period templates.
CREATE TABLE HARIJAMT (
    KODEHJT     VARCHAR(10) NOT NULL PRIMARY KEY,
    NAMAHJT     VARCHAR(50)
);

-- Teaching periods of a template. Classes join their periods by JAMKE
-- alone, so period numbers are unique over the whole table.
CREATE TABLE HARIJAMTDET (
    KODEHJT     VARCHAR(10) NOT NULL,
    JAMKE       SMALLINT NOT NULL,
    JAM1        VARCHAR(10),
    JAM2        VARCHAR(10),
    PRIMARY KEY (KODEHJT, JAMKE)
);

-- Holidays (kept for the academic office; the editor does not read them).
CREATE TABLE HARIRAYA (
    TANGGAL     DATETIME NOT NULL PRIMARY KEY,
    NAMAHARI    VARCHAR(100)
);

-- Class groups.
CREATE TABLE TBLKEL (
    KODEKEL     VARCHAR(10) NOT NULL PRIMARY KEY,
    NAMAKEL     VARCHAR(50)
);

-- Program users. KODEGROUP: "ZOB" (whole institution), one letter (a
-- faculty) or a programme's KODEPSTBB. SANDI holds an Argon2id hash (an older
-- row may still hold plain text). Booleans 0/1; JMLSALAH counts wrong
-- passwords.
CREATE TABLE USERNAME (
    KODEUSER    VARCHAR(20) NOT NULL PRIMARY KEY,
    NAMAUSER    VARCHAR(100),
    SANDI       VARCHAR(255),
    KODEGROUP   VARCHAR(10),
    STATUS      INTEGER NOT NULL DEFAULT 1,
    BACASAJA    INTEGER NOT NULL DEFAULT 0,
    UMUMSAJA    INTEGER NOT NULL DEFAULT 0,
    JMLSALAH    INTEGER NOT NULL DEFAULT 0
);

-- Settings shared by every workstation; switches are on only for "1".
CREATE TABLE SETDEF (
    SETING      VARCHAR(50) NOT NULL PRIMARY KEY,
    NILAI       VARCHAR(255)
);
