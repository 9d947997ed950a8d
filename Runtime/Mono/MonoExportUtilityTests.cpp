// Tests of messages to scripts: calling by name with argument conversion, the three send forms
// under receivers that destroy or deactivate, and the engine's messages to script behaviours.
// Scripts: tests/managed/scripts/MessageFixture.cs.
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/NativeMessageQueue.h"
#include "Runtime/Mono/CoroutineRecord.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "tests/ConsoleCapture.h"
#include "tests/Deadline.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <atomic>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Runs messages against real script instances and checks them through two channels: the call log
// the scripts write, and this replaceable reaction, which runs inside a receiver's call. A test
// stores a lambda here, sends a message, and the managed hook calls back through
// MessageHooks_Delivered, so the lambda can destroy, deactivate or queue in the middle of a walk.
// The fixture creates the objects, records their instance IDs and destroys what is left
// afterwards. The lambdas capture locals of the test body by reference, so they must be cleared
// before later teardown steps can run scripts.
std::function<void(const std::string&)>& DeliveredReaction()
{
    static std::function<void(const std::string&)> s_Reaction;
    return s_Reaction;
}

// Native end of the managed MessageHooks.Delivered. It runs on the stack of the receiver that
// called it, so whatever the reaction destroys is destroyed while that receiver is still
// executing.
void MessageHooks_Delivered(MonoString* what)
{
    // Calling an empty std::function throws, and tests that set no reaction may still reach this
    // hook.
    if (DeliveredReaction())
        DeliveredReaction()(ManagedStringToString(what));
}

// Fixture for the message tests. Objects are remembered by instance ID instead of pointer because
// several tests destroy them on purpose; TearDown resolves the IDs and destroys what still exists.
class MessageTest : public ScriptFixtureTest
{
protected:
    void SetUp() override
    {
        AddFixtureInternalCall("ScriptFixture.MessageHooks::Delivered",
                               reinterpret_cast<const void*>(&MessageHooks_Delivered));
        ScriptFixtureTest::SetUp();
        // This fixture's handler table stands in for the process-wide one while it runs.
        m_SavedHandler = GetMessageHandler();
        // These two calls fill the handler table, so they come after the old table has been copied
        // into m_SavedHandler; the other way round TearDown would put this fixture's entries back.
        MonoBehaviour::InitializeClass();
        GameObject::InitializeMessageHandlers();
        StartDelayedCalls();
        UseFixtureClock();
        // Discards whatever the set-up logged, so the first expectation of a test sees just its
        // own calls.
        TakeCallLog();
    }
    void TearDown() override
    {
        // The test body has returned by now and the locals its lambda refers to are gone, so the
        // reaction goes before the destruction below can reach a script.
        DeliveredReaction() = nullptr;
        for (int instanceID : m_Objects)
        {
            // An ID that no longer resolves belongs to an object the test destroyed itself, or to
            // one that went with its parent.
            if (Object* object = LookupObjectByInstanceId(instanceID))
                DestroyObjectImmediate(object);
        }
        ScriptFixtureTest::TearDown();
        // Put back after the base class has finished, so its teardown still works with the table
        // the scripts were set up with.
        GetMessageHandler() = m_SavedHandler;
    }

