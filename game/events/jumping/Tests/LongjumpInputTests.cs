// The long jump's gestures: the summed start swipe while ready, downward run strokes and the
// up-and-right take-off swipe with its angle while running, each in its states only.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using LongjumpEvent;
using NUnit.Framework;
using OrvikEngine;

namespace JumpingEventTests
{
    [TestFixture]
    public class LongjumpInputTests : JumpingFixture
    {
        LongjumpControllerDouble m_Controller;
        LongjumpInputManager m_Input;

        [SetUp]
        public void MakeInput()
        {
            AddFlowDouble();
            Flow.State = GameState.InAction;
            m_Controller = new LongjumpControllerDouble { Current = PlayerStateEnum.RunUp };
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            m_Input = new LongjumpInputManager();
            m_Input.Start();
        }

        void Frame(float time, params TouchSample[] touches)
        {
            Touches.Time = time;
            Touches.Frame(touches);
            m_Input.Update();
        }

        static TouchSample Move(int finger, float dx, float dy)
        {
            return new TouchSample(finger, dx, dy, TouchPhase.Moved);
        }

        // Down at 1 s, one move a frame (dx, dy pairs), up at 1.5 s.
        void Drag(params float[] moves)
        {
            Frame(1.0f, ScriptedTouches.Began(0));
            for (int i = 0; i + 1 < moves.Length; i += 2)
                Frame(1.1f, Move(0, moves[i], moves[i + 1]));
            Frame(1.5f, ScriptedTouches.Phase(0, TouchPhase.Ended));
        }

        [Test]
        public void StrokesAndTakeOffSwipesByTheirMovement()
        {
            // moves (dx, dy pairs; right and up positive), calls
            ForEachCase(new[] {
                new object[] { new[] { 0.0f, -30.0f, 0.0f, -30.0f }, "" },
                new object[] { new[] { 0.0f, -30.0f, 0.0f, -31.0f }, "stroke 61 0.5" },
                new object[] { new[] { 100.0f, 37.0f, 100.0f, 163.0f }, "jump 45" },
                new object[] { new[] { 100.0f, 36.0f, 100.0f, 36.0f, 0.0f, 36.0f, 0.0f, 36.0f, 0.0f, 36.0f, 0.0f, 20.0f }, "" },
                new object[] { new[] { 85.0f, 150.0f, 85.0f, 150.0f }, "" },
                new object[] { new[] { 300.0f, 37.0f, 0.0f, 163.0f }, "jump 33.69" },
                new object[] { new[] { 171.0f, 37.0f, 0.0f, 155.0f }, "" },
                new object[] { new[] { 200.0f, 100.0f, 0.0f, -300.0f }, "" },
            }, c => {
                Drag((float[])c[0]);
                Assert.AreEqual((string)c[1], string.Join("|", m_Controller.Calls.ToArray()));
            });
        }

        [Test]
        public void TheStartSwipeSumsRightwardMovementOnlyAndNotWhileSettling()
        {
            m_Controller.Current = PlayerStateEnum.Ready;
            Flow.Settling = true;
            Frame(1.0f, Move(0, 500.0f, 0.0f));
            CollectionAssert.IsEmpty(m_Controller.Calls, "settling");
            Flow.Settling = false;
            Frame(1.0f, Move(0, 200.0f, 0.0f), Move(1, 26.0f, 0.0f));
            Frame(1.1f, Move(0, -300.0f, 0.0f));
            Frame(1.2f, Move(0, 200.0f, 0.0f));
            CollectionAssert.IsEmpty(m_Controller.Calls, "426 px in all, a leftward frame subtracting nothing");
            Frame(1.3f, Move(0, 0.5f, 0.0f));
            CollectionAssert.AreEqual(new[] { "start" }, m_Controller.Calls);
            Frame(1.4f, Move(0, 426.0f, 0.0f));
            CollectionAssert.AreEqual(new[] { "start" }, m_Controller.Calls, "the sum restarts");
        }

        [Test]
        public void GesturesAreReadOnlyInTheirStates()
        {
            // state, set-off progress, whether a stroke is read, whether a start swipe is read
            ForEachCase(new[] {
                new object[] { PlayerStateEnum.SetOff, 0.6f, false, false },
                new object[] { PlayerStateEnum.SetOff, 0.61f, true, false },
                new object[] { PlayerStateEnum.Flight, 0.9f, false, false },
                new object[] { PlayerStateEnum.Ready, 0.0f, false, true },
                new object[] { PlayerStateEnum.Landed, 0.0f, false, false },
            }, c => {
                m_Controller.Current = (PlayerStateEnum)c[0];
                m_Controller.Progress = (float)c[1];
                Drag(0.0f, -100.0f);
                Frame(2.0f, Move(0, 500.0f, 0.0f));
                Assert.AreEqual((bool)c[2], m_Controller.Calls.Contains("stroke 100 0.5"), "stroke");
                Assert.AreEqual((bool)c[3], m_Controller.Calls.Contains("start"), "start");
            });
        }

        [Test]
        public void OnlyTheFirstTouchIsFollowedAndABeganForAFollowedFingerStartsAgain()
        {
            Frame(1.0f, ScriptedTouches.Began(0));
            Frame(1.1f, Move(0, 0.0f, -40.0f), Move(1, 0.0f, -100.0f));
            Frame(1.2f, ScriptedTouches.Began(0));
            Frame(1.3f, Move(0, 0.0f, -30.0f));
            Frame(1.5f, ScriptedTouches.Phase(0, TouchPhase.Ended));
            CollectionAssert.IsEmpty(m_Controller.Calls, "the first 40 px belonged to the replaced stroke");
            Frame(2.0f, ScriptedTouches.Began(0));
            Frame(2.1f, Move(0, 0.0f, -61.0f));
            Frame(2.5f, ScriptedTouches.Phase(0, TouchPhase.Ended));
            CollectionAssert.AreEqual(new[] { "stroke 61 0.5" }, m_Controller.Calls, "input goes on after the repeat");
            Frame(3.0f, ScriptedTouches.Began(1), ScriptedTouches.Began(0));
            Frame(3.1f, Move(1, 0.0f, -30.0f), Move(0, 0.0f, -100.0f));
            Frame(3.2f, ScriptedTouches.Phase(1, TouchPhase.Ended), ScriptedTouches.Phase(0, TouchPhase.Ended));
            CollectionAssert.AreEqual(new[] { "stroke 61 0.5" }, m_Controller.Calls, "the second finger is not read");
        }
    }
}
