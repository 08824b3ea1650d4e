#include "bench/BudgetSession.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

// The statements of each user action: a whole-institution user's session on
// the full demo database (bench/BudgetSession), run several times; the table
// gives each action's statements and its median wall time. In production each
// statement costs at least one round trip to the server (a statement with
// parameters two: FreeTDS's sp_prepexec and its sp_unprepare), so the
// statement count is the least a slow network multiplies; the round trips
// themselves are counted on the wire by the StoreWire and StartupWire tests
// (tests/db/wire).
// KIDORA_BUDGET_TRACE=1 also lists every action's statements.

using namespace kidora::bench;

namespace {

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n == 0 ? 0 : n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

void printTable(const QVector<QVector<ActionCost>> &sessions)
{
    const QVector<ActionCost> &first = sessions.first();
    std::printf("\n| action | statements | time (median of %d runs), processor time |\n"
                "|---|---|---|\n",
        int(sessions.size()));
    for (int i = 0; i < first.size(); ++i) {
        QVector<double> times, cpu;
        QString counts = QString::number(first.at(i).statements);
        for (const QVector<ActionCost> &session : sessions) {
            times << session.at(i).ms;
            cpu << session.at(i).cpuMs;
            // A count that differs between sessions is shown, not hidden.
            if (session.at(i).statements != first.at(i).statements)
                counts += QStringLiteral(" / %1").arg(session.at(i).statements);
        }
        std::printf("| %s | %s | %.1f ms, %.1f ms |\n", qPrintable(first.at(i).action),
            qPrintable(counts), median(times), median(cpu));
    }
    std::printf("\n");
    if (qgetenv("KIDORA_BUDGET_TRACE") != "1") return;
    for (const ActionCost &cost : first) {
        std::printf("== %s (%d)\n", qPrintable(cost.action), cost.statements);
        for (const QString &text : cost.texts)
            std::printf("   %s\n", qPrintable(text.simplified().left(200)));
    }
}

} // namespace

// Argument: how many sessions run (each on a fresh copy of the database).
static void BM_RoundTripBudget(benchmark::State &state)
{
    QVector<QVector<ActionCost>> sessions;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            BudgetSession session;
            sessions << session.run();
        }
    }
    int total = 0;
    for (const ActionCost &cost : sessions.first())
        total += cost.statements;
    state.counters["statements"] = total;
    state.counters["actions"] = sessions.first().size();
    printTable(sessions);
    std::fflush(stdout);
}
BENCHMARK(BM_RoundTripBudget)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);
