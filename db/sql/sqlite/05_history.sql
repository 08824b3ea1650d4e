-- Change history of the classes: one row per store or delete of a class that
-- changed something, written in the same transaction as the change. SESI is
-- the editor session that wrote it (a workstation sees the others' changes
-- by it); PERUBAHAN holds the changed columns as a JSON array of
-- [column, value before, value after]. KELOMPOK names the unit of work a row
-- belongs to (one roll-forward of a term, one applied repair) so that unit is
-- undone as one; rows of an ordinary store leave it NULL. Created only when
-- missing: the script runs again on each open of an existing database (a file
-- built before KELOMPOK gets the column from the upgrade first).
CREATE TABLE IF NOT EXISTS KELASHIST (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    KODEKLS     VARCHAR(100) NOT NULL,
    THNAJAR     VARCHAR(10) NOT NULL,
    SMTAJAR     VARCHAR(10) NOT NULL,
    WAKTU       DATETIME NOT NULL,
    USERID      VARCHAR(20),
    KOMPUTER    VARCHAR(200),
    SESI        VARCHAR(40) NOT NULL,
    JENIS       VARCHAR(10) NOT NULL,
    PERUBAHAN   TEXT NOT NULL,
    KELOMPOK    VARCHAR(40)
);
CREATE INDEX IF NOT EXISTS IX_KELASHIST_KELAS ON KELASHIST (KODEKLS, ID);
CREATE INDEX IF NOT EXISTS IX_KELASHIST_TERM ON KELASHIST (THNAJAR, SMTAJAR, ID);
CREATE INDEX IF NOT EXISTS IX_KELASHIST_KELOMPOK ON KELASHIST (KELOMPOK);
