// Running the player for the whole-player tests. Test threads only.
#include "tests/player/PlayerProcessSupport.h"

#include "tests/Deadline.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// A whole player run is no single wait: under the sanitizers on a loaded machine one takes most of
// a minute. The bound only turns a hung player into a failure, so it follows the test's own guard.
#ifdef ORVIK_PROCESS_DEADLINE_SECONDS
static const double kProcessDeadlineSeconds = ORVIK_PROCESS_DEADLINE_SECONDS;
#else
// Without a process limit from the build, a player run gets the same limit as any other wait in
// the tests.
static const double kProcessDeadlineSeconds = kTestDeadlineSeconds;
#endif

RunResult RunPlayer(const std::vector<std::string>& arguments, const std::string& signalAfter,
                    size_t signalAfterCount)
{
    return RunProgram(ORVIK_PLAYER, arguments, signalAfter, signalAfterCount);
}

// Runs a program to its end and returns its standard output and error as one text with its exit
// status. With a non-empty signalAfter, the program gets one SIGTERM as soon as that text has
// appeared signalAfterCount times. The call blocks the calling thread, so tests that need two
// programs at once use a thread for each.
RunResult RunProgram(const char* program, const std::vector<std::string>& arguments, const std::string& signalAfter,
                     size_t signalAfterCount)
{
    int pipeFds[2];
    EXPECT_EQ(0, pipe(pipeFds));
    const pid_t pid = fork();
    if (pid == 0)
    {
        // Both streams go into the one pipe, so that error messages appear among the printed lines
        // in the captured text.
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        // Reached only when execv failed. _exit ends the child without running the exit handlers
        // or flushing the stdio buffers it inherited from the test process. The caller sees exit
        // status 127, the shell's value for a command that was not found.
        _exit(127);
    }
    // The parent must give up its copy of the write end: read reports the end of the output only
    // when no process holds that end open any more.
    close(pipeFds[1]);

    RunResult result;
    bool signalled = false;
    char buffer[4096];
    const Deadline deadline(kProcessDeadlineSeconds);
    for (;;)
    {
        pollfd readable = {pipeFds[0], POLLIN, 0};
        // The cast cuts off fractions of a millisecond, and the added one makes up for it: with
        // 0.4 ms left the wait is 1 ms rather than 0, which would spin.
        const int ready = poll(&readable, 1, static_cast<int>(deadline.GetRemainingSeconds() * 1000.0) + 1);
        if (ready == 0 && deadline.HasPassed())
        {
            // After the kill the code still falls through to waitpid, so the child is reaped. The
            // result then holds the output so far, exitedNormally false and exitStatus -1.
            kill(pid, SIGKILL);
            ADD_FAILURE() << "the player was still running after " << kProcessDeadlineSeconds << " s:\n"
                          << result.output;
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
        // Counts in everything received so far, not in the latest block, because a marker may be
        // split between two reads. The empty test comes first since CountOccurrences needs a
        // non-empty part.
        if (!signalAfter.empty() && !signalled && CountOccurrences(result.output, signalAfter) >= signalAfterCount)
        {
            kill(pid, SIGTERM);
            signalled = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitedNormally = WIFEXITED(status);
    // The exit code has a meaning only after a normal exit; -1 stands for an end by signal and
    // cannot be mistaken for a real status, which is 0 to 255.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// RGB565 keeps 5, 6 and 5 bits: a channel may be off by up to a step of its precision.
void ExpectRgb565Probe(const Screenshot& shot, int x, int y, const ProbeColor& expected, const char* what)
{
    // Rows are packed without padding, three bytes to a pixel: in a shot 320 wide, (160, 282)
    // starts at (282 * 320 + 160) * 3 = 271200. The point must lie inside the shot, as nothing
    // checks it here.
    const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
    // One step of a 5-bit channel is 255 / 31, about 8.2, and of the 6-bit green 255 / 63, about
    // 4.0. With 3 added, red and blue may differ by about 11.2 and green by about 7.0.
    const double tolerances[3] = {255.0 / 31.0 + 3.0, 255.0 / 63.0 + 3.0, 255.0 / 31.0 + 3.0};
    const double wanted[3] = {expected.r, expected.g, expected.b};
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(wanted[channel], p[channel], tolerances[channel])
            << what << " channel " << channel << " at (" << x << ", " << y << ")";
}

// Looks for each text after the start of the previous match, with anything allowed between them.
// The texts are plain substrings, so a partial line matches too, and a trailing newline in the
// text pins the end of a line.
void ExpectLinesInOrder(const std::string& text, std::initializer_list<const char*> lines)
{
    size_t at = 0;
    for (const char* line : lines)
    {
        const size_t found = text.find(line, at);
        // ASSERT leaves only this function, so the calling test goes on with its other checks
        // after a failure.
        ASSERT_NE(std::string::npos, found) << "missing or out of order: " << line << "\nin:\n" << text;
        at = found + 1;
    }
}

// Counts matches that do not overlap: "aa" occurs twice in "aaaa". The part must not be empty,
// because the search moves on by its length and would stay in place forever.
size_t CountOccurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Returns the bytes unchanged; a file that cannot be opened gives an empty text, not an error.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        // Searching backwards from position 0 can match only at the start of the line, so the rest
        // of the line is not scanned.
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// Ends every kept line with a newline, even if the last line of the text had none, so the result
// compares directly with a file of complete lines.
std::string JoinedLinesStartingWith(const std::string& text, const std::string& prefix)
{
    std::string joined;
    for (const std::string& line : LinesStartingWith(text, prefix))
        joined += line + "\n";
    return joined;
}

// Takes the rest of the line after the first occurrence of the prefix: "size 12\n" with "size "
// gives "12". A missing prefix and a value that is empty both give an empty text. If no newline
// follows, the length is larger than what remains and substr stops at the end.
std::string ValueAfter(const std::string& text, const std::string& prefix)
{
    const size_t at = text.find(prefix);
    if (at == std::string::npos)
        return std::string();
    const size_t start = at + prefix.size();
    return text.substr(start, text.find('\n', start) - start);
}

// The socket is a datagram one, so the port is known to be free for UDP only.
uint16_t FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

// Copies the content, sets the start orientation in the copy's settings and builds player data
// from it, leaving the original content untouched. Whatever stood at copy and data is deleted
// first, so both must be paths the test owns.
bool BuildContentWithStartOrientation(const std::string& content, const std::string& copy, const std::string& data,
                                      int defaultOrientation)
{
    std::filesystem::remove_all(copy);
    std::filesystem::copy(content, copy, std::filesystem::copy_options::recursive);
    const std::filesystem::path settingsPath = std::filesystem::path(copy) / "settings.json";
    std::string settings;
    {
        // The inner block closes the reader before the same file is opened again for writing.
        std::ifstream in(settingsPath);
        settings.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The replacement works on exact text, so the original settings must hold this key with the
    // value 0 and this spacing; otherwise the build is given up with a failure.
    const std::string key = "\"defaultScreenOrientation\": 0";
    const size_t at = settings.find(key);
    if (at == std::string::npos)
    {
        ADD_FAILURE() << settingsPath << " has no " << key;
        return false;
    }
    settings.replace(at, key.size(), "\"defaultScreenOrientation\": " + std::to_string(defaultOrientation));
    std::ofstream(settingsPath) << settings;
    std::filesystem::remove_all(data);
    // The game's content names behaviours of the game's scripts: pass them as the build does (the
    // C# files under game/, test folders excepted).
    std::vector<std::string> scripts;
    std::error_code code;
    const std::filesystem::path game = std::filesystem::path(ORVIK_SOURCE_DIR) / "game";
    // Errors go into code instead of being thrown: if the folder cannot be opened, the loop does
    // not run and no script is passed.
    for (std::filesystem::recursive_directory_iterator it(game, code), end; !code && it != end; it.increment(code))
    {
        const std::string path = it->path().generic_string();
        if (it->is_regular_file(code) && it->path().extension() == ".cs" && path.find("/Tests/") == std::string::npos)
            scripts.push_back(path);
    }
    // Directory iteration has no fixed order; sorting gives the same command line on every run.
    std::sort(scripts.begin(), scripts.end());
    std::string scriptArguments;
    for (const std::string& script : scripts)
        scriptArguments += " --script '" + script + "'";
    // The single quotes keep paths with spaces in one piece for the shell. Only standard output is
    // discarded, so the tool's error messages still reach the test log.
    const std::string build = std::string(ORVIK_DATABUILD) + " build '" + copy + "' '" + data + "'" +
                              scriptArguments + " '" + ORVIK_ENGINE_ASSEMBLY + "' '" + ORVIK_ENGINE_ASSEMBLY +
                              ".mdb' >/dev/null";
    const int status = std::system(build.c_str());
    EXPECT_EQ(0, status) << build;
    return status == 0;
}

// Reads a PNG into packed RGB rows, whatever its stored format. The order matters: the version
// must be set before the header is read, and the format after that but before PNG_IMAGE_SIZE,
// which depends on it. When false is returned, shot may already have the new size, so its content
// must not be used.
bool ReadScreenshot(const std::string& path, Screenshot& shot)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    shot.width = static_cast<int>(image.width);
    shot.height = static_cast<int>(image.height);
    shot.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr) != 0;
}

// Counts matching pixels in a rectangle that excludes x1 and y1 and is cut to the shot: x0 = -5
// and x1 = 3 visit columns 0, 1 and 2. A rectangle wholly outside gives 0.
int CountPixels(const Screenshot& shot, int x0, int y0, int x1, int y1, bool (*match)(const uint8_t*))
{
    int found = 0;
    for (int y = std::max(0, y0); y < std::min(y1, shot.height); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, shot.width); ++x)
            found += match(&shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3]) ? 1 : 0;
    return found;
}

// Gives each test its own files, named after the process, suite and test, and an empty
// XDG_DATA_HOME. Players started by the test inherit that variable, so runs within one test share
// the folder while other tests do not see it.
void EventRunTest::SetUp()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string stem = "orvik-event-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" +
                             info->name();
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    m_Home = temporary / (stem + "-home");
    m_Input = temporary / (stem + "-input.txt");
    m_Shot = temporary / (stem + ".png");
    std::filesystem::remove_all(m_Home);
    std::filesystem::create_directories(m_Home);
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change. Whether it was set at all is kept separately, since an empty
    // value differs from none.
    const char* previous = std::getenv("XDG_DATA_HOME");
    m_HadHome = previous != nullptr;
    if (m_HadHome)
        m_PreviousHome = previous;
    setenv("XDG_DATA_HOME", m_Home.c_str(), 1);
}

