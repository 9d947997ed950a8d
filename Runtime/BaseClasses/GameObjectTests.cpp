/*
 * Exercises game objects through components that write what they are told into one shared log,
 * which each test compares with the exact expected lines. Message handlers are registered and
 * built once per process, because the handler table is filled a single time, while objects are
 * made afresh for each test. The fixture records what it creates and destroys it afterwards,
 * components before game objects, so the process-wide active lists start empty for the next test.
 * Tests steer the order of events with hooks on the components, which run in the middle of an
 * activation, deactivation or message send and change the object being walked.
 */
#include "Runtime/BaseClasses/GameObject.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/BaseClasses/TagManager.h"

#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
typedef std::vector<std::string> Lines;

// A test-only component that logs what its game object tells it.
class RecordingComponent : public Component
{
public:
    typedef Component Super;
    // The helpers create a component by this number, and lookups are compared with it, so it must
    // equal what GetInstanceClassID returns and differ from the IDs of the other test classes.
    static constexpr int kClassID = 191;
    RecordingComponent(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }

    // The base step runs first, then the line is logged, then the hook runs. Lines caused by the
    // hook therefore follow this component's own line, which the expected orders rely on.
    void AfterLoad(AfterLoadMode mode) override
    {
        Super::AfterLoad(mode);
        Log("AfterLoad " + std::to_string(mode.GetBits()));
        if (m_OnAfterLoad)
            m_OnAfterLoad(mode);
    }
    // Logs the game object's flag as the component sees it at this moment, which is how a test
    // proves that the flag was cleared before the call. A component without a game object also
    // logs "inactive".
    void Deactivate(DeactivateMode mode) override
    {
        GameObject* gameObject = GetGameObjectPtr();
        Log("Deactivate " + std::to_string(static_cast<int>(mode)) +
            (gameObject && gameObject->IsActive() ? " active" : " inactive"));
        if (m_OnDeactivate)
            m_OnDeactivate(static_cast<int>(mode));
    }
    void WillDestroyComponent() override { Log("WillDestroy"); }
    void SupportedMessagesDidChange(int mask) override { Log("Mask " + std::to_string(mask)); }
    // Replaces the mask a real component would compute with a number the test picks; the game
    // object ORs these, so masks 1 and 8 give 9.
    int GetSupportedMessagesMask() const override { return m_Mask; }

    std::string m_Label;
    // Null until MakeComponent sets it, so anything reported during creation is dropped. It points
    // into the fixture, which destroys its components in TearDown while the log still exists.
    Lines* m_Log = nullptr;
    int m_Mask = 0;
    // The three hooks are optional and run after the matching line has been logged. A test that
    // attaches a component from a hook guards it with a link check, since the hook can be entered
    // more than once.
    std::function<void(AfterLoadMode)> m_OnAfterLoad;
    std::function<void(int)> m_OnDeactivate;
    std::function<void()> m_OnMessage;

    void Log(const std::string& line)
    {
        if (m_Log)
            m_Log->push_back(m_Label + ":" + line);
    }

protected:
    // Protected, so a test cannot delete a component or put one on the stack; destruction goes
    // through DestroyEngineObject.
    ~RecordingComponent() override {}
};

// Handles "OnDidAddComponent", "OnLayersChanged" and "OnApplicationQuit" with LogReceived.
class ListeningComponent : public RecordingComponent
{
public:
    typedef RecordingComponent Super;
    static constexpr int kClassID = 187;
    using RecordingComponent::RecordingComponent;
    int GetInstanceClassID() const override { return kClassID; }
};

// Registers no handler of its own: it inherits those of ListeningComponent.
class DerivedListener : public ListeningComponent
{
public:
    typedef ListeningComponent Super;
    static constexpr int kClassID = 186;
    using ListeningComponent::ListeningComponent;
    int GetInstanceClassID() const override { return kClassID; }
};

// Handles every script message through a catch-all whose check answers m_Accepts.
class CatchAllComponent : public RecordingComponent
{
public:
    typedef RecordingComponent Super;
    static constexpr int kClassID = 185;
    using RecordingComponent::RecordingComponent;
    int GetInstanceClassID() const override { return kClassID; }
    // Read at the time of each check, so a test can change the answer after the component is
    // attached.
    bool m_Accepts = false;
};

// Logs "<message name>", followed by the label of a component payload.
void LogReceived(Object* receiver, int messageID, const MessageData& data)
{
    // The unchecked cast holds because this handler is registered just for ListeningComponent and
    // CatchAllComponent, which both derive from RecordingComponent. Registering it for an
    // unrelated class would break it.
    RecordingComponent* component = static_cast<RecordingComponent*>(receiver);
    std::string line = GetMessageHandler().GetMessageIdentifier(messageID).m_Name;
    if (data.m_ParameterClassId == kClassIDComponent)
    {
        // A component payload need not be a test component: a plain Component fails the cast and
        // is logged as "?".
        RecordingComponent* added = ObjectDynamicCast<RecordingComponent>(data.GetObject());
        line += " " + (added ? added->m_Label : std::string("?"));
    }
    component->Log(line);
    if (std::function<void()> hook = component->m_OnMessage) // a copy: the hook may destroy the receiver
        hook();
}

