// A 100 m over two devices played by the whole player: the race controller runs this device's
// athlete, and a scripted peer session plays the other device, feeding its state changes and one
// snapshot a frame. The other device's athlete appears at the attempt's start with player two's
// model and runs the fed progress a lane inside the path; this device sends each state change and
// one snapshot per race frame.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// The surface is portrait (768 x 1024) and the game's view landscape: a view pixel (vx, vy) is
// given as (vy, vx). Taps move the flow on; the swipe starts the race, the drags down the view
// are strokes, one every four frames.
std::string PeerRaceScript()
{
    std::string script = "20 touch 0:began:384,512\n"
                         "21 touch 0:ended:384,512\n"
                         "100 touch 0:began:384,512\n"
                         "101 touch 0:ended:384,512\n"
                         "170 touch 0:began:300,100\n"
                         "171 touch 0:moved:300,300\n"
                         "172 touch 0:moved:300,500\n"
                         "173 touch 0:moved:300,700\n"
                         "174 touch 0:ended:300,700\n";
    for (int frame = 190; frame < 330; frame += 4)
        script += std::to_string(frame) + " touch 0:began:700,500\n" + std::to_string(frame + 1) +
                  " touch 0:moved:500,500\n" + std::to_string(frame + 2) + " touch 0:moved:300,500\n" +
                  std::to_string(frame + 3) + " touch 0:ended:300,500\n";
    return script;
}

const std::string kPeerSent = "Peer sent: HundredMetres|Athlete|";

// The fields of a '|'-separated text.
std::vector<std::string> PeerFields(const std::string& text)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = text.find('|', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    fields.push_back(text.substr(start));
    return fields;
}

class RunningPeerRaceProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string stem = "orvik-peer-race-" + std::to_string(getpid());
        m_Home = std::filesystem::temp_directory_path() / (stem + "-home");
        m_Input = std::filesystem::temp_directory_path() / (stem + "-input.txt");
        std::filesystem::remove_all(m_Home);
        std::filesystem::create_directories(m_Home);
        const char* previous = std::getenv("XDG_DATA_HOME");
        m_HadHome = previous != nullptr;
        if (m_HadHome)
            m_PreviousHome = previous;
        setenv("XDG_DATA_HOME", m_Home.c_str(), 1);
        std::ofstream(m_Input) << PeerRaceScript();
    }

    void TearDown() override
    {
        if (m_HadHome)
            setenv("XDG_DATA_HOME", m_PreviousHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(m_Home);
        std::filesystem::remove(m_Input);
    }

    std::filesystem::path m_Home, m_Input;
    std::string m_PreviousHome;
    bool m_HadHome = false;
};
} // namespace

TEST_F(RunningPeerRaceProcess, TheOtherDevicesAthleteRunsBesideThePathAndThisDeviceReportsItsOwn)
{
    const RunResult run = RunPlayer({"--headless", "--data", ORVIK_RACE_PEER_DATA_DIR, "--surface", "768x1024",
                                     "--unpaced", "--frames", "400", "--fixed-frame-time", "0.05", "--input",
                                     m_Input.string()});
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Exception")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "dropped")) << run.output;

    // Player two's model (profile athlete 3) appears as the attempt starts; the local one is player one's.
    ExpectLinesInOrder(run.output, {"Game state: AttemptStart\n",
                                    "Remote athlete: PlayerTwoAthleteSetup in AttemptStart, mesh Athlete3; local mesh "
                                    "Athlete0\n",
                                    "Game state: InAction\n"});

    // Every state change of this device's athlete, once each, in order.
    std::vector<std::string> changes;
    for (const std::string& line : LinesStartingWith(run.output, kPeerSent + "PlayerState|"))
        changes.push_back(line.substr(kPeerSent.size() + 12));
    EXPECT_EQ((std::vector<std::string>{"Countdown", "Ready", "Start", "Race", "RunOut", "Halt", "Finished"}), changes);

    // One snapshot a race frame: consecutive level times one fixed frame apart, none missing.
    const std::vector<std::string> snapshots = LinesStartingWith(run.output, kPeerSent + "AthleteState|");
    ASSERT_GT(snapshots.size(), 150u) << run.output;
    double previous = -1.0;
    for (const std::string& line : snapshots)
    {
        const std::vector<std::string> fields = PeerFields(line);
        ASSERT_EQ(9u, fields.size()) << line;
        EXPECT_NE("0", fields[3]) << line;
        const double levelTime = std::stod(fields[6]);
        if (previous >= 0.0)
        {
            EXPECT_NEAR(0.05, levelTime - previous, 1e-3) << line;
        }
        previous = levelTime;
    }
    // The finish goes to the other device as this device's player's time.
    const std::vector<std::string> results = LinesStartingWith(run.output, kPeerSent + "AttemptResult|");
    ASSERT_EQ(1u, results.size()) << run.output;
    const std::vector<std::string> result = PeerFields(results[0]);
    ASSERT_EQ(5u, result.size()) << results[0];
    EXPECT_GT(std::stod(result[3]), 0.0) << results[0];
    EXPECT_EQ("PlayerOne", result[4]);

    // The remote athlete runs the fed progress two units inside the path, all the way.
    const std::vector<std::string> offsets = LinesStartingWith(run.output, "Remote offset: ");
    ASSERT_GT(offsets.size(), 50u) << run.output;
    double progress = 0.0;
    for (const std::string& line : offsets)
    {
        EXPECT_EQ(0u, line.find("Remote offset: -2.00 0.00 0.00 at ")) << line;
        const double at = std::stod(line.substr(line.rfind(' ') + 1));
        EXPECT_GE(at, progress) << line;
        progress = at;
    }
    EXPECT_GT(progress, 0.9);
}
