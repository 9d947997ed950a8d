// Cost of one durable preference write (each commit is synced to disk) and of a read.
#include "Runtime/Misc/PlayerPrefs.h"

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace
{
// A store in a scratch folder on the disk that holds /tmp, removed afterwards.
class ScratchStore
{
public:
    ScratchStore()
    {
        char pattern[] = "/tmp/orvik-prefs-bench-XXXXXX";
        const char* folder = mkdtemp(pattern);
        m_Folder = folder ? folder : "/tmp";
        PlayerPrefs::SetStorePath(JoinPath(m_Folder, "PlayerPrefs.sqlite"));
    }
    ~ScratchStore()
    {
        PlayerPrefs::SetStorePath(JoinPath(m_Folder, "closed/PlayerPrefs.sqlite"));
        DeletePathRecursive(m_Folder);
    }

private:
    std::string m_Folder;
};

void BM_PlayerPrefsSetInt(benchmark::State& state)
{
    ScratchStore store;
    int value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerPrefs::SetInt("HighScore", ++value));
}
BENCHMARK(BM_PlayerPrefsSetInt);

void BM_PlayerPrefsGetInt(benchmark::State& state)
{
    ScratchStore store;
    PlayerPrefs::SetInt("HighScore", 42);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerPrefs::GetInt("HighScore"));
}
BENCHMARK(BM_PlayerPrefsGetInt);
} // namespace