// Registered for CatchAllComponent alone, which the cast depends on. The message and its data are
// ignored, so the answer is the same whichever message is asked about.
bool CatchAllAccepts(Object* receiver, int, const MessageData&)
{
    return static_cast<CatchAllComponent*>(receiver)->m_Accepts;
}

// Registers the test classes and builds the process-wide message handler as engine start does:
// numbering, the classes' registrations, then the handlers. Once per process.
void InitializeTestMessageHandlers()
{
    // SetUp calls this before each test, but building the handlers empties the registration table,
    // so the work must not be repeated.
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    // The classes have to be known before the handlers are built, because building passes handlers
    // down from base to derived class: that is how DerivedListener gets those of
    // ListeningComponent.
    RegisterTestClass<RecordingComponent>("RecordingComponent");
    RegisterTestClass<ListeningComponent>("ListeningComponent");
    RegisterTestClass<DerivedListener>("DerivedListener");
    RegisterTestClass<CatchAllComponent>("CatchAllComponent");
    // Callbacks are looked up by m_MessageID, so the identifiers get their numbers before the
    // table that uses them is built.
    GameObject::InitializeMessageIdentifiers();
    // This message carries the added component, hence the payload class; the two registrations
    // after it pass 0 and accept any payload.
    GameObject::RegisterMessageHandler(ListeningComponent::kClassID, kOnDidAddComponent, &LogReceived,
                                       kClassIDComponent);
    GameObject::RegisterMessageHandler(ListeningComponent::kClassID, kOnLayersChanged, &LogReceived, 0);
    GameObject::RegisterMessageHandler(ListeningComponent::kClassID, kOnApplicationQuit, &LogReceived, 0);
    GameObject::RegisterAllMessagesHandler(CatchAllComponent::kClassID, &LogReceived, &CatchAllAccepts);
    GameObject::InitializeMessageHandlers();
}

// A game object that answers that it is a prefab template.
class PrefabGameObject : public GameObject
{
public:
    typedef GameObject Super;
    static constexpr int kClassID = 189;
    PrefabGameObject(BaseAllocator* allocator, ObjectCreationMode mode) : GameObject(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }
    // The one difference from a normal game object: this answer is what makes Activate refuse.
    bool IsPrefabTemplate() const override { return true; }
};

// Owns what the tests create. An object destroyed early must also leave m_Components or
// m_GameObjects, or TearDown would destroy it a second time; DestroyNow does both.
class GameObjectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitializeTestMessageHandlers();
        RegisterTestClass<PrefabGameObject>("PrefabGameObject");
    }
    void TearDown() override
    {
        for (Object* component : m_Components)
            DestroyEngineObject(component);
        for (Object* gameObject : m_GameObjects)
            DestroyEngineObject(gameObject);
        // Objects the loader made on demand are in neither list, so they are found through the
        // instance IDs the test declared loadable.
        for (int id : m_Loader.m_Loadable)
            DestroyEngineObject(LookupObjectByInstanceIdNoLock(id));
    }

    // The name is set before activation, and the class ID can be replaced to get a
    // PrefabGameObject.
    GameObject* MakeGameObject(const char* name, bool active = false, int classID = kClassIDGameObject)
    {
        // The 0 is the instance ID: the object gets a run-time one, which is negative and counts
        // down with each new object. The test of sending by ID order depends on this.
        GameObject* gameObject =
            static_cast<GameObject*>(CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault));
        m_GameObjects.push_back(gameObject);
        gameObject->SetName(name);
        if (active)
            gameObject->Activate();
        return gameObject;
    }
    // Makes a loose component with no game object. Label, log and mask are in place before it can
    // be attached, so the lines and the mask update of the attachment are seen. T must derive from
    // RecordingComponent and have its own kClassID.
    template <class T = RecordingComponent> T* MakeComponent(const char* label, int mask = 0)
    {
        T* component = static_cast<T*>(CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault));
        m_Components.push_back(component);
        component->m_Label = label;
        component->m_Log = &m_Log;
        component->m_Mask = mask;
        return component;
    }
    // Attaching writes lines of its own, at least the after-load one, so tests that look at a
    // later step call TakeLog first to discard them.
    template <class T = RecordingComponent> T* Attach(GameObject& gameObject, const char* label, int mask = 0)
    {
        T* component = MakeComponent<T>(label, mask);
        gameObject.AttachComponent(*component);
        return component;
    }
    // Destroys an object now (components before their game object, as the engine does).
    void DestroyNow(Object* object)
    {
        // The object is in one of the two lists at most; for the other, remove finds nothing and
        // the erase is empty. The lists are updated before the object dies, so neither ever holds
        // a dead pointer.
        for (std::vector<Object*>* made : {&m_Components, &m_GameObjects})
            made->erase(std::remove(made->begin(), made->end(), object), made->end());
        DestroyEngineObject(object);
    }
    // Returns the lines and leaves the log empty, so each expectation covers just what happened
    // since the previous call.
    Lines TakeLog()
    {
        Lines lines;
        lines.swap(m_Log);
        return lines;
    }

    Lines m_Log;
    std::vector<Object*> m_Components;
    std::vector<Object*> m_GameObjects;
    // Stands in for loading from files: an instance ID in m_Loadable can be loaded on demand,
    // others fail to load.
    RecordingLoader m_Loader;
};

