#pragma once

// Named cases of the small demo institution (DemoSize::Small). Tests refer to
// rows by these names instead of repeating codes. Unless said otherwise a
// class belongs to the fixture term 2024/2025 semester 1, curriculum 2024,
// and uses the 2023 room list. Apart from the pairs named here, no two
// classes of the fixture term clash.
namespace kidora::demo::fixture {

// ---- term and curricula ----------------------------------------------------
// The calendar row of the fixture term is laid around the build date, so the
// editor starts on it (SETDEF THNAJAR is empty).
inline constexpr auto kThnAjar = "2024/2025";
inline constexpr auto kSmtAjar = "1";
inline constexpr auto kTermText = "2024/2025-1";
inline constexpr auto kThnKur = "2024";
inline constexpr auto kOldThnKur = "2018";
inline constexpr auto kOldestThnKur = "2013";
inline constexpr auto kOpenTerm = "20241"; // SETDEF TS_BUKA

// ---- faculties ---------------------------------------------------------------
inline constexpr auto kFaculty = "D"; // a regular faculty (dean)
inline constexpr auto kFacultyShort = "FPMIPA";
inline constexpr auto kRegionalFaculty = "G"; // regional campus: director, general-course rule off
inline constexpr auto kLoadFaculty = "P"; // graduate school: teaching-load question

// ---- programmes ----------------------------------------------------------------
inline constexpr auto kProgramme = "D0101"; // Pendidikan Matematika, S1, group D010
inline constexpr auto kProgrammeName = "Pendidikan Matematika";
inline constexpr auto kProgrammeLevel = "S1";
inline constexpr auto kConcentrationProgramme = "D0111"; // Matematika, S1, group D011
inline constexpr auto kProgrammeGroup = "D011"; // KODEPSTBB of D0111 (user PRODI)
inline constexpr auto kConcentrationA = "D0111A"; // Matematika Murni
inline constexpr auto kConcentrationB = "D0111B"; // Statistika
inline constexpr auto kOtherProgramme = "D0201"; // Pendidikan Fisika, S1
inline constexpr auto kOldProgramme = "D0191"; // BARU = 0, KODEPSTB D0101, group D019
inline constexpr auto kOldProgrammeGroup = "D019"; // no current row (user PRODILAMA)
inline constexpr auto kRegionalProgramme = "G0101"; // Pendidikan Guru Sekolah Dasar
inline constexpr auto kRegionalProgramme2 = "G0201"; // Pendidikan Guru PAUD
inline constexpr auto kGraduateProgramme = "P0101"; // Pendidikan Matematika, S2
inline constexpr auto kGraduateProgramme2 = "P0201"; // Pendidikan IPA, S2
inline constexpr auto kDoctoralProgramme = "P0301"; // Pendidikan Matematika, S3

// ---- courses -----------------------------------------------------------------
inline constexpr auto kCourse = "MT101"; // Kalkulus I, 3 sks (2/1) in 2024
inline constexpr auto kCourseName = "Kalkulus I";
inline constexpr auto kGeneralCourse = "ZOB101"; // UMUM = 1 in 2013, 2018 and 2024
inline constexpr auto kGeneral2024Course = "ZOB103"; // UMUM = 1 in 2024, UMUM = 0 in 2018
// One-lecturer rule (from 2023/2024 on):
inline constexpr auto kCourseOneLecturer
    = "MT201"; // KIDOLBH1 1, SKSPR 0 (2024); 2013: SKSTM 2, SKSPR 0
inline constexpr auto kCourseFreeSecond = "MT202"; // KIDOLBH1 0: a second lecturer is allowed
inline constexpr auto kCoursePractical
    = "MT302"; // 2024: SKSPR 2; 2018: SKSTM 0, SKSPR 2; 2013: SKSTM 0, SKSPR 1

// ---- lecturers -------------------------------------------------------------------
inline constexpr auto kLecturer = "1001";
inline constexpr auto kLecturerSecondAllowed = "1005"; // KIDOLBH1 = 1
inline constexpr auto kInactiveLecturer = "1007"; // [STATUS] 'N'
inline constexpr auto kLoadNineLecturer = "3001"; // first lecturer of 9 sks in faculty P
inline constexpr auto kLoadTenLecturer = "3002"; // first lecturer of 10 sks in faculty P

// ---- rooms ---------------------------------------------------------------------
inline constexpr auto kRoom = "01.4B 03"; // dots, a blank; in room lists 2008 and 2023
inline constexpr auto kRoomName2023 = "Ruang Kuliah 4B-03";
inline constexpr auto kRoomName2008 = "Ruang 403 Gedung Lama";
inline constexpr auto kRoomDash = "D-201";
inline constexpr auto kInactiveRoom = "D-105"; // AKTIF = 0 (list 2023)
inline constexpr auto kSharedRoom = "AULA-1"; // SEMUAFAK = 1, owned by faculty D
inline constexpr auto kRegionalRoom = "G.1-01";
inline constexpr auto kLoadRoom = "P-301";

// ---- classes of 2024/2025-1 -------------------------------------------------------
// Room clash: both in kRoom on Senin, periods 1-3 and 3-5 (they share period 3).
inline constexpr auto kRoomClashClass = "2410000001";
inline constexpr auto kRoomClashOther = "2410000002";
// Lecturer clash: lecturer 1003 on Selasa, periods 1-2 and 2-4.
inline constexpr auto kLecturerClashClass = "2410000003";
inline constexpr auto kLecturerClashOther = "2410000004";
inline constexpr auto kClashLecturer = "1003";
// Student-group clash: D0111 / D0111A / 2023 / A on Rabu, periods 1-3 and 2-4.
inline constexpr auto kGroupClashClass = "2410000005";
inline constexpr auto kGroupClashOther = "2410000006";
// Containment: room LAB-KOM 1 on Kamis, periods 1-4 and, inside them, 2-3.
inline constexpr auto kOuterClass = "2410000007";
inline constexpr auto kInnerClass = "2410000008";
inline constexpr auto kContainRoom = "LAB-KOM 1";
// Shared with D0111 and D0201 (KELASPST), SEMUAFAK = 1, in kSharedRoom.
inline constexpr auto kSharedClass = "2410000009";
// Class of the general course ZOB103 in curriculum 2024 (UMUM = 1) ...
inline constexpr auto kGeneralCourseClass = "2410000010";
// ... and of the same course in curriculum 2018, where it is not general.
inline constexpr auto kNotGeneralClass = "2410000011";
// Chosen by 3 students (QELWALIKK MAHASISWAMK): "Kelas sudah diambil 3 mahasiswa".
inline constexpr auto kChosenClass = "2410000012";
inline constexpr int kChosenCount = 3;
// Named by 2 enrolments (SM06_STUDENT_COURSE.KODEKLS): "Kelas sudah dikontrak 2
// mahasiswa". Course MT102 of D0101 has further enrolments without a class: 2
// of D0101, 1 of the old programme D0191 (maps to D0101 through KODEPSTB), 1
// naming a class of 2023/2024 (so free in this term), and 1 of D0201 (another
// programme, never offered for this class).
inline constexpr auto kEnrolledClass = "2410000013";
inline constexpr int kEnrolledCount = 2;
inline constexpr int kFreeStudentsForEnrolledClass = 4;
// Lecturer 1002 teaches in slot 3 (KODEDSN3) on Rabu, periods 5-7.
inline constexpr auto kThirdSlotClass = "2410000014";
inline constexpr auto kThirdSlotLecturer = "1002";
// Faculty P: first class of kLoadNineLecturer (3 classes of 3 sks; kLoadTenLecturer
// has 2 + 2 + 3 + 3 sks).
inline constexpr auto kLoadNineFirstClass = "2410000015";
// A class on Sabtu (hidden from faculty users' day list by HARI_BLOK).
inline constexpr auto kSaturdayClass = "2410000025";
// A class in periods 9-11 ("9" sorts after "10" as text).
inline constexpr auto kLateClass = "2410000024";
inline constexpr int kFixtureTermClasses = 26;

// ---- classes of other terms ----------------------------------------------------------
// 2022/2023-2: same room, day and periods as kRoomClashClass (room list 2008).
inline constexpr auto kOlderTermClass = "2220000001";
inline constexpr auto kOlderThnAjar = "2022/2023";
inline constexpr auto kOlderSmtAjar = "2";
// 2023/2024-1: same slot again (room list 2023); an enrolment of the fixture
// term names it.
inline constexpr auto kPreviousYearClass = "2310000001";

} // namespace kidora::demo::fixture
