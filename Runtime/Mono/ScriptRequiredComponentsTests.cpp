// Tests of adding and removing script behaviours whose classes require other components, against
// the scripts of tests/managed/scripts/ComponentRequirementFixture.cs.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/MonoScript.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>

#include <string>
#include <vector>

namespace
{
// Objects are remembered by instance ID rather than by pointer, because a test may destroy some
// itself; TearDown then works from a fresh lookup of each ID.
class ScriptRequirementTest : public ScriptFixtureTest
{
protected:
    void TearDown() override
    {
        // Game objects go before scripts, so no behaviour still sits on a live object when its
        // script is destroyed. The base fixture's teardown comes after both.
        for (int instanceID : m_GameObjects)
            DestroyObjectImmediate(LookupObjectByInstanceId(instanceID), true);
        for (int instanceID : m_Scripts)
            DestroyEngineObject(LookupObjectByInstanceId(instanceID));
        ScriptFixtureTest::TearDown();
    }

    // A registered script for a fixture class, named after the class as script assets are.
    MonoScript* Script(const char* className)
    {
        // A fatal gtest assertion needs a void function, so a failed creation is recorded as a
        // non-fatal failure and null goes back to the test.
        MonoScript* script = CreateMonoScriptForClass(FixtureClass(className));
        EXPECT_NE(script, nullptr) << className;
        if (script != nullptr)
        {
            // The expected messages show this name, not the class name: the script renamed to
            // class "Gone" below is still reported as Helper.
            script->SetName(className);
            m_Scripts.push_back(script->GetInstanceID());
        }
        return script;
    }
    GameObject& MakeGameObject()
    {
        // The Transform takes index 0, so whatever a test adds starts at index 1.
        GameObject* gameObject = CreateGameObject("Holder", {"Transform"});
        m_GameObjects.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }
    // Lists every component in its order on the object, engine components included, so one
    // comparison checks presence, order and the absence of extras. Scripts carry the suffix "
    // (Script)".
    static std::vector<std::string> ScriptNames(GameObject& gameObject)
    {
        std::vector<std::string> names;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            names.push_back(GetComponentDisplayName(*gameObject.GetComponentAtIndex(i)));
        return names;
    }

    std::vector<int> m_GameObjects;
    std::vector<int> m_Scripts;
};

TEST_F(ScriptRequirementTest, AddingAScriptAddsWhatItRequiresAndRemovalNamesTheScript)
{
    MonoScript* helper = Script("Helper");
    MonoScript* needsHelper = Script("NeedsHelper");
    GameObject& gameObject = MakeGameObject();
    // Capturing starts after the setup, so only what adding and removing log is counted. Each Take
    // hands over the entries since the previous one.
    LogCapture log;
    std::string error;
    Component* added = AddComponent(gameObject, kClassIDMonoBehaviour, needsHelper, &error);
    ASSERT_NE(added, nullptr) << error;
    // What the script requires comes before the script itself, which is appended last once its
    // requirements are there.
    EXPECT_EQ(ScriptNames(gameObject),
              (std::vector<std::string>{"Transform", "Helper (Script)", "Rigidbody", "NeedsHelper (Script)"}));
    // The engine classes that cannot be added are logged, and the rest still goes on.
    const std::vector<std::string> logged = log.Take();
    ASSERT_EQ(logged.size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test that leaves the
    // rest of the message open.
    EXPECT_EQ(logged[0].rfind("Adding component failed. Add required component of type 'MeshCollider' or ", 0), 0u)
        << logged[0];
    EXPECT_TRUE(static_cast<MonoBehaviour*>(added)->IsInstanceAlive());

    // The one helper cannot go while the script needs it; a second one can.
    Component* firstHelper = gameObject.GetComponentAtIndex(1);
    EXPECT_FALSE(CanRemoveComponent(*firstHelper, &error));
    EXPECT_EQ(error, "Can't remove Helper (Script) because NeedsHelper (Script) depends on it");
    // Immediate destruction obeys the same rule as CanRemoveComponent: the object keeps its four
    // components and the log gets the very text left in error. firstHelper therefore stays valid
    // for the steps below.
    DestroyObjectImmediate(firstHelper);
    EXPECT_EQ(gameObject.GetComponentCount(), 4);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{error}));