    // An active game object with a transform, under `parent` when given.
    GameObject& MakeGameObject(const char* name, GameObject* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, {"Transform"});
        m_Objects.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            GetTransformOf(*gameObject)->SetParent(GetTransformOf(*parent));
        return *gameObject;
    }
    MonoBehaviour& AddBehaviour(GameObject& gameObject, const char* className = "MessageReceiver")
    {
        MonoBehaviour& behaviour = AttachFixtureBehaviour(gameObject, *FindOrMakeScript(className));
        // Put at the front so that TearDown destroys behaviours before the game objects and
        // scripts they use. After one game object and two behaviours the order is second
        // behaviour, first behaviour, game object, script.
        m_Objects.insert(m_Objects.begin(), behaviour.GetInstanceID());
        return behaviour;
    }
    // Shares one MonoScript between the behaviours of a class: the first request makes it, later
    // ones find it by class name. The lookup result is used without a null check, so a test must
    // leave its scripts alive until TearDown.
    MonoScript* FindOrMakeScript(const char* className)
    {
        for (int id : m_Scripts)
        {
            MonoScript* script = static_cast<MonoScript*>(LookupObjectByInstanceId(id));
            if (script->GetClassName() == className)
                return script;
        }
        MonoScript* script = MakeFixtureScript(className);
        m_Scripts.push_back(script->GetInstanceID());
        m_Objects.push_back(script->GetInstanceID());
        return script;
    }
    // Moves the fixture clock on by 0.02 and runs the delayed calls of the three frame phases in
    // order, which is enough for a coroutine that yielded once to be resumed.
    void FullFrame()
    {
        AdvanceClock(0.02);
        m_DelayedCalls->Update(kDelayedCallFrameStart);
        m_DelayedCalls->Update(kDelayedCallFixedStep);
        m_DelayedCalls->Update(kDelayedCallAfterUpdate);
    }
    // Passes one argument to a static helper of the managed MessageHooks class. The Box helpers
    // below hand over the address of their own by-value parameter, which stays valid until the
    // call returns.
    MonoObject* Hook(const char* name, void* argument) { return CallFixture("MessageHooks", name, {argument}); }
    MonoObject* BoxFloat(float value) { return Hook("BoxFloat", &value); }
    MonoObject* BoxDouble(double value) { return Hook("BoxDouble", &value); }
    MonoObject* BoxInt(int value) { return Hook("BoxInt", &value); }
    MonoObject* BoxLong(long long value) { return Hook("BoxLong", &value); }
    MonoObject* Text(const char* text) { return reinterpret_cast<MonoObject*>(NewText(text)); }

    MessageHandler m_SavedHandler;
    std::vector<int> m_Objects;
    std::vector<int> m_Scripts;
};

// Takes the expected number from a cast made in managed code instead of a constant, because C++
// leaves an out-of-range float to int conversion undefined. The native conversion must agree with
// it both when called directly and when a message carries the value to an int parameter.
TEST_F(MessageTest, IntCastMatchesTheManagedCast)
{
    const float kFloatMax = std::numeric_limits<float>::max();
    const float kInfinity = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    GameObject& gameObject = MakeGameObject("g");
    AddBehaviour(gameObject);
    // The values sit on both sides of the int limits. 2147483520 is the largest float below 2^31
    // and 2147483648 the first one too big; -2147483648 still fits, while -2147483904 is the next
    // float below it.
    for (float value : {3.7f, -3.7f, 0.5f, -0.0f, 1e10f, -1e10f, 2147483520.0f, 2147483648.0f, -2147483648.0f,
                        -2147483904.0f, kFloatMax, -kFloatMax, kInfinity, -kInfinity, kNaN})
    {
        // The unboxed pointer leads into the managed object, so the number is copied out at once.
        const int managed = *static_cast<int*>(mono_object_unbox(Hook("CastFloat", &value)));
        EXPECT_EQ(ManagedTruncateToInt32(value), managed) << value;
        // The same value through a message to an int parameter.
        EXPECT_TRUE(SendMessageToScripts(gameObject, "TakesInt", BoxFloat(value)));
        EXPECT_EQ(TakeCallLog(), "int " + std::to_string(managed) + ";") << value;
    }
    // Doubles can hold fractions next to the limits: 2147483647.9 and -2147483648.9 truncate to
    // values that still fit, while 2147483648.0 and -2147483649.0 are the first whole numbers
    // outside.
    for (double value : {2147483647.9, 2147483648.0, -2147483648.9, -2147483649.0, 1e19, -1e300,
                         std::numeric_limits<double>::quiet_NaN()})
    {
        const int managed = *static_cast<int*>(mono_object_unbox(Hook("CastDouble", &value)));
        EXPECT_EQ(ManagedTruncateToInt32(value), managed) << value;
        EXPECT_TRUE(SendMessageToScripts(gameObject, "TakesInt", BoxDouble(value)));
        EXPECT_EQ(TakeCallLog(), "int " + std::to_string(managed) + ";") << value;
    }
}

