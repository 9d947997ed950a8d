// The four race controllers stepped frame by frame at 0.05 s with a stand-in speed factor: the
// phases' durations, the thresholds of the progress tests, the countdown and the start swipe,
// the state event's order and relay, the reaction over two devices, the hurdles' stride, knocks
// and help panels, and the laps' facing and outer lane.
using System;
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;

namespace RunningControllerTests
{
    [TestFixture]
    public class RaceControllerTests : GameCoreFixture
    {
        readonly List<RaceRig> m_Rigs = new List<RaceRig>();

        [TearDown]
        public void DestroyRigs()
        {
            foreach (RaceRig rig in m_Rigs)
                rig.Destroy();
            m_Rigs.Clear();
        }

        RaceRig Rig(string name, GameModeEnum mode = GameModeEnum.SinglePlayer, bool localTurn = true)
        {
            GameSession.Instance.GameMode = mode;
            RaceRig rig = RaceRig.Make(name);
            m_Rigs.Add(rig);
            rig.Flow.LocalTurn = localTurn;
            rig.Begin();
            return rig;
        }

        Rig<HurdlesEvent.PlayerStateEnum, TestHurdlesController> Hurdles()
        {
            return (Rig<HurdlesEvent.PlayerStateEnum, TestHurdlesController>)Rig("Hurdles");
        }

        static readonly string[] s_Names = { "HundredMetres", "Hurdles", "FourHundred", "FifteenHundred" };

        // Push-off and race seconds by discipline at the two ends of the straight races' speed range.
        [Test]
        public void PushOffAndRaceLastAsTheRatesGive()
        {
            object[][] cases = {
                new object[] { "HundredMetres", 0.8f, 1.0 / 1.28, 75.0 / 12.8 },
                new object[] { "HundredMetres", 0.24f, 1.0 / 0.384, 75.0 / 3.84 },
                new object[] { "Hurdles", 0.8f, 1.0 / 1.92, 75.0 / 12.8 },
                new object[] { "Hurdles", 0.24f, 1.0 / 0.576, 75.0 / 3.84 },
                new object[] { "FourHundred", 0.8f, 1.0 / 1.28, 1.0 / 0.064 },
                new object[] { "FourHundred", 0.24f, 1.0 / 0.384, 1.0 / 0.0192 },
                new object[] { "FifteenHundred", 0.8f, 1.0 / 1.28, 1.0 / 0.032 },
                new object[] { "FifteenHundred", 0.24f, 1.0 / 0.384, 1.0 / 0.0096 },
            };
            ForEachCase(cases, c => {
                RaceRig rig = Rig((string)c[0]);
                rig.Model.Fixed = (float)c[1];
                rig.StartRun();
                Assert.AreEqual(RaceController<int>.PushOffState, rig.State);
                Assert.IsTrue(rig.RunUntil(RaceController<int>.RunOutState));
                Assert.AreEqual((double)c[2], rig.FramesIn[3] * RaceRig.Dt, 2 * RaceRig.Dt, "push-off");
                Assert.AreEqual((double)c[3], rig.FramesIn[4] * RaceRig.Dt, 2 * RaceRig.Dt, "race");
                // The clock started at -3 with the countdown and ticked in every frame since.
                int ticks = rig.FramesIn[1] + rig.FramesIn[2] + rig.FramesIn[3] + rig.FramesIn[4];
                Assert.AreEqual(RaceController<int>.ClockAtStart + ticks * RaceRig.Dt, rig.Result, 0.01, "result");
                Assert.IsTrue(rig.RunUntil(RaceController<int>.FinishedState));
                Assert.AreEqual(rig.Result.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture), rig.TimeText);
            });
        }

