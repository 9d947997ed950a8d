// NetworkScriptHooks: the seam through which the network code reaches script code without
// including the scripting host. The script side registers the hooks once at start-up; each hook
// left null is a no-op (nothing packed, no script runs, the call is not sent). Also the record
// every received state and RPC hands to scripts.
//
// Main thread only.
#pragma once

#include "External/netkit/RakNetTypes.h"
#include "Runtime/Network/NetworkViewID.h"

#include <cstddef>
#include <cstdint>

namespace RakNet
{
class BitStream;
}
class Behaviour;
class BitstreamPacker;
class GameObject;
class NetworkView;

// What a script learns of a received state or RPC. The managed struct has the same LP64 layout:
// 24 bytes, the sender at 8, the view ID at 12.
struct NetworkMessageInfo
{
    double timestamp = -1.0; // seconds; -1 when there is none
    int32_t sender = -1;     // player ID; -1 when there is none
    NetworkViewID viewID;
};
static_assert(sizeof(NetworkMessageInfo) == 24, "NetworkMessageInfo crosses into managed code");
static_assert(offsetof(NetworkMessageInfo, sender) == 8, "NetworkMessageInfo crosses into managed code");
static_assert(offsetof(NetworkMessageInfo, viewID) == 12, "NetworkMessageInfo crosses into managed code");

struct NetworkScriptHooks
{
    // A view observes a script behaviour: run its OnSerializeNetworkView with a managed stream that
    // holds `packer` only during the call. Packs nothing when the behaviour's game object is
    // inactive, it has no managed instance or its script has no such method. The packer's
    // changed and ok flags are the result.
    void (*serializeState)(Behaviour& script, BitstreamPacker& packer, const NetworkMessageInfo& info) = nullptr;

    // A script calls an RPC through `view`: check `managedArguments` (the managed object array,
    // opaque here) against the RPC method of the scripts of `target` and write them into `stream`
    // once, for the first script that has the method. False, after logging why, when the call
    // must not be sent.
    bool (*packRPCArguments)(GameObject& target, const char* name, RakNet::BitStream& stream, void* managedArguments,
                             NetworkView& view) = nullptr;

    // A received RPC, or a local one: `stream` is positioned at the arguments. Reads them for the
    // first script of `target` with the RPC method and invokes it; a script whose read or call
    // fails hands over to the next. False when no script ran it (logged).
    bool (*invokeRPC)(GameObject& target, const char* name, RakNet::BitStream& stream,
                      const RakNet::SystemAddress& sender, const NetworkViewID& viewID, RakNet::Time timestamp,
                      NetworkView& view) = nullptr;

    // A network-instantiated hierarchy is awake: call OnNetworkInstantiate on the scripts of one of
    // its game objects (the engine walks the hierarchy in order) and report missing scripts.
    void (*networkInstantiated)(GameObject& gameObject, const NetworkMessageInfo& info) = nullptr;
};

// Replaces every hook at once; a default-constructed set removes them.
void SetNetworkScriptHooks(const NetworkScriptHooks& hooks);
const NetworkScriptHooks& GetNetworkScriptHooks();
