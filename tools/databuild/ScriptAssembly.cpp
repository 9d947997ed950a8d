// ScriptAssembly: compiling the scripts and reading their classes. The tool's one thread.
#include "tools/databuild/ScriptAssembly.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Utilities/File.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ScriptAssembly
{
bool Compile(const std::string& workingFolder, const std::vector<std::string>& sources,
             const std::string& engineAssembly, const std::string& output, std::string& error)
{
    std::vector<std::string> arguments = {
        "mcs", "-sdk:4.5", "-debug", "-target:library", "-nologo", "-r:" + engineAssembly, "-out:" + output};
    // A source named like an option ("-out:...") must stay a file name.
    for (const std::string& source : sources)
        arguments.push_back(!source.empty() && source[0] == '-' ? "./" + source : source);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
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
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (chdir(workingFolder.c_str()) != 0)
            _exit(126);
        execvp("mcs", argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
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
std::string s_ScriptsFolder;
MonoManager* s_Manager = nullptr;

void SplitFullName(const std::string& fullName, std::string& nameSpace, std::string& className)
{
    const size_t dot = fullName.rfind('.');
    nameSpace = dot == std::string::npos ? std::string() : fullName.substr(0, dot);
    className = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}
} // namespace

bool StartScripts(const std::string& givenFolder, std::string& error)
{
    // The engine resolves assembly paths against its base directory and its file reads resolve a
    // relative path against it once more: a relative folder (a dump given "Data/level0") would be
    // applied twice, so it is made absolute.
    std::error_code code;
    const fs::path absoluteFolder = fs::absolute(givenFolder, code).lexically_normal();
    const std::string managedFolder = code ? givenFolder : absoluteFolder.string();
    if (s_Manager != nullptr && s_ScriptsFolder == managedFolder)
        return true;
    // The player's thread-suspend mode: a collection from the main thread needs it.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    if (!IsScriptingRuntimeRunning())
    {
        // The runtime's start-up notes go to stderr: stdout carries what the tool prints (dump's
        // JSON).
        std::fflush(stdout);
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
        GetManagerContext().SetManager(ManagerContext::kMonoManager, nullptr);
        DestroyEngineObject(s_Manager);
        s_Manager = nullptr;
    }
    // The manager finds the assemblies under the base directory's "Managed"; the tool's own
    // relative paths need the previous one back afterwards.
    const std::string previousBase = GetBaseDirectory();
    SetBaseDirectory(fs::path(managedFolder).parent_path().string());
    s_Manager =
        static_cast<MonoManager*>(CreateObjectFromClassId(kClassIDMonoManager, 0, nullptr, kCreateObjectDefault));
    s_Manager->SetAssemblyNames({"OrvikEngine.dll", "OrvikEditor.dll", "Assembly-CSharp.dll"});
    GetManagerContext().SetManager(ManagerContext::kMonoManager, s_Manager);
    s_Manager->AfterLoad(kAfterLoadDefault);
    SetBaseDirectory(previousBase);
    s_ScriptsFolder = managedFolder;
    // A folder without compiled scripts serves the engine assembly's script classes alone.
    const bool hasScripts = fs::exists(fs::path(managedFolder) / "Assembly-CSharp.dll");
    if (s_Manager->GetAssemblyImage(0) == nullptr || (hasScripts && s_Manager->GetAssemblyImage(2) == nullptr))
    {
        error = "the compiled scripts or OrvikEngine.dll do not load into the managed runtime";
        return false;
    }
    return true;
}

const std::string& GetScriptsFolder()
{
    return s_ScriptsFolder;
}

MonoClass* FindScriptClass(const std::string& fullClassName)
{
    if (s_Manager == nullptr)
        return nullptr;
    std::string nameSpace, className;
    SplitFullName(fullClassName, nameSpace, className);
    return s_Manager->GetScriptingClass(className, nameSpace, "Assembly-CSharp.dll");
}

MonoClass* FindEngineScriptClass(const std::string& fullClassName)
{
    if (s_Manager == nullptr)
        return nullptr;
    std::string nameSpace, className;
    SplitFullName(fullClassName, nameSpace, className);
    return s_Manager->GetScriptingClass(className, nameSpace, "OrvikEngine.dll");
}

std::vector<std::string> ListScriptClasses()
{
    return s_Manager != nullptr ? s_Manager->GetScriptClassNames(2) : std::vector<std::string>();
}

void StopScripts()
{
    if (s_Manager != nullptr)
    {
        GetManagerContext().SetManager(ManagerContext::kMonoManager, nullptr);
        DestroyEngineObject(s_Manager);
        s_Manager = nullptr;
    }
    if (IsScriptingRuntimeRunning())
        CleanupScriptingRuntime();
}

bool ReadScriptTypes(const std::string& managedFolder, const std::vector<std::string>& fullClassNames,
                     std::vector<int>& types, std::string& error)
{
    types.clear();
    if (!StartScripts(managedFolder, error))
        return false;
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
    for (unsigned char c : bytes)
    {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}
} // namespace ScriptAssembly
