// NetworkManager: network instantiation and destruction. One buffered engine RPC lets every peer,
// and every later joiner, build the same prefab with the same view IDs, assigned in hierarchy
// order (a game object's components in order, then each child in child order). Main thread.
#include "External/netkit/BitStream.h"
#include "External/netkit/RakPeer.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Instantiate.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

namespace
{
const char kInstantiateRPC[] = "__RPCNetworkInstantiate";
const char kDestroyRPC[] = "__RPCNetworkDestroy";
const int32_t kInstantiateMode = 6; // all, buffered
const uint8_t kWholeGameObject = 255;
// The shortest compact view ID; a count of IDs needs at least this many bits each.
const uint32_t kMinimumViewIDBits = 16;

// The game objects of the hierarchy in hierarchy order, and their network views in that order.
void CollectHierarchy(GameObject& root, std::vector<GameObject*>* gameObjects, std::vector<NetworkView*>* views)
{
    Transform* transform = GetTransformOf(root);
    if (transform == nullptr)
        return;
    std::vector<Object*> objects;
    CollectHierarchyObjects(*transform, objects);
    for (Object* object : objects)
    {
        if (GameObject* gameObject = ObjectDynamicCast<GameObject>(object))
        {
            if (gameObjects != nullptr)
                gameObjects->push_back(gameObject);
        }
        else if (NetworkView* view = ObjectDynamicCast<NetworkView>(object))
        {
            if (views != nullptr)
                views->push_back(view);
        }
    }
}

// The fields before the view IDs, in wire order; one function writes and reads them.
struct InstantiationHeader
{
    int32_t group = 0;
    GUID guid;
    char componentIndex = 0;
    Vector3f position;
    Quaternionf rotation;
    int32_t count = 0;

    void Serialize(BitstreamPacker& packer)
    {
        packer.Serialize(group);
        for (uint32_t& word : guid.m_Data)
        {
            int32_t value = int32_t(word);
            packer.Serialize(value);
            word = uint32_t(value);
        }
        packer.Serialize(componentIndex);
        packer.Serialize(position, -1.0f); // exact: no tolerance
        packer.Serialize(rotation, -1.0f);
        packer.Serialize(count);
    }
};
} // namespace

void NetworkManager::SetPrefabForAsset(const NetworkAssetGUID& guid, GameObject* prefab)
{
    m_AssetToPrefab[guid] = PPtr<GameObject>(prefab);
    if (prefab != nullptr)
        m_PrefabToAsset.emplace(prefab->GetInstanceID(), guid);
}