// Sends one boxed argument per row and compares the script's log, which shows both the overload of
// types and the converted value. A log capture around the loop proves that a successful conversion
// prints nothing.
TEST_F(MessageTest, CallByNameConvertsOrFallsBackToReflection)
{
    GameObject& gameObject = MakeGameObject("g");
    MonoBehaviour& behaviour = AddBehaviour(gameObject);
    struct Case
    {
        const char* m_Method;
        MonoObject* m_Argument;
        const char* m_Calls;
    };
    // Conversion to int cuts toward zero, so 3.7 gives 3 and -2.9 gives -2. Widening 0.1f to
    // double keeps the float's exact value, hence 0.10000000149011612. A method without parameters
    // is called and the argument dropped.
    const Case cases[] = {
        {"TakesInt", BoxFloat(3.7f), "int 3;"},
        {"TakesInt", BoxFloat(-3.7f), "int -3;"},
        {"TakesInt", BoxDouble(-2.9), "int -2;"},
        {"TakesInt", BoxInt(12), "int 12;"},
        {"TakesFloat", BoxInt(3), "float 3;"},
        {"TakesFloat", BoxDouble(0.1), "float 0.1;"},
        {"TakesDouble", BoxFloat(0.1f), "double 0.10000000149011612;"},
        {"TakesDouble", BoxInt(-7), "double -7;"},
        {"TakesLong", BoxInt(5), "long 5;"}, // the reflection binder widens it
        {"TakesString", Text("s"), "string s;"},
        {"TakesObject", BoxLong(9), "object Int64 9;"},
        {"TakesBehaviour", behaviour.GetInstance(), "behaviour True;"},
        {"NoParameters", BoxInt(1), "none;"},
        {"NoParameters", nullptr, "none;"},
    };
    LogModeCapture log;
    for (const Case& c : cases)
    {
        EXPECT_TRUE(SendMessageToScripts(gameObject, c.m_Method, c.m_Argument)) << c.m_Method;
        EXPECT_EQ(TakeCallLog(), c.m_Calls) << c.m_Method;
    }
    EXPECT_TRUE(log.Take().empty());

    // Nothing of that name: false and silent.
    EXPECT_FALSE(SendMessageToScripts(gameObject, "Missing", nullptr));
    EXPECT_TRUE(log.Take().empty());
}

// The result says whether a behaviour had the method, not whether the call worked, so these sends
// return true although the method body does not complete.
TEST_F(MessageTest, UnusableCallsAreLoggedAndCallNothing)
{
    GameObject& gameObject = MakeGameObject("g");
    MonoBehaviour& behaviour = AddBehaviour(gameObject);
    LogModeCapture log;
    // Two mismatches in opposite directions: one argument for two parameters, and a null argument,
    // which counts as no parameters, for a method that needs one.
    EXPECT_TRUE(SendMessageToScripts(gameObject, "TakesTwo", BoxInt(1)));
    EXPECT_TRUE(SendMessageToScripts(gameObject, "TakesInt", nullptr));
    EXPECT_EQ(log.Take(), (std::vector<std::pair<std::string, int>>{
                              {"Failed to call function TakesTwo of class MessageReceiver\nCalling function TakesTwo "
                               "with 1 parameter but the function requires 2.",
                               kLogModeError},
                              {"Failed to call function TakesInt of class MessageReceiver\nCalling function TakesInt "
                               "with no parameters but the function requires 1.",
                               kLogModeError}}));

    // A throwing handler and an argument the binder refuses are logged as exceptions.
    LogCapture lines;
    EXPECT_TRUE(SendMessageToScripts(gameObject, "Throws", BoxInt(4)));
    EXPECT_TRUE(SendMessageToScripts(gameObject, "TakesString", BoxInt(4)));
    const std::vector<LogCapture::Entry> entries = lines.TakeEntries();
    // A fatal check, because the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].message.find("InvalidOperationException: handler failed 4"), std::string::npos);
    EXPECT_EQ(entries[1].type, kLogTypeException);
    // Neither method got as far as writing to the call log, and the check below shows that the
    // behaviour keeps its instance after the exceptions.
    EXPECT_EQ(TakeCallLog(), "");
    EXPECT_NE(behaviour.GetInstance(), nullptr);
}

TEST_F(MessageTest, EnumeratorMethodStartsACoroutine)
{
    GameObject& gameObject = MakeGameObject("g");
    MonoBehaviour& behaviour = AddBehaviour(gameObject);
    EXPECT_TRUE(SendMessageToScripts(gameObject, "Routine", BoxFloat(2.5f)));
    EXPECT_EQ(TakeCallLog(), "routine 2;");
    EXPECT_EQ(behaviour.GetCoroutineCount(), 1u);
    FullFrame();
    EXPECT_EQ(TakeCallLog(), "routine resumed;");
    EXPECT_EQ(behaviour.GetCoroutineCount(), 0u);
}