// Follows the nodes from first to last and returns their owners, so a comparison checks the order
// as well as the membership.
std::vector<GameObject*> ListContents(const GameObjectList& list)
{
    std::vector<GameObject*> contents;
    for (const GameObjectList::Node* node = list.GetFirst(); node; node = list.GetNextOf(*node))
        contents.push_back(node->GetOwner());
    return contents;
}
} // namespace

TEST_F(GameObjectTest, AttachingLinksTheComponentAndRunsItsAfterLoadStepWithTheGameObjectsMode)
{
    for (bool active : {false, true})
    {
        SCOPED_TRACE(active ? "active" : "inactive");
        GameObject* gameObject = MakeGameObject("G", active);
        // Set before attaching, since the flags are handed over at that moment; the component's 5
        // below comes from here.
        gameObject->SetHideFlags(5);
        // The mask 8 and the after-load mode 8 are unrelated numbers that happen to be equal. In
        // the expected lines "AfterLoad 8" is the mode of an active object and "Mask 8" is the OR
        // of the components' masks.
        RecordingComponent* component = Attach(*gameObject, "c", 8);
        // Attaching recomputes the mask, which an active object knows (and tells).
        EXPECT_EQ(active ? (Lines{"c:AfterLoad 8", "c:Mask 8"}) : (Lines{"c:AfterLoad 0"}), TakeLog());
        EXPECT_EQ(gameObject, component->GetGameObjectPtr());
        EXPECT_EQ(5, component->GetHideFlags());
        ASSERT_EQ(1, gameObject->GetComponentCount());
        EXPECT_EQ(RecordingComponent::kClassID, gameObject->GetComponentClassIdAtIndex(0));
        EXPECT_EQ(component, gameObject->GetComponentAtIndex(0));
        // An inactive object keeps -1, meaning not known, although its component does report a
        // mask.
        EXPECT_EQ(active ? 8 : -1, gameObject->GetSupportedMessages());
    }
}

TEST_F(GameObjectTest, ComponentLookupsAndRemoval)
{
    GameObject* gameObject = MakeGameObject("G");
    // On an empty list the searches answer null, the class ID by index -1 and the count 0, without
    // an error.
    EXPECT_EQ(nullptr, gameObject->FindComponentDerivedFrom(kClassIDComponent));
    EXPECT_EQ(nullptr, gameObject->GetComponentAtIndex(0));
    EXPECT_EQ(-1, gameObject->GetComponentClassIdAtIndex(0));
    EXPECT_EQ(0, gameObject->CountDerivedComponents(kClassIDComponent));

    RecordingComponent* a = Attach(*gameObject, "a");
    RecordingComponent* b = Attach(*gameObject, "b");
    // An object of the base class itself, made by hand because MakeComponent needs a test class.
    // It is added to m_Components so that TearDown destroys it.
    Component* plain =
        static_cast<Component*>(CreateObjectFromClassId(kClassIDComponent, 0, nullptr, kCreateObjectDefault));
    m_Components.push_back(plain);
    gameObject->AttachComponent(*plain);

    EXPECT_EQ(a, gameObject->FindComponentDerivedFrom(kClassIDComponent));
    EXPECT_EQ(a, gameObject->FindComponentDerivedFrom(RecordingComponent::kClassID));
    // Component is the direct base of RecordingComponent, so nothing here derives from Behaviour.
    EXPECT_EQ(nullptr, gameObject->FindComponentDerivedFrom(kClassIDBehaviour));
    // A class counts as derived from itself: all three match Component, and a and b alone match
    // RecordingComponent.
    EXPECT_EQ(3, gameObject->CountDerivedComponents(kClassIDComponent));
    EXPECT_EQ(2, gameObject->CountDerivedComponents(RecordingComponent::kClassID));
    EXPECT_EQ(2, gameObject->GetComponentIndex(plain));

    // The later entries move up: b goes from index 1 to 0 and plain from 2 to 1. The removed
    // component loses its link but lives on.
    gameObject->RemoveComponentAtIndex(0);
    EXPECT_EQ(nullptr, a->GetGameObjectPtr());
    EXPECT_EQ(a, LookupObjectByInstanceIdNoLock(a->GetInstanceID())); // not destroyed
    EXPECT_EQ(-1, gameObject->GetComponentIndex(a));
    EXPECT_EQ(0, gameObject->GetComponentIndex(b));
    EXPECT_EQ(1, gameObject->GetComponentIndex(plain));
    EXPECT_EQ(b, gameObject->FindComponentDerivedFrom(RecordingComponent::kClassID));

    LogCapture log;
    // Two entries are left, so 2 is one past the last valid index. The call logs an error and
    // changes nothing.
    gameObject->RemoveComponentAtIndex(2);
    EXPECT_EQ(Lines{"Component index 2 is out of range (2 components)"}, log.Take());
    EXPECT_EQ(2, gameObject->GetComponentCount());
}

