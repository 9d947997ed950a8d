// GameObject, the active game-object lists and the message-handler registration table.
// Main thread only.
//
// Every loop over m_Component goes by index and re-reads the count on each pass: the hooks it
// calls may attach components (which may also reallocate the array, so no entry reference is
// held across a call).
#include "Runtime/BaseClasses/GameObject.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>

ORVIK_IMPLEMENT_CLASS(GameObject);

namespace
{
const int kConsistencyHideFlags = 13; // hidden: dropped components of another game object

// One forwarder per class ID, filled by the classes' initialisation callbacks and emptied when
// it is handed to the message handler.
std::vector<MessageForwarder>& GetRegisteredForwarders()
{
    // Function-local, so the table exists at the first registration, whatever order the classes
    // register in.
    static std::vector<MessageForwarder> s_Forwarders;
    return s_Forwarders;
}

// The forwarder of a component class, growing the table to every component class ID; null
// (with an error) for a class ID beyond them.
MessageForwarder* GetForwarderForRegistration(int classID)
{
    std::vector<MessageForwarder>& forwarders = GetRegisteredForwarders();
    const int highest = GetHighestComponentClassId();
    // With no component class registered the highest ID is -1: the table then stays as it is and
    // every class ID is refused below.
    if (forwarders.size() < static_cast<size_t>(highest + 1))
        forwarders.resize(highest + 1);
    if (classID < 0 || classID > highest)
    {
        ErrorString(
            FormatString("Message handlers can only be registered for component classes (class ID %d)", classID));
        return nullptr;
    }
    // Points into the vector, so it is valid only until the table is next resized; callers use it
    // at once and do not keep it.
    return &forwarders[classID];
}
} // namespace

// Both lists are static, so each call refers to the same two, and a reference to one of them
// outlives the returned struct.
ActiveGameObjectLists GetActiveGameObjectLists()
{
    // Made on first use; destroyed at exit, which unlinks whatever is still listed.
    static GameObjectList s_Tagged;
    static GameObjectList s_Untagged;
    return ActiveGameObjectLists{s_Tagged, s_Untagged};
}

// A new object starts inactive and in neither list. The node carries the owner's pointer, which is
// how a walk over a list gets back to the game object.
GameObject::GameObject(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Layer(0), m_Tag(0), m_IsActive(false), m_IsDestroying(false), m_SupportedMessages(0),
      m_ActiveGONode(this)
{
}

GameObject::~GameObject()
{
    // Covers an object deleted while still active: its node would otherwise stay linked and lead
    // the tag searches to freed memory.
    m_ActiveGONode.RemoveFromList();
}

template <class TransferFunction> void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // The order of these calls is the order of the fields in the data, so moving one changes the
    // format.
    transfer.Transfer(m_Component, "m_Component", kMetaFlagsOwnedLink);
    transfer.Transfer(m_Layer, "m_Layer");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Tag, "m_Tag");
    // The flag is a bool in memory and one byte in the data; a byte other than 0 reads as set.
    if constexpr (TransferFunction::IsTypeTree())
        transfer.Transfer(reinterpret_cast<uint8_t&>(m_IsActive), "m_IsActive", kMetaFlagHidden);
    else
    {
        // Read into a local byte because a bool may only hold 0 or 1: a stored 2 becomes true
        // through the comparison instead of landing in the flag as it is.
        uint8_t isActive = m_IsActive ? 1 : 0;
        transfer.Transfer(isActive, "m_IsActive", kMetaFlagHidden);
        if (TransferFunction::IsReading())
            m_IsActive = isActive != 0;
    }
}
ORVIK_IMPLEMENT_TRANSFER(GameObject);

// The entry goes in first, so the component is already listed when its hooks run. The owner is set
// before AfterLoad, which may ask for it. The message then reaches all components with a handler,
// the new one included, and the mask is computed last, from the complete list.
void GameObject::AttachComponent(Component& component)
{
    m_Component.push_back(ComponentPair(component.GetInstanceClassID(), LazyPPtr<Component>()));
    m_Component.back().second = &component;
    component.SetHideFlags(GetHideFlags());
    component.SetGameObjectInternal(this);
    // An inactive game object loads the component without making it join; Activate later calls
    // AfterLoad again with the joining mode.
    component.AfterLoad(m_IsActive ? kAfterLoadJoiningActive : kAfterLoadDefault);
    SendMessageToComponents(kOnDidAddComponent, MessageData::FromObject(&component, kClassIDComponent));
    UpdateSupportedMessages();
}

