// The javelin controller's attempt at 30 frames a second: the throw swipe's windows, a valid
// throw from the start swipe to the celebration, the overrun's drop, the early release's toss,
// the strokes' window, the pause in flight, and the body's pitch rule.
using System;
using Common.InGame;
using GameCoreTests;
using JavelinEvent;
using NUnit.Framework;
using OrvikEngine;

namespace ThrowingEventTests
{
    [TestFixture]
    public class JavelinControllerTests : GameCoreFixture
    {
        ThrowFlowDouble m_Flow;
        TestJavelinController m_Controller;
        JavelinCamera m_Camera;

        [SetUp]
        public void MakeController()
        {
            AthleteModifiers.Instance.Reset(0);
            m_Flow = new ThrowFlowDouble();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
            m_Camera = new JavelinCamera();
            Scene.Add(m_Camera, DisciplineSceneTags.Camera);
            m_Controller = new TestJavelinController();
            m_Controller.Start();
            // What the camera's start subscribes.
            m_Controller.StateChanged += m_Camera.OnStateChanged;
            Clock.AddUpdate(m_Controller.Update);
        }

        int FramesUntil(Func<bool> done)
        {
            return FramesUntil(done, "never happened");
        }

        int FramesUntil(Func<bool> done, string what)
        {
            int frames = 0;
            while (!done())
            {
                Clock.Frame(FrameSeconds);
                ++frames;
                Assert.Less(frames, 2000, what + " (" + m_Controller.State + " " + m_Controller.Progress + ")");
            }
            return frames;
        }

        // A new attempt up to the run-up.
        void StartRunUp()
        {
            m_Flow.Raise(GameState.AttemptStart);
            m_Flow.Raise(GameState.InAction);
            Assert.AreEqual(PlayerStateEnum.WalkIn, m_Controller.State);
            m_Controller.SetState(PlayerStateEnum.Ready);
            m_Controller.StartRunUp();
            Assert.AreEqual(PlayerStateEnum.RunUp, m_Controller.State);
        }

        [Test]
        public void TheThrowSwipeCountsByTheRunUpsProgress()
        {
            ForEachCase(new object[][]
            {
                // progress of the first swipe, of a second one (or -1), state after
                new object[] { 0.69f, -1.0f, PlayerStateEnum.EarlyRelease },
                new object[] { 0.7f, -1.0f, PlayerStateEnum.Throwing },
                new object[] { 0.4f, -1.0f, PlayerStateEnum.EarlyRelease },
                new object[] { 0.39f, 0.7f, PlayerStateEnum.Throwing },
                new object[] { 0.39f, -1.0f, PlayerStateEnum.RunUp },
            }, c =>
            {
                StartRunUp();
                m_Controller.Progress = (float)c[0];
                m_Controller.Throw(30.0f);
                if ((float)c[1] >= 0.0f)
                {
                    Assert.AreEqual(PlayerStateEnum.RunUp, m_Controller.State, "nothing below the early window");
                    m_Controller.Progress = (float)c[1];
                    m_Controller.Throw(30.0f);
                }
                Assert.AreEqual((PlayerStateEnum)c[2], m_Controller.State);
            });
        }