void EventRunTest::TearDown()
{
    if (m_HadHome)
        setenv("XDG_DATA_HOME", m_PreviousHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // The overloads with an error code do not throw, so a failed removal cannot upset the
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(m_Home, ignored);
    std::filesystem::remove(m_Input, ignored);
    std::filesystem::remove(m_Shot, ignored);
}

void EventRunTest::WriteInput(const std::string& script)
{
    std::ofstream(m_Input) << script;
}

// Plays the input from the last WriteInput, which therefore has to come first. Each frame counts
// as 0.05 s of game time however fast it runs, so 20 frames make one second. The home folder stays
// between calls, so a second Play in a test finds what the first one stored.
RunResult EventRunTest::Play(const char* data, int frames, bool screenshot, const char* surface)
{
    std::vector<std::string> arguments = {"--headless", "--data", data, "--surface", surface, "--unpaced", "--frames",
                                          std::to_string(frames), "--fixed-frame-time", "0.05", "--input",
                                          m_Input.string()};
    if (screenshot)
    {
        arguments.push_back("--screenshot");
        arguments.push_back(m_Shot.string());
    }
    return RunPlayer(arguments);
}

void ViewInputScript::Tap(int frame)
{
    Touch(frame, "began", 512, 384);
    Touch(frame + 1, "ended", 512, 384);
}

// Takes two frames: Key(20, "escape") writes "20 key escape down" and "21 key escape up".
void ViewInputScript::Key(int frame, const char* name)
{
    m_Text << frame << " key " << name << " down\n" << frame + 1 << " key " << name << " up\n";
}

// Callers give x first, but the line is written with y first: Touch(5, "began", 512, 384) becomes
// "5 touch 0:began:384,512". All gestures go through here, so the swap is made in one place.
void ViewInputScript::Touch(int frame, const char* phase, int vx, int vy)
{
    m_Text << frame << " touch 0:" << phase << ":" << vy << "," << vx << "\n";
}

// Uses steps + 2 frames, and the touch ends where the last move left it. For Drag(10, 200, 400,
// 160, 0, 3) it begins at x 200 in frame 10, moves to 360, 520 and 680 in frames 11 to 13 and ends
// at 680 in frame 14.
void ViewInputScript::Drag(int frame, int vx, int vy, int stepX, int stepY, int steps)
{
    Touch(frame, "began", vx, vy);
    for (int i = 1; i <= steps; ++i)
        Touch(frame + i, "moved", vx + stepX * i, vy + stepY * i);
    Touch(frame + steps + 1, "ended", vx + stepX * steps, vy + stepY * steps);
}

void ViewInputScript::StartSwipe(int frame)
{
    Drag(frame, 200, 400, 160, 0, 3);
}

std::string ViewInputScript::Text() const
{
    return m_Text.str();
}
