// Start-up and shut-down of the embedded runtime. Main thread, except IsPlatformAssembly
// (any loading thread; read-only).
#include "Runtime/Mono/ScriptingRuntime.h"

#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/InternalCallRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptingGCHandles.h"
#include "Runtime/Mono/ScriptConsoleRedirect.h"
#include "Runtime/Mono/ScriptingThread.h"
#include "Runtime/Threads/MainThreadReleases.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/threads.h>

#include <mono/metadata/class.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORVIK_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ORVIK_LEAK_CHECK 1
#endif
#endif
#if ORVIK_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

// Exported by the runtime but missing from its public headers.
extern "C" void mono_set_defaults(int verboseLevel, uint32_t optimizations);
extern "C" uint32_t mono_parse_default_optimizations(const char* options);

// Debian's Mono keeps its class library in /usr/lib/mono/<version> and its configuration in
// /etc/mono. The assembly folders of the game are searched in addition, never instead.
static const char* const kSystemAssemblyDir = "/usr/lib";
static const char* const kSystemConfigDir = "/etc";

static const char* const kRootDomainName = "Orvik Root Domain";
// The one runtime version Debian's Mono has (its 4.5 class library); asking for any other makes
// it print a warning on every start and fall back to this one.
static const char* const kRuntimeVersion = "v4.0.30319";
// On top of the defaults, SSA form lets the JIT drop the copies of small structs (vectors,
// quaternions) that inlined operators and properties pass along; it costs about as much compile
// time again per method, so code that runs once goes without (OneTimeCodeScope).
static const char* const kOptimizations = "ssa";
static const char* const kOneTimeCodeOptimizations = "";

static const char* const kScriptDomainName = "Orvik Script Domain";

static std::vector<std::string> s_SearchPaths;
static MonoDomain* s_ScriptDomain = nullptr;
static bool s_SocketSecurityEnabled = false;
static bool s_RuntimeStarted = false; // stays true after shut-down: the runtime cannot restart
static bool s_RuntimeRunning = false;
static MonoScriptingGCHandles s_GCHandles;

static void CollectManagedHeap()
{
    mono_gc_collect(mono_gc_max_generation());
}

// A script behaviour whose instance the managed heap collected gets a new one.
static void RecreateScriptInstance(Object& behaviour)
{
    static_cast<MonoBehaviour&>(behaviour).RebuildMonoInstance(nullptr);
}

// An unused scriptable object runs its disable callbacks before it is deleted.
static bool ReleaseUnusedScriptObject(Object& behaviour)
{
    static_cast<MonoBehaviour&>(behaviour).DisableForUnload();
    return true;
}

static mono_bool Environment_get_SocketSecurityEnabled()
{
    return s_SocketSecurityEnabled;
}

static MonoString* Environment_get_EmbeddingHostName()
{
    static const char* const s_HostName = "mono";
    return mono_string_new(mono_domain_get(), s_HostName);
}

// The class library's text goes to standard output as it is: no formatting, no newline.
static void OrvikLogWriter_WriteStringToOrvikLog(MonoString* text)
{
    if (text == nullptr)
        return;
    char* utf8 = mono_string_to_utf8(text);
    if (utf8 == nullptr)
        return;
    fwrite(utf8, 1, strlen(utf8), stdout);
    fflush(stdout);
    mono_free(utf8);
}

static void RegisterClassLibraryInternalCalls()
{
    mono_add_internal_call("System.Environment::get_SocketSecurityEnabled",
                           reinterpret_cast<const void*>(&Environment_get_SocketSecurityEnabled));
    mono_add_internal_call("System.Environment::get_EmbeddingHostName",
                           reinterpret_cast<const void*>(&Environment_get_EmbeddingHostName));
    mono_add_internal_call("System.IO.OrvikLogWriter::WriteStringToOrvikLog(string)",
                           reinterpret_cast<const void*>(&OrvikLogWriter_WriteStringToOrvikLog));
}

static bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool InitializeScriptingRuntime(const std::vector<std::string>& paths, const std::string& configDir)
{
    if (s_RuntimeStarted)
    {
        ErrorString("The scripting runtime was already started; it runs once per process");
        return false;
    }

    std::string assembliesPath;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        ConsolePrintf("Mono path[%d] = '%s'\n", static_cast<int>(i), paths[i].c_str());
        if (i > 0)
            assembliesPath += ':';
        assembliesPath += paths[i];
    }

    // One marking thread: scripts make many small collections (an array per particle read), and
    // waking and joining parallel markers for each costs more than the marking. A value set by the
    // user wins.
    setenv("GC_MARKERS", "1", 0);

    mono_set_dirs(kSystemAssemblyDir, kSystemConfigDir);
    mono_set_assemblies_path(assembliesPath.c_str());
    s_SearchPaths = paths;

    mono_set_defaults(0, mono_parse_default_optimizations(kOptimizations));
    mono_config_parse(nullptr);
    if (!configDir.empty())
    {
        std::string configFile = configDir + "/mono/config";
        if (FileExists(configFile))
            mono_config_parse(configFile.c_str());
    }
    // Symbol files next to the assemblies give managed stack traces their file and line.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);

    s_RuntimeStarted = true;
    MonoDomain* domain = mono_jit_init_version(kRootDomainName, kRuntimeVersion);
    if (domain == nullptr)
        return false;
    s_RuntimeRunning = true;

    mono_thread_set_main(mono_thread_current());
    WatchScriptConsoleUse();
    // The legacy unhandled-exception policy is not exported by this runtime: an exception
    // that escapes a secondary managed thread follows the runtime's own policy.

    RegisterClassLibraryInternalCalls();
    RegisterKeptInternalCalls();

    SetScriptingGCHandles(&s_GCHandles);
    UnusedAssetCollectionHooks hooks;
    hooks.m_CollectManagedHeap = &CollectManagedHeap;
    hooks.m_RecreateScriptInstance = &RecreateScriptInstance;
    hooks.m_ReleaseUnusedScriptObject = &ReleaseUnusedScriptObject;
    SetUnusedAssetCollectionHooks(hooks);
    SetLoadingThreadScriptingHooks({&GetCurrentScriptingDomain, &AttachScriptingThread, &DetachScriptingThread});
    return true;
}

