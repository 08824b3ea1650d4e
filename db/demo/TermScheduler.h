#pragma once

#include "db/demo/DemoBuild.h"
#include "db/demo/FullModel.h"

#include <QHash>
#include <QString>

#include <vector>

namespace kidora::demo {

// A student group of one term: the students of a programme's intake year in
// one parallel class (and concentration), taking the courses of their
// curriculum semester.
struct Section
{
    int programme = 0;
    int intake = 0;
    int semester = 1; // curriculum semester
    int curriculum = 0; // index into kCurricula
    QString name; // NAMAKELAS
    QString konsentrasi; // KODEPSTK, "-" without one
    int size = 0;
    int courseLimit = -1; // short terms repeat only a few courses
};

struct PlacedClass
{
    QString code, course, lecturer, room;
    int section = -1; // -1: an extra class no student is enrolled in
    int programme = 0;
    int lecturerIndex = 0;
    int roomIndex = 0;
    int day = 1, first = 1, length = 1;
};

// Places the classes of one term on day, periods and room without clashes:
// occupancy grids (a bit per period and day) for rooms, lecturers and student
// groups. Rooms of the class's faculty come first, then rooms shared with
// every faculty, then any room of the term's room list.
class TermScheduler
{
public:
    TermScheduler(DemoBuild &build, const FullModel &model, ClassWriter &writer,
        const FullTerm &term, DemoRandom &random);

    void scheduleSection(const std::vector<Section> &sections, int index);
    // Room, lecturer and student-group clashes made on purpose, for the
    // editor's clash messages to have something to find.
    void addDeliberateClashes(const std::vector<Section> &sections);

    const std::vector<PlacedClass> &placed() const { return placed_; }
    int dropped() const { return dropped_; }

private:
    struct Grid
    {
        std::vector<quint16> masks; // [entity * 8 + day]
        void ensure(size_t entities)
        {
            if (masks.size() < entities * 8) masks.resize(entities * 8, 0);
        }
        bool free(int entity, int day, quint16 mask) const
        {
            return !(masks[size_t(entity) * 8 + size_t(day)] & mask);
        }
        void take(int entity, int day, quint16 mask)
        {
            masks[size_t(entity) * 8 + size_t(day)] |= mask;
        }
    };

    static quint16 periodMask(int first, int length)
    {
        return quint16(((1u << length) - 1u) << first);
    }
    int pickDay();
    int findRoom(const std::vector<int> &rooms, int day, quint16 mask);
    int findAnyRoom(int faculty, int day, quint16 mask);
    int freeLecturer(const FullProgramme &programme, int day, quint16 mask, int except);
    bool place(const Section &section, int group, int programmeIndex, const FullCourse &course,
        int lecturer, int sectionIndex);
    void write(const Section &section, int group, int programmeIndex, const QString &course,
        int credits, int lecturer, int room, int day, int first, int sectionIndex);

    DemoBuild &build_;
    const FullModel &model_;
    ClassWriter &writer_;
    const FullTerm &term_;
    DemoRandom &random_;
    int list_ = 1;
    QHash<QString, int> facultyIndex_;
    std::vector<std::vector<int>> facultyRooms_;
    std::vector<int> sharedRooms_, allRooms_;
    Grid rooms_, lecturers_, groups_;
    QHash<QString, std::pair<int, int>> teams_; // programme + course -> two lecturers
    std::vector<PlacedClass> placed_;
    int counter_ = 0;
    int dropped_ = 0;
    int extraGroups_ = 0;
};

} // namespace kidora::demo
