// The internal calls of OrvikEngine.Network, sorted by method name: the network manager's starts,
// connects, players, groups, view IDs and the outside services' endpoints. Players cross as their
// 32-bit IDs, view IDs and vectors by reference. Without a manager every call answers a zero
// value and changes nothing. Main thread (script code).
#include "Runtime/Export/NetworkBindings.h"

#include "Runtime/Export/NetworkBindingSupport.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkServices.h"
#include "Runtime/Network/NetworkUtility.h"

#include <mono/metadata/object.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// A dotted address with this endpoint's port kept; text that names no host leaves it as it was.
void SetEndpointAddress(RakNet::SystemAddress& endpoint, MonoString* text)
{
    // Changes the caller's endpoint in place. The temporary string lives until the end of the
    // statement, so the pointer from c_str() holds for the whole call.
    endpoint.SetBinaryAddress(ManagedStringToString(text).c_str());
}

// An endpoint never set prints as the empty text rather than the kit's unassigned address.
MonoString* EndpointAddressText(const RakNet::SystemAddress& endpoint, bool withPort)
{
    // Only the address decides whether the endpoint counts as set: with a binaryAddress of 0 the
    // text is empty even if a port is stored and withPort is true.
    return CreateManagedStringFromString(endpoint.binaryAddress == 0 ? std::string() : endpoint.ToString(withPort));
}
} // namespace

static void OrvikEngine_Network_CloseConnection(int player, bool sendDisconnectionNotification)
{
    // The player ID is not checked on this side; the manager has to deal with one it does not
    // know.
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->CloseConnection(player, sendDisconnectionNotification);
}

// Only a client's own objects or, on a server, any player's (the manager refuses the rest).
static void OrvikEngine_Network_DestroyPlayerObjects(int player)
{
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->DestroyPlayerObjects(player);
}

static void OrvikEngine_Network_Disconnect(int timeout)
{
    // The timeout is clamped before it becomes unsigned, since -1 would otherwise turn into
    // 4294967295. So -1 is passed as 0 and 200 stays 200.
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->Disconnect(uint32_t(timeout < 0 ? 0 : timeout), true);
}

// Without a manager the answer is -1 rather than 0, so it can't be taken for a very short ping.
static int OrvikEngine_Network_GetAveragePing(int player)
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr ? manager->GetAveragePing(player) : -1;
}

static int OrvikEngine_Network_GetLastPing(int player)
{
    NetworkManager* manager = GetScriptNetworkManager();
    // Uses the same -1 as GetAveragePing when there is no manager.
    return manager != nullptr ? manager->GetLastPing(player) : -1;
}

// Calls the free function of the same name and needs no manager, so it gives a real answer even
// while the manager slot is empty.
static bool OrvikEngine_Network_HavePublicAddress()
{
    return HavePublicAddress();
}

static void OrvikEngine_Network_InitializeSecurity()
{
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->InitializeSecurity();
}

// Returns the manager's result code. Without a manager it is an error code, the same one the
// connect calls return, so a script sees a failed start rather than success.
static int OrvikEngine_Network_InitializeServer(int connections, int listenPort, bool useNat)
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr ? manager->InitializeServer(connections, listenPort, useNat)
                              : kCreateSocketOrThreadFailure;
}

// The ID goes out through the pointer, which is written on both paths: without a manager the
// script gets the unassigned ID, not leftover memory. The pointer must be valid, as it is not
// tested.
static void OrvikEngine_Network_Internal_AllocateViewID(NetworkViewID* viewID)
{
    NetworkManager* manager = GetScriptNetworkManager();
    *viewID = manager != nullptr ? manager->AllocateViewID() : NetworkViewID::Unassigned();
}

// Parsed as strtoull parses: decimal digits up to the first other character ("abc" is GUID 0).
static int OrvikEngine_Network_Internal_ConnectToGuid(MonoString* guid, MonoString* password)
{
    // The manager is tested before any text is converted, here and in the other two connect calls.
    NetworkManager* manager = GetScriptNetworkManager();
    if (manager == nullptr)
        return kCreateSocketOrThreadFailure;
    RakNet::RakNetGUID server;
    // Parsing stops at the first character that is no digit, so "123x" gives 123. A number too
    // large for 64 bits becomes the largest unsigned 64-bit value, and null text is left to
    // ManagedStringToString.
    server.g = std::strtoull(ManagedStringToString(guid).c_str(), nullptr, 10);
    server.systemIndex = 0xFFFF;
    return manager->ConnectViaNat(server, 0, ManagedStringToString(password));
}

