// The discus controller's attempt at 30 frames a second: the still finger's turn through every
// section, a valid throw, a throw out of the sector, a drop in the last turn, no release, the
// pause around the release, and the watching device's replay.
using System;
using Common.InGame;
using DiscusEvent;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;

namespace ThrowingEventTests
{
    [TestFixture]
    public class DiscusControllerTests : SpinThrowControllerFixture<PlayerStateEnum, ThrowOutcome, DiscusAthleteAnimation>
    {
        TestDiscusController m_Controller;

        protected override SpinThrowStateController<PlayerStateEnum, ThrowOutcome, DiscusAthleteAnimation> MakeController()
        {
            m_Controller = new TestDiscusController();
            return m_Controller;
        }

        // Lifted in the release window at (x, y), up to the flight.
        void ThrowFrom(float x, float y)
        {
            StartSpin();
            TurnUntil(SpinInputPhase.ReleaseWindow);
            m_Input.ReleaseX = x;
            m_Input.ReleaseY = y;
            m_Controller.SetState(PlayerStateEnum.Release);
            FramesUntil(() => m_Controller.State == PlayerStateEnum.Flight);
        }

        [Test]
        public void AStillFingerTurnsThroughEverySectionIntoNoRelease()
        {
            StartSpin();
            int turn1 = FramesUntil(() => m_Input.Phase == SpinInputPhase.Turn2);
            // The first step only stores the angle; 82 creeping steps end the 270 degrees.
            Assert.AreEqual(83, turn1);
            Assert.AreEqual(0.27f, m_Controller.Progress);
            // Each frame shows the progress before its step.
            Assert.AreEqual("Spin 0", m_Controller.Shown[0]);
            Assert.AreEqual(0.13f, float.Parse(m_Controller.Shown[1].Split(' ')[1], System.Globalization.CultureInfo.InvariantCulture));
            TurnUntil(SpinInputPhase.Turn3);
            Assert.AreEqual(0.48f, m_Controller.Progress);
            TurnUntil(SpinInputPhase.Turn4);
            TurnUntil(SpinInputPhase.ReleaseWindow);
            Assert.AreEqual(0.9945f, m_Controller.Progress);
            TurnUntil(SpinInputPhase.Completed);
            Assert.AreEqual(PlayerStateEnum.NoRelease, m_Controller.State);
            Assert.AreEqual(ThrowOutcome.NotLifted, m_Controller.Outcome);
            Assert.Greater(DiscusPerformanceModel.Instance.Power, 0.0f);
            int shown = FramesUntil(() => m_Controller.State == PlayerStateEnum.AttemptDone);
            // 0.95 at 0.2 a second: 4.75 s.
            Assert.That(shown, Is.InRange(142, 144));
            Assert.AreEqual(1, m_Flow.Advances);
            Assert.AreEqual(string.Empty, m_Controller.ResultText);
            ValueSuccessAttempt result = m_Controller.AttemptResult();
            Assert.AreEqual(0.0f, result.Value);
            Assert.IsFalse(result.Success);
            Assert.AreEqual(0, m_Controller.Made.Count);
        }

        [Test]
        public void AThrowFliesAtLeastASecondAndIsMeasuredWhereItLands()
        {
            ForEachCase(new object[][]
            {
                // release point, state after landing, success
                new object[] { 512.0f, 600.0f, PlayerStateEnum.ValidThrow, true },
                new object[] { 700.0f, 450.0f, PlayerStateEnum.Foul, false },
            }, c =>
            {
                ThrowFrom((float)c[0], (float)c[1]);
                ImplementDouble discus = m_Controller.Last;
                Assert.AreEqual(1, m_Controller.Made.Count);
                Assert.AreEqual(1, discus.Launches);
                Assert.IsFalse(m_Controller.Held.Shown);
                Assert.AreEqual(new Vector3(0.0f, 1.5f, 0.0f), discus.Position, "from the hand");
                Assert.AreEqual(new Vector3(0.0f, 0.0f, -50.0f), discus.Torque);
                float power = DiscusPerformanceModel.Instance.Power;
                Assert.AreEqual(power, discus.Force.Length, power * 1e-5f);
                // Up at atan(0.3), turned about world up by the release angle.
                Assert.AreEqual(0.3f, discus.Force.y / new Vector2(discus.Force.x, discus.Force.z).Length, 1e-4f);
                if ((bool)c[3])
                    Assert.AreEqual(0.0f, discus.Force.x, 1e-3f);

                discus.Land(new Vector3(0.0f, 0.05f, 50.0f));
                int flight = FramesUntil(() => m_Controller.State != PlayerStateEnum.Flight);
                Assert.That(flight, Is.InRange(30, 32), "judged only after a second of flight");
                Assert.AreEqual(PlayerStateEnum.Landed, m_Controller.State);
                Clock.Frame(FrameSeconds);
                Assert.AreEqual((PlayerStateEnum)c[2], m_Controller.State);
                Assert.AreEqual(50.0f, m_Controller.Distance, 1e-3f);
                Assert.AreEqual("50.00 m", m_Controller.ResultText);
                Assert.AreEqual((bool)c[3], m_Controller.AttemptResult().Success);
                int shown = FramesUntil(() => m_Controller.State == PlayerStateEnum.AttemptDone);
                Assert.That(shown, Is.InRange(75, 77), "2.5 s");
                Assert.AreEqual(1, m_Flow.Advances);
                m_Flow.Raise(GameState.AttemptOver);
                Assert.IsTrue(discus.Removed);
            });
        }

