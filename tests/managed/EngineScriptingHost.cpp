// Engine scripting without the script manager. Main thread.
#include "tests/managed/EngineScriptingHost.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/image.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>


// Loads managed code for a process without the player: one function turns a file into a loaded
// assembly's image, the other brings up the script manager with the engine's own assembly. Opening
// goes through path, file type, bytes, image and assembly in turn, and the first step that fails
// writes the reason to error and returns null. Loading the engine depends on its order: classes
// are registered before the manager is created by class id, and the base directory and assembly
// names are set before AfterLoad.
MonoImage* OpenScriptAssembly(const std::string& path, std::string& error)
{
    char absolute[PATH_MAX];
    if (realpath(path.c_str(), absolute) == nullptr)
    {
        error = "cannot find " + path;
        return nullptr;
    }
    // Reading a folder as a stream would throw from inside the stream buffer.
    struct stat info;
    if (stat(absolute, &info) != 0 || !S_ISREG(info.st_mode))
    {
        error = path + " is not an assembly file";
        return nullptr;
    }
    std::ifstream file(absolute, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The iterators read the stream buffer directly, so a file that could not be opened shows up
    // here, with the fail bit set and no end-of-file bit.
    if (!file.good() && !file.eof())
    {
        error = "cannot read " + path;
        return nullptr;
    }
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    // The first true makes the runtime copy the bytes, so the image does not depend on the vector,
    // which dies when this function returns.
    MonoImage* image = mono_image_open_from_data_with_name(bytes.data(), static_cast<uint32_t>(bytes.size()), true,
                                                           &status, false, absolute);
    if (image == nullptr || status != MONO_IMAGE_OK)
    {
        error = path + " is not an assembly";
        return nullptr;
    }
    MonoAssembly* assembly = mono_assembly_load_from_full(image, absolute, &status, false);
    if (assembly == nullptr || status != MONO_IMAGE_OK)
    {
        error = "cannot load the assembly " + path;
        return nullptr;
    }
    // The image is taken from the assembly and not from the open above, since the runtime may
    // answer the load with an assembly it already holds.
    return mono_assembly_get_image(assembly);
}

bool LoadEngineScripting(const std::string& dataFolder)
{
    // The engine's classes, as the player registers them at start.
    static bool s_ClassesRegistered = false;
    if (!s_ClassesRegistered)
    {
        // The flag is static, so later calls in the process skip the registration and only replace
        // the manager.
        s_ClassesRegistered = true;
        RegisterAllClasses();
        InitializeClassRegistry();
        GetManagerContext().InitializeClassIds();
    }
    // The player's load: a script manager in its slot loads "Managed/OrvikEngine.dll" of the Data
    // folder. A manager left by an earlier load is replaced.
    SetBaseDirectory(dataFolder);
    if (MonoManager* previous = GetMonoManagerPtr())
    {
        // The slot is emptied before the object is destroyed, so that it never points at a dead
        // manager.
        GetManagerContext().SetManager(ManagerContext::kMonoManager, nullptr);
        DestroyEngineObject(previous);
    }
    MonoManager* manager =
        static_cast<MonoManager*>(CreateObjectFromClassId(kClassIDMonoManager, 0, nullptr, kCreateObjectDefault));
    manager->SetAssemblyNames(std::vector<std::string>(1, "OrvikEngine.dll"));
    GetManagerContext().SetManager(ManagerContext::kMonoManager, manager);
    manager->AfterLoad(kAfterLoadDefault);
    // Index 0 is the single name set above. On failure the new manager stays in its slot until the
    // next call replaces it.
    if (manager->GetAssemblyImage(0) == nullptr)
    {
        ConsolePrintfAlways("Failed loading the engine assembly from %s/Managed\n", dataFolder.c_str());
        return false;
    }
    return true;
}
