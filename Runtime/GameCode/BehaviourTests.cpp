/*
 * Checks when a behaviour enters and leaves its manager as its enabled flag and its game object's
 * active state change. RunSteps drives one behaviour through a list of steps and compares flags,
 * list membership and running hook counts after each. The last test swaps in a class that
 * re-enters the state update from inside its add hook, to pin down that the added flag is stored
 * before the hook runs.
 */
#include "Runtime/GameCode/Behaviour.h"

#include "Runtime/GameCode/BehaviourTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A step on a behaviour and its game object, and the state expected after it.
struct Step
{
    const char* m_Name;
    // Null means no action: the step checks the state left by attaching the behaviour.
    std::function<void(GameObject&, TestBehaviour&)> m_Do;
    bool m_Enabled;
    bool m_Added;
    int m_AddCalls; // totals so far
    int m_RemoveCalls;
};

// One behaviour lives through the whole list, so a step starts from the state the previous one
// left and its order matters.
void RunSteps(bool startActive, const std::vector<Step>& steps)
{
    BehaviourTestScope scope;
    GameObject* gameObject = scope.MakeGameObject("G", startActive);
    TestBehaviour* behaviour = scope.MakeBehaviour(*gameObject);
    for (const Step& step : steps)
    {
        // Puts the step's name into failure messages, as the checks below are shared by the steps.
        SCOPED_TRACE(step.m_Name);
        if (step.m_Do)
            step.m_Do(*gameObject, *behaviour);
        EXPECT_EQ(step.m_Enabled, behaviour->GetEnabled());
        EXPECT_EQ(step.m_Added, behaviour->IsAddedToManager());
        // The invariant: added exactly when enabled on an active game object.
        EXPECT_EQ(behaviour->GetEnabled() && gameObject->IsActive(), behaviour->IsAddedToManager());
        // Ties the flag to the real list: a flag that changed without the node being linked or
        // unlinked fails here.
        EXPECT_EQ(behaviour->IsAddedToManager(), behaviour->m_Node.IsInList());
        EXPECT_EQ(step.m_AddCalls, behaviour->m_AddCalls);
        EXPECT_EQ(step.m_RemoveCalls, behaviour->m_RemoveCalls);
    }
}

// These four helpers share the signature of Step::m_Do, so each ignores the argument it does not
// need.
void Enable(GameObject&, TestBehaviour& behaviour)
{
    behaviour.SetEnabled(true);
}
void Disable(GameObject&, TestBehaviour& behaviour)
{
    behaviour.SetEnabled(false);
}
void Activate(GameObject& gameObject, TestBehaviour&)
{
    gameObject.Activate();
}
void Deactivate(GameObject& gameObject, TestBehaviour&)
{
    gameObject.Deactivate(DeactivateMode::kByScript);
}
} // namespace

TEST(BehaviourTest, EnabledStateOnAnActiveGameObject)
{
    // The counts show which steps reach a hook. Attaching adds once (1, 0), a repeated enable
    // changes nothing, disable and enable lead to (2, 1), and a deactivate and activate pair ends
    // at (3, 2).
    RunSteps(true, {
                       {"attached to an active game object: added", nullptr, true, true, 1, 0},
                       {"enabling again calls no hook", Enable, true, true, 1, 0},
                       {"disabling removes it", Disable, false, false, 1, 1},
                       {"disabling again calls no hook", Disable, false, false, 1, 1},
                       {"enabling adds it again", Enable, true, true, 2, 1},
                       {"deactivating removes it and keeps the switch", Deactivate, true, false, 2, 2},
                       {"reactivating adds it", Activate, true, true, 3, 2},
                   });
}

TEST(BehaviourTest, EnabledStateOnAnInactiveGameObject)
{
    // Both counts stay at 0 until the object activates, however often the flag flips. After the
    // disable at (1, 1), neither deactivating nor activating moves them.
    RunSteps(false, {
                        {"attached to an inactive game object: not added", nullptr, true, false, 0, 0},
                        {"disabling while inactive only stores the flag", Disable, false, false, 0, 0},
                        {"enabling while inactive only stores the flag", Enable, true, false, 0, 0},
                        {"activating adds it", Activate, true, true, 1, 0},
                        {"disabled, then the game object deactivates", Disable, false, false, 1, 1},
                        {"deactivation of a removed behaviour calls no hook", Deactivate, false, false, 1, 1},
                        {"activating leaves a disabled behaviour out", Activate, false, false, 1, 1},
                    });
}

namespace
{
// Re-enters from its add hook: by then the added flag must already read true.
class ReenteringBehaviour : public TestBehaviour
{
public:
    using TestBehaviour::TestBehaviour;
    bool m_SawAdded = false;

protected:
    void AddToManager() override
    {
        // Read before the base hook links the node, so it shows what the caller stored beforehand.
        m_SawAdded = IsAddedToManager();
        // If the flag were stored after the hook, this call would find the behaviour enabled,
        // active and not yet added, and would enter the hook again.
        UpdateEnabledState(true); // no second add
        TestBehaviour::AddToManager();
    }
};
} // namespace

TEST(BehaviourTest, TheAddedFlagIsStoredBeforeTheHookRuns)
{
    BehaviourTestScope scope;
    // Inactive, so attaching does not add the behaviour and the hook first runs at Activate below.
    GameObject* gameObject = scope.MakeGameObject("G", false);
    // The test behaviour's class ID makes the re-entering kind for this one object.
    const ClassFactoryEntry previous = SetClassFactoryForTests(
        TestBehaviour::kClassID,
        ClassFactoryEntry{&ProduceObject<ReenteringBehaviour>, static_cast<int>(sizeof(ReenteringBehaviour))});
    // The class ID is inherited from TestBehaviour, so creation goes through the swapped factory.
    // Without the swap, the cast to ReenteringBehaviour would be wrong.
    ReenteringBehaviour* behaviour = scope.MakeBehaviour<ReenteringBehaviour>(*gameObject);
    // Restored at once, so later objects with this class ID are plain test behaviours again.
    SetClassFactoryForTests(TestBehaviour::kClassID, previous);

    gameObject->Activate();
    EXPECT_TRUE(behaviour->m_SawAdded);
    // The count is raised in the base hook, so a second entry would make it 2 or more.
    EXPECT_EQ(1, behaviour->m_AddCalls);
}
