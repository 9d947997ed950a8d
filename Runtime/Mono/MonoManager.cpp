// MonoManager: assembly loading, the class-ID table and the common class table. Main thread.
#include "Runtime/Mono/MonoManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GUI/GUIControlIdList.h"
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourGUI.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptConsoleRedirect.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingImages.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/blob.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <mono/metadata/tokentype.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>

// Turns a list of assembly file names into loaded images and the lookup tables that the engine
// uses to reach managed classes. AfterLoad starts a reload: existing instances and wrappers let
// go, the files are loaded into the script domain, and then the class-ID table, the common class
// table, the scripts and the script instances are rebuilt in that order, since each step reads the
// one before. Images are kept at the index of their assembly name, and a null slot means not
// loaded. Lookups return null for what is missing, so a partly loaded set can still be queried.
ORVIK_IMPLEMENT_CLASS(MonoManager);

// Only the script references and the assembly names are serialized. Images, classes and vtables
// belong to the running process and are rebuilt by ReloadAssemblies. The strings name the fields
// in the serialized data, so they must stay as they are for existing data to be read.
template <class TransferFunction> void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Scripts, "m_Scripts");
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}
ORVIK_IMPLEMENT_TRANSFER(MonoManager);

namespace
{
const char* const kEngineNamespace = "OrvikEngine";
const char* const kManagedFolder = "Managed";
// The image at this index supplies the class-ID table and the common engine classes; when it is
// missing, ReloadAssemblies clears everything.
const int kEngineAssemblyIndex = 0;
// GetAvailableAssemblies leaves this index out even when a file of that name exists.
const int kReservedAssemblyIndex = 1;
// A script assembly that failed to load: an error that names the assembly.
const int kLogModeAssemblyLoadFailed = 0x44;

// The class table published for the wrappers (the live manager's).
const MonoManager* s_PublishingManager = nullptr;

// The rows of the common class table, in field order.
enum CommonEntryKind
{
    kClassFromClassTable, // the class table's entry of MonoBehaviour
    kEngineClass,         // OrvikEngine.<name> of the engine image; logged when missing
    kEngineClassOptional, // the same, silent when missing
    kSystemClass,         // <namespace>.<name> of the core library; silent
    kLoggedMethod,        // OrvikEngine.<class>::<method> of any loaded image; logged when missing
    kSilentMethod,        // the same, silent
};

// One row: how to look a value up, the two names the lookup needs, and where in
// CommonScriptingClasses the result goes. The meaning of the names depends on the kind, and the
// second is null for engine classes.
struct CommonEntry
{
    CommonEntryKind m_Kind;
    const char* m_First;  // class name / namespace of a system class
    const char* m_Second; // method name / class name of a system class
    size_t m_Offset;      // of the field in CommonScriptingClasses
};

// Stores the field as a byte offset because the fields have different pointer types, so a single
// loop can fill them all.
#define ORVIK_COMMON(kind, first, second, field)                                                                       \
    {                                                                                                                  \
        kind, first, second, offsetof(CommonScriptingClasses, field)                                                   \
    }

// Every row carries its own offset, so a lookup does not depend on its place in the list. The same
// class may fill two fields, as Event does for m_Event and m_Event2. A kind that logs is for what
// should be present; the optional and silent kinds leave a quiet null.
const CommonEntry kCommonEntries[] = {
    ORVIK_COMMON(kClassFromClassTable, "MonoBehaviour", nullptr, m_MonoBehaviour),
    ORVIK_COMMON(kEngineClass, "Component", nullptr, m_Component),
    ORVIK_COMMON(kEngineClass, "ScriptableObject", nullptr, m_ScriptableObject),
    ORVIK_COMMON(kEngineClass, "Vector2", nullptr, m_Vector2),
    ORVIK_COMMON(kEngineClass, "Vector3", nullptr, m_Vector3),
    ORVIK_COMMON(kEngineClass, "Vector4", nullptr, m_Vector4),
    ORVIK_COMMON(kEngineClass, "Rect", nullptr, m_Rect),
    ORVIK_COMMON(kEngineClass, "Quaternion", nullptr, m_Quaternion),
    ORVIK_COMMON(kEngineClass, "Matrix4x4", nullptr, m_Matrix4x4),
    ORVIK_COMMON(kEngineClass, "Resolution", nullptr, m_Resolution),
    ORVIK_COMMON(kEngineClass, "Particle", nullptr, m_Particle),
    ORVIK_COMMON(kEngineClass, "Color", nullptr, m_Color),
    ORVIK_COMMON(kEngineClassOptional, "RaycastHit", nullptr, m_RaycastHit),
    ORVIK_COMMON(kEngineClassOptional, "AnimationState", nullptr, m_AnimationState),
    ORVIK_COMMON(kEngineClassOptional, "Collider", nullptr, m_Collider),
    ORVIK_COMMON(kEngineClass, "Camera", nullptr, m_Camera),
    ORVIK_COMMON(kEngineClass, "RenderTexture", nullptr, m_RenderTexture),
    ORVIK_COMMON(kEngineClass, "LayerMask", nullptr, m_LayerMask),
    ORVIK_COMMON(kEngineClass, "SerializeField", nullptr, m_SerializeField),
    ORVIK_COMMON(kSystemClass, "System", "Enum", m_SystemEnum),
    ORVIK_COMMON(kSystemClass, "System.Collections", "IEnumerator", m_SystemIEnumerator),
    ORVIK_COMMON(kSystemClass, "System", "UInt16", m_SystemUInt16),
    ORVIK_COMMON(kSystemClass, "System", "UInt32", m_SystemUInt32),
    ORVIK_COMMON(kSystemClass, "System", "Int16", m_SystemInt16),
    ORVIK_COMMON(kSystemClass, "System", "Int32", m_SystemInt32),
    ORVIK_COMMON(kSystemClass, "System", "Byte", m_SystemByte),
    ORVIK_COMMON(kSystemClass, "System", "String", m_SystemString),
    ORVIK_COMMON(kSystemClass, "System", "Single", m_SystemSingle),
    ORVIK_COMMON(kSystemClass, "System", "Double", m_SystemDouble),
    ORVIK_COMMON(kEngineClass, "WaitForSeconds", nullptr, m_WaitForSeconds),
    ORVIK_COMMON(kEngineClass, "WaitForFixedUpdate", nullptr, m_WaitForFixedUpdate),
    ORVIK_COMMON(kEngineClass, "WaitForEndOfFrame", nullptr, m_WaitForEndOfFrame),
    ORVIK_COMMON(kEngineClassOptional, "WWW", nullptr, m_WWW),
    ORVIK_COMMON(kEngineClass, "iPhoneKeyboard", nullptr, m_iPhoneKeyboard),
    ORVIK_COMMON(kEngineClassOptional, "Mesh", nullptr, m_Mesh),
    ORVIK_COMMON(kEngineClass, "Coroutine", nullptr, m_Coroutine),
    ORVIK_COMMON(kEngineClassOptional, "Collision", nullptr, m_Collision),
    ORVIK_COMMON(kEngineClassOptional, "ContactPoint", nullptr, m_ContactPoint),
    ORVIK_COMMON(kEngineClassOptional, "ControllerColliderHit", nullptr, m_ControllerColliderHit),
    ORVIK_COMMON(kEngineClass, "Event", nullptr, m_Event),
    ORVIK_COMMON(kEngineClass, "Object", nullptr, m_Object),
    ORVIK_COMMON(kEngineClass, "HideInInspector", nullptr, m_HideInInspector),
    ORVIK_COMMON(kEngineClass, "SerializePrivateVariables", nullptr, m_SerializePrivateVariables),
    ORVIK_COMMON(kEngineClassOptional, "RPC", nullptr, m_RPC),
    ORVIK_COMMON(kEngineClassOptional, "HostData", nullptr, m_HostData),
    ORVIK_COMMON(kEngineClassOptional, "BitStream", nullptr, m_BitStream),
    ORVIK_COMMON(kEngineClassOptional, "NetworkPlayer", nullptr, m_NetworkPlayer),
    ORVIK_COMMON(kEngineClassOptional, "NetworkViewID", nullptr, m_NetworkViewID),
    ORVIK_COMMON(kEngineClassOptional, "NetworkMessageInfo", nullptr, m_NetworkMessageInfo),
    ORVIK_COMMON(kEngineClass, "GUIStyle", nullptr, m_GUIStyle),
    ORVIK_COMMON(kEngineClass, "AnimationCurve", nullptr, m_AnimationCurve),
    ORVIK_COMMON(kEngineClass, "Keyframe", nullptr, m_Keyframe),
    ORVIK_COMMON(kEngineClass, "BoneWeight", nullptr, m_BoneWeight),
    ORVIK_COMMON(kLoggedMethod, "SetupCoroutine", "InvokeMember", m_SetupCoroutine_InvokeMember),
    ORVIK_COMMON(kLoggedMethod, "SetupCoroutine", "InvokeStatic", m_SetupCoroutine_InvokeStatic),
    ORVIK_COMMON(kLoggedMethod, "AttributeHelperEngine", "GetRequiredComponents",
                 m_AttributeHelperEngine_GetRequiredComponents),
    ORVIK_COMMON(kLoggedMethod, "AttributeHelperEngine", "CheckIsEditorScript",
                 m_AttributeHelperEngine_CheckIsEditorScript),
    ORVIK_COMMON(kLoggedMethod, "StackTraceUtility", "ExtractStackTrace", m_StackTraceUtility_ExtractStackTrace),
    ORVIK_COMMON(kLoggedMethod, "StackTraceUtility", "ExtractStringFromExceptionInternal",
                 m_StackTraceUtility_ExtractStringFromExceptionInternal),
    ORVIK_COMMON(kLoggedMethod, "StackTraceUtility", "PostprocessStacktrace",
                 m_StackTraceUtility_PostprocessStacktrace),
    ORVIK_COMMON(kSilentMethod, "GUIUtility", "BeginGUI", m_GUIUtility_BeginGUI),
    ORVIK_COMMON(kSilentMethod, "GUIUtility", "EndGUI", m_GUIUtility_EndGUI),
    ORVIK_COMMON(kSilentMethod, "GUIUtility", "BeginTabControlSearch", m_GUIUtility_BeginTabControlSearch),
    ORVIK_COMMON(kSilentMethod, "GUIUtility", "EndTabControlSearch", m_GUIUtility_EndTabControlSearch),
    ORVIK_COMMON(kLoggedMethod, "GUIUtility", "Internal_GetKeyboardControl", m_GUIUtility_Internal_GetKeyboardControl),
    ORVIK_COMMON(kLoggedMethod, "GUIUtility", "Internal_SetKeyboardControl", m_GUIUtility_Internal_SetKeyboardControl),
    ORVIK_COMMON(kSilentMethod, "GUI", "BeginWindows", m_GUI_BeginWindows),
    ORVIK_COMMON(kSilentMethod, "GUI", "EndWindows", m_GUI_EndWindows),
    ORVIK_COMMON(kSilentMethod, "Terrain", "CullAllTerrains", m_Terrain_CullAllTerrains),
    ORVIK_COMMON(kSilentMethod, "Terrain", "CullAllTerrainsShadowCaster", m_Terrain_CullAllTerrainsShadowCaster),
    ORVIK_COMMON(kLoggedMethod, "Application", "CallLogCallback", m_Application_CallLogCallback),
    ORVIK_COMMON(kEngineClass, "AnimationEvent", nullptr, m_AnimationEvent),
    ORVIK_COMMON(kEngineClass, "AssetBundleRequest", nullptr, m_AssetBundleRequest),
    ORVIK_COMMON(kEngineClass, "AsyncOperation", nullptr, m_AsyncOperation),
    ORVIK_COMMON(kEngineClass, "CacheIndex", nullptr, m_CacheIndex),
    ORVIK_COMMON(kEngineClassOptional, "CachedFile", nullptr, m_CachedFile),
    ORVIK_COMMON(kEngineClass, "IDList", nullptr, m_IDList),
    ORVIK_COMMON(kEngineClass, "Event", nullptr, m_Event2),
};

#undef ORVIK_COMMON

// Holds while the fields are pointer sized and there is a row for each. With 8-byte pointers, a
// new field without a row makes the struct 8 bytes larger than the product and stops the build.
static_assert(sizeof(kCommonEntries) / sizeof(kCommonEntries[0]) * sizeof(void*) == sizeof(CommonScriptingClasses),
              "one row per field of the common class table");

// Treats the field at the offset as an untyped pointer and returns a reference, so the caller can
// assign to it. The offset must come from offsetof on a pointer field of this struct.
void*& CommonField(CommonScriptingClasses& classes, size_t offset)
{
    return *reinterpret_cast<void**>(reinterpret_cast<char*>(&classes) + offset);
}

// The whole file, or false when it cannot be read.
bool ReadAssemblyBytes(const std::string& absolutePath, std::string& bytes)
{
    // An empty file counts as unreadable too, so LoadAssemblies can take the address of the first
    // byte.
    return ReadWholeFile(bytes, absolutePath) && !bytes.empty();
}

// What each assembly file name loaded into the current script domain held (ContentHash).
std::map<std::string, size_t> s_LoadedContent;

// Compared only with hashes made earlier in the same process. The standard does not promise the
// same std::hash value in another run, so it is no use as a stored checksum.
size_t ContentHash(const std::string& bytes)
{
    return std::hash<std::string>()(bytes);
}

// Every live engine object lets go of its wrapper (the wrapper's native pointer is cleared).
void DropAllScriptingObjects()
{
    // Asking for the root class ID returns objects of derived classes as well, which is how one
    // query covers the live engine objects.
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(kClassIDObject, &objects);
    for (Object* object : objects)
        object->SetCachedScriptingObject(nullptr);
}

// The instance IDs of every script behaviour, each of which releases its instance.
void ReleaseAllScriptInstances(std::vector<int>& instanceIDs)
{
    std::vector<Object*> behaviours;
    Object::FindObjectsOfClass(kClassIDMonoBehaviour, &behaviours);
    // The IDs are collected before the first release and resolved again one by one, so a behaviour
    // that disappears during the releases is skipped. The caller keeps the list for
    // RecreateScriptInstances, which needs it after the reload.
    for (Object* object : behaviours)
        instanceIDs.push_back(object->GetInstanceID());
    for (int instanceID : instanceIDs)
    {
        if (MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(LookupObjectByInstanceId(instanceID)))
            behaviour->ReleaseMonoInstance();
    }
}

// Counterpart of ReleaseAllScriptInstances. It must run after RebuildAllScripts, because a new
// instance is made from the class its script holds by then.
void RecreateScriptInstances(const std::vector<int>& instanceIDs)
{
    for (int instanceID : instanceIDs)
    {
        MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(LookupObjectByInstanceId(instanceID));
        // The behaviour may have been destroyed since its ID was recorded.
        if (behaviour == nullptr)
            continue;
        behaviour->RebuildMonoInstance(nullptr);
        // Scriptable objects are behaviours without a game object, hence the check. The reloaded
        // class may handle other messages than the old one, so the game object has to work out its
        // supported set again.
        if (GameObject* gameObject = behaviour->GetGameObjectPtr())
            gameObject->UpdateSupportedMessages();
    }
}

// Accepts a null image, so callers can pass the result of GetAssemblyImage straight in and get
// null for an assembly that is not loaded.
MonoClass* FindClassIn(MonoImage* image, const char* nameSpace, const char* className)
{
    return image != nullptr ? mono_class_from_name(image, nameSpace, className) : nullptr;
}

} // namespace

