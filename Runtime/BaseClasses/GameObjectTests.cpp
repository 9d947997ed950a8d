#include "Runtime/BaseClasses/GameObject.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"

#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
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
    static constexpr int kClassID = 191;
    RecordingComponent(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }

    void AfterLoad(int mode) override
    {
        Super::AfterLoad(mode);
        Log("AfterLoad " + std::to_string(mode));
        if (m_OnAfterLoad)
            m_OnAfterLoad(mode);
    }
    void Deactivate(int mode) override
    {
        GameObject* gameObject = GetGameObjectPtr();
        Log("Deactivate " + std::to_string(mode) + (gameObject && gameObject->IsActive() ? " active" : " inactive"));
        if (m_OnDeactivate)
            m_OnDeactivate(mode);
    }
    void WillDestroyComponent() override { Log("WillDestroy"); }
    void SupportedMessagesDidChange(int mask) override { Log("Mask " + std::to_string(mask)); }
    int GetSupportedMessagesMask() const override { return m_Mask; }

    std::string m_Label;
    Lines* m_Log = nullptr;
    int m_Mask = 0;
    std::function<void(int)> m_OnAfterLoad;
    std::function<void(int)> m_OnDeactivate;

protected:
    ~RecordingComponent() override {}

private:
    void Log(const std::string& line)
    {
        if (m_Log)
            m_Log->push_back(m_Label + ":" + line);
    }
};

// A game object that answers that it is a prefab template.
class PrefabGameObject : public GameObject
{
public:
    typedef GameObject Super;
    static constexpr int kClassID = 189;
    PrefabGameObject(BaseAllocator* allocator, ObjectCreationMode mode) : GameObject(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }
    bool IsPrefabTemplate() const override { return true; }
};

class GameObjectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestClass<RecordingComponent>("RecordingComponent");
        RegisterTestClass<PrefabGameObject>("PrefabGameObject");
    }
    void TearDown() override
    {
        for (Object* component : m_Components)
            DestroyEngineObject(component);
        for (Object* gameObject : m_GameObjects)
            DestroyEngineObject(gameObject);
        for (int id : m_Loader.m_Loadable)
            DestroyEngineObject(LookupObjectByInstanceIdNoLock(id));
    }

    GameObject* MakeGameObject(const char* name, bool active = false, int classID = kClassIDGameObject)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault));
        m_GameObjects.push_back(gameObject);
        gameObject->SetName(name);
        if (active)
            gameObject->Activate();
        return gameObject;
    }
    RecordingComponent* MakeComponent(const char* label, int mask = 0)
    {
        RecordingComponent* component = static_cast<RecordingComponent*>(
            CreateObjectFromClassId(RecordingComponent::kClassID, 0, nullptr, kCreateObjectDefault));
        m_Components.push_back(component);
        component->m_Label = label;
        component->m_Log = &m_Log;
        component->m_Mask = mask;
        return component;
    }
    RecordingComponent* Attach(GameObject& gameObject, const char* label, int mask = 0)
    {
        RecordingComponent* component = MakeComponent(label, mask);
        gameObject.AttachComponent(*component);
        return component;
    }
    Lines TakeLog()
    {
        Lines lines;
        lines.swap(m_Log);
        return lines;
    }

    Lines m_Log;
    std::vector<Object*> m_Components;
    std::vector<Object*> m_GameObjects;
    RecordingLoader m_Loader;
};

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
        gameObject->SetHideFlags(5);
        RecordingComponent* component = Attach(*gameObject, "c", 8);
        // Attaching recomputes the mask, which an active object knows (and tells).
        EXPECT_EQ(active ? (Lines{"c:AfterLoad 8", "c:Mask 8"}) : (Lines{"c:AfterLoad 0"}), TakeLog());
        EXPECT_EQ(gameObject, component->GetGameObjectPtr());
        EXPECT_EQ(5, component->GetHideFlags());
        ASSERT_EQ(1, gameObject->GetComponentCount());
        EXPECT_EQ(RecordingComponent::kClassID, gameObject->GetComponentClassIdAtIndex(0));
        EXPECT_EQ(component, gameObject->GetComponentAtIndex(0));
        EXPECT_EQ(active ? 8 : -1, gameObject->GetSupportedMessages());
    }
}

