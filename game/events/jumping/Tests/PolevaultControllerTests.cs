// The pole vault attempt: the lengths of its states at a held speed, the plant window, the swing's
// and flight's paths, the judgement of the bar, and the gestures of a watching device.
using System;
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;
using OrvikEngine;
using PolevaultEvent;

namespace JumpingEventTests
{
    [TestFixture]
    public class PolevaultControllerTests : JumpingFixture
    {
        const float Dt = 0.01f;

        PolevaultTestController m_Controller;
        PolevaultPathsDouble m_Paths;
        BarDouble m_Bar;
        List<PlayerStateEnum> m_States;

        [SetUp]
        public void MakeController()
        {
            AddFlowDouble();
            m_Paths = new PolevaultPathsDouble();
            Scene.Add(m_Paths, DisciplineSceneTags.Trajectory);
            m_Bar = new BarDouble();
            Scene.Add(m_Bar, HighjumpEvent.HighjumpLocator.BarTag);
            m_Controller = new PolevaultTestController();
            m_Controller.frameTime = () => Dt;
            m_Controller.Start();
            m_States = new List<PlayerStateEnum>();
            m_Controller.PlayerStateChanged += s => m_States.Add(s);
            Flow.Raise(GameState.AttemptStart);
            Flow.Raise(GameState.InAction);
        }

        PolevaultPerformanceModel Model { get { return PolevaultPerformanceModel.Instance; } }

        // Frames at the held speed (when given) until the state leaves the given one; the seconds.
        double SecondsIn(PlayerStateEnum state, float speed = -1.0f)
        {
            int frames = 0;
            while (m_Controller.State == state)
            {
                if (speed > 0.0f)
                    Model.Rating = speed;
                m_Controller.OnUpdate();
                if (++frames > 100000)
                    Assert.Fail("stuck in " + state);
            }
            return (frames - 1) * Dt;
        }

        void ToState(PlayerStateEnum state, float speed = 1.0f)
        {
            m_Controller.StartRun();
            while (m_Controller.State != state)
            {
                Model.Rating = speed;
                m_Controller.OnUpdate();
            }
        }

        [Test]
        public void EachStateLastsAsItsRateAndTheHeldSpeedSay()
        {
            // held speed, run-up, pole shift and plant window seconds
            ForEachCase(new[] {
                new object[] { 1.0f, 1.39, 0.42, 1.56 },
                new object[] { 0.3f, 4.63, 1.39, 5.21 },
            }, c => {
                float speed = (float)c[0];
                ToState(PlayerStateEnum.RunUp, speed);
                Assert.AreEqual((double)c[1], SecondsIn(PlayerStateEnum.RunUp, speed), 0.015);
                Assert.AreEqual((double)c[2], SecondsIn(PlayerStateEnum.PoleShift, speed), 0.015);
                Assert.AreEqual((double)c[3], SecondsIn(PlayerStateEnum.PlantWindow, speed), 0.015);
                Assert.AreEqual(PlayerStateEnum.RunThrough, m_Controller.State);
                Assert.IsFalse(m_Controller.AttemptResult().Success);
            });
        }

        [Test]
        public void SetOffEndsOnlyPastOneAndItsSlowShareTakesOneAndAHalfSeconds()
        {
            m_Controller.StartRun();
            int frames = 0;
            while (m_Controller.Progress < 0.6f - 1e-4f)
            {
                m_Controller.OnUpdate();
                ++frames;
            }
            Assert.AreEqual(1.5, frames * Dt, 0.015);
            m_Controller.Progress = 1.0f;
            m_Controller.OnUpdate();
            Assert.AreEqual(PlayerStateEnum.SetOff, m_Controller.State, "exactly 1 stays one more frame");
            m_Controller.OnUpdate();
            Assert.AreEqual(PlayerStateEnum.RunUp, m_Controller.State);
            Assert.AreEqual(0.0f, m_Controller.Where.y, "placed at the run-up path's start");
        }

        [Test]
        public void APlantFromFiftyFivePercentSwingsEarlierOnesAreVoidAndASecondIsIgnored()
        {
            // progress at the plant, state after it
            ForEachCase(new[] {
                new object[] { 0.54f, PlayerStateEnum.EarlyPlant },
                new object[] { 0.55f, PlayerStateEnum.Swing },
            }, c => {
                ToState(PlayerStateEnum.PlantWindow);
                m_Controller.Progress = (float)c[0];
                m_Controller.PlantSwipe();
                Assert.AreEqual((PlayerStateEnum)c[1], m_Controller.State);
                m_Controller.SetState(PlayerStateEnum.PlantWindow);
                m_Controller.Progress = 0.9f;
                m_Controller.PlantSwipe();
                Assert.AreEqual(PlayerStateEnum.PlantWindow, m_Controller.State, "one plant an attempt");
            });
        }

