// The running athletes' animation on engine objects, its waits on the test clock: the cycles'
// phase, the set sequence (local slowed and stretched, remote as it is, frozen by a pause), the
// countdown clip by discipline, the run-on cross-fade over five frames, the reaction's advance,
// the states without a running cycle, and a missing clip named in the log.
using System;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace RunningPresentationTests
{
    [TestFixture]
    public class AnimationTests : GameCoreFixture
    {
        FlowDouble m_Flow;
        GameObject m_Athlete;

        [SetUp]
        public void MakeFlow()
        {
            m_Flow = new FlowDouble();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
        }

        [TearDown]
        public void DestroyAthlete()
        {
            if (m_Athlete != null)
                Object.DestroyImmediate(m_Athlete);
            m_Athlete = null;
        }

        static AnimationClip Clip(float length)
        {
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.FromLine(0, 0, length, 1));
            return clip;
        }

        // An athlete with every runner clip (the set movement 2 s, the reactions 1.5 s) but those left out.
        T MakeAthlete<T>(object controller, bool remote, params string[] without) where T : Component
        {
            if (controller != null)
                Scene.Add(controller, DisciplineSceneTags.Controller);
            m_Athlete = new GameObject("PlayerOne");
            Animation animation = (Animation)m_Athlete.AddComponent(typeof(Animation));
            foreach (string name in ContentNames.RunnerClips)
            {
                if (Array.IndexOf(without, name) < 0)
                    animation.AddClip(Clip(name == ContentNames.SetClip ? 2.0f : 1.5f), name);
            }
            foreach (string name in ContentNames.HurdlesClips)
                animation.AddClip(Clip(1.0f), name);
            animation.AddClip(Clip(1.0f), AthleteLoader.DefaultClip);
            T added = (T)m_Athlete.AddComponent(typeof(T));
            IRunningAthleteAnimation running = (IRunningAthleteAnimation)added;
            running.IsRemote = remote;
            running.Initialise();
            return added;
        }

        [Test]
        public void SetPhaseKeepsTheRemainderAndItsSign()
        {
            var controller = new HundredMetresStandIn();
            var athlete = MakeAthlete<HundredMetresEvent.HundredMetresAthleteAnimation>(controller, false);
            athlete.SetPhase(HundredMetresEvent.PlayerStateEnum.Race, 2.25f);
            Assert.AreEqual(0.25f, athlete.run.normalizedTime, 1e-5f);
            athlete.SetPhase(HundredMetresEvent.PlayerStateEnum.Race, -0.25f);
            Assert.AreEqual(-0.25f, athlete.run.normalizedTime, 1e-5f);
        }

        [Test]
        public void TheSetMovementHoldsAfterItsStretchedLengthLocallyAndItsLengthRemotely()
        {
            ForEachCase(new object[][] {
                new object[] { false, 0.75f, 2.66 },
                new object[] { true, 1.0f, 2.0 },
            }, c => {
                var athlete = MakeAthlete<HundredMetresEvent.HundredMetresAthleteAnimation>(new HundredMetresStandIn(),
                                                                                            (bool)c[0]);
                m_Flow.Enter(GameState.GetReady);
                Assert.AreEqual((float)c[1], athlete.setMovement.speed, 1e-6f, "set movement speed");
                Clock.Frame((double)c[2] - 0.01);
                Assert.IsFalse(athlete.SetSequenceDone, "still in the set movement");
                Clock.Frame(0.02);
                Assert.IsTrue(athlete.SetSequenceDone, "holding");
                Assert.AreEqual(WrapMode.Loop, athlete.setHold.wrapMode);
                Assert.AreSame(athlete.setHold.clip, athlete.animation.clip, "the hold is the default clip");
            });
        }

        [Test]
        public void APauseInTheSetPositionFreezesTheSetMovement()
        {
            var athlete = MakeAthlete<HundredMetresEvent.HundredMetresAthleteAnimation>(new HundredMetresStandIn(), false);
            m_Flow.Enter(GameState.GetReady);
            athlete.SetPaused(true);
            Assert.AreEqual(0.0f, athlete.setMovement.speed);
            athlete.SetPaused(false);
            Assert.AreEqual(1.0f, athlete.setMovement.speed);
        }

        [Test]
        public void TheCountdownClipPlaysOnTheDisciplinesCountdownState()
        {
            var sprint = new HundredMetresStandIn();
            var athlete = MakeAthlete<HundredMetresEvent.HundredMetresAthleteAnimation>(sprint, false);
            sprint.Raise(2);
            Assert.AreNotSame(athlete.countdown.clip, athlete.animation.clip, "100 m: not on 2");
            sprint.Raise(1);
            Assert.AreSame(athlete.countdown.clip, athlete.animation.clip, "100 m: on 1");
            DestroyAthlete();

            var laps = new FifteenHundredStandIn();
            var lapAthlete = MakeAthlete<FifteenHundredEvent.FifteenHundredAthleteAnimation>(laps, false);
            laps.Raise(1);
            Assert.AreNotSame(lapAthlete.countdown.clip, lapAthlete.animation.clip, "1500 m: not on 1");
            laps.Raise(2);
            Assert.AreSame(lapAthlete.countdown.clip, lapAthlete.animation.clip, "1500 m: on 2");
        }

        [Test]
        public void TheRunOnCrossFadesOverFiveFramesWhileTheHurdlesSwitchAtOnce()
        {
            var sprint = new HundredMetresStandIn();
            var athlete = MakeAthlete<HundredMetresEvent.HundredMetresAthleteAnimation>(sprint, false);
            sprint.Raise(3);
            sprint.Raise(4);
            Assert.AreEqual(1.0f, athlete.run.weight);
            sprint.Raise(5);
            Assert.AreEqual(AnimationBlendMode.Blend, athlete.runOn.blendMode);
            Assert.AreEqual(0.0f, athlete.runOn.speed);
            for (int frame = 1; frame <= 4; ++frame)
            {
                Clock.Frame(FrameSeconds);
                Assert.AreEqual(0.2f * frame, athlete.runOn.weight, 1e-5f, "frame " + frame);
            }
            Clock.Frame(FrameSeconds);
            Assert.AreEqual(1.0f, athlete.runOn.weight);
            Assert.AreEqual(0.0f, athlete.run.weight);
            Assert.IsFalse(athlete.run.enabled);
            DestroyAthlete();

            var hurdles = new HurdlesStandIn();
            var hurdler = MakeAthlete<HurdlesEvent.HurdlesAthleteAnimation>(hurdles, false);
            hurdles.Raise(4);
            hurdles.Raise(5);
            Assert.AreEqual(1.0f, hurdler.runOn.weight, "hurdles: no cross-fade");
            Assert.IsFalse(hurdler.run.enabled);
        }

        [Test]
        public void ASharedDeviceReactionAdvancesTheGameAfterItsClip()
        {
            GameSession.Instance.GameMode = GameModeEnum.SharedDevice;
            var sprint = new HundredMetresStandIn();
            MakeAthlete<HundredMetresEvent.HundredMetresAthleteAnimation>(sprint, false);
            sprint.Raise(7);
            Clock.Frame(1.4);
            Assert.AreEqual(0, m_Flow.Count("AdvanceGameState"), "during the reaction");
            Clock.Frame(0.2);
            Assert.AreEqual(1, m_Flow.Count("AdvanceGameState"));
        }

        [Test]
        public void OnlyTheFourRunningStatesAndTwoStridesHaveACycle()
        {
            var hurdles = new HurdlesStandIn();
            var hurdler = MakeAthlete<HurdlesEvent.HurdlesAthleteAnimation>(hurdles, false);
            Assert.AreSame(hurdler.run, hurdler.StateForAthleteState(HurdlesEvent.PlayerStateEnum.Race));
            hurdles.Stride = 1;
            Assert.AreSame(hurdler.stride, hurdler.StateForAthleteState(HurdlesEvent.PlayerStateEnum.Race));
            hurdles.Stride = 2;
            Assert.Throws<NotSupportedException>(() => hurdler.StateForAthleteState(HurdlesEvent.PlayerStateEnum.Race));
            foreach (var state in new[] { HurdlesEvent.PlayerStateEnum.Ready, HurdlesEvent.PlayerStateEnum.Finished })
                Assert.Throws<NotSupportedException>(() => hurdler.StateForAthleteState(state), state.ToString());
            Assert.AreSame(hurdler.finish, hurdler.StateForAthleteState(HurdlesEvent.PlayerStateEnum.Halt));
        }

        [Test]
        public void AMissingClipIsNamedOnceAndItsStateChangesNothing()
        {
            var sprint = new HundredMetresStandIn();
            var athlete = MakeAthlete<HundredMetresEvent.HundredMetresAthleteAnimation>(sprint, false, "RN_Finish");
            Assert.AreEqual(1, Log.FindAll(l => l.Contains("finish clip")).Count, string.Join("\n", Log.ToArray()));
            Assert.IsNull(athlete.finish);
            sprint.Raise(6);
        }

        [Test]
        public void TheSpawnedRelayOnTheMarkerIsTheCameraTargetNotALegsRelay()
        {
            m_Athlete = new GameObject("PlayerOne");
            GameObject leg = new GameObject(ContentNames.AthleteCollider);
            leg.transform.parent = m_Athlete.transform;
            NameMessageRelay legRelay = (NameMessageRelay)leg.AddComponent(typeof(NameMessageRelay));
            GameObject marker = new GameObject(ContentNames.CameraTarget);
            marker.transform.parent = m_Athlete.transform;
            NameMessageRelay target = legRelay;
            AthleteSpawner.AddCameraTarget(m_Athlete, ref target);
            Assert.AreSame(marker, target.gameObject);

            GameObject bare = new GameObject("Bare");
            AthleteSpawner.AddCameraTarget(bare, ref target);
            Assert.AreSame(marker, target.gameObject, "without a marker the target stays");
            Object.DestroyImmediate(bare);
        }
    }
}
