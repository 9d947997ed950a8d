// Two players on this host playing a peer scenario (tests/player/peer, over the game's bindings)
// against each other: found by discovery on the loopback broadcast address, or by a fixed peer
// address. Each run has its own discovery port, and no traffic leaves 127.0.0.0/8.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Paced frames: far more than any scenario takes; a scenario quits when it is done.
const char kPeerTestFrames[] = "2400";

// Binds a UDP socket to port 0 on loopback, so the kernel picks an unused port, and asks the
// socket which one it got. The port is zero because the braces clear the whole address. The socket
// is closed before the return so that a player can take the port.
uint16_t PeerProcessFreePort()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    // getsockname reads this as the room available and writes back the length used, so it must
    // hold the full size beforehand.
    socklen_t size = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

// Builds the argument list for /usr/bin/env, not for the player itself: env puts the leading
// NAME=value entries into the child's environment and runs the first entry without an equals sign.
// The two variables must therefore stay ahead of the player's path, and every player option must
// come after it. The role also serves as the player's name.
std::vector<std::string> PeerPlayerArguments(const std::string& scenario, const std::string& role,
                                             const std::vector<std::string>& options)
{
    std::vector<std::string> arguments = {"ORVIK_TEST_PEER_SCENARIO=" + scenario,
                                          "ORVIK_TEST_PEER_ROLE=" + role,
                                          ORVIK_PLAYER,
                                          "--headless",
                                          "--data",
                                          OrvikTestPath("ORVIK_PEER_DATA_DIR"),
                                          "--frames",
                                          kPeerTestFrames,
                                          "--player-name",
                                          role};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

// Runs the sender and the receiver side by side.
void RunPeerPair(const std::string& scenario, const std::vector<std::string>& senderOptions,
                 const std::vector<std::string>& receiverOptions, RunResult& sender, RunResult& receiver)
{
    // RunProgram blocks until its child has ended, and the two players need each other to get
    // through a scenario, so the receiver runs on a second thread. Each thread writes only its own
    // result.
    std::thread other(
        [&] { receiver = RunProgram("/usr/bin/env", PeerPlayerArguments(scenario, "receiver", receiverOptions)); });
    sender = RunProgram("/usr/bin/env", PeerPlayerArguments(scenario, "sender", senderOptions));
    // The receiver's result may be read only after this join; the lambda also refers to locals of
    // the caller, which must outlive the thread.
    other.join();
}

// Every call picks a new port, so two players can find each other by discovery only when both are
// given the same returned text. Call it once and share the result for a pair, or call it once per
// player to keep them apart.
std::string PeerDiscoveryOption()
{
    return "127.255.255.255:" + std::to_string(PeerProcessFreePort());
}

// Checks both logs of the "session" scenario, whichever way the players found each other. The
// order checks alone would accept repeated lines, so the counts below also pin how often something
// was printed.
void ExpectSessionPlayed(const RunResult& sender, const RunResult& receiver)
{
    EXPECT_TRUE(sender.exitedNormally && sender.exitStatus == 0) << sender.output;
    EXPECT_TRUE(receiver.exitedNormally && receiver.exitStatus == 0) << receiver.output;
    ExpectLinesInOrder(sender.output, {"PeerProbe connected to a listed peer\n", "PeerProbe disconnected\n"});
    // A null parameter arrives as the empty text.
    ExpectLinesInOrder(receiver.output,
                       {"PeerProbe connected to a listed peer\n", "PeerProbe received hello\n",
                        "PeerProbe received an empty text\n", "PeerProbe received done\n", "PeerProbe disconnected\n"});
    EXPECT_EQ(1u, CountOccurrences(receiver.output, "PeerProbe received hello\n")) << receiver.output;
    EXPECT_EQ(0u, CountOccurrences(receiver.output, "stolen")) << receiver.output;
    EXPECT_EQ(0u, CountOccurrences(receiver.output, "secret\n")) << receiver.output;
    // A message for a target the receiver does not accept must leave one refusal in its log, while
    // the counts of zero above show that the message's effect never got printed.
    EXPECT_EQ(1u, CountOccurrences(receiver.output, "Receiver.Steal: no such receiver")) << receiver.output;
    EXPECT_EQ(1u, CountOccurrences(receiver.output, "Elsewhere.OnMessage: no such receiver")) << receiver.output;
    // The unreliable texts: all of them, in the order sent.
    int last = 0;
    // The prefix ends just before the number, so "PeerProbe received u7" yields 7. Any line that
    // starts this way must go on with digits, or stoi throws.
    for (const std::string& line : LinesStartingWith(receiver.output, "PeerProbe received u"))
    {
        const int number = std::stoi(line.substr(std::string("PeerProbe received u").size()));
        // Comparing with the previous number catches gaps, repeats and swaps. Taking over the
        // number that was read keeps one gap to one failure: 1, 2, 4, 5 fails at 4, where 3 was
        // expected, and passes again at 5.
        EXPECT_EQ(last + 1, number) << receiver.output;
        last = number;
    }
    // Catches a missing tail, which the loop cannot see, and the case of no such lines at all,
    // where last is still 0.
    EXPECT_EQ(100, last);
    EXPECT_EQ(0u, CountOccurrences(sender.output, "send failed")) << sender.output;
}
} // namespace

// Both players get the same discovery text, port included; that shared port is what lets them
// meet.
TEST(PeerProcess, TwoPlayersFoundByDiscoveryConnectExchangeMessagesAndBothSeeTheEnd)
{
    const std::string discovery = PeerDiscoveryOption();
    RunResult sender, receiver;
    RunPeerPair("session", {"--peer-discovery", discovery}, {"--peer-discovery", discovery}, sender, receiver);
    ExpectSessionPlayed(sender, receiver);
}

