-- Upgrade of an existing schedule database "QELKIDORA": USERNAME.SANDI must
-- hold an Argon2id hash ("$argon2id$v=19$m=...", about 100 characters; up to
-- 128 with other cost settings). A database made by an older tool may have a
-- shorter column, and then the password upgrade after a good login fails
-- every time. This script widens the column to NVARCHAR(255); it changes
-- nothing where the column is already that wide (COL_LENGTH counts bytes, two
-- per NVARCHAR character), so it may be run more than once.
--
-- Run once with sqlcmd on the server: sqlcmd -S host -U user -b -i 05_upgrade_username_sandi.sql

USE QELKIDORA
GO
IF COL_LENGTH('dbo.USERNAME', 'SANDI') < 510 ALTER TABLE dbo.USERNAME ALTER COLUMN SANDI NVARCHAR(255) NULL
GO
