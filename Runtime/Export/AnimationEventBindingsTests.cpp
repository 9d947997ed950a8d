// Animation events reaching scripts: the parameter kinds, the windows a step fires, the event
// object handed to callbacks and callbacks that destroy what is animated. Scripts:
// tests/managed/scripts/AnimationEventFixture.cs.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/CoroutineRecord.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The native end of a fixture hook that lets a script destroy an object at once, also in the
// middle of an animation step.
void AnimEventHooks_DestroyImmediate(ScriptingObject* target)
{
    DestroyObjectImmediate(ScriptingObjectToObjectOrNull(target));
}

// "Root" (Transform, Animation) with fixture script behaviours, a clip "Walk" of one second whose
// events the test sets, and the managers an animation uses.
class AnimationEventTest : public ScriptFixtureTest
{
protected:
    void SetUp() override
    {
        // Registered ahead of the base set-up, so the hook is already in place when the script
        // fixture comes up.
        AddFixtureInternalCall("ScriptFixture.TestHooks::DestroyImmediate",
                               reinterpret_cast<const void*>(&AnimEventHooks_DestroyImmediate));
        ScriptFixtureTest::SetUp();
        StartDelayedCalls();
        m_Managers.reset(new AnimationManagersScope());
        m_Root = CreateGameObject("Root", {"Transform", "Animation"});
        // Kept apart from the pointer because a test may destroy the root; the ID can still be
        // looked up then.
        m_RootID = m_Root->GetInstanceID();
        m_Animation = static_cast<Animation*>(m_Root->FindComponentDerivedFrom(kClassIDAnimation));
        m_Clip = static_cast<AnimationClip*>(
            CreateObjectFromClassId(kClassIDAnimationClip, 0, nullptr, kCreateObjectDefault));
        m_Clip->SetName("Walk");
        // Keys at 0 and 1 make the clip one second long, so step times read as loops: 1.2 is 0.2
        // into the second one.
        AnimationClip::Vector3Curve record;
        record.curve.AddKey(0.0f, Vector3f(0.0f, 0.0f, 0.0f));
        record.curve.AddKey(1.0f, Vector3f(1.0f, 0.0f, 0.0f));
        m_Clip->GetPositionCurves().push_back(record);
        // Discards calls logged during set-up, so each test reads only its own.
        TakeCallLog();
    }
    void TearDown() override
    {
        // Looked up by ID because a callback may already have destroyed the root; m_Root would
        // then dangle. A null lookup skips the step.
        if (GameObject* root = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(m_RootID)))
            DestroyGameObjectHierarchy(*root);
        // The clip and scripts go after the root, whose components use them, and the managers
        // after all of these.
        DestroyEngineObject(m_Clip);
        for (MonoScript* script : m_Scripts)
            DestroyEngineObject(script);
        m_Managers.reset();
        ScriptFixtureTest::TearDown();
    }
    // Attaches one more fixture script to the root. The order of these calls is the order in which
    // the scripts hear an event. The script object is remembered for TearDown; the behaviour goes
    // with the root.
    MonoBehaviour& AddReceiver(const char* className = "AnimationEventReceiver")
    {
        MonoScript* script = MakeFixtureScript(className);
        m_Scripts.push_back(script);
        MonoBehaviour& behaviour = AttachFixtureBehaviour(*m_Root, *script);
        behaviour.AfterLoad(kAfterLoadDefault);
        return behaviour;
    }
    // The float parameter serves as a label: "TakesFloat" writes it to the call log, which shows
    // which event fired.
    void AddEvent(float time, const char* function, float floatParameter = 0.0f)
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = function;
        event.floatParameter = floatParameter;
        m_Clip->AddEvent(event);
    }
    // Adds the clip and plays it from time 0 with the wrap mode.
    AnimationState& Play(int wrapMode)
    {
        m_Animation->AddClip(*m_Clip);
        AnimationState* state = m_Animation->GetState("Walk");
        state->SetWrapMode(wrapMode);
        m_Animation->Play("Walk", kStopSameLayer);
        // Read once the clip is playing; StepTo adds its seconds to this.
        m_Start = GetTimeManager().GetCurTime();
        return *state;
    }
    // Seconds count from Play, not from the previous step: StepTo(0.5) followed by StepTo(1.2)
    // advances by 0.7.
    void StepTo(double seconds) { m_Animation->UpdateAnimation(m_Start + seconds); }

    std::unique_ptr<AnimationManagersScope> m_Managers;
    std::vector<MonoScript*> m_Scripts;
    GameObject* m_Root = nullptr;
    int m_RootID = 0;
    Animation* m_Animation = nullptr;
    AnimationClip* m_Clip = nullptr;
    double m_Start = 0.0;
};
} // namespace