// Hands the manager a whole list of hosts to connect to, where Internal_ConnectToSingleIP hands it
// one. All of them share the same remote port, listen port and password.
static int OrvikEngine_Network_Internal_ConnectToIPs(MonoArray* addresses, int remotePort, int listenPort,
                                                     MonoString* password)
{
    NetworkManager* manager = GetScriptNetworkManager();
    if (manager == nullptr)
        return kCreateSocketOrThreadFailure;
    std::vector<std::string> hosts;
    const size_t count = GetManagedArrayLengthOrZero(addresses);
    // The element pointer is fetched only when there is something to read. With a count of 0 the
    // loop does not run and the manager receives an empty list.
    MonoString** texts = count > 0 ? GetManagedArrayData<MonoString*>(addresses) : nullptr;
    // Each string is copied into native memory in array order, with duplicates kept: { "a", "b",
    // "a" } gives three hosts. The connect call then no longer depends on the managed array.
    for (size_t i = 0; i < count; ++i)
        hosts.push_back(ManagedStringToString(texts[i]));
    return manager->ConnectToHostList(hosts, remotePort, listenPort, ManagedStringToString(password));
}

static int OrvikEngine_Network_Internal_ConnectToSingleIP(MonoString* address, int remotePort, int listenPort,
                                                          MonoString* password)
{
    NetworkManager* manager = GetScriptNetworkManager();
    if (manager == nullptr)
        return kCreateSocketOrThreadFailure;
    // The address is passed as text, so turning it into an endpoint is left to the manager.
    return manager->Connect(ManagedStringToString(address), remotePort, listenPort, ManagedStringToString(password));
}

// The local player's ID, or -1 without a manager; 0 is not used for that case.
static int OrvikEngine_Network_Internal_GetPlayer()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr ? manager->GetPlayerID() : -1;
}

// The double is returned through a pointer rather than as the result, and is written on both
// paths, with 0.0 when there is no manager.
static void OrvikEngine_Network_Internal_GetTime(double* time)
{
    NetworkManager* manager = GetScriptNetworkManager();
    *time = manager != nullptr ? manager->GetTime() : 0.0;
}

// The older form without a NAT argument. It goes through InitializeServer with useNat false, so
// (8, 25000) behaves as (8, 25000, false), including the error code when there is no manager.
static int OrvikEngine_Network_Internal_InitializeServerDeprecated(int connections, int listenPort)
{
    return OrvikEngine_Network_InitializeServer(connections, listenPort, false);
}

// Switches sending for a group without naming a player; Internal_SetSendingSpecific below does it
// for one player and group.
static void OrvikEngine_Network_Internal_SetSendingGlobal(int group, bool enabled)
{
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetSendingGlobal(group, enabled);
}

// The argument order, player before group, matters: both are plain ints, so a swap would compile
// without notice.
static void OrvikEngine_Network_Internal_SetSendingSpecific(int player, int group, bool enabled)
{
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetSendingEnabled(player, group, enabled);
}

// The view ID arrives by reference and is read only once a manager is found.
static void OrvikEngine_Network_INTERNAL_CALL_Destroy(const NetworkViewID* viewID)
{
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->DestroyViewID(*viewID);
}

// The clone (or the cloned component when a component was given), null when refused.
static ScriptingObject* OrvikEngine_Network_INTERNAL_CALL_Instantiate(ScriptingObject* prefab, const Vector3f* position,
                                                                      const Quaternionf* rotation, int group)
{
    // The prefab is resolved as a plain Object, so both a game object and a component are
    // accepted. A null or dead one gives a null result here and raises nothing in this function.
    Object* original = ScriptingObjectToObject(prefab);
    if (original == nullptr)
        return nullptr;
    NetworkManager* manager = GetScriptNetworkManager();
    // Position and rotation are dereferenced only when there is a manager. A null clone means
    // either no manager or a refusal, and the script can't tell the two apart.
    Object* clone = manager != nullptr ? manager->Instantiate(*original, *position, *rotation, group) : nullptr;
    // The clone is wrapped only when it exists, so a refusal reaches the script as a null
    // reference.
    return clone != nullptr ? ObjectToScriptingObject(clone) : nullptr;
}

