#pragma once

#include "db/Database.h"

#include <QString>

#include <memory>

namespace kidora::bench {

// The full demo institution shared by the benchmarks: built once into
// $TMPDIR/kidora-bench-full.sqlite (default seed) and reused by later runs.
// It is built again when missing or when its calendar has no row for today;
// delete the file to force a new build.
QString fullDatabasePath();

// Opens the shared full database on a connection of its own, building the
// file first when it is missing. Aborts the benchmark run when that fails.
std::unique_ptr<Database> openFullDatabase(const QString &connectionName);

// The full institution with its current term grown to four times its
// classes (the term's classes copied three times under new class codes), for
// measuring whether a store slows down as a term fills: built once from the
// full database into $TMPDIR/kidora-bench-grown.sqlite and reused.
QString grownDatabasePath();
std::unique_ptr<Database> openGrownDatabase(const QString &connectionName);

// The term whose calendar row contains today (the editor's starting term).
struct BenchTerm
{
    QString thnAjar;
    QString smtAjar;
};
BenchTerm currentTerm(Database &db);

} // namespace kidora::bench
