// The data build's scripts: compiling the game's C# once per change, the script classes behaviours
// name, and the managed classes script fields check references against. See DataBuild.h.
#include "tools/databuild/DataBuild.h"
#include "tools/databuild/DataBuildReferences.h"

#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/File.h"
#include "tools/databuild/ScriptAssembly.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using namespace databuild;

namespace
{
// Copies a compiled assembly and its symbols; false when either is missing or cannot be copied.
bool CopyAssembly(const fs::path& fromDll, const fs::path& fromMdb, const fs::path& toDll, const fs::path& toMdb)
{
    std::error_code dll, mdb;
    fs::copy_file(fromDll, toDll, fs::copy_options::overwrite_existing, dll);
    fs::copy_file(fromMdb, toMdb, fs::copy_options::overwrite_existing, mdb);
    return !dll && !mdb;
}

// An exclusive lock on a file for as long as it lives.
class FileLock
{
public:
    explicit FileLock(const std::string& path) : m_Descriptor(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (m_Descriptor < 0)
            return;
        int result;
        while ((result = flock(m_Descriptor, LOCK_EX)) != 0 && errno == EINTR)
        {
        }
        if (result != 0)
        {
            close(m_Descriptor);
            m_Descriptor = -1;
        }
    }
    ~FileLock()
    {
        if (m_Descriptor >= 0)
            close(m_Descriptor);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool IsHeld() const { return m_Descriptor >= 0; }

private:
    int m_Descriptor;
};
} // namespace

bool DataBuild::ScriptClassOf(const OutputObject& object, std::string& fullClassName, std::string& error)
{
    fullClassName.clear();
    if (object.m_Content >= 0)
    {
        fullClassName = m_Content[object.m_Content].m_File->GetObjects()[object.m_ContentItem].m_Script;
        if (!fullClassName.empty())
            return true;
    }
    // A behaviour given with its m_Script reference (a dump fed back): the script asset names it.
    json::const_iterator script = object.m_Fields.find("m_Script");
    if (script == object.m_Fields.end() || script->is_null())
        return true;
    References references(*this, -1, object.m_Content);
    int output = -1;
    const OutputObject* target = nullptr;
    std::string problem;
    if (!references.Resolve(*script, output, target, problem))
    {
        error = "m_Script: " + problem;
        return false;
    }
    if (target->m_ClassID != kClassIDMonoScript)
        return true; // the codec reports the wrong class
    const std::string className = target->m_Fields.value("m_ClassName", std::string());
    const std::string nameSpace = target->m_Fields.value("m_Namespace", std::string());
    fullClassName = nameSpace.empty() ? className : nameSpace + "." + className;
    return true;
}

bool DataBuild::LoadScriptsForTrees(std::string& error)
{
    if (!ScriptAssembly::GetScriptsFolder().empty())
        return true;
    // No scripts were compiled (a dump fed back): the script assemblies must be among the managed
    // files, beside the engine's.
    std::vector<std::string> scriptAssemblies;
    std::string engineAssembly;
    for (const std::string& file : m_ManagedFiles)
    {
        const std::string name = fs::path(file).filename().string();
        if (name == "OrvikEngine.dll")
            engineAssembly = file;
        else if (fs::path(file).extension() == ".dll" && name != "OrvikEditor.dll")
            scriptAssemblies.push_back(file);
    }
    if (!scriptAssemblies.empty())
    {
        std::error_code code;
        return ScriptAssembly::StartScripts(fs::absolute(scriptAssemblies[0], code).parent_path().string(), error);
    }
    // No game scripts at all: behaviours can only run the engine assembly's script classes.
    if (engineAssembly.empty())
    {
        error = "script behaviours need the scripts, or their assemblies among the managed files";
        return false;
    }
    char scratch[] = "/tmp/orvik-databuild-scripts-XXXXXX";
    if (mkdtemp(scratch) == nullptr)
    {
        error = "cannot make a scratch folder for the engine's scripts";
        return false;
    }
    m_ScriptFolder = scratch;
    const fs::path managed = fs::path(m_ScriptFolder) / kManagedFolderName;
    std::error_code code;
    fs::create_directories(managed, code);
    fs::copy_file(engineAssembly, managed / "OrvikEngine.dll", code);
    if (code)
    {
        error = "cannot copy " + engineAssembly + " for the engine's scripts: " + code.message();
        return false;
    }
    return ScriptAssembly::StartScripts(managed.string(), std::vector<std::string>(), error);
}

bool DataBuild::ManagedClassFits(const OutputObject& target, const std::string& className, std::string& targetClass,
                                 std::string& error)
{
    targetClass.clear();
    MonoClass* klass = nullptr;
    if (target.m_ClassID == kClassIDMonoBehaviour)
    {
        std::string scriptClass;
        if (!ScriptClassOf(target, scriptClass, error))
            return false;
        klass = ScriptAssembly::FindScriptClass(scriptClass);
        // The engine's own script classes (a GUISkin) are behaviours too.
        if (klass == nullptr && !scriptClass.empty())
            klass = ScriptAssembly::FindEngineScriptClass(scriptClass);
        targetClass = scriptClass.empty() ? std::string("MonoBehaviour without a script") : scriptClass;
    }
    else
    {
        MonoManager* manager = GetMonoManagerPtr();
        klass = manager != nullptr ? manager->GetClassForClassID(target.m_ClassID) : nullptr;
        targetClass = ClassIdToName(target.m_ClassID);
    }
    if (klass != nullptr && ScriptingClassIsOrDerivesFrom(klass, className.c_str()))
        targetClass.clear();
    return true;
}

bool DataBuild::HasScriptAssets() const
{
    for (const Content& content : m_Content)
    {
        for (const ContentFile::Object& object : content.m_File->GetObjects())
        {
            // The engine's own scripts (the built-in skin's) sit beside whatever the game brings.
            if (object.m_ClassID == kClassIDMonoScript &&
                object.m_Fields.value("m_AssemblyName", std::string()) != "OrvikEngine.dll")
                return true;
        }
    }
    return false;
}

bool DataBuild::PrepareScripts(std::string& error)
{
    m_ScriptClasses.clear();
    m_ScriptPathIDs.clear();
    const ContentFile::Object* firstUse = nullptr;
    for (const Content& content : m_Content)
    {
        for (const ContentFile::Object& object : content.m_File->GetObjects())
        {
            if (object.m_Script.empty() ||
                std::find(m_ScriptClasses.begin(), m_ScriptClasses.end(), object.m_Script) != m_ScriptClasses.end())
                continue;
            m_ScriptClasses.push_back(object.m_Script);
            if (firstUse == nullptr)
                firstUse = &object;
        }
    }
    if (m_ScriptAssemblies.empty())
    {
        if (firstUse != nullptr)
        {
            error = firstUse->m_Label + ": script class \"" + firstUse->m_Script + "\" but build.json lists no scripts";
            return false;
        }
        return true;
    }

    std::string engineAssembly;
    for (const std::string& file : m_ManagedFiles)
    {
        if (fs::path(file).filename() == "OrvikEngine.dll")
            engineAssembly = file;
    }
    if (engineAssembly.empty())
    {
        error = "the scripts need OrvikEngine.dll among the managed files";
        return false;
    }
    char scratch[] = "/tmp/orvik-databuild-scripts-XXXXXX";
    if (mkdtemp(scratch) == nullptr)
    {
        error = "cannot make a scratch folder for the scripts";
        return false;
    }
    m_ScriptFolder = scratch;
    const fs::path managed = fs::path(m_ScriptFolder) / kManagedFolderName;
    std::error_code code;
    fs::create_directories(managed, code);
    fs::copy_file(engineAssembly, managed / "OrvikEngine.dll", code);
    if (code)
    {
        error = "cannot copy " + engineAssembly + " for the scripts: " + code.message();
        return false;
    }

    // Each assembly is made from its sources (names and bytes), the engine assembly and the
    // assemblies before it: its stamp hashes all of them, so a change below recompiles it.
    std::string bytes;
    if (!ReadWholeFile(bytes, engineAssembly))
    {
        error = "cannot read " + engineAssembly;
        return false;
    }
    unsigned long long hash = ScriptAssembly::HashBytes(bytes, 14695981039346656037ULL);
    m_ScriptStamp.clear();
    std::vector<std::string> references = {(managed / "OrvikEngine.dll").string()};
    std::vector<std::string> assemblyNames;
    for (const ScriptAssemblySources& assembly : m_ScriptAssemblies)
    {
        hash = ScriptAssembly::HashBytes(assembly.m_Name + '\0', hash);
        for (const std::string& source : assembly.m_Sources)
        {
            if (!ReadWholeFile(bytes, (fs::path(m_ContentFolder) / source).string()))
            {
                error = "cannot read the script " + source;
                return false;
            }
            hash = ScriptAssembly::HashBytes(source + '\0' + std::to_string(bytes.size()) + '\0' + bytes, hash);
        }
        const std::string stampLine = assembly.m_Name + " " + std::to_string(hash) + "\n";
        if (!CompileScriptAssembly(assembly, stampLine, references, error))
            return false;
        m_ScriptStamp += stampLine;
        references.push_back((managed / assembly.m_Name).string());
        assemblyNames.push_back(assembly.m_Name);
    }

    std::vector<int> types;
    if (!ScriptAssembly::ReadScriptTypes(managed.string(), assemblyNames, m_ScriptClasses, types, error))
        return false;
    for (size_t i = 0; i < m_ScriptClasses.size(); ++i)
    {
        const char* problem = nullptr;
        if (types[i] == kScriptTypeClassNotFound)
            problem = "is not a class of the scripts";
        else if (types[i] == kScriptTypeAbstract)
            problem = "is abstract";
        else if (types[i] != kScriptTypeMonoBehaviour && types[i] != kScriptTypeScriptableObject)
            problem = "is not derived from MonoBehaviour or ScriptableObject";
        if (problem == nullptr)
            continue;
        for (const Content& content : m_Content)
        {
            for (const ContentFile::Object& object : content.m_File->GetObjects())
            {
                if (object.m_Script == m_ScriptClasses[i])
                {
                    error = object.m_Label + ": script class \"" + object.m_Script + "\" " + problem;
                    return false;
                }
            }
        }
    }
    // Every behaviour and scriptable-object class gets a script asset, used or not, so that
    // scripts can add or create any class they name. Content that brings its own script assets
    // (a dump fed back) keeps exactly those.
    if (!HasScriptAssets())
    {
        for (const std::pair<std::string, std::string>& listed : ScriptAssembly::ListScriptClasses())
        {
            if (std::find(m_ScriptClasses.begin(), m_ScriptClasses.end(), listed.first) == m_ScriptClasses.end())
                m_ScriptClasses.push_back(listed.first);
        }
    }
    m_ScriptClassAssemblies.clear();
    for (const std::string& fullName : m_ScriptClasses)
    {
        std::string assemblyName = ScriptAssembly::kDefaultAssemblyName;
        ScriptAssembly::FindScriptClass(fullName, &assemblyName);
        m_ScriptClassAssemblies.push_back(assemblyName);
    }
    for (const std::string& name : assemblyNames)
    {
        m_ManagedFiles.push_back((managed / name).string());
        m_ManagedFiles.push_back((managed / (name + ".mdb")).string());
    }
    return true;
}

bool DataBuild::CompileScriptAssembly(const ScriptAssemblySources& assembly, const std::string& stampLine,
                                      const std::vector<std::string>& references, std::string& error)
{
    const fs::path managed = fs::path(m_ScriptFolder) / kManagedFolderName;
    const fs::path dll = managed / assembly.m_Name;
    const fs::path mdb = managed / (assembly.m_Name + ".mdb");
    // mcs writes a new module ID every run: an unchanged assembly is taken from the last build.
    if (!m_PreviousDataFolder.empty())
    {
        const fs::path previous = fs::path(m_PreviousDataFolder);
        std::string previousStamp;
        if (ReadWholeFile(previousStamp, (previous / kScriptStampName).string()) &&
            ("\n" + previousStamp).find("\n" + stampLine) != std::string::npos &&
            CopyAssembly(previous / kManagedFolderName / assembly.m_Name,
                         previous / kManagedFolderName / (assembly.m_Name + ".mdb"), dll, mdb))
            return true;
    }
    std::error_code code;
    const std::string content = fs::absolute(m_ContentFolder, code).string();
    if (m_ScriptCacheFolder.empty())
        return ScriptAssembly::Compile(content, assembly.m_Sources, references, dll.string(), error);

    // The symbols name sources inside the content folder relative to it: such an assembly is only
    // shared by builds of the same content folder.
    unsigned long long where = 0;
    for (const std::string& source : assembly.m_Sources)
    {
        if (fs::path(source).is_relative())
            where = ScriptAssembly::HashBytes(content, 14695981039346656037ULL);
    }
    const fs::path cache = fs::path(m_ScriptCacheFolder);
    std::string key = stampLine.substr(0, stampLine.size() - 1) + " " + std::to_string(where);
    std::replace(key.begin(), key.end(), ' ', '.');
    fs::create_directories(cache, code);
    // Builds side by side that want the same assembly wait for the one compiling it.
    const FileLock lock((cache / (key + ".lock")).string());
    const fs::path cachedDll = cache / key;
    const fs::path cachedMdb = cache / (key + ".mdb");
    if (lock.IsHeld() && CopyAssembly(cachedDll, cachedMdb, dll, mdb))
        return true;
    if (!ScriptAssembly::Compile(content, assembly.m_Sources, references, dll.string(), error))
        return false;
    // Into the cache under temporary names first, so that no build takes half a copy; a cache that
    // cannot be written only costs the next build a compile.
    const fs::path temporaryDll = cache / (key + ".tmp");
    const fs::path temporaryMdb = cache / (key + ".mdb.tmp");
    if (lock.IsHeld() && CopyAssembly(dll, mdb, temporaryDll, temporaryMdb))
    {
        fs::rename(temporaryMdb, cachedMdb, code);
        if (!code)
            fs::rename(temporaryDll, cachedDll, code);
    }
    return true;
}
