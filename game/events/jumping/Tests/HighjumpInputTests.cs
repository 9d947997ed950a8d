// The high jump's gestures: the start swipe while waiting, downward run-up strokes and the upward
// jump swipe during the run-up and run-out, each in its states only.
using System.Collections.Generic;
using Common.InGame;
using HighjumpEvent;
using NUnit.Framework;
using OrvikEngine;
using T = GameCoreTests.ScriptedTouches;

namespace JumpingEventTests
{
    [TestFixture]
    public class HighjumpInputTests : JumpingFixture
    {
        ControllerDouble m_Controller;
        HighjumpInputManager m_Input;
        List<string> m_Events;

        [SetUp]
        public void MakeInput()
        {
            AddFlowDouble();
            Flow.State = GameState.InAction;
            m_Controller = new ControllerDouble { Current = PlayerStateEnum.RunUp };
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            m_Input = new HighjumpInputManager();
            m_Input.Start();
            m_Events = new List<string>();
            IHighjumpInput input = m_Input;
            input.StartSwiped += () => m_Events.Add("start");
            input.StrokeMeasured += (distance, duration) => m_Events.Add("stroke " + distance + " " + duration);
            input.JumpSwiped += () => m_Events.Add("jump");
        }

        void Frame(float time, params TouchSample[] touches)
        {
            Touches.Time = time;
            Touches.Frame(touches);
            m_Input.Update();
        }

        // Down at 1 s, one move a frame, up at 1.5 s.
        void Drag(params float[] moves)
        {
            Frame(1.0f, T.Began(0));
            foreach (float move in moves)
                Frame(1.1f, T.Moved(0, move));
            Frame(1.5f, T.Phase(0, TouchPhase.Ended));
        }

        [Test]
        public void StrokesAndJumpsByTheirMovement()
        {
            // state, moves (pixels, up positive), events
            ForEachCase(new[] {
                new object[] { PlayerStateEnum.RunUp, new[] { -30.0f, -30.0f }, "" },
                new object[] { PlayerStateEnum.RunUp, new[] { -30.0f, -31.0f }, "stroke 61 0.5" },
                new object[] { PlayerStateEnum.RunOut, new[] { -61.0f }, "stroke 61 0.5" },
                new object[] { PlayerStateEnum.RunUp, new[] { 36.0f, 36.0f, 36.0f, 36.0f, 36.0f, 36.0f }, "" },
                new object[] { PlayerStateEnum.RunUp, new[] { 37.0f, 78.0f, 78.0f }, "jump" },
                new object[] { PlayerStateEnum.RunUp, new[] { 37.0f, 78.0f, 77.0f }, "" },
                new object[] { PlayerStateEnum.RunOut, new[] { 100.0f, 100.0f }, "jump" },
                // Up, then further down: flagged, but no jump and no stroke.
                new object[] { PlayerStateEnum.RunUp, new[] { 40.0f, -300.0f }, "" },
                new object[] { PlayerStateEnum.TakeOff, new[] { 100.0f, 100.0f }, "" },
                new object[] { PlayerStateEnum.WaitingForStart, new[] { -100.0f }, "" },
            }, c => {
                m_Controller.Current = (PlayerStateEnum)c[0];
                Drag((float[])c[1]);
                Assert.AreEqual((string)c[2], string.Join("|", m_Events.ToArray()));
            });
        }

        [Test]
        public void TheStartSwipeCountsOnlyWhileTheAthleteWaits()
        {
            m_Controller.Current = PlayerStateEnum.RunUp;
            Frame(1.0f, new TouchSample(0, 500.0f, 0.0f, TouchPhase.Moved));
            m_Controller.Current = PlayerStateEnum.WaitingForStart;
            Frame(1.1f, new TouchSample(0, 426.0f, 0.0f, TouchPhase.Moved));
            Assert.AreEqual(0, m_Events.Count);
            Frame(1.2f, new TouchSample(0, 1.0f, 0.0f, TouchPhase.Moved));
            Assert.AreEqual("start", string.Join("|", m_Events.ToArray()));
        }

        [Test]
        public void OnlyTheFirstTouchOfAFrameIsFollowed()
        {
            Frame(1.0f, T.Began(0));
            Frame(1.1f, T.Moved(0, 100.0f), T.Began(1));
            Frame(1.2f, T.Moved(0, 100.0f), T.Moved(1, -200.0f));
            Frame(1.3f, T.Phase(0, TouchPhase.Ended), T.Phase(1, TouchPhase.Ended));
            Assert.AreEqual("jump", string.Join("|", m_Events.ToArray()));
        }
    }
}