bool IsScriptingRuntimeRunning()
{
    return s_RuntimeRunning;
}

// The runtime reads its optimisation flags for every method it compiles.
OneTimeCodeScope::OneTimeCodeScope()
{
    mono_set_defaults(0, mono_parse_default_optimizations(kOneTimeCodeOptimizations));
}

OneTimeCodeScope::~OneTimeCodeScope()
{
    mono_set_defaults(0, mono_parse_default_optimizations(kOptimizations));
}

// Waits until the runtime's finalizer thread has run every finalizer that is pending now.
static void RunPendingFinalizers()
{
    MonoClass* gc = mono_class_from_name(mono_get_corlib(), "System", "GC");
    MonoMethod* wait = gc != nullptr ? mono_class_get_method_from_name(gc, "WaitForPendingFinalizers", 0) : nullptr;
    if (wait == nullptr)
        return;
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(wait, nullptr, nullptr, &thrown);
}

void CleanupScriptingRuntime()
{
    if (!s_RuntimeRunning)
        return;
    s_RuntimeRunning = false;
    mono_gc_collect(mono_gc_max_generation());
    RunPendingFinalizers();
    // Records and operations that finalized handles gave up are freed while the runtime still
    // runs; so are operations whose handles the collector keeps (a finished coroutine's
    // enumerator can still reach one).
    DrainMainThreadReleases();
    RunShutDownReleases();
    // Objects that outlive the runtime forget their wrappers without calling into it.
    SetScriptingGCHandles(nullptr);
    SetUnusedAssetCollectionHooks(UnusedAssetCollectionHooks());
    mono_runtime_set_shutting_down();
    // No mono_jit_cleanup: it would wait two seconds for the runtime's threads to park
    // ("Waiting on threads to park on joinable thread list timed out."). Marking the threads as
    // shutting down, cleaning up the thread pool and suspending the other managed threads are not
    // exported by this runtime either; the process ends through ExitScriptingProcess.
}

void ExitScriptingProcess(int status)
{
    std::fflush(nullptr);
#if ORVIK_LEAK_CHECK
    // The exit below skips the sanitizer's own exit-time check.
    __lsan_do_leak_check();
#endif
    _exit(status);
}

void RenewScriptDomain()
{
    MonoDomain* fresh = mono_domain_create_appdomain(const_cast<char*>(kScriptDomainName), nullptr);
    if (fresh == nullptr)
    {
        ErrorString("The scripting runtime could not make a domain for the scripts; they load beside the ones "
                    "loaded before");
        return;
    }
    MonoDomain* previous = s_ScriptDomain;
    s_ScriptDomain = fresh;
    mono_domain_set(fresh, false);
    // After the switch: a domain cannot be unloaded while it is current.
    if (previous != nullptr)
        mono_domain_unload(previous);
}

void* GetScriptDomain()
{
    return s_ScriptDomain;
}

static mono_bool PlatformAssemblyCallback(const char* imageName)
{
    return IsPlatformAssembly(imageName);
}

void SetupRuntimeSecurity()
{
    mono_security_set_core_clr_platform_callback(&PlatformAssemblyCallback);
    // The security and verifier modes are not exported by this runtime; its defaults are
    // already the modes the engine needs (no code-access security, no verification).
    s_SocketSecurityEnabled = false;
}

bool IsAssemblyInFolders(const char* assemblyPath, const std::vector<std::string>& folders)
{
    if (assemblyPath == nullptr)
        return false;
    std::string folder(assemblyPath);
    for (char& c : folder)
    {
        if (c == '\\')
            c = '/';
    }
    size_t lastSlash = folder.rfind('/');
    folder.resize(lastSlash == std::string::npos ? 0 : lastSlash);
    for (const std::string& candidate : folders)
    {
        if (candidate == folder)
            return true;
    }
    return false;
}

bool IsPlatformAssembly(const char* assemblyPath)
{
    bool platform = IsAssemblyInFolders(assemblyPath, s_SearchPaths);
    ConsolePrintf(platform ? "Platform assembly: %s (this message is harmless)\n"
                           : "Non platform assembly: %s (this message is harmless)\n",
                  assemblyPath != nullptr ? assemblyPath : "(null)");
    return platform;
}
