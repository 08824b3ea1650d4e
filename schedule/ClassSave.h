#pragma once

#include "schedule/ClashReport.h"

#include <QStringList>

#include <functional>

namespace kidora {

class ClassEditorView;
class ClassLifeCycle;
class FocusRequester;
class QueryDataSet;
class TdmData;
class TdmLookUp;

// The store of a class row. Before the write: the change flags, the guards,
// the sharing columns, the required values, the one-lecturer rule, the clash
// checks, the teaching-load question, the end period, the term and the editor
// stamp. The write itself runs under the store lock: the clash checks that ran
// are run again, a new row takes its class code, an edited row must still be
// as it was read, and only then is the row written.
class ClassSave
{
public:
    enum class Check { Room, Lecturer, Lecturer2, Group };

    ClassSave(TdmData &dm, TdmLookUp &lookup, ClassEditorView &view, FocusRequester &focus,
        const ClassLifeCycle &lifeCycle);

    // Binds the before-post handler and the locked write to the class data set.
    void attach();

    bool qryKelasBeforePost(QueryDataSet &ds);
    bool storeLocked(QueryDataSet &ds, const std::function<bool()> &write);

    // Runs one clash function for the row; *clash tells whether it counted any.
    // False when the statement failed or its answer was not a count.
    bool CallClashFunction(Check kind, const ClassRow &row, bool *clash);
    bool CheckOneLecturerRule(const ClassRow &row);
    // The class code for a new row of the current term.
    QString NextClassCode();
    bool CheckLecturerLoad(const ClassRow &row);

    // The checks run by the last store attempt (tests read them).
    const QList<Check> &checksRun() const { return checksRun_; }
    // Called after the unlocked checks, just before the lock is taken (tests
    // use it to let another workstation store in between).
    std::function<void()> beforeLock;

    static QString changedElsewhereMessage();
    static QString angkatanMessage();
    static QString deletedElsewhereMessage();

private:
    enum class RowAsRead { Same, Changed, Deleted, Failed };

    bool runChecks(const QList<Check> &checks, const ClassRow &row, ClashFlags *flags);
    RowAsRead rowAsRead(QueryDataSet &ds, QHash<QString, QVariant> *fresh);

    TdmData &dm_;
    TdmLookUp &lookup_;
    ClassEditorView &view_;
    FocusRequester &focus_;
    const ClassLifeCycle &lifeCycle_;
    QList<Check> checksRun_;
    bool cekDosen2_ = true;
};

} // namespace kidora