        [Test]
        public void AValidThrowFliesLandsIsMeasuredAndCelebrated()
        {
            StartRunUp();
            Assert.AreEqual(1, m_Controller.Spawns);
            FramesUntil(() => m_Controller.Progress >= 0.7f);
            Assert.AreEqual(string.Empty, m_Controller.ResultText);
            m_Controller.Throw(45.0f);
            m_Controller.Throw(20.0f);
            Assert.AreEqual(45.0f, m_Controller.ThrowAngle, "one swipe an attempt");
            FramesUntil(() => m_Controller.Thrown);
            Assert.Greater(m_Controller.Progress, 0.06f);
            JavelinDouble javelin = m_Controller.Last;
            Assert.AreEqual(1, javelin.Pushes);
            // Direction +z, rise 45/90: the unit of (0, 0.5, 1) times the slowest power.
            Assert.AreEqual(0.0f, javelin.Force.x, 1e-3f);
            Assert.AreEqual(720.0f * 0.5f / (float)Math.Sqrt(1.25), javelin.Force.y, 1e-2f);
            Assert.AreEqual(720.0f / (float)Math.Sqrt(1.25), javelin.Force.z, 1e-2f);
            Assert.AreEqual(45.0f, javelin.Rotation.EulerAngles.x, 1e-2f);
            Assert.IsFalse(javelin.Kinematic);
            Assert.IsTrue(javelin.Flying);
            Assert.IsTrue(TestJavelinController.Hand == javelin.Position);
            Assert.IsFalse(m_Controller.HeldShown);
            FramesUntil(() => m_Controller.State == PlayerStateEnum.Flight);
            Assert.AreEqual(string.Empty, m_Controller.ResultText);
            javelin.Land(new Vector3(3.0f, 0.05f, 62.5f));
            Assert.AreEqual(PlayerStateEnum.Landed, m_Controller.State);
            Assert.AreEqual("62.57 m", m_Controller.ResultText);
            Clock.Frames(29, FrameSeconds);
            Assert.AreEqual(PlayerStateEnum.Landed, m_Controller.State, "the landing view waits a second");
            FramesUntil(() => m_Controller.State == PlayerStateEnum.Celebrate);
            Assert.IsTrue(m_Camera.LandingViewDone);
            ValueSuccessAttempt result = m_Controller.AttemptResult();
            Assert.AreEqual(62.572f, result.Value, 1e-3f);
            Assert.IsTrue(result.Success);
            Assert.AreEqual(1, m_Controller.Made.Count, "released once");

            // The next attempt starts afresh.
            m_Flow.Raise(GameState.AttemptStart);
            Assert.AreEqual(string.Empty, m_Controller.ResultText);
            Assert.AreEqual(0.0f, m_Controller.Distance);
            Assert.IsFalse(m_Controller.Thrown);
            Assert.IsFalse(m_Camera.LandingViewDone);
            Assert.AreEqual(0.3f, m_Controller.Speed);
        }

        [Test]
        public void WithoutASwipeTheRunUpOverrunsAndDropsTheJavelinNearTheLine()
        {
            StartRunUp();
            m_Controller.Draws.Enqueue(0.5f);
            m_Controller.Draws.Enqueue(1.0f);
            m_Controller.Draws.Enqueue(0.0f);
            FramesUntil(() => m_Controller.State == PlayerStateEnum.Overrun);
            FramesUntil(() => m_Controller.Thrown);
            JavelinDouble javelin = m_Controller.Last;
            Assert.IsTrue(new Vector3(4.54f, 0.78f, 2.65f) == javelin.Position, javelin.Position.ToString());
            Assert.AreEqual(0, javelin.Pushes);
            Assert.IsTrue(javelin.Kinematic, "it lies where it fell");
            Assert.IsFalse(javelin.Flying);
            FramesUntil(() => m_Controller.State == PlayerStateEnum.NoMark);
            ValueSuccessAttempt result = m_Controller.AttemptResult();
            Assert.AreEqual(0.0f, result.Value);
            Assert.IsFalse(result.Success);
            Assert.AreEqual(string.Empty, m_Controller.ResultText);
        }

        [Test]
        public void AnEarlyReleaseMovesBackWhatWasNotRunAndTossesTheJavelin()
        {
            StartRunUp();
            Assert.IsTrue(new Vector3(0.0f, 1.0f, -25.0f) == m_Controller.ReadyPosition);
            m_Controller.MarkerAt = new Vector3(0.0f, 1.0f, -19.0f);
            m_Controller.Progress = 0.5f;
            m_Controller.Throw(30.0f);
            Assert.AreEqual(PlayerStateEnum.EarlyRelease, m_Controller.State);
            Assert.AreEqual(-25.0f - 5.4f, m_Controller.Own.z, 1e-4f);
            FramesUntil(() => m_Controller.Thrown);
            JavelinDouble javelin = m_Controller.Last;
            Assert.IsTrue(new Vector3(0.0f, 1000.0f, 0.0f) == javelin.Force);
            Assert.IsFalse(javelin.Kinematic);
            Assert.IsFalse(javelin.Flying);
            FramesUntil(() => m_Controller.State == PlayerStateEnum.NoMark);
            javelin.Land(new Vector3(0.0f, 0.0f, -28.0f));
            Assert.AreEqual(PlayerStateEnum.NoMark, m_Controller.State, "a tossed javelin is not measured");
            Assert.IsFalse(m_Controller.AttemptResult().Success);
            // The next attempt starts where the controller stood.
            m_Flow.Raise(GameState.AttemptStart);
            Assert.IsTrue(new Vector3(0.0f, 0.0f, -25.0f) == m_Controller.Own);
        }