// Builds a managed list object around a native pointer and returns a GC handle that keeps it
// alive, or 0 when the class, its one-argument constructor or the construction fails. The caller
// owns the handle and releases it with mono_gchandle_free, as ReloadAssemblies does.
uint32_t CreateManagedIDList(void* nativeList, MonoClass* idListClass)
{
    if (idListClass == nullptr)
        return 0;
    MonoMethod* constructor = mono_class_get_method_from_name(idListClass, ".ctor", 1);
    if (constructor == nullptr)
        return 0;
    // This allocates the object without running a constructor, so the constructor is invoked
    // separately below.
    MonoObject* list = mono_object_new(mono_domain_get(), idListClass);
    // Mono takes value-type arguments by address, so the array holds the address of the pointer
    // and not the pointer itself.
    void* arguments[] = {&nativeList};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(constructor, list, arguments, &exception);
    if (exception != nullptr)
    {
        LogManagedException(exception, 0, nullptr);
        return 0;
    }
    // The second argument asks for an unpinned handle: the object is kept alive but the collector
    // may move it, so it must be fetched through the handle.
    return mono_gchandle_new(list, false);
}

MonoManager::MonoManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

MonoManager::~MonoManager()
{
    // If another manager has published its table since, that one stays in force and this
    // destructor leaves it alone.
    if (s_PublishingManager == this)
    {
        // The published pointer leads into m_ClassIDToVTable, which is freed with this object, so
        // it has to be withdrawn first.
        PublishScriptingVTables(nullptr, 0);
        s_PublishingManager = nullptr;
    }
}

