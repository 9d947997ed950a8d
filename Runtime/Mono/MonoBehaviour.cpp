// MonoBehaviour: the script instance and the life-cycle calls. Main thread.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GUI/GUIControlIdList.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/CoroutineRecord.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingMethodLookup.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

// Ties a native behaviour to one managed object of its script's class and forwards engine events
// to it. RebuildMonoInstance creates or adopts that object and points the method tables at the
// script's own; without an object the script calls are skipped. AddToManager joins the update
// lists by the methods the class has and queues Start, and RemoveFromManager undoes this. Script
// code may destroy the behaviour in the middle of a call, so many paths save the instance ID
// beforehand or check the instance afterwards. Running coroutines hang on m_ActiveCoroutines and
// are stopped when the instance is rebuilt or the behaviour goes.
ORVIK_IMPLEMENT_CLASS(MonoBehaviour);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(MonoBehaviour, &MonoBehaviour::InitializeClass, &MonoBehaviour::CleanupClass);

namespace
{
// Awake and Start are queued in the past, so that one pass of the queue runs every pending Awake
// before every pending Start, and both before the calls due now.
const float kAwakeDelay = -1000.0f;
const float kStartDelay = -10.0f;
const DelayedCallMode kLifeCycleCallModes = kDelayedCallFixedStep | kDelayedCallAfterUpdate | kDelayedCallFrameStart;

void DelayedAwake(Object* target, void*)
{
    static_cast<MonoBehaviour*>(target)->CallAwake();
}

// The address of this function is also the key by which RemoveFromManager cancels a pending Start,
// so scheduling and cancelling must name the same function.
void DelayedStart(Object* target, void*)
{
    static_cast<MonoBehaviour*>(target)->CallStart();
}

bool IsScriptableObjectType(ScriptType type)
{
    return type == kScriptTypeScriptableObject || type == kScriptTypeEditorScriptableObject;
}

// The count leaves out the instance itself, so an ordinary "void Update()" gives 0. A method whose
// signature cannot be read also gives 0.
int ParameterCount(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    return signature != nullptr ? static_cast<int>(mono_signature_get_param_count(signature)) : 0;
}

// Calls a direct thunk and logs what it threw. The behaviour may be gone after the call: the log
// names it by its saved ID. Inlined, as the update fast path calls it.
__attribute__((always_inline)) inline void CallThunkLogException(ScriptMethodThunk thunk, MonoObject* instance,
                                                                 int instanceID)
{
    // The thunk takes the instance and a slot for the exception and nothing else, so only methods
    // without parameters can be called this way.
    MonoException* thrown = nullptr;
    thunk(instance, &thrown);
    if (thrown != nullptr)
        LogManagedException(reinterpret_cast<MonoObject*>(thrown), instanceID, "");
}

// A started coroutine gives back the start's own reference: one that finished at once is
// released (null), one that waits is answered, held by the queue.
CoroutineRecord* HandOffStartedCoroutine(CoroutineRecord* record)
{
    if (record == nullptr)
        return nullptr;
    // A count of 1 is the start's reference alone, so nothing will continue the coroutine and it
    // can go. A count of 2 means that a wait holds the other one; the plain decrement then leaves
    // 1 and cannot reach zero, so no release is needed.
    if (record->m_RefCount <= 1)
    {
        ReleaseCoroutineReference(record);
        return nullptr;
    }
    --record->m_RefCount;
    return record;
}

bool IsCoroutineNamed(void* callUserData, void* matchData)
{
    const CoroutineRecord* record = static_cast<const CoroutineRecord*>(callUserData);
    // A coroutine started from an enumerator object has no method, so it has no name to match and
    // StopCoroutineByName passes it by.
    return record->m_CoroutineMethod != nullptr &&
           std::strcmp(mono_method_get_name(record->m_CoroutineMethod), static_cast<const char*>(matchData)) == 0;
}
} // namespace

// The list nodes get their owner here, so a list can lead from a node back to its behaviour.
// m_InstanceTried is separate from the instance pointer because a failed build also leaves that
// null, and AfterLoad must not try again and warn twice.
MonoBehaviour::MonoBehaviour(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Class(nullptr), m_Methods(nullptr), m_Thunks(nullptr), m_MethodMap(nullptr),
      m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this), m_ScriptType(kScriptTypeNotInitialized),
      m_DidAwake(false), m_DidStart(false), m_UseGUILayout(true), m_IsDestroying(false), m_InstanceTried(false)
{
}

MonoBehaviour::~MonoBehaviour()
{
    // The loading thread may look this behaviour up while its instance goes.
    LockInstanceIdMap();
    ReleaseMonoInstance();
    UnlockInstanceIdMap();
    // Stopping clears m_Behaviour in each active record, so a record that something else still
    // references does not keep a pointer to the destroyed behaviour.
    StopAllCoroutines();
    // The nodes are members of this object, so they must leave their lists before its memory is
    // given back.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    GetGUINode().RemoveFromList();
    ReleaseGUIState();
}

