#pragma once

#include "db/QueryDataSet.h"
#include "schedule/PlacementStatements.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>

namespace kidora {

class TdmData;

// Whether the ribbon shows the "Peserta" page button: SETDEF PESERTA_TAMPIL is
// exactly "1". Off without the row, and off when it cannot be read (the
// failure has been told): the page stays hidden unless an institution asks.
bool placementPageShown(TdmData &dm);

// The rules of the "Peserta" page, free of widgets: the term's classes, the
// two student lists of the class in focus (qryKelasPes: placed in it,
// qryKelasMhs: of its course and in no class yet) and the four moves between
// them.
//
// A move of a whole list is one set-based update inside one transaction,
// never one statement per student, so a failure leaves nothing half-moved.
// The update names the students the list showed, by number, and carries the
// list's own condition too: a student whom another workstation placed or
// released meanwhile is not taken, nor one freed meanwhile that the list
// never showed; the page says how many moved when that differs from what the
// list showed. Moves obey the edit rule of the classes (a read-only user
// moves nobody).
class StudentPlacement : public QObject
{
    Q_OBJECT
public:
    explicit StudentPlacement(TdmData &dm, QObject *parent = nullptr);

    // The class list: the term's classes with KODEKLS, JMLMHS, the placed
    // count JMLTEMPAT and the calculated "placed / maximum" text PESERTA.
    QueryDataSet &classes() { return classes_; }
    QueryDataSet &participants();
    QueryDataSet &freeStudents();

    // The lists are read only while this answers true (the page is shown).
    void setPageActive(std::function<bool()> active) { pageActive_ = std::move(active); }

    // Reads the term's classes for the current context and user, keeping the
    // class in focus by its code, then the student lists once.
    bool loadClasses();
    // Reads both student lists for the class in focus (the class list's
    // current row); does nothing while the page is not shown. Runs on every
    // change of the class list's current row or rows.
    bool loadStudentLists();
    placement::PlacementClass currentClass() const;

    // "Preview": the class in focus has participants.
    bool previewEnabled() const { return previewEnabled_; }
    // Whether moves are allowed now (the classes' edit rule).
    bool mayMove() const;

    bool assignSelected(); // "<": the free list's current student
    bool assignAll(); // "<<"
    bool releaseSelected(); // ">": the participant list's current student
    bool releaseAll(); // ">>"

    static QString refusalMessage();
    static QString noNumberMessage();
    static QString failedMessage();
    static QString movedDiffersMessage(int moved, int shown);
    static QString sizeQuestion(const placement::PlacementClass &k, int count);
    static QString studentClashQuestion(const placement::PlacementClass &k, int count);

signals:
    // Both student lists were read again (or closed).
    void listsChanged();

private:
    enum class Direction { Assign, Release };
    bool move(Direction direction, bool wholeList);
    bool runMove(const placement::PlacementClass &k, const QStringList &nims, Direction direction,
        int *moved);
    bool countPlaced(const QString &kodeKls, int *count);
    // The listed students in groups small enough for one statement each.
    static QVector<QStringList> batches(const QStringList &nims);
    bool sumCounts(const std::function<Statement(const QStringList &)> &statement,
        const QStringList &nims, int *total);
    bool confirmSize(const placement::PlacementClass &k, const QStringList &nims);
    // Students who would be in two places at once ask first.
    bool confirmStudentClashes(const placement::PlacementClass &k, const QStringList &nims);
    void reloadLists();
    void listsRead();
    void classRowChanged();

    TdmData &dm_;
    QueryDataSet classes_;
    QueryDataSet count_;
    std::function<bool()> pageActive_;
    // Placed counts read after the class list (by class code): the grid shows
    // them instead of the count the list was read with.
    QHash<QString, int> placedNow_;
    bool previewEnabled_ = false;
    bool loadingClasses_ = false;
};

} // namespace kidora