// The component vector grows while Activate walks it, so a loop that kept iterators or took the
// count at the start would fail here.
TEST_F(GameObjectTest, ActivationTellsComponentsInOrderAndReachesOnesAddedOnTheWay)
{
    GameObject* gameObject = MakeGameObject("G");
    RecordingComponent* a = Attach(*gameObject, "a");
    RecordingComponent* b = Attach(*gameObject, "b");
    RecordingComponent* added = MakeComponent("n");
    // Runs inside a's after-load step, when the active flag is already set, so the new component
    // is attached with mode 8. The link check keeps it from being attached twice.
    a->m_OnAfterLoad = [&](AfterLoadMode mode)
    {
        if (mode == kAfterLoadJoiningActive && !added->GetGameObjectPtr())
            gameObject->AttachComponent(*added);
    };
    b->SetGameObjectInternal(nullptr); // activation refreshes the link
    TakeLog();

    gameObject->Activate();
    // The added component runs its step when attached (the object is already active; the mask,
    // unknown until now, is computed and told) and again when the loop reaches it.
    EXPECT_EQ(
        (Lines{"a:AfterLoad 8", "n:AfterLoad 8", "a:Mask 0", "b:Mask 0", "n:Mask 0", "b:AfterLoad 8", "n:AfterLoad 8"}),
        TakeLog());
    EXPECT_EQ(gameObject, b->GetGameObjectPtr());
    EXPECT_TRUE(gameObject->IsActive());
    EXPECT_TRUE(b->IsActive());

    gameObject->Activate(); // already active: nothing
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GameObjectTest, DeactivationClearsTheFlagBeforeTellingComponents)
{
    GameObject* gameObject = MakeGameObject("G", true);
    RecordingComponent* a = Attach(*gameObject, "a");
    Attach(*gameObject, "b");
    RecordingComponent* added = MakeComponent("n");
    // Attaches a component while the deactivation is walking the list. The flag is already clear,
    // so the newcomer gets after-load mode 0, and the same walk then reaches it with a Deactivate
    // call.
    a->m_OnDeactivate = [&](int)
    {
        if (!added->GetGameObjectPtr())
            gameObject->AttachComponent(*added);
    };
    TakeLog();

    // kTemporarily has the value 1, which is the number in the expected lines; it is passed on
    // unchanged.
    gameObject->Deactivate(DeactivateMode::kTemporarily);
    EXPECT_EQ((Lines{"a:Deactivate 1 inactive", "n:AfterLoad 0", "b:Deactivate 1 inactive", "n:Deactivate 1 inactive"}),
              TakeLog());
    EXPECT_FALSE(gameObject->IsActive());
    EXPECT_FALSE(a->IsActive());
    // The list is shared by the whole process, so this holds only if earlier tests left no active
    // game object behind.
    EXPECT_TRUE(ListContents(GetActiveGameObjectLists().m_Untagged).empty());

    gameObject->Deactivate(DeactivateMode::kByScript); // already inactive: nothing
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GameObjectTest, APrefabTemplateRefusesToBecomeActive)
{
    GameObject* prefab = MakeGameObject("Crate", false, PrefabGameObject::kClassID);
    Attach(*prefab, "c");
    TakeLog();
    // Capturing starts after the setup, so the count of one entry below covers Activate alone.
    LogCapture log;
    prefab->Activate();
    const std::vector<LogCapture::Entry> logged = log.TakeEntries();
    ASSERT_EQ(1u, logged.size());
    EXPECT_EQ("Prefab GameObject's can not be made active! (Crate)", logged[0].message);
    EXPECT_EQ(kLogTypeError, logged[0].type);
    EXPECT_FALSE(prefab->IsActive());
    // The refusal comes before any component is told, so the attached one logs nothing.
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GameObjectTest, ActiveListMembershipFollowsTheTagAndTheActiveFlag)
{
    // Holds references to the live lists, not copies, so the same variable shows the new contents
    // after every step.
    const ActiveGameObjectLists lists = GetActiveGameObjectLists();
    GameObject* a = MakeGameObject("a", true);
    GameObject* b = MakeGameObject("b");
    b->SetTag(5);
    b->Activate();
    GameObject* c = MakeGameObject("c");
    c->SetTag(5); // inactive: in no list

    // The steps build on each other and cannot be reordered: each row gives both lists as they
    // stand after all the actions so far.
    struct Step
    {
        const char* m_Name;
        std::function<void()> m_Do;
        std::vector<GameObject*> m_Tagged;
        std::vector<GameObject*> m_Untagged;
    };
    const Step steps[] = {
        {"start", nullptr, {b}, {a}},
        {"untagged to tagged: end of the tagged list", [&] { a->SetTag(5); }, {b, a}, {}},
        {"the same tag again: to the end all the same", [&] { b->SetTag(5); }, {a, b}, {}},
        {"activation joins the end", [&] { c->Activate(); }, {a, b, c}, {}},
        {"deactivation leaves", [&] { b->Deactivate(DeactivateMode::kByScript); }, {a, c}, {}},
        {"back to untagged", [&] { a->SetTag(0); }, {c}, {a}},
        {"a tag change while inactive joins nothing", [&] { b->SetTag(7); }, {c}, {a}},
        {"reactivation joins the list of the new tag", [&] { b->Activate(); }, {c, b}, {a}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.m_Name);
        if (step.m_Do)
            step.m_Do();
        EXPECT_EQ(step.m_Tagged, ListContents(lists.m_Tagged));
        EXPECT_EQ(step.m_Untagged, ListContents(lists.m_Untagged));
    }

    // Tag searches walk the tagged list only.
    EXPECT_EQ(nullptr, FindActiveGameObjectWithTag(0));
    EXPECT_EQ(c, FindActiveGameObjectWithTag(5));
    // Three lookups on a tagged list of c (tag 5) and b (tag 7): each finds the object with its
    // tag, and the unused 6 gives null.
    EXPECT_EQ(b, FindActiveGameObjectWithTag(7));
    EXPECT_EQ(nullptr, FindActiveGameObjectWithTag(6));
    // Gives b the tag of c and moves it to the end again, so both match and come out in list
    // order, c before b.
    b->SetTag(5);
    std::vector<GameObject*> found;
    FindActiveGameObjectsWithTag(5, found);
    EXPECT_EQ((std::vector<GameObject*>{c, b}), found);

    // Destruction of the object leaves the list.
    DestroyEngineObject(c);
    // The object was destroyed directly, so it has to be taken out of the fixture's list by hand.
    m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), c));
    EXPECT_EQ(std::vector<GameObject*>{b}, ListContents(lists.m_Tagged));
}