template <class TransferFunction>
void MonoBehaviour::TransferEngineFields(TransferFunction& transfer, PPtr<MonoScript>& script)
{
    // The order of these calls is the order of the fields in the data, so moving one changes the
    // format. The script travels through the caller's variable instead of m_Script, which lets
    // Transfer compare the old and new values afterwards.
    Super::Transfer(transfer);
    transfer.Transfer(script, "m_Script", kMetaFlagsScriptReference);
    transfer.Transfer(m_Name, "m_Name", kMetaFlagHidden);
    transfer.Align();
}

template <class TransferFunction> void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    // The script goes through a copy: a changed one is assigned, which rebuilds the instance.
    PPtr<MonoScript> script = m_Script;
    TransferEngineFields(transfer, script);
    // Writing never assigns the script. Reading may do so, and a pass that remaps references may
    // do so only when it writes the remapped values back.
    bool assign = TransferFunction::IsReading();
    if constexpr (TransferFunction::IsRemapPPtr())
        assign = transfer.IsWriteBack();
    // An unchanged missing script is reported once, by AfterLoad.
    if (assign && script != m_Script)
        SetScript(script, nullptr, (transfer.GetFlags() & kOptionLoaderThread) != 0);

    // The script's own fields follow the engine's and are described by its class, so they can be
    // transferred only once there is an instance. When reading, SetScript above may have built it
    // just now.
    if (GetInstance() == nullptr || m_Class == nullptr)
        return;
    const ScriptFieldContext context = {GetInstance(), m_Class, HasSerializePrivateVariables(m_Class),
                                        &GetCommonScriptingClasses(), 0};
    TransferScriptFields(context, transfer);
}
ORVIK_IMPLEMENT_TRANSFER(MonoBehaviour);

const char* MonoBehaviour::GetName() const
{
    // A behaviour without a game object, such as a scriptable object, goes by its own m_Name.
    if (GetGameObjectPtr() != nullptr)
        return Super::GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GetGameObjectPtr() != nullptr)
        Super::SetName(name);
    else if (name != nullptr)
        m_Name = name;
}

MonoObject* MonoBehaviour::GetInstance() const
{
    return reinterpret_cast<MonoObject*>(GetCachedScriptingObject());
}

int MonoBehaviour::GetInstanceSize() const
{
    return m_Class != nullptr ? mono_class_instance_size(m_Class) : 0;
}

// This asks more than a non-null GetInstance: the managed object must also still point back at a
// native one. Code that has just run a script uses it to see whether the behaviour can go on.
bool MonoBehaviour::IsInstanceAlive() const
{
    const ScriptingObject* instance = GetCachedScriptingObject();
    return instance != nullptr && GetScriptingObjectCachedPtr(instance) != nullptr;
}

// The table holds the life-cycle methods first and the message handlers after them, at
// kScriptMethodCount plus the message ID. A null answer means that the class lacks the method,
// that there is no table, or that the index is out of range.
MonoMethod* MonoBehaviour::GetMethod(int index) const
{
    if (m_Methods == nullptr || index < 0 || static_cast<size_t>(index) >= m_Methods->size())
        return nullptr;
    return (*m_Methods)[index];
}

std::string MonoBehaviour::GetScriptClassName() const
{
    MonoScript* script = m_Script;
    return script != nullptr ? script->GetClassName() : std::string();
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    MonoScript* script = m_Script;
    return script != nullptr ? script->GetFullClassName() : std::string();
}

void MonoBehaviour::ReportUnusableScript(const MonoScript* script) const
{
    std::string message;
    if (script == nullptr)
        message = "The referenced script on this Behaviour is missing!";
    else
    {
        // The first case names the script by its file, as no class was found whose name could be
        // given. The default case also covers types that are usable in themselves, so callers must
        // check the type before they report.
        switch (script->GetScriptType())
        {
        case kScriptTypeClassNotFound:
            message = std::string("The class defined in script file named '") + script->GetName() +
                      "' does not match the file name!";
            break;
        case kScriptTypeNeither:
            message = "The class defined in the script is not derived from MonoBehaviour or ScriptableObject!";
            break;
        case kScriptTypeAbstract:
            message = "The class in script file named '" + script->GetClassName() +
                      "' is abstract. Change script to be not abstract!";
            break;
        default:
            message = "The class in script file named '" + script->GetClassName() + "' is not yet initialized!";
            break;
        }
    }
    WarningStringObject(message, GetInstanceID());
}

