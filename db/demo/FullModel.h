#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace kidora::demo {

struct DemoBuild;

// The full demo institution as the generator holds it in memory between
// writing the reference rows and scheduling the classes.

struct FullCourse
{
    QString code;
    int credits = 2;
    bool general = false;
};

// Curricula of the full institution, oldest first; a cohort follows the
// curriculum in force in its intake year.
inline constexpr int kCurriculumCount = 3;
inline const char *const kCurricula[kCurriculumCount] = { "2013", "2018", "2024" };
inline int curriculumOfIntake(int intakeYear)
{
    return intakeYear >= 2024 ? 2 : intakeYear >= 2018 ? 1 : 0;
}

struct FullProgramme
{
    QString code; // KODEPST, stem + "1"
    QString stem; // KODEPSTBB
    QString name, level, faculty;
    int founded = 2000; // first intake year
    int parallel = 1; // usual parallel classes per cohort
    QStringList concentrations;
    std::vector<int> lecturers; // active lecturers teaching for it
    // plan[curriculum][semester - 1]: the courses of that semester.
    std::array<std::vector<std::vector<FullCourse>>, kCurriculumCount> plan;
    int semesters() const { return int(plan[0].size()); }
};

struct FullRoom
{
    QString code;
    QString faculty;
    bool shared = false;
    bool active = true;
};

struct FullLecturer
{
    QString number;
    QString faculty;
    bool active = true;
};

struct FullTerm
{
    int year = 0; // first year of the academic year
    int semester = 1; // 1, 2, 3 (short term)
    QString thnAjar, smtAjar;
    QDate start, end;
};

struct FullModel
{
    std::vector<FullProgramme> programmes;
    std::vector<FullLecturer> lecturers;
    // Room lists: [0] "2008" (academic years before 2023/2024), [1] "2023".
    std::array<std::vector<FullRoom>, 2> rooms;
    std::vector<FullTerm> terms; // chronological
    int currentTerm = 0; // index of the term that contains today
    int previousFullTerm = 0; // the regular term before it
    int plannedClasses = 0; // of the current term, counted while scheduling
};

bool writeFullReference(DemoBuild &build, FullModel &model);
bool writeFullClasses(DemoBuild &build, FullModel &model);

} // namespace kidora::demo
