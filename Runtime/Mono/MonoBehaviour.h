// MonoBehaviour: the component that runs a script. It refers to a script asset (MonoScript),
// owns one managed object of the script's class (the script instance, which is also its
// wrapper) and turns the engine's life-cycle events into calls of the script's methods:
// Awake, OnEnable, Start/Main, Update, FixedUpdate, LateUpdate, OnDisable, OnDestroy, OnValidate.
// One without a game object is a scriptable object.
//
// Order: Awake runs once (queued 1000 s in the past, so a pass runs pending Awakes before the
// Starts queued 10 s in the past); a script with OnEnable gets Awake then OnEnable when it is
// enabled; Start runs once, at the queued call or the first update-type call; OnDisable and
// OnDestroy only after Awake.
//
// Threads: main thread; the instance release in the destructor holds the object-table lock.
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/Mono/MonoScript.h"

#include <memory>
#include <string>

typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoObject MonoObject;

struct CoroutineRecord;
class Camera;
struct ImageFilter;
class RenderTexture;

class GUIControlIdList;

// A behaviour whose script has OnGUI joins the GUI event router while it is enabled.
class MonoBehaviour : public Behaviour, public GUIBehaviour
{
    ORVIK_DECLARE_OBJECT(MonoBehaviour, Behaviour)

    PPtr<MonoScript> m_Script;
    std::string m_Name; // the behaviour's own name, used when it has no game object
    // Then the fields of the managed instance (MonoBehaviourSerialization.h).
    ORVIK_DECLARE_TRANSFER(MonoBehaviour)

public:
    // The Behaviour part, the script (through `script`) and the name.
    template <class TransferFunction> void TransferEngineFields(TransferFunction& transfer, PPtr<MonoScript>& script);

public:
    MonoBehaviour(BaseAllocator* allocator, ObjectCreationMode mode);

    bool IsScriptBacked() const override { return true; }
    const char* GetName() const override;
    void SetName(const char* name) override;

    void AfterLoad(AfterLoadMode mode) override;
    void ResetForAddedComponent() override {}
    int GetSupportedMessagesMask() const override;
    void WillDestroyComponent() override;
    void Deactivate(DeactivateMode mode) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Assigns the script and builds the instance (adopting `adopt` when given), leaving and
    // re-entering the update lists around it.
    // On the loading thread the script resolves through the thread-safe lookup.
    void SetScript(const PPtr<MonoScript>& script, MonoObject* adopt = nullptr, bool onLoadingThread = false);
    MonoScript* GetScript() const { return m_Script; }
    int GetScriptInstanceID() const override { return m_Script.GetInstanceID(); }
    // Bytes of the managed instance (header included); 0 without a class.
    int GetInstanceSize() const;
    // Releases the instance, then makes one of the script's class (or adopts `adopt`). An
    // unusable script warns once and leaves the behaviour without an instance.
    void RebuildMonoInstance(MonoObject* adopt, bool onLoadingThread = false);
    void ReleaseMonoInstance();

    void CallAwake();
    void CallStart();
    // Calls method-table entry `index` without arguments when it exists (and, for the IfActive
    // form, the game object is active). Exceptions are logged with this behaviour as context.
    void CallMethodIfActive(int index);
    // "OnRenderObject", from the render manager after a camera's render layers.
    void RenderObject();
    // "OnRenderImage" with the wrappers of both textures (null: the screen), as an image filter of
    // the game object's camera.
    void CallOnRenderImage(RenderTexture* source, RenderTexture* destination);
    void CallMethod(int index);
    bool CallMethodByName(const char* name);

    // Calls a script method with an optional argument; an enumerator it returns starts a
    // coroutine, whose record is returned while it waits (null otherwise). A parameterless method
    // ignores the argument; a method of one parameter needs one. An argument that does not fit
    // the parameter is converted between int, float and double (to int toward zero, as the
    // managed cast does); any other mismatch goes through OrvikEngine.SetupCoroutine.InvokeMember.
    CoroutineRecord* CallMethodWithArgument(MonoMethod* method, MonoObject* argument);
    // The script's method of that name (the script's name map), or null.
    MonoMethod* FindScriptMethod(const char* name) const;
    // Runs what `method` (may be null) returned as a coroutine when it is an enumerator.
    CoroutineRecord* CreateCoroutine(MonoMethod* method, MonoObject* returned);
    // The managed Coroutine of a started coroutine, or null (finished at once or not started).
    MonoObject* StartCoroutine(const char* name, MonoObject* argument);
    MonoObject* StartCoroutineManaged(MonoObject* enumerator);
    void StopCoroutineByName(const char* name);
    void StopAllCoroutines();
    size_t GetCoroutineCount() const { return m_ActiveCoroutines.Count(); }