// Replaces the managed object by one of the current script's class, either the adopted object or a
// new one. On failure the behaviour stays without instance and method tables, which the other
// methods take as "nothing to call".
void MonoBehaviour::RebuildMonoInstance(MonoObject* adopt, bool onLoadingThread)
{
    // Coroutines of the old instance would step enumerators of a class that is gone.
    StopAllCoroutines();
    ReleaseMonoInstance();
    // Set before the first early return, so a failed attempt counts as well and AfterLoad does not
    // repeat its warning.
    m_InstanceTried = true;
    // The ordinary reference conversion is for the main thread. The loading thread must go through
    // the thread-safe lookup, and the cast gives null if the ID belongs to an object of another
    // class.
    MonoScript* script = onLoadingThread
                             ? ObjectDynamicCast<MonoScript>(LookupOrLoadObjectThreadSafe(m_Script.GetInstanceID()))
                             : static_cast<MonoScript*>(m_Script);
    const ScriptType type = script != nullptr ? script->GetScriptType() : kScriptTypeNotInitialized;
    if (script == nullptr || (type != kScriptTypeMonoBehaviour && !IsScriptableObjectType(type)))
    {
        ReportUnusableScript(script);
        m_ScriptType = type;
        return;
    }
    m_ScriptType = type;
    m_Class = script->GetClass();
    if (adopt != nullptr)
        ConnectScriptingObject(reinterpret_cast<ScriptingObject*>(adopt), this);
    else
    {
        MonoObject* instance = mono_object_new(mono_domain_get(), m_Class);
        if (instance == nullptr)
        {
            m_Class = nullptr;
            return;
        }
        // mono_object_new runs no constructor. The link is made before the constructor is called,
        // so that script code in it which calls into the engine already finds its native
        // behaviour.
        ConnectScriptingObject(reinterpret_cast<ScriptingObject*>(instance), this);
        // A constructor that throws is only logged. The object stays connected with whatever
        // fields were set up to that point.
        if (MonoObject* thrown = CallDefaultConstructor(instance))
            LogManagedException(thrown, GetInstanceID(), "");
    }
    // These point into the script's own tables and are not owned here, so instances must be
    // released before the script drops or rebuilds them. They are set after the constructor, so
    // GetMethod answers null while it runs.
    m_Methods = &script->GetMethods();
    m_Thunks = &script->GetThunks();
    m_MethodMap = &script->GetMethodMap();
}

void MonoBehaviour::ReleaseMonoInstance()
{
    // Script code may still hold the managed object, so its ID is cleared as well as the link from
    // this side. The awake and start flags are not touched here: a behaviour that has had those
    // calls does not get them again for a later instance.
    if (ScriptingObject* instance = GetCachedScriptingObject())
    {
        SetScriptingObjectInstanceID(instance, 0);
        SetCachedScriptingObject(nullptr);
    }
    // The GUI ID list is released here once behaviours draw GUI.
    m_Class = nullptr;
    m_Methods = nullptr;
    m_Thunks = nullptr;
    m_MethodMap = nullptr;
    m_ScriptType = kScriptTypeNotInitialized;
}

void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, MonoObject* adopt, bool onLoadingThread)
{
    if (script == m_Script)
    {
        if (static_cast<MonoScript*>(m_Script) == nullptr)
            WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
        return;
    }
    m_Script = script;
    const bool wasAdded = IsAddedToManager();
    // Disabling comes before the rebuild and enabling after it, because the lists to join and the
    // methods to call depend on the class. The old instance is thus taken out under its own method
    // table and the new one enters under its own.
    if (wasAdded)
        UpdateEnabledState(false);
    RebuildMonoInstance(adopt, onLoadingThread);
    if (wasAdded)
        UpdateEnabledState(IsActive());
}

// Callers must have checked that the method and the instance exist. The ID is read before the
// call, because the behaviour may be gone by the time an exception is logged.
void MonoBehaviour::InvokeEntry(int index)
{
    MonoObject* instance = GetInstance();
    const int instanceID = GetInstanceID();
    if (m_Thunks != nullptr && static_cast<size_t>(index) < m_Thunks->size())
    {
        // The first call makes the thunk; the update fast path finds it from then on.
        ScriptMethodThunk thunk = (*m_Thunks)[index];
        if (thunk == nullptr)
        {
            MonoScript* script = GetScript();
            thunk = script != nullptr ? script->GetThunk(index) : nullptr;
        }
        if (thunk != nullptr)
            return CallThunkLogException(thunk, instance, instanceID);
    }
    MonoObject* thrown = nullptr;
    // This slower route serves the entries for which the script gives no thunk.
    mono_runtime_invoke(GetMethod(index), instance, nullptr, &thrown);
    if (thrown != nullptr)
        LogManagedException(thrown, instanceID, "");
}

// Goes through CallMethod and not CallMethodIfActive, so a game object that already counts as
// inactive does not keep its scripts from hearing of it. The second call checks the instance
// again, since the first may have released it.
void MonoBehaviour::CallOnDisable()
{
    CallMethod(kScriptOnDisable);
    CallMethod(kScriptOnDisableInternal);
}

// A behaviour without a game object gets nothing through this path, so scriptable objects are
// called with CallMethod instead.
void MonoBehaviour::CallMethodIfActive(int index)
{
    if (GetMethod(index) == nullptr || GetInstance() == nullptr)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    InvokeEntry(index);
}

void MonoBehaviour::CallMethod(int index)
{
    if (GetMethod(index) == nullptr || GetInstance() == nullptr)
        return;
    InvokeEntry(index);
}