// One event carries an int, a float, a string and an object together, so the signature of the
// script function alone decides which one arrives.
TEST_F(AnimationEventTest, EachParameterKindGetsItsFieldAndOtherSignaturesLogTheFailure)
{
    struct Case
    {
        const char* function;
        const char* calls;
        // The first log line expected; empty means that nothing may be logged.
        const char* logged;
    };
    // A function the script does not have is passed over silently, while one that exists with an
    // unusable signature logs. "TakesDouble" shows that a double does not count as a float.
    const Case cases[] = {
        {"NoParameters", "none;", ""},
        {"TakesInt", "int 3;", ""},
        {"TakesFloat", "float 2.5;", ""},
        {"TakesString", "string data;", ""},
        {"TakesEnum", "enum 3;", ""},
        {"TakesObject", "object Walk;", ""},
        {"Missing", "", ""},
        {"TakesTwo", "", "Failed to call AnimationEvent TakesTwo of class AnimationEventReceiver.\nThe function must have "
                         "either 0 or 1 parameters and the parameter can only be: string, float, int, enum, Object and "
                         "AnimationEvent."},
        {"TakesDouble", "", "Failed to call AnimationEvent TakesDouble of class AnimationEventReceiver.\nThe function must "
                            "have either 0 or 1 parameters and the parameter can only be: string, float, int, enum, Object "
                            "and AnimationEvent."},
    };
    AddReceiver();
    for (const Case& c : cases)
    {
        AnimationClip* clip = static_cast<AnimationClip*>(
            CreateObjectFromClassId(kClassIDAnimationClip, 0, nullptr, kCreateObjectDefault));
        // The clip is named after the function, and Play below uses that name.
        clip->SetName(c.function);
        clip->GetPositionCurves() = m_Clip->GetPositionCurves();
        AnimationEvent event;
        event.time = 0.5f;
        event.functionName = c.function;
        event.intParameter = 3;
        event.floatParameter = 2.5f;
        event.data = "data";
        // This target is the clip named "Walk", hence "object Walk;" in the table.
        event.objectReferenceParameter = m_Clip;
        clip->AddEvent(event);
        m_Animation->AddClip(*clip);
        m_Animation->Play(c.function, kStopAll);
        const double start = GetTimeManager().GetCurTime();
        LogCapture log;
        // The step from 0 to 0.6 passes the event at 0.5 once.
        m_Animation->UpdateAnimation(start + 0.6);
        EXPECT_EQ(c.calls, TakeCallLog()) << c.function;
        const std::vector<std::string> lines = log.Take();
        EXPECT_EQ(std::string(c.logged), lines.empty() ? std::string() : lines[0]) << c.function;
        // Taken out of the component before it is destroyed, so the Animation is not left with a
        // dead clip for the next case.
        m_Animation->RemoveClip(*clip);
        DestroyEngineObject(clip);
    }
}

