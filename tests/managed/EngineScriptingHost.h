// Engine scripting for processes without the player's script manager (the managed test runner
// and the scripting-host tests): opening script assemblies, and loading OrvikEngine.dll with
// the host state the manager would publish. Threads: main thread, after the runtime started.
#pragma once

#include <string>

typedef struct _MonoImage MonoImage;

// Opens and loads an assembly from its file. The image is opened from the file's bytes under its
// absolute path, so the runtime finds its symbol file and traces carry file and line. Null, with
// the reason in error, when the file cannot be read or is not an assembly.
MonoImage* OpenScriptAssembly(const std::string& path, std::string& error);

// Loads the engine's managed assembly and prepares the host services for it: the published
// images, the wrapper layout, the common classes and helper methods they use, and the stack-trace
// helper's project folder. False (with a console line) when the assembly cannot be loaded.
bool LoadEngineScripting(const std::string& engineAssemblyPath);
