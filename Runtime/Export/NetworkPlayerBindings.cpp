// The internal calls of OrvikEngine.NetworkPlayer, sorted by method name: a player's address,
// port and GUID from the manager's player table, and this device's own. Without a manager the
// texts are empty and the numbers 0 (the local player index -1). Main thread (script code).
#include "Runtime/Export/NetworkPlayerBindings.h"

#include "Runtime/Export/NetworkBindingSupport.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"

#include <string>

// Both arms yield a std::string, so the conversion to a managed string runs with or without a
// manager.
static MonoString* OrvikEngine_NetworkPlayer_Internal_GetExternalIP()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return CreateManagedStringFromString(manager != nullptr ? manager->GetExternalIP() : std::string());
}

static int OrvikEngine_NetworkPlayer_Internal_GetExternalPort()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr ? manager->GetExternalPort() : 0;
}

// The player number is passed on unchecked; what an unknown player yields is decided by
// GetPlayerGUID. The address and port calls below treat their argument the same way.
static MonoString* OrvikEngine_NetworkPlayer_Internal_GetGUID(int player)
{
    NetworkManager* manager = GetScriptNetworkManager();
    return CreateManagedStringFromString(manager != nullptr ? manager->GetPlayerGUID(player) : std::string());
}

static MonoString* OrvikEngine_NetworkPlayer_Internal_GetIPAddress(int player)
{
    NetworkManager* manager = GetScriptNetworkManager();
    return CreateManagedStringFromString(manager != nullptr ? manager->GetPlayerAddressString(player) : std::string());
}

static MonoString* OrvikEngine_NetworkPlayer_Internal_GetLocalGUID()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return CreateManagedStringFromString(manager != nullptr ? manager->GetLocalGUID() : std::string());
}

// The one call here that does not go through the manager, so its answer does not depend on the
// slot being filled. A script can therefore get an address from it while Internal_GetLocalPort
// answers 0.
static MonoString* OrvikEngine_NetworkPlayer_Internal_GetLocalIP()
{
    return CreateManagedStringFromString(GetLocalIP());
}

// This is the manager's own port, read with GetPort; Internal_GetExternalPort asks for the
// external one, and the two need not agree.
static int OrvikEngine_NetworkPlayer_Internal_GetLocalPort()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr ? manager->GetPort() : 0;
}

// A missing manager gives -1 here but 0 in the port calls, so a caller cannot use the same test
// for both.
static int OrvikEngine_NetworkPlayer_Internal_GetPlayerIndex()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr ? manager->GetPlayerID() : -1;
}

static int OrvikEngine_NetworkPlayer_Internal_GetPort(int player)
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr ? manager->GetPlayerPort(player) : 0;
}

// Each entry repeats the name of a function above, so a rename has to be made in both places. New
// entries go in by name: Internal_GetPlayerIndex precedes Internal_GetPort because "l" sorts
// before "o".
static const InternalCallEntry kNetworkPlayerBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkPlayer, Internal_GetExternalIP),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkPlayer, Internal_GetExternalPort),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkPlayer, Internal_GetGUID),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkPlayer, Internal_GetIPAddress),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkPlayer, Internal_GetLocalGUID),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkPlayer, Internal_GetLocalIP),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkPlayer, Internal_GetLocalPort),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkPlayer, Internal_GetPlayerIndex),
    ORVIK_INTERNAL_CALL(OrvikEngine, NetworkPlayer, Internal_GetPort),
};

// A const at namespace scope has internal linkage in C++ unless an extern declaration comes first,
// so that declaration must be in view here for other files to link to the table.
const InternalCallTable kNetworkPlayerBindings = ORVIK_INTERNAL_CALL_TABLE(kNetworkPlayerBindingsEntries);