        [Test]
        public void ALiftInTheLastTurnDropsTheDiscusUnmeasured()
        {
            StartSpin();
            TurnUntil(SpinInputPhase.Turn4);
            float power = DiscusPerformanceModel.Instance.Power;
            m_Controller.SetState(PlayerStateEnum.Dropped);
            Assert.AreEqual(ThrowOutcome.EarlyLift, m_Controller.Outcome);
            ImplementDouble discus = m_Controller.Last;
            Assert.AreEqual(new Vector3(-3.0f, 0.0f, 10.0f) * (0.3f * power), discus.Force);
            discus.Land(new Vector3(1.0f, 0.0f, 3.0f));
            Assert.AreEqual(0.0f, m_Controller.Distance);
            int shown = FramesUntil(() => m_Controller.State == PlayerStateEnum.AttemptDone);
            Assert.That(shown, Is.InRange(150, 152), "5 s");
            Assert.AreEqual(string.Empty, m_Controller.ResultText);
            Assert.IsFalse(m_Controller.AttemptResult().Success);
        }

        [Test]
        public void TheNextAttemptStartsAfresh()
        {
            ThrowFrom(512.0f, 600.0f);
            m_Controller.Last.Land(new Vector3(0.0f, 0.0f, 40.0f));
            FramesUntil(() => m_Controller.State == PlayerStateEnum.AttemptDone);
            m_Flow.Raise(GameState.AttemptOver);
            // A release window that runs out: no release, whatever the last attempt was.
            StartSpin();
            Assert.AreEqual(0.0f, m_Controller.Distance);
            Assert.AreEqual(string.Empty, m_Controller.ResultText);
            Assert.IsFalse(m_Controller.Thrown);
            Assert.AreEqual(0.0f, DiscusPerformanceModel.Instance.Power);
            TurnUntil(SpinInputPhase.Completed);
            FramesUntil(() => m_Controller.State == PlayerStateEnum.AttemptDone);
            Assert.IsFalse(m_Controller.AttemptResult().Success);
            Assert.AreEqual(0.0f, m_Controller.AttemptResult().Value);
        }

        [Test]
        public void APauseHoldsOnlyThisAttemptsFlyingDiscus()
        {
            ThrowFrom(512.0f, 600.0f);
            m_Controller.Last.Land(new Vector3(0.0f, 0.0f, 40.0f));
            FramesUntil(() => m_Controller.State == PlayerStateEnum.AttemptDone);
            m_Flow.Raise(GameState.AttemptOver);
            StartSpin();
            TurnUntil(SpinInputPhase.ReleaseWindow);
            m_Controller.SetState(PlayerStateEnum.Release);
            // Still in the hand: the last attempt's discus is gone and nothing is touched.
            Assert.DoesNotThrow(() => m_Controller.SetPaused(true));
            m_Controller.SetPaused(false);
            FramesUntil(() => m_Controller.Thrown);
            ImplementDouble discus = m_Controller.Last;
            discus.Velocity = new Vector3(1.0f, 2.0f, 3.0f);
            m_Controller.SetPaused(true);
            Assert.IsTrue(discus.Kinematic);
            discus.Velocity = Vector3.Zero;
            m_Controller.SetPaused(false);
            Assert.IsFalse(discus.Kinematic);
            Assert.AreEqual(new Vector3(1.0f, 2.0f, 3.0f), discus.Velocity);
            // In flight a pause leaves the discus flying.
            FramesUntil(() => m_Controller.State == PlayerStateEnum.Flight);
            m_Controller.SetPaused(true);
            Assert.IsFalse(discus.Kinematic);
        }

        [Test]
        public void TheWatchingDeviceReplaysThePeersRelease()
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            m_Flow.LocalTurn = false;
            m_Flow.Raise(GameState.AttemptStart);
            m_Flow.Raise(GameState.InAction);
            Assert.AreEqual(PlayerStateEnum.Idle, m_Controller.State, "the acting device sets Ready");
            m_Controller.SetState(PlayerStateEnum.Release);
            m_Controller.Progress = 0.5f;
            Clock.Frames(40, FrameSeconds);
            Assert.IsFalse(m_Controller.Thrown, "never releases by itself");
            Assert.AreEqual(PlayerStateEnum.Release, m_Controller.State);
            m_Controller.Release(10.0f, 300.0f);
            Assert.IsTrue(m_Controller.Thrown);
            m_Controller.Last.Land(new Vector3(0.0f, 0.0f, 30.0f));
            Assert.AreEqual(0.0f, m_Controller.Distance, "the distance comes from the peer");
            m_Controller.SetDistance(41.5f);
            Assert.AreEqual("41.50 m", m_Controller.ResultText);
        }
    }
}
