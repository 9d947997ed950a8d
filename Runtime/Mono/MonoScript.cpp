// MonoScript: class resolution, classification and the method table. Main thread, or the
// loading thread for resolution.
#include "Runtime/Mono/MonoScript.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

// Turns a script asset's class name, namespace and assembly name into a runtime class, a script
// type and tables of the methods the engine may call. Resolution starts in AfterLoad or on the
// loader thread and ends in Rebuild, which collects the instance methods by name and then fills
// the slots, fixed entries first and message entries behind them. A method with an unsuitable
// signature is left out, so its slot stays null. Classification and parameter checks compare
// against the common class table, which therefore has to be filled before a script is resolved.
ORVIK_IMPLEMENT_CLASS(MonoScript);

namespace
{
// Shared by all scripts of the process; while it is null, RPC methods are not looked for.
ScriptRPCMethodReporter s_RPCMethodReporter = nullptr;

void ReportIfRPCMethod(MonoMethod* method, const char* name)
{
    MonoClass* rpc = GetCommonScriptingClasses().m_RPC;
    if (s_RPCMethodReporter == nullptr || rpc == nullptr)
        return;
    // Null means the method carries no attributes at all, so there is nothing to free on that
    // path; otherwise the record has to be freed here.
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method);
    if (attributes == nullptr)
        return;
    const bool marked = mono_custom_attrs_has_attr(attributes, rpc);
    mono_custom_attrs_free(attributes);
    if (marked)
        s_RPCMethodReporter(name);
}

// Indexed like m_Methods, so the order has to match the script method indices. Start and Main
// appear twice because each has two slots: one accepts a coroutine, the Plain one does not.
const char* const kFixedMethodNames[kScriptMethodCount] = {
    "Update",
    "LateUpdate",
    "FixedUpdate",
    "Awake",
    "Start",
    "Main",
    "OnRenderObject",
    "OnEnable",
    "OnDisable",
    "OnDisableINTERNAL",
    "Start",
    "Main",
    "OnRenderImage",
    "OnDrawGizmos",
    "OnGUI",
    "OnValidate",
    "OnSerializeNetworkView",
    "OnNetworkInstantiate",
    "OnDestroy",
};

// Metadata flags (ECMA-335): an abstract type; a static method.
const uint32_t kTypeAttributeAbstract = 0x80;
const uint32_t kMethodAttributeStatic = 0x10;

// A message's parameter check: the native class ID of "no class" in the message record.
const int kNoParameterClass = -1;

MonoClass* ParameterClass(MonoType* type)
{
    return type != nullptr ? mono_class_from_mono_type(type) : nullptr;
}

// Lists the declared parameters only, without the instance. An unreadable signature gives an empty
// list and so counts as no parameters, but ReturnsNothing is false for it, which keeps it from
// getting a thunk.
std::vector<MonoType*> ParameterTypes(MonoMethod* method)
{
    std::vector<MonoType*> types;
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr)
        return types;
    void* iterator = nullptr;
    while (MonoType* type = mono_signature_get_params(signature, &iterator))
        types.push_back(type);
    return types;
}

// Compares for the exact class: a method declared to return IEnumerator<T>, or a class
// implementing IEnumerator, does not count as a coroutine.
bool ReturnsEnumerator(MonoMethod* method)
{
    MonoClass* enumerator = GetCommonScriptingClasses().m_SystemIEnumerator;
    MonoMethodSignature* signature = mono_method_signature(method);
    MonoType* returnType = signature != nullptr ? mono_signature_get_return_type(signature) : nullptr;
    return enumerator != nullptr && returnType != nullptr && ParameterClass(returnType) == enumerator;
}

bool ReturnsNothing(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    MonoType* returnType = signature != nullptr ? mono_signature_get_return_type(signature) : nullptr;
    return returnType != nullptr && mono_type_get_type(returnType) == MONO_TYPE_VOID;
}

// The declared class is System.Object, or one the expected class is, derives from or implements.
bool AcceptsParameter(MonoClass* declared, MonoClass* expected)
{
    if (declared == nullptr)
        return false;
    // Tested before `expected` is looked at, so a System.Object parameter passes even when the
    // expected class is missing from the class table.
    if (declared == mono_get_object_class())
        return true;
    // The direction matters: the declared type may be a base of what is passed, but not a class
    // derived from it, since the value passed need not be of that derived class.
    return expected != nullptr &&
           (declared == expected || mono_class_is_subclass_of(expected, declared, /*check_interfaces*/ true));
}