// Three behaviours of two classes on one object show that the order is that of the components and
// is not grouped by class. The send goes through the managed-string form, so that wrapper is
// covered too.
TEST_F(MessageTest, SendGoesToEveryScriptOfAnActiveGameObjectInComponentOrder)
{
    GameObject& gameObject = MakeGameObject("g");
    AddBehaviour(gameObject);
    AddBehaviour(gameObject, "OtherReceiver");
    AddBehaviour(gameObject);
    EXPECT_TRUE(SendMessageManaged(gameObject, mono_string_new(mono_domain_get(), "Ping"), nullptr));
    EXPECT_EQ(TakeCallLog(), "ping g;other g;ping g;");

    // An inactive game object gets nothing, and since no behaviour was asked, the result is false
    // even though the scripts have the method.
    gameObject.Deactivate(DeactivateMode::kByScript);
    EXPECT_FALSE(SendMessageToScripts(gameObject, "Ping", nullptr));
    EXPECT_FALSE(BroadcastMessageToScripts(gameObject, "Ping", nullptr));
    EXPECT_EQ(TakeCallLog(), "");
}

TEST_F(MessageTest, ReceiversThatDestroyOrDeactivateEndTheirPartOfTheWalk)
{
    GameObject& gameObject = MakeGameObject("g");
    MonoBehaviour& first = AddBehaviour(gameObject);
    MonoBehaviour& second = AddBehaviour(gameObject, "OtherReceiver");
    AddBehaviour(gameObject);
    // Kept as IDs because the objects behind the references are destroyed further down.
    const int firstID = first.GetInstanceID();
    const int secondID = second.GetInstanceID();

    // The first receiver destroys the second: it is skipped, the third still gets it.
    DeliveredReaction() = [&](const std::string&) { DestroyObjectImmediate(LookupObjectByInstanceId(secondID)); };
    EXPECT_TRUE(SendMessageToScripts(gameObject, "Hook", nullptr));
    EXPECT_EQ(TakeCallLog(), "hook g;hook g;");

    // Deactivating ends the walk.
    DeliveredReaction() = [&](const std::string&) { gameObject.Deactivate(DeactivateMode::kByScript); };
    EXPECT_TRUE(SendMessageToScripts(gameObject, "Hook", nullptr));
    EXPECT_EQ(TakeCallLog(), "hook g;");
    // Active again, since otherwise the next send would reach no receiver and the destroy case
    // would not be exercised.
    gameObject.Activate();

    // Destroying its own game object ends it too.
    DeliveredReaction() = [&](const std::string&) { DestroyObjectImmediate(&gameObject); };
    EXPECT_TRUE(SendMessageToScripts(gameObject, "Hook", nullptr));
    EXPECT_EQ(TakeCallLog(), "hook g;");
    // The result above is still true although the receivers are gone; from here on gameObject and
    // first refer to destroyed objects, so the check goes through the saved ID.
    EXPECT_EQ(LookupObjectByInstanceId(firstID), nullptr);
}

// The tree is root with children a, b and c, and a1 below a. The call log gives the exact visiting
// order, first undisturbed and then with receivers that destroy objects the walk has yet to reach.
TEST_F(MessageTest, UpwardsAndBroadcastWalkTheHierarchyAsItWas)
{
    GameObject& root = MakeGameObject("root");
    GameObject& a = MakeGameObject("a", &root);
    GameObject& a1 = MakeGameObject("a1", &a);
    GameObject& b = MakeGameObject("b", &root);
    GameObject& c = MakeGameObject("c", &root);
    for (GameObject* gameObject : {&root, &a, &a1, &b, &c})
        AddBehaviour(*gameObject);
    const int bID = b.GetInstanceID();

    EXPECT_TRUE(SendMessageUpwardsToScripts(a1, "Ping", nullptr));
    EXPECT_EQ(TakeCallLog(), "ping a1;ping a;ping root;");
    // Depth first means a1 comes right after its parent a and before a's sibling b.
    EXPECT_TRUE(BroadcastMessageToScripts(root, "Ping", nullptr));
    EXPECT_EQ(TakeCallLog(), "ping root;ping a;ping a1;ping b;ping c;");
    EXPECT_FALSE(BroadcastMessageToScripts(root, "Missing", nullptr));

    // A receiver destroys a sibling still to come: it is skipped.
    DeliveredReaction() = [&](const std::string& receiver)
    {
        // By the time a1 is called, root and a have had the message and b has not, so b is the one
        // missing from the log.
        if (receiver == "a1")
            DestroyObjectImmediate(LookupObjectByInstanceId(bID));
    };
    EXPECT_TRUE(BroadcastMessageToScripts(root, "Hook", nullptr));
    EXPECT_EQ(TakeCallLog(), "hook root;hook a;hook a1;hook c;");

    // Upwards: the lowest receiver destroys its parent (and so itself); those above still get it.
    const int aID = a.GetInstanceID();
    DeliveredReaction() = [&](const std::string& receiver)
    {
        if (receiver == "a1")
            DestroyObjectImmediate(LookupObjectByInstanceId(aID));
    };
    // Lengthens the chain to a1, a, d, c, root. Destroying a takes a1 with it, so the walk loses
    // the link it started from and must still reach d, c and root.
    GameObject& d = MakeGameObject("d", &c);
    AddBehaviour(d);
    GetTransformOf(a)->SetParent(GetTransformOf(d));
    EXPECT_TRUE(SendMessageUpwardsToScripts(a1, "Hook", nullptr));
    EXPECT_EQ(TakeCallLog(), "hook a1;hook d;hook c;hook root;");
    EXPECT_EQ(LookupObjectByInstanceId(aID), nullptr);
}