TEST_F(GameObjectTest, ComponentLookupsAndRemoval)
{
    GameObject* gameObject = MakeGameObject("G");
    EXPECT_EQ(nullptr, gameObject->FindComponentDerivedFrom(kClassIDComponent));
    EXPECT_EQ(nullptr, gameObject->GetComponentAtIndex(0));
    EXPECT_EQ(-1, gameObject->GetComponentClassIdAtIndex(0));
    EXPECT_EQ(0, gameObject->CountDerivedComponents(kClassIDComponent));

    RecordingComponent* a = Attach(*gameObject, "a");
    RecordingComponent* b = Attach(*gameObject, "b");
    Component* plain =
        static_cast<Component*>(CreateObjectFromClassId(kClassIDComponent, 0, nullptr, kCreateObjectDefault));
    m_Components.push_back(plain);
    gameObject->AttachComponent(*plain);

    EXPECT_EQ(a, gameObject->FindComponentDerivedFrom(kClassIDComponent));
    EXPECT_EQ(a, gameObject->FindComponentDerivedFrom(RecordingComponent::kClassID));
    EXPECT_EQ(nullptr, gameObject->FindComponentDerivedFrom(kClassIDBehaviour));
    EXPECT_EQ(3, gameObject->CountDerivedComponents(kClassIDComponent));
    EXPECT_EQ(2, gameObject->CountDerivedComponents(RecordingComponent::kClassID));
    EXPECT_EQ(2, gameObject->GetComponentIndex(plain));

    gameObject->RemoveComponentAtIndex(0);
    EXPECT_EQ(nullptr, a->GetGameObjectPtr());
    EXPECT_EQ(a, LookupObjectByInstanceIdNoLock(a->GetInstanceID())); // not destroyed
    EXPECT_EQ(-1, gameObject->GetComponentIndex(a));
    EXPECT_EQ(0, gameObject->GetComponentIndex(b));
    EXPECT_EQ(1, gameObject->GetComponentIndex(plain));
    EXPECT_EQ(b, gameObject->FindComponentDerivedFrom(RecordingComponent::kClassID));

    LogCapture log;
    gameObject->RemoveComponentAtIndex(2);
    EXPECT_EQ(Lines{"Component index 2 is out of range (2 components)"}, log.Take());
    EXPECT_EQ(2, gameObject->GetComponentCount());
}

TEST_F(GameObjectTest, ActivationTellsComponentsInOrderAndReachesOnesAddedOnTheWay)
{
    GameObject* gameObject = MakeGameObject("G");
    RecordingComponent* a = Attach(*gameObject, "a");
    RecordingComponent* b = Attach(*gameObject, "b");
    RecordingComponent* added = MakeComponent("n");
    a->m_OnAfterLoad = [&](int mode)
    {
        if (mode == 8 && !added->GetGameObjectPtr())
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
    a->m_OnDeactivate = [&](int)
    {
        if (!added->GetGameObjectPtr())
            gameObject->AttachComponent(*added);
    };
    TakeLog();

    gameObject->Deactivate(1);
    EXPECT_EQ((Lines{"a:Deactivate 1 inactive", "n:AfterLoad 0", "b:Deactivate 1 inactive", "n:Deactivate 1 inactive"}),
              TakeLog());
    EXPECT_FALSE(gameObject->IsActive());
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(ListContents(GetActiveGameObjectLists().m_Untagged).empty());

    gameObject->Deactivate(0); // already inactive: nothing
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GameObjectTest, APrefabTemplateRefusesToBecomeActive)
{
    GameObject* prefab = MakeGameObject("Crate", false, PrefabGameObject::kClassID);
    Attach(*prefab, "c");
    TakeLog();
    LogCapture log;
    prefab->Activate();
    const std::vector<LogCapture::Entry> logged = log.TakeEntries();
    ASSERT_EQ(1u, logged.size());
    EXPECT_EQ("Prefab GameObject's can not be made active! (Crate)", logged[0].message);
    EXPECT_EQ(kLogTypeError, logged[0].type);
    EXPECT_FALSE(prefab->IsActive());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GameObjectTest, ActiveListMembershipFollowsTheTagAndTheActiveFlag)
{
    const ActiveGameObjectLists lists = GetActiveGameObjectLists();
    GameObject* a = MakeGameObject("a", true);
    GameObject* b = MakeGameObject("b");
    b->SetTag(5);
    b->Activate();
    GameObject* c = MakeGameObject("c");
    c->SetTag(5); // inactive: in no list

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
        {"deactivation leaves", [&] { b->Deactivate(0); }, {a, c}, {}},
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
    EXPECT_EQ(b, FindActiveGameObjectWithTag(7));
    EXPECT_EQ(nullptr, FindActiveGameObjectWithTag(6));
    b->SetTag(5);
    std::vector<GameObject*> found;
    FindActiveGameObjectsWithTag(5, found);
    EXPECT_EQ((std::vector<GameObject*>{c, b}), found);

    // Destruction of the object leaves the list.
    DestroyEngineObject(c);
    m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), c));
    EXPECT_EQ(std::vector<GameObject*>{b}, ListContents(lists.m_Tagged));
}

