// ScriptAssembly: the game's scripts in the data build. One mcs run compiles every script source
// into "Assembly-CSharp.dll" (and its symbols), and the managed runtime, started and ended as the
// player does, reads the classes that content names.
//
// Threads: the data-build tool's one thread. The runtime starts at most once per process and stays
// up until StopScripts, so that script fields can be described from fresh instances.
#pragma once

#include <string>

typedef struct _MonoClass MonoClass;
#include <vector>

namespace ScriptAssembly
{
// Runs "mcs -sdk:4.5 -debug -target:library -r:<engine assembly> -out:<output>" over the sources
// (paths relative to workingFolder, which mcs runs in, so its messages name them as content
// does). No shell is involved. False with mcs's own output in `error` when it fails.
bool Compile(const std::string& workingFolder, const std::vector<std::string>& sources,
             const std::string& engineAssembly, const std::string& output, std::string& error);

// Starts the runtime over `managedFolder` (which holds OrvikEngine.dll and Assembly-CSharp.dll,
// or OrvikEngine.dll alone for content whose behaviours all run engine-assembly scripts),
// loads both through a script manager that stays loaded for the rest of the run, and gives the
// script type (ScriptType) of each full class name ("Ns.Class"). False with a message when the
// runtime or the assemblies do not load.
bool ReadScriptTypes(const std::string& managedFolder, const std::vector<std::string>& fullClassNames,
                     std::vector<int>& types, std::string& error);

// The runtime and the script manager over `managedFolder`, as ReadScriptTypes leaves them; a
// call for the folder already loaded does nothing.
bool StartScripts(const std::string& managedFolder, std::string& error);
// The folder StartScripts loaded, "" before.
const std::string& GetScriptsFolder();
// A class of Assembly-CSharp.dll by full name; null when none or no scripts are loaded.
MonoClass* FindScriptClass(const std::string& fullClassName);
// A class of OrvikEngine.dll by full name (the engine's own script classes, such as
// "OrvikEngine.GUISkin"); null when none or no runtime is up.
MonoClass* FindEngineScriptClass(const std::string& fullClassName);
// The full names ("Ns.Class") of the classes of Assembly-CSharp.dll that derive from
// MonoBehaviour or ScriptableObject, abstract ones included, in the assembly's type order.
// Nested and generic classes are left out: no script can name them. Empty before StartScripts.
std::vector<std::string> ListScriptClasses();
// Ends the script manager and the runtime (once, at the end of the process).
void StopScripts();

// 64-bit FNV-1a over the bytes, continuing from `hash`.
unsigned long long HashBytes(const std::string& bytes, unsigned long long hash);
} // namespace ScriptAssembly