TEST(PeerProcess, AFixedPeerAddressConnectsTwoPlayersWithoutDiscovery)
{
    // Each player's discovery port is its own, so only the fixed address can bring them together.
    const std::string receiverPort = std::to_string(PeerProcessFreePort());
    RunResult sender, receiver;
    // The options differ by side: the receiver is told which port to use as its own, and the
    // sender is told to reach that same port on 127.0.0.1.
    RunPeerPair("session", {"--peer-discovery", PeerDiscoveryOption(), "--peer", "127.0.0.1:" + receiverPort},
                {"--peer-discovery", PeerDiscoveryOption(), "--peer-port", receiverPort}, sender, receiver);
    ExpectSessionPlayed(sender, receiver);
}

// The sender has to end by a signal rather than by an exit, and the receiver has to notice and
// still quit by itself with status 0. A sender killed at the deadline would also count as not
// exited normally, but RunProgram adds a failure of its own then.
TEST(PeerProcess, APlayerThatVanishesIsReportedGoneByTheOtherAfterTheTimeOut)
{
    const std::string discovery = PeerDiscoveryOption();
    RunResult sender, receiver;
    RunPeerPair("vanish", {"--peer-discovery", discovery}, {"--peer-discovery", discovery}, sender, receiver);
    EXPECT_NE(std::string::npos, sender.output.find("PeerProbe vanishing")) << sender.output;
    EXPECT_FALSE(sender.exitedNormally);
    EXPECT_TRUE(receiver.exitedNormally && receiver.exitStatus == 0) << receiver.output;
    ExpectLinesInOrder(receiver.output, {"PeerProbe connected to a listed peer\n", "PeerProbe disconnected\n"});
}

// Runs one player alone, with an input file that presses escape at frame 20 and releases it at
// frame 21. The process id in the file's name keeps test processes running at the same time from
// sharing it.
TEST(PeerProcess, EscapeCancelsThePeerPicker)
{
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("orvik-peer-input-" + std::to_string(getpid()) + ".txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the player starts.
    std::ofstream(input) << "20 key escape down\n21 key escape up\n";
    const RunResult run = RunProgram(
        "/usr/bin/env", PeerPlayerArguments("escape", "receiver",
                                            {"--peer-discovery", PeerDiscoveryOption(), "--input", input.string()}));
    std::filesystem::remove(input);
    EXPECT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output, {"PeerProbe started\n", "PeerProbe picker cancelled\n"});
    EXPECT_EQ(1u, CountOccurrences(run.output, "picker cancelled")) << run.output;
}

// The sender's two raw sends must show up as two intact payloads on the receiver, and one refused
// target must be logged once. Both logs must show the same joining, matching and leaving.
TEST(PeerProcess, AMatchFormsAndItsBytesReachARegisteredStaticMethodAsCopies)
{
    const std::string discovery = PeerDiscoveryOption();
    RunResult sender, receiver;
    RunPeerPair("match", {"--peer-discovery", discovery}, {"--peer-discovery", discovery}, sender, receiver);
    EXPECT_TRUE(sender.exitedNormally && sender.exitStatus == 0) << sender.output;
    EXPECT_TRUE(receiver.exitedNormally && receiver.exitStatus == 0) << receiver.output;
    for (const RunResult* run : {&sender, &receiver})
        ExpectLinesInOrder(
            run->output, {"PeerProbe player joined\n", "PeerProbe matched, expecting 0\n", "PeerProbe player left\n"});
    EXPECT_EQ(2u, CountOccurrences(sender.output, "PeerProbe raw send: []\n")) << sender.output;
    // Each payload in an array of its own: the first one's scribble does not reach the second.
    EXPECT_EQ(2u, CountOccurrences(receiver.output, "PeerProbe bytes 1,2,3\n")) << receiver.output;
    EXPECT_EQ(0u, CountOccurrences(receiver.output, "other bytes")) << receiver.output;
    EXPECT_EQ(1u, CountOccurrences(receiver.output, "RawReceiver.Other: no such receiver")) << receiver.output;
}

TEST(PeerProcess, TheMatchmakerPausesThePlayerUntilItsMatchForms)
{
    const std::string discovery = PeerDiscoveryOption();
    RunResult sender, receiver;
    RunPeerPair("matchmaker", {"--peer-discovery", discovery}, {"--peer-discovery", discovery}, sender, receiver);
    for (const RunResult* run : {&sender, &receiver})
    {
        EXPECT_TRUE(run->exitedNormally && run->exitStatus == 0) << run->output;
        // The resume line is left out of this sequence and checked in a second one, because its
        // place relative to the match line is not fixed. Both sequences end with the other player
        // leaving, so the resume must come before that.
        ExpectLinesInOrder(run->output,
                           {"PeerProbe paused\n", "[Matchmaker]\n", "  Looking for 2 to 2 players of group 1\n",
                            "PeerProbe matched, expecting 0\n", "PeerProbe player left\n"});
        // The view closes at the first repaint after the match formed, which its answer may precede.
        ExpectLinesInOrder(run->output, {"[Matchmaker]\n", "PeerProbe resumed\n", "PeerProbe player left\n"});
        EXPECT_EQ(0u, CountOccurrences(run->output, "matchmaker cancelled")) << run->output;
    }
    EXPECT_EQ(2u, CountOccurrences(receiver.output, "PeerProbe bytes 1,2,3\n")) << receiver.output;
}