// Player, view ID and group mask are passed on together as one selection; the mask is unsigned, so
// all 32 bits can be used.
static void OrvikEngine_Network_INTERNAL_CALL_Internal_RemoveRPCs(int player, const NetworkViewID* viewID,
                                                                  uint32_t groupMask)
{
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->RemoveRPCs(player, *viewID, groupMask);
}

static void OrvikEngine_Network_SetLevelPrefix(int prefix)
{
    // The prefix is not range-checked here; it crosses as a signed int.
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetLevelPrefix(prefix);
}

// Receiving is switched per player and group. Unlike sending, it has no entry that leaves out the
// player.
static void OrvikEngine_Network_SetReceivingEnabled(int player, int group, bool enabled)
{
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetReceivingEnabled(player, group, enabled);
}

// The first argument of the manager's TestConnection tells this test from the NAT one. Here it is
// false, and the script decides whether to force a new test. Without a manager the result is -2.
static int OrvikEngine_Network_TestConnection(bool forceTest)
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr ? manager->TestConnection(false, forceTest) : -2;
}

static int OrvikEngine_Network_TestConnectionNAT()
{
    NetworkManager* manager = GetScriptNetworkManager();
    // The NAT variant passes true for the force argument as well, so the script has no say in it,
    // unlike in TestConnection.
    return manager != nullptr ? manager->TestConnection(true, true) : -2;
}

// Builds a managed NetworkPlayer array straight from 32-bit IDs, which requires the managed struct
// to hold just that one integer. A field added there would break the element layout.
static MonoArray* OrvikEngine_Network_get_connections()
{
    NetworkManager* manager = GetScriptNetworkManager();
    // Without a manager the vector is empty, so the script receives an array of length 0 rather
    // than null and can loop over it unchecked.
    const std::vector<int32_t> players = manager != nullptr ? manager->GetConnections() : std::vector<int32_t>();
    return CreateManagedArray(players.data(), players.size(), GetCommonScriptingClasses().m_NetworkPlayer);
}

static MonoString* OrvikEngine_Network_get_connectionTesterIP()
{
    NetworkManager* manager = GetScriptNetworkManager();
    // Printed without the port, which has its own property. An unset address and a missing manager
    // both read as empty text.
    return manager != nullptr ? EndpointAddressText(manager->GetConnTesterAddress(), false) : CreateManagedString("");
}

static int OrvikEngine_Network_get_connectionTesterPort()
{
    NetworkManager* manager = GetScriptNetworkManager();
    // The port is read whether or not the address is set, so it can be nonzero while
    // connectionTesterIP is empty.
    return manager != nullptr ? manager->GetConnTesterAddress().port : 0;
}

static MonoString* OrvikEngine_Network_get_incomingPassword()
{
    NetworkManager* manager = GetScriptNetworkManager();
    // Both branches yield a std::string, so a missing manager reads as an empty password and not
    // as null.
    return CreateManagedStringFromString(manager != nullptr ? manager->GetIncomingPassword() : std::string());
}

static bool OrvikEngine_Network_get_isClient()
{
    NetworkManager* manager = GetScriptNetworkManager();
    // With no manager both isClient and isServer are false.
    return manager != nullptr && manager->IsClient();
}

static bool OrvikEngine_Network_get_isMessageQueueRunning()
{
    NetworkManager* manager = GetScriptNetworkManager();
    // A missing manager reads as a queue that is not running.
    return manager != nullptr && manager->GetMessageQueueRunning();
}

static bool OrvikEngine_Network_get_isServer()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr && manager->IsServer();
}

static int OrvikEngine_Network_get_logLevel()
{
    NetworkManager* manager = GetScriptNetworkManager();
    // The level crosses as a plain int, with 0 when there is no manager.
    return manager != nullptr ? manager->GetDebugLevel() : 0;
}

static int OrvikEngine_Network_get_maxConnections()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr ? manager->GetMaxConnections() : 0;
}

// Reads back what set_minimumAllocatableViewIDs handed to the manager, or 0 without one.
static int OrvikEngine_Network_get_minimumAllocatableViewIDs()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr ? manager->GetMinimumAllocatableViewIDs() : 0;
}

