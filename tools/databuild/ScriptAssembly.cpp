// ScriptAssembly: compiling the scripts and reading their classes. The tool's one thread.
#include "tools/databuild/ScriptAssembly.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Utilities/File.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ScriptAssembly
{
const char* const kDefaultAssemblyName = "Assembly-CSharp.dll";

bool Compile(const std::string& workingFolder, const std::vector<std::string>& sources,
             const std::vector<std::string>& references, const std::string& output, std::string& error)
{
    std::vector<std::string> arguments = {"mcs", "-sdk:4.5", "-debug", "-target:library", "-nologo"};
    for (const std::string& reference : references)
        arguments.push_back("-r:" + reference);
    // mcs runs inside workingFolder, so a relative reference or output path resolves there and not
    // in the tool's own folder.
    arguments.push_back("-out:" + output);
    // A source named like an option ("-out:...") must stay a file name.
    for (const std::string& source : sources)
        arguments.push_back(!source.empty() && source[0] == '-' ? "./" + source : source);
    // argv points into the strings of `arguments`, so that list must be complete before this loop:
    // a later push_back could move the strings and leave dangling pointers. It is built before the
    // fork, which leaves the child only its descriptors, its folder and the exec.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    // execvp finds the end of the list by this null entry.
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
        error = std::string("cannot run mcs: ") + std::strerror(errno);
        return false;
    }
    const pid_t child = fork();
    if (child < 0)
    {
        error = std::string("cannot run mcs: ") + std::strerror(errno);
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0)
    {
        // Both streams go into the one pipe, so error messages and ordinary output arrive in the
        // order mcs writes them.
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // Only the child changes folder; the tool's own relative paths keep their meaning.
        if (chdir(workingFolder.c_str()) != 0)
            _exit(126);
        execvp("mcs", argv.data());
        // Reached only when execvp fails. 127 is the status the parent reads as "mcs could not be
        // run". _exit skips the exit handlers and stdio buffers copied from the parent, which
        // would otherwise print pending output twice.
        _exit(127);
    }
    // The parent must drop its copy of the write end, or the read loop below would never see the
    // end of the output.
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    // The output is drained before waitpid: a child with more messages than the pipe holds would
    // block in its write while the parent waited for it to exit. A read interrupted by a signal is
    // repeated.
    for (;;)
    {
        const ssize_t count = read(pipeFds[0], buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        text.append(buffer, static_cast<size_t>(count));
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        error = "cannot run mcs (is it installed?)";
    else
    {
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        error = "the scripts do not compile:\n" + text;
    }
    return false;
}

namespace
{
// What the current manager was loaded from. StartScripts compares the folder, the names and the
// file stamps with a new request to decide whether it must load again.
std::string s_ScriptsFolder;
std::vector<std::string> s_AssemblyNames;
// Created by StartScripts and destroyed by it on a reload or by StopScripts; null means that no
// scripts can be looked up.
MonoManager* s_Manager = nullptr;

// The engine's two slots lead the manager's assembly list; the scripts follow.
const int kFirstScriptAssembly = 2;

// Size and modification time of each assembly file: a folder built again in place loads again.
std::string s_FileStamps;

// One entry per file, the engine assembly first, then the scripts in the given order. A file of
// 4096 bytes changed at second 1700000000 and nanosecond 25 gives "4096:1700000000.25;". A missing
// file gives "-;", so a file that appears or vanishes changes the result too.
std::string FileStamps(const std::string& managedFolder, const std::vector<std::string>& assemblyNames)
{
    std::string stamps;
    std::vector<std::string> names = {"OrvikEngine.dll"};
    names.insert(names.end(), assemblyNames.begin(), assemblyNames.end());
    for (const std::string& name : names)
    {
        struct stat info;
        if (stat((fs::path(managedFolder) / name).c_str(), &info) == 0)
            stamps += std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
                      std::to_string(info.st_mtim.tv_nsec) + ";";
        else
            stamps += "-;";
    }
    return stamps;
}

// Splits at the last dot: "Game.Ui.Menu" gives "Game.Ui" and "Menu", while "Menu" gives an empty
// namespace and "Menu".
void SplitFullName(const std::string& fullName, std::string& nameSpace, std::string& className)
{
    const size_t dot = fullName.rfind('.');
    nameSpace = dot == std::string::npos ? std::string() : fullName.substr(0, dot);
    className = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}
} // namespace

bool StartScripts(const std::string& managedFolder, std::string& error)
{
    std::vector<std::string> names;
    std::error_code code;
    // A folder that cannot be opened sets the code and yields no names; the call then goes on with
    // an empty list.
    for (fs::directory_iterator it(managedFolder, code), end; !code && it != end; it.increment(code))
    {
        const std::string name = it->path().filename().string();
        if (it->path().extension() == ".dll" && name != "OrvikEngine.dll" && name != "OrvikEditor.dll")
            names.push_back(name);
    }
    // Directory order is unspecified, so sorting makes the list repeatable, which the comparison
    // with the loaded names needs. "Assembly-CSharp-firstpass.dll" comes before
    // "Assembly-CSharp.dll" because '-' sorts below '.'.
    std::sort(names.begin(), names.end());
    return StartScripts(managedFolder, names, error);
}

bool StartScripts(const std::string& givenFolder, const std::vector<std::string>& assemblyNames, std::string& error)
{
    // The engine resolves assembly paths against its base directory and its file reads resolve a
    // relative path against it once more: a relative folder (a dump given "Data/level0") would be
    // applied twice, so it is made absolute.
    std::error_code code;
    const fs::path absoluteFolder = fs::absolute(givenFolder, code).lexically_normal();
    const std::string managedFolder = code ? givenFolder : absoluteFolder.string();
    const std::string stamps = FileStamps(managedFolder, assemblyNames);
    // The names are compared in order, because an assembly's position decides its slot in the
    // manager.
    if (s_Manager != nullptr && s_ScriptsFolder == managedFolder && s_AssemblyNames == assemblyNames &&
        s_FileStamps == stamps)
        return true;
    // The player's thread-suspend mode: a collection from the main thread needs it.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    if (!IsScriptingRuntimeRunning())
    {
        // The runtime's start-up notes go to stderr: stdout carries what the tool prints (dump's
        // JSON).
        std::fflush(stdout);
        // Text already buffered was flushed to the real stdout just above. The second flush, after
        // the start, sends the runtime's own buffered notes to stderr before the saved descriptor
        // is put back.
        const int savedStdout = dup(STDOUT_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const bool started = InitializeScriptingRuntime(std::vector<std::string>(1, managedFolder), managedFolder);
        std::fflush(stdout);
        if (savedStdout >= 0)
        {
            dup2(savedStdout, STDOUT_FILENO);
            close(savedStdout);
        }
        if (!started)
        {
            error = "the managed runtime does not start";
            return false;
        }
    }
    if (s_Manager != nullptr)
    {
        // The context lets go of the manager before it is destroyed, so it never holds a dead
        // pointer. Only the manager is replaced; the runtime stays up.
        GetManagerContext().SetManager(ManagerContext::kMonoManager, nullptr);
        DestroyEngineObject(s_Manager);
        s_Manager = nullptr;
    }
    // The manager finds the assemblies under the base directory's "Managed"; the tool's own
    // relative paths need the previous one back afterwards.
    const std::string previousBase = GetBaseDirectory();
    // For "/out/Data/Managed" the base becomes "/out/Data", so the folder itself has to be called
    // "Managed".
    SetBaseDirectory(fs::path(managedFolder).parent_path().string());
    s_Manager =
        static_cast<MonoManager*>(CreateObjectFromClassId(kClassIDMonoManager, 0, nullptr, kCreateObjectDefault));
    // These two must stay in front and match kFirstScriptAssembly: assemblyNames[0] lands in slot
    // 2, assemblyNames[1] in slot 3.
    std::vector<std::string> allNames = {"OrvikEngine.dll", "OrvikEditor.dll"};
    allNames.insert(allNames.end(), assemblyNames.begin(), assemblyNames.end());
    s_Manager->SetAssemblyNames(allNames);
    GetManagerContext().SetManager(ManagerContext::kMonoManager, s_Manager);
    // The names and the base directory must both be set by now, since the assemblies are looked up
    // with them.
    s_Manager->AfterLoad(kAfterLoadDefault);
    SetBaseDirectory(previousBase);
    s_ScriptsFolder = managedFolder;
    s_AssemblyNames = assemblyNames;
    s_FileStamps = stamps;
    // Slot 0 is OrvikEngine.dll, which is required. Slot 1, OrvikEditor.dll, is not checked, so
    // its absence is no error.
    if (s_Manager->GetAssemblyImage(0) == nullptr)
    {
        error = "OrvikEngine.dll does not load into the managed runtime";
        return false;
    }
    // A folder without compiled scripts serves the engine assembly's script classes alone.
    for (size_t i = 0; i < assemblyNames.size(); ++i)
    {
        // Only a file that exists and still has no image is an error; a named assembly without a
        // file is passed over.
        if (fs::exists(fs::path(managedFolder) / assemblyNames[i]) &&
            s_Manager->GetAssemblyImage(kFirstScriptAssembly + static_cast<int>(i)) == nullptr)
        {
            error = "the compiled scripts (" + assemblyNames[i] + ") do not load into the managed runtime";
            return false;
        }
    }
    return true;
}

// Returns a reference to the live record, so a later StartScripts or StopScripts changes what the
// caller sees.
const std::string& GetScriptsFolder()
{
    return s_ScriptsFolder;
}

const std::vector<std::string>& GetScriptAssemblyNames()
{
    return s_AssemblyNames;
}

MonoClass* FindScriptClass(const std::string& fullClassName, std::string* assemblyName)
{
    if (s_Manager == nullptr)
        return nullptr;
    std::string nameSpace, className;
    SplitFullName(fullClassName, nameSpace, className);
    for (const std::string& name : s_AssemblyNames)
    {
        // Tried in load order, so a name found in two assemblies resolves to the earlier one. When
        // nothing matches, `assemblyName` is left untouched.
        if (MonoClass* klass = s_Manager->GetScriptingClass(className, nameSpace, name))
        {
            if (assemblyName != nullptr)
                *assemblyName = name;
            return klass;
        }
    }
    return nullptr;
}

MonoClass* FindEngineScriptClass(const std::string& fullClassName)
{
    if (s_Manager == nullptr)
        return nullptr;
    std::string nameSpace, className;
    SplitFullName(fullClassName, nameSpace, className);
    return s_Manager->GetScriptingClass(className, nameSpace, "OrvikEngine.dll");
}

std::vector<std::pair<std::string, std::string>> ListScriptClasses()
{
    std::vector<std::pair<std::string, std::string>> classes;
    if (s_Manager == nullptr)
        return classes;
    for (size_t i = 0; i < s_AssemblyNames.size(); ++i)
    {
        // Index i of the names is slot i + 2 of the manager, which keeps each class paired with
        // its own file.
        for (const std::string& fullName : s_Manager->GetScriptClassNames(kFirstScriptAssembly + static_cast<int>(i)))
            classes.emplace_back(fullName, s_AssemblyNames[i]);
    }
    return classes;
}

void StopScripts()
{
    // The manager goes first, while the runtime its classes belong to is still running.
    if (s_Manager != nullptr)
    {
        GetManagerContext().SetManager(ManagerContext::kMonoManager, nullptr);
        DestroyEngineObject(s_Manager);
        s_Manager = nullptr;
    }
    if (IsScriptingRuntimeRunning())
        CleanupScriptingRuntime();
    s_ScriptsFolder.clear();
    s_AssemblyNames.clear();
    s_FileStamps.clear();
}

bool ReadScriptTypes(const std::string& managedFolder, const std::vector<std::string>& assemblyNames,
                     const std::vector<std::string>& fullClassNames, std::vector<int>& types, std::string& error)
{
    types.clear();
    if (!StartScripts(managedFolder, assemblyNames, error))
        return false;
    // Each name adds exactly one entry, so types[i] belongs to fullClassNames[i]. A class that is
    // not found is passed to Rebuild as null and still gets its entry. The MonoScript is
    // temporary, made only to work out the type.
    for (const std::string& fullName : fullClassNames)
    {
        MonoScript* script =
            static_cast<MonoScript*>(CreateObjectFromClassId(kClassIDMonoScript, 0, nullptr, kCreateObjectDefault));
        script->Rebuild(FindScriptClass(fullName));
        types.push_back(script->GetScriptType());
        DestroyEngineObject(script);
    }
    return true;
}

unsigned long long HashBytes(const std::string& bytes, unsigned long long hash)
{
    // Reading bytes as unsigned keeps 0xFF at 255 instead of a sign-extended value. The product
    // wraps modulo 2^64. Hashing "a" and passing the result on for "b" equals hashing "ab" in one
    // call, and empty input returns `hash` unchanged.
    for (unsigned char c : bytes)
    {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}
} // namespace ScriptAssembly
