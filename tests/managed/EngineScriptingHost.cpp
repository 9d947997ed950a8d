// Engine scripting without the script manager. Main thread.
#include "tests/managed/EngineScriptingHost.h"

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingImages.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
MonoMethod* FindEngineMethod(MonoImage* image, const char* className, const char* methodName)
{
    MonoClass* klass = mono_class_from_name(image, "OrvikEngine", className);
    return klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
}
} // namespace

MonoImage* OpenScriptAssembly(const std::string& path, std::string& error)
{
    char absolute[PATH_MAX];
    if (realpath(path.c_str(), absolute) == nullptr)
    {
        error = "cannot find " + path;
        return nullptr;
    }
    std::ifstream file(absolute, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof())
    {
        error = "cannot read " + path;
        return nullptr;
    }
    MonoImageOpenStatus status = MONO_IMAGE_OK;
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
    return mono_assembly_get_image(assembly);
}

// The script manager takes this over: it loads the engine assembly from the player's data and
// publishes the same state. Until then this is the one place that does it outside the player.
bool LoadEngineScripting(const std::string& engineAssemblyPath)
{
    std::string error;
    MonoImage* image = OpenScriptAssembly(engineAssemblyPath, error);
    if (image == nullptr)
    {
        ConsolePrintfAlways("Failed loading the engine assembly: %s\n", error.c_str());
        return false;
    }
    SetScriptingImages(std::vector<MonoImage*>(1, image));
    SetupScriptingWrapperLayout(mono_class_from_name(image, "OrvikEngine", "Object"));

    CommonScriptingClasses& common = GetCommonScriptingClasses();
    common.m_SystemInt32 = mono_get_int32_class();
    common.m_SystemSingle = mono_get_single_class();
    common.m_SystemDouble = mono_get_double_class();
    common.m_SystemString = mono_get_string_class();
    common.m_SystemByte = mono_get_byte_class();
    common.m_SetupCoroutine_InvokeMember = FindEngineMethod(image, "SetupCoroutine", "InvokeMember");
    common.m_SetupCoroutine_InvokeStatic = FindEngineMethod(image, "SetupCoroutine", "InvokeStatic");
    common.m_StackTraceUtility_ExtractStackTrace = FindEngineMethod(image, "StackTraceUtility", "ExtractStackTrace");
    common.m_StackTraceUtility_ExtractStringFromExceptionInternal =
        FindEngineMethod(image, "StackTraceUtility", "ExtractStringFromExceptionInternal");
    common.m_StackTraceUtility_PostprocessStacktrace =
        FindEngineMethod(image, "StackTraceUtility", "PostprocessStacktrace");

    if (MonoMethod* setProjectFolder = FindEngineMethod(image, "StackTraceUtility", "SetProjectFolder"))
    {
        const std::string& base = GetBaseDirectory();
        void* arguments[] = {CreateManagedStringFromString(base.empty() ? base : base + "/")};
        CallStaticMonoMethod(setProjectFolder, arguments);
    }
    return true;
}