// The expected class can be null when the class table lacks it, and the error texts still need a
// string.
const char* ClassNameOrEmpty(MonoClass* klass)
{
    return klass != nullptr ? mono_class_get_name(klass) : "";
}
} // namespace

MonoScript::MonoScript(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_IsEditorScript(false), m_Class(nullptr), m_ScriptType(kScriptTypeNotInitialized)
{
}

MonoScript::~MonoScript()
{
    // A second copy read under the ID of a live script (and refused at integration) has no
    // behaviours of its own: it must not take the live script's instances along.
    const Object* held = GetInstanceID() != 0 ? LookupObjectByInstanceId(GetInstanceID()) : nullptr;
    // An ID of 0, or one under which no object is registered, leaves `held` null; the script then
    // counts as the owner and releases its instances.
    if (held == nullptr || held == this)
        ReleaseScriptInstancesOf(*this);
    ClearMethodMap();
}

// The field order and each Align are part of the stored layout, so changing either affects data
// already written. Class, script type and method tables are not stored; they are worked out again
// after reading.
template <class TransferFunction> void MonoScript::Transfer(TransferFunction& transfer)
{
    // Only the name of the TextAsset part: a script keeps no text.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_ClassName, "m_ClassName", kMetaFlagReadOnly);
    transfer.Align();
    transfer.Transfer(m_Namespace, "m_Namespace", kMetaFlagReadOnly);
    transfer.Align();
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kMetaFlagReadOnly);
    transfer.Align();
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kMetaFlagHidden);
    transfer.Align();
}
ORVIK_IMPLEMENT_TRANSFER(MonoScript);

void MonoScript::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The loading thread resolved it already.
    if (!(mode & kAfterLoadOnLoadingThread))
        ResolveClass();
}

// Does the resolving part of AfterLoad early. The later AfterLoad has to carry
// kAfterLoadOnLoadingThread, or the class is resolved a second time.
void MonoScript::AfterLoadOnLoaderThread()
{
    ResolveClass();
}

void MonoScript::ResolveClass()
{
    MonoManager* manager = GetMonoManagerPtr();
    // Without a manager the script is treated like one whose class was not found.
    Rebuild(manager != nullptr ? manager->GetScriptingClass(m_ClassName, m_Namespace, m_AssemblyName) : nullptr);
}

// Returns true only when the slot tables were built; otherwise they are empty and m_ScriptType
// holds the reason. m_Class stays set for an abstract or unrelated class, so a non-null class does
// not mean that the script can run.
bool MonoScript::Rebuild(MonoClass* klass)
{
    m_Methods.clear();
    m_Thunks.clear();
    m_HasThunk.clear();
    m_Class = nullptr;
    if (klass == nullptr)
    {
        m_ScriptType = kScriptTypeClassNotFound;
        return false;
    }
    m_Class = klass;
    // Comes before the base class tests, so an abstract class derived from MonoBehaviour is
    // reported as abstract.
    if ((mono_class_get_flags(klass) & kTypeAttributeAbstract) != 0)
    {
        m_ScriptType = kScriptTypeAbstract;
        return false;
    }
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    // A null table entry matches nothing; with both base classes missing the script ends up as
    // kScriptTypeNeither.
    if (common.m_MonoBehaviour != nullptr && mono_class_is_subclass_of(klass, common.m_MonoBehaviour, false))
        m_ScriptType = kScriptTypeMonoBehaviour;
    else if (common.m_ScriptableObject != nullptr && mono_class_is_subclass_of(klass, common.m_ScriptableObject, false))
        m_ScriptType = kScriptTypeScriptableObject;
    else
    {
        m_ScriptType = kScriptTypeNeither;
        return false;
    }
    // An editor script is usable only as a ScriptableObject; one derived from MonoBehaviour is
    // turned down here although it passed the test above.
    if (m_IsEditorScript)
    {
        if (m_ScriptType != kScriptTypeScriptableObject)
        {
            m_ScriptType = kScriptTypeNeither;
            return false;
        }
        m_ScriptType = kScriptTypeEditorScriptableObject;
    }

    // The map has to be filled first, as both Build methods look their names up in it.
    FillMethodMap(klass);
    // Message n has slot kScriptMethodCount + n: with the 19 fixed names above, message 3 is slot
    // 22. A message registered later has no slot until the next Rebuild.
    const size_t size = kScriptMethodCount + static_cast<size_t>(GetMessageHandler().GetMessageCount());
    m_Methods.assign(size, nullptr);
    m_Thunks.assign(size, nullptr);
    m_HasThunk.assign(size, false);
    BuildFixedEntries();
    BuildMessageEntries();
    return true;
}

