// The internal calls of OrvikEngine.NetworkView, sorted by method name: the view's observed
// component, mode, group, ID and scope, its script RPCs, and the lookup of a view by ID. Every
// instance call unwraps the view and raises NullReferenceException when it is gone. Registering
// the table also installs the script side of the network code (NetworkScriptCalls.h).
// Main thread (script code).
#include "Runtime/Export/NetworkViewBindings.h"

#include "Runtime/Export/NetworkBindingSupport.h"
#include "Runtime/Export/NetworkScriptCalls.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

#include <string>

namespace
{
NetworkView* ViewOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<NetworkView>(self);
}
} // namespace

// Null, with the manager's error, when no enabled view has the ID.
static ScriptingObject* OrvikEngine_NetworkView_INTERNAL_CALL_Find(const NetworkViewID* viewID)
{
    NetworkManager* manager = GetScriptNetworkManager();
    NetworkView* view = manager != nullptr ? manager->ViewIDFind(*viewID) : nullptr;
    return view != nullptr ? ObjectToScriptingObject(view) : nullptr;
}

static void OrvikEngine_NetworkView_INTERNAL_CALL_Internal_SetViewID(ScriptingObject* self, const NetworkViewID* viewID)
{
    if (NetworkView* view = ViewOf(self))
        view->SetViewID(*viewID);
}

static void OrvikEngine_NetworkView_Internal_GetViewID(ScriptingObject* self, NetworkViewID* viewID)
{
    NetworkView* view = ViewOf(self);
    *viewID = view != nullptr ? view->GetViewID() : NetworkViewID::Unassigned();
}

// The argument array goes to the script side unchanged: it checks and packs it.
static void OrvikEngine_NetworkView_Internal_RPC(ScriptingObject* self, MonoString* name, int mode,
                                                 MonoArray* arguments)
{
    if (NetworkView* view = ViewOf(self))
        view->RPC(ManagedStringToString(name).c_str(), mode, arguments);
}

static void OrvikEngine_NetworkView_Internal_RPC_Target(ScriptingObject* self, MonoString* name, int player,
                                                        MonoArray* arguments)
{
    if (NetworkView* view = ViewOf(self))
        view->RPC_Target(ManagedStringToString(name).c_str(), player, arguments);
}

static bool OrvikEngine_NetworkView_SetScope(ScriptingObject* self, int player, bool inScope)
{
    NetworkView* view = ViewOf(self);
    return view != nullptr && view->SetScope(player, inScope);
}

static int OrvikEngine_NetworkView_get_group(ScriptingObject* self)
{
    NetworkView* view = ViewOf(self);
    return view != nullptr ? view->GetGroup() : 0;
}

static ScriptingObject* OrvikEngine_NetworkView_get_observed(ScriptingObject* self)
{
    NetworkView* view = ViewOf(self);
    Component* observed = view != nullptr ? view->GetObserved() : nullptr;
    return observed != nullptr ? ObjectToScriptingObject(observed) : nullptr;
}

static int OrvikEngine_NetworkView_get_stateSynchronization(ScriptingObject* self)
{
    NetworkView* view = ViewOf(self);
    return view != nullptr ? view->GetStateSynchronization() : 0;
}

// 0 to 31; the view refuses others with an error and keeps its group.
static void OrvikEngine_NetworkView_set_group(ScriptingObject* self, int group)
{
    if (NetworkView* view = ViewOf(self))
        view->SetGroup(group);
}

// Null, a destroyed object or one that is no component observes nothing.
static void OrvikEngine_NetworkView_set_observed(ScriptingObject* self, ScriptingObject* component)
{
    if (NetworkView* view = ViewOf(self))
        view->SetObserved(ScriptingObjectToNativeOrNull<Component>(component));
}

static void OrvikEngine_NetworkView_set_stateSynchronization(ScriptingObject* self, int mode)
{
    if (NetworkView* view = ViewOf(self))
        view->SetStateSynchronization(mode);
}

static const InternalCallEntry kNetworkViewBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkView, INTERNAL_CALL_Find),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkView, INTERNAL_CALL_Internal_SetViewID),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkView, Internal_GetViewID),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkView, Internal_RPC),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkView, Internal_RPC_Target),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkView, SetScope),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkView, get_group),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkView, get_observed),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkView, get_stateSynchronization),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkView, set_group),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkView, set_observed),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkView, set_stateSynchronization),
};

const InternalCallTable kNetworkViewBindings =
    ORVIK_INTERNAL_CALL_TABLE_INSTALLING(kNetworkViewBindingsEntries, &InstallNetworkScriptHooks);
