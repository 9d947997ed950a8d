// PlayerCommandLine: option parsing and the default Data folder.
#include "app/PlayerCommandLine.h"

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// The capture frame rate is a whole number of frames per second, so the frame time must be 1/N s;
// 0.1 ms of slack lets "0.0333" stand for 1/30.
bool ParseFrameTime(const std::string& text, int& framerate)
{
    double seconds;
    // Written as a negated "greater than" so that a NaN is refused too, and zero never reaches the
    // division below. The upper limit of 1 s matches the lowest rate, one frame per second.
    if (!ParseDecimalNumber(text, seconds) || !(seconds > 0.0) || seconds > 1.0)
        return false;
    // The nearest whole rate is taken and then turned back into a time to see how far off it is.
    // 0.0333 gives 30.03, rounds to 30, and 1/30 differs by about 0.00003, so it passes. 0.3
    // rounds to 3, but 1/3 is 0.033 away and is refused. The slack also lets 0.015 through, as 67
    // frames per second.
    const long rate = std::lround(1.0 / seconds);
    if (rate < 1 || rate > 10000 || std::fabs(1.0 / static_cast<double>(rate) - seconds) > 0.0001)
        return false;
    framerate = static_cast<int>(rate);
    return true;
}

// "WxH", both whole numbers from 1 to kMaxSurfaceSide.
bool ParseSurfaceSize(const std::string& text, int& width, int& height)
{
    // The split is at the first lower-case x. `width` may already be set when the height turns out
    // to be bad, so the caller passes temporaries.
    const size_t x = text.find('x');
    return x != std::string::npos && ParseWholeNumber(text.substr(0, x), 1, kMaxSurfaceSide, width) &&
           ParseWholeNumber(text.substr(x + 1), 1, kMaxSurfaceSide, height);
}
} // namespace

