// The internal calls of OrvikEngine.Application, sorted by method name, and the forwarder that
// hands engine log entries to the scripts' log callback. Main thread (script code), except the
// forwarder, which runs on whichever thread logs when the callback was registered as threaded.
#include "Runtime/Export/ApplicationBindings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/AsyncOperationBindings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/Application.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/iPhoneSettings.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingThread.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// Script calls about the running player are answered here: quitting, levels, folders, URLs,
// screenshots, settings and the log callback. Bindings convert managed arguments, forward to
// Application or to a manager looked up at that moment, and convert the result back. Where a
// manager is looked up and missing, getters give 0 or empty text and setters do nothing. Quit and
// CancelQuit work on one flag in the input manager. SetLogCallbackDefined installs
// ForwardLogEntryToScripts, which carries log entries the other way, from native code into a
// managed method. Several answers are constants, such as this code, which get_platform returns.
const int kPlatformCode = 8;
// get_orvikVersion returns this text, while GetBuildOrvikVersion reads a number from the loaded
// build settings. The two come from separate sources, and a test compares this one literally.
const char kEngineVersion[] = "1.0.0f1";

// Gives null while the slot is empty, so callers must test the result. The static_cast checks
// nothing at run time: it relies on the slot holding a BuildSettings and no other manager.
const BuildSettings* GetBuildSettingsIfLoaded()
{
    return static_cast<const BuildSettings*>(GetManagerPtrFromContext(ManagerContext::kBuildSettings));
}

// The same unchecked cast for the input manager's slot; Quit and CancelQuit both go through it and
// do nothing on null.
InputManager* GetInputManagerIfLoaded()
{
    return static_cast<InputManager*>(GetManagerPtrFromContext(ManagerContext::kInputManager));
}

// The first line of the exception's own text, or its class name when that text cannot be had.
std::string DescribeExceptionOnOneLine(MonoObject* exception)
{
    MonoObject* failed = nullptr;
    // This runs the exception's managed ToString, which can itself throw. Such a second exception
    // lands in failed instead of spreading into the log writer.
    MonoString* text = mono_object_to_string(exception, &failed);
    // Both ways of having no text end in an empty string, which the fallback below recognises.
    std::string line = failed == nullptr && text != nullptr ? ManagedStringToString(text) : std::string();
    // Without a line break find gives npos and substr keeps the whole text. "System.X: a\n  at
    // F()" becomes "System.X: a", and a text that starts with a line break becomes empty and so
    // falls back to the class name.
    line = line.substr(0, line.find('\n'));
    return line.empty() ? mono_class_get_name(mono_object_get_class(exception)) : line;
}

// Runs inside the log writer, whose per-thread guard drops whatever this thread logs meanwhile:
// so nothing here may report through the log. A handler's exception becomes one stderr line.
void ForwardLogEntryToScripts(const char* message, const char* stackTrace, LogType type)
{
    // The entry is dropped quietly if the managed entry point was not found, there is no
    // MonoManager or the runtime is not running, since logging can happen outside the life of the
    // scripts.
    MonoMethod* method = GetCommonScriptingClasses().m_Application_CallLogCallback;
    if (method == nullptr || GetMonoManagerPtr() == nullptr || !IsScriptingRuntimeRunning())
        return;
    // A thread the runtime does not know (an engine worker) is attached for the call only, to the
    // domain the scripts' handlers live in.
    void* attached = nullptr;
    // Mono gives no current domain for a thread that is not attached. The root domain is used only
    // when no script domain exists. For a thread already attached, attached stays null and that is
    // what the detach call below receives.
    if (mono_domain_get() == nullptr)
        attached = AttachScriptingThread(GetScriptDomain() != nullptr ? GetScriptDomain() : mono_get_root_domain());

    // Managed strings may be created only on an attached thread, which is why this follows the
    // attach step.
    MonoString* managedMessage = CreateManagedString(message);
    MonoString* managedTrace = CreateManagedString(stackTrace);
    // mono_runtime_invoke takes reference arguments as object pointers but value types by address.
    // Copying the type into an int gives that address a full int to read, whatever the size of
    // LogType.
    int managedType = type;
    void* arguments[] = {managedMessage, managedTrace, &managedType};
    MonoObject* thrown = nullptr;
    // The null object means a static method. Passing &thrown makes Mono hand a handler's exception
    // back here rather than treat it as unhandled, so the thread that logged carries on.
    mono_runtime_invoke(method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        const std::string line = DescribeExceptionOnOneLine(thrown);
        // The text goes through %s, so a percent sign in an exception message is printed and not
        // read as a format.
        std::fprintf(stderr, "Exception in the script log callback: %s\n", line.c_str());
        std::fflush(stderr);
    }

    // Detaching comes last because the exception object and its text are managed data, and the
    // thread must stay attached while they are used.
    DetachScriptingThread(attached);
}
} // namespace

