#pragma once

namespace kidora::bench {

// A check run (KIDORA_BENCH_CHECK set in the environment) only proves that
// every benchmark still runs: each runs one iteration, and the program fails
// when any of them fails or reports an error. The test command runs it so.
bool checkRun();

// The iterations a benchmark asks for, or one in a check run.
int iterations(int wanted);

} // namespace kidora::bench
