#pragma once

#include <QString>

namespace kidora {

// Who works in this run of the editor and what the institution's settings
// allow: filled by the login and the start-up, handed to the data module, and
// read from there by the rules and pages (never from process-wide records).
struct Session
{
    // The signed-in user (USERNAME): code, name and group. The group is "ZOB"
    // for the whole institution, a faculty letter, or a programme code.
    QString userCode;
    QString userName;
    QString group;
    // The workstation as the start-up found it, for the change history.
    QString host;
    QString address;

    // The user's rights: BACASAJA (look only) and UMUMSAJA (general courses only).
    bool readOnly = false;
    bool generalCoursesOnly = false;

    // The SETDEF switches read at start-up.
    QString firstOpenTerm; // TS_BUKA: the first term code that may be changed
    QString defaultCurriculum; // KUR_THN_DEF
    bool curriculumSelectable = false; // KUR_THN_EDIT
    bool curriculum2018Editable = false; // KUR_2018_EDIT
    bool curriculum2024Editable = false; // KUR_2024_EDIT
};

} // namespace kidora
