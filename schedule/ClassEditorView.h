#pragma once

#include <QString>

namespace kidora {

// What the class rules read from the class page and the main window, and the
// few things they ask of it. The class page implements it; tests fake it.
class ClassEditorView
{
public:
    enum class Share { None, NotShared, SharedWithChosen, SharedWithAll };

    virtual ~ClassEditorView() = default;
    virtual QString termText() const = 0; // term selector ("" when none chosen)
    virtual QString curriculumText() const = 0; // curriculum selector
    virtual QString programmeItem() const = 0; // programme selector item, "" when none
    virtual Share shareChoice() const = 0;
    virtual bool checkLecturer2() const = 0; // "Cek Dosen 2"
    virtual bool courseShown() const = 0; // "Mata Kuliah" lookup shows a text
    virtual bool startPeriodShown() const = 0; // "Jam" lookup shows a text
    virtual bool classPageActive() const = 0; // the page "Kelas" is shown
    virtual void redrawRoomTimetable(const QString &room) = 0;
    virtual void redrawEndPeriod() { }
};

} // namespace kidora
