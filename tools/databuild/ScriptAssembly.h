// ScriptAssembly: the game's scripts in the data build. One mcs run compiles every script source
// into "Assembly-CSharp.dll" (and its symbols), and the managed runtime, started and ended as the
// player does, reads the classes that content names.
//
// Threads: the data-build tool's one thread. The runtime starts at most once per process.
#pragma once

#include <string>
#include <vector>

namespace ScriptAssembly
{
// Runs "mcs -sdk:4.5 -debug -target:library -r:<engine assembly> -out:<output>" over the sources
// (paths relative to workingFolder, which mcs runs in, so its messages name them as content
// does). No shell is involved. False with mcs's own output in `error` when it fails.
bool Compile(const std::string& workingFolder, const std::vector<std::string>& sources,
             const std::string& engineAssembly, const std::string& output, std::string& error);

// Starts the runtime over `managedFolder` (which holds OrvikEngine.dll and Assembly-CSharp.dll),
// loads both, and gives the script type (ScriptType) of each full class name ("Ns.Class").
// False with a message when the runtime or the assemblies do not load.
bool ReadScriptTypes(const std::string& managedFolder, const std::vector<std::string>& fullClassNames,
                     std::vector<int>& types, std::string& error);

// 64-bit FNV-1a over the bytes, continuing from `hash`.
unsigned long long HashBytes(const std::string& bytes, unsigned long long hash);
} // namespace ScriptAssembly
