-- The rights of the editor's login, and nothing more: run after the schema
-- scripts, with sqlcmd -b, by an administrator. The login is the one
-- kidora-db.ini names (pulvkidora by default; if yours differs, replace every
-- "pulvkidora" below). Nothing here is granted to public.
--
-- Safe to run again, also where the login already has a user in a database
-- (as in production, possibly under another user name): the user is looked up
-- by the login's SID and made only when there is none, the role made only when
-- missing, the membership added only when missing (never to dbo, who needs
-- none), and a GRANT that is already in place changes nothing.
--
-- QELKIDORA: the classes, their shared programmes and their history are read
-- and written (history: read and added to, never changed); rooms, days,
-- periods, holidays (the term calendar), class groups and settings are read;
-- USERNAME is read and two of its columns updated (SANDI: the password hash
-- upgrade; JMLSALAH: the failed-login counter); the views are read and the
-- clash functions executed. The period templates (HARIJAMT) are not read.
-- LATIHAN: read, plus its display functions, and one write: "Peserta" places
-- students in a class by updating SM06_STUDENT_COURSE.KODEKLS, that column
-- only (it reads SM01_STUDENT for the students' names and programmes). The
-- views and the class trigger read LATIHAN with the editor's own rights
-- (there is no ownership chain across databases).
-- QELWALIKK: the students' class choices are read.
-- The store lock (sp_getapplock) and the server version (SERVERPROPERTY) need
-- no grant of their own.
--
-- Works on SQL Server 2012 and later.

USE QELKIDORA
GO
IF NOT EXISTS (SELECT 1 FROM sys.database_principals WHERE sid = SUSER_SID(N'pulvkidora'))
BEGIN
    CREATE USER pulvkidora FOR LOGIN pulvkidora;
END
GO
IF DATABASE_PRINCIPAL_ID(N'kidora_editor') IS NULL
BEGIN
    CREATE ROLE kidora_editor;
END
GO
IF NOT EXISTS (SELECT 1
                 FROM sys.database_role_members AS m
                 JOIN sys.database_principals AS u ON u.principal_id = m.member_principal_id
                WHERE m.role_principal_id = DATABASE_PRINCIPAL_ID(N'kidora_editor')
                  AND u.sid = SUSER_SID(N'pulvkidora'))
BEGIN
    DECLARE @member SYSNAME = (SELECT name FROM sys.database_principals WHERE sid = SUSER_SID(N'pulvkidora'));
    DECLARE @add NVARCHAR(400) = N'ALTER ROLE kidora_editor ADD MEMBER ' + QUOTENAME(@member);
    IF @member <> N'dbo' EXEC (@add);
END
GO
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.KELAS TO kidora_editor
GO
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.KELASPST TO kidora_editor
GO
GRANT SELECT, INSERT ON dbo.KELASHIST TO kidora_editor
GO
GRANT SELECT ON dbo.RUANGAN TO kidora_editor
GO
GRANT SELECT ON dbo.HARINAMA TO kidora_editor
GO
GRANT SELECT ON dbo.HARIJAMTDET TO kidora_editor
GO
GRANT SELECT ON dbo.HARIRAYA TO kidora_editor
GO
GRANT SELECT ON dbo.TBLKEL TO kidora_editor
GO
GRANT SELECT ON dbo.SETDEF TO kidora_editor
GO
GRANT SELECT ON dbo.USERNAME TO kidora_editor
GO
-- Rights an earlier version of this script gave and the editor does not use:
-- UPDATE of the whole USERNAME row (revoking it also clears column grants, so
-- the two columns are granted again just below) and the period templates.
REVOKE UPDATE ON dbo.USERNAME FROM kidora_editor
GO
REVOKE SELECT ON dbo.HARIJAMT FROM kidora_editor
GO
GRANT UPDATE (SANDI, JMLSALAH) ON dbo.USERNAME TO kidora_editor
GO
GRANT SELECT ON dbo.V_KELAS TO kidora_editor
GO
GRANT SELECT ON dbo.V_KELASDOSEN TO kidora_editor
GO
GRANT EXECUTE ON dbo.fnCekKlsNewRuang TO kidora_editor
GO
GRANT EXECUTE ON dbo.fnCekKlsNewDosen TO kidora_editor
GO
GRANT EXECUTE ON dbo.fnCekKlsNewRombel TO kidora_editor
GO

USE LATIHAN
GO
IF NOT EXISTS (SELECT 1 FROM sys.database_principals WHERE sid = SUSER_SID(N'pulvkidora'))
BEGIN
    CREATE USER pulvkidora FOR LOGIN pulvkidora;
END
GO
IF DATABASE_PRINCIPAL_ID(N'kidora_reader') IS NULL
BEGIN
    CREATE ROLE kidora_reader;
END
GO
IF NOT EXISTS (SELECT 1
                 FROM sys.database_role_members AS m
                 JOIN sys.database_principals AS u ON u.principal_id = m.member_principal_id
                WHERE m.role_principal_id = DATABASE_PRINCIPAL_ID(N'kidora_reader')
                  AND u.sid = SUSER_SID(N'pulvkidora'))
BEGIN
    DECLARE @member SYSNAME = (SELECT name FROM sys.database_principals WHERE sid = SUSER_SID(N'pulvkidora'));
    DECLARE @add NVARCHAR(400) = N'ALTER ROLE kidora_reader ADD MEMBER ' + QUOTENAME(@member);
    IF @member <> N'dbo' EXEC (@add);
END
GO
GRANT SELECT ON dbo.SM01_STUDENT TO kidora_reader
GO
GRANT SELECT ON dbo.SM06_STUDENT_COURSE TO kidora_reader
GO
GRANT UPDATE (KODEKLS) ON dbo.SM06_STUDENT_COURSE TO kidora_reader
GO
GRANT SELECT ON dbo.SM17_COURSE TO kidora_reader
GO
GRANT SELECT ON dbo.SM18_PROGRAMCOURSES TO kidora_reader
GO
GRANT SELECT ON dbo.SM31_TEACHER TO kidora_reader
GO
GRANT SELECT ON dbo.SM46_DIRECTORY TO kidora_reader
GO
GRANT SELECT ON dbo.SM69_ACADYEARDATES TO kidora_reader
GO
GRANT SELECT ON dbo.UNIVPSTRGM TO kidora_reader
GO
GRANT SELECT ON dbo.ZOB_FAK TO kidora_reader
GO
GRANT SELECT ON dbo.ZOB_FJP TO kidora_reader
GO
GRANT SELECT ON dbo.ZOB_PST2 TO kidora_reader
GO
GRANT SELECT ON dbo.ZOB_THNSMT TO kidora_reader
GO
GRANT EXECUTE ON dbo.fnFAKPSTNAMA TO kidora_reader
GO
GRANT EXECUTE ON dbo.fnKATASC TO kidora_reader
GO
GRANT EXECUTE ON dbo.fnKODENAMA TO kidora_reader
GO
GRANT EXECUTE ON dbo.fnMKNAMA TO kidora_reader
GO
GRANT EXECUTE ON dbo.fnMKNAMASKS TO kidora_reader
GO
GRANT EXECUTE ON dbo.fnMKNAMASKSSMT TO kidora_reader
GO
GRANT EXECUTE ON dbo.fnPSTNAMA TO kidora_reader
GO

USE QELWALIKK
GO
IF NOT EXISTS (SELECT 1 FROM sys.database_principals WHERE sid = SUSER_SID(N'pulvkidora'))
BEGIN
    CREATE USER pulvkidora FOR LOGIN pulvkidora;
END
GO
IF DATABASE_PRINCIPAL_ID(N'kidora_reader') IS NULL
BEGIN
    CREATE ROLE kidora_reader;
END
GO
IF NOT EXISTS (SELECT 1
                 FROM sys.database_role_members AS m
                 JOIN sys.database_principals AS u ON u.principal_id = m.member_principal_id
                WHERE m.role_principal_id = DATABASE_PRINCIPAL_ID(N'kidora_reader')
                  AND u.sid = SUSER_SID(N'pulvkidora'))
BEGIN
    DECLARE @member SYSNAME = (SELECT name FROM sys.database_principals WHERE sid = SUSER_SID(N'pulvkidora'));
    DECLARE @add NVARCHAR(400) = N'ALTER ROLE kidora_reader ADD MEMBER ' + QUOTENAME(@member);
    IF @member <> N'dbo' EXEC (@add);
END
GO
GRANT SELECT ON dbo.MAHASISWAMK TO kidora_reader
GO