TEST_F(GameObjectTest, LayersAboveThirtyOneAreRefused)
{
    GameObject* gameObject = MakeGameObject("G");
    LogCapture log;
    gameObject->SetLayer(31);
    EXPECT_EQ(31, gameObject->GetLayer());
    // Both sides of the range are tried, and after each refusal the layer is still 31. The upper
    // bound in the error text is exclusive: 31 is accepted, 32 is not.
    for (int layer : {32, -1})
    {
        gameObject->SetLayer(layer);
        EXPECT_EQ(31, gameObject->GetLayer());
    }
    EXPECT_EQ((Lines{"A game object can only be in one layer. The layer needs to be in the range [0...32]",
                     "A game object can only be in one layer. The layer needs to be in the range [0...32]"}),
              log.Take());
}

TEST_F(GameObjectTest, SupportedMessagesAreKnownOnlyWhileActiveAndNotBeingDestroyed)
{
    GameObject* gameObject = MakeGameObject("G");
    // The masks use different bits, so the result 1 | 8 = 9 shows that both components were
    // counted.
    Attach(*gameObject, "a", 1);
    Attach(*gameObject, "b", 8);
    EXPECT_EQ(-1, gameObject->GetSupportedMessages());
    // The calculation works on an inactive object too; only the stored value stays unknown.
    EXPECT_EQ(9, gameObject->CalculateSupportedMessages());
    TakeLog();

    gameObject->Activate();
    EXPECT_EQ(-1, gameObject->GetSupportedMessages()); // activation does not recompute
    gameObject->UpdateSupportedMessages();
    EXPECT_EQ(9, gameObject->GetSupportedMessages());
    gameObject->UpdateSupportedMessages(); // unchanged: nobody is told
    EXPECT_EQ((Lines{"a:AfterLoad 8", "b:AfterLoad 8", "a:Mask 9", "b:Mask 9"}), TakeLog());

    // Destruction makes two passes: every component is deactivated with mode 3
    // (kGameObjectDestroyed) before the first one hears that it will be destroyed.
    gameObject->WillDestroyGameObject();
    EXPECT_TRUE(gameObject->IsBeingDestroyed());
    EXPECT_FALSE(gameObject->IsActive());
    EXPECT_EQ((Lines{"a:Deactivate 3 inactive", "b:Deactivate 3 inactive", "a:WillDestroy", "b:WillDestroy"}),
              TakeLog());
    // The being-destroyed mark is permanent, so even activating again and asking for an update
    // leaves the mask at -1.
    gameObject->Activate();
    gameObject->UpdateSupportedMessages();
    EXPECT_EQ(-1, gameObject->GetSupportedMessages());
}