void MonoManager::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Tools and native tests read the manager without a runtime: there is nothing to load into.
    if (!IsScriptingRuntimeRunning())
        return;
    // Asks for the assemblies whose files are present, so an absent script assembly is left out
    // instead of being reported as a failed load.
    ReloadAssemblies(GetAvailableAssemblies());
}

// Returns one bit per assembly name, at the same index. With names 0 to 3 and files for 1 and 2,
// the result is bits 0 and 2: 0 is set without a check and 1 is reserved.
DynamicBitSet MonoManager::GetAvailableAssemblies() const
{
    DynamicBitSet available(m_AssemblyNames.size());
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        // The engine assembly is asked for whether or not its file exists, so a missing one is
        // reported by ReloadAssemblies and not passed over.
        if (i == kEngineAssemblyIndex)
            available.Set(i);
        else if (i != kReservedAssemblyIndex && IsFilePresent(GetAssemblyPath(static_cast<int>(i))))
            available.Set(i);
    }
    return available;
}

// Replaces the managed side in a fixed order: release what refers to the old classes, load, then
// rebuild from the engine image upwards. Without an engine image nothing managed can work, so the
// second half clears the tables instead.
void MonoManager::ReloadAssemblies(const DynamicBitSet& assemblies)
{
    // The loading thread may be making wrappers: it must be idle while the classes change.
    if (PreloadManager* preloadManager = GetPreloadManagerPtr())
    {
        // Pending operations finish before the loading thread is stopped, so no work is cut off
        // halfway.
        preloadManager->WaitForAllAsyncOperations();
        StopPreloadManager();
    }
    // The reload carries on after this message. The steps below also deal with instances, wrappers
    // and the window list handle left by an earlier load.
    if (!m_ScriptImages.empty())
        ErrorString("Reload Assembly may not be called multiple times in the player");

    // Script behaviours let go of their instances and get new ones once the classes are back.
    std::vector<int> behaviours;
    // The instances go before the wrappers, and both before LoadAssemblies, which may replace the
    // domain their managed objects live in.
    ReleaseAllScriptInstances(behaviours);
    DropAllScriptingObjects();

    // The in-game windows' list gets a new wrapper below; the old one may go with its domain.
    GUIControlIdList& windows = GetGUIControlState().inGameWindows;
    if (windows.GetManagedHandle() != 0)
    {
        mono_gchandle_free(windows.GetManagedHandle());
        windows.SetManagedHandle(0);
    }

    SetupRuntimeSecurity();
    LoadAssemblies(assemblies);
    // LoadAssemblies grows the image list only as far as it needs, so an index past its end is as
    // much a failure as a null slot. Both are logged here with the path of the assembly.
    for (size_t i = 0; i < assemblies.GetBitCount(); ++i)
    {
        if (assemblies.Test(i) && (i >= m_ScriptImages.size() || m_ScriptImages[i] == nullptr))
            ORVIK_LOG_AT("Loading script assembly \"" + GetAssemblyPath(static_cast<int>(i)) + "\" failed!",
                         kLogModeAssemblyLoadFailed, GetInstanceID());
    }
    // Collects every generation, now that the old instances and wrappers have been let go and
    // before new ones are created.
    mono_gc_collect(mono_gc_max_generation());

    MonoImage* engineImage = GetAssemblyImage(kEngineAssemblyIndex);
    if (engineImage != nullptr)
    {
        SetScriptingImages(m_ScriptImages);
        // Must come before the common table, whose MonoBehaviour row is read from this table.
        RebuildClassIDToScriptingClass(engineImage);
        RebuildCommonMonoClasses();
        InstallScriptConsoleRedirectIfNeeded();
        // The scripts need the new images to find their classes, and the instances on the next
        // line need the scripts.
        RebuildAllScripts();
        RecreateScriptInstances(behaviours);
        // Needs the IDList class from the common table filled above. If that class is missing, the
        // handle stays 0.
        windows.SetManagedHandle(CreateManagedIDList(&windows, GetCommonScriptingClasses().m_IDList));
        if (GUIEventRouter* router = GetGUIEventRouter())
            router->SetDispatcher(&GetMonoGUIDispatcher());
        return;
    }
    // Other assemblies may have loaded, but they are given up too, so that index and class lookups
    // agree that nothing is available. The list keeps its length.
    for (MonoImage*& image : m_ScriptImages)
        image = nullptr;
    SetScriptingImages(std::vector<MonoImage*>());
    // A null image leaves the tables sized but filled with nulls, and publishes them in that
    // state.
    RebuildClassIDToScriptingClass(nullptr);
    ClearCommonMonoClasses();
}