TEST_F(MessageTest, EngineMessagesReachScriptsDisabledOnesSkipRenderCallbacks)
{
    GameObject& gameObject = MakeGameObject("g");
    MonoBehaviour& behaviour = AddBehaviour(gameObject);
    // The script has a handler for pause and none for focus, and the game object's answer follows
    // from that.
    EXPECT_TRUE(gameObject.CanHandleMessage(kOnApplicationPause));
    EXPECT_FALSE(gameObject.CanHandleMessage(kOnApplicationFocus));

    // One message for each payload kind used here: bool, none, int and float. The log shows that
    // the value arrives and not just the call.
    gameObject.SendMessageToComponents(kOnApplicationPause, MessageData::FromBool(true));
    gameObject.SendMessageToComponents(kOnWillRenderObject, MessageData());
    gameObject.SendMessageToComponents(kOnLevelWasLoaded, MessageData::FromInt(3));
    gameObject.SendMessageToComponents(kOnJointBreak, MessageData::FromFloat(1.5f));
    EXPECT_EQ(TakeCallLog(), "pause True;render;level 3;break 1.5;");

    // Disabling the behaviour stops the render callback that was delivered above, while the pause
    // message still gets through.
    behaviour.SetEnabled(false);
    gameObject.SendMessageToComponents(kOnApplicationPause, MessageData::FromBool(false));
    gameObject.SendMessageToComponents(kOnWillRenderObject, MessageData());
    gameObject.SendMessageToComponents(kOnPreCull, MessageData());
    EXPECT_EQ(TakeCallLog(), "pause False;");

    // An enumerator returned by a message handler runs as a coroutine.
    behaviour.SetEnabled(true);
    // The enabled behaviour gets the message at once, and the rest of the handler follows in the
    // next frame like a started coroutine.
    gameObject.SendMessageToComponents(kOnBecameVisible, MessageData());
    EXPECT_EQ(TakeCallLog(), "visible;");
    FullFrame();
    EXPECT_EQ(TakeCallLog(), "visible resumed;");
}

TEST_F(MessageTest, NativeArgumentsBecomeManagedObjects)
{
    GameObject& gameObject = MakeGameObject("g");
    AddBehaviour(gameObject);
    NativeArgument nested = NativeArgument::FromInt(1);
    // Wraps the int in eleven arrays. Ten levels are converted, so the eleventh array, which holds
    // the int, becomes null inside ten pairs of brackets.
    for (int level = 0; level < 11; ++level)
        nested = NativeArgument::FromArray({nested});
    NativeArgument unknown;
    // A type value the converter does not know; it has to come out as null.
    unknown.m_Type = 9;
    struct Case
    {
        NativeArgument m_Argument;
        const char* m_Calls;
    };
    // A null C string becomes an empty managed string and not a null one, whereas a
    // default-constructed argument becomes null, here as the last array element.
    const Case cases[] = {
        {NativeArgument::FromInt(-4), "object Int32 -4;"},
        {NativeArgument::FromFloat(0.5f), "object Single 0.5;"},
        {NativeArgument::FromString("text"), "object String text;"},
        {NativeArgument::FromString(nullptr), "object String ;"},
        {NativeArgument::FromArray({NativeArgument::FromInt(2), NativeArgument::FromString("b"), NativeArgument()}),
         "object [Int32 2,String b,null];"},
        {nested, "object [[[[[[[[[[null]]]]]]]]]];"}, // the eleventh array is too deep
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(SendMessageToScripts(gameObject, "TakesObject", MessageArgumentToManaged(c.m_Argument)));
        EXPECT_EQ(TakeCallLog(), c.m_Calls);
    }
    EXPECT_EQ(MessageArgumentToManaged(NativeArgument()), nullptr);
    EXPECT_EQ(MessageArgumentToManaged(unknown), nullptr);
}

