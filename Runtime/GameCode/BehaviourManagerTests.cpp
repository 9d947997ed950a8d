/*
 * Runs a two-pass scenario table against the four behaviour managers, then checks which call each
 * manager makes and what happens to linked nodes when the managers are destroyed. A case adds its
 * members, calls Update twice and compares the recorded names with the expected strings. The hook
 * in TestBehaviour records the name first and then runs the case's action, so lists change while
 * the manager is walking them. The test scope replaces the global managers when it is built, so
 * manager pointers have to be fetched after that.
 */
#include "Runtime/GameCode/BehaviourManager.h"

#include "Runtime/GameCode/BehaviourTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace
{
// One scenario: named members entered in order (each on its own active game object), an action
// run inside every call, and the names called in the first two passes.
struct Scenario
{
    // Declared first, so it is built before the other members and destroyed after them.
    BehaviourTestScope m_Scope;
    BaseBehaviourManager* m_Manager = nullptr;
    // Add copies this into the new behaviour, so it must be set before the first Add; a later
    // change does not reach existing members.
    std::function<void(TestBehaviour&, TestBehaviour::Call)> m_Record;
    // Lookup by name only; m_Scope destroys the objects. An entry must go when its behaviour dies,
    // or the pointer dangles.
    std::map<std::string, TestBehaviour*> m_Members;
    int m_Pass = 0;
    std::string m_Calls;

    TestBehaviour& Add(const std::string& name, int group)
    {
        // The name goes to the game object, and the record hook reads it back through the
        // behaviour's GetName.
        GameObject* gameObject = m_Scope.MakeGameObject(name.c_str(), true);
        TestBehaviour* behaviour = m_Scope.MakeBehaviour(*gameObject, m_Manager, group);
        behaviour->m_OnCall = m_Record;
        m_Members[name] = behaviour;
        return *behaviour;
    }
    // Throws std::out_of_range for a name that was not added or is already destroyed.
    TestBehaviour& operator[](const std::string& name) { return *m_Members.at(name); }
    void Destroy(const std::string& name)
    {
        m_Scope.DestroyComponent(*m_Members.at(name));
        m_Members.erase(name);
    }
};

typedef std::function<void(Scenario&, const std::string& called)> Action;

struct PassCase
{
    const char* m_Name;
    std::vector<std::pair<std::string, int>> m_Members; // name, group key
    Action m_Action;                                    // runs inside each call
    const char* m_FirstPass;
    const char* m_SecondPass;
};

// The managers differ only in the call they make, so each case runs on each of them.
void RunCase(const PassCase& test, BaseBehaviourManager& (*getManager)())
{
    Scenario scenario; // fresh managers
    // Fetched after the scenario is built, because building it destroys the previous managers.
    scenario.m_Manager = &getManager();
    Action action = test.m_Action;
    scenario.m_Record = [&scenario, action](TestBehaviour& behaviour, TestBehaviour::Call)
    {
        // Copied before the action runs, since the action may destroy this behaviour.
        const std::string name = behaviour.GetName();
        // Recorded before the action, so a member that disables or destroys itself still shows up
        // in this pass: "A", then "A B".
        scenario.m_Calls += scenario.m_Calls.empty() ? name : " " + name;
        if (action)
            action(scenario, name);
    };
    for (const auto& member : test.m_Members)
        scenario.Add(member.first, member.second);

    // Indexed by pass: entry 0 is compared after the first Update, entry 1 after the second.
    const char* expected[] = {test.m_FirstPass, test.m_SecondPass};
    for (int pass = 0; pass < 2; ++pass)
    {
        // Zero-based, and the actions test it against 0 so that they act in the first pass alone.
        // The failure message prints it plus one.
        scenario.m_Pass = pass;
        scenario.m_Calls.clear();
        scenario.m_Manager->Update();
        // One side is a std::string, so this compares text and not pointers.
        EXPECT_EQ(expected[pass], scenario.m_Calls) << "pass " << pass + 1;
    }
}

// Must stay above kPassCases, which copies it during static initialization; within one source file
// that runs in order of definition.
const std::vector<std::pair<std::string, int>> kABC = {{"A", 0}, {"B", 0}, {"C", 0}};

// Expected strings list the called names separated by spaces. In the group case B and D have key
// -1, A and C key 0 and E key 3, which gives "B D A C E": by key first, then by order of joining.
const PassCase kPassCases[] = {
    {"members are called once each, in the order they joined", kABC, nullptr, "A B C", "A B C"},
    {"a member that disables the next one prevents its call", kABC,
     [](Scenario& s, const std::string& called)
     {
         if (s.m_Pass == 0 && called == "A")
             s["B"].SetEnabled(false);
     },
     "A C", "A C"},
    {"a member that disables itself is not called again; re-enabled later it moves to the end", kABC,
     [](Scenario& s, const std::string& called)
     {
         // A is already recorded when it leaves, so the first pass still reads "A B C".
         if (s.m_Pass == 0 && called == "A")
             s["A"].SetEnabled(false);
         // A rejoins behind B and C while the pass is still running. It must not be called a
         // second time now, and the next pass reads "B C A".
         if (s.m_Pass == 0 && called == "C")
             s["A"].SetEnabled(true);
     },
     "A B C", "B C A"},
    {"a member disabled and re-enabled before its turn waits for the next pass, at the end", kABC,
     [](Scenario& s, const std::string& called)
     {
         if (s.m_Pass == 0 && called == "A")
         {
             // Leaving and rejoining costs B its place: the first pass skips it and the second
             // calls it after C.
             s["B"].SetEnabled(false);
             s["B"].SetEnabled(true);
         }
     },
     "A C", "A C B"},
    {"a member created during a pass is first called in the next pass", kABC,
     [](Scenario& s, const std::string& called)
     {
         // D joins the group being walked, behind C, so a walk that read the live end of the list
         // would call it too early.
         if (s.m_Pass == 0 && called == "B")
             s.Add("D", 0);
     },
     "A B C", "A B C D"},
    {"a group created during a pass calls no one in that pass", kABC,
     [](Scenario& s, const std::string& called)
     {
         // Key 5 sorts after the running group 0, so a walk over the live groups would still reach
         // E in this pass.
         if (s.m_Pass == 0 && called == "A")
             s.Add("E", 5);
     },
     "A B C", "A B C E"},
    {"lower group keys run first",
     {{"A", 0}, {"B", -1}, {"C", 0}, {"D", -1}, {"E", 3}},
     nullptr,
     "B D A C E",
     "B D A C E"},
    {"a member destroyed by an earlier one is not called and not touched", kABC,
     [](Scenario& s, const std::string& called)
     {
         // B is next in line when it is freed, so a next pointer saved before A's call would
         // dangle.
         if (s.m_Pass == 0 && called == "A")
             s.Destroy("B");
     },
     "A C", "A C"},
    {"a member that destroys itself in its call is not touched again", kABC,
     [](Scenario& s, const std::string& called)
     {
         // B is freed while its own call is on the stack; the manager must not read its node after
         // the call returns.
         if (s.m_Pass == 0 && called == "B")
             s.Destroy("B");
     },
     "A B C", "A C"},
    {"a member destroyed after its call leaves the active list", kABC,
     [](Scenario& s, const std::string& called)
     {
         if (s.m_Pass == 0 && called == "C")
             s.Destroy("A");
     },
     "A B C", "B C"},
    {"a member deleted without being told leaves its lists as it dies", kABC,
     [](Scenario& s, const std::string& called)
     {
         if (s.m_Pass == 0 && called == "A")
         {
             // Skips the deactivation that Destroy performs, so the unlinking has to come from the
             // node's own destruction.
             s.m_Scope.DetachAndDelete(s["B"]);
             s.m_Members.erase("B");
         }
     },
     "A C", "A C"},
    {"deactivating a member's game object removes it; reactivating puts it at the end", kABC,
     [](Scenario& s, const std::string& called)
     {
         // The enabled flag stays set, so activating the object later is enough to bring B back.
         if (s.m_Pass == 0 && called == "A")
             s["B"].GetGameObjectPtr()->Deactivate(DeactivateMode::kByScript);
         if (s.m_Pass == 0 && called == "C")
             s["B"].GetGameObjectPtr()->Activate();
     },
     "A C", "A C B"},
};
} // namespace

