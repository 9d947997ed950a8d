// Engine scripting for processes that are not the player (the managed test runner and the
// scripting-host tests): opening script assemblies, and loading OrvikEngine.dll through the
// script manager. Threads: main thread, after the runtime started.
#pragma once

#include <string>

typedef struct _MonoImage MonoImage;

// Opens and loads an assembly from its file. The image is opened from the file's bytes under its
// absolute path, so the runtime finds its symbol file and traces carry file and line. Null, with
// the reason in error, when the file cannot be read or is not an assembly.
MonoImage* OpenScriptAssembly(const std::string& path, std::string& error);

// Loads the engine's managed assembly as the player does: the engine classes registered, the base
// directory set to the Data folder and a script manager in its slot loading
// "Managed/OrvikEngine.dll" from it (replacing a manager an earlier call made). False (with a
// console line) when the assembly cannot be loaded.
bool LoadEngineScripting(const std::string& dataFolder);
