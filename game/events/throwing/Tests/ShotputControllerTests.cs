// The shot put controller's attempt at 30 frames a second with the discus's stand-ins: the put
// from the window (the shot leaves on the next frame), the foul that is still measured, the early
// lift whose turn creeps on to the window's end and drops, the new touch after an early lift, the
// still finger's NoRelease, the outcome reset per attempt and the pause.
using System;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using ShotputEvent;

namespace ThrowingEventTests
{
    public class TestShotputController : ShotputController
    {
        public float Dt = 1.0f / 30.0f;
        public ImplementDouble Last;
        public int Made;
        public ImplementDouble Held;

        protected internal override float FrameTime() { return Dt; }

        // Launch line along +z; measured from the origin.
        protected override void FindSceneMarks()
        {
            SetLaunchLine(new Vector3(0.0f, 0.0f, 0.0f), new Vector3(0.0f, 0.0f, 10.0f));
            MeasuringReference = Vector3.Zero;
        }

        protected override Vector3 MarkerPosition() { return new Vector3(0.0f, 1.0f, 0.0f); }

        protected override IThrowImplement MakeImplement()
        {
            ++Made;
            Last = new ImplementDouble();
            return Last;
        }

        protected override void SpawnAthlete(CurrentPlayerEnum player, PlayerProfile profile)
        {
            Held = new ImplementDouble { Position = new Vector3(0.0f, 1.8f, 0.0f) };
            HeldImplement = Held;
        }

        protected override void RemoveAthlete(string name) { }
    }

    [TestFixture]
    public class ShotputControllerTests : SpinThrowControllerFixture<PlayerStateEnum, ThrowOutcome, ShotputAthleteAnimation>
    {
        TestShotputController m_Controller;

        protected override SpinThrowStateController<PlayerStateEnum, ThrowOutcome, ShotputAthleteAnimation> MakeController()
        {
            m_Controller = new TestShotputController();
            return m_Controller;
        }

        // A new attempt up to the turn, which starts without an outcome.
        void StartTurn()
        {
            StartSpin();
            Assert.AreEqual(ThrowOutcome.None, m_Controller.Outcome);
        }

        // Lifted in the window at (x, y), as the spin input tells it.
        void PutFrom(float x, float y)
        {
            StartTurn();
            TurnUntil(SpinInputPhase.ReleaseWindow);
            m_Input.ReleaseX = x;
            m_Input.ReleaseY = y;
            m_Controller.SetOutcome(ThrowOutcome.Lifted);
            m_Controller.SetState(PlayerStateEnum.Release);
        }

        [Test]
        public void APutLeavesOnTheNextFrameAndIsMeasuredValidOrFoul()
        {
            ForEachCase(new object[][]
            {
                // release point, state after landing, success
                new object[] { 512.0f, 600.0f, PlayerStateEnum.ValidThrow, true },
                new object[] { 700.0f, 450.0f, PlayerStateEnum.Foul, false },
            }, c =>
            {
                PutFrom((float)c[0], (float)c[1]);
                Assert.IsFalse(m_Controller.Thrown);
                Assert.GreaterOrEqual(m_Controller.Progress, 0.9f, "the put goes on from the turn's progress");
                Clock.Frame(FrameSeconds);
                Assert.IsTrue(m_Controller.Thrown, "out of the hand on the next frame");
                ImplementDouble shot = m_Controller.Last;
                Assert.AreEqual(new Vector3(0.0f, 1.8f, 0.0f), shot.Position, "from the hand");
                Assert.IsFalse(m_Controller.Held.Shown);
                // Up at atan(0.8), turned about world up by the release angle.
                Assert.AreEqual(0.8f, shot.Force.y / new Vector2(shot.Force.x, shot.Force.z).Length, 1e-4f);
                Assert.AreEqual(ShotputPerformanceModel.Instance.Power, shot.Force.Length, shot.Force.Length * 1e-5f);
                int toFlight = FramesUntil(() => m_Controller.State == PlayerStateEnum.Flight);
                // From the window's start the progress runs 0.9 to past 1 at a frame's time a frame.
                Assert.LessOrEqual(toFlight, 4, "in flight about 0.1 s after the shot leaves");
                shot.Land(new Vector3(0.0f, 0.05f, 18.0f));
                int flight = FramesUntil(() => m_Controller.State != PlayerStateEnum.Flight);
                Assert.That(flight, Is.InRange(30, 32), "judged only after a second of flight");
                Clock.Frame(FrameSeconds);
                Assert.AreEqual((PlayerStateEnum)c[2], m_Controller.State);
                Assert.AreEqual(18.0f, m_Controller.Distance, 1e-3f);
                Assert.AreEqual("18.00 m", m_Controller.ResultText);
                ValueSuccessAttempt result = m_Controller.AttemptResult();
                Assert.AreEqual(18.0f, result.Value, 1e-3f, "a foul keeps its distance");
                Assert.AreEqual((bool)c[3], result.Success);
                int shown = FramesUntil(() => m_Controller.State == PlayerStateEnum.AttemptDone);
                Assert.That(shown, Is.InRange(75, 77), "2.5 s");
                Assert.AreEqual(1, m_Flow.Advances);
                m_Flow.Raise(GameState.AttemptOver);
                Assert.IsTrue(shot.Removed);
            });
        }

