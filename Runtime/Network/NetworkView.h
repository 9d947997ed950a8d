// NetworkView: the component that gives a game object a network identity. It owns a view ID,
// keeps the state of one observed component of its game object synchronized from the owning peer
// to the others (delta-compressed and reliable, or whole and unreliable), and is the address of
// script RPCs. While enabled it is in one of the manager's two synchronization lists, where
// NetworkManager::ViewIDFind finds it; a mode change keeps it in the list it joined.
//
// State packing by observed class, first match: Rigidbody, Transform, Animation, a script
// behaviour (through NetworkScriptHooks); anything else is refused with one line.
//
// Main thread only.
#pragma once

#include "External/netkit/RakNetTypes.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Network/NetworkScriptHooks.h"
#include "Runtime/Network/NetworkViewID.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RakNet
{
class BitStream;
}
class BitstreamPacker;
class Component;
class NetworkManager;
struct PlayerRecord;

class NetworkView : public Behaviour
{
    ORVIK_DECLARE_OBJECT(NetworkView, Behaviour)

    int32_t m_StateSynchronization = kReliableDeltaCompressed;
    PPtr<Component> m_Observed;
    NetworkViewID m_ViewID;
    ORVIK_DECLARE_TRANSFER(NetworkView)

public:
    // Modes; any other non-zero value is unreliable too.
    enum : int32_t
    {
        kStateSyncOff = 0,
        kReliableDeltaCompressed = 1,
        kUnreliable = 2,
    };

    NetworkView(BaseAllocator* allocator, ObjectCreationMode mode);

    // Joins the manager's all-views list; a scene ID takes the current level prefix on a level
    // load; a prefab template's ID is unassigned.
    void AfterLoad(AfterLoadMode mode) override;
    // Observes the game object's transform when nothing is observed.
    void Reset() override;

    // The observed component (null: none).
    void SetObserved(Component* component);
    Component* GetObserved() const;
    // 0..31; anything else logs "Groups must be between 0 and 31." and keeps the group.
    void SetGroup(int32_t group);
    int32_t GetGroup() const { return m_Group; }
    void SetStateSynchronization(int32_t mode) { m_StateSynchronization = mode; }
    int32_t GetStateSynchronization() const { return m_StateSynchronization; }

    // Identity and owner. Assigning an ID works out the owner's address: this peer's own when the
    // ID is ours, the owning player's on a server, else a zero binary address.
    const NetworkViewID& GetViewID() const { return m_ViewID; }
    void SetViewID(const NetworkViewID& id);
    const RakNet::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    // The player's scope bit; false with an error when the player is unknown.
    bool SetScope(int32_t player, bool inScope);

    // Script RPCs. `managedArguments` is the script's argument array, handed to the script side
    // to check and write. Modes: bits 0-1 the target (0 server, 1 others, 2 all; 2 runs here
    // first), bit 2 buffered.
    void RPC(const char* name, int32_t mode, void* managedArguments);
    void RPC_Target(const char* name, int32_t player, void* managedArguments);
    // The kit's handler of every script RPC name.
    static void ReceiveRPC(RakNet::RPCParameters* parameters);
    // Registers a script RPC name with the kit of every manager, now and later ones. The script
    // side reports each RPC-attributed method of the script cache here.
    static void RegisterRPCName(const char* name);
    static const std::vector<std::string>& GetRegisteredRPCNames();

    // State synchronization, driven by the manager's update and packet loop.
    void SendStateToAllButOwner();
    void SendState(const RakNet::SystemAddress& address, bool broadcast);
    // Writes the whole message (header and state) into `stream`; the packer's changed flag, false
    // when nothing was packed or a value could not be written.
    bool Pack(RakNet::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* reference,
              int32_t referenceSize, uint8_t kind);
    // Applies a received state; `stream` is positioned after the view ID.
    void Unpack(RakNet::BitStream& stream, const NetworkMessageInfo& info, uint8_t kind);
    // The manager reset: every player gets a full state again; the owner's address is cleared.
    void ClearInitialStateSent();

protected:
    ~NetworkView() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    // The manager whose lists hold this view, else the current one (null when there is none).
    NetworkManager* GetManager() const;
    // The observed component's state through the packer; false when nothing could be packed.
    bool SerializeObserved(BitstreamPacker& packer, const NetworkMessageInfo& info, bool reading);
    // Pack, with `ok` false (and one line) when a value could not be written: not to be sent.
    bool PackState(RakNet::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* reference,
                   int32_t referenceSize, uint8_t kind, bool& ok);
    bool SendStateTo(RakNet::BitStream& stream, const PlayerRecord& player, bool reliableOrdered, bool initial);
    bool IsInScope(int32_t initIndex);
    // The sending checks, then the view ID and the mode bits; the manager, or null (said why).
    NetworkManager* BeginRPC(const char* name, uint32_t mode, RakNet::BitStream& stream) const;
    bool PackArguments(const char* name, RakNet::BitStream& stream, void* managedArguments);
    static void RelayRPC(NetworkManager& manager, const char* name, RakNet::BitStream& stream,
                         const NetworkViewID& viewID, uint32_t mode, const RakNet::SystemAddress& sender);

    friend class NetworkManager; // keeps the list back-pointers

    // Run-time state.
    RakNet::SystemAddress m_OwnerAddress;
    int32_t m_Group = 0;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    std::vector<bool> m_InitialStateSent; // by player initialization index
    std::vector<bool> m_Scope;            // by player initialization index; missing bits are in scope
    bool m_InitialStateReceived = false;
    NetworkManager* m_ListedIn = nullptr;   // the manager whose synchronization list holds this view
    NetworkManager* m_AllViewsOf = nullptr; // the manager whose all-views list holds it
};