        [Test]
        public void TheSwingAndFlightPathsStartAtTheAthleteAndBendByTheTakeOffValue()
        {
            ToState(PlayerStateEnum.PlantWindow);
            m_Controller.Progress = 0.7f;
            Model.Rating = 0.8f;
            m_Controller.PlantSwipe();
            Assert.AreEqual(2.0f, m_Controller.takeOffValue, 1e-5);
            Assert.AreEqual(1.25, SecondsIn(PlayerStateEnum.Swing), 0.015);
            m_Controller.OnUpdate();
            Assert.AreEqual(new Vector3(0.3f, -6.0f, 5.3f), m_Controller.Where, "the flight's first point, offset");
            CollectionAssert.AreEqual(new[] { "reset", "shape Swing 2.00", "start Swing 1 0 3 True",
                                              "shape BarFlight -2.00", "start BarFlight 1 2 3 True" },
                                      m_Paths.Calls);
            CollectionAssert.Contains(m_Controller.PoleCalls, "release pushed");
        }

        [Test]
        public void TheFlightIsJudgedByTheBarThePassAndTheContact()
        {
            // bar knocked, passed, contact, outcome
            ForEachCase(new[] {
                new object[] { false, true, false, PlayerStateEnum.Cleared },
                new object[] { true, true, false, PlayerStateEnum.Failed },
                new object[] { false, false, false, PlayerStateEnum.Failed },
                new object[] { false, true, true, PlayerStateEnum.Failed },
            }, c => {
                m_Bar.Steps.Metres = 2.0f;
                ToState(PlayerStateEnum.PlantWindow);
                m_Controller.Progress = 0.7f;
                m_Controller.PlantSwipe();
                m_Bar.Knocked = (bool)c[0];
                if ((bool)c[1])
                    m_Controller.OnBarPassed();
                if ((bool)c[2])
                    m_Controller.OnBarContact();
                SecondsIn(PlayerStateEnum.Swing);
                Assert.AreEqual(1.43, SecondsIn(PlayerStateEnum.BarFlight), 0.015);
                PlayerStateEnum outcome = (PlayerStateEnum)c[3];
                Assert.AreEqual(outcome, m_Controller.State);
                bool cleared = outcome == PlayerStateEnum.Cleared;
                ValueSuccessAttempt result = m_Controller.AttemptResult();
                Assert.AreEqual(cleared, result.Success);
                Assert.AreEqual(cleared ? 2.0f : 0.0f, result.Value, 1e-5);
                Assert.AreEqual(cleared ? "2.00 m" : PolevaultController.NoHeightText, m_Controller.ResultText());
                Assert.AreEqual(cleared, m_Bar.Frozen);
                Assert.AreEqual(3.33, SecondsIn(outcome), 0.015);
                Assert.AreEqual(1, Flow.Advances, "the closing state ends the attempt once");
            });
        }

        [Test]
        public void TheRunThroughDropsThePoleAtSixtyTwoPercent()
        {
            ToState(PlayerStateEnum.RunThrough);
            while (m_Controller.Progress < 0.62f)
                m_Controller.OnUpdate();
            CollectionAssert.DoesNotContain(m_Controller.PoleCalls, "drop");
            m_Controller.OnUpdate();
            m_Controller.OnUpdate();
            Assert.AreEqual(1, m_Controller.PoleCalls.FindAll(call => call == "drop").Count);
        }

        [Test]
        public void AWatchingDeviceTakesNoGestureAndAdvancesNothing()
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            Flow.LocalTurn = false;
            m_Controller.StartRun();
            Assert.AreEqual(PlayerStateEnum.Ready, m_Controller.State);
            m_Controller.SetState(PlayerStateEnum.PlantWindow);
            m_Controller.Progress = 0.7f;
            m_Controller.PlantSwipe();
            Model.Rating = 0.5f;
            m_Controller.AddStroke(100.0f, 0.3f);
            for (int i = 0; i < 500; ++i)
                m_Controller.OnUpdate();
            Assert.AreEqual(PlayerStateEnum.PlantWindow, m_Controller.State);
            Assert.AreEqual(0.7f, m_Controller.Progress);
            m_Controller.SetState(PlayerStateEnum.AttemptOver);
            Assert.AreEqual(0, Flow.Advances);
        }

        [Test]
        public void SettingTheSameStateAgainRaisesNothing()
        {
            int before = m_States.Count;
            m_Controller.SetState(PlayerStateEnum.Ready);
            Assert.AreEqual(before, m_States.Count);
        }
    }
}
