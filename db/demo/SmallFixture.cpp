/*
 * Builds the small demo institution from literal tables: faculties, programmes, terms, courses,
 * lecturers, rooms, classes, students, settings and finally users. Each writer fills one or more
 * BulkInsert statements row by row and hands them to b.check, which yields the writer's success;
 * classes go through a ClassWriter whose ok() carries failure instead. buildSmallInstitution
 * chains the writers with &&, so the first one that fails stops all later ones and the build
 * returns false. Codes of the named cases come from the fixture namespace, so the tables here and
 * the cases stay in step.
 */
#include "db/demo/DemoBuild.h"
#include "db/demo/DemoFixture.h"
#include "db/demo/DemoParts.h"

// The small demo institution: a hand-made fixture whose named cases are
// listed in DemoFixture.h. Codes and periods are chosen so that only the
// named pairs clash.

namespace kidora::demo {

namespace {

namespace fx = fixture;

// The single letters D, G and P written here are the faculty keys that the programme, lecturer,
// room and class rows below refer to.
bool writeFaculties(DemoBuild &b)
{
    BulkInsert ins(b.db,
        "INSERT INTO ZOB_FAK (FAK, NAMAFAK3, NAMAFAK4, URUTFAK, NAMAPD1, NIPPD1)"
        " VALUES (?, ?, ?, ?, ?, ?)");
    ins.row("D", fx::kFacultyShort, "FAKULTAS PENDIDIKAN MATEMATIKA DAN ILMU PENGETAHUAN ALAM", 4,
        "Dr. Hendri Kusnadi, M.Si.", "197803122005011002");
    ins.row(
        "G", "KDS", "KAMPUS DAERAH SUKAMAJU", 7, "Dr. Euis Komariah, M.Pd.", "198001142006042001");
    ins.row("P", "SPs", "SEKOLAH PASCASARJANA", 13, "Prof. Dr. Dadang Supriatna, M.Pd.",
        "196905211994031003");
    return b.check(ins);
}

bool writeProgrammes(DemoBuild &b)
{
    // KODERAGAM is fixed to 1 in the statement, so each row binds eight values: the code twice
    // (KODEPST and KODEPST1), then successor, group, name, level, faculty and current.
    BulkInsert ins(b.db,
        "INSERT INTO ZOB_FJP (KODEPST, KODEPST1, KODEPSTB, KODEPSTBB, NAMAPST,"
        " JENJANG, FAK, BARU, KODERAGAM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)");
    struct P
    {
        const char *code, *successor, *group, *name, *level, *faculty;
        // Written to BARU; D0191 is the only row with 0 and the only one whose successor (D0101)
        // differs from its own code.
        int current;
    };
    const P programmes[] = {
        { "D0101", "D0101", "D010", "Pendidikan Matematika", "S1", "D", 1 },
        { "D0111", "D0111", "D011", "Matematika", "S1", "D", 1 },
        { "D0201", "D0201", "D020", "Pendidikan Fisika", "S1", "D", 1 },
        { "D0191", "D0101", "D019", "Pendidikan Matematika Terapan", "S1", "D", 0 },
        { "G0101", "G0101", "G010", "Pendidikan Guru Sekolah Dasar", "S1", "G", 1 },
        { "G0201", "G0201", "G020", "Pendidikan Guru Pendidikan Anak Usia Dini", "S1", "G", 1 },
        { "P0101", "P0101", "P010", "Pendidikan Matematika", "S2", "P", 1 },
        { "P0201", "P0201", "P020", "Pendidikan Ilmu Pengetahuan Alam", "S2", "P", 1 },
        { "P0301", "P0301", "P030", "Pendidikan Matematika", "S3", "P", 1 },
    };
    for (const P &p : programmes)
        ins.row(p.code, p.code, p.successor, p.group, p.name, p.level, p.faculty, p.current);

    // Both concentrations belong to D0111; the group clash pair uses kConcentrationA and class
    // 2410000026 uses kConcentrationB.
    BulkInsert kons(b.db, "INSERT INTO ZOB_PST2 (KODEPST2, KODEPST, NAMAKONS) VALUES (?, ?, ?)");
    kons.row(fx::kConcentrationA, "D0111", "Matematika Murni");
    kons.row(fx::kConcentrationB, "D0111", "Statistika");
    return b.check(ins) && b.check(kons);
}

bool writeTerms(DemoBuild &b)
{
    BulkInsert terms(b.db, "INSERT INTO ZOB_THNSMT (THNAJAR, SMTAJAR) VALUES (?, ?)");
    BulkInsert dates(b.db,
        "INSERT INTO SM69_ACADYEARDATES (ACADYEAR, SEMESTER, STARTDATE, ENDDATE)"
        " VALUES (?, ?, ?, ?)");
    // The fixture term's row contains the build date, so the editor starts on
    // it; the other rows keep calendar dates of their own years (moved back
    // ten years should such a row contain the build date as well).
    terms.row(fx::kThnAjar, fx::kSmtAjar);
    // The fixture term runs from 30 days before the build date to 120 days after it, so it always
    // contains the build date.
    dates.row(fx::kThnAjar, fx::kSmtAjar, dateTimeText(b.today.addDays(-30)),
        dateTimeText(b.today.addDays(120), true));
    // The loop writes semesters 1 to 3 of 2022 and 2023, and only semester 2 of 2024 because of
    // the skip below; academicYear(year) supplies the THNAJAR text.
    for (int year = 2022; year <= 2024; ++year) {
        for (int smt = 1; smt <= 3; ++smt) {
            const QString thnAjar = academicYear(year);
            if ((year == 2024 && smt != 2)) continue;
            // Semester 1 runs from 15 August to 31 January, semester 2 from 1 February to 30 June
            // and semester 3 from 1 July to 14 August of the following calendar year.
            QDate start = smt == 1 ? QDate(year, 8, 15)
                : smt == 2         ? QDate(year + 1, 2, 1)
                                   : QDate(year + 1, 7, 1);
            QDate end = smt == 1 ? QDate(year + 1, 1, 31)
                : smt == 2       ? QDate(year + 1, 6, 30)
                                 : QDate(year + 1, 8, 14);
            // A row is moved when its range meets the fixture window at all, not only when it
            // contains the build date. Example: built on 1 October 2023, the window is 1 September
            // 2023 to 29 January 2024; semester 1 of 2023 (15 August 2023 to 31 January 2024)
            // meets it and becomes 15 August 2013 to 31 January 2014.
            if (start <= b.today.addDays(120) && end >= b.today.addDays(-30)) {
                start = start.addYears(-10);
                end = end.addYears(-10);
            }
            // The THNAJAR and SMTAJAR text keeps the real year even when the dates were moved
            // back.
            terms.row(thnAjar, QString::number(smt));
            dates.row(thnAjar, QString::number(smt), dateTimeText(start), dateTimeText(end, true));
        }
    }
    return b.check(terms) && b.check(dates);
}

bool writeLecturers(DemoBuild &b)
{
    BulkInsert ins(b.db,
        "INSERT INTO SM31_TEACHER (TEACHERNUMBER, TEACHERNAME, FACULTY, [STATUS],"
        " KIDOLBH1, KIDOLBH1KET) VALUES (?, ?, ?, ?, ?, ?)");
    struct L
    {
        const char *number, *name, *faculty, *status;
        int kidolbh1;
        const char *note;
    };
    // Status is A for all but 1007 and 3004 (N); only 1005 has KIDOLBH1 set to 1 and a note.
    const L lecturers[] = {
        { "1001", "Dr. Arif Wicaksono, M.Pd.", "D", "A", 0, nullptr },
        { "1002", "Sri Wulandari, M.Si.", "D", "A", 0, nullptr },
        { "1003", "Agus Setiadi, M.Pd.", "D", "A", 0, nullptr },
        { "1004", "Nia Kurniasih, M.Pd.", "D", "A", 0, nullptr },
        { "1005", "Prof. Dr. Bambang Sutrisna, M.Si.", "D", "A", 1, "Guru besar, tim pengajar" },
        { "1006", "Rina Marlina, M.Si.", "D", "A", 0, nullptr },
        { "1007", "Taufik Ramdani, M.T.", "D", "N", 0, nullptr },
        { "2001", "Intan Purnamasari, M.Pd.", "G", "A", 0, nullptr },
        { "2002", "Yusuf Saefulloh, M.Pd.", "G", "A", 0, nullptr },
        { "3001", "Prof. Dr. Wahyu Hardiansyah, M.Pd.", "P", "A", 0, nullptr },
        { "3002", "Dr. Maya Fitriani, M.Pd.", "P", "A", 0, nullptr },
        { "3003", "Dr. Fajar Mulyana, M.Si.", "P", "A", 0, nullptr },
        { "3004", "Dr. Lina Herlina, M.Pd.", "P", "N", 0, nullptr },
    };
    for (const L &l : lecturers)
        ins.row(l.number, l.name, l.faculty, l.status, l.kidolbh1, l.note);
    return b.check(ins);
}

bool writeRooms(DemoBuild &b)
{
    BulkInsert ins(b.db,
        "INSERT INTO RUANGAN (KODEFAK, KODERUANG, NAMARUANG, LANTAI, KAPASITAS,"
        " KODEJUR, KODELOKASI, KODEASET, KETERANGAN, SEMUAFAK, TAHUN, AKTIF)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    struct R
    {
        const char *faculty, *code, *name, *floor;
        int seats;
        const char *building;
        int shared;
        const char *list;
        int active;
    };
    // The codes kRoom, kRoomDash, kRegionalRoom and kLoadRoom appear in both the "2023" and "2008"
    // lists with different names and seat counts; the list text goes into TAHUN. Only kSharedRoom
    // is shared and only kInactiveRoom is inactive.
    const R rooms[] = {
        { "D", fx::kRoom, fx::kRoomName2023, "4", 40, "Gedung FPMIPA A", 0, "2023", 1 },
        { "D", fx::kRoomDash, "Ruang Kuliah D-201", "2", 45, "Gedung FPMIPA B", 0, "2023", 1 },
        { "D", "D-202", "Ruang Kuliah D-202", "2", 45, "Gedung FPMIPA B", 0, "2023", 1 },
        { "D", fx::kContainRoom, "Laboratorium Komputer 1", "3", 30, "Gedung FPMIPA B", 0, "2023",
            1 },
        { "D", fx::kInactiveRoom, "Ruang Kuliah D-105 (renovasi)", "1", 40, "Gedung FPMIPA B", 0,
            "2023", 0 },
        { "D", fx::kSharedRoom, "Aula Utama", "1", 200, "Gedung Serba Guna", 1, "2023", 1 },
        { "G", fx::kRegionalRoom, "Ruang Kelas 1-01", "1", 40, "Kampus Sukamaju", 0, "2023", 1 },
        { "G", "G.1-02", "Ruang Kelas 1-02", "1", 40, "Kampus Sukamaju", 0, "2023", 1 },
        { "P", fx::kLoadRoom, "Ruang Seminar 301", "3", 30, "Gedung Pascasarjana", 0, "2023", 1 },
        { "P", "P-302", "Ruang Seminar 302", "3", 30, "Gedung Pascasarjana", 0, "2023", 1 },
        { "D", fx::kRoom, fx::kRoomName2008, "4", 35, "Gedung Lama", 0, "2008", 1 },
        { "D", fx::kRoomDash, "Ruang 201 Gedung Lama", "2", 40, "Gedung Lama", 0, "2008", 1 },
        { "G", fx::kRegionalRoom, "Kelas 1 Sukamaju", "1", 35, "Kampus Sukamaju", 0, "2008", 1 },
        { "P", fx::kLoadRoom, "Ruang Seminar Lama", "3", 25, "Gedung Pascasarjana", 0, "2008", 1 },
    };
    // Asset codes follow row order: the first room gets AST-00001, the fourteenth AST-00014.
    int asset = 1;
    for (const R &r : rooms)
        ins.row(r.faculty, r.code, r.name, r.floor, r.seats, r.faculty, r.building,
            QStringLiteral("AST-%1").arg(asset++, 5, 10, QLatin1Char('0')),
            r.active ? QString() : QStringLiteral("Tidak dipakai"), r.shared, r.list, r.active);
    return b.check(ins);
}

bool writeClasses(DemoBuild &b)
{
    ClassWriter writer(b);
    BulkInsert shared(b.db, "INSERT INTO KELASPST (KODEKLS, KODEPST) VALUES (?, ?)");
    struct K
    {
        const char *code, *term, *smt, *faculty, *programme, *konsentrasi, *intake, *name,
            *curriculum, *course;
        int credits;
        // d1 is always given; d2 and d3 may be null and become empty strings below.
        const char *d1, *d2, *d3, *room, *day;
        // from and to are the first and last period on day. The named clashes come from
        // overlapping ranges: kRoomClashClass and kRoomClashOther both use kRoom on day 1 (periods
        // 1 to 3 and 3 to 5, sharing period 3); lecturer 1003 teaches periods 1 to 2 and 2 to 4 on
        // day 2; D0111 concentration A intake 2023 class A has periods 1 to 3 and 2 to 4 on day 3;
        // kInnerClass (2 to 3) lies inside kOuterClass (1 to 4) in kContainRoom on day 4.
        int from, to;
    };
    // clang-format off
    const K classes[] = {
        { fx::kRoomClashClass, "2024/2025", "1", "D", "D0101", "-", "2024", "A", "2024", "MT101", 3, "1001", nullptr, nullptr, fx::kRoom, "1", 1, 3 },
        { fx::kRoomClashOther, "2024/2025", "1", "D", "D0201", "-", "2024", "A", "2024", "FI101", 3, "1002", nullptr, nullptr, fx::kRoom, "1", 3, 5 },
        { fx::kLecturerClashClass, "2024/2025", "1", "D", "D0101", "-", "2024", "B", "2024", "MT102", 2, "1003", nullptr, nullptr, "D-201", "2", 1, 2 },
        { fx::kLecturerClashOther, "2024/2025", "1", "D", "D0111", "-", "2024", "A", "2024", "MT201", 3, "1003", nullptr, nullptr, "D-202", "2", 2, 4 },
        { fx::kGroupClashClass, "2024/2025", "1", "D", "D0111", fx::kConcentrationA, "2023", "A", "2024", "MT202", 3, "1004", nullptr, nullptr, "D-201", "3", 1, 3 },
        { fx::kGroupClashOther, "2024/2025", "1", "D", "D0111", fx::kConcentrationA, "2023", "A", "2024", "MT301", 3, "1006", nullptr, nullptr, "D-202", "3", 2, 4 },
        { fx::kOuterClass, "2024/2025", "1", "D", "D0101", "-", "2023", "B", "2024", "MT303", 4, "1004", nullptr, nullptr, fx::kContainRoom, "4", 1, 4 },
        { fx::kInnerClass, "2024/2025", "1", "D", "D0111", "-", "2024", "A", "2024", "MT302", 2, "1006", nullptr, nullptr, fx::kContainRoom, "4", 2, 3 },
        { fx::kSharedClass, "2024/2025", "1", "D", "D0101", "-", "2024", "C", "2024", "MT101", 3, "1005", nullptr, nullptr, fx::kSharedRoom, "5", 1, 3 },
        { fx::kGeneralCourseClass, "2024/2025", "1", "D", "D0101", "-", "2024", "A", "2024", "ZOB103", 2, "1002", nullptr, nullptr, "D-201", "5", 5, 6 },
        { fx::kNotGeneralClass, "2024/2025", "1", "D", "D0101", "-", "2021", "A", "2018", "ZOB103", 2, "1003", nullptr, nullptr, "D-202", "5", 5, 6 },
        { fx::kChosenClass, "2024/2025", "1", "D", "D0111", "-", "2024", "B", "2024", "MT101", 3, "1001", nullptr, nullptr, "D-202", "1", 5, 7 },
        { fx::kEnrolledClass, "2024/2025", "1", "D", "D0101", "-", "2024", "A", "2024", "MT102", 2, "1001", nullptr, nullptr, "D-201", "2", 5, 6 },
        { fx::kThirdSlotClass, "2024/2025", "1", "G", "G0101", "-", "2024", "A", "2024", "SD101", 3, "2001", "2002", fx::kThirdSlotLecturer, fx::kRegionalRoom, "3", 5, 7 },
        { "2410000015", "2024/2025", "1", "P", "P0101", "-", "2024", "A", "2024", "PS601", 3, "3001", nullptr, nullptr, "P-301", "1", 1, 3 },
        { "2410000016", "2024/2025", "1", "P", "P0101", "-", "2024", "B", "2024", "PS602", 3, "3001", nullptr, nullptr, "P-301", "2", 1, 3 },
        { "2410000017", "2024/2025", "1", "P", "P0201", "-", "2024", "A", "2024", "PS602", 3, "3001", nullptr, nullptr, "P-302", "3", 1, 3 },
        { "2410000018", "2024/2025", "1", "P", "P0101", "-", "2024", "A", "2024", "PS603", 2, "3002", nullptr, nullptr, "P-301", "1", 5, 6 },
        { "2410000019", "2024/2025", "1", "P", "P0201", "-", "2024", "A", "2024", "PS604", 2, "3002", nullptr, nullptr, "P-302", "2", 1, 2 },
        { "2410000020", "2024/2025", "1", "P", "P0301", "-", "2024", "A", "2024", "PS601", 3, "3002", nullptr, nullptr, "P-301", "3", 1, 3 },
        { "2410000021", "2024/2025", "1", "P", "P0301", "-", "2024", "A", "2024", "PS602", 3, "3002", "3003", nullptr, "P-302", "4", 1, 3 },
        { "2410000022", "2024/2025", "1", "G", "G0201", "-", "2024", "A", "2024", "SD102", 2, "2002", nullptr, nullptr, "G.1-02", "1", 1, 2 },
        { "2410000023", "2024/2025", "1", "D", "D0201", "-", "2024", "B", "2024", "FI201", 3, "1006", nullptr, nullptr, "D-202", "1", 1, 3 },
        { fx::kLateClass, "2024/2025", "1", "D", "D0201", "-", "2022", "A", "2018", "FI201", 3, "1002", nullptr, nullptr, "D-202", "4", 9, 11 },
        { fx::kSaturdayClass, "2024/2025", "1", "D", "D0101", "-", "2023", "A", "2024", "MT201", 3, "1003", nullptr, nullptr, "D-201", "6", 1, 3 },
        { "2410000026", "2024/2025", "1", "D", "D0111", fx::kConcentrationB, "2023", "A", "2024", "MT301", 3, "1005", "1004", nullptr, "D-201", "4", 5, 7 },
        { fx::kOlderTermClass, "2022/2023", "2", "D", "D0101", "-", "2021", "A", "2018", "MT101", 3, "1001", nullptr, nullptr, fx::kRoom, "1", 1, 3 },
        { fx::kPreviousYearClass, "2023/2024", "1", "D", "D0101", "-", "2023", "A", "2018", "MT102", 2, "1001", nullptr, nullptr, fx::kRoom, "1", 1, 2 },
        { "2320000001", "2023/2024", "2", "D", "D0101", "-", "2023", "A", "2018", "MT101", 3, "1005", nullptr, nullptr, "D-201", "2", 1, 3 },
        { "2330000001", "2023/2024", "3", "G", "G0101", "-", "2022", "A", "2018", "SD101", 3, "2001", nullptr, nullptr, fx::kRegionalRoom, "2", 1, 3 },
        { "2420000001", "2024/2025", "2", "D", "D0101", "-", "2024", "A", "2024", "MT102", 2, "1001", nullptr, nullptr, fx::kRoom, "1", 1, 2 },
    };
    // clang-format on
    for (const K &k : classes) {
        // Each literal row becomes one ClassRow; failures are not checked per row but collected by
        // the writer and read through writer.ok() at the end.
        ClassRow row;
        row.kodeKls = k.code;
        row.thnAjar = k.term;
        row.smtAjar = k.smt;
        row.kodeFak = k.faculty;
        row.kodePst = k.programme;
        row.kodePstk = k.konsentrasi;
        row.tahunMsk = k.intake;
        row.namaKelas = k.name;
        row.thnKur = k.curriculum;
        row.kodeMk = k.course;
        row.jmlJam = k.credits;
        row.dsn[0] = k.d1;
        // A null pointer cannot be passed to QString::fromLatin1 here as a course of intent, so
        // missing second and third lecturers are stored as empty strings.
        row.dsn[1] = k.d2 ? QString::fromLatin1(k.d2) : QString();
        row.dsn[2] = k.d3 ? QString::fromLatin1(k.d3) : QString();
        row.ruang = k.room;
        row.hari = k.day;
        row.jam1 = k.from;
        row.jam2 = k.to;
        // Every class gets 40 planned seats, no counted students, group code R and one fixed
        // creation timestamp, unless a case below changes them.
        row.jmlPes = 40;
        row.jmlMhs = 0;
        row.kodeKel = QStringLiteral("R");
        row.buatTgl = QStringLiteral("2024-07-15 09:00:00");
        // kSharedClass belongs to D0101 but is marked for all faculties and is linked below to
        // D0111 and D0201 through KELASPST.
        if (row.kodeKls == QLatin1String(fx::kSharedClass)) {
            row.semuaFak = 1;
            row.ket = QStringLiteral("Gabungan D0111 dan D0201");
        }
        if (row.kodeKls == QLatin1String("2410000023")) {
            row.kelasTipe = QStringLiteral("Internasional");
            row.kodeKel = QStringLiteral("I");
        }
        writer.write(row);
    }
    // The KELASPST rows are written after the loop; the result needs both the class writer and
    // this insert to have succeeded.
    shared.row(fx::kSharedClass, "D0111");
    shared.row(fx::kSharedClass, "D0201");
    return writer.ok() && b.check(shared);
}

bool writeStudents(DemoBuild &b)
{
    BulkInsert students(b.db,
        "INSERT INTO SM01_STUDENT (STUDENTID, STUDENTNAME, ADMISSIONYEAR,"
        " CURRENTPROGRAM) VALUES (?, ?, ?, ?)");
    // Academic year and semester are fixed in the statements, so every enrolment and choice
    // belongs to 2024/2025 semester 1.
    BulkInsert enrolments(b.db,
        "INSERT INTO SM06_STUDENT_COURSE (STUDENTID, ACADYEAR, [LEVEL], COURSE,"
        " PROGRAM, TEACHERNUMBER, KODEKLS) VALUES (?, '2024/2025', '1', ?, ?, ?, ?)");
    BulkInsert choices(b.db,
        "INSERT INTO MAHASISWAMK (THNAJAR, SMTAJAR, NIM, KODEMK, NAMAKLS)"
        " VALUES ('2024/2025', '1', ?, ?, ?)");
    struct S
    {
        const char *id, *name, *intake, *programme, *course, *teacher, *klass;
    };
    // Rows with null teacher and class are enrolments without a class. 2401005 is enrolled in
    // kPreviousYearClass, a 2023/2024 class, although the enrolment row itself is for 2024/2025.
    const S rows[] = {
        { "2401001", "Ahmad Fauzan", "2024", "D0101", "MT102", "1001", fx::kEnrolledClass },
        { "2401002", "Nurul Azizah", "2024", "D0101", "MT102", "1001", fx::kEnrolledClass },
        { "2401003", "Rizky Aditya", "2024", "D0101", "MT102", nullptr, nullptr },
        { "2401004", "Putri Ayuningtyas", "2024", "D0101", "MT102", nullptr, nullptr },
        { "2401005", "Galih Pamungkas", "2024", "D0101", "MT102", "1001", fx::kPreviousYearClass },
        { "2419001", "Dimas Aryasatya", "2024", "D0191", "MT102", nullptr, nullptr },
        { "2402001", "Anisa Khoirunnisa", "2024", "D0201", "MT102", nullptr, nullptr },
        { "2411001", "Fikri Hidayatullah", "2024", "D0111", "MT101", nullptr, nullptr },
        { "2411002", "Salsabila Nuraini", "2024", "D0111", "MT101", nullptr, nullptr },
        { "2411003", "Yoga Pradipta", "2024", "D0111", "MT101", nullptr, nullptr },
    };
    for (const S &s : rows) {
        students.row(s.id, s.name, s.intake, s.programme);
        enrolments.row(s.id, s.course, s.programme, s.teacher, s.klass);
        // The course is a C string, so it is wrapped in QByteArray to compare text rather than
        // pointer addresses. Only the three D0111 students taking MT101 get a choice row, all for
        // kChosenClass, which is D0111's class B of MT101.
        if (QByteArray(s.course) == "MT101") choices.row(s.id, s.course, fx::kChosenClass);
    }
    return b.check(students) && b.check(enrolments) && b.check(choices);
}

} // namespace

bool buildSmallInstitution(DemoBuild &b)
{
    // The curriculum years passed here match kCurricula of the full model. The writers run in this
    // order, so rows written later, such as classes and students, come after the faculties,
    // programmes, rooms and lecturers they name; writeSettings opens kOpenTerm.
    const bool ok = writeCommonTables(b,
                        { QStringLiteral("2013"), QStringLiteral("2018"), QStringLiteral("2024") })
        && writeFaculties(b) && writeProgrammes(b) && writeTerms(b) && writeSmallFixtureCourses(b)
        && writeLecturers(b) && writeRooms(b) && writeClasses(b) && writeStudents(b)
        && writeSettings(b, QString::fromLatin1(fx::kOpenTerm));
    if (!ok) return false;
    // Progress is reported at 80 once all institution data is written; users are written last and
    // decide the final result.
    b.report(80);
    return writeUsers(b);
}

} // namespace kidora::demo