// The keys are arrays allocated in FillMethodMap and owned by the map, so they have to be deleted
// before the entries go.
void MonoScript::ClearMethodMap()
{
    for (auto& entry : m_MethodMap)
        delete[] entry.first;
    m_MethodMap.clear();
}

void MonoScript::FillMethodMap(MonoClass* klass)
{
    ClearMethodMap();
    // The walk ends below MonoBehaviour, whose own methods are not collected. A ScriptableObject
    // class does not meet this stop, so its walk runs up through all its bases.
    MonoClass* stop = GetCommonScriptingClasses().m_MonoBehaviour;
    // The most derived class comes first, so its methods hide the bases' of the same name.
    for (MonoClass* current = klass; current != nullptr && current != stop; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(current, &iterator))
        {
            // Mono writes the implementation flags here; the test for static uses only the
            // returned flags.
            uint32_t implementationFlags = 0;
            if ((mono_method_get_flags(method, &implementationFlags) & kMethodAttributeStatic) != 0)
                continue;
            const char* name = mono_method_get_name(method);
            // Keeps one method per name. This also covers overloads in one class: if the runtime
            // lists Update(int) before Update(), the first takes the name and is the one whose
            // signature gets checked.
            if (m_MethodMap.find(name) != m_MethodMap.end())
                continue;
            const size_t length = std::strlen(name);
            // The copy includes the terminating zero. The RPC reporter gets this same pointer,
            // which is valid only until the map is cleared by the next fill or the destructor, so
            // a reporter that keeps the name has to copy it.
            char* copy = new char[length + 1];
            std::memcpy(copy, name, length + 1);
            m_MethodMap.emplace(copy, method);
            ReportIfRPCMethod(method, copy);
        }
    }
}

void MonoScript::BuildFixedEntries()
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    for (int index = 0; index < kScriptMethodCount; ++index)
    {
        const char* name = kFixedMethodNames[index];
        MonoMethod* method = FindMethod(name);
        if (method == nullptr)
            continue;
        bool keep = false;
        const size_t parameters = ParameterTypes(method).size();
        switch (index)
        {
        case kScriptOnSerializeNetworkView:
            // This message may take the stream alone or the stream and the message info. Any count
            // other than 1 goes to the two-parameter check, so a method with none or three is told
            // that it needs exactly 2.
            keep = parameters == 1 ? CheckOneParameter(method, common.m_BitStream)
                                   : CheckTwoParameters(method, common.m_BitStream, common.m_NetworkMessageInfo);
            break;
        case kScriptOnNetworkInstantiate:
            keep = CheckOneParameter(method, common.m_NetworkMessageInfo);
            break;
        case kScriptOnRenderImage:
            keep = CheckTwoParameters(method, common.m_RenderTexture, common.m_RenderTexture);
            break;
        default:
            if (parameters != 0)
                LogScriptError(std::string("Script error: ") + name + "() can not take parameters.");
            else if (ReturnsEnumerator(method))
            {
                // An IEnumerator Start fills the kScriptStart slot and is left out of
                // kScriptStartPlain without an error, while a void Start fills both. An
                // IEnumerator Update logs an error and gets no slot.
                keep = index == kScriptStart || index == kScriptMain;
                if (!keep && index != kScriptStartPlain && index != kScriptMainPlain)
                    LogScriptError(std::string("Script error: ") + name + "() can not be a coroutine.");
            }
            else
                keep = true;
            break;
        }
        if (!keep)
            continue;
        m_Methods[index] = method;
        // Per-frame calls go straight through a thunk; Start and Main may start coroutines and
        // keep the runtime's invoke.
        m_HasThunk[index] = parameters == 0 && ReturnsNothing(method) && index != kScriptStart && index != kScriptMain;
    }
}

// Creates the thunk on first use and keeps it for later calls. The result is null for an index out
// of range, for a script with empty tables, for message slots and for methods not marked above; a
// caller then has to go through GetMethod-style invocation instead.
ScriptMethodThunk MonoScript::GetThunk(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Thunks.size())
        return nullptr;
    if (m_Thunks[index] == nullptr && m_HasThunk[index])
        m_Thunks[index] = reinterpret_cast<ScriptMethodThunk>(mono_method_get_unmanaged_thunk(m_Methods[index]));
    return m_Thunks[index];
}