TEST_F(GameObjectTest, LayersAboveThirtyOneAreRefused)
{
    GameObject* gameObject = MakeGameObject("G");
    LogCapture log;
    gameObject->SetLayer(31);
    EXPECT_EQ(31, gameObject->GetLayer());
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
    Attach(*gameObject, "a", 1);
    Attach(*gameObject, "b", 8);
    EXPECT_EQ(-1, gameObject->GetSupportedMessages());
    EXPECT_EQ(9, gameObject->CalculateSupportedMessages());
    TakeLog();

    gameObject->Activate();
    EXPECT_EQ(-1, gameObject->GetSupportedMessages()); // activation does not recompute
    gameObject->UpdateSupportedMessages();
    EXPECT_EQ(9, gameObject->GetSupportedMessages());
    gameObject->UpdateSupportedMessages(); // unchanged: nobody is told
    EXPECT_EQ((Lines{"a:AfterLoad 8", "b:AfterLoad 8", "a:Mask 9", "b:Mask 9"}), TakeLog());

    gameObject->WillDestroyGameObject();
    EXPECT_TRUE(gameObject->IsBeingDestroyed());
    EXPECT_FALSE(gameObject->IsActive());
    EXPECT_EQ((Lines{"a:Deactivate 3 inactive", "b:Deactivate 3 inactive", "a:WillDestroy", "b:WillDestroy"}),
              TakeLog());
    gameObject->Activate();
    gameObject->UpdateSupportedMessages();
    EXPECT_EQ(-1, gameObject->GetSupportedMessages());
}

TEST_F(GameObjectTest, NamesAndHideFlagsReachThroughComponents)
{
    RecordingComponent* loose = MakeComponent("c");
    EXPECT_STREQ("RecordingComponent", loose->GetName());
    loose->SetName("ignored"); // no game object: nothing

    GameObject* gameObject = MakeGameObject("G");
    gameObject->AttachComponent(*loose);
    EXPECT_STREQ("G", loose->GetName());
    loose->SetName("Renamed");
    EXPECT_STREQ("Renamed", gameObject->GetName());

    gameObject->SetHideFlags(3);
    EXPECT_EQ(3, loose->GetHideFlags());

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
    gameObject->CheckConsistency();
    EXPECT_EQ((Lines{"Component RecordingComponent could not be loaded when loading game object. Cleaning up!",
                     "Component MeshFilter could not be loaded when loading game object. Cleaning up!",
                     "Failed to load component (Component)! Removing it!",
                     "Failed to load component (RecordingComponent)! Removing it!"}),
              log.Take());
    ASSERT_EQ(1, gameObject->GetComponentCount());
    EXPECT_EQ(good, gameObject->GetComponentAtIndex(0));
    EXPECT_EQ(13, stolen->GetHideFlags());
    EXPECT_EQ(other, stolen->GetGameObjectPtr());
    EXPECT_EQ(0, gameObject->GetSupportedMessages());
}