// Clears the flag that Quit sets. This works as long as the frame in which Quit was called has not
// ended, because the process stops only after it.
static void OrvikEngine_Application_CancelQuit()
{
    if (InputManager* input = GetInputManagerIfLoaded())
        input->SetShouldQuit(false);
}

static mono_bool OrvikEngine_Application_CanStreamedLevelBeLoaded(int index)
{
    // With three levels, 0 to 2 give true, and -1 and 3 give false.
    return index >= 0 && index < Application::GetLevelCount();
}

static mono_bool OrvikEngine_Application_CanStreamedLevelBeLoadedByName(MonoString* name)
{
    return Application::CanStreamedLevelBeLoadedByName(ManagedStringToString(name));
}

static void OrvikEngine_Application_CaptureScreenshot(MonoString* fileName)
{
    // The name goes on unchanged; names that would leave the documents folder are turned down
    // behind this call, as the tests show.
    CaptureScreenshot(ManagedStringToString(fileName));
}

// Crash tests end the process on purpose; an ordinary run refuses them.
static void OrvikEngine_Application_CommitSuicide(int mode)
{
    // The permission is checked before the mode, so even a mode with no case below logs this error
    // in an ordinary run.
    if (!Application::GetCrashTestsAllowed())
    {
        ErrorString("CommitSuicide is a crash test: start the player with --allow-crash-test to run it");
        return;
    }
    switch (mode)
    {
    case 0:
        ConsolePrintfAlways("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        // abort need not flush the C streams, so without this call the message could be lost when
        // stdout is buffered.
        std::fflush(stdout);
        std::abort();
    case 1:
        LogMessage("Intentionally caused fatal error", 0, StripSourcePath(__FILE__).c_str(), __LINE__,
                   kLogModeDuplicateClass);
        break;
    case 2:
        std::abort();
    // A mode without a case does nothing, even when crash tests are allowed.
    default:
        break;
    }
}

static void OrvikEngine_Application_DontDestroyOnLoad(ScriptingObject* wrapper)
{
    // A wrapper with no native object behind it is ignored without an exception, unlike a call on
    // a dead AnimationState.
    if (Object* object = ScriptingObjectToObjectOrNull(wrapper))
        DontDestroyOnLoad(*object);
}

static int OrvikEngine_Application_GetBuildOrvikVersion()
{
    const BuildSettings* settings = GetBuildSettingsIfLoaded();
    // 0 means that no build settings are loaded yet.
    return settings != nullptr ? static_cast<int>(settings->GetVersionNumber()) : 0;
}

static int OrvikEngine_Application_GetNumericOrvikVersion(MonoString* version)
{
    return static_cast<int>(VersionStringToNumber(ManagedStringToString(version)));
}

static float OrvikEngine_Application_GetStreamProgressForLevel(int index)
{
    // There is no partial progress: an index inside the level list is complete at 1 and one
    // outside it stays at 0. With no levels, index 0 therefore gives 0.
    return index >= 0 && index < Application::GetLevelCount() ? 1.0f : 0.0f;
}

// The name is not looked at, so an unknown level also reports 1. Scripts have to ask
// CanStreamedLevelBeLoadedByName whether it exists.
static float OrvikEngine_Application_GetStreamProgressForLevelByName(MonoString*)
{
    return 1.0f;
}

// Nothing is called: there is no hosting page.
static void OrvikEngine_Application_Internal_ExternalCall(MonoString* script)
{
    LogString("External Call: " + ManagedStringToString(script));
}

// Null reaches the script in three cases: the level cannot be resolved, there is no preload
// manager, or the manager returns no operation.
static MonoObject* OrvikEngine_Application_LoadLevelAsync(MonoString* levelName, int index, mono_bool additive,
                                                          mono_bool mustCompleteNextFrame)
{
    std::string levelPath, sharedAssetsPath;
    // GetLevelPaths fills this in together with both paths. The load uses this index and not the
    // script's, which is -1 when a level is asked for by name.
    int resolvedIndex = -1;
    if (!GetLevelPaths(ManagedStringToString(levelName), index, levelPath, sharedAssetsPath, resolvedIndex))
        return nullptr;
    PreloadManager* preloadManager = GetPreloadManagerPtr();
    if (preloadManager == nullptr)
        return nullptr;
    AsyncOperation* operation = preloadManager->LoadLevelAsync(levelPath, sharedAssetsPath, resolvedIndex,
                                                               additive ? 1 : 0, mustCompleteNextFrame != 0);
    // Only a real operation gets a managed wrapper; the cast merely adapts the pointer type.
    return operation != nullptr ? reinterpret_cast<MonoObject*>(NewScriptingAsyncOperation(operation)) : nullptr;
}

static void OrvikEngine_Application_OpenURL(MonoString* url)
{
    // The choice of which URLs are acceptable is left to Application::OpenURL; a refused one shows
    // up as an error in the log, not as an exception in the script.
    Application::OpenURL(ManagedStringToString(url));
}

// The process ends after the current frame.
static void OrvikEngine_Application_Quit()
{
    if (InputManager* input = GetInputManagerIfLoaded())
        input->SetShouldQuit(true);
}

static void OrvikEngine_Application_SetLogCallbackDefined(mono_bool defined, mono_bool threaded)
{
    // Removing the callback is the same call with a null function. The native function is the same
    // for every handler, so what varies is whether one is installed and whether entries of other
    // threads reach it.
    SetLogCallback(defined ? &ForwardLogEntryToScripts : nullptr, threaded != 0);
}

static MonoString* OrvikEngine_Application_get_absoluteURL()
{
    const PlayerSettings* settings =
        static_cast<const PlayerSettings*>(GetManagerPtrFromContext(ManagerContext::kPlayerSettings));
    // Before the player settings are loaded the script gets an empty string, not null.
    return CreateManagedStringFromString(settings != nullptr ? settings->GetAbsoluteURL() : std::string());
}

static int OrvikEngine_Application_get_backgroundLoadingPriority()
{
    PreloadManager* preloadManager = GetPreloadManagerPtr();
    // Without a preload manager this gives 0, and the matching setter drops its value, so a
    // priority set that early is not remembered.
    return preloadManager != nullptr ? preloadManager->GetThreadPriority() : 0;
}

// The Data folder the player reads.
static MonoString* OrvikEngine_Application_get_dataPath()
{
    return CreateManagedStringFromString(GetBaseDirectory());
}

// This and the isPlaying and isWebPlayer answers are constants, so script branches on them take
// the same path in every run.
static mono_bool OrvikEngine_Application_get_isEditor()
{
    return false;
}

static mono_bool OrvikEngine_Application_get_isLoadingLevel()
{
    return Application::GetIsLoadingLevel();
}

static mono_bool OrvikEngine_Application_get_isPlaying()
{
    return true;
}

static mono_bool OrvikEngine_Application_get_isWebPlayer()
{
    return false;
}

static int OrvikEngine_Application_get_levelCount()
{
    return Application::GetLevelCount();
}

static int OrvikEngine_Application_get_loadedLevel()
{
    return GetPlayerLevelState().m_LoadedLevel;
}

static MonoString* OrvikEngine_Application_get_loadedLevelName()
{
    // The name is looked up from the current level index at each call, so it follows a level
    // change. Before any level is loaded the test sees empty text here.
    return CreateManagedStringFromString(Application::GetLevelName(GetPlayerLevelState().m_LoadedLevel));
}

static MonoString* OrvikEngine_Application_get_orvikVersion()
{
    return CreateManagedString(kEngineVersion);
}

static MonoString* OrvikEngine_Application_get_persistentDataPath()
{
    return CreateManagedStringFromString(Application::GetPersistentDataPath());
}

static int OrvikEngine_Application_get_platform()
{
    return kPlatformCode;
}

static mono_bool OrvikEngine_Application_get_runInBackground()
{
    return Application::GetRunInBackground();
}

static MonoString* OrvikEngine_Application_get_srcValue()
{
    const PlayerSettings* settings =
        static_cast<const PlayerSettings*>(GetManagerPtrFromContext(ManagerContext::kPlayerSettings));
    return CreateManagedStringFromString(settings != nullptr ? settings->GetSrcValue() : std::string());
}

// A constant, in line with the progress queries, which know no half-loaded level.
static int OrvikEngine_Application_get_streamedBytes()
{
    return 0;
}

static int OrvikEngine_Application_get_systemLanguage()
{
    return GetSystemLanguage();
}

static int OrvikEngine_Application_get_targetFrameRate()
{
    // Without a limit set by script the tests read -1 here.
    return Application::GetTargetFrameRate();
}

static MonoString* OrvikEngine_Application_get_temporaryCachePath()
{
    return CreateManagedStringFromString(Application::GetTemporaryCachePath());
}

static mono_bool OrvikEngine_Application_get_webSecurityEnabled()
{
    return false;
}

// Goes with webSecurityEnabled being false: there is no host to name, and the script gets empty
// text rather than null.
static MonoString* OrvikEngine_Application_get_webSecurityHostUrl()
{
    return CreateManagedString("");
}

static void OrvikEngine_Application_set_backgroundLoadingPriority(int priority)
{
    if (PreloadManager* preloadManager = GetPreloadManagerPtr())
        preloadManager->SetThreadPriority(priority);
}

static void OrvikEngine_Application_set_runInBackground(mono_bool runInBackground)
{
    // The stored value is read back below instead of the argument, so a request that could not be
    // stored does not resume the player. Passing false changes the setting but pauses nothing by
    // itself.
    Application::SetRunInBackground(runInBackground != 0);
    // Running in the background resumes a paused player (not before the settings are loaded).
    if (Application::GetRunInBackground())
        SetPlayerPause(kPlayerRunning);
}

static void OrvikEngine_Application_set_targetFrameRate(int frameRate)
{
    Application::SetTargetFrameRate(frameRate);
}

// Entries follow byte order: CanStreamedLevelBeLoaded comes before CancelQuit because capital S
// sorts before small c, although the functions above stand the other way round. A new binding
// needs its entry here at that place.
static const InternalCallEntry kApplicationBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, CanStreamedLevelBeLoaded),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, CanStreamedLevelBeLoadedByName),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, CancelQuit),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, CaptureScreenshot),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, CommitSuicide),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, DontDestroyOnLoad),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, GetBuildOrvikVersion),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, GetNumericOrvikVersion),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, GetStreamProgressForLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, GetStreamProgressForLevelByName),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, Internal_ExternalCall),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, LoadLevelAsync),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, OpenURL),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, Quit),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, SetLogCallbackDefined),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_absoluteURL),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_backgroundLoadingPriority),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_dataPath),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_isEditor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_isLoadingLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_isPlaying),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_isWebPlayer),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_levelCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_loadedLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_loadedLevelName),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_orvikVersion),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_persistentDataPath),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_platform),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_runInBackground),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_srcValue),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_streamedBytes),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_systemLanguage),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_targetFrameRate),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_temporaryCachePath),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_webSecurityEnabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, get_webSecurityHostUrl),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, set_backgroundLoadingPriority),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, set_runInBackground),
    ORVIK_INTERNAL_CALL(OrvikEngine, Application, set_targetFrameRate),
};

const InternalCallTable kApplicationBindings = ORVIK_INTERNAL_CALL_TABLE(kApplicationBindingsEntries);