Object* NetworkManager::Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation,
                                    int32_t group)
{
    if (m_PeerType == kDisconnected)
    {
        NetError("Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    GameObject* gameObject = ObjectDynamicCast<GameObject>(&prefab);
    Component* component = ObjectDynamicCast<Component>(&prefab);
    if (component != nullptr)
        gameObject = component->GetGameObjectPtr();
    if (gameObject == nullptr)
    {
        NetError("The prefab '%s' reference must be a component or game object.", prefab.GetName());
        return nullptr;
    }
    const auto asset = m_PrefabToAsset.find(gameObject->GetInstanceID());
    if (asset == m_PrefabToAsset.end())
    {
        NetError("The object %s must be a prefab in the project view.", gameObject->GetName());
        return nullptr;
    }
    char componentIndex = char(component != nullptr ? gameObject->GetComponentIndex(component) : kWholeGameObject);

    std::vector<NetworkView*> views;
    CollectHierarchy(*gameObject, nullptr, &views);
    std::vector<NetworkViewID> ids;
    ids.reserve(views.size());
    for (size_t i = 0; i < views.size(); ++i)
    {
        ids.push_back(AllocateViewID());
        if (ids.back() == NetworkViewID::Unassigned())
            return nullptr; // reported by the allocation; nothing was sent
    }

    RakNet::BitStream stream;
    BitstreamPacker packer(stream, nullptr, nullptr, 0, false);
    InstantiationHeader header;
    header.group = group;
    header.guid = asset->second.m_GUID;
    header.componentIndex = componentIndex;
    header.position = position;
    header.rotation = rotation;
    header.count = int32_t(ids.size());
    header.Serialize(packer);
    for (NetworkViewID& id : ids)
        packer.Serialize(id);
    if (!packer.IsOk())
    {
        NetError("Network.Instantiate of %s could not be written and was not sent", gameObject->GetName());
        return nullptr;
    }
    PerformRPC(kInstantiateRPC, kInstantiateMode, stream, ids.empty() ? NetworkViewID::Unassigned() : ids[0],
               uint32_t(group));
    stream.ResetReadPointer();
    return InstantiateFromStream(stream, m_Peer->GetInternalID(), GetTimeMS());
}

Object* NetworkManager::InstantiateFromStream(RakNet::BitStream& stream, const RakNet::SystemAddress& sender,
                                              RakNet::Time timestamp)
{
    BitstreamPacker packer(stream, nullptr, nullptr, 0, true);
    InstantiationHeader header;
    header.Serialize(packer);
    const int32_t count = header.count;
    // The count is checked against what is left before anything is allocated for it.
    if (packer.IsOk() && (count < 0 || uint64_t(count) * kMinimumViewIDBits > stream.GetNumberOfUnreadBits()))
    {
        NetError("Network.Instantiate from %s claims %d view IDs but carries fewer", sender.ToString().c_str(), count);
        return nullptr;
    }
    std::vector<NetworkViewID> ids(packer.IsOk() ? size_t(count) : 0);
    for (NetworkViewID& id : ids)
        packer.Serialize(id);
    if (!packer.IsOk())
    {
        NetError("Network.Instantiate from %s is cut short", sender.ToString().c_str());
        return nullptr;
    }
    const int32_t senderPlayer = GetSenderPlayerID(sender);
    // The server builds with the IDs it gave the sender only: the server's or another player's
    // would take over their views here and, forwarded, on every peer.
    if (IsServer())
        for (const NetworkViewID& id : ids)
            if (GetViewIDOwner(id) != senderPlayer)
            {
                NetError("Player %d may not instantiate with view ID %s, which it does not own", senderPlayer,
                         id.ToString().c_str());
                return nullptr;
            }

    NetworkAssetGUID key;
    key.m_GUID = header.guid;
    const auto asset = m_AssetToPrefab.find(key);
    if (asset == m_AssetToPrefab.end())
    {
        NetError("Network.Instantiate on the receiving client failed because the asset couldn't be found in the "
                 "project");
        return nullptr;
    }
    GameObject* prefab = asset->second;
    if (prefab == nullptr)
    {
        NetError("Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    const uint8_t index = uint8_t(header.componentIndex);
    if (index != kWholeGameObject)
    {
        if (index >= prefab->GetComponentCount())
        {
            NetError("Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = prefab->GetComponentAtIndex(index);
    }
    InstanceIDPairs pairs;
    Object* clone = source != nullptr ? InstantiateObject(*source, header.position, header.rotation, pairs) : nullptr;
    GameObject* root = ObjectDynamicCast<GameObject>(clone);
    if (Component* component = ObjectDynamicCast<Component>(clone))
        root = component->GetGameObjectPtr();
    if (root == nullptr)
    {
        NetError("Network.Instantiate could not clone %s", prefab->GetName());
        return nullptr;
    }

    // The clones join this manager's lists before they wake, so they take their IDs here.
    std::vector<NetworkView*> views;
    std::vector<GameObject*> gameObjects;
    CollectHierarchy(*root, &gameObjects, &views);
    int32_t left = count;
    for (NetworkView* view : views)
    {
        AddToAllViews(*view);
        if (left > 0)
        {
            view->SetViewID(ids[size_t(count - left)]);
            --left;
        }
        else
            left = -1;
    }
    if (left != 0)
        NetError("Network.Instantiate received non-matching number of view id's as contained in prefab");
    AwakeClonedObjects(pairs);

    NetworkMessageInfo info;
    info.timestamp = double(timestamp) / 1000.0;
    info.sender = senderPlayer;
    const NetworkScriptHooks& hooks = GetNetworkScriptHooks();
    if (hooks.networkInstantiated != nullptr)
    {
        // Scripts may destroy what they are told about: each game object is found again.
        std::vector<int> ids;
        for (GameObject* gameObject : gameObjects)
            ids.push_back(gameObject->GetInstanceID());
        for (int id : ids)
            if (GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(id)))
                hooks.networkInstantiated(*gameObject, info);
    }
    return clone;
}

void NetworkManager::RPCNetworkInstantiate(const RakNet::RPCParameters& parameters)
{
    const RakNet::SystemAddress& sender = parameters.sender;
    RakNet::BitStream stream(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    // A client builds what its server sends; a server what its players send.
    if (IsClient() ? sender != m_ServerAddress : (!IsServer() || GetPlayerIndex(sender) == -1))
    {
        NetError("Ignored a Network.Instantiate from %s", sender.ToString().c_str());
        return;
    }
    int32_t group = 0;
    if (!stream.ReadTyped(group))
    {
        NetError("Network.Instantiate from %s is cut short", sender.ToString().c_str());
        return;
    }
    if (!GetReceivingEnabled(sender, group))
    {
        NetLog("Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    stream.ResetReadPointer();
    // A refused instantiation goes no further: nobody else builds or buffers it.
    if (InstantiateFromStream(stream, sender, parameters.remoteTimestamp) == nullptr)
        return;
    stream.ResetReadPointer();
    ForwardAndBufferRPC(kInstantiateRPC, kInstantiateMode, NetworkViewID::Unassigned(), uint32_t(group),
                        parameters.remoteTimestamp, sender, stream);
}

namespace
{
// The script destroy: the hierarchy's views leave the lists now, so a second destroy finds
// nothing; the objects go in the frame's delayed pass.
void DestroyViewObject(NetworkManager& manager, NetworkView& view)
{
    GameObject* gameObject = view.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    std::vector<NetworkView*> views;
    CollectHierarchy(*gameObject, nullptr, &views);
    for (NetworkView* member : views)
        manager.RemoveSyncView(*member);
    DestroyObjectDelayed(gameObject, 0.0f);
}
} // namespace

void NetworkManager::DestroyViewID(const NetworkViewID& id)
{
    NetLog("Destroying object with view ID '%s'", id.ToString().c_str());
    NetworkView* view = FindView(id);
    if (view == nullptr)
    {
        NetError("Couldn't destroy object because the associate network view was not found");
        return;
    }
    const int32_t group = view->GetGroup();
    DestroyViewObject(*this, *view);
    RakNet::BitStream stream;
    if (!WriteViewIDForSend(id, stream))
        return;
    if (IsClient())
    {
        if (const PlayerRecord* server = FindPlayer(0))
        {
            const PlayerRecord record = *server;
            PerformRPCSpecificTarget(kDestroyRPC, record, stream, uint32_t(group));
        }
        return;
    }
    SendRPCToPlayers(kDestroyRPC, stream, RakNet::UNASSIGNED_SYSTEM_ADDRESS, GetTimeMS(), uint32_t(group));
}

void NetworkManager::RPCNetworkDestroy(const RakNet::RPCParameters& parameters)
{
    const RakNet::SystemAddress& sender = parameters.sender;
    RakNet::BitStream stream(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    NetworkViewID id;
    if (!id.Read(stream))
    {
        NetError("Network.Destroy from %s is cut short", sender.ToString().c_str());
        return;
    }
    const int32_t senderPlayer = GetPlayerIndex(sender);
    if (IsClient() ? sender != m_ServerAddress : (!IsServer() || senderPlayer == -1))
    {
        NetError("Ignored a Network.Destroy of view ID %s from %s", id.ToString().c_str(), sender.ToString().c_str());
        return;
    }
    NetLogFull("Network destroying view ID '%s'", id.ToString().c_str());
    // A player destroys only what it owns; the server speaks for everyone. The ID decides, not
    // whether the server has the view: a destroy it cannot check would go to every other peer.
    if (IsServer() && GetViewIDOwner(id) != senderPlayer)
    {
        NetError("Player %d may not destroy view ID %s, which it does not own", senderPlayer, id.ToString().c_str());
        return;
    }
    NetworkView* view = FindView(id);
    int32_t group = 0;
    if (view != nullptr)
    {
        group = view->GetGroup();
        DestroyViewObject(*this, *view);
    }
    else
        NetError("Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                 id.ToString().c_str());
    if (IsServer())
    {
        stream.ResetReadPointer();
        SendRPCToPlayers(kDestroyRPC, stream, sender, GetTimeMS(), uint32_t(group));
    }
}

void NetworkManager::DestroyPlayerObjects(int32_t player)
{
    if (IsClient() && player != m_PlayerID)
    {
        NetError("A client can only destroy his own player objects, %d is a remote player", player);
        return;
    }
    NetLog("Destroying objects belonging to player %d", player);
    // Destroying changes the lists: walk copies of the IDs. A view never given an ID (a prefab's)
    // belongs to nobody.
    std::vector<NetworkViewID> owned;
    for (const std::vector<NetworkView*>* list : {&m_SyncViews, &m_NonSyncViews})
        for (const NetworkView* view : *list)
            if (view->GetViewID() != NetworkViewID::Unassigned() && GetViewIDOwner(view->GetViewID()) == player)
                owned.push_back(view->GetViewID());
    int32_t destroyed = 0;
    for (const NetworkViewID& id : owned)
        if (FindView(id) != nullptr)
        {
            DestroyViewID(id);
            ++destroyed;
        }
    if (destroyed == 0)
        LogString(FormatString("No objects for the given player ID were deleted %d", player));
}