TEST(BehaviourManagerTest, PassesKeepOrderAndSurviveChangesFromInsideTheCalls)
{
    // Getter functions and not manager addresses, because each RunCase replaces the managers. The
    // position here is the number shown in the trace.
    BaseBehaviourManager& (*const managers[])() = {&GetBehaviourManager, &GetFixedBehaviourManager,
                                                   &GetLateBehaviourManager, &GetUpdateManager};
    for (const PassCase& test : kPassCases)
    {
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(std::string(test.m_Name) + ", manager " + std::to_string(i));
            RunCase(test, managers[i]);
        }
    }
}

TEST(BehaviourManagerTest, EachManagerMakesItsOwnCall)
{
    BehaviourTestScope scope;
    GameObject* gameObject = scope.MakeGameObject("G", true);
    struct Case
    {
        BaseBehaviourManager* m_Manager;
        TestBehaviour::Call m_Expected;
    };
    // Two managers expect kUpdate, so the kind of call alone does not tell them apart; the count
    // checked below does.
    const Case cases[] = {{&GetBehaviourManager(), TestBehaviour::kUpdate},
                          {&GetFixedBehaviourManager(), TestBehaviour::kFixedUpdate},
                          {&GetLateBehaviourManager(), TestBehaviour::kLateUpdate},
                          {&GetUpdateManager(), TestBehaviour::kUpdate}};
    for (const Case& test : cases)
    {
        TestBehaviour* behaviour = scope.MakeBehaviour(*gameObject, test.m_Manager);
        std::vector<TestBehaviour::Call> calls;
        behaviour->m_OnCall = [&calls](TestBehaviour&, TestBehaviour::Call call) { calls.push_back(call); };
        // Only the chosen manager reaches it.
        GetBehaviourManager().Update();
        GetFixedBehaviourManager().Update();
        GetLateBehaviourManager().Update();
        GetUpdateManager().Update();
        // Compares the whole list, so a second manager reaching the behaviour fails the test as
        // surely as a wrong kind of call.
        EXPECT_EQ(std::vector<TestBehaviour::Call>{test.m_Expected}, calls);
        // Ends the behaviour before `calls` goes out of scope; its hook holds a reference to that
        // vector.
        scope.DestroyComponent(*behaviour);
    }
}

TEST(BehaviourManagerTest, DestroyingAManagerUnlinksTheNodesStillInIt)
{
    BehaviourTestScope scope;
    GameObject* gameObject = scope.MakeGameObject("G", true);
    TestBehaviour* active = scope.MakeBehaviour(*gameObject);
    // Moves the first node out of the pending list, so the next behaviour is the only one left
    // pending and both kinds of list are covered.
    GetBehaviourManager().IntegrateLists();
    TestBehaviour* pending = scope.MakeBehaviour(*gameObject);
    ASSERT_TRUE(active->m_Node.IsInList());
    ASSERT_TRUE(pending->m_Node.IsInList());
    DestroyBehaviourManagers();
    EXPECT_FALSE(active->m_Node.IsInList());
    EXPECT_FALSE(pending->m_Node.IsInList());
    // Gives the scope a set of managers again before its destructor destroys the two behaviours
    // and then the managers.
    CreateBehaviourManagers();
}
