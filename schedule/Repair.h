#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

namespace kidora::repair {

// "Usulkan Perbaikan": a proposal that clears the clashes of the user's
// classes by moving as few classes as possible. The classes that clash (and
// that the user may move) get candidate placements; an integer program picks
// one placement per class so that no room, lecturer or student group is in
// two places, and no new pair of classes sharing placed students meets. The
// solver works on the plain data below only (no database handle), so it can
// run on a worker thread.

struct Placement
{
    QString room; // KODERUANG; empty for a class without a room
    int day = 0; // KODEHR
    int first = 0, last = 0; // JAM1, JAM2

    bool sameTime(const Placement &o) const
    {
        return day == o.day && first == o.first && last == o.last;
    }
    bool operator==(const Placement &o) const { return room == o.room && sameTime(o); }
    bool operator!=(const Placement &o) const { return !(*this == o); }
    bool overlaps(const Placement &o) const
    {
        return day == o.day && first <= o.last && o.first <= last;
    }
};

struct RoomInfo
{
    QString code, building, faculty;
    int capacity = 0;
};

struct ClassInfo
{
    QString code;
    Placement at; // where the class stands now
    QStringList lecturers; // the filled lecturer slots 1 to 4
    QString group; // programme, concentration, intake, class name; empty without a programme
    int participants = 0; // JMLMHS
    QString description; // course, class name, programme
};

// A pair of the term's classes holding the same placed students.
struct SharedStudents
{
    QString a, b;
    int students = 0;
};

struct Problem
{
    // Every class of the term with a day and periods: the ones that may move
    // and the ones that keep their place.
    QVector<ClassInfo> classes;
    // The classes that may move: clashing, in the user's scope, not pinned.
    QSet<QString> movable;
    // Why each movable class is in the proposal ("RUANGAN dengan 2410000002").
    QHash<QString, QStringList> reasons;
    // Rooms a class may move into: active, in the term's room set, and among
    // the rooms the user may use. A class may always keep its own room.
    QVector<RoomInfo> rooms;
    // Building and faculty of every room of the term's set, for the distance
    // of a room move from the room a class has now.
    QHash<QString, RoomInfo> allRooms;
    // Days a class may move to (blocked days left out) and the period numbers.
    QVector<int> days;
    QVector<int> periods;
    QVector<SharedStudents> sharedStudents;
};

enum class MoveKind { Room, Time, RoomAndTime };
QString moveKindText(MoveKind kind); // "Ruang", "Waktu", "Ruang dan waktu"

struct Move
{
    QString code, description;
    Placement from, to;
    MoveKind kind = MoveKind::Room;
    QString why; // the clashes the move clears
};

struct Options
{
    double seconds = 10.0; // the solver's time limit
    // Candidates per class beyond the room moves at the class's own time and
    // the time moves in its own room: room-and-time moves, nearest rooms first.
    int roomAndTimeCandidates = 4;
    // Time moves in the class's own room, nearest times first.
    int timeCandidates = 8;
    // Room moves at the class's own time, nearest rooms first.
    int roomCandidates = 15;
    const std::atomic_bool *cancel = nullptr;
    // Classes left with their clash are tried again with every room and time.
    bool widenForLeftClasses = true;
};

struct Proposal
{
    enum class Outcome { Optimal, TimeLimit, Cancelled, Infeasible, NothingToDo };
    Outcome outcome = Outcome::NothingToDo;
    QVector<Move> moves;
    // Classes for which no placement exists at all, with the reason.
    QVector<QPair<QString, QString>> stuck;
    int classes = 0; // movable classes in the model
    int variables = 0, constraints = 0;
    int studentClashesRemoved = 0; // pairs sharing students that no longer meet
    double seconds = 0;

    int timeMoves() const;
    // "optimal", "terbaik dalam 10 detik", ...
    QString outcomeText(double limitSeconds) const;
};

// The distance of a room move: 0 the same room, 1 the same building, 2 the
// same faculty, 3 elsewhere.
int roomDistance(const QHash<QString, RoomInfo> &rooms, const QString &from, const QString &to);

// Builds the candidates, the integer program, and solves it with CBC.
Proposal propose(const Problem &problem, const Options &options = Options());

// "Ruang 01.4B 03, Senin jam 1-3" style text of a placement.
QString placementText(const Placement &p, const QHash<int, QString> &dayNames);

} // namespace kidora::repair