// Works in two passes over the names: the first reads and hashes the files to decide whether the
// domain must be replaced, the second opens them in the domain that is then current. A file that
// cannot be read or loaded leaves a null slot and does not stop the others.
void MonoManager::LoadAssemblies(DynamicBitSet assemblies)
{
    // Every file is read before anything loads: new content under a name the script domain holds
    // needs a fresh domain, which must be current before the first assembly goes in.
    std::vector<std::string> contents(m_AssemblyNames.size());
    std::vector<size_t> hashes(m_AssemblyNames.size(), 0);
    std::vector<bool> readable(m_AssemblyNames.size(), false);
    // Without a script domain one has to be made in any case, whatever the hashes say.
    bool newContent = GetScriptDomain() == nullptr;
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        // Done before the checks below, so an assembly that is not asked for this time does not
        // keep its old image.
        if (i < m_ScriptImages.size())
            m_ScriptImages[i] = nullptr;
        // The size is tested first, because the caller's bit set may be shorter than the list of
        // names.
        if (i >= assemblies.GetBitCount() || !assemblies.Test(i))
            continue;
        readable[i] = ReadAssemblyBytes(ToAbsolutePath(GetAssemblyPath(static_cast<int>(i))), contents[i]);
        if (!readable[i])
            continue;
        hashes[i] = ContentHash(contents[i]);
        std::map<std::string, size_t>::const_iterator loaded = s_LoadedContent.find(m_AssemblyNames[i]);
        // A name the domain has not seen, or one with the same hash, can go into the current
        // domain. One changed file is enough to renew it: with A unchanged and B changed, both are
        // loaded into the new domain.
        newContent = newContent || (loaded != s_LoadedContent.end() && loaded->second != hashes[i]);
    }
    if (newContent)
    {
        RenewScriptDomain();
        // The fresh domain holds none of these assemblies, so old hashes would describe the wrong
        // domain.
        s_LoadedContent.clear();
    }

    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (!readable[i])
            continue;
        // Grows to this index with nulls in between. If 0 and 2 are readable, the size goes from 1
        // to 3 and slot 1 stays null. Doing it before the open means a failed load has a slot as
        // well.
        if (m_ScriptImages.size() < i + 1)
            m_ScriptImages.resize(i + 1, nullptr);

        const std::string path = GetAssemblyPath(static_cast<int>(i));
        // The image is named by its absolute path: the runtime finds the symbol file beside it
        // and resolves the assembly's references from its folder.
        const std::string absolutePath = ToAbsolutePath(path);
        // The image is opened with a copy of the data, so it does not depend on this buffer, which
        // is gone when the function returns.
        std::string& bytes = contents[i];
        MonoImageOpenStatus status = MONO_IMAGE_OK;
        MonoImage* image =
            mono_image_open_from_data_with_name(&bytes[0], static_cast<uint32_t>(bytes.size()),
                                                /*need_copy*/ true, &status, /*refonly*/ false, absolutePath.c_str());
        // Skips this assembly with its slot still null; ReloadAssemblies then logs the failure as
        // an error.
        if (image == nullptr || status != MONO_IMAGE_OK)
        {
            ConsolePrintf("Failed loading assembly %s\n", path.c_str());
            continue;
        }
        // This runtime asks its platform callback only under core-CLR security, which the
        // player does not run: ask it here, as the runtime would on opening the image.
        IsPlatformAssembly(absolutePath.c_str());

        // Reset so that the check after the load reads a result of the load and not one left from
        // opening the image.
        status = MONO_IMAGE_OK;
        MonoAssembly* assembly = mono_assembly_load_from_full(image, absolutePath.c_str(), &status, false);
        // The assembly holds the image now; without this reference of ours the image goes with the
        // last domain that holds the assembly, and the file name can be opened afresh.
        mono_image_close(image);
        if (assembly == nullptr || status != MONO_IMAGE_OK)
        {
            ConsolePrintf("Failed loading assembly '%s'\n", path.c_str());
            continue;
        }
        m_ScriptImages[i] = mono_assembly_get_image(assembly);
        // Recorded after a successful load only, so a file that failed does not force a new domain
        // when it is replaced by a good one.
        s_LoadedContent[m_AssemblyNames[i]] = hashes[i];
    }
}

