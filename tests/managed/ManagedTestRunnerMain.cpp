// orvik-managed-tests [--gl es2|es1] [--data DATA] ASSEMBLY.dll...: runs the NUnit tests of managed
// assemblies inside the engine's embedded runtime, started as the player starts it, with the
// engine's managed assembly loaded. With --data the engine starts on that Data folder as the player
// does (settings, script assemblies, level 0 with its shared assets), so tests see a built level.
// With --gl (and --data) the player's headless context and graphics device of that OpenGL ES
// version are made before graphics start, so tests draw on a real device. Prints a line per failure, then "N
// passed, N failed"; exits non-zero on a failed test, an assembly that cannot be loaded, or one without tests.
//
// Tests reach helpers of the runner by internal call: OrvikTestSupport.EngineLog (the engine's log
// lines), OrvikTestSupport.WebRequests (pumping the web requests) and OrvikTestSupport.TestDownload
// (asset bundles of the packed test web streams), OrvikTestSupport.GraphicsDevice (the --gl
// context's version, the screen-read permission, the current pass) and
// OrvikTestSupport.PhysicsSteps (fixed physics steps, as the player loop takes them, with their
// reports), OrvikTestSupport.MouseInput (the pointer as the touch emulation leaves it in a frame,
// GUI pointer events and the GUI elements' pending registrations) and OrvikTestSupport.GUIEvents
// (input events through the GUI router).
//
// An assembly's references are looked up in its own folder first, then where the runtime
// looks (the engine's managed folder and the system's assemblies).
//
// Threads: the main thread, which is the engine's main thread.
#include "External/gameservice/GameServiceClient.h"
#include "PlatformDependent/Linux/CurlWWW.h"
#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Export/GraphicsScriptingState.h"
#include "Runtime/Camera/RenderManager.h"
#include "External/shaderlang/Library/ShaderState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/NativeMessageQueue.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tests/managed/EngineScriptingHost.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "tests/managed/ManagedTestRunner.h"
#include "tests/PackedStreamDownload.h"
#include "tests/TestPaths.h"

