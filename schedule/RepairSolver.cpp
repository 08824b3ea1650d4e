#include "schedule/Repair.h"

#include <CbcEventHandler.hpp>
#include <CbcHeuristic.hpp>
#include <CbcHeuristicFPump.hpp>
#include <CbcModel.hpp>
#include <CglClique.hpp>
#include <CoinPackedMatrix.hpp>
#include <CoinPackedVector.hpp>
#include <OsiClpSolverInterface.hpp>

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace kidora::repair {

namespace {

struct Interval
{
    int first, last;
};

// Who is where: resource ("R:" room, "L:" lecturer, "G:" student group, "S:"
// a pair of classes sharing students) and day -> the periods held.
using Busy = QHash<QString, QVector<Interval>>;

QString cellKey(const QString &resource, int day)
{
    return resource + QLatin1Char('#') + QString::number(day);
}

QString pairKey(const QString &a, const QString &b)
{
    return QStringLiteral("S:") + (a < b ? a + QLatin1Char('|') + b : b + QLatin1Char('|') + a);
}

// The resources a class holds wherever it is, apart from its room.
QStringList heldResources(const ClassInfo &c, const QHash<QString, QStringList> &studentKeys)
{
    QStringList resources;
    for (const QString &lecturer : c.lecturers)
        resources << QStringLiteral("L:") + lecturer;
    if (!c.group.isEmpty()) resources << QStringLiteral("G:") + c.group;
    resources << studentKeys.value(c.code);
    resources.removeDuplicates();
    return resources;
}

QStringList resourcesAt(const QStringList &held, const Placement &p)
{
    QStringList resources = held;
    if (!p.room.isEmpty()) resources << QStringLiteral("R:") + p.room;
    return resources;
}

void occupy(Busy &busy, const QStringList &resources, const Placement &p)
{
    for (const QString &r : resources)
        busy[cellKey(r, p.day)].append({ p.first, p.last });
}

bool isFree(const Busy &busy, const QStringList &resources, const Placement &p)
{
    for (const QString &r : resources) {
        const auto it = busy.constFind(cellKey(r, p.day));
        if (it == busy.constEnd()) continue;
        for (const Interval &i : *it)
            if (i.first <= p.last && p.first <= i.last) return false;
    }
    return true;
}

struct Candidate
{
    int cls = 0; // index into the model's classes
    Placement at;
    MoveKind kind = MoveKind::Room;
    bool stays = false;
    int distance = 0;
    // The class keeps its place although it still clashes: chosen only when
    // no placement without a clash exists for it together with the others.
    bool unresolved = false;
};

// Stops the branch and bound at its next check once the user cancelled.
// Stops the search when the user cancels or the group's time is up. CBC
// checks its own limit only between nodes; the root's cuts and heuristics
// report events too, so the limit holds there as well.
class CancelHandler : public CbcEventHandler
{
public:
    CancelHandler(const std::atomic_bool *cancel, const QDeadlineTimer &deadline)
        : cancel_(cancel)
        , deadline_(deadline)
    { }
    CbcAction event(CbcEvent) override
    {
        return (cancel_ && cancel_->load()) || deadline_.hasExpired() ? stop : noAction;
    }
    CbcEventHandler *clone() const override { return new CancelHandler(*this); }

private:
    const std::atomic_bool *cancel_;
    QDeadlineTimer deadline_;
};

enum class GroupOutcome { Optimal, TimeLimit, Cancelled, Infeasible, Unsolved };

// The cost of a candidate in a group of n classes. Lexicographic weights:
// keeping a class in place with its clash outweighs every move of the group;
// one class moved outweighs every time move and room distance; one time move
// outweighs every distance. Past kExactClasses classes the weights stop
// growing (the solver's arithmetic would suffer): the order then holds for
// up to that many moved classes of the group.
constexpr double kExactClasses = 50;

double costOf(const Candidate &c, double groupSize)
{
    const double n = std::min(groupSize, kExactClasses);
    const double timeWeight = 3 * n + 1;
    const double moveWeight = n * (timeWeight + 3) + 1;
    if (c.stays) return 0.0;
    if (c.unresolved) return n * (moveWeight + timeWeight + 3) + 1;
    return moveWeight + (c.kind == MoveKind::Room ? 0.0 : timeWeight) + c.distance;
}

// One placement per class of the group, at most one chosen candidate per
// shared cell, cheapest first: a single class takes its cheapest candidate;
// a group of several is an integer program for CBC.
GroupOutcome solveGroup(const QVector<Candidate> &candidates, const std::vector<int> &cols,
    const std::vector<int> &rows, const std::vector<std::vector<int>> &cellColumns, double seconds,
    const std::atomic_bool *cancel, std::vector<char> *picked, Proposal *proposal)
{
    // The group's time counts from here: building the model and the first
    // relaxation of a large group take seconds of their own.
    const QDeadlineTimer deadline(qint64(seconds * 1000));
    std::map<int, std::vector<int>> perClass; // class -> local columns
    std::unordered_map<int, int> local;
    for (int k = 0; k < int(cols.size()); ++k) {
        local[cols[k]] = k;
        perClass[candidates[cols[k]].cls].push_back(k);
    }
    const double n = double(perClass.size());
    if (perClass.size() == 1) {
        int best = cols.front();
        for (int j : cols)
            if (costOf(candidates[j], n) < costOf(candidates[best], n)) best = j;
        (*picked)[best] = 1;
        return GroupOutcome::Optimal;
    }
    std::vector<double> objective(cols.size()), lower(cols.size(), 0.0), upper(cols.size(), 1.0);
    for (int k = 0; k < int(cols.size()); ++k)
        objective[k] = costOf(candidates[cols[k]], n);
    CoinPackedMatrix matrix(false, 0, 0);
    std::vector<double> rowLower, rowUpper;
    for (const auto &entry : perClass) {
        const std::vector<double> ones(entry.second.size(), 1.0);
        matrix.appendRow(int(entry.second.size()), entry.second.data(), ones.data());
        rowLower.push_back(1.0);
        rowUpper.push_back(1.0);
    }
    std::set<std::vector<int>> cellRows;
    for (int r : rows) {
        std::vector<int> row;
        for (int j : cellColumns[r])
            row.push_back(local.at(j));
        std::sort(row.begin(), row.end());
        cellRows.insert(row);
    }
    for (const auto &row : cellRows) {
        const std::vector<double> ones(row.size(), 1.0);
        matrix.appendRow(int(row.size()), row.data(), ones.data());
        rowLower.push_back(-COIN_DBL_MAX);
        rowUpper.push_back(1.0);
    }
    proposal->variables += int(cols.size());
    proposal->constraints += int(rowLower.size());

    // A first proposal by taking, class after class, the cheapest candidate
    // the classes before it leave free: the search starts from it, so a
    // proposal exists however soon the time runs out.
    std::vector<double> start(cols.size(), 0.0);
    double startCost = 0;
    bool started = true;
    {
        std::vector<std::vector<int>> rowsOfColumn(cols.size());
        int r = int(perClass.size());
        for (const auto &row : cellRows) {
            for (int k : row)
                rowsOfColumn[k].push_back(r);
            ++r;
        }
        std::vector<int> used(rowLower.size(), 0);
        for (const auto &entry : perClass) {
            std::vector<int> order = entry.second;
            std::sort(order.begin(), order.end(),
                [&](int a, int b) { return objective[a] < objective[b]; });
            int taken = -1;
            for (int k : order) {
                bool free = true;
                for (int row : rowsOfColumn[k])
                    if (used[row]) free = false;
                if (free) {
                    taken = k;
                    break;
                }
            }
            if (taken < 0) {
                started = false;
                break;
            }
            start[taken] = 1.0;
            startCost += objective[taken];
            for (int row : rowsOfColumn[taken])
                used[row] = 1;
        }
    }

    OsiClpSolverInterface solver;
    solver.messageHandler()->setLogLevel(0);
    solver.loadProblem(
        matrix, lower.data(), upper.data(), objective.data(), rowLower.data(), rowUpper.data());
    for (int k = 0; k < int(cols.size()); ++k)
        solver.setInteger(k);
    CbcModel cbc(solver);
    cbc.setLogLevel(0);
    cbc.messageHandler()->setLogLevel(0);
    cbc.setUseElapsedTime(true);
    CancelHandler handler(cancel, deadline);
    cbc.passInEventHandler(&handler);
    CglClique clique;
    cbc.addCutGenerator(&clique, -1, "Clique");
    CbcRounding rounding(cbc);
    cbc.addHeuristic(&rounding);
    CbcHeuristicFPump pump(cbc);
    cbc.addHeuristic(&pump);
    cbc.initialSolve();
    // The search gets what building the model and the relaxation left, and
    // the pump a third of that.
    const double left = std::max(0.05, deadline.remainingTime() / 1000.0);
    cbc.setMaximumSeconds(left);
    pump.setMaximumTime(left / 3);
    if (started) cbc.setBestSolution(start.data(), int(cols.size()), startCost, false);
    cbc.branchAndBound();

    const bool stopped = cancel && cancel->load();
    const double *solution = cbc.bestSolution();
    if (!solution && started) {
        // The search found nothing better in time: the first proposal stands.
        for (int k = 0; k < int(cols.size()); ++k)
            if (start[k] > 0.5) (*picked)[cols[k]] = 1;
        return stopped ? GroupOutcome::Cancelled : GroupOutcome::TimeLimit;
    }
    if (!solution)
        return stopped                 ? GroupOutcome::Cancelled
            : cbc.isProvenInfeasible() ? GroupOutcome::Infeasible
                                       : GroupOutcome::Unsolved;
    for (int k = 0; k < int(cols.size()); ++k)
        if (solution[k] > 0.5) (*picked)[cols[k]] = 1;
    if (cbc.isProvenOptimal()) return GroupOutcome::Optimal;
    return stopped ? GroupOutcome::Cancelled : GroupOutcome::TimeLimit;
}

} // namespace

QString moveKindText(MoveKind kind)
{
    switch (kind) {
    case MoveKind::Room:
        return QStringLiteral("Ruang");
    case MoveKind::Time:
        return QStringLiteral("Waktu");
    case MoveKind::RoomAndTime:
        return QStringLiteral("Ruang dan waktu");
    }
    return QString();
}

int Proposal::timeMoves() const
{
    return int(std::count_if(
        moves.begin(), moves.end(), [](const Move &m) { return m.kind != MoveKind::Room; }));
}

QString Proposal::outcomeText(double limitSeconds) const
{
    switch (outcome) {
    case Outcome::Optimal:
        return QStringLiteral("optimal");
    case Outcome::TimeLimit:
        return QStringLiteral("terbaik dalam %1 detik").arg(limitSeconds);
    case Outcome::Cancelled:
        return QStringLiteral("dibatalkan");
    case Outcome::Infeasible:
        return QStringLiteral("tidak ada susunan tanpa bentrok");
    case Outcome::NothingToDo:
        return QStringLiteral("tidak ada kelas yang perlu dipindah");
    }
    return QString();
}

int roomDistance(const QHash<QString, RoomInfo> &rooms, const QString &from, const QString &to)
{
    if (from == to) return 0;
    const RoomInfo a = rooms.value(from), b = rooms.value(to);
    if (!a.building.isEmpty() && a.building == b.building) return 1;
    if (!a.faculty.isEmpty() && a.faculty == b.faculty) return 2;
    return 3;
}

QString placementText(const Placement &p, const QHash<int, QString> &dayNames)
{
    const QString day = dayNames.value(p.day, QString::number(p.day));
    const QString room = p.room.isEmpty() ? QStringLiteral("tanpa ruang") : p.room;
    return QStringLiteral("%1, %2 jam %3-%4").arg(room, day).arg(p.first).arg(p.last);
}

Proposal propose(const Problem &problem, const Options &options)
{
    QElapsedTimer clock;
    clock.start();
    Proposal proposal;

    QHash<QString, const ClassInfo *> byCode;
    for (const ClassInfo &c : problem.classes)
        byCode.insert(c.code, &c);

    // A pair sharing students that does not meet now must not meet after the
    // moves: both classes hold the pair's own resource. Pairs that meet now
    // are existing clashes a move may clear but need not.
    QHash<QString, QStringList> studentKeys;
    for (const SharedStudents &s : problem.sharedStudents) {
        const ClassInfo *a = byCode.value(s.a), *b = byCode.value(s.b);
        if (!a || !b || a->at.overlaps(b->at)) continue;
        if (!problem.movable.contains(s.a) && !problem.movable.contains(s.b)) continue;
        studentKeys[s.a] << pairKey(s.a, s.b);
        studentKeys[s.b] << pairKey(s.a, s.b);
    }

    QVector<int> numbers = problem.periods;
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    // Candidates against the classes that keep their place. A class with no
    // candidate at all keeps its place too (and is reported), so the others
    // are placed around it: repeat until no class is left without one.
    QSet<QString> stuck;
    QVector<const ClassInfo *> model;
    QVector<Candidate> candidates;
    for (;;) {
        Busy busy;
        for (const ClassInfo &c : problem.classes)
            if (!problem.movable.contains(c.code) || stuck.contains(c.code))
                occupy(busy, resourcesAt(heldResources(c, studentKeys), c.at), c.at);
        model.clear();
        candidates.clear();
        bool newlyStuck = false;
        for (const ClassInfo &c : problem.classes) {
            if (!problem.movable.contains(c.code) || stuck.contains(c.code)) continue;
            const int index = model.size();
            const QStringList held = heldResources(c, studentKeys);
            const int length = c.at.last - c.at.first + 1;
            int count = 0;
            const auto add = [&](const Placement &p, MoveKind kind, bool stays, int distance) {
                candidates.append({ index, p, kind, stays, distance });
                ++count;
            };
            if (isFree(busy, resourcesAt(held, c.at), c.at)) add(c.at, MoveKind::Room, true, 0);

            // Rooms nearest the class's own first, then the best fit.
            QVector<QPair<int, const RoomInfo *>> rooms;
            for (const RoomInfo &r : problem.rooms)
                if (r.code != c.at.room && r.capacity >= c.participants)
                    rooms.append({ roomDistance(problem.allRooms, c.at.room, r.code), &r });
            std::stable_sort(rooms.begin(), rooms.end(), [&](const auto &x, const auto &y) {
                if (x.first != y.first) return x.first < y.first;
                return x.second->capacity < y.second->capacity;
            });
            int roomMoves = 0;
            for (const auto &r : rooms) {
                if (roomMoves >= options.roomCandidates) break;
                Placement p = c.at;
                p.room = r.second->code;
                if (isFree(busy, resourcesAt(held, p), p)) {
                    add(p, MoveKind::Room, false, r.first);
                    ++roomMoves;
                }
            }

            // Every day and start the period list allows for the class's length.
            QVector<Placement> times;
            for (int day : problem.days)
                for (int i = 0; i + length <= numbers.size(); ++i) {
                    const int first = numbers[i], last = numbers[i + length - 1];
                    if (last - first + 1 != length) continue; // a gap in the numbering
                    Placement p { c.at.room, day, first, last };
                    if (!p.sameTime(c.at)) times.append(p);
                }
            // The nearest times first: the same day, then the fewest periods away.
            std::stable_sort(
                times.begin(), times.end(), [&](const Placement &x, const Placement &y) {
                    const auto key = [&](const Placement &p) {
                        return std::make_tuple(
                            p.day != c.at.day, std::abs(p.first - c.at.first), p.day);
                    };
                    return key(x) < key(y);
                });
            int timeMoves = 0;
            for (const Placement &p : qAsConst(times)) {
                if (timeMoves >= options.timeCandidates) break;
                if (isFree(busy, resourcesAt(held, p), p)) {
                    add(p, MoveKind::Time, false, 0);
                    ++timeMoves;
                }
            }

            int both = 0;
            for (const auto &r : rooms) {
                if (both >= options.roomAndTimeCandidates) break;
                for (Placement p : qAsConst(times)) {
                    if (both >= options.roomAndTimeCandidates) break;
                    p.room = r.second->code;
                    if (isFree(busy, resourcesAt(held, p), p)) {
                        add(p, MoveKind::RoomAndTime, false, r.first);
                        ++both;
                    }
                }
            }
            if (count == 0) {
                stuck.insert(c.code);
                proposal.stuck.append({ c.code,
                    QStringLiteral("Tidak ada ruang bebas untuk %1 mahasiswa pada hari dan jam"
                                   " yang boleh dipakai; kelas tetap di tempatnya.")
                        .arg(c.participants) });
                newlyStuck = true;
                break;
            }
            candidates.append({ index, c.at, MoveKind::Room, false, 0, true });
            model.append(&c);
        }
        if (!newlyStuck) break;
    }
    proposal.classes = model.size() + stuck.size();
    if (model.isEmpty()) {
        proposal.outcome = Proposal::Outcome::NothingToDo;
        proposal.seconds = clock.elapsed() / 1000.0;
        return proposal;
    }

    // The cells (resource, day, period) each candidate holds; classes whose
    // candidates share a cell are solved together, every other group of
    // classes on its own: the groups do not interact.
    const int columns = candidates.size();
    QHash<QString, std::vector<int>> cells;
    {
        QHash<int, QStringList> heldOf;
        for (int j = 0; j < columns; ++j) {
            const Candidate &cand = candidates[j];
            if (cand.unresolved) continue;
            if (!heldOf.contains(cand.cls))
                heldOf.insert(cand.cls, heldResources(*model[cand.cls], studentKeys));
            for (const QString &r : resourcesAt(heldOf.value(cand.cls), cand.at))
                for (int p = cand.at.first; p <= cand.at.last; ++p)
                    cells[cellKey(r, cand.at.day) + QLatin1Char('#') + QString::number(p)]
                        .push_back(j);
        }
    }
    // A class kept in place despite its clash still holds its place against
    // the others' moves (not against their staying: that clash is known).
    std::vector<std::vector<int>> blocking;
    for (int j = 0; j < columns; ++j) {
        const Candidate &cand = candidates[j];
        if (!cand.unresolved) continue;
        const QStringList held = heldResources(*model[cand.cls], studentKeys);
        for (const QString &r : resourcesAt(held, cand.at))
            for (int p = cand.at.first; p <= cand.at.last; ++p) {
                std::vector<int> row { j };
                for (int k :
                    cells.value(cellKey(r, cand.at.day) + QLatin1Char('#') + QString::number(p)))
                    if (candidates[k].cls != cand.cls && !candidates[k].stays) row.push_back(k);
                if (row.size() > 1) blocking.push_back(row);
            }
    }
    std::vector<int> parent(model.size());
    for (int i = 0; i < model.size(); ++i)
        parent[i] = i;
    const std::function<int(int)> root = [&](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        for (int j : it.value())
            parent[root(candidates[j].cls)] = root(candidates[it.value().front()].cls);
    for (const auto &row : blocking)
        for (int j : row)
            parent[root(candidates[j].cls)] = root(candidates[row.front()].cls);
    std::vector<std::vector<int>> groups(model.size()); // root -> columns
    for (int j = 0; j < columns; ++j)
        groups[root(candidates[j].cls)].push_back(j);
    std::vector<std::vector<int>> rowsOf(model.size()); // root -> cells shared by two classes
    std::vector<std::vector<int>> cellColumns;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const std::vector<int> &cols = it.value();
        bool twoClasses = false;
        for (int j : cols)
            if (candidates[j].cls != candidates[cols.front()].cls) {
                twoClasses = true;
                break;
            }
        if (!twoClasses) continue;
        rowsOf[root(candidates[cols.front()].cls)].push_back(int(cellColumns.size()));
        cellColumns.push_back(cols);
    }
    for (const auto &row : blocking) {
        rowsOf[root(candidates[row.front()].cls)].push_back(int(cellColumns.size()));
        cellColumns.push_back(row);
    }

    // A fifth of the time stays for the classes left with their clash.
    const double searchSeconds = options.seconds * (options.widenForLeftClasses ? 0.8 : 1.0);
    std::vector<char> picked(columns, 0);
    bool allOptimal = true, cancelled = false;
    for (int g = 0; g < model.size(); ++g) {
        const std::vector<int> &cols = groups[g];
        if (cols.empty()) continue;
        const GroupOutcome outcome = solveGroup(candidates, cols, rowsOf[g], cellColumns,
            std::max(0.05, searchSeconds - clock.elapsed() / 1000.0), options.cancel, &picked,
            &proposal);
        if (outcome == GroupOutcome::Cancelled) cancelled = true;
        if (outcome != GroupOutcome::Optimal && outcome != GroupOutcome::Infeasible)
            allOptimal = false;
        if (outcome == GroupOutcome::Unsolved || outcome == GroupOutcome::Cancelled
            || outcome == GroupOutcome::Infeasible) {
            QStringList codes;
            for (int j : cols)
                codes << model[candidates[j].cls]->code;
            codes.removeDuplicates();
            for (const QString &code : qAsConst(codes))
                proposal.stuck.append({ code,
                    (outcome == GroupOutcome::Infeasible
                            ? QStringLiteral("Tidak ada susunan tanpa bentrok bersama %1 kelas"
                                             " lain; kelas tetap di tempatnya.")
                            : QStringLiteral("Tidak ditemukan susunan tanpa bentrok bersama %1"
                                             " kelas lain dalam batas waktu; kelas tetap di"
                                             " tempatnya."))
                        .arg(codes.size() - 1) });
        }
    }
    proposal.outcome = cancelled ? Proposal::Outcome::Cancelled
        : allOptimal             ? Proposal::Outcome::Optimal
                                 : Proposal::Outcome::TimeLimit;

    QHash<QString, Placement> chosen;
    QSet<QString> unresolved;
    for (int j = 0; j < columns; ++j) {
        if (!picked[j]) continue;
        const Candidate &cand = candidates[j];
        const ClassInfo &c = *model[cand.cls];
        chosen.insert(c.code, cand.at);
        if (cand.unresolved) unresolved.insert(c.code);
        if (cand.unresolved)
            proposal.stuck.append({ c.code,
                QStringLiteral("Tidak ada tempat tanpa bentrok untuk kelas ini bersama kelas"
                               " lain yang bentrok; kelas tetap di tempatnya.") });
        if (cand.stays || cand.unresolved) continue;
        Move m;
        m.code = c.code;
        m.description = c.description;
        m.from = c.at;
        m.to = cand.at;
        m.kind = m.from.sameTime(m.to) ? MoveKind::Room
            : m.from.room == m.to.room ? MoveKind::Time
                                       : MoveKind::RoomAndTime;
        m.why = problem.reasons.value(c.code).join(QStringLiteral("; "));
        proposal.moves.append(m);
    }
    // Classes left with their clash are tried once more, each with every
    // room and time, around the others as the proposal places them. The
    // result is then the best found, no longer one model's proven optimum.
    const double left = options.seconds - clock.elapsed() / 1000.0;
    if (options.widenForLeftClasses && !unresolved.isEmpty() && !cancelled) {
        Problem again = problem;
        for (ClassInfo &c : again.classes)
            c.at = chosen.value(c.code, c.at);
        again.movable = unresolved;
        Options wider = options;
        wider.widenForLeftClasses = false;
        wider.seconds = std::max(1.0, left);
        wider.roomCandidates = wider.timeCandidates = wider.roomAndTimeCandidates = 1000;
        const Proposal second = propose(again, wider);
        if (!second.moves.isEmpty()) {
            proposal.stuck.erase(std::remove_if(proposal.stuck.begin(), proposal.stuck.end(),
                                     [&](const auto &s) { return unresolved.contains(s.first); }),
                proposal.stuck.end());
            proposal.stuck += second.stuck;
            for (const Move &m : second.moves) {
                proposal.moves.append(m);
                chosen.insert(m.code, m.to);
            }
            proposal.variables += second.variables;
            proposal.constraints += second.constraints;
            if (proposal.outcome == Proposal::Outcome::Optimal)
                proposal.outcome = Proposal::Outcome::TimeLimit;
        }
    }
    std::sort(proposal.moves.begin(), proposal.moves.end(),
        [](const Move &a, const Move &b) { return a.code < b.code; });
    for (const SharedStudents &s : problem.sharedStudents) {
        const ClassInfo *a = byCode.value(s.a), *b = byCode.value(s.b);
        if (!a || !b || !a->at.overlaps(b->at)) continue;
        if (!chosen.value(s.a, a->at).overlaps(chosen.value(s.b, b->at)))
            ++proposal.studentClashesRemoved;
    }
    proposal.seconds = clock.elapsed() / 1000.0;
    return proposal;
}

} // namespace kidora::repair