// Fills two tables indexed by native class ID: the managed class and its vtable, which wrappers
// are created from. A native class without a managed counterpart takes that of its nearest
// ancestor. The vtables belong to the current domain, so this has to run again after the domain is
// renewed.
void MonoManager::RebuildClassIDToScriptingClass(MonoImage* engineImage)
{
    std::vector<int> classIDs;
    FindAllDerivedClasses(kClassIDObject, &classIDs, false);
    int highest = 0;
    for (int classID : classIDs)
        highest = classID > highest ? classID : highest;
    // Sized by the highest ID so that an ID can be used directly as an index: IDs 1, 4 and 115
    // would give 116 slots, with null in the gaps.
    m_ClassIDToClass.assign(static_cast<size_t>(highest) + 1, nullptr);
    m_ClassIDToVTable.assign(static_cast<size_t>(highest) + 1, nullptr);
    // Publishes the storage itself, and the loop below fills the entries in place. The vector must
    // not be resized after this without publishing again, since that could move the storage.
    PublishScriptingVTables(m_ClassIDToVTable.data(), m_ClassIDToVTable.size());
    s_PublishingManager = this;
    // Clears the wrapper layout before the early returns below, so that leaving by one of them
    // does not keep the layout of an earlier load.
    SetupScriptingWrapperLayout(nullptr);
    if (engineImage == nullptr)
        return;

    MonoClass* objectClass = FindClassIn(engineImage, kEngineNamespace, "Object");
    if (objectClass == nullptr)
        return;
    // Wrappers are written at fixed offsets: an assembly that lays them out otherwise gets none.
    if (!CheckScriptingObjectLayout(objectClass, FindClassIn(engineImage, kEngineNamespace, "NativeHandleObject")))
        return;
    SetupScriptingWrapperLayout(objectClass);

    MonoDomain* domain = mono_domain_get();
    for (int classID : classIDs)
    {
        // The nearest native ancestor with a managed class of its name derived from Object.
        for (int candidate = classID;; candidate = GetSuperClassID(candidate))
        {
            const std::string& name = ClassIdToName(candidate);
            MonoClass* klass = FindClassIn(engineImage, kEngineNamespace, name.c_str());
            // The name alone is not enough: an engine class may share it without deriving from
            // Object, and its instances could not serve as wrappers.
            if (klass != nullptr && (klass == objectClass || mono_class_is_subclass_of(klass, objectClass, false)))
            {
                m_ClassIDToClass[classID] = klass;
                m_ClassIDToVTable[classID] = mono_class_vtable(domain, klass);
                break;
            }
            // The root has been tried as well, so the walk ends here and the slot keeps its null.
            if (candidate == kClassIDObject)
                break;
        }
    }
}