TEST_F(AnimationEventTest, ALoopAcrossItsEndFiresTheTailThenTheHeadAndAnEventAtZeroFiresOnTheFirstStep)
{
    AddReceiver();
    // Each event's parameter equals its time, so the log lists the times fired.
    for (float time : {0.0f, 0.1f, 0.9f, 1.0f})
        AddEvent(time, "TakesFloat", time);
    Play(kCurveWrapLoop);
    StepTo(0.0); // no time passes: nothing fires
    EXPECT_EQ("", TakeCallLog());
    // The first step that moves time includes its starting point, so the event at 0 fires along
    // with the one at 0.1.
    StepTo(0.5);
    EXPECT_EQ("float 0;float 0.1;", TakeCallLog());
    // Clip time runs from 0.5 to the end and on to 0.2: first 0.9 and 1, then 0 and 0.1 of the
    // next loop.
    StepTo(1.2);
    EXPECT_EQ("float 0.9;float 1;float 0;float 0.1;", TakeCallLog());
    // From 0.2 to 0.3 in the second loop, where no event lies.
    StepTo(1.3);
    EXPECT_EQ("", TakeCallLog());
}

// Events sharing a time fire together, each once, in the clip's stored order (an event added at
// an existing time goes before the ones there): in a step, at the end of a looping clip, and in a
// step that wraps over both groups.
TEST_F(AnimationEventTest, EventsAtOneTimeFireOnceEachInTheirStoredOrderAlsoAcrossTheWrap)
{
    AddReceiver();
    for (float parameter : {1.0f, 2.0f, 3.0f})
        AddEvent(0.5f, "TakesFloat", parameter);
    AddEvent(1.0f, "TakesFloat", 4.0f);
    AddEvent(1.0f, "NoParameters");
    std::string stored;
    // Writes the stored events in the call log's format. The cast to int gives "3", where
    // std::to_string of the float would give "3.000000".
    for (const AnimationEvent& event : m_Clip->GetEvents())
        stored += event.functionName == "NoParameters" ? std::string("none;")
                                                       : "float " + std::to_string(int(event.floatParameter)) + ";";
    // Pins down the order the later expectations rest on: adding 1, 2, 3 at one time stores 3, 2,
    // 1, and "none", added after 4, stands before it.
    ASSERT_EQ("float 3;float 2;float 1;none;float 4;", stored);

    Play(kCurveWrapLoop);
    StepTo(0.6);
    EXPECT_EQ("float 3;float 2;float 1;", TakeCallLog());
    StepTo(0.9);
    EXPECT_EQ("", TakeCallLog());
    StepTo(1.2); // over the end: the group at 1 once, nothing of the next loop's head
    EXPECT_EQ("none;float 4;", TakeCallLog());
    // Clip time 0.2 to 0.6 in the second loop, passing the middle group again.
    StepTo(1.6);
    EXPECT_EQ("float 3;float 2;float 1;", TakeCallLog());
    // Clip time goes from 0.6 over the end to 0.7, so the group at 1 comes before the group at 0.5
    // although it is stored after it.
    StepTo(2.7); // one step over the end and on past the middle again
    EXPECT_EQ("none;float 4;float 3;float 2;float 1;", TakeCallLog());
    StepTo(2.8);
    EXPECT_EQ("", TakeCallLog());
}

TEST_F(AnimationEventTest, PingPongFiresAnEventOnTheTurnOncePerTurn)
{
    AddReceiver();
    AddEvent(1.0f, "TakesFloat", 1.0f);
    AddEvent(0.5f, "TakesFloat", 0.5f);
    Play(kCurveWrapPingPong);
    StepTo(0.7);
    EXPECT_EQ("float 0.5;", TakeCallLog());
    // Clip time climbs from 0.7 to 1 and falls back to 0.8. The event at 1 is met on the way up
    // and on the way down, yet fires once.
    StepTo(1.2); // turns at the end
    EXPECT_EQ("float 1;", TakeCallLog());
    // Falling from 0.8 to 0.4.
    StepTo(1.6); // back over 0.5
    EXPECT_EQ("float 0.5;", TakeCallLog());
    // Falls from 0.4 to 0 and climbs to 0.4 again, so 0.5 is not reached.
    StepTo(2.4); // turns at the start, up again to 0.4
    EXPECT_EQ("", TakeCallLog());
    // Climbing from 0.4 to 0.6.
    StepTo(2.6);
    EXPECT_EQ("float 0.5;", TakeCallLog());
}

