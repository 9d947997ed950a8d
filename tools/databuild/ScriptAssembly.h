// ScriptAssembly: the game's scripts in the data build. The scripts form one or more assemblies
// ("Assembly-CSharp-firstpass.dll", "Assembly-CSharp.dll", ...), each made by one mcs run that
// references the engine assembly and the script assemblies before it; the managed runtime, started
// and ended as the player does, reads the classes that content names.
//
// Threads: the data-build tool's one thread. The runtime starts at most once per process and stays
// up until StopScripts, so that script fields can be described from fresh instances.
#pragma once

#include <string>

#include <utility>
#include <vector>

typedef struct _MonoClass MonoClass;

namespace ScriptAssembly
{
// The script assembly that sources name no other for.
extern const char* const kDefaultAssemblyName;

// Runs "mcs -sdk:4.5 -debug -target:library -r:<reference>... -out:<output>" over the sources
// (paths relative to workingFolder, which mcs runs in, so its messages name them as content
// does); the references are the engine assembly and the script assemblies before this one. No
// shell is involved. False with mcs's own output in `error` when it fails.
bool Compile(const std::string& workingFolder, const std::vector<std::string>& sources,
             const std::vector<std::string>& references, const std::string& output, std::string& error);

// Starts the runtime over `managedFolder` (which holds OrvikEngine.dll and the script assemblies
// named, in compile order, or OrvikEngine.dll alone for content whose behaviours all run
// engine-assembly scripts), loads them through a script manager that stays loaded for the rest of
// the run, and gives the script type (ScriptType) of each full class name ("Ns.Class"). False with
// a message when the runtime or the assemblies do not load.
bool ReadScriptTypes(const std::string& managedFolder, const std::vector<std::string>& assemblyNames,
                     const std::vector<std::string>& fullClassNames, std::vector<int>& types, std::string& error);

// The runtime and the script manager over `managedFolder`, as ReadScriptTypes leaves them; a
// call for the folder and assemblies already loaded, with their files unchanged, does nothing.
// Assemblies of the names loaded before with other content (another folder, or this one built
// again) replace the old ones. Without names, the folder's
// assemblies other than OrvikEngine.dll and OrvikEditor.dll are the scripts, in name order (a Data
// folder being read back: the classes are found whatever the order).
bool StartScripts(const std::string& managedFolder, std::string& error);
bool StartScripts(const std::string& managedFolder, const std::vector<std::string>& assemblyNames, std::string& error);
// The folder StartScripts loaded, "" before.
const std::string& GetScriptsFolder();
// The script assemblies loaded, in order.
const std::vector<std::string>& GetScriptAssemblyNames();
// A class of the script assemblies by full name, the first assembly that has it; null when none
// or no scripts are loaded. `assemblyName`, when given, receives the assembly's file name.
MonoClass* FindScriptClass(const std::string& fullClassName, std::string* assemblyName = nullptr);
// A class of OrvikEngine.dll by full name (the engine's own script classes, such as
// "OrvikEngine.GUISkin"); null when none or no runtime is up.
MonoClass* FindEngineScriptClass(const std::string& fullClassName);
// The full names ("Ns.Class") of the classes of the script assemblies that derive from
// MonoBehaviour or ScriptableObject, abstract ones included, with their assemblies' file names: by
// assembly in load order, then in the assembly's type order. Nested and generic classes are left
// out: no script can name them. Empty before StartScripts.
std::vector<std::pair<std::string, std::string>> ListScriptClasses();
// Ends the script manager and the runtime (once, at the end of the process).
void StopScripts();

// 64-bit FNV-1a over the bytes, continuing from `hash`.
unsigned long long HashBytes(const std::string& bytes, unsigned long long hash);
} // namespace ScriptAssembly