// Goes through the rows, looks each value up by its kind and writes it to the row's field.
// RebuildClassIDToScriptingClass and the loaded images must be in place first.
void MonoManager::RebuildCommonMonoClasses()
{
    CommonScriptingClasses& classes = GetCommonScriptingClasses();
    MonoImage* corlib = mono_get_corlib();
    for (const CommonEntry& entry : kCommonEntries)
    {
        void* value = nullptr;
        switch (entry.m_Kind)
        {
        case kClassFromClassTable:
            value = GetClassForClassID(kClassIDMonoBehaviour);
            break;
        case kEngineClass:
        case kEngineClassOptional:
            value = GetCommonClass(entry.m_First, entry.m_Kind == kEngineClassOptional);
            break;
        case kSystemClass:
            value = FindClassIn(corlib, entry.m_First, entry.m_Second);
            break;
        case kLoggedMethod:
            value = GetCommonMethod(entry.m_First, entry.m_Second);
            break;
        case kSilentMethod:
            value = FindEngineMethod(entry.m_First, entry.m_Second);
            break;
        }
        // Nulls are written too, so a class missing from the new assemblies does not leave a
        // pointer from the previous load behind.
        CommonField(classes, entry.m_Offset) = value;
    }
    // Comes after the loop and uses the images directly, not a row of the table.
    CallSetProjectFolder();
}

