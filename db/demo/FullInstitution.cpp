/*
 * Writes the full institution's reference rows and records them in a FullModel for later steps;
 * buildFullInstitution runs the common tables, this reference data, the classes, the settings and
 * the users in that order and stops at the first false. planProgrammes runs first because the
 * programme, course, room and lecturer writers walk m.programmes, and writeTerms sets
 * m.currentTerm, which the settings step reads. Each writer draws from its own b.random.fork, and
 * since fork consumes one number of the parent, the order of these calls is part of what keeps a
 * seed repeatable. b.check on each BulkInsert keeps the first failure in b.error.
 */
#include "db/demo/DemoBuild.h"
#include "db/demo/DemoCatalog.h"
#include "db/demo/DemoParts.h"
#include "db/demo/FullModel.h"

#include <QSet>

// Reference rows of the full demo institution: faculties, programmes and
// concentrations, terms and the academic calendar, courses and curricula,
// rooms (room lists 2008 and 2023) and lecturers.

namespace kidora::demo {

namespace {

// Scale of the full institution: kRooms2023 rows go to room list 2023 and kRooms2008 rows to room
// list 2008.
constexpr int kLecturerCount = 2000;
constexpr int kRooms2023 = 400;
constexpr int kRooms2008 = 170;
// The first kRoomsInBothLists rooms of list 2008 reuse codes of list 2023; the remaining 70 get
// codes of their own.
constexpr int kRoomsInBothLists = 100;

bool writeFaculties(DemoBuild &b)
{
    // One ZOB_FAK row per catalog faculty, in catalog order, with URUTFAK counting from 1; the
    // signatory name and NIP are drawn from the forked generator.
    BulkInsert ins(b.db,
        "INSERT INTO ZOB_FAK (FAK, NAMAFAK3, NAMAFAK4, URUTFAK, NAMAPD1, NIPPD1)"
        " VALUES (?, ?, ?, ?, ?, ?)");
    DemoRandom random = b.random.fork(1);
    int order = 1;
    for (const FacultyDef &f : facultyCatalog()) {
        const QString signatory = lecturerName(random, f.degree);
        const QString staff = staffNumber(random);
        ins.row(f.code, f.shortName, f.longName, order++, signatory, staff);
    }
    return b.check(ins);
}

// Programme codes: faculty letter, a two-digit subject number and a variant
// (0 education S1/S2, 1 other S1, 2 D3, 3 S3) make the four-character
// KODEPSTBB; KODEPST adds "1". So "Pendidikan Matematika" is D0101 (group
// D010) and "Matematika" D0111 (group D011).
void planProgrammes(DemoBuild &b, FullModel &m)
{
    DemoRandom random = b.random.fork(2);
    // Subjects are numbered per faculty in order of first appearance, from 1, so one subject in
    // two faculties is numbered independently in each.
    QHash<QString, QHash<QString, int>> subjectNumbers; // faculty -> subject -> number
    QSet<QString> stems;
    for (const ProgrammeDef &def : programmeCatalog()) {
        FullProgramme p;
        p.faculty = QString::fromLatin1(def.faculty);
        p.name = QString::fromLatin1(def.name);
        p.level = QString::fromLatin1(def.level);
        const QString subject = subjectOf(p.name);
        auto &numbers = subjectNumbers[p.faculty];
        if (!numbers.contains(subject)) numbers.insert(subject, numbers.size() + 1);
        int variant = p.level == QLatin1String("D3")         ? 2
            : p.level == QLatin1String("S3")                 ? 3
            : p.name.startsWith(QLatin1String("Pendidikan")) ? 0
                                                             : 1;
        QString stem;
        // When the stem is already taken, the variant digit steps on until a free stem turns up:
        // D010 taken tries D011, then D012.
        do {
            stem = p.faculty
                + QStringLiteral("%1").arg(numbers.value(subject), 2, 10, QLatin1Char('0'))
                + QString::number(variant++ % 10);
        } while (stems.contains(stem));
        stems.insert(stem);
        p.stem = stem;
        p.code = stem + QLatin1Char('1');
        // The draw order per programme is fixed (founding year, parallel count, then the
        // concentration chance for S1 only); changing it shifts every later programme of the seed.
        // Four in five programmes get 2000 as founding year, the rest a year from 2010 to 2020.
        p.founded = random.percent(80) ? 2000 : random.between(2010, 2020);
        // S1 gets 2 to 4, one more for "Pendidikan Guru" programmes; S3 gets 1 to 2; every other
        // level 1 to 3.
        if (p.level == QLatin1String("S1"))
            p.parallel = random.between(2, 4)
                + (p.name.startsWith(QLatin1String("Pendidikan Guru")) ? 1 : 0);
        else if (p.level == QLatin1String("S3"))
            p.parallel = random.between(1, 2);
        else
            p.parallel = random.between(1, 3);
        // One S1 programme in five gets two concentrations, its code plus "A" and "B", as in
        // D0111A and D0111B.
        if (p.level == QLatin1String("S1") && random.percent(20))
            p.concentrations << p.code + QLatin1Char('A') << p.code + QLatin1Char('B');
        m.programmes.push_back(p);
    }
}

bool writeProgrammes(DemoBuild &b, FullModel &m)
{
    BulkInsert ins(b.db,
        "INSERT INTO ZOB_FJP (KODEPST, KODEPST1, KODEPSTB, KODEPSTBB, NAMAPST,"
        " JENJANG, FAK, BARU, KODERAGAM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    BulkInsert kons(b.db, "INSERT INTO ZOB_PST2 (KODEPST2, KODEPST, NAMAKONS) VALUES (?, ?, ?)");
    for (const FullProgramme &p : m.programmes) {
        // KODEPST, KODEPST1 and KODEPSTB all repeat the programme code, so each generated
        // programme maps to itself; all are current (BARU 1) and of programme kind 1.
        // Concentration A is named subject plus " Murni", B subject plus " Terapan".
        ins.row(p.code, p.code, p.code, p.stem, p.name, p.level, p.faculty, 1, 1);
        const QString subject = subjectOf(p.name);
        for (int i = 0; i < p.concentrations.size(); ++i)
            kons.row(p.concentrations[i], p.code,
                subject + (i == 0 ? QStringLiteral(" Murni") : QStringLiteral(" Terapan")));
    }
    // A closed programme whose students now belong to D0101 (KODEPSTB).
    ins.row("D0191", "D0191", "D0101", "D019", "Pendidikan Matematika Terapan", "S1", "D", 0, 1);
    // An evening-class variant of a programme (programme kind 2).
    ins.row(
        "L0102", "L0102", "L0101", "L010", "Pendidikan Ekonomi (Kelas Khusus)", "S1", "L", 1, 2);
    // The two fixed rows above are not in m.programmes, so the course, room and lecturer steps of
    // this file give them nothing.
    return b.check(ins) && b.check(kons);
}

// Terms from 2009/2010 to the current academic year, each with a short term.
// Odd semester August to January, even semester February to June, short term
// July: every day of the year lies in exactly one calendar row.
bool writeTerms(DemoBuild &b, FullModel &m)
{
    const QDate today = b.today;
    // Academic years start in August: on 2025-03-10 currentYear is 2024, terms run up to
    // 2024/2025, and the current term is 2024/2025 semester 2 (2025-02-01 to 2025-06-30). Today's
    // term always falls in currentYear, so the loop always sets m.currentTerm.
    const int currentYear = today.month() >= 8 ? today.year() : today.year() - 1;
    BulkInsert terms(b.db, "INSERT INTO ZOB_THNSMT (THNAJAR, SMTAJAR) VALUES (?, ?)");
    BulkInsert dates(b.db,
        "INSERT INTO SM69_ACADYEARDATES (ACADYEAR, SEMESTER, STARTDATE, ENDDATE)"
        " VALUES (?, ?, ?, ?)");
    for (int year = 2009; year <= currentYear; ++year) {
        for (int semester = 1; semester <= 3; ++semester) {
            FullTerm t;
            t.year = year;
            t.semester = semester;
            t.thnAjar = academicYear(year);
            t.smtAjar = QString::number(semester);
            t.start = semester == 1 ? QDate(year, 8, 1)
                : semester == 2     ? QDate(year + 1, 2, 1)
                                    : QDate(year + 1, 7, 1);
            t.end = semester == 1 ? QDate(year + 1, 1, 31)
                : semester == 2   ? QDate(year + 1, 6, 30)
                                  : QDate(year + 1, 7, 31);
            terms.row(t.thnAjar, t.smtAjar);
            dates.row(t.thnAjar, t.smtAjar, dateTimeText(t.start), dateTimeText(t.end, true));
            if (t.start <= today && today <= t.end) m.currentTerm = int(m.terms.size());
            m.terms.push_back(t);
        }
    }
    // Short terms are skipped: if the current term is 2024/2025-1, the one before is 2023/2024-3,
    // so the index moves on to 2023/2024-2. It stops at index 0 whatever that term is.
    m.previousFullTerm = m.currentTerm - 1;
    while (m.previousFullTerm > 0 && m.terms[m.previousFullTerm].semester == 3)
        --m.previousFullTerm;
    return b.check(terms) && b.check(dates);
}

// Credits: 40% get 2, 50% get 3, 10% get 4.
int drawCredits(DemoRandom &random)
{
    const int r = random.below(100);
    return r < 40 ? 2 : r < 90 ? 3 : 4;
}

bool writeCourses(DemoBuild &b, FullModel &m)
{
    DemoRandom random = b.random.fork(3);
    BulkInsert course(b.db,
        "INSERT INTO SM17_COURSE (COURSECODE, THNKUR, COURSENAME, CREDITHOURS,"
        " SKSTM, SKSPR, UMUM, KIDOLBH1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    BulkInsert plan(b.db,
        "INSERT INTO SM18_PROGRAMCOURSES (PROGRAM, COURSECODE, THNKUR, KELOMPOK,"
        " SEMESTER, SMT, PENGALI) VALUES (?, ?, ?, ?, ?, ?, 1)");
    // Each general course gets a row in every curriculum; at index 2 of kCurricula all are general
    // (UMUM 1), elsewhere only those with generalIn2018. None has practical credits, and all have
    // KIDOLBH1 1.
    for (int c = 0; c < kCurriculumCount; ++c) {
        const QString curriculum = QString::fromLatin1(kCurricula[c]);
        for (const GeneralCourse &g : kGeneralCourses) {
            const bool general = c == 2 || g.generalIn2018;
            course.row(g.code, curriculum, g.name, g.credits, g.credits, 0, general ? 1 : 0, 1);
        }
    }
    for (FullProgramme &p : m.programmes) {
        const QString subject = subjectOf(p.name);
        const int semesters = semestersOf(p.level);
        const bool withGeneral = p.level == QLatin1String("S1") || p.level == QLatin1String("D3");
        const bool education = p.name.startsWith(QLatin1String("Pendidikan"));
        for (int c = 0; c < kCurriculumCount; ++c) {
            const QString curriculum = QString::fromLatin1(kCurricula[c]);
            auto &semesterPlan = p.plan[c];
            // Reset per curriculum, so p.plan[c][s - 1] holds exactly the courses planned for
            // semester s of curriculum c, general ones included.
            semesterPlan.assign(semesters, {});
            for (int s = 1; s <= semesters; ++s) {
                // SMT is 1 for odd curriculum semesters and 2 for even ones.
                const QString smt = QString::number(s % 2 ? 1 : 2);
                for (int q = 0; q < coursesIn(p.level, s); ++q) {
                    bool practical = false;
                    const QString name = courseName(subject, p.level, s, q, &practical);
                    FullCourse fc;
                    // Stem, semester digit and a two-digit sequence from 1: the second course of
                    // semester 3 of D010 is D010302. The same codes recur in every curriculum,
                    // with credits drawn afresh each time.
                    fc.code = p.stem + QString::number(s)
                        + QStringLiteral("%1").arg(q + 1, 2, 10, QLatin1Char('0'));
                    fc.credits = drawCredits(random);
                    // A practical course keeps at least one face-to-face credit: with 2 credits
                    // SKSPR is 1, with 3 or 4 it is 1 or 2. between is drawn only for practical
                    // courses, so the draw count depends on the course names.
                    const int pr = practical ? qMin(fc.credits - 1, random.between(1, 2)) : 0;
                    course.row(fc.code, curriculum, name, fc.credits, fc.credits - pr, pr, 0,
                        random.percent(80) ? 1 : 0);
                    // MKDK for the first course of semesters 1 and 2 in education programmes, MKP
                    // for the second course of the last two semesters, MKK otherwise; MKDK wins
                    // where both would fit.
                    const char *group = (education && s <= 2 && q == 0) ? "MKDK"
                        : (s >= semesters - 1 && q == 1)                ? "MKP"
                                                                        : "MKK";
                    plan.row(p.code, fc.code, curriculum, group, s, smt);
                    semesterPlan[s - 1].push_back(fc);
                }
                // Only S1 and D3 take general courses, and only in semesters 1 and 2; the last
                // digit of a code picks the semester, odd to 1 and even to 2 (ZOB101 in 1, ZOB102
                // in 2).
                if (!withGeneral || s > 2) continue;
                for (const GeneralCourse &g : kGeneralCourses) {
                    const int generalSemester = (QByteArray(g.code).back() - '0') % 2 ? 1 : 2;
                    if (generalSemester != s) continue;
                    plan.row(p.code, g.code, curriculum, "MKU", s, smt);
                    semesterPlan[s - 1].push_back({ QString::fromLatin1(g.code), g.credits, true });
                }
            }
        }
    }
    return b.check(course) && b.check(plan);
}

// Room codes in the forms the campus uses: "01.4B 03" (building.floor+wing
// room), "E2-305", "R L305", "LAB D1-02".
QString roomCode(DemoRandom &random, int facultyIndex, const QString &faculty, bool lab)
{
    // All three numbers are drawn on every call, the wing letter only in form 0, so the form
    // decides how far the generator moves.
    const int building = random.between(1, 3);
    const int floor = random.between(1, 5);
    const int room = random.between(1, 12);
    if (lab)
        return QStringLiteral("LAB %1%2-%3")
            .arg(faculty)
            .arg(building)
            .arg(room, 2, 10, QLatin1Char('0'));
    // The faculty's catalog index modulo 3 picks the form. Form 0 numbers buildings per faculty:
    // index 0 gives 01 to 03, index 3 gives 10 to 12, so index 0, building 1, floor 4, wing B,
    // room 3 is "01.4B 03". Form 2 leaves the building out.
    switch (facultyIndex % 3) {
    case 0:
        return QStringLiteral("%1.%2%3 %4")
            .arg(facultyIndex * 3 + building, 2, 10, QLatin1Char('0'))
            .arg(floor)
            .arg(QChar(u'A' + random.below(3)))
            .arg(room, 2, 10, QLatin1Char('0'));
    case 1:
        return QStringLiteral("%1%2-%3%4")
            .arg(faculty)
            .arg(building)
            .arg(floor)
            .arg(room, 2, 10, QLatin1Char('0'));
    default:
        return QStringLiteral("R %1%2%3")
            .arg(faculty)
            .arg(floor)
            .arg(room, 2, 10, QLatin1Char('0'));
    }
}

bool writeRooms(DemoBuild &b, FullModel &m)
{
    DemoRandom random = b.random.fork(4);
    const auto &faculties = facultyCatalog();
    QHash<QString, int> programmesPerFaculty;
    for (const FullProgramme &p : m.programmes)
        ++programmesPerFaculty[p.faculty];
    BulkInsert ins(b.db,
        "INSERT INTO RUANGAN (KODEFAK, KODERUANG, NAMARUANG, LANTAI, KAPASITAS,"
        " KODEJUR, KODELOKASI, KODEASET, KETERANGAN, SEMUAFAK, TAHUN, AKTIF)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int asset = 1;
    // Writes one RUANGAN row; list 0 is TAHUN 2008, list 1 TAHUN 2023. The asset counter runs on
    // across both lists from AST-00001; shared rooms seat 100 to 200, others 30 to 60.
    auto write = [&](const FullRoom &room, int list, const QString &name,
                     const QString &shortName) {
        const QString floor = QString::number(random.between(1, 5));
        const int seats = room.shared ? random.between(100, 200) : random.between(30, 60);
        const QString building
            = QStringLiteral("Gedung %1 %2").arg(shortName).arg(QChar(u'A' + random.below(3)));
        const QString assetCode = QStringLiteral("AST-%1").arg(asset++, 5, 10, QLatin1Char('0'));
        ins.row(room.faculty, room.code, name, floor, seats, room.faculty, building, assetCode,
            room.active ? QString() : QStringLiteral("Tidak dipakai"), room.shared ? 1 : 0,
            list == 0 ? "2008" : "2023", room.active ? 1 : 0);
    };
    // Room list 2023: each faculty's share by its programmes, one room in
    // twelve shared with every faculty.
    QSet<QString> codes2023;
    int programmesBefore = 0;
    for (int f = 0; f < int(faculties.size()); ++f) {
        const QString faculty = QString::fromLatin1(faculties[f].code);
        const QString shortName = QString::fromLatin1(faculties[f].shortName);
        // Shares rounded on the running total, so the counts add up to the list size.
        const int programmesAfter = programmesBefore + programmesPerFaculty.value(faculty);
        const int total = int(m.programmes.size());
        // Example with 60 programmes, 10 before this faculty and 17 after: (6800 + 30) / 60 = 113
        // minus (4000 + 30) / 60 = 67 gives 46 rooms. The differences telescope, so all faculties
        // together get exactly kRooms2023.
        const int count = (kRooms2023 * programmesAfter + total / 2) / total
            - (kRooms2023 * programmesBefore + total / 2) / total;
        programmesBefore = programmesAfter;
        for (int i = 0; i < count; ++i) {
            FullRoom room;
            room.faculty = faculty;
            const bool lab = random.percent(10);
            // One room in ten is a lab; only non-labs can be shared (8% of them), and 3% of rooms
            // are inactive.
            room.shared = !lab && random.percent(8);
            room.active = !random.percent(3);
            // Shared codes carry the running index and so differ within a faculty; other codes are
            // drawn again until no room of list 2023 has them.
            do {
                room.code = room.shared ? QStringLiteral("AULA %1-%2").arg(faculty).arg(i + 1)
                                        : roomCode(random, f, faculty, lab);
            } while (codes2023.contains(room.code));
            codes2023.insert(room.code);
            // A lab's name drops the "LAB " prefix of its code.
            const QString name = room.shared
                ? QStringLiteral("Aula %1 %2").arg(shortName).arg(i + 1)
                : lab ? QStringLiteral("Laboratorium %1").arg(room.code.mid(4))
                      : QStringLiteral("Ruang Kuliah %1").arg(room.code);
            write(room, 1, name, shortName);
            m.rooms[1].push_back(room);
        }
    }
    // Room list 2008: older names for some of the same codes, and rooms that
    // are gone since.
    QSet<QString> codes2008;
    for (int i = 0; i < kRooms2008; ++i) {
        FullRoom room;
        // These entries copy a random list-2023 room, made active in list 2008 whatever its 2023
        // state; a code already used in list 2008 is retried by stepping the counter back.
        if (i < kRoomsInBothLists) {
            room = m.rooms[1][size_t(random.below(int(m.rooms[1].size())))];
            room.active = true;
        } else {
            const int f = random.below(int(faculties.size()));
            room.faculty = QString::fromLatin1(faculties[f].code);
            // Here i runs from kRoomsInBothLists up, so these codes are the faculty letter, a dash
            // and 200 to 269, and never repeat.
            room.code = QStringLiteral("%1-%2").arg(room.faculty).arg(100 + i);
            room.shared = false;
        }
        if (codes2008.contains(room.code)) {
            --i;
            continue;
        }
        codes2008.insert(room.code);
        write(room, 0, QStringLiteral("Ruang %1 (gedung lama)").arg(room.code),
            QStringLiteral("Lama"));
        m.rooms[0].push_back(room);
    }
    return b.check(ins);
}

bool writeLecturers(DemoBuild &b, FullModel &m)
{
    DemoRandom random = b.random.fork(5);
    BulkInsert ins(b.db,
        "INSERT INTO SM31_TEACHER (TEACHERNUMBER, TEACHERNAME, FACULTY, [STATUS],"
        " KIDOLBH1, KIDOLBH1KET) VALUES (?, ?, ?, ?, ?, ?)");
    QHash<QString, const char *> degrees;
    for (const FacultyDef &f : facultyCatalog())
        degrees.insert(QString::fromLatin1(f.code), f.degree);
    // Lecturers go round the programmes, so each programme has a pool of
    // about seventeen.
    for (int i = 0; i < kLecturerCount; ++i) {
        // Round-robin: lecturer i belongs to programme i modulo the programme count and takes its
        // faculty; numbers run from 10001 to 12000.
        FullProgramme &home = m.programmes[size_t(i) % m.programmes.size()];
        FullLecturer l;
        l.number = QString::number(10001 + i);
        l.faculty = home.faculty;
        l.active = !random.percent(4);
        const bool team = random.percent(8);
        // A faculty missing from the catalog falls back to "M.Pd."; 4% of lecturers are inactive
        // ([STATUS] N) and 8% teach in a team (KIDOLBH1 1 with a note).
        ins.row(l.number, lecturerName(random, degrees.value(l.faculty, "M.Pd.")), l.faculty,
            l.active ? "A" : "N", team ? 1 : 0,
            team ? QStringLiteral("Mengajar dalam tim") : QString());
        // Only active lecturers join the home programme's pool, as indexes into m.lecturers;
        // inactive ones are still kept in m.lecturers.
        if (l.active) home.lecturers.push_back(int(m.lecturers.size()));
        m.lecturers.push_back(l);
    }
    return b.check(ins);
}

} // namespace

bool writeFullReference(DemoBuild &b, FullModel &m)
{
    // planProgrammes writes nothing and returns nothing; the chain below stops at the first writer
    // that fails.
    planProgrammes(b, m);
    return writeFaculties(b) && writeProgrammes(b, m) && writeTerms(b, m) && writeCourses(b, m)
        && writeRooms(b, m) && writeLecturers(b, m);
}

bool buildFullInstitution(DemoBuild &b)
{
    FullModel model;
    QStringList curricula;
    for (const char *c : kCurricula)
        curricula << QString::fromLatin1(c);
    // The curricula for the common tables come from the same kCurricula the courses use.
    if (!writeCommonTables(b, curricula) || !writeFullReference(b, model)) return false;
    b.report(10);
    if (!writeFullClasses(b, model)) return false;
    // The open term for the settings is the current term's year followed by its semester: 2024 and
    // "1" give "20241".
    const FullTerm &current = model.terms[size_t(model.currentTerm)];
    return writeSettings(b, QString::number(current.year) + current.smtAjar) && writeUsers(b);
}

} // namespace kidora::demo