// True means only that the script has a method of this name. A method that throws, or that needs a
// parameter, is logged and still gives true. A method declared to return IEnumerator is started as
// a coroutine.
bool MonoBehaviour::CallMethodByName(const char* name)
{
    if (m_MethodMap == nullptr || GetInstance() == nullptr)
        return false;
    MonoScript::MethodMap::const_iterator found = m_MethodMap->find(name);
    if (found == m_MethodMap->end())
        return false;
    CallMethodWithArgument(found->second, nullptr);
    return true;
}

MonoMethod* MonoBehaviour::FindScriptMethod(const char* name) const
{
    if (m_MethodMap == nullptr || name == nullptr)
        return nullptr;
    MonoScript::MethodMap::const_iterator found = m_MethodMap->find(name);
    return found != m_MethodMap->end() ? found->second : nullptr;
}

// Runs the method and, if it returned an enumerator, starts that as a coroutine. Null is the
// answer for a plain method, a failed call and a coroutine that finished at once, so it does not
// by itself mean an error.
CoroutineRecord* MonoBehaviour::CallMethodWithArgument(MonoMethod* method, MonoObject* argument)
{
    MonoObject* instance = GetInstance();
    if (method == nullptr || instance == nullptr)
        return nullptr;
    const int parameterCount = ParameterCount(method);
    const int instanceID = GetInstanceID();
    const char* name = mono_method_get_name(method);
    MonoObject* result = nullptr;
    MonoObject* thrown = nullptr;
    // A method without parameters runs even if an argument was given; the argument is dropped.
    if (parameterCount == 0)
        result = mono_runtime_invoke(method, instance, nullptr, &thrown);
    else if (parameterCount == 1 && argument != nullptr)
    {
        // The converted value may lie in this local storage, so it has to stay in scope until the
        // invoke has returned.
        ScriptingConvertedNumber storage;
        void* value = nullptr;
        if (MatchScriptArgument(mono_method_signature(method), argument, true, storage, &value))
        {
            void* arguments[] = {value};
            result = mono_runtime_invoke(method, instance, arguments, &thrown);
        }
        else if (MonoMethod* invokeMember = GetCommonScriptingClasses().m_SetupCoroutine_InvokeMember)
        {
            // The class library's binder tries the remaining pairs (a long for an int, ...).
            void* arguments[] = {instance, CreateManagedString(name), argument};
            result = mono_runtime_invoke(invokeMember, nullptr, arguments, &thrown);
        }
        else
        {
            ErrorStringObject(FormatString("Failed to call function %s of class %s: the argument does not match its "
                                           "parameter and the engine's conversion helper is not loaded",
                                           name, GetScriptClassName().c_str()),
                              instanceID);
            return nullptr;
        }
    }
    else
    {
        // A null argument counts as none given. Without one, a method with one parameter is
        // reported as "no parameters but the function requires 1"; with one, a method with two is
        // reported as "1 parameter but the function requires 2".
        const char* detail = argument != nullptr
                                 ? "Calling function %s with 1 parameter but the function requires %d."
                                 : "Calling function %s with no parameters but the function requires %d.";
        ErrorStringObject(FormatString("Failed to call function %s of class %s\n", name, GetScriptClassName().c_str()) +
                              FormatString(detail, name, parameterCount),
                          instanceID);
        return nullptr;
    }
    if (thrown != nullptr)
    {
        LogManagedException(thrown, instanceID, "");
        return nullptr;
    }
    // The call may have destroyed this behaviour.
    if (result == nullptr || LookupObjectByInstanceIdNoLock(instanceID) != this)
        return nullptr;
    return CreateCoroutine(method, result);
}

CoroutineRecord* MonoBehaviour::CreateCoroutine(MonoMethod* method, MonoObject* returned)
{
    MonoClass* enumeratorClass = GetCommonScriptingClasses().m_SystemIEnumerator;
    if (returned == nullptr || method == nullptr || enumeratorClass == nullptr)
        return nullptr;
    MonoMethodSignature* signature = mono_method_signature(method);
    MonoType* returnType = signature != nullptr ? mono_signature_get_return_type(signature) : nullptr;
    // The declared return type decides, not the object that came back. A method declared to return
    // object starts no coroutine even if it hands back an enumerator.
    if (returnType == nullptr || mono_class_from_mono_type(returnType) != enumeratorClass)
        return nullptr;
    const std::string failure = std::string("Coroutine '") + mono_method_get_name(method) + "' couldn't be started!";
    return HandOffStartedCoroutine(StartEnumerator(method, returned, failure.c_str()));
}

