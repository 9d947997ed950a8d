// The javelin's gestures: the start swipe's rightward sum across frames and fingers, the run-up
// strokes of the first touch, and the throw swipe (an upward-right flick that ends far enough up
// and to the right) with its slope as the angle.
using Common.InGame;
using GameCoreTests;
using JavelinEvent;
using NUnit.Framework;
using OrvikEngine;
using RunningInputScoringTests;

namespace ThrowingEventTests
{
    [TestFixture]
    public class JavelinInputTests : GameCoreFixture
    {
        ScriptedTouches m_Touches;
        FlowDouble m_Flow;
        JavelinControllerDouble m_Controller;
        JavelinInputManager m_Input;

        [SetUp]
        public void MakeInput()
        {
            m_Touches = new ScriptedTouches();
            TouchSource.Current = m_Touches;
            m_Flow = new FlowDouble();
            m_Controller = new JavelinControllerDouble();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            m_Input = new JavelinInputManager();
            m_Input.Start();
            Clock.AddUpdate(m_Input.Update);
        }

        [TearDown]
        public void DropTouches()
        {
            TouchSource.Current = null;
        }

        void Frame(params TouchSample[] touches)
        {
            m_Touches.Time = (float)Clock.Time;
            m_Touches.Frame(touches);
            Clock.Frame(FrameSeconds);
        }

        static TouchSample Move(int finger, float dx, float dy)
        {
            return new TouchSample(finger, dx, dy, TouchPhase.Moved);
        }

        [Test]
        public void TheStartSwipeFiresAboveItsLength()
        {
            ForEachCase(new object[][]
            {
                // rightward moves, one a frame; start swipes
                new object[] { new float[] { 420.0f, 10.0f }, 1 },
                new object[] { new float[] { 213.0f, 213.0f }, 0 },
                new object[] { new float[] { 213.0f, 214.0f }, 1 },
                new object[] { new float[] { 300.0f, -200.0f, 127.0f }, 1 },
                new object[] { new float[] { 427.0f, 427.0f }, 2 },
            }, c =>
            {
                m_Controller.State = PlayerStateEnum.Ready;
                foreach (float dx in (float[])c[0])
                    Frame(Move(1, dx, 5.0f));
                Assert.AreEqual((int)c[1], m_Controller.Calls.FindAll(s => s == "StartRunUp").Count);
            });
        }

        [Test]
        public void OnlyTheReadyAthleteTakesTheSwipe()
        {
            m_Controller.State = PlayerStateEnum.WalkIn;
            Frame(Move(1, 500.0f, 0.0f));
            m_Flow.Locked = true;
            m_Controller.State = PlayerStateEnum.Ready;
            Frame(Move(1, 500.0f, 0.0f));
            CollectionAssert.IsEmpty(m_Controller.Calls);
            m_Flow.Locked = false;
            Frame(Move(1, 500.0f, 0.0f));
            CollectionAssert.AreEqual(new[] { "StartRunUp" }, m_Controller.Calls);
        }

        // One stroke of finger 2 through the given frame moves, lifted at the end.
        void Stroke(params float[] moves)
        {
            Frame(new TouchSample(2, 0.0f, 0.0f, TouchPhase.Began));
            for (int i = 0; i < moves.Length; i += 2)
                Frame(Move(2, moves[i], moves[i + 1]));
            Frame(new TouchSample(2, 0.0f, 0.0f, TouchPhase.Ended));
        }

        [Test]
        public void StrokesAndFlicksInTheRunUp()
        {
            ForEachCase(new object[][]
            {
                // frame moves (dx, dy), calls
                new object[] { new float[] { 0.0f, -30.0f, 0.0f, -31.0f }, "AddStroke 61 0.1" },
                new object[] { new float[] { 0.0f, -60.0f }, "" },
                new object[] { new float[] { 0.0f, 40.0f, 65.0f, 45.0f, 65.0f, 45.0f }, "Throw 45" },
                new object[] { new float[] { 0.0f, 40.0f, 50.0f, 45.0f, 50.0f, 45.0f }, "" },
                new object[] { new float[] { 0.0f, 40.0f, 110.0f, 30.0f, 10.0f, 0.0f, 0.0f, 60.0f }, "Throw 47.291" },
                // No jump of more than 36 in one frame: a stroke upwards, which counts for nothing.
                new object[] { new float[] { 65.0f, 36.0f, 65.0f, 36.0f, 10.0f, 36.0f, 0.0f, 36.0f }, "" },
            }, c =>
            {
                m_Controller.State = PlayerStateEnum.RunUp;
                Stroke((float[])c[0]);
                Assert.AreEqual((string)c[1], string.Join(";", m_Controller.Calls.ToArray()));
            });
        }

        [Test]
        public void OnlyTheFirstTouchOfTheFrameIsFollowed()
        {
            m_Controller.State = PlayerStateEnum.RunUp;
            Frame(new TouchSample(2, 0.0f, 0.0f, TouchPhase.Began), new TouchSample(5, 0.0f, 0.0f, TouchPhase.Began));
            Frame(Move(2, 0.0f, -100.0f), Move(5, 0.0f, -300.0f));
            Frame(new TouchSample(5, 0.0f, 0.0f, TouchPhase.Ended), new TouchSample(2, 0.0f, 0.0f, TouchPhase.Moved));
            CollectionAssert.IsEmpty(m_Controller.Calls);
            Frame(new TouchSample(2, 0.0f, 0.0f, TouchPhase.Ended));
            CollectionAssert.AreEqual(new[] { "AddStroke 100 0.1" }, m_Controller.Calls);
        }

        [Test]
        public void ANewTouchReplacesAStrokeLeftBehind()
        {
            m_Controller.State = PlayerStateEnum.RunUp;
            Frame(new TouchSample(2, 0.0f, 0.0f, TouchPhase.Began));
            Frame(Move(2, 0.0f, 50.0f));
            // The touch ends outside the run-up; its stroke stays behind.
            m_Controller.State = PlayerStateEnum.Throwing;
            Frame(new TouchSample(2, 0.0f, 0.0f, TouchPhase.Ended));
            m_Controller.State = PlayerStateEnum.RunUp;
            Stroke(0.0f, -70.0f);
            CollectionAssert.AreEqual(new[] { "AddStroke 70 0.067" }, m_Controller.Calls);
        }
    }
}
