#include "bench/BenchRun.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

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
    int result = 0;
    if (!kidora::bench::checkRun()) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        ErrorNotingReporter reporter;
        const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
        if (ran == 0) std::fprintf(stderr, "kidora-bench: no benchmark ran\n");
        result = reporter.failed || ran == 0 ? 1 : 0;
    }
    benchmark::Shutdown();
    // The shared fixtures (function-local statics holding windows, models and
    // connections) would be destroyed after the application object, which
    // their widgets cannot survive: the run ends here, its output flushed.
    std::fflush(nullptr);
    std::_Exit(result);
}