// Works through the arguments from left to right and writes into `options` as it goes, so after a
// false return `options` may be partly changed and only `error` is meaningful. A repeated option
// overrides the earlier one. Rules that involve several options wait until the loop is done, which
// makes them independent of the order on the command line.
bool ParsePlayerCommandLine(int argc, const char* const* argv, PlayerOptions& options, std::string& error)
{
    bool frameCountGiven = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string argument = argv[i];
        std::string value;
        bool hasInlineValue = false;
        const size_t equals = argument.find('=');
        // The split is at the first "=", so the value may contain more of them. It applies only to
        // arguments starting with two dashes; "-h=x" stays whole and ends up as an unknown option.
        if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos)
        {
            value = argument.substr(equals + 1);
            argument.resize(equals);
            // Kept apart from `value` because "--data=" has an inline value that is empty; without
            // the flag the next argument would be taken in its place.
            hasInlineValue = true;
        }

        // Options with a value take it from "--name=value" or from the next argument.
        auto takeValue = [&](std::string& out)
        {
            if (hasInlineValue)
            {
                out = value;
                return true;
            }
            if (i + 1 >= argc)
            {
                error = "option " + argument + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as an option. The next
            // argument is taken whatever it looks like: "--data --headless" names a folder called
            // "--headless".
            out = argv[++i];
            return true;
        };
        // True when the switch stands alone. This makes "--headless=no" an error rather than
        // quietly turning headless on.
        auto refuseValue = [&]()
        {
            if (hasInlineValue)
                error = "option " + argument + " takes no value";
            return !hasInlineValue;
        };

        if (argument == "--help" || argument == "-h")
        {
            if (!refuseValue())
                return false;
            // Parsing goes on after this, so a bad argument later on the line still makes the
            // whole call fail.
            options.m_Help = true;
        }
        else if (argument == "--data")
        {
            if (!takeValue(options.m_DataPath))
                return false;
            if (options.m_DataPath.empty())
            {
                error = "option --data needs a folder";
                return false;
            }
        }
        else if (argument == "--headless")
        {
            if (!refuseValue())
                return false;
            options.m_Headless = true;
        }
        else if (argument == "--frames")
        {
            std::string text;
            if (!takeValue(text))
                return false;
            if (!ParseWholeNumber(text, 1, INT_MAX, options.m_FrameCount))
            {
                error = "option --frames needs a positive whole number, not '" + text + "'";
                return false;
            }
            // Remembered separately because the benchmark default below must replace the count
            // only when the user gave none, and m_FrameCount itself does not tell the two apart.
            frameCountGiven = true;
        }
        else if (argument == "--unpaced")
        {
            if (!refuseValue())
                return false;
            // Also reaches the GL view: GetGLViewOptions turns the swap wait off for an unpaced
            // run.
            options.m_Unpaced = true;
        }
        else if (argument == "--fixed-frame-time")
        {
            std::string text;
            if (!takeValue(text))
                return false;
            // What is stored is the rate and not the time, so "0.02" becomes 50.
            if (!ParseFrameTime(text, options.m_CaptureFramerate))
            {
                error = "option --fixed-frame-time needs 1/N seconds for a whole N from 1 to 10000 (for example "
                        "0.02), not '" +
                        text + "'";
                return false;
            }
        }
        else if (argument == "--trace")
        {
            if (!refuseValue())
                return false;
            options.m_Trace = true;
        }
        else if (argument == "--allow-crash-test")
        {
            if (!refuseValue())
                return false;
            options.m_AllowCrashTest = true;
        }
        else if (argument == "--benchmark")
        {
            if (!refuseValue())
                return false;
            // Only noted here; what it implies for pacing and the frame count is applied after the
            // loop.
            options.m_Benchmark = true;
        }
        else if (argument == "--window")
        {
            if (!refuseValue())
                return false;
            options.m_Window = true;
        }
        else if (argument == "--gl")
        {
            std::string text;
            if (!takeValue(text))
                return false;
            if (text != "es2" && text != "es1")
            {
                error = "option --gl needs es2 or es1, not '" + text + "'";
                return false;
            }
            // The API is stored as its major version, and the test above leaves only these two
            // texts. Without --gl the field keeps the value it had before.
            options.m_GLApi = text == "es2" ? 2 : 1;
        }
        else if (argument == "--surface")
        {
            std::string text;
            if (!takeValue(text))
                return false;
            // Both sides go through locals so that a bad height cannot leave a new width beside
            // the old height. They are stored in the order typed; GetGLViewOptions sorts them into
            // portrait.
            int width = 0, height = 0;
            if (!ParseSurfaceSize(text, width, height))
            {
                error = "option --surface needs WIDTHxHEIGHT in pixels, each from 1 to " +
                        std::to_string(kMaxSurfaceSide) + " (for example 480x320), not '" + text + "'";
                return false;
            }
            options.m_SurfaceWidth = width;
            options.m_SurfaceHeight = height;
        }
        else if (argument == "--audio-rate")
        {
            std::string text;
            if (!takeValue(text))
                return false;
            if (!ParseWholeNumber(text, 8000, 192000, options.m_AudioRate))
            {
                error = "option --audio-rate needs a sample rate from 8000 to 192000 Hz, not '" + text + "'";
                return false;
            }
        }
        else if (argument == "--player-name")
        {
            std::string& name = options.m_GameService.m_PlayerName;
            if (!takeValue(name))
                return false;
            // The length is counted in bytes, so in UTF-8 an accented letter uses at least two of
            // them. The cast to unsigned matters for such names: where char is signed, bytes of
            // 128 and above are negative and would be taken for control characters. 127 is the DEL
            // character.
            if (name.empty() || name.size() > kMaxPlayerNameBytes ||
                std::any_of(name.begin(), name.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }))
            {
                error = "option --player-name needs a name of 1 to " + std::to_string(kMaxPlayerNameBytes) +
                        " bytes without control characters";
                return false;
            }
        }
        else if (argument == "--peer-port")
        {
            std::string text;
            if (!takeValue(text))
                return false;
            // Port 0 is refused, so letting the system choose is expressed by leaving the option
            // out.
            if (!ParseWholeNumber(text, 1, 65535, options.m_GameService.m_PeerPort))
            {
                error = "option --peer-port needs a UDP port from 1 to 65535, not '" + text + "'";
                return false;
            }
        }
        else if (argument == "--peer-discovery" || argument == "--peer")
        {
            // Both options have the same form and differ only in the field they fill, so they
            // share one check.
            std::string& address =
                argument == "--peer" ? options.m_GameService.m_Peer : options.m_GameService.m_PeerDiscovery;
            if (!takeValue(address))
                return false;
            std::string host;
            int port = 0;
            // The parse serves as a check only. `host` and `port` are dropped and the options keep
            // the address as typed, so whoever uses it has to split it again.
            if (!ParseHostAndPort(address, host, port))
            {
                error = "option " + argument + " needs HOST:PORT with a port from 1 to 65535, not '" + address + "'";
                return false;
            }
        }
        else if (argument == "--input" || argument == "--screenshot" || argument == "--audio-out")
        {
            // Only an empty path is refused here. Whether the file can be read or written shows
            // when it is used.
            std::string& path = argument == "--input"        ? options.m_InputPath
                                : argument == "--screenshot" ? options.m_ScreenshotPath
                                                             : options.m_AudioOutPath;
            if (!takeValue(path))
                return false;
            if (path.empty())
            {
                error = "option " + argument + " needs a file";
                return false;
            }
        }
        else if (argument.compare(0, 1, "-") == 0)
        {
            // This branch must stay behind the known options, since it catches anything that
            // starts with a dash. An inline value has been cut off by now, so "--foo=1" is
            // reported as "--foo". An empty argument does not match and is reported below as
            // unexpected.
            error = "unknown option " + argument;
            return false;
        }
        else
        {
            error = "unexpected argument '" + argument + "'";
            return false;
        }
    }

    // Checked after the loop, so the pair is refused in either order.
    if (options.m_Window && options.m_Headless)
    {
        error = "options --window and --headless exclude each other";
        return false;
    }
    if (options.m_Benchmark)
    {
        // A benchmark is unpaced even if --unpaced was not given. Since this runs after the loop,
        // "--frames 50 --benchmark" and "--benchmark --frames 50" both run 50 frames.
        options.m_Unpaced = true;
        if (!frameCountGiven)
            options.m_FrameCount = kDefaultBenchmarkFrames;
    }
    return true;
}

