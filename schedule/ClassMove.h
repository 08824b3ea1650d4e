#pragma once

#include "schedule/ClassConflicts.h"
#include "schedule/ClassRow.h"

#include <QString>
#include <QVector>

namespace kidora {

class TdmData;
class TdmLookUp;
struct RoomHeader;

// Moving a stored class to another day, start period or room, as a room grid
// asks when a class is dragged there (by mouse or keyboard). The rules live
// here, not in the grid: which class may be moved, which targets are refused
// at once, what a target would clash with, and the store itself, which goes
// through the class list's normal store (edit rule, every check and the clash
// functions under the store lock, a history row).
struct MoveTarget
{
    QString kodeRuang;
    int day = 0; // KODEHR
    int firstPeriod = 0; // JAM1

    bool operator==(const MoveTarget &o) const
    {
        return kodeRuang == o.kodeRuang && day == o.day && firstPeriod == o.firstPeriod;
    }
    bool operator!=(const MoveTarget &o) const { return !(*this == o); }
};

// What a hovered target would be: free, clashing, refused before any
// statement, or not known because the conflict statement failed.
struct TargetShade
{
    enum class Kind { Free, Clash, Refused, Failed };
    Kind kind = Kind::Refused;
    int firstPeriod = 0;
    int lastPeriod = 0; // the periods the class would cover
    QString text; // the status bar's and the accessible description's words
    QVector<ClassConflict> conflicts;

    bool isFree() const { return kind == Kind::Free; }
};

class ClassMove
{
public:
    ClassMove(TdmData &dm, TdmLookUp &lookup);

    // Why the class cannot be moved now; "" when it can. Asked before a drag
    // starts; the store asks the edit rule again.
    QString dragRefusal(const QString &kodeKls) const;

    // The class's stored row with the target's room, day and periods; the
    // end period follows the class's length (JMLJAM, else its stored range).
    // False when the class is not in the user's class list.
    bool movedRow(const QString &kodeKls, const MoveTarget &target, ClassRow *row) const;
    // Where the class stands now.
    MoveTarget currentPlace(const QString &kodeKls) const;

    // Why a target is refused without asking the database; "" when it is
    // open: the class would run past the last period or start outside the
    // header, its day is blocked for the user, or the room is not one the
    // user may choose or seats fewer than the class's JMLMHS.
    QString targetRefusal(const ClassRow &moved, const RoomHeader &header) const;

    // The shade of one target: the refusal above, or the conflict panel's
    // statement (one statement) for the moved row.
    TargetShade shade(const QString &kodeKls, const MoveTarget &target, const RoomHeader &header);

    // Stores the move through the class list's normal store. On a refusal
    // the store has told the user why, the row is put back as it was and
    // false is returned; nothing is written.
    bool store(const QString &kodeKls, const MoveTarget &target, const RoomHeader &header);

    static QString notListedText(const QString &kodeKls);
    static QString pendingEditText();
    static QString freeText(const QString &kodeRuang, const QString &day, int first, int last);

private:
    int rowOf(const QString &kodeKls) const;
    QString dayName(int day, const RoomHeader &header) const;

    TdmData &dm_;
    TdmLookUp &lookup_;
};

} // namespace kidora
