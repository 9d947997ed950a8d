// The spin input: angles and zones on the 1024 x 768 layout, the start in the start zone, the
// tracking at the fixed steps, the discus's lift rule, a lost finger, and the input's mends (the
// release point reset per attempt, the watching device left alone).
using System.Collections.Generic;
using Common.InGame;
using DiscusEvent;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using RunningInputScoringTests;
using T = GameCoreTests.ScriptedTouches;

namespace ThrowingEventTests
{
    [TestFixture]
    public class SpinInputTests : SpinInputFixture<PlayerStateEnum, ThrowOutcome>
    {
        protected override SpinThrowControllerDouble<PlayerStateEnum, ThrowOutcome> MakeControllerDouble()
        {
            return new DiscusControllerDouble();
        }

        protected override SpinThrowInputManager<PlayerStateEnum, ThrowOutcome> MakeInput()
        {
            return new DiscusInputManager();
        }

        [Test]
        public void AnglesGrowClockwiseFromStraightAboveTheCentre()
        {
            ForEachCase(new object[][]
            {
                new object[] { 512.0f, 500.0f, 0.0f },
                new object[] { 700.0f, 384.0f, 90.0f },
                new object[] { 512.0f, 100.0f, 180.0f },
                new object[] { 300.0f, 384.0f, 270.0f },
                new object[] { 512.0f, 384.0f, 90.0f },
                new object[] { 612.0f, 484.0f, 45.0f },
            }, c => Assert.AreEqual((float)c[2], SpinZone.AngleOfPoint((float)c[0], (float)c[1]), 1e-3f));
        }

        [Test]
        public void ZonesHoldTheirLeftAndBottomEdgesOnly()
        {
            Assert.IsTrue(SpinZone.Start.Contains(384, 200));
            Assert.IsFalse(SpinZone.Start.Contains(640, 200));
            Assert.IsFalse(SpinZone.Start.Contains(384, 550));
            Assert.IsTrue(SpinZone.Spin.Contains(426, 480));
            Assert.IsFalse(SpinZone.Spin.Contains(596.4f, 500));
            Assert.IsTrue(SpinZone.Release.Contains(0, 384));
            Assert.IsFalse(SpinZone.Release.Contains(512, 383.9f));
            Assert.IsFalse(SpinZone.Release.Contains(512, 768));
        }

        [Test]
        public void OnlyAFingerDownInTheStartZoneStartsTheSpin()
        {
            Frame(T.At(1, TouchPhase.Began, 100, 300));
            Assert.AreEqual(PlayerStateEnum.Ready, m_Controller.State);
            Assert.IsFalse(m_Input.Tracking);
            Frame(T.At(1, TouchPhase.Stationary, 100, 300), T.At(2, TouchPhase.Began, 900, 700), T.At(4, TouchPhase.Began, 500, 400));
            Assert.AreEqual(PlayerStateEnum.Spin, m_Controller.State);
            Assert.AreEqual(4, m_Input.FingerId);
            Assert.IsTrue(m_Input.Tracking);
        }

        [Test]
        public void TheTrackedFingerReachesTheSpinZoneThenSetsTheAngle()
        {
            Frame(T.At(3, TouchPhase.Began, 512, 300));
            Frame(T.At(3, TouchPhase.Moved, 512, 470));
            Assert.AreEqual(SpinInputPhase.WaitingForZone, m_Input.Phase);
            Frame(T.At(3, TouchPhase.Moved, 512, 500));
            Assert.AreEqual(new[] { SpinInputPhase.Turn1 }, m_Phases.ToArray());
            Assert.AreEqual(0.0f, m_Input.FingerAngle, "reaching the zone does not read the angle");
            // Another finger is not followed.
            Frame(T.At(3, TouchPhase.Moved, 700, 384), T.At(5, TouchPhase.Moved, 512, 100));
            Assert.AreEqual(90.0f, m_Input.FingerAngle, 1e-3f);
        }

