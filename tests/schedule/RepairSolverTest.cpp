// The repair proposal's solver on small timetables built in memory: the number
// of classes it moves is compared with the minimum found by trying every
// subset of classes and every placement, and the timetable after its moves is
// checked for clashes pair by pair, independently of the solver's model.
#include "schedule/Repair.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kidora::repair;

namespace {

// Rooms A1, A2 (building A), B1 (building B, same faculty) and C1 (another
// faculty); days 1 and 2; periods 1 to 6.
Problem baseProblem()
{
    Problem p;
    const RoomInfo rooms[] = { { "A1", "A", "X", 40 }, { "A2", "A", "X", 40 },
        { "B1", "B", "X", 40 }, { "C1", "C", "Y", 40 } };
    for (const RoomInfo &r : rooms) {
        p.rooms.append(r);
        p.allRooms.insert(r.code, r);
    }
    p.days = { 1, 2 };
    p.periods = { 1, 2, 3, 4, 5, 6 };
    return p;
}

ClassInfo cls(const char *code, const char *room, int day, int first, int last,
    QStringList lecturers = {}, const char *group = "", int participants = 30)
{
    ClassInfo c;
    c.code = code;
    c.at = { room, day, first, last };
    c.lecturers = lecturers;
    c.group = group;
    c.participants = participants;
    return c;
}

bool clash(const ClassInfo &a, const Placement &pa, const ClassInfo &b, const Placement &pb)
{
    if (!pa.overlaps(pb)) return false;
    if (!pa.room.isEmpty() && pa.room == pb.room) return true;
    if (!a.group.isEmpty() && a.group == b.group) return true;
    for (const QString &l : a.lecturers)
        if (b.lecturers.contains(l)) return true;
    return false;
}

// Clashing pairs with at least one movable class, placements given by `at`.
int clashCount(const Problem &p, const QHash<QString, Placement> &at)
{
    int count = 0;
    for (int i = 0; i < p.classes.size(); ++i)
        for (int j = i + 1; j < p.classes.size(); ++j) {
            const ClassInfo &a = p.classes[i], &b = p.classes[j];
            if (!p.movable.contains(a.code) && !p.movable.contains(b.code)) continue;
            if (clash(a, at.value(a.code, a.at), b, at.value(b.code, b.at))) ++count;
        }
    return count;
}

// Every placement a class may take other than its own.
QVector<Placement> placementsOf(const Problem &p, const ClassInfo &c)
{
    QStringList rooms { c.at.room };
    for (const RoomInfo &r : p.rooms)
        if (r.code != c.at.room && r.capacity >= c.participants) rooms << r.code;
    const int length = c.at.last - c.at.first + 1;
    QVector<Placement> out;
    for (const QString &room : rooms)
        for (int day : p.days)
            for (int first = p.periods.front(); first + length - 1 <= p.periods.back(); ++first) {
                Placement pl { room, day, first, first + length - 1 };
                if (pl != c.at) out.append(pl);
            }
    return out;
}

// The fewest classes to move for a timetable without clashes; -1 when none.
int bruteForceMinimum(const Problem &p)
{
    QVector<const ClassInfo *> movable;
    for (const ClassInfo &c : p.classes)
        if (p.movable.contains(c.code)) movable.append(&c);
    const int n = movable.size();
    for (int k = 0; k <= n; ++k) {
        for (int mask = 0; mask < (1 << n); ++mask) {
            if (__builtin_popcount(unsigned(mask)) != k) continue;
            QVector<const ClassInfo *> moving;
            for (int i = 0; i < n; ++i)
                if (mask & (1 << i)) moving.append(movable[i]);
            QHash<QString, Placement> at;
            std::function<bool(int)> place = [&](int i) {
                if (i == moving.size()) return clashCount(p, at) == 0;
                for (const Placement &pl : placementsOf(p, *moving[i])) {
                    at.insert(moving[i]->code, pl);
                    if (place(i + 1)) return true;
                }
                at.remove(moving[i]->code);
                return false;
            };
            if (place(0)) return k;
        }
    }
    return -1;
}

QHash<QString, Placement> applied(const Proposal &proposal)
{
    QHash<QString, Placement> at;
    for (const Move &m : proposal.moves)
        at.insert(m.code, m.to);
    return at;
}

} // namespace