void MonoScript::BuildMessageEntries()
{
    const MessageHandler& handler = GetMessageHandler();
    const int count = handler.GetMessageCount();
    for (int n = 0; n < count; ++n)
    {
        const MessageIdentifier message = handler.GetMessageIdentifier(n);
        // A skipped message keeps its null slot, so the slots of the messages after it do not
        // shift.
        if (!message.HasOption(MessageIdentifier::kSendToScripts))
            continue;
        MonoMethod* method = FindMethod(message.m_Name);
        if (method != nullptr &&
            CheckMessageParameter(method, message.m_Name, message.m_ParameterClassId, message.m_ScriptParameterName))
            m_Methods[kScriptMethodCount + n] = method;
    }
}

void MonoScript::LogScriptError(const std::string& message) const
{
    const MonoManager* manager = GetMonoManagerPtr();
    // Passing the instance ID ties the log entry to this script; the manager's ID is 0 when there
    // is no manager.
    LogMessageString(message, 0, StripSourcePath(__FILE__).c_str(), __LINE__, kLogModeScriptSignature, GetInstanceID(),
                     manager != nullptr ? manager->GetInstanceID() : 0);
}

// Logs the reason itself, so the caller only has to leave the slot empty when this returns false.
bool MonoScript::CheckOneParameter(MonoMethod* method, MonoClass* expected) const
{
    const std::vector<MonoType*> types = ParameterTypes(method);
    const std::string start = std::string("Script error: ") + mono_method_get_name(method) + ".\n";
    if (types.size() != 1)
    {
        LogScriptError(start + "The function must have exactly 1 parameter.\nThe function will be ignored.");
        return false;
    }
    if (!AcceptsParameter(ParameterClass(types[0]), expected))
    {
        LogScriptError(start + "The function parameter has to be of type: " + ClassNameOrEmpty(expected) +
                       "\nThe function will be ignored.");
        return false;
    }
    return true;
}

bool MonoScript::CheckTwoParameters(MonoMethod* method, MonoClass* first, MonoClass* second) const
{
    const std::vector<MonoType*> types = ParameterTypes(method);
    const std::string start = std::string("Script error: ") + mono_method_get_name(method) + ".\n";
    if (types.size() != 2)
    {
        LogScriptError(start + "The function must have exactly 2 parameters.\nThe function will be ignored.");
        return false;
    }
    // Each parameter is checked by position, so the right two types in swapped order are turned
    // down.
    if (!AcceptsParameter(ParameterClass(types[0]), first) || !AcceptsParameter(ParameterClass(types[1]), second))
    {
        LogScriptError(start + "The function parameters have to of type: " + ClassNameOrEmpty(first) + " and " +
                       ClassNameOrEmpty(second) + "\nThe function will be ignored.");
        return false;
    }
    return true;
}