void GameObject::RemoveComponentAtIndex(int index)
{
    if (index < 0 || index >= GetComponentCount())
    {
        ErrorStringObject(
            FormatString("Component index %d is out of range (%d components)", index, GetComponentCount()),
            GetInstanceID());
        return;
    }
    // Resolved before the erase, which destroys the entry. The component is only detached here,
    // not deleted, and an entry that does not resolve is simply dropped.
    Component* component = m_Component[index].second.Resolve();
    m_Component.erase(m_Component.begin() + index);
    if (component)
        component->SetGameObjectInternal(nullptr);
    UpdateSupportedMessages();
}

// Compares resolved pointers, so the search may load components on its way. Returns -1 when the
// component is not listed.
int GameObject::GetComponentIndex(const Component* component)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].second.Resolve() == component)
            return static_cast<int>(i);
    }
    return -1;
}

Component* GameObject::FindComponentDerivedFrom(int classID)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        // The stored class ID decides, so only the first match in list order is resolved and the
        // entries before it are left alone.
        if (IsClassDerivedFrom(m_Component[i].first, classID))
            return m_Component[i].second.Resolve();
    }
    return nullptr;
}

Component* GameObject::FindComponentOfClassOrScript(int classID, int scriptInstanceID)
{
    // Scripts all share one class ID, so the class alone cannot tell them apart. Without a script
    // ID, or for another class, the ordinary search by class is enough.
    if (classID != kClassIDMonoBehaviour || scriptInstanceID == 0)
        return FindComponentDerivedFrom(classID);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].first != kClassIDMonoBehaviour)
            continue;
        Component* component = m_Component[i].second.Resolve();
        if (component != nullptr && component->GetScriptInstanceID() == scriptInstanceID)
            return component;
    }
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    // No component is resolved, so an entry whose component cannot be loaded is counted too.
    for (const ComponentPair& entry : m_Component)
    {
        if (IsClassDerivedFrom(entry.first, classID))
            ++count;
    }
    return count;
}

Component* GameObject::GetComponentAtIndex(int index)
{
    // Null therefore means either an index out of range or an entry that does not resolve.
    if (index < 0 || index >= GetComponentCount())
        return nullptr;
    return m_Component[index].second.Resolve();
}

int GameObject::GetComponentClassIdAtIndex(int index) const
{
    if (index < 0 || index >= GetComponentCount())
        return kClassIDNone;
    return m_Component[index].first;
}

void GameObject::Activate()
{
    if (m_IsActive)
        return;
    if (IsPrefabTemplate())
    {
        ErrorStringObject(FormatString("Prefab GameObject's can not be made active! (%s)", m_Name.c_str()),
                          GetInstanceID());
        return;
    }
    // Set before the loop, so that components asking during AfterLoad see the object as active,
    // and a component attached by a hook joins as active too.
    m_IsActive = true;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        Component* component = m_Component[i].second.Resolve();
        if (!component)
            continue;
        // The owner is set again before the hook, since the list may have been loaded from data
        // rather than built by AttachComponent.
        component->SetGameObjectInternal(this);
        component->AfterLoad(kAfterLoadJoiningActive);
    }
    // Must follow the flag: an object whose flag is false is only unlinked, never added.
    UpdateActiveListMembership();
}