        [Test]
        public void StrokesCountAboveTheirWindowOnly()
        {
            StartRunUp();
            m_Controller.Model.Accumulator = 0.5f;
            m_Controller.Progress = 0.22f;
            m_Controller.AddStroke(200.0f, 0.5f);
            Assert.AreEqual(0, m_Controller.Model.Samples1.Count);
            m_Controller.Progress = 0.23f;
            m_Controller.AddStroke(200.0f, 0.5f);
            Assert.AreEqual(0.3f + 0.06f * (float)Math.Log10(200.0), m_Controller.Speed, 1e-4f);
            m_Controller.SetState(PlayerStateEnum.Throwing);
            m_Controller.AddStroke(200.0f, 0.5f);
            Assert.AreEqual(1, m_Controller.Model.Samples1.Count);
        }

        [Test]
        public void CommandsOutsideTheActionDoNothing()
        {
            m_Flow.Raise(GameState.AttemptStart);
            m_Controller.SetState(PlayerStateEnum.Ready);
            m_Flow.State = GameState.GetReady;
            m_Controller.StartRunUp();
            Assert.AreEqual(PlayerStateEnum.Ready, m_Controller.State);
            m_Flow.State = GameState.InAction;
            m_Flow.LocalTurn = false;
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            m_Controller.StartRunUp();
            Assert.AreEqual(PlayerStateEnum.Ready, m_Controller.State, "the watching device waits for the peer");
        }

        [Test]
        public void SettingTheSameStateAgainRaisesNothing()
        {
            int raised = 0;
            m_Controller.StateChanged += s => ++raised;
            m_Controller.SetState(PlayerStateEnum.Ready);
            m_Controller.Progress = 0.5f;
            m_Controller.SetState(PlayerStateEnum.Ready);
            Assert.AreEqual(1, raised);
            Assert.AreEqual(0.5f, m_Controller.Progress);
        }

        [Test]
        public void APauseInFlightHoldsTheJavelinAndKeepsItsVelocity()
        {
            StartRunUp();
            m_Controller.Progress = 0.8f;
            m_Controller.Throw(40.0f);
            FramesUntil(() => m_Controller.State == PlayerStateEnum.Flight);
            JavelinDouble javelin = m_Controller.Last;
            javelin.Velocity = new Vector3(0.0f, 12.0f, 20.0f);
            m_Controller.SetPaused(true);
            Assert.IsTrue(javelin.Kinematic);
            javelin.Velocity = Vector3.Zero;
            m_Controller.SetPaused(false);
            Assert.IsFalse(javelin.Kinematic);
            Assert.IsTrue(new Vector3(0.0f, 12.0f, 20.0f) == javelin.Velocity);

            // Paused after it landed (the watching device lags): it stays stuck.
            javelin.Land(new Vector3(0.0f, 0.0f, 50.0f));
            m_Controller.SetPaused(true);
            m_Controller.SetPaused(false);
            Assert.IsTrue(javelin.Kinematic);
        }

        [Test]
        public void APauseBeforeTheReleaseTouchesNoJavelin()
        {
            StartRunUp();
            m_Controller.Progress = 0.8f;
            m_Controller.Throw(40.0f);
            m_Controller.SetPaused(true);
            m_Controller.SetPaused(false);
            Assert.AreEqual(0, m_Controller.Made.Count);
        }

        [Test]
        public void TheNoseFollowsThePath()
        {
            Assert.AreEqual(30.0f, JavelinBody.Pitch(30.0f, 10.0f, 10.0f), 1e-4f);
            Assert.AreEqual(90.0f, JavelinBody.Pitch(30.0f, 0.0f, 10.0f), 1e-4f);
            Assert.AreEqual(150.0f, JavelinBody.Pitch(30.0f, -10.0f, 10.0f), 1e-4f);
        }

        [Test]
        public void ThePresentationClearsTheThrownJavelins()
        {
            m_Flow.Raise(GameState.Presentation);
            Assert.AreEqual(1, m_Controller.Clearances);
        }
    }
}