        [Test]
        public void ALiftTellsTheControllerByPhase()
        {
            ForEachCase(new object[][]
            {
                // phase at the lift, lift position, state after, release point after
                new object[] { SpinInputPhase.ReleaseWindow, 512.0f, 600.0f, PlayerStateEnum.Release, 512.0f, 600.0f },
                // Below the release zone it still throws, at the point it had.
                new object[] { SpinInputPhase.ReleaseWindow, 512.0f, 200.0f, PlayerStateEnum.Release, 0.0f, 0.0f },
                new object[] { SpinInputPhase.Turn4, 512.0f, 600.0f, PlayerStateEnum.Dropped, 0.0f, 0.0f },
                new object[] { SpinInputPhase.Turn3, 512.0f, 600.0f, PlayerStateEnum.Spin, 0.0f, 0.0f },
                new object[] { SpinInputPhase.Completed, 512.0f, 600.0f, PlayerStateEnum.Spin, 0.0f, 0.0f },
            }, c =>
            {
                StartSpin();
                m_Input.SetPhase((SpinInputPhase)c[0]);
                Frame(T.At(3, TouchPhase.Ended, (float)c[1], (float)c[2]));
                Assert.AreEqual((PlayerStateEnum)c[3], m_Controller.State);
                Assert.AreEqual((SpinInputPhase)c[0], m_Input.Phase);
                Assert.AreEqual((float)c[4], m_Input.ReleaseX);
                Assert.AreEqual((float)c[5], m_Input.ReleaseY);
                Assert.IsFalse(m_Input.Tracking);
            });
        }

        [Test]
        public void TheReleaseEndsTheTrackingAtOnce()
        {
            StartSpin();
            m_Input.SetPhase(SpinInputPhase.Turn2);
            Frame(T.At(3, TouchPhase.Moved, 700, 384));
            m_Controller.SetState(PlayerStateEnum.Release);
            Assert.IsFalse(m_Input.Tracking);
            Frame(T.At(3, TouchPhase.Moved, 512, 100));
            Assert.AreEqual(90.0f, m_Input.FingerAngle, 1e-3f);
            Assert.AreEqual(0, Clock.RunningCount);
        }

        [Test]
        public void ALostFingerIsFollowedAgainAfterANewTouch()
        {
            StartSpin();
            m_Input.SetPhase(SpinInputPhase.Turn2);
            Frame(T.At(3, TouchPhase.Ended, 700, 384));
            Assert.IsFalse(m_Input.Tracking);
            // Another finger restarts the routine, which finds no finger 3 and ends.
            Frame(T.At(6, TouchPhase.Began, 100, 100));
            Frame(T.At(6, TouchPhase.Moved, 700, 384));
            Assert.IsFalse(m_Input.Tracking);
            Assert.AreEqual(0, Clock.RunningCount);
            // Finger 3 down again: its new touch is followed.
            Frame(T.At(3, TouchPhase.Began, 512, 100));
            Frame(T.At(3, TouchPhase.Moved, 300, 384));
            Assert.AreEqual(270.0f, m_Input.FingerAngle, 1e-3f);
            Assert.AreEqual(PlayerStateEnum.Spin, m_Controller.State);
        }

        [Test]
        public void EachAttemptStartsWithoutAReleasePoint()
        {
            StartSpin();
            m_Input.SetPhase(SpinInputPhase.ReleaseWindow);
            Frame(T.At(3, TouchPhase.Ended, 300, 700));
            Assert.AreEqual(300.0f, m_Input.ReleaseX);
            m_Flow.Raise(GameState.AttemptStart);
            Assert.AreEqual(SpinInputPhase.WaitingForZone, m_Input.Phase);
            Assert.AreEqual(0.0f, m_Input.ReleaseX);
            Assert.AreEqual(0.0f, m_Input.ReleaseY);
            Assert.AreEqual(0.0f, m_Input.FingerAngle);
            // A lift below the release zone now throws from (0, 0), outside the sector.
            m_Flow.State = GameState.InAction;
            m_Controller.State = PlayerStateEnum.Ready;
            StartSpin();
            m_Input.SetPhase(SpinInputPhase.ReleaseWindow);
            Frame(T.At(3, TouchPhase.Ended, 512, 100));
            Assert.AreEqual(PlayerStateEnum.Release, m_Controller.State);
            Assert.AreEqual(DiscusSpin.OutcomeForAngle(SpinZone.AngleOfPoint(0, 0)), ThrowOutcome.OutOfSector);
        }

        [Test]
        public void OnlyTheActingDeviceReadsTheSpin()
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            m_Flow.LocalTurn = false;
            Frame(T.At(3, TouchPhase.Began, 512, 300));
            Assert.AreEqual(PlayerStateEnum.Ready, m_Controller.State);
            Assert.IsFalse(m_Input.Tracking);
            m_Flow.LocalTurn = true;
            Frame(T.At(3, TouchPhase.Began, 512, 300));
            Assert.AreEqual(PlayerStateEnum.Spin, m_Controller.State);
        }

        [Test]
        public void NothingOutsideTheActionFrames()
        {
            m_Flow.State = GameState.GetReady;
            Frame(T.At(3, TouchPhase.Began, 512, 300));
            Assert.AreEqual(PlayerStateEnum.Ready, m_Controller.State);
            Assert.AreEqual(1, m_Flow.Requests, "a tap moves the flow on instead");
        }
    }
}
