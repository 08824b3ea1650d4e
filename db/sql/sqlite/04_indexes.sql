-- Indexes for the statements the editor runs most: the term's class list and
-- the clash look-ups of a class being stored (same term and day, by room, by
-- each lecturer slot, by student group). Every index is created only when it
-- is missing: the script runs again on each open of an existing database, so a
-- file built by an earlier version gets the indexes added since.
CREATE INDEX IF NOT EXISTS IX_KELAS_TERM ON KELAS (THNAJAR, SMTAJAR);
CREATE INDEX IF NOT EXISTS IX_KELAS_RUANG ON KELAS (KODERUANG, THNAJAR, SMTAJAR, KODEHR);
CREATE INDEX IF NOT EXISTS IX_KELAS_DSN ON KELAS (KODEDSN, THNAJAR, SMTAJAR, KODEHR);
CREATE INDEX IF NOT EXISTS IX_KELAS_DSN2 ON KELAS (KODEDSN2, THNAJAR, SMTAJAR, KODEHR);
CREATE INDEX IF NOT EXISTS IX_KELAS_DSN3 ON KELAS (KODEDSN3, THNAJAR, SMTAJAR, KODEHR);
CREATE INDEX IF NOT EXISTS IX_KELAS_DSN4 ON KELAS (KODEDSN4, THNAJAR, SMTAJAR, KODEHR);
-- The next class code of a term is the largest number after the term prefix
-- (characters 4 to 10 of the code) plus one: with the number in the index the
-- largest is one seek however many classes the term holds.
CREATE INDEX IF NOT EXISTS IX_KELAS_NOMOR ON KELAS (THNAJAR, SMTAJAR, SUBSTRING(KODEKLS, 4, 7));
CREATE INDEX IF NOT EXISTS IX_KELAS_ROMBEL ON KELAS (KODEPST, TAHUNMSK, NAMAKELAS, KODEPSTK, THNAJAR, SMTAJAR, KODEHR);

-- Rooms are joined by code within a room-list version.
CREATE UNIQUE INDEX IF NOT EXISTS IX_RUANGAN_KODE ON RUANGAN (KODERUANG, TAHUN);

-- Programme users and faculty filters.
CREATE INDEX IF NOT EXISTS IX_ZOB_FJP_KODEPSTBB ON ZOB_FJP (KODEPSTBB);
CREATE INDEX IF NOT EXISTS IX_ZOB_FJP_FAK ON ZOB_FJP (FAK);
CREATE INDEX IF NOT EXISTS IX_ZOB_PST2_KODEPST ON ZOB_PST2 (KODEPST);

-- Courses of a curriculum, and the programmes that teach a course.
CREATE INDEX IF NOT EXISTS IX_SM18_COURSE ON SM18_PROGRAMCOURSES (COURSECODE, THNKUR);

-- Students of a class (with the student number, so that the student
-- conflicts of a term join enrolments by class without reading the rows; it
-- replaces the index on the class code alone), and the unplaced students of a
-- course in a term.
DROP INDEX IF EXISTS IX_SM06_KODEKLS;
CREATE INDEX IF NOT EXISTS IX_SM06_KELAS_NIM ON SM06_STUDENT_COURSE (KODEKLS, STUDENTID);
CREATE INDEX IF NOT EXISTS IX_SM06_COURSE ON SM06_STUDENT_COURSE (ACADYEAR, [LEVEL], COURSE);

-- Choices of a class.
CREATE INDEX IF NOT EXISTS IX_MAHASISWAMK_KELAS ON MAHASISWAMK (THNAJAR, SMTAJAR, NAMAKLS);

-- Classes join their periods by JAMKE alone: a period number is unique, as on
-- the server. Last in the script, so that in a file of an earlier version
-- whose period numbers repeat only this one fails (and is logged) while every
-- index above is still added.
CREATE UNIQUE INDEX IF NOT EXISTS UX_HARIJAMTDET_JAMKE ON HARIJAMTDET (JAMKE);