TEST_F(GameObjectTest, NamesAndHideFlagsReachThroughComponents)
{
    RecordingComponent* loose = MakeComponent("c");
    // Without a game object a component answers with its class name; once attached, it reads and
    // writes the name of the game object.
    EXPECT_STREQ("RecordingComponent", loose->GetName());
    loose->SetName("ignored"); // no game object: nothing

    GameObject* gameObject = MakeGameObject("G");
    gameObject->AttachComponent(*loose);
    EXPECT_STREQ("G", loose->GetName());
    loose->SetName("Renamed");
    EXPECT_STREQ("Renamed", gameObject->GetName());

    gameObject->SetHideFlags(3);
    EXPECT_EQ(3, loose->GetHideFlags());

    // Clears one side only. The component still points at the game object and keeps its flags
    // until it is cleared itself.
    gameObject->ClearHideFlagsAndOwner();
    EXPECT_EQ(0, gameObject->GetHideFlags());
    EXPECT_EQ(0, gameObject->GetComponentCount());
    EXPECT_EQ(gameObject, loose->GetGameObjectPtr()); // the component is not touched
    EXPECT_EQ(3, loose->GetHideFlags());
    loose->ClearHideFlagsAndOwner();
    EXPECT_EQ(nullptr, loose->GetGameObjectPtr());
    EXPECT_EQ(0, loose->GetHideFlags());
}

TEST_F(GameObjectTest, ConsistencyCheckDropsEntriesThatCannotLoadOrBelongElsewhere)
{
    GameObject* gameObject = MakeGameObject("G", true);
    GameObject* other = MakeGameObject("Other");
    RecordingComponent* good = Attach(*gameObject, "good");
    RecordingComponent* stolen = Attach(*other, "stolen");
    const int notAComponent = 424242; // loads, but as an object of another class
    m_Loader.m_Loadable.insert(notAComponent);

    // Entries as a reader leaves them: unresolved references.
    GameObject::Container& entries = gameObject->GetComponentContainerInternal();
    // Builds an entry from an ID alone, without creating or resolving anything. The class ID is
    // stored separately, so an error can name the class even when no object exists.
    auto addEntry = [&entries](int classID, int instanceID)
    {
        entries.push_back(GameObject::ComponentPair(classID, LazyPPtr<Component>()));
        entries.back().second.SetInstanceID(instanceID);
    };
    addEntry(RecordingComponent::kClassID, 515152); // neither loaded nor loadable
    addEntry(kClassIDComponent, notAComponent);
    addEntry(RecordingComponent::kClassID, stolen->GetInstanceID());
    addEntry(kClassIDMeshFilter, 525254);

    LogCapture log;
    // The list holds one good entry and four bad ones. The errors come in two groups, not in entry
    // order: first the two IDs that cannot be loaded, then the object of another class and the
    // component owned by other.
    gameObject->CheckConsistency();
    EXPECT_EQ((Lines{"Component RecordingComponent could not be loaded when loading game object. Cleaning up!",
                     "Component MeshFilter could not be loaded when loading game object. Cleaning up!",
                     "Failed to load component (Component)! Removing it!",
                     "Failed to load component (RecordingComponent)! Removing it!"}),
              log.Take());
    ASSERT_EQ(1, gameObject->GetComponentCount());
    EXPECT_EQ(good, gameObject->GetComponentAtIndex(0));
    EXPECT_EQ(13, stolen->GetHideFlags());
    // Dropping the entry does not take the component from its real owner.
    EXPECT_EQ(other, stolen->GetGameObjectPtr());
    // The mask is 0 and not -1: the object is active, so the mask is known, and the one remaining
    // component reports 0.
    EXPECT_EQ(0, gameObject->GetSupportedMessages());
}