// Tries the ways to match in turn: no parameter, the managed class named by the message, the
// native class, then the plain value types. The first match wins, and only when none fits is an
// error logged.
bool MonoScript::CheckMessageParameter(MonoMethod* method, const char* messageName, int parameterClassID,
                                       const char* scriptParameterName) const
{
    const std::vector<MonoType*> types = ParameterTypes(method);
    const std::string start = std::string("Script error: ") + messageName + "\n";
    const char* const end = "The message will be ignored.";
    if (types.size() > 1)
    {
        LogScriptError(start + "The message must have 0 or 1 parameters.\n" + end);
        return false;
    }
    // A method may leave out the value that a message carries, so an empty list passes whatever
    // the message's parameter is.
    if (types.empty())
        return true;
    if (parameterClassID == kMessageParameterNone)
    {
        LogScriptError(start + "The message may not have any parameters.\n" + end);
        return false;
    }

    MonoClass* declared = ParameterClass(types[0]);
    std::string expectedName = scriptParameterName != nullptr ? scriptParameterName : "";
    if (scriptParameterName != nullptr)
    {
        const MonoManager* manager = GetMonoManagerPtr();
        // The second argument keeps a missing class from being logged; the checks below then
        // decide.
        MonoClass* named = manager != nullptr ? manager->GetCommonClass(scriptParameterName, true) : nullptr;
        if (named != nullptr && named == declared)
            return true;
    }
    if (parameterClassID != kNoParameterClass)
    {
        // Applies only to messages with a parameter class ID; for one described by name alone, the
        // declared class has to be the named one.
        if (declared == mono_get_object_class())
            return true;
        if (parameterClassID == kMessageParameterCollision)
        {
            if (declared != nullptr && declared == GetCommonScriptingClasses().m_Collision)
                return true;
            expectedName = "Collision";
        }
        else if (parameterClassID == kMessageParameterControllerColliderHit)
            return true;
        else if (parameterClassID < kMessageParameterInt)
        {
            // Maps the declared managed class back to a native ID and accepts it when the passed
            // class is the same or derives from it. An ID of -1 has no native counterpart and must
            // not reach the ancestry test.
            const int declaredID = declared != nullptr ? GetNativeClassIDForScriptingClass(declared) : -1;
            if (declaredID != -1 && IsClassDerivedFrom(parameterClassID, declaredID))
                return true;
            expectedName = ClassIdToName(parameterClassID);
        }
    }
    // Value types have to match exactly: a float message fits neither a double nor an int
    // parameter, and an enum has a type code of its own, so it does not pass as int.
    const int typeCode = mono_type_get_type(types[0]);
    if (typeCode == MONO_TYPE_BOOLEAN && parameterClassID == kMessageParameterBool)
        return true;
    if (typeCode == MONO_TYPE_I4 && parameterClassID == kMessageParameterInt)
        return true;
    if (typeCode == MONO_TYPE_R4 && parameterClassID == kMessageParameterFloat)
        return true;
    // The value messages name the managed type they pass.
    if (expectedName.empty())
    {
        if (parameterClassID == kMessageParameterBool)
            expectedName = "bool";
        else if (parameterClassID == kMessageParameterInt)
            expectedName = "int";
        else if (parameterClassID == kMessageParameterFloat)
            expectedName = "float";
    }
    LogScriptError(start + "This message parameter has to be of type: " + expectedName + "\n" + end);
    return false;
}

MonoMethod* MonoScript::FindMethod(const char* name) const
{
    // After Rebuild with a null class the map can still hold the methods of an earlier class; this
    // keeps them from being found.
    if (m_Class == nullptr)
        return nullptr;
    MethodMap::const_iterator found = m_MethodMap.find(name);
    return found != m_MethodMap.end() ? found->second : nullptr;
}

// Fills in only the names that ResolveClass works from; the class itself is not stored, so
// AfterLoad has to follow. The assembly name stays empty when the runtime gives no assembly for
// the class.
void MonoScript::InitFromClass(MonoClass* klass)
{
    m_ClassName = mono_class_get_name(klass);
    m_Namespace = mono_class_get_namespace(klass);
    m_AssemblyName.clear();
    MonoImage* image = mono_class_get_image(klass);
    MonoAssembly* assembly = image != nullptr ? mono_image_get_assembly(image) : nullptr;
    // The assembly owns its name record.
    MonoAssemblyName* name = assembly != nullptr ? mono_assembly_get_name(assembly) : nullptr;
    if (name != nullptr)
    {
        // Yields the full display name and not a file name such as "OrvikEngine.dll". The text
        // belongs to the caller and has to go back through mono_free.
        char* text = mono_stringify_assembly_name(name);
        if (text != nullptr)
        {
            m_AssemblyName = text;
            mono_free(text);
        }
    }
    m_IsEditorScript = false;
}

std::string MonoScript::GetFullClassName() const
{
    // A class in the global namespace gets no leading dot; "OrvikEngine" and "Object" give
    // "OrvikEngine.Object".
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

// Makes a new script on each call, without looking for an existing one for the same class. Returns
// null for a null class or when the object cannot be created.
MonoScript* CreateMonoScriptForClass(MonoClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    MonoScript* script =
        static_cast<MonoScript*>(CreateObjectFromClassId(kClassIDMonoScript, 0, nullptr, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    // Comes before InitFromClass so that resetting cannot overwrite the names set there.
    script->Reset();
    script->InitFromClass(klass);
    // Named like the scripts of the data build, so messages about it name the class.
    script->SetName(mono_class_get_name(klass));
    if (MonoManager* manager = GetMonoManagerPtr())
        manager->RegisterScript(script->GetInstanceID());
    // Comes last because it resolves the class from the names set above.
    script->AfterLoad(kAfterLoadMadeByCode);
    return script;
}

// Affects only methods collected from now on: scripts resolved earlier are not reported until they
// are rebuilt. Null turns reporting off.
void SetScriptRPCMethodReporter(ScriptRPCMethodReporter reporter)
{
    s_RPCMethodReporter = reporter;
}
