// The other device's athlete shown by the athlete set-up each race frame: the cycle of its state
// at the phase the table gives (the start and the halt by progress, the race cycle twelve times
// over the path, the hurdles by the peer's stride), nothing past the end of a path.
using System;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace RunningPresentationTests
{
    [TestFixture]
    public class RemotePhaseTests : GameCoreFixture
    {
        class Line : HundredMetresEvent.IHundredMetresTrajectory, HurdlesEvent.IHurdlesTrajectory
        {
            public Vector3 PositionAt(float progress, HundredMetresEvent.PlayerStateEnum state) { return new Vector3(progress, 0, 0); }
            public Vector3 PositionAt(float progress, HurdlesEvent.PlayerStateEnum state) { return new Vector3(progress, 0, 0); }
            public void Reset() { }
            public void PlacePath(Vector3 point, HundredMetresEvent.PlayerStateEnum state, bool align) { }
            public void PlacePath(Vector3 point, HurdlesEvent.PlayerStateEnum state, bool align) { }
        }

        FlowDouble m_Flow;
        GameObject m_Athlete, m_Holder;

        [SetUp]
        public void MakeRace()
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            m_Flow = new FlowDouble();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
        }

        [TearDown]
        public void DestroyObjects()
        {
            if (m_Athlete != null)
                Object.DestroyImmediate(m_Athlete);
            if (m_Holder != null)
                Object.DestroyImmediate(m_Holder);
        }

        static AnimationClip Clip()
        {
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.FromLine(0, 0, 1, 1));
            return clip;
        }

        // The remote athlete, with every runner clip, under a started set-up of the discipline.
        TAnimation Remote<TAnimation, TSetup>(out TSetup setup)
            where TAnimation : Component, IRunningAthleteAnimation where TSetup : Component
        {
            m_Athlete = new GameObject("Remote");
            Animation animation = (Animation)m_Athlete.AddComponent(typeof(Animation));
            foreach (string name in ContentNames.RunnerClips)
                animation.AddClip(Clip(), name);
            foreach (string name in ContentNames.HurdlesClips)
                animation.AddClip(Clip(), name);
            animation.AddClip(Clip(), AthleteLoader.DefaultClip);
            m_Holder = new GameObject("Setup");
            setup = (TSetup)m_Holder.AddComponent(typeof(TSetup));
            Scene.Add(setup, DisciplineSceneTags.AthleteSetup);
            TAnimation added = (TAnimation)m_Athlete.AddComponent(typeof(TAnimation));
            added.IsRemote = true;
            added.Initialise();
            m_Flow.Enter(GameState.InAction);
            return added;
        }

        [Test]
        public void EachStateShowsItsCycleAtTheTablesPhase()
        {
            ForEachCase(new object[][] {
                // state, progress, expected normalized time of the state's cycle (0: untouched)
                new object[] { 3, 0.4f, 0.4f }, new object[] { 4, 0.3f, 0.6f }, new object[] { 5, 0.5f, 0.5f },
                new object[] { 6, 0.7f, 0.7f }, new object[] { 4, 1.25f, 0.0f }, new object[] { 6, 1.5f, 0.0f },
            }, c => {
                HundredMetresEvent.HundredMetresAthleteSetup setup;
                var athlete = Remote<HundredMetresEvent.HundredMetresAthleteAnimation,
                                     HundredMetresEvent.HundredMetresAthleteSetup>(out setup);
                setup.Start();
                setup.trajectory = new Line();
                setup.athlete = athlete;
                var state = (HundredMetresEvent.PlayerStateEnum)(int)c[0];
                setup.remoteState = state;
                setup.remoteProgress = (float)c[1];
                setup.OnUpdate();
                Assert.AreEqual((float)c[2], athlete.StateForAthleteState(state).normalizedTime, 1e-4f);
            });
        }

        [Test]
        public void TheHurdlersRaceCycleFollowsThePeersStride()
        {
            ForEachCase(new object[][] {
                // stride, run-cycle progress, stride progress, expected run and stride times
                new object[] { 0, 0.3f, 0.9f, 0.6f, 0.0f },
                new object[] { 1, 0.3f, 0.25f, 0.0f, 0.25f },
            }, c => {
                HurdlesEvent.HurdlesAthleteSetup setup;
                var athlete = Remote<HurdlesEvent.HurdlesAthleteAnimation, HurdlesEvent.HurdlesAthleteSetup>(out setup);
                setup.Start();
                setup.trajectory = new Line();
                setup.athlete = athlete;
                setup.remoteState = HurdlesEvent.PlayerStateEnum.Race;
                setup.remoteProgress = 0.5f;
                setup.SetPeerStride((int)c[0]);
                setup.peerRunProgress = (float)c[1];
                setup.peerStridePhase = (float)c[2];
                setup.OnUpdate();
                Assert.AreEqual((float)c[3], athlete.run.normalizedTime, 1e-4f, "run cycle");
                Assert.AreEqual((float)c[4], athlete.stride.normalizedTime, 1e-4f, "hurdle stride");
            });
        }
    }
}
