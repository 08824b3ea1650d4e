#pragma once

#include <QString>
#include <QStringList>

namespace kidora {

struct Session;

// The institution's special cases, each named once with the reason it exists.
namespace rules {

// The two timetable operators of the academic office who settle team-taught
// classes may untick "Cek Dosen 2" and store a class whose second lecturer
// teaches elsewhere at the same time; for every other user the check stays on.
bool maySwitchOffSecondLecturerCheck(const Session &session);

// General courses (MKU) are shared by every faculty, so only their
// coordinators change those classes (or a user limited to general courses).
const QStringList &generalCourseCoordinators();
bool mayChangeGeneralCourses(const Session &session);

// The regional campuses (faculties "G" to "K") schedule their general courses
// themselves: the coordinators' rule does not reach them. Their reports are
// signed by a director rather than a dean.
bool isRegionalCampus(const QString &facultyCode);

// The graduate school (faculty "P") caps a lecturer's teaching load in a term:
// a new class that brings the lecturer past nine credits is stored only when
// the user confirms it. Its reports are signed by the director's deputy.
bool isGraduateSchool(const QString &facultyCode);
inline constexpr int kGraduateLoadLimitSks = 9;
// Whether a load (rounded half to even, as the institution counts credits)
// goes past the limit; exactly nine passes.
bool exceedsGraduateLoad(double sks);

// Curriculum 2024 took effect with the odd term of 2024/2025: terms up to the
// short term of 2023/2024 (code "20233") keep curriculum 2018.
bool curriculum2024TooEarly(const QString &termCode, const QString &curriculum);

} // namespace rules
} // namespace kidora
