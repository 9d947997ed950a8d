// The script side of the network code: what the network views ask of scripts through the hooks of
// NetworkScriptHooks.h. Script RPC arguments are checked against the RPC method's declaration and
// packed by type; on arrival they are read into a scratch area for the call and the method is
// invoked, only on a method that carries the RPC attribute. A script that a view observes packs
// its state in OnSerializeNetworkView through a managed BitStream. Installed with the network
// view's internal calls. Main thread (script code).
//
// RPC parameter types and their wire forms (plain packing): bool 1 bit; int and float 32 bits;
// string the compressed UTF-8 text (at most 4095 bytes); NetworkPlayer its ID as 32 bits;
// NetworkViewID its compact form; Vector3 and Quaternion 3 and 4 floats; a byte array its
// length as 32 bits, then the bytes. A last NetworkMessageInfo parameter is never sent: the
// receiver fills it. A receiver refuses any other type.
#pragma once

#include "External/netkit/RakNetTypes.h"
#include "Runtime/Network/NetworkScriptHooks.h"

namespace RakNet
{
class BitStream;
}
class GameObject;
class NetworkView;

void InstallNetworkScriptHooks();

// The hooks themselves (tests call them as the network code does).
bool PackScriptRPCArguments(GameObject& target, const char* name, RakNet::BitStream& stream, void* managedArguments,
                            NetworkView& view);
bool InvokeScriptRPC(GameObject& target, const char* name, RakNet::BitStream& stream,
                     const RakNet::SystemAddress& sender, const NetworkViewID& viewID, RakNet::Time timestamp,
                     NetworkView& view);
void SerializeScriptState(Behaviour& script, BitstreamPacker& packer, const NetworkMessageInfo& info);
void CallOnNetworkInstantiate(GameObject& gameObject, const NetworkMessageInfo& info);