// Turns the parsed options into what the GL view needs; `hasDisplay` is the caller's finding, so
// the choice depends on nothing but the arguments.
GLViewOptions GetGLViewOptions(const PlayerOptions& options, bool hasDisplay)
{
    GLViewOptions view;
    // --window asks for a window even without a display. With neither option the display decides,
    // and --headless turns the window off although there is a display.
    view.m_Window = options.m_Window || (!options.m_Headless && hasDisplay);
    view.m_Api = options.m_GLApi;
    // The surface stays portrait, as the phone's screen does; a landscape screen orientation turns
    // it, so 480x320 and 320x480 make the same surface.
    view.m_SurfaceWidth = std::min(options.m_SurfaceWidth, options.m_SurfaceHeight);
    view.m_SurfaceHeight = std::max(options.m_SurfaceWidth, options.m_SurfaceHeight);
    // The render timer paces; a swap that also waited would hold back an unpaced run.
    view.m_SwapInterval = options.m_Unpaced ? 0 : 1;
    return view;
}

// The defaults and limits in this text are typed in, not built from constants such as
// kDefaultBenchmarkFrames, so a changed default or a new option in ParsePlayerCommandLine has to
// be carried over here by hand.
std::string GetPlayerUsage(const char* programName)
{
    std::string usage = "Usage: ";
    usage += programName;
    usage += " [options]\n"
             "Runs the game in the Data folder.\n"
             "\n"
             "Options:\n"
             "  --data FOLDER           the Data folder (default: Data next to the executable, else build/Data)\n"
             "  --headless              run without a window, on an off-screen GL surface (the default\n"
             "                          without a display)\n"
             "  --window                open a window (the default with a display)\n"
             "  --gl es2|es1            use only that OpenGL ES version (default: 2.0, else 1.1)\n"
             "  --surface WxH           the GL surface in pixels (default 320x480); it stays portrait and\n"
             "                          the screen orientation turns it, so 480x320 is the same surface\n"
             "  --input FILE            scripted input: lines 'N EVENT ...' delivered before repaint N\n"
             "                          (touch, lose, accel, key, text, focus, location); a bad line exits with 2\n"
             "  --screenshot PATH       write the last frame as a PNG file (one that cannot be\n"
             "                          written exits with status 1)\n"
             "  --audio-out FILE.wav    use no sound device and record the mix as a WAV file\n"
             "  --audio-rate HZ         output sample rate without a sound device (default 44100)\n"
             "  --frames N              quit on our own after N frames (default: run until asked to quit)\n"
             "  --unpaced               run frames back to back instead of every 1/30 s\n"
             "  --fixed-frame-time S    advance game time by S seconds per frame (S = 1/N, e.g. 0.02),\n"
             "                          whatever the real time; applied once the first level has loaded\n"
             "  --trace                 print the player-loop phases that ran in every frame\n"
             "  --benchmark             run unpaced (1000 frames unless --frames is given) and print the\n"
             "                          mean and worst frame time, the mean draws and triangles per frame\n"
             "                          and the time from start to the first frame\n"
             "  --allow-crash-test      let scripts end the process on purpose (crash tests)\n"
             "  --player-name NAME      the local player's alias in the game service (default: the user's name)\n"
             "  --peer-port PORT        the peer session's UDP port (default: one the system chooses)\n"
             "  --peer-discovery A:P    where peers announce themselves and listen (default: the local\n"
             "                          broadcast address)\n"
             "  --peer HOST:PORT        talk to this one peer instead of discovering peers\n"
             "  --help                  show this text\n"
             "\n"
             "SIGTERM and SIGINT quit cleanly between frames. Start-up failures exit with status 1,\n"
             "bad arguments with status 2.\n";
    return usage;
}

// The folder beside the executable wins if both exist. "build/Data" is relative to the current
// working directory, so it is found only when the program is started from the folder that holds
// "build".
std::string GetDefaultDataPath(const std::string& executablePath)
{
    const std::string besideExecutable = JoinPath(ParentPath(executablePath), "Data");
    if (IsDirectoryPresent(besideExecutable))
        return besideExecutable;
    if (IsDirectoryPresent("build/Data"))
        return "build/Data";
    // With neither folder present the first choice is returned all the same, so the result is not
    // proof that the folder exists.
    return besideExecutable;
}
