// Whole runs of the built orvik-player: start-up failures, a counted headless run on the data
// build's Data folder, a quit by SIGTERM, the phase trace and the benchmark figures.
#include "tests/Deadline.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
struct RunResult
{
    std::string output; // standard output and standard error together
    int exitStatus = -1;
    bool exitedNormally = false;
};

// Runs the player with the arguments. When `signalAfter` is given, SIGTERM goes to the player as
// soon as that text has appeared in its output. A player still running at the deadline is
// killed and the test fails.
RunResult RunPlayer(const std::vector<std::string>& arguments, const std::string& signalAfter = std::string())
{
    int pipeFds[2];
    EXPECT_EQ(0, pipe(pipeFds));
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(ORVIK_PLAYER));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(ORVIK_PLAYER, argv.data());
        _exit(127);
    }
    close(pipeFds[1]);

    RunResult result;
    bool signalled = false;
    char buffer[4096];
    const Deadline deadline;
    for (;;)
    {
        pollfd readable = {pipeFds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(deadline.GetRemainingSeconds() * 1000.0) + 1);
        if (ready == 0 && deadline.HasPassed())
        {
            kill(pid, SIGKILL);
            ADD_FAILURE() << "the player was still running after " << kTestDeadlineSeconds << " s:\n" << result.output;
            break;
        }
        if (ready <= 0)
            continue; // interrupted, or woken early
        const ssize_t count = read(pipeFds[0], buffer, sizeof(buffer));
        if (count == 0)
            break;
        if (count < 0)
            continue; // interrupted
        result.output.append(buffer, static_cast<size_t>(count));
        if (!signalAfter.empty() && !signalled && result.output.find(signalAfter) != std::string::npos)
        {
            kill(pid, SIGTERM);
            signalled = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitedNormally = WIFEXITED(status);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

TEST(PlayerProcess, WithoutADataFolderStartUpFailsWithTheTwoLinesAndStatus1)
{
    const RunResult result = RunPlayer({"--headless", "--data", "/nonexistent/orvik/Data"});
    EXPECT_TRUE(result.exitedNormally);
    EXPECT_EQ(1, result.exitStatus);
    EXPECT_TRUE(Contains(result.output, "No mainData file was found, quitting player!\n"
                                        "   engine intialization failed\n"))
        << result.output;
}

TEST(PlayerProcess, BadArgumentsPrintTheReasonAndExit2)
{
    const RunResult result = RunPlayer({"--frames", "many"});
    EXPECT_EQ(2, result.exitStatus);
    EXPECT_EQ("orvik-player: option --frames needs a positive whole number, not 'many' (see --help)\n", result.output);

    const RunResult help = RunPlayer({"--help"});
    EXPECT_EQ(0, help.exitStatus);
    EXPECT_TRUE(Contains(help.output, "--fixed-frame-time")) << help.output;
}

TEST(PlayerProcess, RunsACountedHeadlessRunOnTheDataBuildAndQuitsOnItsOwn)
{
    const RunResult result =
        RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--frames", "100", "--fixed-frame-time", "0.02"});
    EXPECT_TRUE(result.exitedNormally);
    EXPECT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(Contains(result.output, "frames: 100\n")) << result.output;
    // The first level's game object and the managers it brought.
    EXPECT_TRUE(Contains(result.output, "GameObject \"Main\"")) << result.output;
    EXPECT_TRUE(Contains(result.output, "TimeManager")) << result.output;
    EXPECT_TRUE(Contains(result.output, "-> applicationWillTerminate()\n")) << result.output;
}

TEST(PlayerProcess, SigtermQuitsBetweenFramesWithStatus0)
{
    const RunResult result = RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--trace"}, "frame 3:");
    EXPECT_TRUE(result.exitedNormally) << result.output;
    EXPECT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(Contains(result.output, "-> applicationWillTerminate()\n")) << result.output;
    // The quit ran after a whole frame: the last traced frame ends with the loop's last phase.
    const size_t quit = result.output.find("-> applicationWillTerminate()");
    const size_t lastFrame = result.output.rfind("\nframe ", quit);
    ASSERT_NE(std::string::npos, lastFrame);
    const std::string frameLine =
        result.output.substr(lastFrame + 1, result.output.find('\n', lastFrame + 1) - lastFrame - 1);
    EXPECT_TRUE(Contains(frameLine, "ReleaseTemporaryMemory")) << frameLine;
}

TEST(PlayerProcess, TracePrintsThePhasesOfEveryFrameWithPreloadingAfterTheTimeUpdate)
{
    const RunResult result =
        RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--frames", "3", "--unpaced", "--trace"});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(Contains(result.output, "frame 1: TimeUpdate Preloading ProcessInput")) << result.output;
    EXPECT_TRUE(Contains(result.output, "frame 3: TimeUpdate Preloading ProcessInput")) << result.output;
    EXPECT_FALSE(Contains(result.output, "frame 4:")) << result.output;
}

TEST(PlayerProcess, BenchmarkPrintsMeanAndWorstFrameAndTheStartUpTime)
{
    const RunResult result = RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--benchmark", "--frames", "50"});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(Contains(result.output, "benchmark: 50 frames, mean frame ")) << result.output;
    EXPECT_TRUE(Contains(result.output, " ms, worst frame ")) << result.output;
    EXPECT_TRUE(Contains(result.output, "benchmark: process start to first frame ")) << result.output;
}
