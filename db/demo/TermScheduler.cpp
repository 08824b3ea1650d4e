/*
 * Lays out one term's classes on a day, a run of periods and a room, using three occupancy grids
 * for rooms, lecturers and student groups. Each grid cell holds a 16-bit mask of the periods
 * already taken by one entity on one day. scheduleSection chooses a section's courses and a
 * lecturer from a pair kept per programme and course. place then tries random slots followed by a
 * full scan, and write emits the ClassRow, marks the grids and records a PlacedClass.
 * addDeliberateClashes reads those records, so it is meant to run after the sections are
 * scheduled.
 */
#include "db/demo/TermScheduler.h"

#include "db/demo/DemoCatalog.h"

namespace kidora::demo {

namespace {
// Periods run from 1 to 14. Because periodMask shifts by first, bit 0 stays unused and bit 14 is
// the highest bit set. For example, first 13 with length 2 sets bits 13 and 14, which still fits
// in a quint16.
constexpr int kLastPeriod = 14;
// The first half of these tries requires the intended lecturer and a faculty room, and the second
// half relaxes both.
constexpr int kRandomTries = 60;
} // namespace

// Terms from 2023 on use room list 1 and earlier terms use list 0. Inactive rooms are left out of
// every search list. A room whose faculty code is not in the catalogue gets index 0 from
// QHash::value and lands in the first faculty's list.
TermScheduler::TermScheduler(DemoBuild &build, const FullModel &model, ClassWriter &writer,
    const FullTerm &term, DemoRandom &random)
    : build_(build)
    , model_(model)
    , writer_(writer)
    , term_(term)
    , random_(random)
    , list_(term.year >= 2023 ? 1 : 0)
{
    const auto &faculties = facultyCatalog();
    facultyRooms_.resize(faculties.size());
    for (int f = 0; f < int(faculties.size()); ++f)
        facultyIndex_.insert(QString::fromLatin1(faculties[size_t(f)].code), f);
    const auto &rooms = model_.rooms[size_t(list_)];
    for (int r = 0; r < int(rooms.size()); ++r) {
        if (!rooms[size_t(r)].active) continue;
        allRooms_.push_back(r);
        if (rooms[size_t(r)].shared)
            sharedRooms_.push_back(r);
        else
            facultyRooms_[size_t(facultyIndex_.value(rooms[size_t(r)].faculty))].push_back(r);
    }
    // Each entity gets 8 day slots, so a day number from 1 to 6 indexes its slot directly. The
    // groups grid is sized later, in scheduleSection.
    rooms_.ensure(rooms.size());
    lecturers_.ensure(model_.lecturers.size());
}

int TermScheduler::pickDay()
{
    // Mostly Senin to Jumat; Sabtu takes what is left over.
    return random_.percent(92) ? random_.between(1, 5) : 6;
}

// The search starts at a random offset and wraps around, so the order is random but each room is
// tested once. For example, with n=4 and offset 2 the order is 2, 3, 0, 1. The result is -1 for an
// empty list or when no room is free.
int TermScheduler::findRoom(const std::vector<int> &rooms, int day, quint16 mask)
{
    if (rooms.empty()) return -1;
    const int n = int(rooms.size());
    const int offset = random_.below(n);
    for (int i = 0; i < n; ++i) {
        const int room = rooms[size_t((offset + i) % n)];
        if (rooms_.free(room, day, mask)) return room;
    }
    return -1;
}

// allRooms_ repeats the faculty and shared rooms, so the third pass adds only rooms of other
// faculties.
int TermScheduler::findAnyRoom(int faculty, int day, quint16 mask)
{
    int room = findRoom(facultyRooms_[size_t(faculty)], day, mask);
    if (room < 0) room = findRoom(sharedRooms_, day, mask);
    if (room < 0) room = findRoom(allRooms_, day, mask);
    return room;
}

// This uses the same wrap-around rotation over the programme's lecturers, skipping except, and
// returns -1 on an empty pool.
int TermScheduler::freeLecturer(const FullProgramme &programme, int day, quint16 mask, int except)
{
    const auto &pool = programme.lecturers;
    if (pool.empty()) return -1;
    const int n = int(pool.size());
    const int offset = random_.below(n);
    for (int i = 0; i < n; ++i) {
        const int lecturer = pool[size_t((offset + i) % n)];
        if (lecturer != except && lecturers_.free(lecturer, day, mask)) return lecturer;
    }
    return -1;
}

// The section index also serves as its group index in groups_. The 64 spare entries leave room for
// groups added after the sections.
void TermScheduler::scheduleSection(const std::vector<Section> &sections, int index)
{
    const Section &section = sections[size_t(index)];
    groups_.ensure(sections.size() + 64);
    const FullProgramme &programme = model_.programmes[size_t(section.programme)];
    std::vector<FullCourse> courses
        = programme.plan[size_t(section.curriculum)][size_t(section.semester - 1)];
    // With a positive courseLimit, up to that many distinct courses are drawn without replacement.
    // A shorter plan yields fewer courses.
    if (section.courseLimit > 0) {
        std::vector<FullCourse> chosen;
        for (int i = 0; i < section.courseLimit && !courses.empty(); ++i) {
            const int pick = random_.below(int(courses.size()));
            chosen.push_back(courses[size_t(pick)]);
            courses.erase(courses.begin() + pick);
        }
        courses = chosen;
    }
    // Parallel "A" gives 0 and "B" gives 1. Even parallels take the first lecturer of the team and
    // odd ones take the second.
    const int parallel = section.name.at(0).unicode() - u'A';
    for (const FullCourse &course : courses) {
        const QString teamKey = programme.code + course.code;
        auto team = teams_.constFind(teamKey);
        // A team is created the first time a programme and course are seen, and later sections
        // reuse it. Its two lecturers are drawn independently, so they can be the same lecturer.
        if (team == teams_.constEnd()) {
            const int a
                = programme.lecturers[size_t(random_.below(int(programme.lecturers.size())))];
            const int b
                = programme.lecturers[size_t(random_.below(int(programme.lecturers.size())))];
            team = teams_.insert(teamKey, { a, b });
        }
        const int lecturer = (parallel % 2) ? team->second : team->first;
        if (!place(section, index, section.programme, course, lecturer, index)) ++dropped_;
    }
}

// Credits are clamped to a length of 1 to 4 periods, so a 6-credit course takes 4 periods. The
// start is drawn so that the run ends by period 14; for example, length 3 allows a first period of
// 1 to 12.
bool TermScheduler::place(const Section &section, int group, int programmeIndex,
    const FullCourse &course, int lecturer, int sectionIndex)
{
    const FullProgramme &programme = model_.programmes[size_t(programmeIndex)];
    const int faculty = facultyIndex_.value(programme.faculty);
    const int length = qBound(1, course.credits, 4);
    for (int attempt = 0; attempt < kRandomTries; ++attempt) {
        const int day = pickDay();
        const int first = random_.between(1, kLastPeriod - length + 1);
        const quint16 mask = periodMask(first, length);
        if (!groups_.free(group, day, mask)) continue;
        int teacher = lecturer;
        if (!lecturers_.free(teacher, day, mask)) {
            // In the first 30 tries a busy lecturer means the slot is rejected, and after that any
            // free lecturer of the programme substitutes.
            if (attempt < kRandomTries / 2) continue;
            teacher = freeLecturer(programme, day, mask, -1);
            if (teacher < 0) continue;
        }
        const int room = attempt < kRandomTries / 2
            ? findRoom(facultyRooms_[size_t(faculty)], day, mask)
            : findAnyRoom(faculty, day, mask);
        if (room < 0) continue;
        write(section, group, programmeIndex, course.code, course.credits, teacher, room, day,
            first, sectionIndex);
        return true;
    }
    // Everything else failed: walk every day and period range once.
    for (int day = 1; day <= 6; ++day) {
        for (int first = 1; first + length - 1 <= kLastPeriod; ++first) {
            const quint16 mask = periodMask(first, length);
            if (!groups_.free(group, day, mask)) continue;
            const int teacher = lecturers_.free(lecturer, day, mask)
                ? lecturer
                : freeLecturer(programme, day, mask, -1);
            const int room = teacher < 0 ? -1 : findAnyRoom(faculty, day, mask);
            if (room < 0) continue;
            write(section, group, programmeIndex, course.code, course.credits, teacher, room, day,
                first, sectionIndex);
            return true;
        }
    }
    return false;
}

void TermScheduler::write(const Section &section, int group, int programmeIndex,
    const QString &course, int credits, int lecturer, int room, int day, int first,
    int sectionIndex)
{
    const FullProgramme &programme = model_.programmes[size_t(programmeIndex)];
    const int length = qBound(1, credits, 4);
    const quint16 mask = periodMask(first, length);
    ClassRow row;
    row.kodeFak = programme.faculty;
    // counter_ grows on every write, including clash classes, so class codes stay distinct within
    // the term.
    row.kodeKls = classCode(term_.thnAjar, term_.smtAjar, ++counter_);
    row.namaKelas = section.name;
    row.thnAjar = term_.thnAjar;
    row.smtAjar = term_.smtAjar;
    row.tahunMsk = QString::number(section.intake);
    row.kodePst = programme.code;
    row.kodePstk = section.konsentrasi;
    row.kodeMk = course;
    row.thnKur = QString::fromLatin1(kCurricula[section.curriculum]);
    row.jmlJam = credits;
    row.dsn[0] = model_.lecturers[size_t(lecturer)].number;
    // A second lecturer on some classes, a team of three or four on a few.
    int extra = random_.percent(18) ? 1 : 0;
    if (extra && random_.percent(10)) extra += random_.percent(30) ? 2 : 1;
    int previous = lecturer;
    // The main lecturer is not marked in the grid until after this loop, so freeLecturer can
    // return them, and the loop stops when it does. Extras already chosen are marked at once and
    // cannot come back. Passing previous as except only excludes the most recent pick.
    for (int i = 1; i <= extra; ++i) {
        const int other = freeLecturer(programme, day, mask, previous);
        if (other < 0 || other == lecturer) break;
        row.dsn[i] = model_.lecturers[size_t(other)].number;
        lecturers_.take(other, day, mask);
        previous = other;
    }
    row.ruang = model_.rooms[size_t(list_)][size_t(room)].code;
    row.hari = QString::number(day);
    row.jam1 = first;
    row.jam2 = first + length - 1;
    row.jmlPes = section.size;
    row.jmlMhs = section.size;
    row.kodeKel = QStringLiteral("R");
    // Draws 0 to 2 (3%) give an Internasional class, 3 to 4 a class with mbkm set to 1, and 5 a
    // class with kerjasama set to 1. Every other draw keeps code R.
    const int kind = random_.below(100);
    if (kind < 3) {
        row.kelasTipe = QStringLiteral("Internasional");
        row.kodeKel = QStringLiteral("I");
    } else if (kind < 5) {
        row.mbkm = 1;
        row.kodeKel = QStringLiteral("M");
    } else if (kind < 6) {
        row.kerjasama = 1;
        row.kodeKel = QStringLiteral("K");
    }
    // Keeps the first 11 characters of the date-time text from 14 days before the term start and
    // appends a fixed time.
    row.buatTgl = dateTimeText(term_.start.addDays(-14)).left(11) + QStringLiteral("08:00:00");
    writer_.write(row);

    // write does not check the grids; it only ORs the mask in, and this is what lets the clash
    // classes overlap.
    rooms_.take(room, day, mask);
    lecturers_.take(lecturer, day, mask);
    groups_.take(group, day, mask);
    PlacedClass placed;
    placed.code = row.kodeKls;
    placed.course = course;
    placed.lecturer = row.dsn[0];
    placed.room = row.ruang;
    placed.section = sectionIndex;
    placed.programme = programmeIndex;
    placed.lecturerIndex = lecturer;
    placed.roomIndex = room;
    placed.day = day;
    placed.first = first;
    placed.length = length;
    placed_.push_back(placed);
}

void TermScheduler::addDeliberateClashes(const std::vector<Section> &sections)
{
    if (placed_.empty()) return;
    // regular limits the draws to classes placed before this call. x is copied because write
    // appends to placed_, which can reallocate the vector.
    const size_t regular = placed_.size();
    enum Kind { Room, Lecturer, Group };
    // This makes eight attempts: three room clashes, three lecturer clashes and two group clashes.
    // Each attempt is skipped when no lecturer or room is found.
    const Kind kinds[] = { Room, Room, Room, Lecturer, Lecturer, Lecturer, Group, Group };
    for (Kind kind : kinds) {
        const PlacedClass x = placed_[size_t(random_.below(int(regular)))];
        if (x.section < 0) continue;
        const Section &section = sections[size_t(x.section)];
        const FullProgramme &programme = model_.programmes[size_t(x.programme)];
        const auto &courses
            = programme.plan[size_t(section.curriculum)][size_t(section.semester - 1)];
        const FullCourse &course = courses[size_t(random_.below(int(courses.size())))];
        const int length = qBound(1, course.credits, 4);
        // Start one period later than x where the day allows, so the two
        // overlap without being the same range.
        const int first = qMin(x.first + 1, kLastPeriod - length + 1);
        const quint16 mask = periodMask(first, length);
        // The clashing class is its own student group unless the group is what clashes.
        Section own = section;
        int group = x.section;
        // A room or lecturer clash gets a new group, numbered after all sections, named "Z". A
        // group clash reuses x's group, whose periods are already taken.
        if (kind != Group) {
            own.name = QStringLiteral("Z");
            group = int(sections.size()) + extraGroups_++;
            groups_.ensure(size_t(group) + 1);
        }
        const int lecturer = kind == Lecturer
            ? x.lecturerIndex
            : freeLecturer(programme, x.day, mask, x.lecturerIndex);
        const int room = kind == Room
            ? x.roomIndex
            : findAnyRoom(facultyIndex_.value(programme.faculty), x.day, mask);
        if (lecturer < 0 || room < 0) continue;
        write(
            own, group, x.programme, course.code, course.credits, lecturer, room, x.day, first, -1);
    }
}

} // namespace kidora::demo