CoroutineRecord* MonoBehaviour::StartEnumerator(MonoMethod* method, MonoObject* enumerator, const char* failureText)
{
    MonoClass* klass = mono_object_get_class(enumerator);
    MonoMethod* moveNext = FindMethodByName(klass, "MoveNext", kScriptingInstanceMethod);
    // Iterator classes made by the C# compiler implement Current explicitly, so the getter's name
    // has the interface's name in front. An exact search for "get_Current" would miss it.
    MonoMethod* current = FindMethodBySuffix(klass, "get_Current");
    if (moveNext == nullptr || current == nullptr)
    {
        ORVIK_LOG_AT(failureText, kLogModeLog, GetInstanceID());
        return nullptr;
    }
    CoroutineRecord* record = NewCoroutineRecord(this, enumerator, method, moveNext, current);
    // The record is listed before its first step, so script code in that step that stops all
    // coroutines or destroys the behaviour reaches this one too.
    m_ActiveCoroutines.PushBack(record->m_Node);
    // The first step runs here, so the script's code up to its first yield is done before the
    // start returns. The start's own reference keeps the record valid until
    // HandOffStartedCoroutine has looked at its count.
    ContinueCoroutine(record);
    return record;
}

MonoObject* MonoBehaviour::StartCoroutine(const char* name, MonoObject* argument)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
    {
        ErrorStringObject(std::string("Coroutine '") + name + "' couldn't be started because the the game object '" +
                              GetName() + "' is inactive!",
                          GetInstanceID());
        return nullptr;
    }
    MonoScript::MethodMap::const_iterator found;
    // The order of the tests matters: the map is searched only once it is known to exist, and
    // "found" is used below only if the search succeeded.
    if (m_MethodMap == nullptr || GetInstance() == nullptr || (found = m_MethodMap->find(name)) == m_MethodMap->end())
    {
        ErrorStringObject(std::string("Coroutine '") + name + "' couldn't be started!", GetInstanceID());
        return nullptr;
    }
    CoroutineRecord* record = CallMethodWithArgument(found->second, argument);
    // A coroutine that ends without waiting gives null to the script, just like a plain method,
    // since no record is left for a managed object to refer to.
    return record != nullptr ? NewManagedCoroutine(record) : nullptr;
}

MonoObject* MonoBehaviour::StartCoroutineManaged(MonoObject* enumerator)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
    {
        ErrorStringObject(std::string("Coroutine couldn't be started because the the game object '") + GetName() +
                              "' is inactive!",
                          GetInstanceID());
        return nullptr;
    }
    // A null enumerator gives null without a message, whereas an inactive game object is reported
    // first.
    if (enumerator == nullptr)
        return nullptr;
    CoroutineRecord* record =
        HandOffStartedCoroutine(StartEnumerator(nullptr, enumerator, "Coroutine couldn't be started!"));
    return record != nullptr ? NewManagedCoroutine(record) : nullptr;
}

void MonoBehaviour::StopCoroutineByName(const char* name)
{
    if (name == nullptr || !HasDelayedCallManager())
        return;
    // A coroutine is stopped by cancelling its queued continuation. The callback restricts the
    // search to continuations and IsCoroutineNamed to those of the given method. The const_cast
    // only fits the queue's untyped parameter; the name is read and not changed.
    GetDelayedCallManager().CancelCalls(PPtr<Object>(this), &CoroutineContinueCallback, &IsCoroutineNamed,
                                        const_cast<char*>(name));
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_ActiveCoroutines.IsEmpty())
        return;
    // The queue's cleanups drop the references of the queued continuations and polls.
    CancelCoroutineWaits(this);
    // The loop takes the first node each time instead of stepping along the list, because a
    // release may free the record that holds the node.
    while (IntrusiveList<CoroutineRecord>::Node* node = m_ActiveCoroutines.GetFirst())
    {
        CoroutineRecord* record = node->GetOwner();
        node->RemoveFromList();
        record->m_Behaviour = nullptr;
        // One coroutine waiting for another is a pair of links with a reference behind it. Both
        // links are cut before the reference is dropped; otherwise the awaited coroutine would
        // later continue a record that may be freed.
        if (CoroutineRecord* awaited = record->m_WaitingFor)
        {
            awaited->m_ContinueWhenFinished = nullptr;
            record->m_WaitingFor = nullptr;
            ReleaseCoroutineReference(record);
        }
        else if (record->m_Awaited != nullptr)
            StopWaitingForAwaited(record);
    }
}

void MonoBehaviour::CallAwake()
{
    if (m_DidAwake || GetInstance() == nullptr)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // The flag is set only after the checks, so a behaviour on an inactive game object keeps its
    // Awake for later. It is set before the call, so an Awake that leads back here does not run
    // twice.
    m_DidAwake = true;
    CallMethodIfActive(kScriptAwake);
}

void MonoBehaviour::CallStart()
{
    if (m_DidStart)
        return;
    // Set before the calls so that Start cannot enter itself. Main and Start are called by name,
    // because that path turns a returned enumerator into a coroutine, which a thunk call would not
    // do.
    m_DidStart = true;
    if (GetMethod(kScriptMain) != nullptr)
        CallMethodByName("Main");
    if (GetMethod(kScriptStart) != nullptr)
        CallMethodByName("Start");
}

