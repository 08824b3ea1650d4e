#include "bench/BenchRun.h"

#include <QtGlobal>

namespace kidora::bench {

bool checkRun()
{
    // Read at registration (before main), so the environment is the only
    // switch that works here.
    static const bool check = !qEnvironmentVariableIsEmpty("KIDORA_BENCH_CHECK");
    return check;
}

int iterations(int wanted)
{
    return checkRun() ? 1 : wanted;
}

} // namespace kidora::bench
