// GameObject: a thing in the scene. A name, a tag, a layer, an active flag and an ordered list of
// components; everything that happens to the game object (activation, deactivation, renaming,
// hide flags, messages) reaches its components through it. Also the two process-wide lists of
// active game objects (tagged and untagged) that tag and name searches walk, and the
// registration table through which component classes declare their message handlers.
//
// Threads: main thread only. Game objects built on the loading thread are attached, activated
// and checked only after they reach the main thread.
#pragma once

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/MessageForwarder.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Component;
class GameObject;
class MessageHandler;
class MessageIdentifier;

typedef IntrusiveList<GameObject> GameObjectList;

// Why components stop taking part: the mode GameObject::Deactivate and Component::Deactivate pass on.
enum class DeactivateMode
{
    kByScript,            // a script deactivated the game object
    kTemporarily,         // the player, for a while (a level load); coroutines go on
    kComponentDestroyed,  // the component is about to be destroyed on its own
    kGameObjectDestroyed, // its game object is being destroyed
};

class GameObject : public EditorExtension
{
    ORVIK_DECLARE_OBJECT(GameObject, EditorExtension)

public:
    // One entry per component: its class ID (taken when it is attached) beside the reference, so
    // class tests and message routing skip components without resolving them.
    typedef std::pair<int, LazyPPtr<Component>> ComponentPair;
    typedef std::vector<ComponentPair> Container;

private:
    Container m_Component; // attachment order
    uint32_t m_Layer;      // 0-31
    std::string m_Name;
    uint16_t m_Tag; // 0 = "Untagged"
    bool m_IsActive;
    ORVIK_DECLARE_TRANSFER(GameObject) // version 3; m_IsActive as a "UInt8"

public:
    GameObject(BaseAllocator* allocator, ObjectCreationMode mode);

    // Components.
    // Appends the entry, hands the game object's hide flags and the link to the component, runs
    // its after-load step (mode 8 when this is active, 0 when not), sends "OnDidAddComponent" to
    // every component (the new one included) and updates the supported messages.
    void AttachComponent(Component& component);
    // Erases the entry (later ones move up), clears the component's link and updates the
    // supported messages. The component is not destroyed.
    void RemoveComponentAtIndex(int index);
    int GetComponentIndex(const Component* component); // -1 when absent; resolves in order
    // The first component in entry order whose class is classID or derives from it; null when none.
    Component* FindComponentDerivedFrom(int classID);
    // For class 114 with a script (instance ID): the first script behaviour of that script; else
    // the first component derived from the class.
    Component* FindComponentOfClassOrScript(int classID, int scriptInstanceID);
    int CountDerivedComponents(int classID) const;
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    Component* GetComponentAtIndex(int index);       // null out of range
    int GetComponentClassIdAtIndex(int index) const; // -1 out of range
    // The entries as they are, references unresolved: for the reader (and tests standing in for
    // it) before CheckConsistency. Other code goes through the calls above.
    Container& GetComponentContainerInternal() { return m_Component; }

    // State.
    // Sets the active flag, tells every component (link refreshed, after-load mode 8) and enters
    // the active list of the tag. Nothing when already active; a prefab template refuses.
    void Activate();
    // Clears the active flag before any component is told (Component::Deactivate with the same
    // DeactivateMode), then leaves the active list. Nothing when inactive.
    void Deactivate(DeactivateMode mode);
    bool IsActive() const { return m_IsActive; }
    // The flag alone, nobody told: a clone is made active before it wakes through AfterLoad.
    void SetActiveFlagInternal(bool active) { m_IsActive = active; }

    // A layer of 32 or above is refused with an error; otherwise stored and "OnLayersChanged" sent.
    void SetLayer(int layer);
    int GetLayer() const { return static_cast<int>(m_Layer); }
    // Stores the tag, moves an active object to the end of its tag's list (even the same list)
    // and sends "OnLayersChanged".
    void SetTag(uint16_t tag);
    uint16_t GetTag() const { return m_Tag; }