void MonoBehaviour::AfterLoad(AfterLoadMode mode)
{
    // Built once here for a loaded, cloned or made behaviour; an unusable script keeps its one
    // warning. Attaching (kAfterLoadDefault, kAfterLoadJoiningActive) builds nothing: an added
    // behaviour gets its script, and so its instance, after it joined the game object.
    if (!m_InstanceTried && (mode & (kAfterLoadFromFile | kAfterLoadMadeByCode)))
        RebuildMonoInstance(nullptr);
    // The supported messages are read from the method table, which the build above may have just
    // filled, so the game object has to gather them again.
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateSupportedMessages();

    Super::AfterLoad(mode);

    GameObject* gameObject = GetGameObjectPtr();
    const bool gameObjectActive = gameObject != nullptr && gameObject->IsActive();
    if (IsInstanceAlive() && !m_DidAwake && gameObjectActive)
    {
        // A behaviour added by code is awake when the adding call returns, while a loaded one
        // waits in the queue so that pending Awakes run in one pass. Without a queue, Awake runs
        // at once.
        if ((mode & (kAfterLoadMadeByCode | kAfterLoadJoiningActive)) || !HasDelayedCallManager())
            CallAwake();
        else
            ScheduleDelayedCall(&DelayedAwake, PPtr<Object>(this), kAwakeDelay, nullptr, 0.0f, nullptr,
                                kLifeCycleCallModes);
    }
    else if (!m_DidAwake && IsInstanceAlive() && IsScriptableObjectType(m_ScriptType))
    {
        // CallAwake would refuse a scriptable object, as it has no game object to be active. Both
        // calls are therefore made here, with OnEnable before Awake, the reverse of the order for
        // components.
        m_DidAwake = true;
        CallMethod(kScriptOnEnable);
        CallMethod(kScriptAwake);
    }

    // Objects read from a file are left out, and so is a component script that has no game object
    // yet.
    if (!(mode & kAfterLoadFromFile) && IsInstanceAlive() && GetMethod(kScriptOnValidate) != nullptr &&
        !(m_ScriptType == kScriptTypeMonoBehaviour && GetGameObjectPtr() == nullptr))
        CallMethod(kScriptOnValidate);
}

void MonoBehaviour::AddToManager()
{
    if (GetInstance() == nullptr)
        return;
    MonoScript* script = m_Script;
    const int groupKey = script != nullptr ? script->GetUpdateGroupKey() : 0;
    // Start is queued each time the behaviour is enabled. CallStart runs it at most once, so the
    // later calls do nothing.
    if ((GetMethod(kScriptStart) != nullptr || GetMethod(kScriptMain) != nullptr) && HasDelayedCallManager())
        ScheduleDelayedCall(&DelayedStart, PPtr<Object>(this), kStartDelay, nullptr, 0.0f, nullptr,
                            kLifeCycleCallModes);
    // Only behaviours with the method join a list, so a class without Update costs the update pass
    // nothing. The lists are joined before Awake and OnEnable run, so a script that disables
    // itself in Awake is already where RemoveFromManager takes it out.
    if (IsInstanceAlive() && GetMethod(kScriptUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, groupKey);
    if (IsInstanceAlive() && GetMethod(kScriptFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, groupKey);
    if (IsInstanceAlive() && GetMethod(kScriptLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, groupKey);
    if (IsInstanceAlive() && GetMethod(kScriptOnRenderObject) != nullptr)
        if (RenderManager* renderManager = GetRenderManagerPtr())
            renderManager->AddRenderObjectBehaviour(this);

    if (GetMethod(kScriptOnEnable) != nullptr)
    {
        // The queued Awake may not have run yet, so it is brought forward here to come before
        // OnEnable.
        CallAwake();
        // Awake may have destroyed or disabled the behaviour, and then OnEnable must not follow.
        if (!IsInstanceAlive() || !GetEnabled())
            return;
        CallMethodIfActive(kScriptOnEnable);
    }
    if (GetMethod(kScriptOnRenderImage) != nullptr)
        if (Camera* camera = GetOwnCamera())
            camera->GetImageFilters().AddImageFilter(GetImageFilter());
    // The list check keeps a node that is already linked from being inserted again.
    if (IsInstanceAlive() && GetMethod(kScriptOnGUI) != nullptr && !GetGUINode().IsInList())
        if (GUIEventRouter* router = GetGUIEventRouter())
            router->AddGUIBehaviour(*this);
}

Camera* MonoBehaviour::GetOwnCamera() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? static_cast<Camera*>(gameObject->FindComponentDerivedFrom(kClassIDCamera)) : nullptr;
}

ImageFilter MonoBehaviour::GetImageFilter()
{
    ImageFilter filter;
    filter.m_Object = this;
    // The two functions capture nothing and get the behaviour back through m_Object, so adding and
    // removing can each build their own filter from the same parts.
    filter.m_Render = [](Object* object, RenderTexture* source, RenderTexture* destination)
    { static_cast<MonoBehaviour*>(object)->CallOnRenderImage(source, destination); };
    filter.m_Order = [](Object* object)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
        GameObject* gameObject = behaviour->GetGameObjectPtr();
        // The order is the position of the component on its game object, or -1 if it has no game
        // object.
        return gameObject ? gameObject->GetComponentIndex(behaviour) : -1;
    };
    return filter;
}

void MonoBehaviour::CallOnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    MonoObject* instance = GetInstance();
    MonoMethod* method = GetMethod(kScriptOnRenderImage);
    if (instance == nullptr || method == nullptr)
        return;
    // The camera may render before the queue has reached this Start, so it is run here first. It
    // may destroy the behaviour, hence the check that follows.
    CallStart();
    if (!IsInstanceAlive())
        return;
    void* arguments[2] = {ObjectToScriptingObject(source), ObjectToScriptingObject(destination)};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(method, GetInstance(), arguments, &thrown);
    if (thrown != nullptr)
        LogManagedException(thrown, GetInstanceID(), "");
}