    // Calls the parameterless method of that name after `delay` seconds, then every `repeatRate`
    // seconds unless it is 0. A rate that is neither 0 nor above 0.00001 raises OrvikException
    // (as the calling binding returns) and queues nothing.
    void InvokeDelayed(const char* name, float delay, float repeatRate);
    bool IsInvoking(const char* name) const;
    bool IsInvokingAll() const;
    void CancelInvoke(const char* name);
    void CancelInvokeAll();
    // Runs the first parameterless instance method of that name, when there is an instance.
    void InvokeMethodNamed(const char* name);

    // The managed instance, or null.
    MonoObject* GetInstance() const;
    bool IsInstanceAlive() const;
    MonoClass* GetClass() const { return m_Class; }
    ScriptType GetScriptType() const { return m_ScriptType; }
    MonoMethod* GetMethod(int index) const;
    bool GetUseGUILayout() const override { return m_UseGUILayout; }
    int GetGUIInstanceID() const override { return GetInstanceID(); }
    bool CallGUIHandler(const InputEvent& event, int useLayout, bool windows) override;
    // Runs OnGUI in one GUI pass: (event, use layout, layout at end, windows at end, skin mode).
    // True when the managed event came back used.
    bool DoGUI(const InputEvent& event, int useLayout, int endLayout, int endWindows, int skinMode);
    // The managed IDList over this behaviour's control-ID list, made (again) when needed.
    MonoObject* GetGUIIDList();
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }

    // The engine's messages (registered for every script behaviour class): the script's method for
    // message `messageID`, with the payload as its argument when it takes one. A disabled
    // behaviour gets every message but those marked not for disabled behaviours.
    static void HandleMessage(Object* receiver, int messageID, const MessageData& data);
    static bool WillHandleMessage(Object* receiver, int messageID, const MessageData& data);
    static void InitializeClass();
    static void CleanupClass() {}

    // The unused-asset collection is about to unload this behaviour: its disable callbacks run.
    // Whether the instance is alive.
    bool DisableForUnload();

    // Its managed instance and its game object.
    void PrefetchForUpdate() const override;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
    ~MonoBehaviour() override;

private:
    Camera* GetOwnCamera() const;
    // This behaviour's entry in its camera's filter chain (equal for every call).
    ImageFilter GetImageFilter();
    // Update, FixedUpdate or LateUpdate: Start first, then the entry when the game object is active.
    void CallUpdateEntry(int index);
    void CallUpdateEntryGeneral(int index);
    void InvokeEntry(int index);
    // OnDisable, then the engine's own disable hook of the script's base class.
    void CallOnDisable();
    void ReportUnusableScript(const MonoScript* script) const;
    CoroutineRecord* StartEnumerator(MonoMethod* method, MonoObject* enumerator, const char* failureText);

    MonoClass* m_Class;
    const MonoScript::MethodTable* m_Methods; // the script's tables, not copies
    const MonoScript::ThunkTable* m_Thunks;
    const MonoScript::MethodMap* m_MethodMap;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    IntrusiveList<CoroutineRecord> m_ActiveCoroutines;
    ScriptType m_ScriptType;
    bool m_DidAwake;
    bool m_DidStart;
    bool m_UseGUILayout;
    bool m_IsDestroying;
    bool m_InstanceTried; // an instance was built (or refused) at least once
    std::unique_ptr<GUIControlIdList> m_GUIIDList; // made at the first GUI pass

    void ReleaseGUIState();
};

// The behaviour's script asset is going away: its delayed calls are cancelled and it lets go of
// its managed instance (a behaviour without one is left alone).
void ReleaseScriptInstance(MonoBehaviour& behaviour);
// Script behaviours using this script let go of their instances (the script is going away).
void ReleaseScriptInstancesOf(const MonoScript& script);
