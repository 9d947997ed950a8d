// Start-up and shut-down of the embedded CLI runtime (Debian's Mono, Boehm-collector build),
// its security set-up, and the internal calls its own class library expects from the host.
//
// Start-up, security set-up and shut-down run on the main thread, once per process: the
// runtime cannot be restarted. IsPlatformAssembly may be called from any thread that loads
// an assembly; it only reads the search-path list, which is written once before any load.
#pragma once

#include <string>
#include <vector>

// Starts the runtime and registers every internal call.
//
// paths: the folders of the managed assemblies (the player passes one: Data/Managed). Each
// is printed as "Mono path[i] = '...'", all of them are joined with ':' into the runtime's
// assemblies path, and they become the search-path list of IsPlatformAssembly.
// configDir: a folder whose "mono/config" (when present) is read after the system Mono's own
// configuration.
//
// The runtime's own directories stay those of the system Mono, where its class library and
// configuration live; the given folders are searched for assemblies in addition.
// Once the runtime runs, engine objects hold their wrappers through its handles and the
// unused-asset collection collects its heap.
// Returns false, with nothing registered, when the root domain cannot be created, and false
// with an error when the runtime was started before (it cannot run twice in one process).
bool InitializeScriptingRuntime(const std::vector<std::string>& paths, const std::string& configDir);

// True between a successful start-up and the shut-down.
bool IsScriptingRuntimeRunning();

// While one lives, methods compiled for the first time get the runtime's default optimisations
// without SSA, which doubles the compiler's time per method. For code that runs once (class
// constructors and set-up of the class library), where compiling is the whole cost; code that
// runs every frame keeps the full optimisations. Main thread; scopes do not nest.
class OneTimeCodeScope
{
public:
    OneTimeCodeScope();
    ~OneTimeCodeScope();
    OneTimeCodeScope(const OneTimeCodeScope&) = delete;
    OneTimeCodeScope& operator=(const OneTimeCodeScope&) = delete;
};

// Shuts the runtime down for the end of the process; nothing happens when it is not running.
// A full collection runs, then every pending finalizer (on the runtime's finalizer thread, while
// the engine they may call still exists), then the runtime is marked as shutting down. The
// runtime's own clean-up is left out: it waits two seconds for its threads to park, in either
// thread-suspend mode, and frees nothing the end of the process does not. End the process with
// ExitScriptingProcess afterwards.
void CleanupScriptingRuntime();

// Ends the process with the caller's status: flushes the standard streams, runs the leak check
// first in sanitizer builds (its failure ends the process with the sanitizer's status), and exits
// without static destructors or exit handlers, which would run beside the runtime's own threads.
// Safe whether or not the runtime ever started.
[[noreturn]] void ExitScriptingProcess(int status);

// The domain the script assemblies load into. The runtime keeps the first assembly of a name
// per domain, and an image per file name for as long as an assembly holds it: new content under
// a name already loaded needs a domain of its own. Renewing makes a new domain current on the
// calling (main) thread and unloads the previous script domain with every assembly, object and
// static it held, so nothing native may still hold its objects (wrappers, handles) or classes.
// The root domain itself is never a script domain: its assemblies could not be unloaded.
void RenewScriptDomain();
// The current script domain; null before the first renewal. Threads that run scripts attach to it.
void* GetScriptDomain();

// Installs IsPlatformAssembly as the runtime's platform-assembly callback and clears the
// socket-security flag. Called right before the script assemblies load.
void SetupRuntimeSecurity();

// True when the folder of assemblyPath (backslashes read as slashes; "" when the path has no
// slash) equals one entry of the search-path list. Prints "Platform assembly: %s (this
// message is harmless)" or "Non platform assembly: ..." with the path as given.
bool IsPlatformAssembly(const char* assemblyPath);

// The folder test behind IsPlatformAssembly, without the console line.
bool IsAssemblyInFolders(const char* assemblyPath, const std::vector<std::string>& folders);