        [Test]
        public void ProgressOfExactlyOneEndsTheRaceButNotThePushOff()
        {
            foreach (string name in s_Names)
            {
                RaceRig rig = Rig(name);
                rig.Model.Fixed = 0.8f;
                rig.StartRun();
                rig.Put(1.0f);
                rig.Frame();
                Assert.AreEqual(3, rig.State, name);
                Assert.Greater(rig.Progress, 1.0f, name);
                rig.Frame();
                Assert.AreEqual(4, rig.State, name);
                rig.Put(1.0f);
                rig.Frame();
                Assert.AreEqual(5, rig.State, name);
            }
        }

        // The countdown runs 3 s in its own state; a swipe there does nothing, the one in the wait
        // starts the push-off. The laps count down in state 2 and wait in 1.
        [Test]
        public void OnlyASwipeInTheWaitStartsTheRun()
        {
            foreach (string name in s_Names)
            {
                RaceRig rig = Rig(name);
                List<int> entered = new List<int>();
                rig.Listen(entered.Add);
                rig.Flow.Raise(GameState.AttemptStart);
                rig.Flow.Raise(GameState.InAction);
                Assert.AreEqual(RaceController<int>.CountdownSeconds, rig.Countdown, name);
                rig.Input.Swipe();
                rig.Frame();
                rig.Input.Swipe();
                Assert.AreEqual(rig.Rules.CountdownState, rig.State, name);
                Assert.IsTrue(rig.RunUntil(rig.Rules.WaitState, 100), name);
                // The frame that takes the countdown to 0 comes before the one that ends it.
                Assert.AreEqual(3.0, rig.FramesIn[rig.Rules.CountdownState] * RaceRig.Dt, 2 * RaceRig.Dt + 1e-4, name);
                Assert.AreEqual(0.0f, rig.Countdown, name);
                Assert.AreEqual(0.0, rig.Clock, 2 * RaceRig.Dt + 1e-4, name);
                rig.Frame();
                rig.Frame();
                rig.Input.Swipe();
                Assert.AreEqual(3, rig.State, name);
                CollectionAssert.AreEqual(new[] { rig.Rules.CountdownState, rig.Rules.WaitState, 3 }, entered, name);
                Assert.Contains(RaceController<int>.StateLogPrefix + "Start", Log, name);
            }
        }

        [Test]
        public void ARepeatedStateRaisesAndSendsNothing()
        {
            foreach (string name in s_Names)
            {
                RaceRig rig = Rig(name, GameModeEnum.TwoDevices);
                int raised = 0;
                rig.Listen(state => ++raised);
                rig.SetState(4);
                rig.SetState(4);
                Assert.AreEqual(1, raised, name);
                Assert.AreEqual(1, rig.Relayed, name);
            }
        }

        // A listener subscribed before the controller started (the flow, say) reads the new finish
        // time on the run-out, as one subscribed after does.
        [Test]
        public void EveryListenerOfTheRunOutReadsTheNewFinishTime()
        {
            foreach (string name in s_Names)
            {
                GameSession.Instance.GameMode = GameModeEnum.SinglePlayer;
                RaceRig rig = RaceRig.Make(name);
                m_Rigs.Add(rig);
                List<float> read = new List<float>();
                rig.Listen(state => {
                    if (state == 5)
                        read.Add(rig.Result);
                });
                rig.Begin();
                rig.Listen(state => {
                    if (state == 5)
                        read.Add(rig.Result);
                });
                rig.Model.Fixed = 0.8f;
                rig.StartRun();
                Assert.IsTrue(rig.RunUntil(5), name);
                Assert.AreEqual(2, read.Count, name);
                Assert.Greater(read[0], 1.0f, name);
                Assert.AreEqual(rig.Clock, read[0], name);
                Assert.AreEqual(read[0], read[1], name);
            }
        }

