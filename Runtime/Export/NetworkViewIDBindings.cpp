// The internal calls of OrvikEngine.NetworkViewID, sorted by method name. The managed value has
// the engine's layout and comes by reference. Owners come from the manager's view-ID allocator
// (no manager: nobody, -1). Main thread (script code).
#include "Runtime/Export/NetworkViewIDBindings.h"

#include "Runtime/Export/NetworkBindingSupport.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Network/NetworkManager.h"

// Compares the IDs by value; which manager or view they belong to plays no part.
static bool OrvikEngine_NetworkViewID_INTERNAL_CALL_Internal_Compare(const NetworkViewID* a, const NetworkViewID* b)
{
    return *a == *b;
}

// Asks the allocator and not a view, so the ID need not belong to an existing view.
static void OrvikEngine_NetworkViewID_INTERNAL_CALL_Internal_GetOwner(const NetworkViewID* viewID, int32_t* player)
{
    NetworkManager* manager = GetScriptNetworkManager();
    *player = manager != nullptr ? manager->GetViewIDOwner(*viewID) : -1;
}

// Makes a new managed string on each call; an ID of 7 with no other field set reads "AllocatedID:
// 7".
static MonoString* OrvikEngine_NetworkViewID_INTERNAL_CALL_Internal_GetString(const NetworkViewID* viewID)
{
    return CreateManagedStringFromString(viewID->ToString());
}

static bool OrvikEngine_NetworkViewID_INTERNAL_CALL_Internal_IsMine(const NetworkViewID* viewID)
{
    // Without a manager the answer is false, in keeping with the owner of -1 above: nobody's ID is
    // not the caller's either.
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr && manager->IsViewIDMine(*viewID);
}

// The value is written through the pointer, so the caller provides the storage.
static void OrvikEngine_NetworkViewID_get_unassigned(NetworkViewID* viewID)
{
    *viewID = NetworkViewID::Unassigned();
}

static const InternalCallEntry kNetworkViewIDBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkViewID, INTERNAL_CALL_Internal_Compare),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkViewID, INTERNAL_CALL_Internal_GetOwner),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkViewID, INTERNAL_CALL_Internal_GetString),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkViewID, INTERNAL_CALL_Internal_IsMine),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkViewID, get_unassigned),
};

// A plain table with no install function: the script hooks come with the NetworkView table.
const InternalCallTable kNetworkViewIDBindings = ORVIK_INTERNAL_CALL_TABLE(kNetworkViewIDBindingsEntries);