void MonoManager::ClearCommonMonoClasses()
{
    // Replaces the whole table with a default one, so no entry keeps pointing into images that
    // have been given up.
    GetCommonScriptingClasses() = CommonScriptingClasses();
}

// Tells the managed StackTraceUtility which folder the project lives in. When the loaded
// assemblies have no such method, nothing happens and nothing is logged.
void MonoManager::CallSetProjectFolder()
{
    MonoMethod* method = FindEngineMethod("StackTraceUtility", "SetProjectFolder");
    if (method == nullptr)
        return;
    std::string folder = GetBaseDirectory();
    // The folder is passed with a trailing slash, so "/data/game" becomes "/data/game/". An empty
    // folder stays empty, because a lone slash would mean the file system root.
    if (!folder.empty())
        folder += '/';
    // A string is a reference type, so its pointer goes in directly, unlike the value argument in
    // CreateManagedIDList.
    void* arguments[] = {CreateManagedStringFromString(folder)};
    CallStaticMonoMethod(method, arguments);
}

// Returns null for an ID outside the table, which includes every ID before the first reload, and
// for a class without a managed counterpart.
MonoClass* MonoManager::GetClassForClassID(int classID) const
{
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToClass.size())
        return nullptr;
    return m_ClassIDToClass[classID];
}

// Looks for the assembly among the manager's own names first and otherwise among those the runtime
// has already loaded. A name the manager knows but whose image failed to load gives null; the
// runtime is not asked in that case.
MonoClass* MonoManager::GetScriptingClass(const std::string& className, const std::string& nameSpace,
                                          const std::string& assemblyName) const
{
    MonoImage* image = nullptr;
    const int index = GetAssemblyIndexFromName(assemblyName);
    if (index >= 0)
        image = GetAssemblyImage(index);
    else
    {
        MonoAssemblyName* name = mono_assembly_name_new(assemblyName.c_str());
        if (name != nullptr)
        {
            // This finds an assembly that is already loaded and does not load one, so a lookup
            // cannot bring in new code.
            if (MonoAssembly* assembly = mono_assembly_loaded(name))
                image = mono_assembly_get_image(assembly);
            // The name object was allocated here and is released whether or not an assembly was
            // found.
            mono_assembly_name_free(name);
        }
    }
    return FindClassIn(image, nameSpace.c_str(), className.c_str());
}

// Compares the complete name exactly as it is stored in the list, and returns the first match or
// -1.
int MonoManager::GetAssemblyIndexFromName(const std::string& assemblyName) const
{
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (m_AssemblyNames[i] == assemblyName)
            return static_cast<int>(i);
    }
    return -1;
}