        // Over two devices the halt ends in the beaten reaction only when the peer's time is in
        // and lower than this run's.
        [Test]
        public void TheReactionFollowsThePeersTime()
        {
            object[][] cases = {
                new object[] { "HundredMetres", 0.0f, 7 }, new object[] { "HundredMetres", 1.0f, 7 },
                new object[] { "HundredMetres", -0.5f, 8 }, new object[] { "Hurdles", -0.5f, 8 },
                new object[] { "FourHundred", 0.0f, 7 },
                new object[] { "FourHundred", -0.5f, 8 },
            };
            ForEachCase(cases, c => {
                RaceRig rig = Rig((string)c[0], GameModeEnum.TwoDevices);
                rig.Model.Fixed = 0.8f;
                rig.StartRun();
                Assert.IsTrue(rig.RunUntil(6));
                float other = (float)c[1];
                rig.SetOtherResult(other == 1.0f ? rig.Result : other == 0.0f ? 0.0f : rig.Result + other);
                rig.RunUntil(7, 200);
                rig.RunUntil(8, 1);
                Assert.AreEqual((int)c[2], rig.State);
                Assert.Greater(rig.Snapshots, 100);
            });
        }

        [Test]
        public void WithoutMessagesTheCountdownOfTheDeviceWithoutTheTurnStays()
        {
            foreach (string name in s_Names)
            {
                RaceRig rig = Rig(name, GameModeEnum.TwoDevices, false);
                rig.Flow.Raise(GameState.AttemptStart);
                rig.Flow.Raise(GameState.InAction);
                for (int i = 0; i < 200; ++i)
                    rig.Frame();
                Assert.AreEqual(rig.Rules.CountdownState, rig.State, name);
                Assert.AreEqual(RaceController<int>.CountdownSeconds, rig.Countdown, name);
                Assert.AreEqual(RaceController<int>.ClockAtStart, rig.Clock, name);
            }
        }

        [Test]
        public void AJumpStartsOneStrideOnlyBeforeTheLastHurdle()
        {
            var rig = Hurdles();
            rig.Model.Fixed = 0.8f;
            rig.StartRun();
            Assert.IsTrue(rig.RunUntil(4));
            rig.Put(0.9f);
            rig.Controller.Jump();
            Assert.AreEqual(0, rig.Controller.GetStride());
            Assert.AreEqual(0, ((HurdlesAudioDouble)rig.Audio).Voices);

            rig.Put(0.1f);
            rig.Frame();
            rig.Put(0.899f);
            rig.Controller.Jump();
            rig.Frame();
            rig.Put(0.5f);
            rig.Controller.Jump();
            Assert.AreEqual(1, rig.Controller.GetStride());
            Assert.AreEqual(2, ((HurdlesAudioDouble)rig.Audio).Voices);
            CollectionAssert.AreEqual(new[] { "1" }, rig.Animation.Switches);
            rig.Put(0.1f);
            int frames = 1;
            while (rig.Controller.GetStride() == 1 && frames < 100)
            {
                rig.Frame();
                ++frames;
            }
            Assert.AreEqual(0.625, frames * RaceRig.Dt, RaceRig.Dt + 1e-4);
            CollectionAssert.AreEqual(new[] { "1", "0" }, rig.Animation.Switches);
        }

        [Test]
        public void AKnockCostsRatingInAnyState()
        {
            var rig = Hurdles();
            rig.Model.Reset();
            rig.Model.Rating = 0.7f;
            rig.Controller.HitHurdle(0.5f);
            Assert.AreEqual(RunningPerformanceModel.MinRating, rig.Model.Rating);
            Assert.AreEqual(1, ((HurdlesAudioDouble)rig.Audio).Knocks);
            Assert.Contains(HurdlesEvent.HurdlesController.KnockLogPrefix + "0.500", Log);
        }

        [Test]
        public void TheHelpPanelIsAskedForAndClearedInDifferentFrames()
        {
            var rig = Hurdles();
            PanelsDouble panels = new PanelsDouble();
            rig.Controller.ResultsOverlay = panels;
            rig.Model.Fixed = 0.8f;
            rig.StartRun();
            Assert.IsTrue(rig.RunUntil(4));
            rig.Frame();
            CollectionAssert.IsEmpty(panels.Asked);
            rig.Put(0.3f);
            rig.Frame();
            CollectionAssert.AreEqual(new[] { 4 }, panels.Asked);
            rig.Frame();
            CollectionAssert.AreEqual(new[] { 4, 0 }, panels.Asked);
            rig.Frame();
            CollectionAssert.AreEqual(new[] { 4, 0 }, panels.Asked);
        }