TEST(RepairSolverTest, MovesAsFewClassesAsBruteForceAndLeavesNoClash)
{
    const struct
    {
        const char *label;
        QVector<ClassInfo> classes;
        QStringList fixed; // classes that keep their place
    } cases[] = {
        { "two classes in one room", { cls("k1", "A1", 1, 1, 2), cls("k2", "A1", 1, 2, 3) }, {} },
        { "one lecturer in two rooms",
            { cls("k1", "A1", 1, 1, 2, { "D1" }), cls("k2", "B1", 1, 1, 2, { "D1" }) }, {} },
        { "one student group in two rooms",
            { cls("k1", "A1", 1, 3, 4, {}, "G1"), cls("k2", "A2", 1, 4, 5, {}, "G1") }, {} },
        { "three classes of one lecturer at once",
            { cls("k1", "A1", 1, 1, 3, { "D1" }), cls("k2", "A2", 1, 1, 3, { "D1" }),
                cls("k3", "B1", 1, 2, 4, { "D1" }) },
            {} },
        { "room clash beside a class that stays",
            { cls("k1", "A1", 1, 1, 2), cls("k2", "A1", 1, 1, 2), cls("f1", "A2", 1, 1, 2),
                cls("f2", "B1", 1, 1, 2), cls("f3", "C1", 1, 1, 2) },
            { "f1", "f2", "f3" } },
        { "six classes, rooms and a lecturer shared",
            { cls("k1", "A1", 1, 1, 2, { "D1" }), cls("k2", "A1", 1, 2, 3, { "D2" }),
                cls("k3", "A2", 1, 1, 2, { "D1" }), cls("k4", "B1", 2, 1, 3, {}, "G1"),
                cls("k5", "B1", 2, 3, 4, {}, "G1"), cls("k6", "C1", 2, 1, 2, { "D3" }) },
            {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Problem p = baseProblem();
        p.classes = c.classes;
        for (const ClassInfo &k : c.classes)
            if (!c.fixed.contains(k.code)) p.movable.insert(k.code);
        const Proposal proposal = propose(p);
        ASSERT_EQ(proposal.outcome, Proposal::Outcome::Optimal);
        EXPECT_EQ(proposal.moves.size(), bruteForceMinimum(p));
        EXPECT_EQ(clashCount(p, applied(proposal)), 0);
        for (const Move &m : proposal.moves)
            EXPECT_FALSE(c.fixed.contains(m.code)) << m.code.toStdString();
    }
}

TEST(RepairSolverTest, RoomMovesBeforeTimeMovesAndNearRoomsFirst)
{
    Problem p = baseProblem();
    p.classes = { cls("k1", "A1", 1, 1, 2), cls("k2", "A1", 1, 1, 2) };
    p.movable = { "k1", "k2" };
    Proposal proposal = propose(p);
    ASSERT_EQ(proposal.moves.size(), 1);
    EXPECT_EQ(proposal.moves[0].kind, MoveKind::Room);
    EXPECT_EQ(proposal.moves[0].to.room, "A2"); // same building

    // With the other rooms of the building and faculty taken, the far room.
    p.classes << cls("f1", "A2", 1, 1, 2) << cls("f2", "B1", 1, 1, 2);
    proposal = propose(p);
    ASSERT_EQ(proposal.moves.size(), 1);
    EXPECT_EQ(proposal.moves[0].to.room, "C1");

    // Every room taken at that time: a time move, in the class's own room.
    p.classes << cls("f3", "C1", 1, 1, 2);
    proposal = propose(p);
    ASSERT_EQ(proposal.moves.size(), 1);
    EXPECT_EQ(proposal.moves[0].kind, MoveKind::Time);
    EXPECT_EQ(proposal.moves[0].to.room, "A1");
}

TEST(RepairSolverTest, PinnedAndOutsideClassesKeepTheirPlace)
{
    Problem p = baseProblem();
    p.classes = { cls("k1", "A1", 1, 1, 2, { "D1" }), cls("k2", "A1", 1, 1, 2, { "D1" }) };
    // k1 is pinned (not movable): k2 must move off its time, k1 stays.
    p.movable = { "k2" };
    const Proposal proposal = propose(p);
    ASSERT_EQ(proposal.moves.size(), 1);
    EXPECT_EQ(proposal.moves[0].code, "k2");
    EXPECT_NE(proposal.moves[0].kind, MoveKind::Room); // the lecturer needs another time
    EXPECT_EQ(clashCount(p, applied(proposal)), 0);
}

TEST(RepairSolverTest, ClassWithoutAnyPlacementIsToldAndTheRestSolved)
{
    Problem p = baseProblem();
    // k1 seats 100: no room holds it, and its own room is taken by a class
    // that stays. k2 and k3 clash in a room and can be solved.
    p.classes = { cls("k1", "A1", 1, 1, 2, {}, "", 100), cls("f1", "A1", 1, 1, 2),
        cls("k2", "B1", 2, 1, 2), cls("k3", "B1", 2, 2, 3) };
    p.rooms.removeIf([](const RoomInfo &r) { return r.code == "A1"; });
    // k1 may not take its own room at another time either: its lecturer is
    // busy every period of both days.
    p.classes[0].lecturers = { "D9" };
    p.classes << cls("f2", "C1", 1, 1, 6, { "D9" }) << cls("f3", "C1", 2, 1, 6, { "D9" });
    p.movable = { "k1", "k2", "k3" };
    const Proposal proposal = propose(p);
    ASSERT_EQ(proposal.stuck.size(), 1);
    EXPECT_EQ(proposal.stuck[0].first, "k1");
    EXPECT_EQ(proposal.outcome, Proposal::Outcome::Optimal);
    ASSERT_EQ(proposal.moves.size(), 1);
    EXPECT_NE(proposal.moves[0].code, "k1");
}

TEST(RepairSolverTest, NoMoveCreatesAStudentClash)
{
    Problem p = baseProblem();
    p.days = { 1 };
    // k1 and k2 clash in A1 and every other room is taken at periods 1-2.
    // s1 meets at 3-4 and shares students with both: of the times left in
    // A1 (3-4, 4-5, 5-6) only 5-6 keeps those students in one place.
    p.classes = { cls("k1", "A1", 1, 1, 2), cls("k2", "A1", 1, 1, 2), cls("f1", "A2", 1, 1, 2),
        cls("f2", "B1", 1, 1, 2), cls("f3", "C1", 1, 1, 2), cls("s1", "C1", 1, 3, 4) };
    p.movable = { "k1", "k2" };
    p.sharedStudents = { { "k1", "s1", 5 }, { "k2", "s1", 3 } };
    const Proposal proposal = propose(p);
    ASSERT_EQ(proposal.moves.size(), 1);
    EXPECT_EQ(proposal.moves[0].to, (Placement { "A1", 1, 5, 6 }));
}

TEST(RepairSolverTest, StudentClashesClearedAreCounted)
{
    Problem p = baseProblem();
    // k1 and k2 share students and meet at once: a room move leaves the
    // students where they are; a shared lecturer makes it a time move, which
    // clears their clash too.
    p.classes = { cls("k1", "A1", 1, 1, 2), cls("k2", "A1", 1, 1, 2) };
    p.movable = { "k1", "k2" };
    p.sharedStudents = { { "k1", "k2", 4 } };
    Proposal proposal = propose(p);
    ASSERT_EQ(proposal.moves.size(), 1);
    EXPECT_EQ(proposal.moves[0].kind, MoveKind::Room);
    EXPECT_EQ(proposal.studentClashesRemoved, 0);

    p.classes[0].lecturers = p.classes[1].lecturers = QStringList { "D1" };
    proposal = propose(p);
    ASSERT_EQ(proposal.moves.size(), 1);
    EXPECT_NE(proposal.moves[0].kind, MoveKind::Room);
    EXPECT_EQ(proposal.studentClashesRemoved, 1);
}

TEST(RepairSolverTest, CancelBeforeTheSearchGivesNoProposalOrATimeLimitOne)
{
    Problem p = baseProblem();
    p.classes = { cls("k1", "A1", 1, 1, 2), cls("k2", "A1", 1, 1, 2) };
    p.movable = { "k1", "k2" };
    std::atomic_bool cancel { true };
    Options options;
    options.cancel = &cancel;
    const Proposal proposal = propose(p, options);
    // The root may already solve so small a model; it is never a failure.
    EXPECT_TRUE(proposal.outcome == Proposal::Outcome::Cancelled
        || proposal.outcome == Proposal::Outcome::Optimal);
}

TEST(RepairSolverTest, OutcomeTexts)
{
    Proposal p;
    p.outcome = Proposal::Outcome::Optimal;
    EXPECT_EQ(p.outcomeText(10), "optimal");
    p.outcome = Proposal::Outcome::TimeLimit;
    EXPECT_EQ(p.outcomeText(10), "terbaik dalam 10 detik");
}

TEST(RepairSolverTest, NoMoveLandsOnAClassThatKeepsItsClash)
{
    Problem p = baseProblem();
    p.rooms = { p.allRooms.value("A1") };
    p.days = { 1 };
    p.periods = { 1, 2, 3, 4 };
    // c clashes with f through its lecturer and can only go to 3-4, where k1
    // stays (its lecturer is busy before). e clashes with k1 and c in A1 at
    // 2-3; its one free time, 1-2, is where c keeps its place with its clash.
    p.classes = { cls("c", "A1", 1, 1, 2, { "D1" }), cls("f", "", 1, 1, 2, { "D1" }),
        cls("k1", "A1", 1, 3, 4, { "D3" }), cls("g", "", 1, 1, 2, { "D3" }),
        cls("e", "A1", 1, 2, 3, { "D4" }) };
    p.movable = { "c", "k1", "e" };
    const Proposal proposal = propose(p);
    // A class that moves is clear of every class where it lands, including
    // one that keeps its place with its clash.
    const QHash<QString, Placement> at = applied(proposal);
    for (const Move &m : proposal.moves) {
        for (const ClassInfo &a : p.classes) {
            if (a.code != m.code) continue;
            for (const ClassInfo &b : p.classes) {
                if (b.code == m.code) continue;
                EXPECT_FALSE(clash(a, at.value(a.code), b, at.value(b.code, b.at)))
                    << m.code.toStdString() << " lands on " << b.code.toStdString();
            }
        }
    }
    EXPECT_FALSE(proposal.stuck.isEmpty());
}