TEST_F(GameObjectTest, AttachingSendsOnDidAddComponentToEveryComponentTheNewOneIncluded)
{
    for (bool active : {false, true})
    {
        SCOPED_TRACE(active ? "active" : "inactive");
        GameObject* gameObject = MakeGameObject("G", active);
        Attach<ListeningComponent>(*gameObject, "first");
        Attach(*gameObject, "silent"); // its class handles nothing
        // Drops the lines of the first two attachments, including the mask line an active object
        // causes when its mask changes from -1 to 0. The third attachment leaves the mask at 0, so
        // it adds no such line.
        TakeLog();
        Attach<DerivedListener>(*gameObject, "new"); // handles it through its base class
        const char* afterLoad = active ? "new:AfterLoad 8" : "new:AfterLoad 0";
        // The new component finishes its after-load step before anyone hears of it. The message
        // then goes out in entry order, and the inactive object sends it as well.
        EXPECT_EQ((Lines{afterLoad, "first:OnDidAddComponent new", "new:OnDidAddComponent new"}), TakeLog());
    }
    EXPECT_TRUE(GetMessageHandler().HasMessageCallback(DerivedListener::kClassID, kOnDidAddComponent.m_MessageID));
    EXPECT_FALSE(GetMessageHandler().HasMessageCallback(RecordingComponent::kClassID, kOnDidAddComponent.m_MessageID));
}

TEST_F(GameObjectTest, LayerAndTagChangesSendOnLayersChanged)
{
    GameObject* gameObject = MakeGameObject("G", true);
    Attach<ListeningComponent>(*gameObject, "l");
    TakeLog();
    LogCapture log;
    // Three calls but two messages: the layer and the tag share OnLayersChanged, and the refused
    // layer 40 sends nothing and logs one error.
    gameObject->SetLayer(4);
    gameObject->SetLayer(40); // refused: nothing sent
    gameObject->SetTag(kPlayerTag);
    EXPECT_EQ((Lines{"l:OnLayersChanged", "l:OnLayersChanged"}), TakeLog());
    EXPECT_EQ(1u, log.Take().size());

    gameObject->Reset();
    EXPECT_EQ(0, gameObject->GetTag());
    EXPECT_EQ(GetDefaultLayer(), gameObject->GetLayer());
}

TEST_F(GameObjectTest, SendingToComponentsResolvesOnlyHandlersAndReachesComponentsAddedOnTheWay)
{
    GameObject* gameObject = MakeGameObject("G", true);
    ListeningComponent* first = Attach<ListeningComponent>(*gameObject, "first");
    // An entry of a class without a handler that would not even load: never resolved.
    GameObject::Container& entries = gameObject->GetComponentContainerInternal();
    // Pushed straight into the container, because attaching needs a real component and this entry
    // has only an ID that cannot be loaded.
    entries.push_back(GameObject::ComponentPair(RecordingComponent::kClassID, LazyPPtr<Component>()));
    entries.back().second.SetInstanceID(626262);
    TakeLog();
    gameObject->SendMessageToComponents(kOnApplicationQuit, MessageData());
    EXPECT_EQ((Lines{"first:OnApplicationQuit"}), TakeLog());
    EXPECT_FALSE(entries[1].second.IsResolved());
    entries.erase(entries.begin() + 1);

    ListeningComponent* late = MakeComponent<ListeningComponent>("late");
    // Attaching sends OnDidAddComponent to first, whose handler runs this hook again before the
    // outer call has returned. The link to late is set by then, so the check ends the recursion.
    first->m_OnMessage = [&]
    {
        if (!late->GetGameObjectPtr())
            gameObject->AttachComponent(*late);
    };
    gameObject->SendMessageToComponents(kOnApplicationQuit, MessageData());
    // Only the first and last lines are compared, because the attachment writes its own lines
    // between them.
    const Lines log = TakeLog();
    EXPECT_EQ("first:OnApplicationQuit", log.front());
    EXPECT_EQ("late:OnApplicationQuit", log.back());

    // The same through a component, and through the object itself.
    late->SendMessageToGameObject(kOnApplicationQuit, MessageData());
    EXPECT_EQ((Lines{"first:OnApplicationQuit", "late:OnApplicationQuit"}), TakeLog());
    // Of these three calls only this one delivers: it reaches late alone and not first, which is
    // on the same game object.
    SendMessageToObject(late, kOnApplicationQuit, MessageData());
    SendMessageToObject(gameObject, kOnApplicationQuit, MessageData()); // game objects handle nothing
    SendMessageToObject(nullptr, kOnApplicationQuit, MessageData());
    EXPECT_EQ((Lines{"late:OnApplicationQuit"}), TakeLog());

    ListeningComponent* loose = MakeComponent<ListeningComponent>("loose");
    loose->SendMessageToGameObject(kOnApplicationQuit, MessageData()); // no game object: nothing
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GameObjectTest, CanHandleMessageAsksTheHandlersOfTheComponents)
{
    GameObject* gameObject = MakeGameObject("G", true);
    Attach(*gameObject, "silent");
    EXPECT_FALSE(gameObject->CanHandleMessage(kOnApplicationQuit));

    // Having a catch-all is not enough: the game object says no until the component's check
    // accepts.
    CatchAllComponent* script = Attach<CatchAllComponent>(*gameObject, "script");
    EXPECT_FALSE(gameObject->CanHandleMessage(kOnApplicationQuit)); // the check declines
    script->m_Accepts = true;
    EXPECT_TRUE(gameObject->CanHandleMessage(kOnApplicationQuit));
    // The component still accepts everything it is asked about, but its catch-all is not consulted
    // for this message, so a class with a handler of its own is needed.
    EXPECT_FALSE(gameObject->CanHandleMessage(kOnLayersChanged)); // not a script message

    Attach<ListeningComponent>(*gameObject, "l");
    EXPECT_TRUE(gameObject->CanHandleMessage(kOnLayersChanged));
}