        // A stride still running at the finish stays out of the next race: its athlete runs its
        // cycle from the first race frame.
        [Test]
        public void AStrideRunningAtTheFinishIsGoneInTheNextRace()
        {
            var rig = Hurdles();
            rig.Model.Fixed = 0.24f;
            rig.StartRun();
            Assert.IsTrue(rig.RunUntil(4));
            rig.Put(0.5f);
            rig.Controller.Jump();
            rig.Put(0.99f);
            Assert.IsTrue(rig.RunUntil(5));
            Assert.AreEqual(1, rig.Controller.GetStride());
            Assert.IsTrue(rig.RunUntil(7));

            rig.StartRun();
            Assert.IsTrue(rig.RunUntil(4));
            rig.Frame();
            float before = rig.Progress;
            rig.Frame();
            Assert.AreEqual(0, rig.Controller.GetStride());
            Assert.AreEqual(HurdlesEvent.PlayerStateEnum.Race, rig.Animation.LastState);
            Assert.AreEqual(before * 12.0f, rig.Animation.LastPhase, 1e-5f);
            CollectionAssert.IsEmpty(rig.Animation.Switches);
        }

        [Test]
        public void TheRunOutStartsAtItsPathsStartInTheFirstPose()
        {
            var rig = Hurdles();
            rig.Model.Fixed = 0.8f;
            rig.StartRun();
            Assert.IsTrue(rig.RunUntil(5));
            Assert.AreEqual(100.0f, rig.Transform.position.x);
            Assert.AreEqual(HurdlesEvent.PlayerStateEnum.RunOut, rig.Animation.LastState);
            Assert.AreEqual(0.0f, rig.Animation.LastPhase);
        }

        // Round a circular path the athlete's marker keeps pointing along the path; over two
        // devices the one without the turn starts 2 units aside and runs 2 units further out.
        [Test]
        public void TheLapsFollowTheCurveAndTheOuterLane()
        {
            foreach (string name in new[] { "FourHundred", "FifteenHundred" })
            {
                foreach (bool localTurn in new[] { true, false })
                {
                    GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
                    RaceRig rig = RaceRig.Make(name);
                    m_Rigs.Add(rig);
                    rig.PathRadius = 20.0f;
                    rig.Transform.position = new Vector3(20.0f, 0.0f, 0.0f);
                    rig.Flow.LocalTurn = localTurn;
                    rig.Begin();
                    Assert.AreEqual(localTurn ? 20.0f : 22.0f, rig.Transform.position.x, name);
                    rig.Model.Fixed = 1.0f;
                    rig.Flow.Raise(GameState.AttemptStart);
                    Assert.IsTrue(Quaternion.Euler(0.0f, 180.0f, 0.0f) == rig.SpawnRotation, name);
                    rig.Flow.Raise(GameState.InAction);
                    rig.RunUntil(rig.Rules.WaitState, 100);
                    if (!localTurn)
                    {
                        // The peer's messages move this device's countdown and clock.
                        rig.SetState(rig.Rules.WaitState);
                    }
                    rig.Input.Swipe();
                    Assert.IsTrue(rig.RunUntil(4), name);
                    for (int i = 0; i < 300 && rig.State == 4; ++i)
                    {
                        rig.Frame();
                        Vector3 position = rig.Transform.position;
                        Assert.AreEqual(localTurn ? 20.0f : 22.0f, new Vector3(position.x, 0.0f, position.z).Length, 1e-3,
                                        name);
                        // The tangent of the circle at the athlete's point, in the running direction.
                        Vector3 tangent = new Vector3(-position.z, 0.0f, position.x);
                        Assert.Less(Vector3.Angle(rig.Marker.up, tangent), 5.0f, name + " frame " + i);
                    }
                }
            }
        }
    }
}
