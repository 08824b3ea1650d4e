#pragma once

#include "db/Statement.h"
#include "schedule/ClashReport.h"
#include "schedule/StudentClashes.h"

#include <QStringList>

#include <functional>

namespace kidora {

class ClassEditorView;
class ClassLifeCycle;
class FocusRequester;
class QueryDataSet;
class TdmData;
class TdmLookUp;
struct TermContext;

// The store of a class row. Before the write: the change flags, the guards,
// the sharing columns, the required values, the one-lecturer rule, the end
// period, the clash checks that apply, the graduate school's load question
// (after those checks have run once), the term and the editor stamp. The
// write runs under the store lock: the clash checks run (once), a new row
// takes its class code, an edited row must still be as it was read, and only
// then is the row written with its history.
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

    // The clash function's statement for the row in the term of the context.
    static Statement clashStatement(Check kind, const ClassRow &row, const TermContext &c);
    // The clash functions of several checks in one SELECT, one column each
    // (ADA1, ADA2, ... in the order given): one round trip under the store
    // lock instead of one per check.
    static Statement clashesStatement(
        const QList<Check> &checks, const ClassRow &row, const TermContext &c);
    // Runs one clash function for the row; *clash tells whether it counted any.
    // False when the statement failed or its answer was not a count.
    bool CallClashFunction(Check kind, const ClassRow &row, bool *clash);
    bool readClashAnswer(const QString &ada, bool *clash);
    bool CheckOneLecturerRule(const ClassRow &row);
    // The class code for a new row of the current term.
    QString NextClassCode();
    bool CheckLecturerLoad(const ClassRow &row);

    // The checks run by the last store attempt (tests read them).
    const QList<Check> &checksRun() const { return checksRun_; }
    // Called after the unlocked checks, just before the lock is taken (tests
    // use it to let another workstation store in between).
    std::function<void()> beforeLock;

    // Whether the last store attempt asked about its placed students' other
    // classes (an edited row whose day or periods changed).
    bool checksStudents() const { return checkStudents_; }

    static QString changedElsewhereMessage();
    static QString angkatanMessage();
    static QString deletedElsewhereMessage();

private:
    // Whether a column differs from the row as editing began (never on a new row).
    class ChangedColumns
    {
    public:
        ChangedColumns(const QueryDataSet &ds, const QHash<QString, QString> &snapshot);
        bool operator()(const QString &column) const;
        const bool isNew;

    private:
        const QueryDataSet &ds_;
        const QHash<QString, QString> &snapshot_;
    };

    // The steps before the write, in their order.
    bool passGuards(QueryDataSet &ds, const ChangedColumns &changed);
    void applyShareChoice(QueryDataSet &ds);
    bool checkRequiredValues(QueryDataSet &ds);
    bool checkLecturers(QueryDataSet &ds);
    bool fillConcentrationAndFaculty(QueryDataSet &ds);
    void settleEndPeriod(QueryDataSet &ds);
    static bool slotMoved(const ChangedColumns &changed);
    QList<Check> checksFor(const ChangedColumns &changed) const;
    bool asksGraduateLoad(const ChangedColumns &changed) const;
    bool refuseClashesNow(const ClassRow &row);
    bool stampTermAndEditor(QueryDataSet &ds, bool isNew);

    enum class RowAsRead { Same, Changed, Deleted, Failed };
    enum class LockedResult {
        Stored,
        Failed,
        Clash,
        StudentClash,
        ChangedElsewhere,
        DeletedElsewhere
    };

    // Runs the checks and sets the flags of those that found a clash; the
    // lecturer 2 flag only while "Cek Dosen 2" is ticked. False when a check
    // failed (it was reported).
    bool findClashes(const QList<Check> &checks, const ClassRow &row, ClashFlags *flags);
    RowAsRead rowAsRead(QueryDataSet &ds, QHash<QString, QVariant> *fresh);
    // Whether the row's new day and periods put its placed students into a
    // clash beyond what the user accepted; *found tells what they would meet.
    bool studentsStayAccepted(const ClassRow &row, const studentclash::Outcome &accepted,
        studentclash::Outcome *found, bool *failed);
    // The write under the store lock, from taking the lock to the commit.
    LockedResult writeLocked(QueryDataSet &ds, const std::function<bool()> &write,
        ClashFlags *flags, QHash<QString, QVariant> *fresh,
        const studentclash::Outcome &acceptedStudents, studentclash::Outcome *students);
    bool takeNewClassCode(QueryDataSet &ds);
    // Tells the user how a locked write ended; true when stored.
    bool reportLocked(LockedResult result, QueryDataSet &ds, const ClashFlags &flags,
        const QHash<QString, QVariant> &fresh);

    TdmData &dm_;
    TdmLookUp &lookup_;
    ClassEditorView &view_;
    FocusRequester &focus_;
    const ClassLifeCycle &lifeCycle_;
    QList<Check> checksRun_;
    bool cekDosen2_ = true;
    bool checkStudents_ = false;
};

} // namespace kidora