// The first receiver queues another message and starts a nested drain. The third text must arrive
// after the second, which was already waiting, and exactly once, although two drains were asked
// for.
TEST_F(MessageTest, TheQueueDrainDeliversWhatReceiversQueueMeanwhile)
{
    GameObject& gameObject = MakeGameObject("g");
    AddBehaviour(gameObject);
    std::vector<std::string> received;
    DeliveredReaction() = [&](const std::string& text)
    {
        received.push_back(text);
        if (text == "first")
        {
            NativeSendMessage("g", "Receive", "third");
            GetNativeMessageQueue().SendMessage(&SendNativeMessageToScripts); // the running drain delivers it, once
        }
    };
    ConsoleCapture console;
    // Of the four messages two can be delivered. One names a game object that does not exist and
    // one a method its receiver lacks; these are reported on the console and must not hold up the
    // others.
    NativeSendMessage("g", "Receive", "first");
    NativeSendMessage("Nope", "Receive", "lost");
    NativeSendMessage("g", "Receive", "second");
    NativeSendMessage("g", "Missing", "x");
    GetNativeMessageQueue().SendMessage(&SendNativeMessageToScripts);
    EXPECT_EQ(received, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(console.Take(),
              (std::vector<std::string>{"SendMessage: object Nope not found!\n",
                                        "SendMessage: object g does not have receiver for function Missing!\n"}));
    // Undeliverable messages leave the queue as well, so a later drain does not report them again.
    EXPECT_EQ(GetNativeMessageQueue().GetMessageCount(), 0u);
}

// Two threads queue while this thread drains. Order is promised per sender and not between
// senders, so the reaction keeps a separate counter for each thread.
TEST_F(MessageTest, MessagesFromTwoThreadsArriveOnceEachInTheirOrder)
{
    GameObject& gameObject = MakeGameObject("g");
    AddBehaviour(gameObject);
    const int kPerThread = 10000;
    std::vector<int> next(2, 0);
    int received = 0;
    bool inOrder = true;
    DeliveredReaction() = [&](const std::string& text)
    {
        // The text is thread, colon, number: "1:42" is message 42 of thread 1, and substr(2) gives
        // "42". The range test comes first so that a garbled text cannot index outside next.
        const int thread = text[0] - '0';
        inOrder &= (thread == 0 || thread == 1) && std::stoi(text.substr(2)) == next[thread];
        if (thread == 0 || thread == 1)
            ++next[thread];
        ++received;
    };
    // Holds both senders back until they exist, so their messages overlap instead of arriving as
    // two separate runs.
    std::atomic<bool> go(false);
    std::vector<std::thread> senders;
    for (int thread = 0; thread < 2; ++thread)
    {
        // The thread number is captured by value because the loop variable changes; go is captured
        // by reference and outlives the threads, which are joined below.
        senders.emplace_back(
            [thread, &go, kPerThread]
            {
                WaitUntil([&go] { return go.load(); });
                for (int i = 0; i < kPerThread; ++i)
                    NativeSendMessage("g", "Receive", (std::to_string(thread) + ":" + std::to_string(i)).c_str());
            });
    }
    // Frames drain while the threads send.
    go = true;
    // Limits the loop if messages get lost, so the test then fails on the count instead of
    // hanging.
    const Deadline deadline;
    int frames = 0;
    while (received < 2 * kPerThread && !deadline.HasPassed())
    {
        // The reaction runs inside this call, on the draining thread, so the counters it changes
        // need no lock.
        GetNativeMessageQueue().SendMessage(&SendNativeMessageToScripts);
        ++frames;
    }
    for (std::thread& sender : senders)
        sender.join();
    // Once the senders have ended, this picks up what they queued after a loop that ran out of
    // time, and would also expose duplicates.
    GetNativeMessageQueue().SendMessage(&SendNativeMessageToScripts);
    EXPECT_EQ(received, 2 * kPerThread);
    EXPECT_EQ(next, (std::vector<int>{kPerThread, kPerThread}));
    EXPECT_TRUE(inOrder);
    EXPECT_GT(frames, 0);
}

} // namespace
