-- The rights of the editor's login, and nothing more: run once after the
-- schema scripts, with sqlcmd -b, by an administrator. The login is the one
-- kidora-db.ini names (pulvkidora by default; change the four lines that name
-- it if yours differs). Nothing here is granted to public.
--
-- QELKIDORA: the classes, their shared programmes and their history are read
-- and written; rooms, days, periods, holidays, class groups and settings are
-- read; USERNAME is read and updated (password hash upgrade, failed-login
-- counter); the views are read and the clash functions executed.
-- LATIHAN and QELWALIKK: read only, plus the display functions of LATIHAN.
-- The store lock (sp_getapplock) needs no grant of its own.

USE QELKIDORA
GO
CREATE USER pulvkidora FOR LOGIN pulvkidora
GO
CREATE ROLE kidora_editor
GO
ALTER ROLE kidora_editor ADD MEMBER pulvkidora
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
GRANT SELECT ON dbo.HARIJAMT TO kidora_editor
GO
GRANT SELECT ON dbo.HARIJAMTDET TO kidora_editor
GO
GRANT SELECT ON dbo.HARIRAYA TO kidora_editor
GO
GRANT SELECT ON dbo.TBLKEL TO kidora_editor
GO
GRANT SELECT ON dbo.SETDEF TO kidora_editor
GO
GRANT SELECT, UPDATE ON dbo.USERNAME TO kidora_editor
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
CREATE USER pulvkidora FOR LOGIN pulvkidora
GO
CREATE ROLE kidora_reader
GO
ALTER ROLE kidora_reader ADD MEMBER pulvkidora
GO
GRANT SELECT ON dbo.SM01_STUDENT TO kidora_reader
GO
GRANT SELECT ON dbo.SM06_STUDENT_COURSE TO kidora_reader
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
CREATE USER pulvkidora FOR LOGIN pulvkidora
GO
CREATE ROLE kidora_reader
GO
ALTER ROLE kidora_reader ADD MEMBER pulvkidora
GO
GRANT SELECT ON dbo.MAHASISWAMK TO kidora_reader
GO
