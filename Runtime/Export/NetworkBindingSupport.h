// What the network classes' bindings share: the managers they forward to, and the records that
// cross the boundary with the same LP64 layout on both sides. Main thread (script code).
#pragma once

#include "Runtime/Network/NetworkViewID.h"

#include <cstddef>
#include <cstdint>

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

// OrvikEngine.NetworkMessageInfo: timestamp (seconds), sender's player ID, the view's ID.
struct ScriptNetworkMessageInfo
{
    double timestamp;
    int32_t sender;
    NetworkViewID viewID;
};
static_assert(sizeof(ScriptNetworkMessageInfo) == 24, "OrvikEngine.NetworkMessageInfo is 24 bytes");
static_assert(offsetof(ScriptNetworkMessageInfo, sender) == 8 && offsetof(ScriptNetworkMessageInfo, viewID) == 12,
              "OrvikEngine.NetworkMessageInfo's field offsets");