void MonoBehaviour::RemoveFromManager()
{
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->RemoveRenderObjectBehaviour(this);
    // The lists are left before the instance is looked at, so a behaviour that has lost its
    // instance is still taken out.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    GetGUINode().RemoveFromList();
    if (GetInstance() == nullptr)
        return;
    if (GetMethod(kScriptOnRenderImage) != nullptr)
        if (Camera* camera = GetOwnCamera())
            camera->GetImageFilters().RemoveImageFilter(GetImageFilter());
    // OnDisable goes only to a behaviour that has had its Awake, so a script never hears of an end
    // without a beginning.
    if (IsInstanceAlive() && m_DidAwake)
        CallOnDisable();
    // A behaviour disabled before its Start came due must not start while it is off. AddToManager
    // queues the call again when it is enabled.
    if ((GetMethod(kScriptStart) != nullptr || GetMethod(kScriptMain) != nullptr) && HasDelayedCallManager())
        GetDelayedCallManager().CancelCalls(PPtr<Object>(this), &DelayedStart);
}

void MonoBehaviour::WillDestroyComponent()
{
    // The script calls below can ask for the destruction of the same object again. The flag turns
    // that second entry into an error message instead of a second round of calls.
    if (m_IsDestroying)
    {
        ErrorStringObject("DestroyImmediate should not be called on the same game object when destroying a "
                          "MonoBehaviour",
                          GetInstanceID());
        return;
    }
    m_IsDestroying = true;
    Super::WillDestroyComponent();
    if (GetInstance() == nullptr || !m_DidAwake)
        return;
    // Scriptable objects get their OnDisable here, whereas components are told when they leave the
    // managers. That call may release the instance, so it is checked again before OnDestroy.
    if (IsScriptableObjectType(m_ScriptType))
        CallOnDisable();
    if (IsInstanceAlive())
        CallMethod(kScriptOnDestroy);
}

void MonoBehaviour::Deactivate(DeactivateMode mode)
{
    // A temporary deactivation keeps the coroutines and their waits, so they can go on afterwards.
    if (mode != DeactivateMode::kTemporarily)
        StopAllCoroutines();
    Super::Deactivate(mode);
}

// Only a resolved game-object link is followed: a hint must not look anything up.
void MonoBehaviour::PrefetchForUpdate() const
{
    if (const ScriptingObject* instance = GetCachedScriptingObject())
        __builtin_prefetch(instance);
    if (IsGameObjectResolved())
    {
        if (const GameObject* gameObject = GetGameObjectPtr())
        {
            __builtin_prefetch(gameObject);
            // One prefetch covers one cache line, commonly 64 bytes, so the second address brings
            // in the line after the first.
            __builtin_prefetch(reinterpret_cast<const char*>(gameObject) + 64);
        }
    }
}

// The update passes call this for every listed behaviour, every frame, so the common case reads
// each member once and calls the thunk straight from here: Start has run (so calling it now does
// nothing), the instance is there, the entry has a direct thunk, which the script builds only for
// a method it kept (so GetMethod answers it too), and the game object link is resolved and active.
// Whatever fails declines to the general path, which makes the same checks one by one (resolving
// the link if need be) and ends in the same call or none. Kept out of line so that the common
// case saves few registers.
inline void MonoBehaviour::CallUpdateEntry(int index)
{
    MonoObject* instance = GetInstance();
    const MonoScript::ThunkTable* thunks = m_Thunks;
    if (!m_DidStart || instance == nullptr || thunks == nullptr || static_cast<size_t>(index) >= thunks->size() ||
        !IsGameObjectResolved())
        return CallUpdateEntryGeneral(index);
    const ScriptMethodThunk thunk = (*thunks)[index];
    const GameObject* gameObject = GetResolvedGameObjectPtr();
    if (thunk == nullptr || gameObject == nullptr || !gameObject->IsActive())
        return CallUpdateEntryGeneral(index);
    CallThunkLogException(thunk, instance, GetInstanceID());
}

__attribute__((noinline)) void MonoBehaviour::CallUpdateEntryGeneral(int index)
{
    if (GetInstance() == nullptr)
        return;
    // Running Start here keeps the first update from coming before it, even if the queued call is
    // still waiting. CallMethodIfActive then checks the instance and the game object afresh, as
    // Start may have changed both.
    CallStart();
    CallMethodIfActive(index);
}

