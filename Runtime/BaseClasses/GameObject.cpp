// GameObject, the active game-object lists and the message-handler registration table.
// Main thread only.
//
// Every loop over m_Component goes by index and re-reads the count on each pass: the hooks it
// calls may attach components (which may also reallocate the array, so no entry reference is
// held across a call).
#include "Runtime/BaseClasses/GameObject.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

ORVIK_IMPLEMENT_CLASS(GameObject);

namespace
{
const int kLayerCount = 32;
const int kConsistencyHideFlags = 13; // hidden: dropped components of another game object
} // namespace

ActiveGameObjectLists GetActiveGameObjectLists()
{
    // Made on first use; destroyed at exit, which unlinks whatever is still listed.
    static GameObjectList s_Tagged;
    static GameObjectList s_Untagged;
    return ActiveGameObjectLists{s_Tagged, s_Untagged};
}

GameObject::GameObject(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Layer(0), m_Tag(0), m_IsActive(false), m_IsDestroying(false), m_SupportedMessages(0),
      m_ActiveGONode(this)
{
}

GameObject::~GameObject()
{
    m_ActiveGONode.RemoveFromList();
}

void GameObject::AttachComponent(Component& component)
{
    m_Component.push_back(ComponentPair(component.GetInstanceClassID(), LazyPPtr<Component>()));
    m_Component.back().second = &component;
    component.SetHideFlags(GetHideFlags());
    component.SetGameObjectInternal(this);
    component.AfterLoad(m_IsActive ? 8 : 0);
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
    Component* component = m_Component[index].second.Resolve();
    m_Component.erase(m_Component.begin() + index);
    if (component)
        component->SetGameObjectInternal(nullptr);
    UpdateSupportedMessages();
}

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
        if (IsClassDerivedFrom(m_Component[i].first, classID))
            return m_Component[i].second.Resolve();
    }
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& entry : m_Component)
    {
        if (IsClassDerivedFrom(entry.first, classID))
            ++count;
    }
    return count;
}

Component* GameObject::GetComponentAtIndex(int index)
{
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
    m_IsActive = true;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        Component* component = m_Component[i].second.Resolve();
        if (!component)
            continue;
        component->SetGameObjectInternal(this);
        component->AfterLoad(8);
    }
    UpdateActiveListMembership();
}

void GameObject::Deactivate(int mode)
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
    m_Layer = static_cast<uint32_t>(layer);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    UpdateActiveListMembership();
}

void GameObject::WillDestroyGameObject()
{
    m_IsDestroying = true;
    Deactivate(3);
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
        if (Component* component = m_Component[i].second.Resolve())
            mask |= component->GetSupportedMessagesMask();
    }
    return mask;
}

void GameObject::UpdateSupportedMessages()
{
    const int oldMask = m_SupportedMessages;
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
    m_ActiveGONode.RemoveFromList();
    if (!m_IsActive)
        return;
    ActiveGameObjectLists lists = GetActiveGameObjectLists();
    (m_Tag != 0 ? lists.m_Tagged : lists.m_Untagged).PushBack(m_ActiveGONode);
}

void GameObject::AfterLoad(int mode)
{
    UpdateSupportedMessages();
    UpdateActiveListMembership();
}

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
        const int ownerID = component->GetGameObjectInstanceID();
        if (ownerID != 0 && ownerID != GetInstanceID())
        {
            ErrorStringObject("Failed to load component (" + component->GetClassName() + ")! Removing it!",
                              GetInstanceID());
            component->SetHideFlags(kConsistencyHideFlags);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        ++i;
    }
    UpdateSupportedMessages();
}

void GameObject::Reset()
{
    Super::Reset();
    m_Tag = 0;
    m_Layer = 0;
}

void GameObject::SetName(const char* name)
{
    m_Name = name ? name : "";
}

void GameObject::ClearHideFlagsAndOwner()
{
    Super::ClearHideFlagsAndOwner();
    m_Component.clear();
}

void GameObject::SetHideFlags(int value)
{
    Super::SetHideFlags(value);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].second.Resolve())
            component->SetHideFlags(value);
    }
}

GameObject* FindActiveGameObjectWithTag(int tag)
{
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
    const GameObjectList& tagged = GetActiveGameObjectLists().m_Tagged;
    for (const GameObjectList::Node* node = tagged.GetFirst(); node; node = tagged.GetNextOf(*node))
    {
        if (node->GetOwner()->GetTag() == tag)
            out.push_back(node->GetOwner());
    }
}
