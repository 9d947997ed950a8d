// The script behaviour's GUI passes (OnGUI between the managed BeginGUI and EndGUI), its managed
// control-ID list, and the router's entry points into managed code.
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GUI/GUIControlIdList.h"
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourGUI.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <new>

namespace
{
// The managed Event keeps its input record right after the 16-byte object header.
constexpr size_t kObjectHeaderSize = 16;
// The type a record carries after managed code has used the event; WasConsumed looks for it.
constexpr int kConsumedEventType = 12;

// Steps over the object header: an object at 0x1000 has its record at 0x1010. The event must not
// be null, and the pointer is good only as long as the object is alive.
InputEvent* RecordOf(MonoObject* event)
{
    return reinterpret_cast<InputEvent*>(reinterpret_cast<char*>(event) + kObjectHeaderSize);
}

// IDList.m_Ref, the native list a managed IDList wraps (the class's layout is the runtime's).
MonoClassField* NativeListField(MonoObject* list)
{
    return mono_class_get_field_from_name(mono_object_get_class(list), "m_Ref");
}

// Returns null both when the class has no m_Ref field and when the field was cleared, so a caller
// comparing it with a live native list sees a mismatch in either case.
void* NativeListOf(MonoObject* list)
{
    void* native = nullptr;
    if (MonoClassField* field = NativeListField(list))
        mono_field_get_value(list, field, &native);
    return native;
}

void ClearNativeList(MonoObject* list)
{
    void* none = nullptr;
    // The field holds a plain pointer value, so Mono takes the address of the new value, not the
    // value itself.
    if (MonoClassField* field = NativeListField(list))
        mono_field_set_value(list, field, &none);
}

// A new managed Event holding a copy of the record (its command text copied too).
MonoObject* MakeManagedEvent(const InputEvent& event)
{
    MonoClass* eventClass = GetCommonScriptingClasses().m_Event2;
    if (eventClass == nullptr)
        return nullptr;
    // mono_object_new runs no constructor, so the record is built in place with the native copy
    // constructor.
    MonoObject* managed = mono_object_new(mono_domain_get(), eventClass);
    new (RecordOf(managed)) InputEvent(event); // the new object's record is all zero
    return managed;
}

// Managed code marks its own copy of the event, so the caller's record never changes and the
// answer has to be read from the managed object. Null counts as not consumed.
bool WasConsumed(MonoObject* event)
{
    return event != nullptr && RecordOf(event)->m_Type == kConsumedEventType;
}

// Holds no state, so a single shared instance serves the router.
class MonoGUIDispatcher : public GUIManagedDispatcher
{
public:
    GUIBehaviour* ResolveGUIBehaviour(int instanceID) override
    {
        // The ID may belong to an object of another type; the cast then yields null.
        return ObjectDynamicCast<MonoBehaviour>(LookupObjectByInstanceId(instanceID));
    }

    bool BeginWindowsGUI(const InputEvent& event) override
    {
        const CommonScriptingClasses& classes = GetCommonScriptingClasses();
        MonoObject* managed = MakeManagedEvent(event);
        if (managed == nullptr || classes.m_GUIUtility_BeginGUI == nullptr)
            return false;
        GUIControlIdList& windows = GetGUIControlState().inGameWindows;
        // A handle of 0 means that no managed list was made for the windows, and null is passed
        // on.
        MonoObject* list = windows.GetManagedHandle() ? mono_gchandle_get_target(windows.GetManagedHandle()) : nullptr;
        int skinMode = 0, scriptID = 0, flags = 0;
        MonoBoolean useLayout = 1;
        // Mono takes value-type arguments by address and references as the object pointer itself,
        // so the ints and the bool are locals here. The order must match the managed signature.
        void* beginArguments[] = {managed, &skinMode, &scriptID, &useLayout, list};
        InvokeMethodLogException(classes.m_GUIUtility_BeginGUI, nullptr, beginArguments);
        if (classes.m_GUI_BeginWindows != nullptr)
        {
            void* windowArguments[] = {managed, &skinMode, list, &flags};
            InvokeMethodLogException(classes.m_GUI_BeginWindows, nullptr, windowArguments);
        }
        // Read after both calls, since either may have used the event.
        return WasConsumed(managed);
    }

    void BeginTabControlSearch() override
    {
        // A runtime without the method makes this call do nothing.
        if (MonoMethod* method = GetCommonScriptingClasses().m_GUIUtility_BeginTabControlSearch)
            InvokeMethodLogException(method, nullptr, nullptr);
    }

    void EndTabControlSearch(int direction) override
    {
        void* arguments[] = {&direction};
        if (MonoMethod* method = GetCommonScriptingClasses().m_GUIUtility_EndTabControlSearch)
            InvokeMethodLogException(method, nullptr, arguments);
    }

    void SetKeyboardControl(int controlID) override
    {
        void* arguments[] = {&controlID};
        if (MonoMethod* method = GetCommonScriptingClasses().m_GUIUtility_Internal_SetKeyboardControl)
            InvokeMethodLogException(method, nullptr, arguments);
    }
};
} // namespace

GUIManagedDispatcher& GetMonoGUIDispatcher()
{
    static MonoGUIDispatcher dispatcher;
    return dispatcher;
}