        [Test]
        public void AnEarlyLiftCreepsOnToTheWindowsEndThenDrops()
        {
            StartTurn();
            TurnUntil(SpinInputPhase.Turn4);
            m_Controller.SetOutcome(ThrowOutcome.EarlyLift);
            Clock.Frame(FrameSeconds);
            Assert.AreEqual(PlayerStateEnum.Spin, m_Controller.State, "the turn goes on");
            TurnUntil(SpinInputPhase.ReleaseWindow);
            Assert.AreEqual(PlayerStateEnum.Spin, m_Controller.State);
            int window = FramesUntil(() => m_Controller.State != PlayerStateEnum.Spin);
            Assert.AreEqual(108, window, "the window's 360 degrees at the creep");
            Assert.AreEqual(PlayerStateEnum.Dropped, m_Controller.State);
            Assert.AreEqual(ThrowOutcome.EarlyLift, m_Controller.Outcome);
            float power = ShotputPerformanceModel.Instance.Power;
            Assert.AreEqual(new Vector3(-3.0f, 0.0f, 10.0f) * (0.3f * power), m_Controller.Last.Force);
            m_Controller.Last.Land(new Vector3(1.0f, 0.0f, 3.0f));
            int shown = FramesUntil(() => m_Controller.State == PlayerStateEnum.AttemptDone);
            Assert.That(shown, Is.InRange(150, 152), "5 s");
            Assert.AreEqual(string.Empty, m_Controller.ResultText);
            ValueSuccessAttempt result = m_Controller.AttemptResult();
            Assert.AreEqual(0.0f, result.Value);
            Assert.IsFalse(result.Success);
        }

        [Test]
        public void ANewTouchAfterAnEarlyLiftStillPutsFromTheWindow()
        {
            StartTurn();
            TurnUntil(SpinInputPhase.Turn4);
            m_Controller.SetOutcome(ThrowOutcome.EarlyLift);
            TurnUntil(SpinInputPhase.ReleaseWindow);
            m_Input.ReleaseX = 512.0f;
            m_Input.ReleaseY = 600.0f;
            m_Controller.SetOutcome(ThrowOutcome.Lifted);
            m_Controller.SetState(PlayerStateEnum.Release);
            FramesUntil(() => m_Controller.State == PlayerStateEnum.Flight);
            Assert.AreEqual(ThrowOutcome.Valid, m_Controller.Outcome);
            Assert.AreEqual(1, m_Controller.Made);
        }

        [Test]
        public void EachAttemptStartsWithoutAnOutcomeAndAStillFingerEndsInNoRelease()
        {
            StartTurn();
            TurnUntil(SpinInputPhase.Turn4);
            m_Controller.SetOutcome(ThrowOutcome.EarlyLift);
            FramesUntil(() => m_Controller.State == PlayerStateEnum.AttemptDone);
            m_Flow.Raise(GameState.AttemptOver);
            // The next attempt's still finger is not the last one's early lift.
            StartTurn();
            FramesUntil(() => m_Controller.State != PlayerStateEnum.Spin);
            Assert.AreEqual(PlayerStateEnum.NoRelease, m_Controller.State);
            Assert.AreEqual(ThrowOutcome.NotLifted, m_Controller.Outcome);
            Assert.AreEqual(1, m_Controller.Made, "nothing thrown in this attempt");
            int shown = FramesUntil(() => m_Controller.State == PlayerStateEnum.AttemptDone);
            Assert.That(shown, Is.InRange(142, 144), "0.95 at 0.2 a second: 4.75 s");
            Assert.IsFalse(m_Controller.AttemptResult().Success);
        }

        [Test]
        public void AWindowEndedByRoundingGivesNoRelease()
        {
            m_Controller.Dt = 0.0333333f;
            StartTurn();
            FramesUntil(() => m_Controller.State != PlayerStateEnum.Spin);
            Assert.AreEqual(PlayerStateEnum.NoRelease, m_Controller.State);
            Assert.AreEqual(ThrowOutcome.NotLifted, m_Controller.Outcome);
        }

        [Test]
        public void APauseHoldsOnlyAThrownShotDuringThePut()
        {
            PutFrom(512.0f, 600.0f);
            Assert.DoesNotThrow(() => m_Controller.SetPaused(true), "still in the hand");
            m_Controller.SetPaused(false);
            Clock.Frame(FrameSeconds);
            ImplementDouble shot = m_Controller.Last;
            shot.Velocity = new Vector3(1.0f, 2.0f, 3.0f);
            m_Controller.SetPaused(true);
            Assert.IsTrue(shot.Kinematic);
            shot.Velocity = Vector3.Zero;
            m_Controller.SetPaused(false);
            Assert.AreEqual(new Vector3(1.0f, 2.0f, 3.0f), shot.Velocity);
            FramesUntil(() => m_Controller.State == PlayerStateEnum.Flight);
            m_Controller.SetPaused(true);
            Assert.IsFalse(shot.Kinematic, "a flying shot is not frozen");
        }
    }
}
