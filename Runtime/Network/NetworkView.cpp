// NetworkView: identity and owner, the manager's lists, state packing, sending and applying,
// and the routing of script RPCs. Main thread.
#include "Runtime/Network/NetworkView.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/RakPeer.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>

ORVIK_IMPLEMENT_CLASS(NetworkView);

namespace
{
// Tolerances below which a value is not sent again in delta mode.
const float kPositionDelta = 0.00001f; // positions, scales, velocities
const float kRotationDelta = 0.0001f;  // each quaternion component
const float kAnimationDelta = 0.01f;   // animation weight and time
// Leading byte that a client using the proxy puts in front of the whole state message, before the
// timestamp.
const uint8_t kStateToProxyFromClient = 133;
// Leading byte of a state sent through the proxy to a relayed player. The player's address follows
// it, then the complete state message.
const uint8_t kStateToProxyFromServer = 134;
// The one mode whose messages carry an extra bit after the mode, telling the receiver whether to
// run the RPC or relay it.
const uint32_t kRPCTargetOne = 3;

std::vector<std::string>& RPCNames()
{
    // Built on first use and never deleted, so names can be registered during static
    // initialisation and the list still exists while other statics are destroyed.
    static std::vector<std::string>* s_Names = new std::vector<std::string>();
    return *s_Names;
}

void WriteModeBits(RakNet::BitStream& stream, uint32_t mode)
{
    // Three bits travel, but the code that picks a target looks at the lowest two only. Mode 6 is
    // sent as 110 and is handled as 2, with the third bit carried along.
    const unsigned char bits = static_cast<unsigned char>(mode & 7u);
    stream.WriteBits(&bits, 3, true);
}

bool ReadModeBits(RakNet::BitStream& stream, uint32_t& mode)
{
    unsigned char bits = 0;
    if (!stream.ReadBits(&bits, 3, true))
        return false;
    mode = bits & 7u;
    return true;
}

// Each packer reads into locals and applies them only when every read succeeded: a state cut
// short changes nothing.
void PackRigidbody(Rigidbody& body, BitstreamPacker& packer)
{
    // The order of the Serialize calls below is the wire format, so sender and receiver must keep
    // the same one. When reading, these locals stay out of the body until the packer reports that
    // all of them arrived.
    Vector3f position, velocity, angularVelocity;
    Quaternionf rotation;
    if (packer.IsWriting())
    {
        position = body.GetPosition();
        rotation = body.GetRotation();
        velocity = body.GetVelocity();
        angularVelocity = body.GetAngularVelocity();
    }
    packer.Serialize(position, kPositionDelta);
    packer.Serialize(rotation, kRotationDelta);
    packer.Serialize(velocity, kPositionDelta);
    packer.Serialize(angularVelocity, kPositionDelta);
    if (packer.IsReading() && packer.IsOk())
    {
        body.SetPosition(position);
        body.SetRotation(rotation);
        body.SetVelocity(velocity);
        body.SetAngularVelocity(angularVelocity);
    }
}

void PackTransform(Transform& transform, BitstreamPacker& packer)
{
    Vector3f position, scale;
    Quaternionf rotation;
    if (packer.IsWriting())
    {
        // Local values are sent, so the receiver places the object relative to its own parent.
        position = transform.GetLocalPosition();
        rotation = transform.GetLocalRotation();
        scale = transform.GetLocalScale();
    }
    packer.Serialize(position, kPositionDelta);
    packer.Serialize(rotation, kRotationDelta);
    packer.Serialize(scale, kPositionDelta);
    if (packer.IsReading() && packer.IsOk())
        transform.SetLocalTRS(position, rotation, scale); // normalised; one change for all three
}

// Holds one state's values between reading and applying, so that a message cut short in a later
// state leaves the earlier ones untouched too.
struct AnimationStateValues
{
    bool enabled;
    float weight;
    float time;
};

// Both peers hold the same states in the same order; nothing on the wire names a state, and the
// receiver reads as many as it holds.
void PackAnimation(Animation& animation, BitstreamPacker& packer)
{
    const int count = animation.GetStateCount(); // builds the states when there are none
    // A negative count would turn into a huge size when converted, so it is clamped to zero. With
    // no states, nothing is written or read.
    std::vector<AnimationStateValues> values(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
    {
        AnimationStateValues& value = values[size_t(i)];
        if (packer.IsWriting())
        {
            const AnimationState* state = animation.GetStateAtIndex(i);
            value.enabled = state->IsEnabled();
            value.weight = state->GetWeight();
            value.time = float(state->GetTime());
        }
        packer.Serialize(value.enabled);
        packer.Serialize(value.weight, kAnimationDelta);
        packer.Serialize(value.time, kAnimationDelta);
    }
    if (!packer.IsReading() || !packer.IsOk())
        return;
    // Reached only after the values of all states have been read.
    for (int i = 0; i < count; ++i)
    {
        AnimationState* state = animation.GetStateAtIndex(i);
        if (state == nullptr)
            continue;
        state->SetEnabled(values[size_t(i)].enabled);
        state->SetWeight(values[size_t(i)].weight);
        state->SetTime(values[size_t(i)].time);
    }
}

NetworkManager* CurrentManager()
{
    return GetNetworkManagerPtr();
}
} // namespace

// Only these three fields are saved with the view. Group, owner, scope and the sent and received
// states are not transferred here and belong to the running session.
template <class TransferFunction> void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID", kMetaFlagReadOnly);
}
ORVIK_IMPLEMENT_TRANSFER(NetworkView);

