#include "bench/BenchRun.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The console report, noting whether any benchmark ended with an error
// (SkipWithError), which Google Benchmark does not turn into an exit code.
class ErrorNotingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.error_occurred) {
                failed = true;
                std::fprintf(stderr, "kidora-bench: %s failed: %s\n", run.benchmark_name().c_str(),
                    run.error_message.c_str());
            }
        ConsoleReporter::ReportRuns(runs);
    }
    bool failed = false;
};

} // namespace

// The benchmarks need a Qt application object for the database drivers, and a
// widget application for the grid benchmarks; they run headless unless a
// platform is named. A check run (bench/BenchRun.h) fails when any benchmark
// fails.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!kidora::bench::checkRun()) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    ErrorNotingReporter reporter;
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0) std::fprintf(stderr, "kidora-bench: no benchmark ran\n");
    return reporter.failed || ran == 0 ? 1 : 0;
}
