#pragma once

#include "db/Statement.h"
#include "schedule/Repair.h"

namespace kidora {

class Database;
class QueryDataSet;
class TdmData;
struct TermContext;

namespace repair {

// Reads what the solver needs, set-based: the clashes of the term that the
// store refuses (room, lecturer, student group) kept to the scope (the
// user's class list; empty keeps every class), the term's classes in one
// statement, the rooms a class may move into (`rooms`: the user's room list;
// inactive ones are left out), the days (`days`: blocked days already left
// out) and period numbers (`periods`), and the pairs of classes sharing
// placed students. Classes in `pinned` never move. False when a statement
// failed (reported and logged).
bool loadProblem(Database &db, const TermContext &term, const QueryDataSet &rooms,
    const QueryDataSet &days, const QueryDataSet &periods, const QSet<QString> &scope,
    const QSet<QString> &pinned, Problem *problem);

// The pairs of the term's classes that hold the same placed students, where
// one of them is among `codes`; one row per pair and direction (K1, K2, JML).
Statement sharedStudentsStatement(const TermContext &term, const QStringList &codes);

// Day names by KODEHR, from the day list.
QHash<int, QString> dayNames(const QueryDataSet &days);

// The mark of an applied repair in the history (KELASHIST.KELOMPOK).
bool isRepairBatch(const QString &batch);

// "Terapkan": writes the moves in one transaction under the store lock. Each
// class must still stand where the proposal found it, a new room must be
// active and seat the class; after the writes, no room, lecturer or student
// group of a moved class may be in two places (the whole-term clash
// statements). Each class gets a history row of the batch. Any refusal
// leaves everything as it was and is told; then false. *batch names the
// unit for undo.
bool applyMoves(TdmData &dm, const QVector<Move> &moves, QString *batch = nullptr);

// Undoes an applied repair as one unit: every class of the batch goes back
// where it stood, clashes included, in one transaction under the store lock
// with a history row each (batch "<batch>-BATAL"). Refused when a class was
// changed or deleted since the repair. False when refused or failed (told).
bool undoRepair(TdmData &dm, const QString &batch);

} // namespace repair

} // namespace kidora