TEST_F(GameObjectTest, SendingToAllActiveGameObjectsGoesByInstanceIdAndSkipsOnesChangedOnTheWay)
{
    // Run-time IDs count down, so r2 < r1 < 0 < f1 < f2.
    GameObject* r1 = MakeGameObject("r1", true);
    GameObject* r2 = MakeGameObject("r2", true);
    GameObject* inactive = MakeGameObject("inactive");
    GameObject* files[2];
    for (int i = 0; i < 2; ++i)
    {
        files[i] = static_cast<GameObject*>(
            CreateObjectFromClassId(kClassIDGameObject, AllocateFileInstanceId(), nullptr, kCreateObjectDefault));
        m_GameObjects.push_back(files[i]);
        files[i]->SetName(i == 0 ? "f1" : "f2");
        files[i]->Activate();
    }
    // The expected order rests on these four relations, so the test stops here if one does not
    // hold.
    ASSERT_LT(r2->GetInstanceID(), r1->GetInstanceID());
    ASSERT_LT(r1->GetInstanceID(), 0);
    ASSERT_LT(0, files[0]->GetInstanceID());
    ASSERT_LT(files[0]->GetInstanceID(), files[1]->GetInstanceID());

    std::map<GameObject*, ListeningComponent*> listeners;
    for (GameObject* gameObject : {r1, r2, inactive, files[0], files[1]})
        listeners[gameObject] = Attach<ListeningComponent>(*gameObject, gameObject->GetName());
    ListeningComponent* f2Listener = listeners[files[1]];
    // r2 has the lowest ID and is visited first. Its hook deactivates r1, the next in line, and
    // makes a new active object, so the send must go by a list fixed at the start and still check
    // each object before delivering.
    listeners[r2]->m_OnMessage = [&]
    {
        r1->Deactivate(DeactivateMode::kByScript);
        Attach<ListeningComponent>(*MakeGameObject("made", true), "made"); // not visited
    };
    // f1 destroys the object after it, component first. The send must therefore look f2 up again
    // and not use a pointer it took earlier.
    listeners[files[0]]->m_OnMessage = [&]
    {
        DestroyNow(f2Listener);
        DestroyNow(files[1]);
    };
    TakeLog();

    SendMessageToAllActiveGameObjects(kOnApplicationQuit, MessageData());
    // The hooks also cause deactivation and after-load lines, so only those of the sent message
    // are kept. r2 and f1 remain: r1 was deactivated, f2 destroyed, and "made" came too late.
    Lines received;
    for (const std::string& line : TakeLog())
    {
        if (line.find("OnApplicationQuit") != std::string::npos)
            received.push_back(line);
    }
    EXPECT_EQ((Lines{"r2:OnApplicationQuit", "f1:OnApplicationQuit"}), received);
}

namespace
{
// Collects the senders instead of counting them, so the test can see which object was reported.
// userData is the vector given to AddObserver.
void CountDestroyed(Object* sender, void* userData)
{
    static_cast<std::vector<Object*>*>(userData)->push_back(sender);
}
} // namespace

TEST_F(GameObjectTest, ADyingComponentPostsOnDestroyedComponent)
{
    NotificationManager* notifications = static_cast<NotificationManager*>(
        CreateObjectFromClassId(kClassIDNotificationManager, 0, nullptr, kCreateObjectDefault));
    // Fills the slot that GetNotificationManager reads, since a dying component posts its
    // notification to the manager found there.
    GetManagerContext().SetManager(ManagerContext::kNotificationManager, notifications);
    RecordingComponent* watched = MakeComponent("watched");
    RecordingComponent* other = MakeComponent("other");
    std::vector<Object*> destroyed;
    // The last argument limits the observer to notifications sent by watched, so the death of
    // other adds nothing.
    notifications->AddObserver(kOnDestroyedComponent, &CountDestroyed, &destroyed, watched);

    DestroyNow(other);
    EXPECT_TRUE(destroyed.empty());
    DestroyNow(watched);
    // The component no longer exists here; its pointer is compared as an address and must not be
    // dereferenced.
    EXPECT_EQ(std::vector<Object*>{watched}, destroyed);
    DestroyEngineObject(notifications); // clears the slot
    EXPECT_EQ(nullptr, GetNotificationManager());
}