    // Marks the object as being destroyed (for good), deactivates it with mode 3 and calls
    // Component::WillDestroyComponent on every component in entry order.
    void WillDestroyGameObject();
    bool IsBeingDestroyed() const { return m_IsDestroying; }

    // Supported messages: the OR of the components' masks, -1 = not known (treated as all).
    int CalculateSupportedMessages();
    // Recomputes the mask; it stays -1 while the object is inactive or being destroyed. When it
    // changed, every component is told.
    void UpdateSupportedMessages();
    int GetSupportedMessages() const { return m_SupportedMessages; }

    // Leaves the active lists; when active, joins the end of the tagged list (tag not 0) or of
    // the untagged list.
    void UpdateActiveListMembership();

    // The player keeps no static flag.
    bool IsStatic() const { return false; }
    void SetStatic(bool isStatic) {}

    // Messages.
    // Dispatches to each component whose class handles the message, in entry order; entries of
    // other classes are not resolved, and components attached during the send are reached.
    void SendMessageToComponents(const MessageIdentifier& message, const MessageData& data);
    // True when a component's class handles the message and the handler accepts that component
    // (a script behaviour only when its script defines the method).
    bool CanHandleMessage(const MessageIdentifier& message);

    // Handler registration, from the component classes' initialisation callbacks: a handler for
    // one message (expecting payloads of parameterClassId, 0 = any), or a catch-all with its check.
    static void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessageCallback handler,
                                       int parameterClassId);
    static void RegisterAllMessagesHandler(int classID, MessageCallback handler, MessageCanHandleCallback check);
    // Engine start without graphics: numbers the message identifiers.
    static void InitializeMessageIdentifiers();
    // Engine start with graphics, once, after every class initialisation callback: every class
    // inherits the handlers its base classes registered for messages it does not handle itself;
    // the table goes to the MessageHandler and is emptied.
    static void InitializeMessageHandlers();

    // Object operations.
    void AfterLoad(AfterLoadMode mode) override; // supported messages, then active-list membership
    // After a load: drops entries whose component cannot be loaded, belongs to another game
    // object or is listed twice (logging each); a listed component that names no game object
    // is claimed by this one. Then updates the supported messages.
    void CheckConsistency() override;
    void Reset() override; // tag 0, the default layer
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    // Clears the hide flags and empties the component list without touching the components.
    void ClearHideFlagsAndOwner() override;
    // The same value on the game object and every component.
    void SetHideFlags(int value) override;

protected:
    // Leaves the active lists; the components are not touched.
    ~GameObject() override;

private:
    bool m_IsDestroying;
    int m_SupportedMessages;
    ListNode<GameObject> m_ActiveGONode;
};

// The process-wide active lists, made on first use and cleared at exit. An active game object is
// in exactly one of them, an inactive one in neither. Order matters: searches walk them.
struct ActiveGameObjectLists
{
    GameObjectList& m_Tagged;
    GameObjectList& m_Untagged;
};
ActiveGameObjectLists GetActiveGameObjectLists();

// Delivers to that one object (a component or a game object) when its class handles the message.
void SendMessageToObject(Object* object, const MessageIdentifier& message, const MessageData& data);
// Sends to the components of every game object active when the call starts, in ascending
// instance-ID order (run-time objects first). Objects destroyed or deactivated by an earlier
// receiver are skipped; objects made during the pass are not visited.
void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, const MessageData& data);
// The largest class ID among the classes derived from Component (abstract ones included);
// computed on first use after the class registry is built.
int GetHighestComponentClassId();

// Tag searches walk the tagged list only, so tag 0 never matches.
GameObject* FindActiveGameObjectWithTag(int tag);
void FindActiveGameObjectsWithTag(int tag, std::vector<GameObject*>& out); // appends, list order