// The facilitator's address is resolved from the built-in host when unset, and printed with its
// port, unlike the other endpoints.
static MonoString* OrvikEngine_Network_get_natFacilitatorIP()
{
    NetworkManager* manager = GetScriptNetworkManager();
    if (manager == nullptr)
        return CreateManagedString("");
    // Resolving comes before the read and works on the manager itself, so reading this property
    // can change the stored facilitator address. Read the other way round, an unset address would
    // print as empty text.
    NetworkServices::ResolveFacilitatorAddress(*manager, false);
    return EndpointAddressText(manager->GetFacilitatorAddress(), true);
}

static int OrvikEngine_Network_get_natFacilitatorPort()
{
    NetworkManager* manager = GetScriptNetworkManager();
    if (manager == nullptr)
        return 0;
    // The port getter resolves first as well, so reading the port before the IP gives the same
    // values as reading it after.
    NetworkServices::ResolveFacilitatorAddress(*manager, false);
    return manager->GetFacilitatorAddress().port;
}

static int OrvikEngine_Network_get_peerType()
{
    NetworkManager* manager = GetScriptNetworkManager();
    // No manager is reported as disconnected, so script code that checks the peer type needs no
    // extra case.
    return manager != nullptr ? manager->GetPeerType() : kDisconnected;
}

static MonoString* OrvikEngine_Network_get_proxyIP()
{
    NetworkManager* manager = GetScriptNetworkManager();
    // Unlike the facilitator's getter, this one resolves nothing: an unset proxy stays unset and
    // reads as empty text.
    return manager != nullptr ? EndpointAddressText(manager->GetProxyAddress(), false) : CreateManagedString("");
}

static MonoString* OrvikEngine_Network_get_proxyPassword()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return CreateManagedStringFromString(manager != nullptr ? manager->GetProxyPassword() : std::string());
}

static int OrvikEngine_Network_get_proxyPort()
{
    NetworkManager* manager = GetScriptNetworkManager();
    // Taken from the same stored endpoint as proxyIP, so setting one of the two leaves the other
    // as it was.
    return manager != nullptr ? manager->GetProxyAddress().port : 0;
}

// The manager's own value in whatever unit it keeps; no conversion happens in either direction.
static float OrvikEngine_Network_get_sendRate()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr ? manager->GetSendrate() : 0.0f;
}

static bool OrvikEngine_Network_get_useNat()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr && manager->GetUseNat();
}

static bool OrvikEngine_Network_get_useProxy()
{
    NetworkManager* manager = GetScriptNetworkManager();
    return manager != nullptr && manager->GetUseProxy();
}

// The tester's port is kept; the manager forgets the cached test result.
static void OrvikEngine_Network_set_connectionTesterIP(MonoString* address)
{
    NetworkManager* manager = GetScriptNetworkManager();
    if (manager == nullptr)
        return;
    // Works on a copy and stores it through the setter, because the setter is where the cached
    // test result is dropped. Writing into the manager's address directly would leave an old
    // result standing.
    RakNet::SystemAddress tester = manager->GetConnTesterAddress();
    // Text that names no host leaves the copy unchanged, yet the setter still runs, so the cached
    // result is dropped in that case too.
    SetEndpointAddress(tester, address);
    manager->SetConnTesterAddress(tester);
}

// The tester's address is kept; the manager forgets the cached test result.
static void OrvikEngine_Network_set_connectionTesterPort(int port)
{
    NetworkManager* manager = GetScriptNetworkManager();
    if (manager == nullptr)
        return;
    RakNet::SystemAddress tester = manager->GetConnTesterAddress();
    // The port is kept in 16 bits, so a value outside 0 to 65535 wraps: 70000 is stored as 4464.
    tester.port = uint16_t(port);
    manager->SetConnTesterAddress(tester);
}

static void OrvikEngine_Network_set_incomingPassword(MonoString* password)
{
    // The managed text is converted to a native string before it is passed on, so the manager does
    // not hold a managed reference.
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetIncomingPassword(ManagedStringToString(password));
}

static void OrvikEngine_Network_set_isMessageQueueRunning(bool running)
{
    // Only passes the switch on; what happens to messages that arrive while the queue is stopped
    // is up to the manager.
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetMessageQueueRunning(running);
}

static void OrvikEngine_Network_set_logLevel(int level)
{
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetDebugLevel(level);
}

static void OrvikEngine_Network_set_maxConnections(int connections)
{
    // The count goes on unchecked, so any limit or special value has to be handled by the manager.
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetMaxConnections(connections);
}

