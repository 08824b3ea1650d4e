#include "db/demo/DemoBuild.h"
#include "db/demo/DemoCatalog.h"
#include "db/demo/FullModel.h"
#include "db/demo/TermScheduler.h"

#include <QSet>

#include <cmath>
#include <cstdlib>
#include <map>

// Classes of every term of the full demo institution, and the students with
// their enrolments in the current term.
//
// Each term's student groups (programme, intake year, class name,
// concentration) take the courses of their curriculum semester; every class
// is placed on a free day and period range of its group, its lecturer and a
// room (occupancy grids), so the timetable is clash-free apart from a few
// deliberate clashes in the current term. The current and the previous
// regular term have the full size; older terms are smaller.

namespace kidora::demo {

namespace {

constexpr int kStudentCount = 40000;
constexpr int kShortTermClasses = 250;
// Students of the current term placed, besides their own group's classes, in
// a repeated course whose class meets at the time of one of their own.
constexpr int kPlantedStudentClashes = 40;

double termScale(const FullModel &m, int termIndex)
{
    const FullTerm &t = m.terms[size_t(termIndex)];
    if (termIndex == m.currentTerm || termIndex == m.previousFullTerm) return 1.0;
    if (t.year >= 2023) return 0.85;
    return 0.3 + 0.1 * (t.year - 2009) / 13.0;
}

// The student groups of a regular term: every cohort of every programme in
// its curriculum semester of the term. Terms before 2023/2024 keep about
// half of the cohorts (the demo needs their classes to exist, not to be many).
std::vector<Section> planSections(
    DemoRandom &random, const FullModel &m, const FullTerm &t, double scale)
{
    std::vector<Section> sections;
    for (int p = 0; p < int(m.programmes.size()); ++p) {
        const FullProgramme &programme = m.programmes[size_t(p)];
        for (int k = t.semester; k <= programme.semesters(); k += 2) {
            const int intake = t.year - (k - t.semester) / 2;
            if (intake < programme.founded || (t.year < 2023 && !random.percent(45))) continue;
            int parallel = programme.parallel + (intake % 3 == 0 ? 1 : 0) - (k >= 7 ? 1 : 0);
            parallel = qMax(1, int(std::lround(parallel * scale)));
            for (int c = 0; c < parallel; ++c) {
                Section s;
                s.programme = p;
                s.intake = intake;
                s.semester = k;
                s.curriculum = curriculumOfIntake(intake);
                s.name = QString(QChar(u'A' + c));
                s.konsentrasi = (!programme.concentrations.isEmpty() && k >= 5)
                    ? programme.concentrations[c % programme.concentrations.size()]
                    : QStringLiteral("-");
                sections.push_back(s);
            }
        }
    }
    return sections;
}

// Section sizes drawn between 25 and 45 and then scaled so that the current
// term's groups hold exactly kStudentCount students.
void sizeSections(DemoRandom &random, std::vector<Section> &sections, int total)
{
    std::vector<int> weights(sections.size());
    qint64 sum = 0;
    for (size_t i = 0; i < sections.size(); ++i)
        sum += (weights[i] = random.between(25, 45));
    if (total <= 0) {
        for (size_t i = 0; i < sections.size(); ++i)
            sections[i].size = weights[i];
        return;
    }
    qint64 running = 0;
    int given = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
        running += weights[i];
        const int upTo = int(running * total / sum);
        sections[i].size = upTo - given;
        given = upTo;
    }
}

// One course of a faculty D cohort of curriculum 2024 taught in three or more
// parallel classes keeps every enrolment without a class (the cohort nearest
// to 120 students), so that splitting a course into classes and merging them
// can be tried on the "Peserta" page. Marks the classes of that course.
std::vector<bool> placementShowcase(const FullModel &m, const std::vector<Section> &sections,
    const std::vector<PlacedClass> &classes)
{
    std::map<std::pair<int, int>, std::pair<int, int>> cohorts; // -> sections, students
    for (const Section &s : sections) {
        auto &c = cohorts[{ s.programme, s.intake }];
        ++c.first;
        c.second += s.size;
    }
    std::pair<int, int> best { -1, 0 };
    int bestDistance = 0;
    for (const auto &[key, cohort] : cohorts) {
        const FullProgramme &p = m.programmes[size_t(key.first)];
        if (p.faculty != QLatin1String("D") || cohort.first < 3
            || curriculumOfIntake(key.second) != kCurriculumCount - 1)
            continue;
        const int distance = std::abs(cohort.second - 120);
        if (best.first < 0 || distance < bestDistance) {
            best = key;
            bestDistance = distance;
        }
    }
    std::vector<bool> marked(classes.size(), false);
    QString course;
    for (size_t i = 0; i < classes.size(); ++i) {
        const PlacedClass &c = classes[i];
        if (c.section < 0) continue;
        const Section &s = sections[size_t(c.section)];
        if (s.programme != best.first || s.intake != best.second) continue;
        if (course.isEmpty()) course = c.course;
        marked[i] = c.course == course;
    }
    return marked;
}

// A student of the current term and the classes he was placed in.
struct PlacedStudent
{
    QString id;
    int section = 0;
    std::vector<int> classes;
};

bool overlap(const PlacedClass &a, const PlacedClass &b)
{
    return a.day == b.day && a.first <= b.first + b.length - 1 && b.first <= a.first + a.length - 1;
}

// A student repeating a course of another group of his programme, placed in
// its class although it meets when one of his own classes does: the student
// conflicts the clash list shows.
void plantStudentClashes(DemoRandom &random, const FullModel &m, const FullTerm &t,
    const std::vector<Section> &sections, const std::vector<PlacedClass> &classes,
    const std::vector<std::vector<int>> &classesOfSection,
    const std::vector<PlacedStudent> &students, BulkInsert &enrolments)
{
    std::map<int, std::vector<int>> classesOfProgramme;
    for (int i = 0; i < int(classes.size()); ++i)
        if (classes[size_t(i)].section >= 0)
            classesOfProgramme[classes[size_t(i)].programme].push_back(i);
    QSet<QString> repeated;
    int planted = 0;
    for (int attempt = 0; attempt < 20000 && planted < kPlantedStudentClashes; ++attempt) {
        const PlacedStudent &student = students[size_t(random.below(int(students.size())))];
        const Section &own = sections[size_t(student.section)];
        const std::vector<int> &candidates = classesOfProgramme[own.programme];
        if (student.classes.empty() || candidates.empty()) continue;
        const PlacedClass &other
            = classes[size_t(candidates[size_t(random.below(int(candidates.size())))])];
        if (other.section == student.section) continue;
        bool takesCourse = false;
        for (int c : classesOfSection[size_t(student.section)])
            takesCourse = takesCourse || classes[size_t(c)].course == other.course;
        bool meets = false;
        for (int c : student.classes)
            meets = meets || overlap(classes[size_t(c)], other);
        if (takesCourse || !meets || repeated.contains(student.id + other.course)) continue;
        repeated.insert(student.id + other.course);
        enrolments.row(student.id, t.thnAjar, t.smtAjar, other.course,
            m.programmes[size_t(own.programme)].code, other.lecturer, other.code);
        ++planted;
    }
}

bool writeStudents(DemoBuild &b, const FullModel &m, const FullTerm &t,
    const std::vector<Section> &sections, const std::vector<PlacedClass> &classes)
{
    DemoRandom random = b.random.fork(7);
    BulkInsert students(b.db,
        "INSERT INTO SM01_STUDENT (STUDENTID, STUDENTNAME, ADMISSIONYEAR,"
        " CURRENTPROGRAM) VALUES (?, ?, ?, ?)");
    BulkInsert enrolments(b.db,
        "INSERT INTO SM06_STUDENT_COURSE (STUDENTID, ACADYEAR, [LEVEL],"
        " COURSE, PROGRAM, TEACHERNUMBER, KODEKLS) VALUES (?, ?, ?, ?, ?, ?, ?)");
    BulkInsert choices(b.db,
        "INSERT INTO MAHASISWAMK (THNAJAR, SMTAJAR, NIM, KODEMK, NAMAKLS)"
        " VALUES (?, ?, ?, ?, ?)");
    std::vector<std::vector<int>> classesOfSection(sections.size());
    for (int i = 0; i < int(classes.size()); ++i)
        if (classes[size_t(i)].section >= 0)
            classesOfSection[size_t(classes[size_t(i)].section)].push_back(i);
    const std::vector<bool> showcase = placementShowcase(m, sections, classes);
    std::vector<PlacedStudent> placedStudents;
    placedStudents.reserve(size_t(kStudentCount));
    QHash<int, int> serialOfIntake;
    for (size_t s = 0; s < sections.size(); ++s) {
        const Section &section = sections[s];
        const FullProgramme &programme = m.programmes[size_t(section.programme)];
        for (int n = 0; n < section.size; ++n) {
            const int serial = ++serialOfIntake[section.intake];
            const QString id = QStringLiteral("%1%2")
                                   .arg(section.intake % 100, 2, 10, QLatin1Char('0'))
                                   .arg(serial, 5, 10, QLatin1Char('0'));
            students.row(id, personName(random), QString::number(section.intake), programme.code);
            PlacedStudent placed { id, int(s), {} };
            for (int c : classesOfSection[s]) {
                const PlacedClass &klass = classes[size_t(c)];
                // Drawn for every class alike, so the showcase changes no other row.
                const bool drawn = random.percent(75);
                const bool inClass = drawn && !showcase[size_t(c)];
                enrolments.row(id, t.thnAjar, t.smtAjar, klass.course, programme.code,
                    klass.lecturer, inClass ? klass.code : QString());
                if (inClass) placed.classes.push_back(c);
                if (drawn && random.percent(10))
                    choices.row(t.thnAjar, t.smtAjar, id, klass.course, klass.code);
            }
            placedStudents.push_back(std::move(placed));
        }
        if (!b.check(enrolments)) return false;
    }
    DemoRandom repeats = b.random.fork(8);
    plantStudentClashes(
        repeats, m, t, sections, classes, classesOfSection, placedStudents, enrolments);
    return b.check(students) && b.check(enrolments) && b.check(choices);
}

// A few repeat classes of a short term (semester 3).
std::vector<Section> planShortTerm(DemoRandom &random, const FullModel &m, const FullTerm &t)
{
    std::vector<Section> sections;
    const int groups = kShortTermClasses / 2;
    for (int i = 0; i < groups; ++i) {
        Section s;
        s.programme = random.below(int(m.programmes.size()));
        const FullProgramme &programme = m.programmes[size_t(s.programme)];
        s.semester = random.between(1, qMin(6, programme.semesters()));
        s.intake = t.year - (s.semester - 1) / 2;
        s.curriculum = curriculumOfIntake(s.intake);
        s.name = QStringLiteral("SP%1").arg(i % 3 + 1);
        s.konsentrasi = QStringLiteral("-");
        s.size = random.between(10, 30);
        s.courseLimit = 2;
        sections.push_back(s);
    }
    return sections;
}

} // namespace

bool writeFullClasses(DemoBuild &b, FullModel &m)
{
    ClassWriter writer(b);
    for (int ti = 0; ti <= m.currentTerm; ++ti) {
        const FullTerm &t = m.terms[size_t(ti)];
        DemoRandom random = b.random.fork(1000 + quint64(ti));
        const bool current = ti == m.currentTerm;
        std::vector<Section> sections = t.semester == 3
            ? planShortTerm(random, m, t)
            : planSections(random, m, t, termScale(m, ti));
        if (t.semester != 3) sizeSections(random, sections, current ? kStudentCount : 0);
        TermScheduler scheduler(b, m, writer, t, random);
        for (int s = 0; s < int(sections.size()); ++s)
            scheduler.scheduleSection(sections, s);
        if (current) scheduler.addDeliberateClashes(sections);
        if (!writer.ok()) return false;
        if (current) {
            m.plannedClasses = int(scheduler.placed().size());
            b.report(88);
            if (!writeStudents(b, m, t, sections, scheduler.placed())) return false;
        }
        b.report(10 + 78 * (ti + 1) / (m.currentTerm + 1));
    }
    return writer.ok();
}

} // namespace kidora::demo