void GameObject::Deactivate(DeactivateMode mode)
{
    if (!m_IsActive)
        return;
    // Cleared first: components asking during their hook see the object as inactive.
    m_IsActive = false;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].second.Resolve())
            component->Deactivate(mode);
    }
    // Left last, so the object can still be found by its tag while the hooks run.
    m_ActiveGONode.RemoveFromList();
}

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer >= kLayerCount)
    {
        ErrorStringObject("A game object can only be in one layer. The layer needs to be in the range [0...32]",
                          GetInstanceID());
        return;
    }
    // Only 0 to kLayerCount - 1 gets here, and a refused value leaves the old layer in place and
    // sends no message.
    m_Layer = static_cast<uint32_t>(layer);
    SendMessageToComponents(kOnLayersChanged, MessageData());
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    // Tag 0 and the other tags live in different lists, so a change from 0 to 5 must move the
    // node. An active object goes to the end of its list even when the list stays the same; an
    // inactive one stays unlisted.
    UpdateActiveListMembership();
    SendMessageToComponents(kOnLayersChanged, MessageData());
}

// The flag goes up first, so that an UpdateSupportedMessages call made from a hook returns early
// and does not notify components about to go. Deactivate does nothing for an inactive object, but
// WillDestroyComponent still runs for its components.
void GameObject::WillDestroyGameObject()
{
    m_IsDestroying = true;
    Deactivate(DeactivateMode::kGameObjectDestroyed);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].second.Resolve())
            component->WillDestroyComponent();
    }
}

int GameObject::CalculateSupportedMessages()
{
    int mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        // The masks are combined with OR: components with masks 1 and 4 give 5. An entry that does
        // not resolve adds nothing, and an empty list gives 0.
        if (Component* component = m_Component[i].second.Resolve())
            mask |= component->GetSupportedMessagesMask();
    }
    return mask;
}

void GameObject::UpdateSupportedMessages()
{
    const int oldMask = m_SupportedMessages;
    // -1 has all bits set, so while the object is inactive or being destroyed no message looks
    // unsupported. On the next call in the active state the old mask is -1, so any real mask, such
    // as 5, counts as a change and the components are told.
    m_SupportedMessages = -1;
    if (m_IsDestroying || !m_IsActive)
        return;
    m_SupportedMessages = CalculateSupportedMessages();
    if (m_SupportedMessages == oldMask)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].second.Resolve())
            component->SupportedMessagesDidChange(m_SupportedMessages);
    }
}

void GameObject::UpdateActiveListMembership()
{
    // Unlinked first in all cases, so the node is in at most one list and a repeated call does not
    // add it twice.
    m_ActiveGONode.RemoveFromList();
    if (!m_IsActive)
        return;
    ActiveGameObjectLists lists = GetActiveGameObjectLists();
    (m_Tag != 0 ? lists.m_Tagged : lists.m_Untagged).PushBack(m_ActiveGONode);
}

// Loading sets the active flag directly, without Activate, so an object read as active enters its
// list here. The mask is likewise computed from the loaded components.
void GameObject::AfterLoad(AfterLoadMode mode)
{
    UpdateSupportedMessages();
    UpdateActiveListMembership();
}