void MonoBehaviour::Update()
{
    CallUpdateEntry(kScriptUpdate);
}

void MonoBehaviour::FixedUpdate()
{
    CallUpdateEntry(kScriptFixedUpdate);
}

void MonoBehaviour::LateUpdate()
{
    CallUpdateEntry(kScriptLateUpdate);
}

int MonoBehaviour::GetSupportedMessagesMask() const
{
    if (GetInstance() == nullptr)
        return 0;
    int mask = 0;
    // Enter and exit share one bit, so a script with only OnCollisionExit sets the same mask as
    // one with both. Stay has its own bit.
    if (GetMethod(kScriptMethodCount + kOnCollisionEnter.m_MessageID) != nullptr ||
        GetMethod(kScriptMethodCount + kOnCollisionExit.m_MessageID) != nullptr)
        mask |= kWantsCollisionEnterExit;
    if (GetMethod(kScriptMethodCount + kOnCollisionStay.m_MessageID) != nullptr)
        mask |= kWantsCollisionStay;
    if (GetMethod(kScriptMethodCount + kOnWillRenderObject.m_MessageID) != nullptr)
        mask |= kWantsWillRenderObject;
    return mask;
}

void MonoBehaviour::InitializeClass()
{
    RenderManager::SetRenderObjectInvoker([](MonoBehaviour& behaviour) { behaviour.RenderObject(); });
    // Messages reach all behaviours through this pair of functions: one says whether the script
    // has a handler, the other calls it.
    GameObject::RegisterAllMessagesHandler(kClassIDMonoBehaviour, &MonoBehaviour::HandleMessage,
                                           &MonoBehaviour::WillHandleMessage);
}

void MonoBehaviour::RenderObject()
{
    CallMethodIfActive(kScriptOnRenderObject);
}

// The answer rests on the method table alone. A disabled behaviour can still say yes here, and
// HandleMessage then decides whether the message may reach it.
bool MonoBehaviour::WillHandleMessage(Object* receiver, int messageID, const MessageData&)
{
    const MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    return behaviour.GetInstance() != nullptr && behaviour.GetMethod(kScriptMethodCount + messageID) != nullptr;
}

void MonoBehaviour::HandleMessage(Object* receiver, int messageID, const MessageData& data)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    MonoObject* instance = behaviour.GetInstance();
    MonoMethod* method = behaviour.GetMethod(kScriptMethodCount + messageID);
    if (instance == nullptr || method == nullptr)
        return;
    // Disabled behaviours do receive messages by default; only those marked with the option are
    // held back.
    if (!behaviour.GetEnabled() &&
        GetMessageHandler().GetMessageIdentifier(messageID).HasOption(MessageIdentifier::kDontSendToDisabledBehaviours))
        return;

    const int instanceID = behaviour.GetInstanceID();
    ScriptMessageArgument argument;
    // A handler declared without parameters is called without the message's data. One with a
    // single parameter is called only if the data can be converted to it.
    const bool takesArgument = ParameterCount(method) == 1;
    if (takesArgument && !MessageDataToScriptArgument(method, data, instanceID, argument))
        return;
    void* arguments[] = {argument.m_Value};
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, instance, takesArgument ? arguments : nullptr, &thrown);
    if (thrown != nullptr)
    {
        LogManagedException(thrown, instanceID, "");
        return;
    }
    // The handler may have destroyed the behaviour.
    if (result != nullptr && LookupObjectByInstanceIdNoLock(instanceID) == &behaviour)
        behaviour.CreateCoroutine(method, result);
}

// The result is read after OnDisable, because the script may have destroyed its own behaviour
// there.
bool MonoBehaviour::DisableForUnload()
{
    if (IsInstanceAlive() && m_DidAwake)
        CallOnDisable();
    return IsInstanceAlive();
}

void ReleaseScriptInstance(MonoBehaviour& behaviour)
{
    if (behaviour.GetInstance() == nullptr)
        return;
    // The queue is asked for only if it exists. Its calls go first, so no pending Awake, Start or
    // continuation finds a behaviour without its instance.
    if (DelayedCallManager* calls =
            static_cast<DelayedCallManager*>(GetGameManagerIfExists(ManagerContext::kDelayedCallManager)))
        calls->CancelAllCalls(PPtr<Object>(&behaviour));
    behaviour.StopAllCoroutines();
    behaviour.ReleaseMonoInstance();
}

void ReleaseScriptInstancesOf(const MonoScript& script)
{
    std::vector<Object*> behaviours;
    Object::FindObjectsOfClass(kClassIDMonoBehaviour, &behaviours);
    for (Object* object : behaviours)
    {
        MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(object);
        // The IDs are compared and not the objects, so a behaviour's script need not be resolved
        // just to find that it is a different one.
        if (behaviour.GetScriptInstanceID() == script.GetInstanceID())
            ReleaseScriptInstance(behaviour);
    }
}