#include <mono/metadata/assembly.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace
{
std::vector<std::string> s_AssemblyFolders;

std::string FolderOf(const std::string& path)
{
    char absolute[PATH_MAX];
    const std::string resolved = realpath(path.c_str(), absolute) != nullptr ? absolute : path;
    const size_t slash = resolved.rfind('/');
    return slash == std::string::npos ? "." : resolved.substr(0, slash);
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Finds a referenced assembly next to the test assemblies before the runtime's own search.
MonoAssembly* LoadReferenceFromTestFolders(MonoAssemblyName* name, char**, void*)
{
    if (MonoAssembly* loaded = mono_assembly_loaded(name))
        return loaded;
    for (const std::string& folder : s_AssemblyFolders)
    {
        for (const char* extension : {".dll", ".exe"})
        {
            const std::string candidate = folder + "/" + mono_assembly_name_get_name(name) + extension;
            if (!IsFile(candidate))
                continue;
            std::string error;
            if (MonoImage* image = OpenScriptAssembly(candidate, error))
                return mono_image_get_assembly(image);
        }
    }
    return nullptr;
}
// The main thread's log entries since the last take, for tests that check what the engine
// reported, and every entry of the run with its kind, the loading thread's too, for tests that
// count what the whole run logged.
std::string s_EngineLog;
std::mutex s_RunLogMutex;
std::vector<std::pair<std::string, LogType>> s_RunLog;

void CaptureEngineLog(const char* message, const char*, LogType type)
{
    {
        std::lock_guard<std::mutex> lock(s_RunLogMutex);
        s_RunLog.emplace_back(message, type);
    }
    if (!Thread::CurrentThreadIsMainThread())
        return;
    s_EngineLog += message;
    s_EngineLog += '\n';
}

// OrvikTestSupport.EngineLog::Take: the captured entries, one a line, and a fresh start.
MonoString* TakeEngineLog()
{
    MonoString* text = mono_string_new(mono_domain_get(), s_EngineLog.c_str());
    s_EngineLog.clear();
    return text;
}

// OrvikTestSupport.EngineLog::CountInRun: the entries of the whole run, from the engine's start,
// that contain `part` and are of kind `type` (any kind when negative).
int CountEngineLogInRun(MonoString* part, int type)
{
    const std::string text = ManagedStringToString(part);
    std::lock_guard<std::mutex> lock(s_RunLogMutex);
    int count = 0;
    for (const std::pair<std::string, LogType>& entry : s_RunLog)
    {
        if ((type < 0 || entry.second == type) && entry.first.find(text) != std::string::npos)
            ++count;
    }
    return count;
}

// Finished downloads of the packed test streams, by stream name, for the asset-bundle tests.
std::map<std::string, PackedStreamDownload::Ptr> s_Downloads;

// OrvikTestSupport.TestDownload::AssetBundle: the bundle of the named packed stream's download
// (the same download until Forget), or null with the engine's error logged.
MonoObject* TestDownloadAssetBundle(MonoString* name)
{
    PackedStreamDownload::Ptr& download = s_Downloads[ManagedStringToString(name)];
    if (download == nullptr)
        download = PackedStreamDownload::Make(ORVIK_TEST_WEBSTREAM_DIR, ManagedStringToString(name));
    AssetBundle* bundle = ExtractAssetBundle(*download);
    return reinterpret_cast<MonoObject*>(ObjectToScriptingObject(bundle));
}

// OrvikTestSupport.GraphicsDevice::Api: the context's OpenGL ES version (2 or 1); 0 without --gl.
int GetGraphicsDeviceApi()
{
    return GetGLContextAPI();
}

// OrvikTestSupport.GraphicsDevice::SetScreenReadAllowed: what a downloaded picture without
// cross-domain permission would do to screen reads, and back.
void SetGraphicsScreenReadAllowed(mono_bool allowed)
{
    SetScreenReadAllowed(allowed != 0);
}

// OrvikTestSupport.GraphicsDevice::ForgetCurrentPass: as before the first Material.SetPass.
void ForgetCurrentGraphicsPass()
{
    ClearCurrentPass();
}

// OrvikTestSupport.GraphicsDevice::RenderCameras: one pass of the on-screen cameras, as a frame
// draws them (GUI layers apply their queued element changes there). Nothing without --gl.
void RenderTestCameras()
{
    if (GetGLContextAPI() != 0)
        GetRenderManager().RenderCameras();
}

// OrvikTestSupport.GraphicsDevice::ReadPixel: one pixel of the active target as 0xRRGGBBAA; 0
// without --gl or when the device refuses the read.
int ReadTestPixel(int x, int y)
{
    uint8_t rgba[4] = {0, 0, 0, 0};
    if (GetGLContextAPI() == 0 || !GetGfxDevice().ReadPixels(x, y, 1, 1, rgba))
        return 0;
    return static_cast<int>((uint32_t(rgba[0]) << 24) | (uint32_t(rgba[1]) << 16) | (uint32_t(rgba[2]) << 8) |
                            uint32_t(rgba[3]));
}

// OrvikTestSupport.GraphicsDevice::FogMode: the fog mode the next pass draws with (0 none).
int GetTestFogMode()
{
    return ShaderLang::GetGlobalFogMode();
}

// OrvikTestSupport.GraphicsDevice::Viewport: one of the device viewport's x, y, width, height.
int GetTestViewport(int index)
{
    int rect[4] = {0, 0, 0, 0};
    if (GetGLContextAPI() != 0)
        GetGfxDevice().GetViewport(rect);
    return index >= 0 && index < 4 ? rect[index] : 0;
}

// OrvikTestSupport.TestDownload::Forget: drops the named download (a bundle keeps its stream).
void TestDownloadForget(MonoString* name)
{
    s_Downloads.erase(ManagedStringToString(name));
}

// OrvikTestSupport.PhysicsSteps::Step: that many physics steps of the fixed time step, each
// sending its reports (joint breaks, collisions); nothing without a physics manager.
void StepPhysics(int count)
{
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    for (int i = 0; manager && i < count; ++i)
        manager->StepPhysics();
}

// OrvikTestSupport.MouseInput::Frame: a new input frame whose pointer is at (x, y) (pixels, origin
// at the bottom left) with button 0 held or not, as the touch emulation writes it.
void MouseInputFrame(float x, float y, mono_bool held)
{
    InputManager* input = static_cast<InputManager*>(GetGameManagerIfExists(ManagerContext::kInputManager));
    if (input == nullptr)
        return;
    input->NextFrame();
    input->SetKeyState(kMouseButtonKeyCode, held != 0);
    input->SetMousePosition(Vector2f(x, y));
}

// OrvikTestSupport.MouseInput::GUIPointerDown: a press at (x, y) through the GUI's event queue, as
// the touch emulation sends it; the GUI's mouse-used flag then says whether a handler took it.
void MouseInputGUIPointerDown(float x, float y)
{
    GUIEventRouter* router = GetGUIEventRouter();
    if (router == nullptr)
        return;
    InputEvent event;
    event.m_Type = InputEvent::kMouseDown;
    event.m_MousePosition = Vector2f(x, static_cast<float>(GetScreenManager().GetHeight()) - y);
    event.m_ClickCount = 1;
    router->ProcessInputEvent(event);
    router->ProcessQueuedEvents();
}

// OrvikTestSupport.MouseInput::GUIRepaint: the GUI's repaint step, which starts the next frame's
// mouse-used flag afresh.
void MouseInputGUIRepaint()
{
    if (GUIEventRouter* router = GetGUIEventRouter())
        router->Repaint();
}

// OrvikTestSupport.MouseInput::ApplyGUIElementChanges: the element registrations a camera's GUI
// layer applies when it draws, for runs without graphics.
void ApplyGUIElementChanges()
{
    GUIElement::ApplyPendingChanges();
}

// OrvikTestSupport.GUIEvents::Post: one input event into the GUI router's queue, as the input
// layer hands it over; Dispatch runs the queue as the player loop's GUI step does.
void PostGUIEvent(int type, float x, float y, int keyCode, int character, int modifiers)
{
    InputEvent event;
    event.m_Type = type;
    event.m_MousePosition = Vector2f(x, y);
    event.m_KeyCode = static_cast<uint16_t>(keyCode);
    event.m_Character = static_cast<uint16_t>(character);
    event.m_Modifiers = modifiers;
    PostGUIInputEvent(event);
}

void DispatchGUIEvents()
{
    if (GUIEventRouter* router = GetGUIEventRouter())
        router->ProcessQueuedEvents();
}

// OrvikTestSupport.GameService::Configure(playerName): the client's options as --player-name sets them.
void ConfigureTestGameService(MonoString* playerName)
{
    GameServiceOptions options = GetGameServiceOptions();
    options.m_PlayerName = ManagedStringToString(playerName);
    ConfigureGameService(options);
}

// OrvikTestSupport.GameService::DeliverMessages: the player loop's drain of the native messages.
void DeliverNativeMessages()
{
    GetNativeMessageQueue().SendMessage(&SendNativeMessageToScripts);
}

// OrvikTestSupport.GameService::Touch / Key: input offered to the client before the game, as the
// shell offers it; true when the client took it.
mono_bool GameServiceTestTouch()
{
    return GameServiceTakeTouch(true);
}

mono_bool GameServiceTestKey(int keyCode, mono_bool down)
{
    return GameServiceTakeKey(keyCode, down != 0);
}
} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    int glApi = 0;
    if (argc > first + 1 && std::string(argv[first]) == "--gl")
    {
        const std::string api = argv[first + 1];
        glApi = api == "es2" ? 2 : api == "es1" ? 1 : -1;
        first += 2;
    }
    std::string dataFolder;
    if (argc > first + 1 && std::string(argv[first]) == "--data")
    {
        // The engine resolves its files against the absolute folder, as the player's is.
        char absolute[PATH_MAX];
        dataFolder = realpath(argv[first + 1], absolute) != nullptr ? absolute : argv[first + 1];
        first += 2;
    }
    if (argc <= first || glApi < 0 || (glApi != 0 && dataFolder.empty()))
    {
        std::fprintf(stderr, "usage: orvik-managed-tests [--gl es2|es1] [--data DATA] ASSEMBLY.dll...\n"
                             "       (--gl needs --data)\n");
        return 2;
    }
    for (int i = first; i < argc; ++i)
    {
        struct stat info;
        if (stat(argv[i], &info) == 0 && !S_ISREG(info.st_mode))
        {
            std::fprintf(stderr, "orvik-managed-tests: %s is %s, not an assembly file\n", argv[i],
                         S_ISDIR(info.st_mode) ? "a folder" : "no regular file");
            return 2;
        }
    }
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    ConfigureGameService(GameServiceOptions());
    // As the player: cheap internal calls, and collections from the main thread are safe.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);

    const std::string engineFolder =
        (dataFolder.empty() ? std::string(ORVIK_ENGINE_DATA_DIR) : dataFolder) + "/Managed";
    if (!InitializeScriptingRuntime(std::vector<std::string>(1, engineFolder), engineFolder))
    {
        std::fprintf(stderr, "orvik-managed-tests: the managed runtime could not be started\n");
        return 1;
    }
    // Engine errors that tests provoke show beside the failures they explain.
    OpenConsole();
    SetLogCallback(&CaptureEngineLog, true);
    mono_add_internal_call("OrvikTestSupport.EngineLog::Take", reinterpret_cast<const void*>(&TakeEngineLog));
    mono_add_internal_call("OrvikTestSupport.EngineLog::CountInRun",
                           reinterpret_cast<const void*>(&CountEngineLogInRun));
    mono_add_internal_call("OrvikTestSupport.TestDownload::AssetBundle",
                           reinterpret_cast<const void*>(&TestDownloadAssetBundle));
    mono_add_internal_call("OrvikTestSupport.GraphicsDevice::Api",
                           reinterpret_cast<const void*>(&GetGraphicsDeviceApi));
    mono_add_internal_call("OrvikTestSupport.GraphicsDevice::SetScreenReadAllowed",
                           reinterpret_cast<const void*>(&SetGraphicsScreenReadAllowed));
    mono_add_internal_call("OrvikTestSupport.GraphicsDevice::ForgetCurrentPass",
                           reinterpret_cast<const void*>(&ForgetCurrentGraphicsPass));
    mono_add_internal_call("OrvikTestSupport.GraphicsDevice::RenderCameras",
                           reinterpret_cast<const void*>(&RenderTestCameras));
    mono_add_internal_call("OrvikTestSupport.GraphicsDevice::ReadPixel", reinterpret_cast<const void*>(&ReadTestPixel));
    mono_add_internal_call("OrvikTestSupport.GraphicsDevice::FogMode", reinterpret_cast<const void*>(&GetTestFogMode));
    mono_add_internal_call("OrvikTestSupport.GraphicsDevice::Viewport",
                           reinterpret_cast<const void*>(&GetTestViewport));
    mono_add_internal_call("OrvikTestSupport.TestDownload::Forget", reinterpret_cast<const void*>(&TestDownloadForget));
    // Web requests move on where the shell would pump them: when a test asks.
    mono_add_internal_call("OrvikTestSupport.WebRequests::Pump", reinterpret_cast<const void*>(&PumpWebRequests));
    mono_add_internal_call("OrvikTestSupport.WebRequests::RunningCount",
                           reinterpret_cast<const void*>(&GetRunningWebRequestCount));
    mono_add_internal_call("OrvikTestSupport.PhysicsSteps::Step", reinterpret_cast<const void*>(&StepPhysics));
    mono_add_internal_call("OrvikTestSupport.MouseInput::Frame", reinterpret_cast<const void*>(&MouseInputFrame));
    mono_add_internal_call("OrvikTestSupport.MouseInput::GUIPointerDown",
                           reinterpret_cast<const void*>(&MouseInputGUIPointerDown));
    mono_add_internal_call("OrvikTestSupport.MouseInput::GUIRepaint",
                           reinterpret_cast<const void*>(&MouseInputGUIRepaint));
    mono_add_internal_call("OrvikTestSupport.MouseInput::ApplyGUIElementChanges",
                           reinterpret_cast<const void*>(&ApplyGUIElementChanges));
    // The game-service client moves on where the shell would pump it, and its answers reach the
    // scripts where the player loop would deliver them: when a test asks.
    mono_add_internal_call("OrvikTestSupport.GameService::Configure",
                           reinterpret_cast<const void*>(&ConfigureTestGameService));
    mono_add_internal_call("OrvikTestSupport.GameService::Pump", reinterpret_cast<const void*>(&PumpGameService));
    mono_add_internal_call("OrvikTestSupport.GameService::DeliverMessages",
                           reinterpret_cast<const void*>(&DeliverNativeMessages));
    mono_add_internal_call("OrvikTestSupport.GameService::Touch", reinterpret_cast<const void*>(&GameServiceTestTouch));
    mono_add_internal_call("OrvikTestSupport.GameService::Key", reinterpret_cast<const void*>(&GameServiceTestKey));
    mono_add_internal_call("OrvikTestSupport.GUIEvents::Post", reinterpret_cast<const void*>(&PostGUIEvent));
    mono_add_internal_call("OrvikTestSupport.GUIEvents::Dispatch", reinterpret_cast<const void*>(&DispatchGUIEvents));
    if (dataFolder.empty())
    {
        if (!LoadEngineScripting(ORVIK_ENGINE_DATA_DIR))
            return 1;
        // As the player's start: the classes' own set-up (the behaviour update lists among them),
        // so a test can add a behaviour without a level, and their message handlers in the table,
        // so components get their messages.
        InitializeAllClasses();
        GameObject::InitializeMessageHandlers();
    }
    else
    {
        if (!PlayerInitEngineNoGraphics(dataFolder))
            return 1;
        if (glApi != 0)
        {
            GLViewOptions view;
            view.m_Api = glApi;
            SetGLViewOptions(view);
            if (!CreateGfxDevice() || GetGLContextAPI() != glApi)
            {
                std::fprintf(stderr, "orvik-managed-tests: no headless OpenGL ES %s context\n",
                             glApi == 2 ? "2.0" : "1.1");
                return 1;
            }
        }
        if (!PlayerInitEngineGraphics())
            return 1;
        PlayerLoadFirstLevel();
    }

    for (int i = first; i < argc; ++i)
        s_AssemblyFolders.push_back(FolderOf(argv[i]));
    mono_install_assembly_preload_hook(&LoadReferenceFromTestFolders, nullptr);

    ManagedTestRunner runner;
    bool allRan = true;
    for (int i = first; i < argc; ++i)
        allRan = runner.RunAssembly(argv[i]) && allRan;

    std::printf("%d passed, %d failed\n", runner.GetPassedCount(), runner.GetFailedCount());
    std::fflush(stdout);
    const int status = allRan && runner.GetFailedCount() == 0 ? 0 : 1;
    s_Downloads.clear();
    if (dataFolder.empty())
    {
        CleanupScriptingRuntime();
        CleanupAllClasses();
    }
    else
    {
        PlayerQuit(true, true); // the engine's whole shut-down, the runtime's last
        if (glApi != 0)
            DestroyGfxDevice();
    }

    ShutdownGameService();
    ExitScriptingProcess(status);
}