TEST_F(AnimationEventTest, AnInactiveGameObjectCallsNothingAndTwoScriptsAreCalledInOrder)
{
    AddReceiver();
    AddReceiver("SecondEventReceiver");
    AddEvent(0.5f, "NoParameters");
    Play(kCurveWrapLoop);
    StepTo(0.6);
    // The same function name reaches both scripts, in the order they were attached.
    EXPECT_EQ("none;second;", TakeCallLog());
    m_Root->SetActiveFlagInternal(false);
    // A whole loop after 0.6, so the step would pass 0.5 again; the silence comes from the
    // inactive object and not from the step's window.
    StepTo(1.6);
    EXPECT_EQ("", TakeCallLog());
}

TEST_F(AnimationEventTest, ExceptionsAreLoggedAndTheOtherScriptsStillHearTheEvent)
{
    AddReceiver();
    AddReceiver("SecondEventReceiver");
    AddEvent(0.5f, "Throws");
    Play(kCurveWrapOnce);
    LogCapture log;
    StepTo(0.6);
    // The first receiver's exception does not keep the second from being called for the same
    // event.
    EXPECT_EQ("second;", TakeCallLog());
    const std::vector<std::string> lines = log.Take();
    ASSERT_FALSE(lines.empty());
    // Looks for a fragment only, so the rest of the message may change without breaking the test.
    EXPECT_NE(std::string::npos, lines[0].find("event failed"));
}

TEST_F(AnimationEventTest, TheEventObjectIsReadOnlyDuringTheCallAndOutOfScopeAfter)
{
    AddReceiver();
    AddEvent(0.5f, "TakesEvent", 7.5f);
    Play(kCurveWrapOnce);
    StepTo(0.6);
    // The callback reads the event and then tries to change it; the second part is the text of the
    // exception it caught.
    EXPECT_EQ("event 7.5 Walk TakesEvent;AnimationEvents sent by an Animation Event callback may not modify the "
              "AnimationEvent data;",
              TakeCallLog());
    // The refused write left the clip's event as it was, and the sending state did not stay behind
    // in it.
    EXPECT_EQ(7.5f, m_Clip->GetEvents()[0].floatParameter);
    EXPECT_EQ(nullptr, m_Clip->GetEvents()[0].sendingState);
    // Reads the event object the script kept after its callback had returned.
    EXPECT_EQ("Animation Event is out of scope",
              HostTestString(CallFixture("AnimationEventReceiver", "ReadKept", {})));
}

TEST_F(AnimationEventTest, OnlyAnEnumeratorResultStartsACoroutine)
{
    MonoBehaviour& behaviour = AddReceiver();
    AddEvent(0.2f, "ReturnsText");
    AddEvent(0.5f, "Routine");
    Play(kCurveWrapOnce);
    StepTo(0.6);
    EXPECT_EQ("text;routine;", TakeCallLog());
    // Both functions ran, but only the second result became a coroutine; the returned text was
    // ignored.
    EXPECT_EQ(1u, behaviour.GetCoroutineCount());
    // Ends the routine before TearDown destroys its behaviour.
    behaviour.StopAllCoroutines();
}

TEST_F(AnimationEventTest, ACallbackThatDestroysTheGameObjectEndsTheStepSafely)
{
    AddReceiver();
    AddReceiver("SecondEventReceiver");
    AddEvent(0.2f, "DestroySelf");
    // Lies within the same step as the destroying event, and both receivers have this function, so
    // a step that carried on would show in the log.
    AddEvent(0.4f, "NoParameters");
    Play(kCurveWrapOnce);
    StepTo(0.6);
    EXPECT_EQ("destroy;", TakeCallLog());
    // Checked through the ID, since m_Root may no longer be read once the object is destroyed.
    EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(m_RootID));
}