// Runs in three passes: drop what cannot be found, resolve the rest, then judge each component by
// its owner and by repeats. An erase moves the next entry into place i, so i advances only past
// entries that stay.
void GameObject::CheckConsistency()
{
    // Entries the object table neither holds nor can load.
    for (size_t i = 0; i < m_Component.size();)
    {
        if (IsObjectAvailable(m_Component[i].second.GetInstanceID()))
        {
            ++i;
            continue;
        }
        ErrorStringObject(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                       ClassIdToName(m_Component[i].first).c_str()),
                          GetInstanceID());
        m_Component.erase(m_Component.begin() + i);
    }

    // Resolves all entries before any owner is judged, so the last pass looks at a list whose
    // components have had their chance to load.
    for (size_t i = 0; i < m_Component.size(); ++i)
        m_Component[i].second.Resolve();

    // Entries that did not load after all, or whose component names another game object.
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].second.Resolve();
        if (!component)
        {
            ErrorStringObject("Failed to load component (" + ClassIdToName(m_Component[i].first) + ")! Removing it!",
                              GetInstanceID());
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        // A component that names no game object belongs to the first that lists it, so that a
        // second game object listing it drops it: two owners would destroy it twice.
        const int ownerID = component->GetGameObjectInstanceID();
        // ownerID keeps the value from before the adoption, so a component adopted here passes the
        // owner check below.
        if (ownerID == 0)
            component->SetGameObjectInternal(this);
        if (ownerID != 0 && ownerID != GetInstanceID())
        {
            ErrorStringObject("Failed to load component (" + component->GetClassName() + ")! Removing it!",
                              GetInstanceID());
            // Only a component owned elsewhere gets these flags; a repeated entry below is erased
            // without them, because its component stays listed here.
            component->SetHideFlags(kConsistencyHideFlags);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        bool listedBefore = false;
        // Only earlier entries are compared, so the first of a repeated pair stays: in A, B, A the
        // third is dropped.
        for (size_t j = 0; j < i && !listedBefore; ++j)
            listedBefore = m_Component[j].second.GetInstanceID() == component->GetInstanceID();
        if (listedBefore)
        {
            ErrorStringObject("Failed to load component (" + component->GetClassName() + ")! Removing it!",
                              GetInstanceID());
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        ++i;
    }
    // The passes above may have removed entries or resolved new ones, so the mask is computed
    // anew.
    UpdateSupportedMessages();
}

void GameObject::Reset()
{
    Super::Reset();
    m_Tag = kUntagged;
    m_Layer = static_cast<uint32_t>(GetDefaultLayer());
}

void GameObject::SetName(const char* name)
{
    // A std::string cannot be assigned from a null pointer, so null becomes the empty name.
    m_Name = name ? name : "";
}

void GameObject::ClearHideFlagsAndOwner()
{
    Super::ClearHideFlagsAndOwner();
    // The entries go without being resolved or told, so the components themselves are not changed
    // by this line.
    m_Component.clear();
}

void GameObject::SetHideFlags(int value)
{
    Super::SetHideFlags(value);
    // Components follow their game object's flags; AttachComponent does the same for one that is
    // added later.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].second.Resolve())
            component->SetHideFlags(value);
    }
}

void GameObject::SendMessageToComponents(const MessageIdentifier& message, const MessageData& data)
{
    const MessageHandler& handler = GetMessageHandler();
    const int messageID = message.m_MessageID;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].first;
        // Asked by class ID before resolving, so a component whose class has no handler is not
        // loaded just to be skipped. The supported-messages mask is not consulted here.
        if (!handler.HasMessageCallback(classID, messageID))
            continue;
        if (Component* component = m_Component[i].second.Resolve())
            handler.Dispatch(component, classID, messageID, data);
    }
}

bool GameObject::CanHandleMessage(const MessageIdentifier& message)
{
    const MessageHandler& handler = GetMessageHandler();
    const int messageID = message.m_MessageID;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].first;
        if (!handler.HasMessageCallback(classID, messageID))
            continue;
        Component* component = m_Component[i].second.Resolve();
        // The class having a callback is not enough: WillHandle also asks about this component.
        // The first that agrees ends the search.
        if (component && handler.WillHandle(component, classID, messageID))
            return true;
    }
    return false;
}

void GameObject::RegisterMessageHandler(int classID, const MessageIdentifier& message, MessageCallback handler,
                                        int parameterClassId)
{
    // The ID is the handler's place in the forwarder, so a negative one has none.
    // InitializeMessageIdentifiers must run before handlers are registered.
    if (message.m_MessageID < 0)
    {
        ErrorString(FormatString("Message %s is not numbered yet: its handler for class ID %d is ignored",
                                 message.m_Name, classID));
        return;
    }
    if (MessageForwarder* forwarder = GetForwarderForRegistration(classID))
        forwarder->SetHandler(message.m_MessageID, handler, parameterClassId);
}

void GameObject::RegisterAllMessagesHandler(int classID, MessageCallback handler, MessageCanHandleCallback check)
{
    if (MessageForwarder* forwarder = GetForwarderForRegistration(classID))
        forwarder->SetCatchAll(handler, check);
}

void GameObject::InitializeMessageIdentifiers()
{
    GetMessageHandler().InitializeMessageIdentifiers();
}

