#pragma once

#include "core/Prompter.h"
#include "schedule/ClassEditorView.h"

namespace kidora::bench {

// The class page as the store sees it in the benchmarks: a term and
// curriculum chosen, nothing else shown, the default share option and "Cek
// Dosen 2" ticked.
class BenchClassPage : public ClassEditorView
{
public:
    QString term, curriculum;
    QString termText() const override { return term; }
    QString curriculumText() const override { return curriculum; }
    QString programmeItem() const override { return QString(); }
    Share shareChoice() const override { return Share::NotShared; }
    bool checkLecturer2() const override { return true; }
    bool courseShown() const override { return true; }
    bool startPeriodShown() const override { return true; }
    bool classPageActive() const override { return false; }
    void redrawRoomTimetable(const QString &) override { }
};

class NoFocus : public FocusRequester
{
public:
    void focusField(const QString &, bool) override { }
};

} // namespace kidora::bench