// The layout flag is passed for both the begin and the end, so that the two managed calls agree.
bool MonoBehaviour::CallGUIHandler(const InputEvent& event, int useLayout, bool windows)
{
    return DoGUI(event, useLayout, useLayout, windows ? 1 : 0, 0);
}

// Runs one OnGUI between BeginGUI and EndGUI and returns true when the script used the event.
// False also covers a missing instance, method or class and an exception that was logged.
bool MonoBehaviour::DoGUI(const InputEvent& event, int useLayout, int endLayout, int endWindows, int skinMode)
{
    MonoObject* instance = GetInstance();
    MonoMethod* onGUI = GetMethod(kScriptOnGUI);
    if (instance == nullptr || onGUI == nullptr)
        return false;
    CallStart();
    // Start may have destroyed the behaviour's instance.
    instance = GetInstance();
    if (instance == nullptr)
        return false;

    // The method is invoked with a null argument list, which is valid only for a method without
    // parameters.
    if (mono_signature_get_param_count(mono_method_signature(onGUI)) != 0)
    {
        ErrorStringObject("Trying to call input method with no parameters but method requires parameters",
                          GetInstanceID());
        return false;
    }
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    MonoObject* list = GetGUIIDList();
    MonoObject* managed = MakeManagedEvent(event);
    if (list == nullptr || managed == nullptr || classes.m_GUIUtility_BeginGUI == nullptr)
        return false;

    int instanceID = GetInstanceID();
    // Converted because the managed side reads a bool of MonoBoolean's size at the address, not an
    // int.
    MonoBoolean layout = useLayout != 0;
    void* beginArguments[] = {managed, &skinMode, &instanceID, &layout, list};
    InvokeMethodLogException(classes.m_GUIUtility_BeginGUI, nullptr, beginArguments);

    MonoObject* exception = nullptr;
    // Invoked directly, not through the logging helper, because an exception out of OnGUI may be a
    // regular way of leaving it. EndGUIFromException decides: true means handled and nothing is
    // logged. EndGUI is skipped on this path.
    mono_runtime_invoke(onGUI, instance, nullptr, &exception);
    if (exception != nullptr)
    {
        void* arguments[] = {exception};
        MonoObject* handled = InvokeStaticMethodByName("GUIUtility", "EndGUIFromException", arguments);
        if (handled == nullptr || !*static_cast<MonoBoolean*>(mono_object_unbox(handled)))
        {
            LogManagedException(exception, instanceID, nullptr);
            return false;
        }
    }
    else if (classes.m_GUIUtility_EndGUI != nullptr)
    {
        MonoBoolean endLayoutFlag = endLayout != 0, endWindowsFlag = endWindows != 0;
        void* endArguments[] = {&endLayoutFlag, &endWindowsFlag, list};
        InvokeMethodLogException(classes.m_GUIUtility_EndGUI, nullptr, endArguments);
    }
    return WasConsumed(managed);
}

// Returns the managed wrapper of this behaviour's control-ID list, making the native list on first
// use. A wrapper is reused only while its m_Ref still points at that native list; otherwise its
// handle is freed and a new one is made. Null means that no wrapper could be created.
MonoObject* MonoBehaviour::GetGUIIDList()
{
    if (!m_GUIIDList)
        m_GUIIDList.reset(new GUIControlIdList());
    if (const uint32_t handle = m_GUIIDList->GetManagedHandle())
    {
        MonoObject* list = mono_gchandle_get_target(handle);
        if (list != nullptr && NativeListOf(list) == m_GUIIDList.get())
            return list;
        // The old handle is released before a new one is stored over it, or the stale list would
        // stay rooted for good.
        mono_gchandle_free(handle);
        m_GUIIDList->SetManagedHandle(0);
        if (ObjectDynamicCast<MonoBehaviour>(LookupObjectByInstanceId(GetInstanceID())) != this)
            ErrorString("dynamic_instanceID_cast<MonoBehaviour*> (GetInstanceID()) != this");
        ErrorStringObject(FormatString("GUI ID List is invalid. Recreating GUI ID List: %s class: %s", GetName(),
                                       GetScriptClassName().c_str()),
                          GetInstanceID());
    }
    const uint32_t handle = CreateManagedIDList(m_GUIIDList.get(), GetCommonScriptingClasses().m_IDList);
    // A failed creation stores 0, so the next call tries again.
    m_GUIIDList->SetManagedHandle(handle);
    return handle ? mono_gchandle_get_target(handle) : nullptr;
}

// The managed list outlives the behaviour: it is cut loose so later use raises its own error.
void MonoBehaviour::ReleaseGUIState()
{
    if (!m_GUIIDList)
        return;
    if (const uint32_t handle = m_GUIIDList->GetManagedHandle())
    {
        // The order matters: the managed list is detached while the handle still reaches it, then
        // the handle is freed, and the native list that stores the handle goes last. A list that
        // already points elsewhere is left as it is.
        if (MonoObject* list = mono_gchandle_get_target(handle))
            if (NativeListOf(list) == m_GUIIDList.get())
                ClearNativeList(list);
        mono_gchandle_free(handle);
    }
    m_GUIIDList.reset();
}
