// What the network classes' bindings share: the managers they forward to, and the view ID's
// layout, which crosses the boundary by reference (NetworkMessageInfo's is asserted with it in
// NetworkScriptHooks.h). Main thread (script code).
#pragma once

#include "Runtime/Network/NetworkViewID.h"

#include <cstddef>

class NetworkManager;
class MasterServerInterface;

// Null while the slot is empty (tools and tests that run scripts without a player); the calls
// then answer zero values and change nothing.
NetworkManager* GetScriptNetworkManager();
MasterServerInterface* GetScriptMasterServer();

// OrvikEngine.NetworkViewID: level prefix, ID, type.
static_assert(sizeof(NetworkViewID) == 12, "OrvikEngine.NetworkViewID is three 32-bit fields");
static_assert(offsetof(NetworkViewID, m_ID) == 4 && offsetof(NetworkViewID, m_Type) == 8,
              "OrvikEngine.NetworkViewID's field order");