int MonoManager::GetAssemblyIndexFromImage(MonoImage* image) const
{
    // Slots of assemblies that did not load are null, so without this check a null image would
    // match the first of them.
    if (image == nullptr)
        return -1;
    for (size_t i = 0; i < m_ScriptImages.size(); ++i)
    {
        if (m_ScriptImages[i] == image)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns the path relative to the base directory, such as "Managed/Game.dll" for the name
// "Game.dll", or an empty string for an index out of range. LoadAssemblies makes it absolute
// before opening the file.
std::string MonoManager::GetAssemblyPath(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_AssemblyNames.size())
        return std::string();
    return JoinPath(kManagedFolder, m_AssemblyNames[index]);
}

MonoImage* MonoManager::GetAssemblyImage(int index) const
{
    // An index may be valid for the names and still lie past the images, because that list grows
    // only as assemblies are loaded.
    if (index < 0 || static_cast<size_t>(index) >= m_ScriptImages.size())
        return nullptr;
    return m_ScriptImages[index];
}

// Searches in index order, so the engine assembly comes before the script assemblies when two
// define the same full name. Slots without an image are passed over by FindClassIn.
MonoClass* MonoManager::FindClassInLoadedAssemblies(const char* className, const char* nameSpace) const
{
    for (MonoImage* image : m_ScriptImages)
    {
        if (MonoClass* klass = FindClassIn(image, nameSpace, className))
            return klass;
    }
    return nullptr;
}

MonoMethod* MonoManager::FindEngineMethod(const char* className, const char* methodName) const
{
    MonoClass* klass = FindClassInLoadedAssemblies(className, kEngineNamespace);
    // The -1 accepts a method with any number of parameters. With overloads the first one found is
    // returned, so this suits names that are unique in their class.
    return klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
}

// The logging form of FindEngineMethod for rows of kind kLoggedMethod. It reports and still
// returns null, so users of the field have to check it.
MonoMethod* MonoManager::GetCommonMethod(const char* className, const char* methodName) const
{
    MonoMethod* method = FindEngineMethod(className, methodName);
    if (method == nullptr)
        ErrorString(std::string("Mono Class ") + className + " and method " + methodName +
                    " couldn't be found! This might lead to random crashes later on!");
    return method;
}

MonoClass* MonoManager::GetCommonClass(const char* className, bool missingAllowed) const
{
    // Looks in the engine image alone, whereas FindEngineMethod goes through every loaded image.
    MonoClass* klass = FindClassIn(GetAssemblyImage(kEngineAssemblyIndex), kEngineNamespace, className);
    if (klass == nullptr && !missingAllowed)
        ErrorString(std::string("Mono Class ") + className +
                    " couldn't be found! This might lead to random crashes later on!");
    return klass;
}

void MonoManager::RebuildAllScripts()
{
    std::vector<Object*> scripts;
    Object::FindObjectsOfClass(kClassIDMonoScript, &scripts);
    for (Object* object : scripts)
    {
        // The query asked for objects of the MonoScript class, which is what justifies the
        // unchecked cast.
        MonoScript& script = *static_cast<MonoScript*>(object);
        // Scripts whose class is no longer found are rebuilt as well, with a null class, so that
        // none keeps a class from the previous load.
        script.Rebuild(GetScriptingClass(script.GetClassName(), script.GetNameSpace(), script.GetAssemblyName()));
    }
}

// Returns the first registered script that satisfies the predicate, or null. It removes dead
// entries on the way, so it modifies m_Scripts and must not be called from inside another walk
// over that set.
template <class Match> MonoScript* MonoManager::FindScript(Match match)
{
    // The loop header has no increment because erase already returns the next element; stepping
    // again would skip one.
    for (ScriptSet::iterator it = m_Scripts.begin(); it != m_Scripts.end();)
    {
        MonoScript* script = *it;
        if (script == nullptr)
        {
            // Destroyed scripts leave the set as the walk passes them.
            it = m_Scripts.erase(it);
            continue;
        }
        if (match(*script))
            return script;
        ++it;
    }
    return nullptr;
}

MonoScript* MonoManager::FindScriptByClass(MonoClass* klass)
{
    // A script without a class holds null, so a null argument would otherwise find such a script
    // instead of nothing.
    if (klass == nullptr)
        return nullptr;
    return FindScript([klass](MonoScript& script) { return script.GetClass() == klass; });
}

// Reads the type table of one assembly and returns the full names of its script classes, those
// derived from MonoBehaviour or ScriptableObject. The list is empty when the image or either base
// class is unavailable.
std::vector<std::string> MonoManager::GetScriptClassNames(int index) const
{
    std::vector<std::string> names;
    MonoImage* image = GetAssemblyImage(index);
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (image == nullptr || common.m_MonoBehaviour == nullptr || common.m_ScriptableObject == nullptr)
        return names;
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Row 1 is the module's own pseudo type.
    for (int row = 2; row <= rows; ++row)
    {
        // A type token is the table's number in the top byte combined with the row, so row 5 gives
        // 0x02000005.
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | static_cast<uint32_t>(row));
        // Nested types are left out, as are rows the runtime cannot turn into a class.
        if (klass == nullptr || mono_class_get_nesting_type(klass) != nullptr)
            continue;
        const std::string className = mono_class_get_name(klass);
        // Metadata marks a generic type by a backtick and its parameter count, as in List`1. Such
        // a definition cannot be instantiated without type arguments.
        if (className.find('`') != std::string::npos)
            continue;
        if (!mono_class_is_subclass_of(klass, common.m_MonoBehaviour, false) &&
            !mono_class_is_subclass_of(klass, common.m_ScriptableObject, false))
            continue;
        const std::string nameSpace = mono_class_get_namespace(klass);
        // A class Player in namespace Game is listed as "Game.Player", and one in the global
        // namespace as plain "Player".
        names.push_back(nameSpace.empty() ? className : nameSpace + "." + className);
    }
    return names;
}

MonoScript* MonoManager::FindScriptByClassName(const std::string& className)
{
    return FindScript([&className](MonoScript& script) { return script.GetScriptClassName() == className; });
}

// Stores a reference by instance ID and does not need the script object itself. The entry is not
// removed when the script is destroyed; FindScript drops it when it next passes it.
void MonoManager::RegisterScript(int scriptInstanceID)
{
    m_Scripts.insert(PPtr<MonoScript>::FromInstanceID(scriptInstanceID));
}

// For callers that know the manager exists, since the result is dereferenced without a check. Code
// that may run without one uses GetMonoManagerPtr and tests for null.
MonoManager& GetMonoManager()
{
    return *static_cast<MonoManager*>(GetManagerFromContext(ManagerContext::kMonoManager));
}

MonoManager* GetMonoManagerPtr()
{
    return static_cast<MonoManager*>(GetGameManagerIfExists(ManagerContext::kMonoManager));
}
