// ScriptConsoleRedirect: installs the engine's console writer for scripts when the first
// assembly that names the console loads. See the header.
#include "Runtime/Mono/ScriptConsoleRedirect.h"

#include "Runtime/Mono/ScriptingImages.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/blob.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/row-indexes.h>

#include <atomic>
#include <cstring>
#include <string>

namespace
{
// Delays the engine's console writer until a loaded assembly refers to the console. A load hook
// examines each assembly and sets s_Wanted; on the main thread it installs at once, otherwise the
// request waits for InstallScriptConsoleRedirectIfNeeded. s_Redirected then ends both paths, so
// the writer is installed once. The flags are atomic because the hook can run on other threads.
std::atomic<bool> s_Wanted{false};
std::atomic<bool> s_Redirected{false};
// The class library's folder: <root>/<version>/mscorlib.dll beside <root>/gac/.
std::string s_ClassLibraryRoot;

bool IsClassLibraryImage(MonoImage* image)
{
    const char* path = mono_image_get_filename(image);
    return path != nullptr && !s_ClassLibraryRoot.empty() && IsPathInFolder(path, s_ClassLibraryRoot);
}

MonoClass* FindWriterClass(MonoImage* image)
{
    return mono_class_from_name(image, "OrvikEngine", "OrvikLogWriter");
}

void Install()
{
    MonoImage* engine = GetEngineScriptingImage();
    // Without an engine image nothing is lost: s_Wanted stays set and a later call tries again.
    if (s_Redirected || engine == nullptr)
        return;
    MonoClass* writer = FindWriterClass(engine);
    MonoMethod* init = writer != nullptr ? mono_class_get_method_from_name(writer, "Init", 0) : nullptr;
    if (init == nullptr)
        return;
    // Set before Init runs, since Init may load assemblies and so re-enter the hook.
    s_Redirected = true;
    OneTimeCodeScope oneTime;
    CallStaticMonoMethod(init, nullptr);
}

void OnAssemblyLoaded(MonoAssembly* assembly, void*)
{
    MonoImage* image = mono_assembly_get_image(assembly);
    // The engine assembly names the console only to install its writer.
    if (s_Redirected || image == nullptr || IsClassLibraryImage(image) || !DoesImageNameTheConsole(image) ||
        FindWriterClass(image) != nullptr)
        return;
    s_Wanted = true;
    // Loaded by a reload: the reload installs it once the engine image is published.
    if (Thread::CurrentThreadIsMainThread())
        Install();
}
} // namespace

void WatchScriptConsoleUse()
{
    // Two steps up from <root>/<version>/mscorlib.dll gives <root>, which also covers the gac
    // folder. Set before the hook is installed, because the hook reads it.
    s_ClassLibraryRoot = ParentPath(ParentPath(mono_image_get_filename(mono_get_corlib())));
    mono_install_assembly_load_hook(&OnAssemblyLoaded, nullptr);
}

void InstallScriptConsoleRedirectIfNeeded()
{
    if (s_Wanted)
        Install();
}

bool IsScriptConsoleRedirected()
{
    return s_Redirected;
}

// Scans the image's table of types referenced from other assemblies, so no code has to run or
// compile. An image without such references gives false.
bool DoesImageNameTheConsole(MonoImage* image)
{
    const MonoTableInfo* typeRefs = mono_image_get_table_info(image, MONO_TABLE_TYPEREF);
    const int rows = typeRefs != nullptr ? mono_table_info_get_rows(typeRefs) : 0;
    for (int row = 0; row < rows; ++row)
    {
        uint32_t columns[MONO_TYPEREF_SIZE];
        mono_metadata_decode_row(typeRefs, row, columns, MONO_TYPEREF_SIZE);
        const char* name = mono_metadata_string_heap(image, columns[MONO_TYPEREF_NAME]);
        const char* nameSpace = mono_metadata_string_heap(image, columns[MONO_TYPEREF_NAMESPACE]);
        // Name and namespace must both match; a game's own Console class in another namespace
        // doesn't count.
        if ((std::strcmp(name, "Console") == 0 && std::strcmp(nameSpace, "System") == 0) ||
            (std::strcmp(name, "ConsoleTraceListener") == 0 && std::strcmp(nameSpace, "System.Diagnostics") == 0))
            return true;
    }
    return false;
}
