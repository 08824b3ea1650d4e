#pragma once

#include "schedule/ClassHistory.h"

namespace kidora {

class QueryDataSet;

// Whether a history entry can be undone: a change (its values before come
// back) or a delete (the class comes back under a new code). A new class has
// no values before; a roll-forward's rows are undone by their batch.
bool canRestore(const HistoryEntry &entry);

// Undoes one change through the class list's normal store, so the edit rule,
// every check and the clash functions apply, and the restore writes its own
// history row. On a refusal the row is put back as it was (nothing stays
// half-restored) and false is returned; the refusal has been told to the
// user by the store.
bool restoreBefore(QueryDataSet &kelas, const HistoryEntry &entry);

} // namespace kidora
