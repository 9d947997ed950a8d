// The player's start-up against its floor: `orvik-player --headless --frames 1` (start, one
// frame, exit) beside the two bare programs run one after the other, the floor: a surfaceless
// EGL context cleared once (orvik-bare-egl-clear) and a start and stop of the managed runtime
// (orvik-bare-runtime-start). Player and floor run in turn, pinned to the given processors, after
// one warm-up each; every pair gives a wall-time ratio, and the median of those is the figure.
// Peak memory is each process's maximum resident size, the player's against the bare EGL
// program's. Prints the medians and both ratios.
//
//   orvik-startup-bench [--runs N] [--cpus LIST] [--build FOLDER]
//
// LIST is a comma list of processor numbers (default 2). FOLDER holds the three programs and the
// Data folder (default: this program's own folder). Without LP_NUM_THREADS set, Mesa's software
// rasterizer gets two threads. The player runs with a new, empty user data folder (removed
// afterwards): stored preferences would make the figure depend on the machine's history.
#include "tests/bench/PinnedRuns.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace
{
struct Run
{
    double wallSeconds = 0.0;
    double peakMiB = 0.0;
    bool ok = false;
};

double Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the command with its output thrown away; the wall time from fork to reaping and the
// process's maximum resident size.
Run RunOnce(const std::vector<std::string>& command)
{
    Run run;
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const double start = Now();
    const pid_t child = fork();
    if (child < 0)
        return run;
    if (child == 0)
    {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
        {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage = {};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR)
    {
    }
    run.wallSeconds = Now() - start;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok)
        std::fprintf(stderr, "startup: %s failed (status %d)\n", command[0].c_str(), status);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 9;
    std::string cpus = "2";
    std::string folder = bench::OwnFolder();
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (option == "--cpus" && i + 1 < argc)
            cpus = argv[++i];
        else if (option == "--build" && i + 1 < argc)
            folder = argv[++i];
        else
        {
            std::fprintf(stderr, "usage: %s [--runs N] [--cpus LIST] [--build FOLDER]\n", argv[0]);
            return 2;
        }
    }
    if (runs < 1 || !bench::PinTo(cpus))
    {
        std::fprintf(stderr, "startup: need at least one run and a valid processor list\n");
        return 2;
    }
    setenv("LP_NUM_THREADS", "2", 0);
    char home[] = "/tmp/orvik-startup-bench-XXXXXX";
    if (mkdtemp(home) == nullptr)
    {
        std::fprintf(stderr, "startup: cannot make a user data folder\n");
        return 1;
    }
    setenv("XDG_DATA_HOME", home, 1);
    struct RemoveHome
    {
        const char* path;
        ~RemoveHome()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } removeHome{home};

    const std::string data = folder + "/Data";
    const std::vector<std::string> player = {folder + "/orvik-player", "--headless", "--frames", "1", "--data", data};
    const std::vector<std::string> bareEGL = {folder + "/orvik-bare-egl-clear"};
    const std::vector<std::string> bareRuntime = {folder + "/orvik-bare-runtime-start", data};

    std::vector<double> playerWall, floorWall, wallRatios, playerPeak, eglPeak;
    // The first pair warms the caches and is not counted.
    for (int pair = 0; pair <= runs; ++pair)
    {
        const Run a = RunOnce(player);
        const Run egl = RunOnce(bareEGL);
        const Run runtime = RunOnce(bareRuntime);
        if (!a.ok || !egl.ok || !runtime.ok)
            return 1;
        if (pair == 0)
            continue;
        const double floor = egl.wallSeconds + runtime.wallSeconds;
        playerWall.push_back(a.wallSeconds);
        floorWall.push_back(floor);
        wallRatios.push_back(a.wallSeconds / floor);
        playerPeak.push_back(a.peakMiB);
        eglPeak.push_back(egl.peakMiB);
    }

    const double peakRatio = bench::Median(playerPeak) / bench::Median(eglPeak);
    std::printf("startup: %d pairs, pinned to processors %s, LP_NUM_THREADS=%s\n", runs, cpus.c_str(),
                std::getenv("LP_NUM_THREADS"));
    std::printf("startup: player start, one frame, exit: median %.3f s wall (%.3f to %.3f), peak %.1f MiB\n",
                bench::Median(playerWall), *std::min_element(playerWall.begin(), playerWall.end()),
                *std::max_element(playerWall.begin(), playerWall.end()), bench::Median(playerPeak));
    std::printf("startup: floor, bare EGL clear + bare runtime start: median %.3f s wall; bare EGL peak %.1f MiB\n",
                bench::Median(floorWall), bench::Median(eglPeak));
    std::printf("startup: player / floor: wall %.2f (median of the pairs' ratios, %.2f to %.2f), peak %.2f\n",
                bench::Median(wallRatios), *std::min_element(wallRatios.begin(), wallRatios.end()),
                *std::max_element(wallRatios.begin(), wallRatios.end()), peakRatio);
    return 0;
}
