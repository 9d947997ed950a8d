// Entry of the managed-runtime benchmarks: starts the runtime once on the main thread with the
// test assemblies' folders and the engine assembly's, runs the benchmarks, then shuts it down and
// reports how long that took.
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Threads/Thread.h"
#include "tests/TestPaths.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    // As the player: in the runtime's default mode the collection at shut-down aborts the
    // process. A value set by the user wins.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::string first = std::string(ORVIK_TEST_MANAGED_DIR) + "/first";
    const std::string second = std::string(ORVIK_TEST_MANAGED_DIR) + "/second";
    const std::string bench = std::string(ORVIK_TEST_MANAGED_DIR) + "/bench";
    if (!InitializeScriptingRuntime({first, second, bench, ORVIK_ENGINE_MANAGED_DIR}, first))
    {
        fprintf(stderr, "   mono intialization failed\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const char* mode = getenv("MONO_THREADS_SUSPEND");
    auto start = std::chrono::steady_clock::now();
    CleanupScriptingRuntime();
    auto elapsed = std::chrono::steady_clock::now() - start;
    printf("scripting runtime shut down in %lld ms (MONO_THREADS_SUSPEND=%s)\n",
           static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()),
           mode != nullptr ? mode : "default");
    ExitScriptingProcess(0);
}
