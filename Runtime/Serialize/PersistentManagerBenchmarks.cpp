// Level loads through the persistent manager: objects read and integrated per second from a
// generated level of 10,002 objects (game objects with transforms and linked components), read on the calling
// thread and integrated at once, or read on a loading thread while the main thread integrates
// within a per-frame budget.
#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Serialize/LevelTestSupport.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
const int kGameObjects = 3334; // with a transform and a link each: 10,002 objects

// One level file for the process; the manager lives as long as the benchmark.
struct BenchmarkLevel
{
    BenchmarkLevel()
    {
        char pattern[] = "/tmp/orvik-level-bench-XXXXXX";
        m_Folder = mkdtemp(pattern) ? pattern : "/tmp";
        m_Path = JoinPath(m_Folder, "level1");
        m_Manager.reset(new PathNamePersistentManager(0, 2));
        WriteLinkedLevel(*m_Manager, m_Path, kGameObjects);
        InstallSerializedObjectCreation();
    }
    ~BenchmarkLevel()
    {
        m_Manager.reset();
        std::string command = "rm -rf '" + m_Folder + "'";
        if (std::system(command.c_str()) != 0)
            return;
    }
    std::string m_Folder;
    std::string m_Path;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
};

void* LoadAndWait(void* userData)
{
    BenchmarkLevel& level = *static_cast<BenchmarkLevel*>(userData);
    level.m_Manager->LoadFileCompletelyThreaded(level.m_Path, nullptr, nullptr, -1, true);
    level.m_Manager->WaitForThreadedIntegration();
    return nullptr;
}

void BM_LevelLoadThenIntegrateAll(benchmark::State& state)
{
    BenchmarkLevel level;
    for (auto _ : state)
    {
        level.m_Manager->LoadFileCompletelyThreaded(level.m_Path, nullptr, nullptr, -1, true);
        level.m_Manager->IntegrateAllThreadedObjects();
        state.PauseTiming();
        DestroyTestLevelObjects();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 3 * kGameObjects);
}
BENCHMARK(BM_LevelLoadThenIntegrateAll)->Unit(benchmark::kMillisecond);

// The loading thread reads and then waits, woken once the main thread, integrating 2 ms per frame
// back to back, has integrated the last object.
void BM_LevelLoadOnLoadingThreadWithFrameIntegration(benchmark::State& state)
{
    BenchmarkLevel level;
    for (auto _ : state)
    {
        Thread loader;
        loader.Run(&LoadAndWait, &level);
        while (loader.IsRunning())
            level.m_Manager->IntegrateThreadedObjects(0.002f);
        loader.WaitForExit(false);
        state.PauseTiming();
        DestroyTestLevelObjects();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 3 * kGameObjects);
}
BENCHMARK(BM_LevelLoadOnLoadingThreadWithFrameIntegration)->Unit(benchmark::kMillisecond);
} // namespace
