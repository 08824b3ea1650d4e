#include "schedule/Repair.h"

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinPackedMatrix.hpp>
#include <CoinPackedVector.hpp>
#include <OsiClpSolverInterface.hpp>

#include <QElapsedTimer>

#include <algorithm>
#include <set>
#include <string>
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
};

// Stops the branch and bound at its next check once the user cancelled.
class CancelHandler : public CbcEventHandler
{
public:
    explicit CancelHandler(const std::atomic_bool *cancel)
        : cancel_(cancel)
    { }
    CbcAction event(CbcEvent) override { return cancel_ && cancel_->load() ? stop : noAction; }
    CbcEventHandler *clone() const override { return new CancelHandler(*this); }

private:
    const std::atomic_bool *cancel_;
};

int noCallBack(CbcModel *, int)
{
    return 0;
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
            for (const Placement &p : qAsConst(times))
                if (isFree(busy, resourcesAt(held, p), p)) add(p, MoveKind::Time, false, 0);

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
            model.append(&c);
        }
        if (!newlyStuck) break;
    }
    proposal.classes = model.size();
    if (model.isEmpty()) {
        proposal.outcome = Proposal::Outcome::NothingToDo;
        proposal.seconds = clock.elapsed() / 1000.0;
        return proposal;
    }

    // Lexicographic weights: one class moved outweighs every time move and
    // room distance together; one time move outweighs every distance.
    const double n = model.size();
    const double timeWeight = 3 * n + 1;
    const double moveWeight = n * (timeWeight + 3) + 1;

    const int columns = candidates.size();
    std::vector<double> objective(columns), lower(columns, 0.0), upper(columns, 1.0);
    CoinPackedMatrix matrix(false, 0, 0);
    std::vector<double> rowLower, rowUpper;
    // Exactly one placement per class.
    {
        std::vector<std::vector<int>> perClass(model.size());
        for (int j = 0; j < columns; ++j) {
            const Candidate &cand = candidates[j];
            objective[j] = cand.stays
                ? 0.0
                : moveWeight + (cand.kind == MoveKind::Room ? 0.0 : timeWeight) + cand.distance;
            perClass[cand.cls].push_back(j);
        }
        for (const auto &cols : perClass) {
            const std::vector<double> ones(cols.size(), 1.0);
            matrix.appendRow(int(cols.size()), cols.data(), ones.data());
            rowLower.push_back(1.0);
            rowUpper.push_back(1.0);
        }
    }
    // At most one chosen placement holds a resource at a period: one row per
    // resource, day and period that two classes' candidates both reach.
    {
        QHash<QString, std::vector<int>> cells;
        QHash<int, QStringList> heldOf;
        for (int j = 0; j < columns; ++j) {
            const Candidate &cand = candidates[j];
            if (!heldOf.contains(cand.cls))
                heldOf.insert(cand.cls, heldResources(*model[cand.cls], studentKeys));
            for (const QString &r : resourcesAt(heldOf.value(cand.cls), cand.at))
                for (int p = cand.at.first; p <= cand.at.last; ++p)
                    cells[cellKey(r, cand.at.day) + QLatin1Char('#') + QString::number(p)]
                        .push_back(j);
        }
        std::set<std::vector<int>> rows;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const std::vector<int> &cols = it.value();
            bool twoClasses = false;
            for (int j : cols)
                if (candidates[j].cls != candidates[cols.front()].cls) {
                    twoClasses = true;
                    break;
                }
            if (twoClasses) rows.insert(cols);
        }
        for (const auto &cols : rows) {
            const std::vector<double> ones(cols.size(), 1.0);
            matrix.appendRow(int(cols.size()), cols.data(), ones.data());
            rowLower.push_back(-COIN_DBL_MAX);
            rowUpper.push_back(1.0);
        }
    }
    proposal.variables = columns;
    proposal.constraints = int(rowLower.size());

    OsiClpSolverInterface solver;
    solver.messageHandler()->setLogLevel(0);
    solver.loadProblem(
        matrix, lower.data(), upper.data(), objective.data(), rowLower.data(), rowUpper.data());
    for (int j = 0; j < columns; ++j)
        solver.setInteger(j);

    CbcModel cbc(solver);
    cbc.setLogLevel(0);
    CbcSolverUsefulData data;
    data.noPrinting_ = true;
    CbcMain0(cbc, data);
    CancelHandler handler(options.cancel);
    cbc.passInEventHandler(&handler);
    const std::string seconds = std::to_string(std::max(0.1, options.seconds));
    const char *argv[] = { "kidora", "-log", "0", "-sec", seconds.c_str(), "-solve", "-quit" };
    CbcMain1(int(sizeof(argv) / sizeof(argv[0])), argv, cbc, noCallBack, data);

    const bool cancelled = options.cancel && options.cancel->load();
    const double *solution = cbc.bestSolution();
    if (!solution) {
        proposal.outcome = cancelled   ? Proposal::Outcome::Cancelled
            : cbc.isProvenInfeasible() ? Proposal::Outcome::Infeasible
                                       : Proposal::Outcome::TimeLimit;
        proposal.seconds = clock.elapsed() / 1000.0;
        return proposal;
    }
    proposal.outcome = cbc.isProvenOptimal() ? Proposal::Outcome::Optimal
        : cancelled                          ? Proposal::Outcome::Cancelled
                                             : Proposal::Outcome::TimeLimit;

    QHash<QString, Placement> chosen;
    for (int j = 0; j < columns; ++j) {
        if (solution[j] < 0.5) continue;
        const Candidate &cand = candidates[j];
        const ClassInfo &c = *model[cand.cls];
        chosen.insert(c.code, cand.at);
        if (cand.stays) continue;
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