static void OrvikEngine_Network_set_minimumAllocatableViewIDs(int count)
{
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetMinimumAllocatableViewIDs(count);
}

// Written without resolving: the text or the port replaces that part of the stored address.
static void OrvikEngine_Network_set_natFacilitatorIP(MonoString* address)
{
    // The getter returns a reference to the stored endpoint, so this writes into the manager
    // directly. No setter runs, in contrast to the connection tester.
    if (NetworkManager* manager = GetScriptNetworkManager())
        SetEndpointAddress(manager->GetFacilitatorAddress(), address);
}

static void OrvikEngine_Network_set_natFacilitatorPort(int port)
{
    // Changes only the port, also in place. Ports are cut to 16 bits here as in the tester's
    // setter.
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->GetFacilitatorAddress().port = uint16_t(port);
}

static void OrvikEngine_Network_set_proxyIP(MonoString* address)
{
    // Written in place like the facilitator's address: the proxy port is kept, and text that names
    // no host changes nothing.
    if (NetworkManager* manager = GetScriptNetworkManager())
        SetEndpointAddress(manager->GetProxyAddress(), address);
}

static void OrvikEngine_Network_set_proxyPassword(MonoString* password)
{
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetProxyPassword(ManagedStringToString(password));
}

static void OrvikEngine_Network_set_proxyPort(int port)
{
    // Setting a port does not make the proxy count as set for proxyIP, which looks only at the
    // address.
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->GetProxyAddress().port = uint16_t(port);
}

static void OrvikEngine_Network_set_sendRate(float rate)
{
    // The rate is not clamped here, so zero and negative values reach the manager as given.
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetSendrate(rate);
}

static void OrvikEngine_Network_set_useNat(bool useNat)
{
    // Sets the manager's own flag, separate from the useNat argument that InitializeServer takes.
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetUseNat(useNat);
}

static void OrvikEngine_Network_set_useProxy(bool useProxy)
{
    // Turns the proxy on or off without touching its address, port or password, so these survive
    // being switched off and on again.
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->SetUseProxy(useProxy);
}

// Sorted by character code, not alphabetically: INTERNAL_CALL_ precedes Initialize because 'N'
// sorts before 'n', and get_connectionTesterIP precedes get_connections because 'T' sorts before
// 's'. The functions above follow a looser order, so a new row's place must be worked out from the
// names in this table.
static const InternalCallEntry kNetworkBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, CloseConnection),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, DestroyPlayerObjects),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, Disconnect),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, GetAveragePing),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, GetLastPing),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, HavePublicAddress),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, INTERNAL_CALL_Destroy),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, INTERNAL_CALL_Instantiate),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, INTERNAL_CALL_Internal_RemoveRPCs),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, InitializeSecurity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, InitializeServer),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, Internal_AllocateViewID),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, Internal_ConnectToGuid),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, Internal_ConnectToIPs),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, Internal_ConnectToSingleIP),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, Internal_GetPlayer),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, Internal_GetTime),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, Internal_InitializeServerDeprecated),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, Internal_SetSendingGlobal),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, Internal_SetSendingSpecific),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, SetLevelPrefix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, SetReceivingEnabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, TestConnection),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, TestConnectionNAT),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_connectionTesterIP),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_connectionTesterPort),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_connections),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_incomingPassword),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_isClient),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_isMessageQueueRunning),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_isServer),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_logLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_maxConnections),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_minimumAllocatableViewIDs),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_natFacilitatorIP),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_natFacilitatorPort),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_peerType),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_proxyIP),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_proxyPassword),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_proxyPort),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_sendRate),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_useNat),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, get_useProxy),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_connectionTesterIP),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_connectionTesterPort),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_incomingPassword),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_isMessageQueueRunning),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_logLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_maxConnections),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_minimumAllocatableViewIDs),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_natFacilitatorIP),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_natFacilitatorPort),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_proxyIP),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_proxyPassword),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_proxyPort),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_sendRate),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_useNat),
    ORVIK_INTERNAL_CALL(OrvikEngine, Network, set_useProxy),
};

// The rows have static storage, so the table can refer to them for as long as the program runs.
const InternalCallTable kNetworkBindings = ORVIK_INTERNAL_CALL_TABLE(kNetworkBindingsEntries);