    ASSERT_NE(AddComponent(gameObject, kClassIDMonoBehaviour, helper, &error), nullptr) << error;
    EXPECT_TRUE(CanRemoveComponent(*firstHelper, &error));
    // A success must leave error empty; the refusal text from the earlier query may not linger in
    // the reused string.
    EXPECT_EQ(error, "");
    DestroyObjectImmediate(firstHelper);
    // The second helper was appended at index 4; with the first one gone the others move down,
    // which puts NeedsHelper at index 2 for the last check.
    EXPECT_EQ(ScriptNames(gameObject),
              (std::vector<std::string>{"Transform", "Rigidbody", "NeedsHelper (Script)", "Helper (Script)"}));
    // Nothing requires the requiring script itself.
    EXPECT_TRUE(CanRemoveComponent(*gameObject.GetComponentAtIndex(2), &error));
}

TEST_F(ScriptRequirementTest, ScriptsRequiringEachOtherAreAddedOnceEach)
{
    // CycleB and Helper are made for their registration alone: CycleB comes in through CycleA's
    // requirement and Helper by class name, neither through its pointer.
    Script("CycleB");
    Script("Helper");
    MonoScript* cycleA = Script("CycleA");
    GameObject& gameObject = MakeGameObject();
    std::string error;
    ASSERT_NE(AddComponent(gameObject, kClassIDMonoBehaviour, cycleA, &error), nullptr) << error;
    // Adding CycleA first adds CycleB, whose own requirement leads back to CycleA. That must end
    // without a second CycleA, so CycleB stands before the single CycleA.
    EXPECT_EQ(ScriptNames(gameObject), (std::vector<std::string>{"Transform", "CycleB (Script)", "CycleA (Script)"}));

    // By class name too; a name that is neither an engine class nor a script's class is refused.
    ASSERT_NE(AddComponentByName(gameObject, "Helper", &error), nullptr);
    EXPECT_EQ(AddComponentByName(gameObject, "NoSuchScript", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because class 'NoSuchScript' doesn't exist!");
}

TEST_F(ScriptRequirementTest, UnusableScriptsAreRefusedWithTheirReason)
{
    MonoScript* missingClass = Script("Helper");
    missingClass->SetClassName("Gone");
    missingClass->AfterLoad(kAfterLoadDefault);
    // Made without a fixture class, so this script has no class to resolve. It bypasses Script()
    // and has to be entered in m_Scripts by hand for TearDown.
    MonoScript* uncompiled =
        static_cast<MonoScript*>(CreateObjectFromClassId(kClassIDMonoScript, 0, nullptr, kCreateObjectDefault));
    uncompiled->SetName("Uncompiled");
    m_Scripts.push_back(uncompiled->GetInstanceID());
    // Settings does not derive from MonoBehaviour either, as the last case shows, so this one also
    // pins that the editor refusal is reported before the base class is judged.
    MonoScript* editor = Script("Settings");
    editor->SetEditorScript(true);
    editor->AfterLoad(kAfterLoadDefault);

    struct Case
    {
        MonoScript* m_Script;
        const char* m_Error;
    };
    // The order of the checks matters for the interface too: its metadata also marks it abstract,
    // yet the interface message is the one expected.
    const Case cases[] = {
        {nullptr, "Can't add script behaviour because the script couldn't be found."},
        {missingClass, "Can't add script behaviour Helper. The scripts file name does not match the name of the class "
                       "defined in the script!"},
        {uncompiled, "Script Uncompiled has not finished compilation yet. Please wait until compilation of the script "
                     "has finished and try again."},
        {editor, "Can't add script behaviour Settings because it is an editor script. To attach a script it needs to "
                 "be outside the 'Editor' folder."},
        {Script("AbstractBehaviour"), "Can't add script behaviour AbstractBehaviour. The script class can't be "
                                      "abstract!"},
        {Script("IScriptInterface"), "Can't add script behaviour IScriptInterface. The script can't be an interface!"},
        {Script("Settings"), "Can't add script behaviour Settings. The script needs to derive from MonoBehaviour!"},
    };
    GameObject& gameObject = MakeGameObject();
    for (const Case& c : cases)
    {
        // Fresh for each case, so a refusal that gives no reason shows up as an empty string.
        std::string error;
        EXPECT_EQ(AddComponent(gameObject, kClassIDMonoBehaviour, c.m_Script, &error), nullptr);
        EXPECT_EQ(error, c.m_Error);
    }
    // All cases share one object; only its Transform remaining proves that no refusal left a
    // component behind.
    EXPECT_EQ(gameObject.GetComponentCount(), 1);
}
} // namespace