NetworkView::NetworkView(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

NetworkView::~NetworkView()
{
    // A view destroyed while listed leaves no dangling entry.
    if (m_ListedIn != nullptr)
        m_ListedIn->RemoveSyncView(*this);
    if (m_AllViewsOf != nullptr)
        m_AllViewsOf->RemoveFromAllViews(*this);
}

// Prefers the manager this view is already listed with over the current one, so that a view keeps
// talking to the manager that holds it. The result can be null when there is no manager at all,
// and callers check for that.
NetworkManager* NetworkView::GetManager() const
{
    if (m_ListedIn != nullptr)
        return m_ListedIn;
    if (m_AllViewsOf != nullptr)
        return m_AllViewsOf;
    return CurrentManager();
}

void NetworkView::AfterLoad(AfterLoadMode mode)
{
    NetworkManager* manager = GetManager();
    if (manager != nullptr)
        manager->AddToAllViews(*this);
    // An ID read from a file takes the level prefix in force at load time, replacing the one
    // stored with it. An ID whose type is zero is left as it is.
    if (mode.HasAny(kAfterLoadFromFile) && m_ViewID.m_Type != 0 && manager != nullptr)
        m_ViewID.m_LevelPrefix = manager->GetLevelPrefix();
    // This comes after the prefix step, so a template ends up unassigned whatever its file
    // contained.
    if (IsPrefabTemplate())
        m_ViewID = NetworkViewID::Unassigned();
    Super::AfterLoad(mode);
}

void NetworkView::Reset()
{
    Super::Reset();
    // An observed reference that is already set is kept. Otherwise the view falls back to its own
    // object's transform, or stays empty when it has no game object.
    if (m_Observed.GetInstanceID() != 0)
        return;
    if (GameObject* gameObject = GetGameObjectPtr())
        m_Observed = GetTransformOf(*gameObject);
}

// A view with synchronisation off is still handed to the manager, with the flag telling it that no
// state is to be sent.
void NetworkView::AddToManager()
{
    NetworkManager* manager = m_AllViewsOf != nullptr ? m_AllViewsOf : CurrentManager();
    if (manager != nullptr)
        manager->AddSyncView(*this, m_StateSynchronization != kStateSyncOff);
}

// Touches only the synchronisation list. The entry in the list of all views stays until the
// destructor removes it.
void NetworkView::RemoveFromManager()
{
    if (m_ListedIn != nullptr)
        m_ListedIn->RemoveSyncView(*this);
}

void NetworkView::SetObserved(Component* component)
{
    m_Observed = component;
}

Component* NetworkView::GetObserved() const
{
    return m_Observed;
}

void NetworkView::SetGroup(int32_t group)
{
    // A rejected value leaves the old group in place. The casts of m_Group to unsigned in the RPC
    // methods rely on this range.
    if (group < 0 || group > 31)
    {
        ErrorString("Groups must be between 0 and 31.");
        return;
    }
    m_Group = group;
}

// Derives the owner's address from the new ID, because SendStateToAllButOwner uses that address to
// leave the owner out. An ID of our own gives the peer's internal address, and a server looks up
// the owning player. A client cannot tell for another's ID and stores zero. Without a manager only
// the ID changes.
void NetworkView::SetViewID(const NetworkViewID& id)
{
    NetworkManager* manager = GetManager();
    if (manager != nullptr)
    {
        manager->NetLogFull("Assigning a view ID: old view ID '%s', new view ID '%s'\n", m_ViewID.ToString().c_str(),
                            id.ToString().c_str());
        if (manager->IsViewIDMine(id))
            m_OwnerAddress = manager->GetPeer().GetInternalID();
        else if (manager->IsServer())
            m_OwnerAddress = manager->GetSystemAddress(manager->GetViewIDOwner(id));
        else
            m_OwnerAddress.binaryAddress = 0;
        // Existing entries keep their setting and added ones start in scope: {in, out} grown to
        // four becomes {in, out, in, in}.
        m_Scope.resize(size_t(std::max(manager->GetInitIndexCount(), 0)), true);
    }
    m_ViewID = id;
}

// Asking about an index beyond the list grows it, so this query changes the view. With two
// entries, asking for index 4 makes five, and the new ones are in scope. The index must not be
// negative, which SendState checks before calling.
bool NetworkView::IsInScope(int32_t initIndex)
{
    if (size_t(initIndex) >= m_Scope.size())
    {
        m_Scope.resize(size_t(initIndex) + 1, true);
        if (NetworkManager* manager = GetManager())
            manager->NetLog("New scope index %d is now %s scope for %s", initIndex, "in", m_ViewID.ToString().c_str());
    }
    return m_Scope[size_t(initIndex)];
}

// Callers pass a player number, while the scope list is indexed by that player's initIndex, so the
// player record is needed to translate. An unknown player, or one without an index yet, is
// reported and changes nothing.
bool NetworkView::SetScope(int32_t player, bool inScope)
{
    NetworkManager* manager = GetManager();
    const PlayerRecord* record = manager != nullptr ? manager->FindPlayer(player) : nullptr;
    if (record == nullptr || record->initIndex < 0)
    {
        ErrorString(FormatString("Player index %d not found when setting scope in network view %s", player,
                                 m_ViewID.ToString().c_str()));
        return false;
    }
    const size_t index = size_t(record->initIndex);
    const bool grew = index >= m_Scope.size();
    // Players between the old end and this index come in scope by default; only the named one
    // takes the requested value.
    if (grew)
        m_Scope.resize(index + 1, true);
    m_Scope[index] = inScope;
    manager->NetLog(grew ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s",
                    record->initIndex, inScope ? "in" : "out of", m_ViewID.ToString().c_str());
    return true;
}

// After this, each player counts as never served, so the next send gives them a full state. The
// last sent state can stay, because that full state replaces it before another delta is packed.
void NetworkView::ClearInitialStateSent()
{
    m_InitialStateSent.clear();
    m_OwnerAddress.binaryAddress = 0;
}

// --- State -------------------------------------------------------------------------------------

bool NetworkView::SerializeObserved(BitstreamPacker& packer, const NetworkMessageInfo& info, bool reading)
{
    // Returns true when a packer or script ran, which does not mean that the data was complete.
    // Callers must also ask the packer through IsOk. False means there was nothing to run: no
    // observed component, no script hook, or an unsupported class.
    Component* observed = GetObserved();
    if (observed == nullptr)
        return false;
    if (Rigidbody* body = ObjectDynamicCast<Rigidbody>(observed))
        PackRigidbody(*body, packer);
    else if (Transform* transform = ObjectDynamicCast<Transform>(observed))
        PackTransform(*transform, packer);
    else if (Animation* animation = ObjectDynamicCast<Animation>(observed))
        PackAnimation(*animation, packer);
    else if (observed->IsScriptBacked())
    {
        const NetworkScriptHooks& hooks = GetNetworkScriptHooks();
        if (hooks.serializeState == nullptr)
            return false;
        // The cast relies on the IsScriptBacked test above. What goes into the stream is up to the
        // script, so both peers need matching scripts.
        hooks.serializeState(*static_cast<Behaviour*>(observed), packer, info);
    }
    else
    {
        if (reading)
            ErrorStringObject("Network View synchronization error. Received packet but the observed class is not "
                              "supported as a synchronization type",
                              GetInstanceID());
        else
            ErrorStringObject(FormatString("Network View synchronization of  %s is not supported. Pack the state "
                                           "manually from a script.",
                                           observed->GetClassName().c_str()),
                              GetInstanceID());
        return false;
    }
    return true;
}

bool NetworkView::Pack(RakNet::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* reference,
                       int32_t referenceSize, uint8_t kind)
{
    // Folds the two results of PackState into one: true only when the state was written and
    // differs from the reference.
    bool ok = false;
    return PackState(stream, newState, reference, referenceSize, kind, ok) && ok;
}

bool NetworkView::PackState(RakNet::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* reference,
                            int32_t referenceSize, uint8_t kind, bool& ok)
{
    // The ok flag and the return value answer different questions. False with ok set means the
    // state was written but there is nothing new to send; false with ok clear means the stream
    // must not be sent. SendState needs that difference for initial states.
    ok = false;
    NetworkManager* manager = GetManager();
    if (manager == nullptr)
        return false;
    // SendState packs twice into the same stream, so whatever the first pass wrote has to go.
    stream.Reset();
    if (manager->GetUseProxy() && manager->IsClient())
        stream.WriteTyped<uint8_t>(kStateToProxyFromClient);
    // RakNet expects the timestamp marker and the time ahead of the actual message type, so that
    // the receiver gets a time converted to its own clock. The view ID and the state follow the
    // type.
    stream.WriteTyped<uint8_t>(RakNet::ID_TIMESTAMP);
    stream.WriteTyped<RakNet::Time>(manager->GetTimeMS());
    stream.WriteTyped<uint8_t>(kind);
    if (!manager->WriteViewIDForSend(m_ViewID, stream))
        return false;
    BitstreamPacker packer(stream, newState, reference, referenceSize, false);
    NetworkMessageInfo info;
    info.viewID = m_ViewID;
    const bool packed = SerializeObserved(packer, info, false);
    if (!packer.IsOk())
    {
        manager->NetError("The state of view ID %s could not be written and is not sent", m_ViewID.ToString().c_str());
        return false;
    }
    ok = true;
    return packed && packer.HasChanged();
}

void NetworkView::SendStateToAllButOwner()
{
    SendState(m_OwnerAddress, true);
}

bool NetworkView::SendStateTo(RakNet::BitStream& stream, const PlayerRecord& player, bool reliableOrdered, bool initial)
{
    // Used without a null check, because SendState has already returned if there is no manager.
    NetworkManager& manager = *GetManager();
    // Sequenced sending drops a state that arrives after a newer one, which suits full states. A
    // delta builds on the one before it and therefore needs reliable, ordered delivery.
    const RakNet::PacketReliability reliability =
        reliableOrdered ? RakNet::RELIABLE_ORDERED : RakNet::UNRELIABLE_SEQUENCED;
    if (player.relayed)
    {
        RakNet::BitStream relayed;
        relayed.WriteTyped<uint8_t>(kStateToProxyFromServer);
        NetworkManager::WriteSystemAddress(relayed, player.address);
        // Whole bytes are copied, so a state of 83 bits travels as 11 bytes. The original stream
        // is left unchanged and can be sent to the next player.
        relayed.Write(reinterpret_cast<const char*>(stream.GetData()), stream.GetNumberOfBytesUsed());
        manager.NetLogFull(initial ? "Sending initial state relay message through proxy, destination is %s"
                                   : "Sending state update relay message through proxy, destination is %s",
                           player.address.ToString().c_str());
        if (manager.GetPeer().Send(&relayed, RakNet::HIGH_PRIORITY, reliability, 0, manager.GetProxyAddress(), false))
            return true;
        manager.NetError(initial ? "Failed to send relayed initial update" : "Failed to send relayed state update");
        return false;
    }
    if (manager.GetPeer().Send(&stream, RakNet::HIGH_PRIORITY, reliability, 0, player.address, false))
        return true;
    manager.NetError(initial ? "Failed to send initial update" : "Failed to send state update");
    return false;
}

void NetworkView::SendState(const RakNet::SystemAddress& address, bool broadcast)
{
    NetworkManager* manager = GetManager();
    if (manager == nullptr)
        return;
    // A copy of the table, because the lists below keep pointers into it and packing can run
    // scripts that might change the manager's players.
    const std::vector<PlayerRecord> players = manager->GetPlayerTable();
    std::vector<const PlayerRecord*> regular, initial;
    for (const PlayerRecord& record : players)
    {
        // When broadcasting, the address names the one player to leave out; otherwise it names the
        // only player to serve.
        const bool matches = broadcast ? record.address != address : record.address == address;
        // A client passes each record in its table through here, whatever the address or group.
        // The scope test below still applies.
        if (!((matches && manager->GetSendingEnabled(record.address, m_Group)) || manager->IsClient()))
            continue;
        if (record.initIndex < 0 || !IsInScope(record.initIndex))
            continue;
        const size_t index = size_t(record.initIndex);
        if (index < m_InitialStateSent.size() && m_InitialStateSent[index])
        {
            regular.push_back(&record);
            continue;
        }
        if (index >= m_InitialStateSent.size())
            m_InitialStateSent.resize(index + 1, false);
        else
            manager->NetLog("Initial state being sent to index %d", record.initIndex);
        // Marked before anything is sent. Each failure path further down clears the mark again
        // through forget.
        m_InitialStateSent[index] = true;
        initial.push_back(&record);
    }

    const bool reliable = m_StateSynchronization == kReliableDeltaCompressed;
    RakNet::BitStream stream;
    bool ok = false;
    // A player whose send failed missed this delta: it gets a full state next instead of deltas
    // against a state it never had.
    auto forget = [this](const PlayerRecord& record) { m_InitialStateSent[size_t(record.initIndex)] = false; };
    // Players with a baseline come first, because their delta is packed against m_LastSentState
    // and the initial send below replaces it. The other order would give them a delta against a
    // state they never received.
    if (!regular.empty())
    {
        std::vector<uint8_t> newState;
        // Only the reliable mode compares with the last sent state. In the other mode there is no
        // reference, so each update stands alone and a lost one does no lasting harm.
        const bool changed =
            PackState(stream, reliable ? &newState : nullptr, reliable ? m_LastSentState.data() : nullptr,
                      reliable ? int32_t(m_LastSentState.size()) : 0, kStateUpdate, ok);
        if (ok && changed)
        {
            for (const PlayerRecord* record : regular)
                if (!SendStateTo(stream, *record, reliable, false))
                    forget(*record);
            manager->NetLogFull("Sending generic state update, broadcast %s, view ID '%s'\n", broadcast ? "on" : "off",
                                m_ViewID.ToString().c_str());
            // The new state becomes the reference only after it went out. An unchanged state skips
            // this and keeps the old reference.
            if (reliable)
                m_LastSentState.swap(newState);
        }
    }
    if (!initial.empty())
    {
        std::vector<uint8_t> newState;
        // The return value is ignored on purpose, since a new player needs the state whether or
        // not it changed. Only ok decides.
        PackState(stream, reliable ? &newState : nullptr, nullptr, 0, kInitialStateUpdate, ok);
        if (!ok)
        {
            // Nothing was sent, so these players must stay due for a full state next time.
            for (const PlayerRecord* record : initial)
                forget(*record);
            return;
        }
        for (const PlayerRecord* record : initial)
            if (!SendStateTo(stream, *record, true, true))
                forget(*record);
        manager->NetLogFull("Sending generic initial state update, broadcast %s, view ID '%s'\n",
                            broadcast ? "on" : "off", m_ViewID.ToString().c_str());
        if (reliable)
            m_LastSentState.swap(newState);
    }
}

void NetworkView::Unpack(RakNet::BitStream& stream, const NetworkMessageInfo& info, uint8_t kind)
{
    NetworkManager* manager = GetManager();
    const bool reliable = m_StateSynchronization == kReliableDeltaCompressed;
    const bool full = kind == kInitialStateUpdate;
    // A delta makes sense only on top of a full state received earlier. In the unreliable mode
    // each update is complete, so it may be the first one to arrive.
    if (!full && !m_InitialStateReceived && reliable)
    {
        if (manager != nullptr)
            manager->NetError("Received state update for view ID %s but no initial state has ever been sent. "
                              "Ignoring message.\n",
                              m_ViewID.ToString().c_str());
        return;
    }
    // A full state decodes against nothing.
    const std::vector<uint8_t> none;
    const std::vector<uint8_t>& reference = full ? none : m_LastReceivedState;
    std::vector<uint8_t> newState;
    newState.reserve(reference.size());
    // While it decodes against the reference, the packer collects the resulting state in newState,
    // which becomes the reference for the next delta.
    BitstreamPacker packer(stream, reliable ? &newState : nullptr, reliable ? reference.data() : nullptr,
                           reliable ? int32_t(reference.size()) : 0, true);
    if (GetObserved() == nullptr)
    {
        ORVIK_LOG_AT("Receiving state for an object whose network view exists but the observed object no longer "
                     "exists",
                     kLogModeLog, GetInstanceID());
        return;
    }
    // Returning here leaves the old reference in place, as does the cut-short case below.
    if (!SerializeObserved(packer, info, true))
        return;
    if (!packer.IsOk())
    {
        if (manager != nullptr)
            manager->NetError("State update for view ID %s is cut short; nothing was applied",
                              m_ViewID.ToString().c_str());
        return;
    }
    if (manager != nullptr)
        manager->NetLogFull("Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    // Set only after a full state was read to its end, so a damaged initial state does not open
    // the way for deltas.
    if (full)
        m_InitialStateReceived = true;
    // In the unreliable mode the packer was given no buffer, so this just leaves the reference
    // empty.
    m_LastReceivedState.swap(newState);
}

// --- RPCs --------------------------------------------------------------------------------------

NetworkManager* NetworkView::BeginRPC(const char* name, uint32_t mode, RakNet::BitStream& stream) const
{
    // Writes the part that all RPC messages share, the view ID and then three mode bits, and hands
    // back the manager to send with. Null means the RPC must not be sent, and the reason has been
    // reported or logged where this method found it.
    NetworkManager* manager = GetManager();
    if (manager == nullptr || manager->GetPeerType() == kDisconnected)
    {
        ErrorString("Can't send RPC function since no connection was started.");
        return nullptr;
    }
    if (!manager->GetSendingGlobal(m_Group))
    {
        manager->NetLog("RPC %s is ignored since the group of its network view is disabled.", name);
        return nullptr;
    }
    if (!manager->WriteViewIDForSend(m_ViewID, stream))
        return nullptr;
    WriteModeBits(stream, mode);
    return manager;
}

// Appends the arguments after what the caller has already written, so the header must be complete
// before this is called.
bool NetworkView::PackArguments(const char* name, RakNet::BitStream& stream, void* managedArguments)
{
    const NetworkScriptHooks& hooks = GetNetworkScriptHooks();
    GameObject* gameObject = GetGameObjectPtr();
    if (hooks.packRPCArguments == nullptr || gameObject == nullptr)
    {
        ErrorStringObject(FormatString("RPC '%s' is not sent: no script can take it", name), GetInstanceID());
        return false;
    }
    return hooks.packRPCArguments(*gameObject, name, stream, managedArguments, *this);
}

void NetworkView::RPC(const char* name, int32_t mode, void* managedArguments)
{
    RakNet::BitStream stream;
    NetworkManager* manager = BeginRPC(name, uint32_t(mode), stream);
    if (manager == nullptr)
        return;
    // Counted in bits, because the three mode bits usually leave the arguments starting in the
    // middle of a byte.
    const uint32_t arguments = stream.GetNumberOfBitsUsed();
    if (!PackArguments(name, stream, managedArguments))
        return;
    // "All" runs here first, reading the arguments just written.
    if ((mode & 3) == 2)
    {
        const NetworkScriptHooks& hooks = GetNetworkScriptHooks();
        if (hooks.invokeRPC != nullptr && GetGameObjectPtr() != nullptr)
        {
            stream.SetReadOffset(arguments);
            hooks.invokeRPC(*GetGameObjectPtr(), name, stream, manager->GetPeer().GetInternalID(), m_ViewID,
                            manager->GetTimeMS(), *this);
        }
        // The local call moved the read position, and sending has to start from the header again.
        stream.ResetReadPointer();
    }
    manager->PerformRPC(name, mode, stream, m_ViewID, uint32_t(m_Group));
}

// One bit after the mode says how the message travels. Zero means the receiver is the target; one
// means it is followed by a player number and the server passes it on.
void NetworkView::RPC_Target(const char* name, int32_t player, void* managedArguments)
{
    RakNet::BitStream stream;
    NetworkManager* manager = BeginRPC(name, kRPCTargetOne, stream);
    if (manager == nullptr)
        return;
    const PlayerRecord* target = manager->FindPlayer(player);
    if (target != nullptr)
        stream.Write0();
    else if (manager->IsClient() && (target = manager->FindPlayer(0)) != nullptr)
    {
        // The server relays to a player this client has no connection to.
        stream.Write1();
        stream.WriteTyped<int32_t>(player);
    }
    else
    {
        ErrorString("Can't send RPC function because the target is not connected to the server.");
        return;
    }
    // Packing the arguments runs script code that could change the player table, so the record is
    // copied before the pointer can go stale.
    const PlayerRecord record = *target;
    if (!PackArguments(name, stream, managedArguments))
        return;
    manager->PerformRPCSpecificTarget(name, record, stream, uint32_t(m_Group));
}

void NetworkView::ReceiveRPC(RakNet::RPCParameters* parameters)
{
    NetworkManager* manager = NetworkManager::FromPeer(parameters->recipient);
    if (manager == nullptr)
        return;
    const char* name = parameters->functionName;
    const RakNet::SystemAddress& sender = parameters->sender;
    // The length arrives in bits and is rounded up to whole bytes: 83 bits become 11 bytes.
    RakNet::BitStream stream(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    NetworkViewID viewID;
    uint32_t mode = 0;
    if (!viewID.Read(stream) || !ReadModeBits(stream, mode))
    {
        manager->NetError("RPC '%s' from %s is cut short", name, sender.ToString().c_str());
        return;
    }
    manager->NetLogFull("Received RPC '%s'- mode %d - sender %s", name, int(mode & 3), sender.ToString().c_str());
    // Reads in the order RPC_Target writes: the relay bit comes after the mode and before the
    // arguments. A message to be relayed leaves here without looking for the view, which this peer
    // need not have.
    if ((mode & 3) == kRPCTargetOne)
    {
        bool relay = false;
        if (!stream.ReadBit(relay))
        {
            manager->NetError("RPC '%s' from %s is cut short", name, sender.ToString().c_str());
            return;
        }
        if (relay)
        {
            RelayRPC(*manager, name, stream, viewID, mode, sender);
            return;
        }
    }
    NetworkView* view = manager->FindView(viewID);
    if (view == nullptr)
    {
        manager->NetError("Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name,
                          viewID.ToString().c_str());
        return;
    }
    if (!manager->GetReceivingEnabled(sender, view->GetGroup()))
    {
        manager->NetLog("RPC %s is ignored since the group of the network view is disabled.", name);
        return;
    }
    // Remembers where the arguments start, past the relay bit if there was one. Forwarding needs
    // the whole message from its header, while the script needs only the arguments, so the
    // position is rewound and later restored.
    const uint32_t arguments = stream.GetReadOffset();
    stream.ResetReadPointer();
    manager->ForwardAndBufferRPC(name, int32_t(mode), viewID, uint32_t(view->GetGroup()), parameters->remoteTimestamp,
                                 sender, stream);
    // Forwarding may have run scripts' messages; the view is looked up again.
    view = manager->FindView(viewID);
    const NetworkScriptHooks& hooks = GetNetworkScriptHooks();
    // By now the RPC has been forwarded, so a view that has gone only means it does not run here.
    if (view == nullptr || hooks.invokeRPC == nullptr || view->GetGameObjectPtr() == nullptr)
        return;
    stream.SetReadOffset(arguments);
    hooks.invokeRPC(*view->GetGameObjectPtr(), name, stream, sender, viewID, parameters->remoteTimestamp, *view);
}

void NetworkView::RelayRPC(NetworkManager& manager, const char* name, RakNet::BitStream& stream,
                           const NetworkViewID& viewID, uint32_t mode, const RakNet::SystemAddress& sender)
{
    // Only a server relays, and only for its players.
    if (!manager.IsServer() || manager.GetPlayerIndex(sender) == -1)
    {
        manager.NetError("Ignored RPC '%s' from %s asking to be relayed", name, sender.ToString().c_str());
        return;
    }
    // The player number follows the relay bit and is consumed here. The target does not need it,
    // so it is left out of the new message.
    int32_t target = 0;
    if (!stream.ReadTyped(target))
    {
        manager.NetError("RPC '%s' from %s is cut short", name, sender.ToString().c_str());
        return;
    }
    RakNet::BitStream relayed;
    viewID.Write(relayed); // read from the wire, so it fits
    WriteModeBits(relayed, mode);
    // The mode still says that a relay bit follows, so one is written as zero. The target then
    // runs the RPC instead of trying to relay it again.
    relayed.Write0();
    // The arguments as they came, bit for bit.
    const uint32_t rest = stream.GetNumberOfUnreadBits();
    std::vector<unsigned char> bits((rest + 7) / 8);
    if (rest > 0)
    {
        // Reading and writing use the same bit alignment, so a partly filled last byte survives.
        // With 13 bits left, the buffer has two bytes and the second holds five of them.
        stream.ReadBits(bits.data(), rest, false);
        relayed.WriteBits(bits.data(), rest, false);
    }
    manager.RelayRPCToTarget(name, relayed, target);
}

// Names are kept once, in the order they were first registered, and null or empty ones are
// ignored. The handler is passed to the managers on each call, even for a name already listed.
void NetworkView::RegisterRPCName(const char* name)
{
    if (name == nullptr || *name == '\0')
        return;
    std::vector<std::string>& names = RPCNames();
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
    NetworkManager::RegisterRPCWithEveryManager(name, &NetworkView::ReceiveRPC);
}

// Returns the live list, not a copy, so a later registration shows up in it and may invalidate
// iterators a caller still holds.
const std::vector<std::string>& NetworkView::GetRegisteredRPCNames()
{
    return RPCNames();
}
