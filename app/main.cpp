// orvik-player: the process entry. Reads the command line, prepares the managed runtime's
// environment and hands over to the application shell.
//
// Threads: the main thread, which stays the engine's main thread.
#include "External/audiokit/AudioKit.h"
#include "app/AppController.h"
#include "app/InputScript.h"
#include "app/PlayerCommandLine.h"
#include "app/QuitSignals.h"
#include "External/gameservice/GameServiceClient.h"
#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/Misc/Application.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Utilities/ElapsedTime.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace
{
std::string GetExecutablePath(const char* argv0)
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return argv0;
    return std::string(buffer, static_cast<size_t>(length));
}
} // namespace

int main(int argc, char** argv)
{
    // glibc would hand freed heap back to the system every frame; Mesa's software rasterizer
    // allocates and frees enough per frame to make that the largest cost of a frame.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    const double processStart = GetMonotonicSeconds();

    PlayerOptions options;
    std::string error;
    if (!ParsePlayerCommandLine(argc, argv, options, error))
    {
        std::fprintf(stderr, "orvik-player: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.m_Help)
    {
        std::fputs(GetPlayerUsage("orvik-player").c_str(), stdout);
        return 0;
    }
    if (options.m_DataPath.empty())
        options.m_DataPath = GetDefaultDataPath(GetExecutablePath(argv[0]));
    // The engine resolves its file names against the data folder, which must be absolute.
    if (options.m_DataPath[0] != '/')
    {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof(cwd)))
            options.m_DataPath = std::string(cwd) + "/" + options.m_DataPath;
    }

    InputScript inputScript;
    if (!options.m_InputPath.empty() && !inputScript.Load(options.m_InputPath, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    const GLViewOptions view = GetGLViewOptions(options, hasDisplay);
    SetGLViewOptions(view);

    // Sound: the device only in a window; headless runs and recordings mix on the kit's clock,
    // which follows the fixed frame time when one is set.
    audiokit::OutputConfig audio;
    audio.allowDevice = view.m_Window && options.m_AudioOutPath.empty();
    audio.sampleRate = options.m_AudioRate;
    audio.recordPath = options.m_AudioOutPath;
    audio.fixedUpdateSeconds = options.m_CaptureFramerate > 0 ? 1.0 / options.m_CaptureFramerate : 0.0;
    audiokit::SetOutputConfig(audio);

    // The managed runtime's classic thread suspension: cheap internal calls, and shut-down does
    // not wait for threads to park. A value set by the user wins.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);

    Application::SetCrashTestsAllowed(options.m_AllowCrashTest);
    ConfigureGameService(options.m_GameService);
    InstallQuitSignalHandlers();
    AppController controller(options, processStart);
    controller.SetInputScript(inputScript);
    // The quit path has shut the engine and the runtime down in order; the process ends without
    // the runtime's wait for its threads.
    const int status = controller.Run();
    ShutdownGameService();
    ExitScriptingProcess(status);
}
