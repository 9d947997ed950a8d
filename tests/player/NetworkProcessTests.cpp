// Two headless players in one network session on 127.0.0.1 (tests/content/netprobe): the server
// instantiates the cube and calls a buffered RPC on every peer; a client started once the server
// says it is ready joins later, gets the cube and the RPC from the buffer, follows the cube the
// server moves, calls the server and leaves. Frames have a fixed time; the client starts on the
// server's printed line.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// Paced frames, far more than the session takes: each side quits when the other has gone.
const char kFrames[] = "3600";
const auto kPatience = std::chrono::seconds(120);

std::vector<std::string> ProbeArguments(const std::string& role, uint16_t port)
{
    return {"ORVIK_NETPROBE_ROLE=" + role,
            "ORVIK_NETPROBE_PORT=" + std::to_string(port),
            OrvikTestPath("ORVIK_PLAYER"),
            "--headless",
            "--data",
            OrvikTestPath("ORVIK_NETPROBE_DATA_DIR"),
            "--frames",
            kFrames,
            "--fixed-frame-time",
            "0.0166667"};
}

// A program whose output is read as it comes, so that a test can act on a printed line.
class StreamedRun
{
public:
    bool Start(const std::vector<std::string>& arguments)
    {
        int pipes[2];
        if (pipe(pipes) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipes[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipes[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipes[0]);
        std::vector<char*> argv = {const_cast<char*>("/usr/bin/env")};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&m_Pid, "/usr/bin/env", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipes[1]);
        m_Output = pipes[0];
        return spawned == 0;
    }

    // Reads until the text has appeared, the program ended or the deadline passed.
    bool WaitFor(const std::string& text, std::chrono::steady_clock::time_point deadline)
    {
        while (m_Text.find(text) == std::string::npos)
        {
            if (!ReadSome(deadline))
                return m_Text.find(text) != std::string::npos;
        }
        return true;
    }

    // Reads to the end and reaps the program; kills it at the deadline.
    RunResult Finish(std::chrono::steady_clock::time_point deadline)
    {
        while (ReadSome(deadline))
        {
        }
        RunResult result;
        if (std::chrono::steady_clock::now() >= deadline)
            kill(m_Pid, SIGKILL);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        close(m_Output);
        result.output = m_Text;
        result.exitedNormally = WIFEXITED(status);
        result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

private:
    // False at the end of the output or at the deadline.
    bool ReadSome(std::chrono::steady_clock::time_point deadline)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting{m_Output, POLLIN, 0};
        if (poll(&waiting, 1, int(left.count())) <= 0)
            return false;
        char buffer[4096];
        const ssize_t count = read(m_Output, buffer, sizeof(buffer));
        if (count <= 0)
            return count < 0 && errno == EINTR;
        m_Text.append(buffer, size_t(count));
        return true;
    }

    pid_t m_Pid = -1;
    int m_Output = -1;
    std::string m_Text;
};

double NumberAfter(const std::string& text, const std::string& prefix)
{
    const std::string value = ValueAfter(text, prefix);
    return value.empty() ? NAN : std::atof(value.c_str());
}

TEST(NetworkProcess, ALaterClientGetsTheCubeAndTheBufferedCallAndFollowsTheCube)
{
    const uint16_t port = FreeLoopbackPort();
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    StreamedRun server;
    ASSERT_TRUE(server.Start(ProbeArguments("server", port)));
    const bool ready = server.WaitFor("NetProbe server ready\n", deadline);
    RunResult client;
    if (ready)
        client = RunProgram("/usr/bin/env", ProbeArguments("client", port));
    const RunResult served = server.Finish(deadline);
    ASSERT_TRUE(ready) << served.output;

    EXPECT_TRUE(served.exitedNormally && served.exitStatus == 0) << served.output;
    EXPECT_TRUE(client.exitedNormally && client.exitStatus == 0) << client.output;
    // The server's start reports to scripts before it returns.
    ExpectLinesInOrder(served.output,
                       {"OnServerInitialized\n", "NetProbe cube NetCube(Clone) from 0 view AllocatedID: 1\n",
                        "NetProbe Greet 3 \xC3\xA9 1.000000,2.000000,3.000000 from 0\n", "NetProbe server ready\n",
                        "NetProbe server start NoError\n", "OnPlayerConnected 1\n", "NetProbe server cube stopped at ",
                        "NetProbe FromClient done from 1\n", "OnPlayerDisconnected 1\n"});
    ExpectLinesInOrder(client.output, {"NetProbe client connect NoError\n", "OnConnectedToServer\n",
                                       "NetProbe cube NetCube(Clone) from 0 view AllocatedID: 1\n",
                                       "NetProbe Greet 3 \xC3\xA9 1.000000,2.000000,3.000000 from 0\n",
                                       "NetProbe client cube at ", "NetProbe Bye\n"});
    // The buffered call runs once on the client.
    EXPECT_EQ(1u, CountOccurrences(client.output, "NetProbe Greet")) << client.output;
    const double stopped = NumberAfter(served.output, "NetProbe server cube stopped at ");
    const double followed = NumberAfter(client.output, "NetProbe client cube at ");
    EXPECT_NEAR(stopped, followed, 1e-5);
    EXPECT_NEAR(3.0, stopped, 1e-4);
    for (const RunResult* run : std::vector<const RunResult*>{&served, &client})
    {
        EXPECT_EQ(0u, CountOccurrences(run->output, "Exception")) << run->output;
        EXPECT_EQ(0u, CountOccurrences(run->output, "RPC call failed")) << run->output;
        // Each peer wakes its clone only, never the template.
        EXPECT_EQ(1u, CountOccurrences(run->output, "NetProbe cube awake NetCube(Clone)\n")) << run->output;
        EXPECT_EQ(1u, CountOccurrences(run->output, "NetProbe cube awake ")) << run->output;
    }
}

// The cube's template comes from the level's asset file: it stays out of the scene (no script
// message, nothing drawn at its stored place, the origin) while its clone wakes, updates and is
// drawn where Instantiate put it.
TEST(NetworkProcess, APrefabFromAnAssetFileStaysOutOfTheSceneAndItsCloneTakesPart)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orvik-netprobe-alone-" + std::to_string(getpid()) + ".png"))
            .string();
    const RunResult run =
        RunProgram("/usr/bin/env", {"ORVIK_NETPROBE_ROLE=alone", OrvikTestPath("ORVIK_PLAYER"), "--headless", "--data",
                                    OrvikTestPath("ORVIK_NETPROBE_DATA_DIR"), "--frames", "5", "--fixed-frame-time",
                                    "0.0166667", "--screenshot", path});
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    EXPECT_EQ(1u, CountOccurrences(run.output, "NetProbe cube awake ")) << run.output;
    EXPECT_EQ(1u, CountOccurrences(run.output, "NetProbe cube update ")) << run.output;
    ExpectLinesInOrder(run.output, {"NetProbe cube awake NetCube(Clone)\n", "NetProbe cube update NetCube(Clone)\n"});

    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(path, shot)) << run.output;
    std::filesystem::remove(path);
    ASSERT_EQ(320, shot.width);
    ASSERT_EQ(480, shot.height);
    // The camera stands at (0, 1, -10) with a 60 degree view: the origin falls on (160, 282), the
    // clone at (2, 0, 0) on (243, 282), about 42 pixels to a unit. The cube faces the light.
    const ProbeColor background{0.05 * 255, 0.08 * 255, 0.15 * 255};
    ExpectRgb565Probe(shot, 160, 282, background, "the template's place");
    const size_t clone = (282 * size_t(shot.width) + 243) * 3;
    EXPECT_GT(int(shot.rgb[clone]) + shot.rgb[clone + 1] + shot.rgb[clone + 2], 3 * 160) << "the clone is drawn";
}
} // namespace