// Completes the start-up order: number the messages, register the handlers, then call this. It
// makes one forwarder per class ID, lets classes inherit their bases' handlers and hands the
// result to the message handler.
void GameObject::InitializeMessageHandlers()
{
    std::vector<int> concreteClasses;
    FindAllDerivedClasses(kClassIDObject, &concreteClasses, true);
    // One slot for each ID up to the highest concrete class: a highest ID of 198 gives 199 slots,
    // including those of unused IDs, which the loop skips.
    const int classCount = concreteClasses.empty() ? 0 : concreteClasses.back() + 1; // ascending IDs

    std::vector<MessageForwarder>& forwarders = GetRegisteredForwarders();
    forwarders.resize(classCount);
    for (int classID = 0; classID < classCount; ++classID)
    {
        if (!FindClassInfo(classID))
            continue;
        // Nearest base first, so a handler of a nearer base wins.
        for (int base = classID; base != kClassIDObject;)
        {
            // Steps up before merging, so a class is not merged with itself, and Object is still
            // merged as the last base. For Object itself the loop does not run.
            base = GetSuperClassID(base);
            if (base < classCount)
                forwarders[classID].AddBaseHandlers(forwarders[base]);
        }
    }
    GetMessageHandler().Initialize(forwarders);
    // Swapping with an empty vector also frees the storage, which clear() would keep.
    std::vector<MessageForwarder>().swap(forwarders);
}

void SendMessageToObject(Object* object, const MessageIdentifier& message, const MessageData& data)
{
    if (!object)
        return;
    const MessageHandler& handler = GetMessageHandler();
    const int classID = object->GetInstanceClassID();
    // The same class check as for components, but for one object of any class; without a callback
    // the message is dropped silently.
    if (handler.HasMessageCallback(classID, message.m_MessageID))
        handler.Dispatch(object, classID, message.m_MessageID, data);
}

void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, const MessageData& data)
{
    // A snapshot of IDs, not pointers: a receiver may destroy or deactivate any other object.
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfClass(kClassIDGameObject, &gameObjects);
    std::vector<int> activeIDs;
    activeIDs.reserve(gameObjects.size());
    for (Object* object : gameObjects)
    {
        if (static_cast<GameObject*>(object)->IsActive())
            activeIDs.push_back(object->GetInstanceID());
    }
    // Gives a fixed order of delivery by ID, whatever order the object search returned.
    std::sort(activeIDs.begin(), activeIDs.end());

    for (int instanceID : activeIDs)
    {
        // Looked up again just before use. With IDs 4, 8 and 12, if the handler of 4 destroys 8,
        // the lookup finds nothing and 12 is next. Objects created or activated during the loop
        // are not in the snapshot and get no message.
        GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(instanceID));
        if (gameObject && gameObject->IsActive())
            gameObject->SendMessageToComponents(message, data);
    }
}

int GetHighestComponentClassId()
{
    static int s_Highest = -1;
    // The result is kept once found, so component classes must be registered before the first call
    // that finds one; a higher ID added later would not be seen. While none exists, each call
    // searches again.
    if (s_Highest < 0)
    {
        std::vector<int> componentClasses;
        FindAllDerivedClasses(kClassIDComponent, &componentClasses, false);
        if (!componentClasses.empty())
            s_Highest = componentClasses.back(); // ascending IDs
    }
    return s_Highest;
}

GameObject* FindActiveGameObjectWithTag(int tag)
{
    // Untagged objects are in the other list, so tag 0 finds nothing. Of several matches the one
    // listed longest is returned, since nodes are added at the end.
    const GameObjectList& tagged = GetActiveGameObjectLists().m_Tagged;
    for (const GameObjectList::Node* node = tagged.GetFirst(); node; node = tagged.GetNextOf(*node))
    {
        if (node->GetOwner()->GetTag() == tag)
            return node->GetOwner();
    }
    return nullptr;
}

void FindActiveGameObjectsWithTag(int tag, std::vector<GameObject*>& out)
{
    // Matches are appended in list order and out is not cleared, so results of several calls can
    // be gathered in one vector.
    const GameObjectList& tagged = GetActiveGameObjectLists().m_Tagged;
    for (const GameObjectList::Node* node = tagged.GetFirst(); node; node = tagged.GetNextOf(*node))
    {
        if (node->GetOwner()->GetTag() == tag)
            out.push_back(node->GetOwner());
    }
}
