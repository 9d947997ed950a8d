// The other device's athlete over two devices: its progress taken from the interpolated peer
// snapshots each race frame, and on the laps its turn along the bend.
using System;
using Common.InGame;
using FourHundredEvent;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;

namespace RunningEventTests
{
    [TestFixture]
    public class RemoteAthleteTests : RunningFixture
    {
        // A circle of radius 10 about the origin, one turn over the path.
        class CircleTrajectory : IFourHundredTrajectory
        {
            public Vector3 PositionAt(float progress, PlayerStateEnum state)
            {
                double angle = progress * 2.0 * Math.PI;
                return new Vector3((float)(10.0 * Math.Cos(angle)), 0.0f, (float)(10.0 * Math.Sin(angle)));
            }

            public void Reset() { }
            public void PlacePath(Vector3 point, PlayerStateEnum state, bool align) { }
        }

        FlowDouble flow;
        NetworkInterpolationBase interpolation;
        TestNetworkClock clock;

        [SetUp]
        public void SetUpTwoDevices()
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            flow = new FlowDouble { State = GameState.InAction };
            Scene.Tag(SceneLocator.FlowTag, flow);
            interpolation = (NetworkInterpolationBase)Make("Interpolation").AddComponent(typeof(NetworkInterpolationBase));
            Scene.Tag(SceneLocator.InterpolationTag, interpolation);
            NetworkClock.ResetForTests();
            PeerSession.Current = new PeerSessionDouble();
            clock = new TestNetworkClock();
            clock.Awake();
        }

        [TearDown]
        public void TearDownTwoDevices()
        {
            NetworkClock.ResetForTests();
            PeerSession.Current = null;
        }

        [Test]
        public void TheRemoteProgressFollowsTheInterpolationOnceAStateIsReported()
        {
            GameObject holder = Make("Setup");
            HundredMetresEvent.HundredMetresAthleteSetup setup =
                (HundredMetresEvent.HundredMetresAthleteSetup)holder.AddComponent(typeof(HundredMetresEvent.HundredMetresAthleteSetup));
            setup.Start();
            setup.trajectory = new HundredMetresRoles();
            interpolation.AddState(4, 0.2f, 0.5f, 1.0f);
            interpolation.AddState(4, 0.4f, 0.5f, 2.0f);
            clock.Now = 1.7f;

            // Nothing reported yet: the athlete waits at the start.
            setup.OnUpdate();
            Assert.AreEqual(0.0f, setup.remoteProgress);

            setup.SetRemoteState(HundredMetresEvent.PlayerStateEnum.Race);
            setup.OnUpdate();
            // 0.2 s behind the clock: half way between the two snapshots.
            Assert.AreEqual(0.3f, setup.remoteProgress, 1e-4f);
            Vector3 expected = new Vector3(0.3f, 0.0f, 4.0f) + setup.laneOffset;
            Assert.Less(Vector3.Distance(expected, holder.transform.position), 1e-4f);

            // Outside the race nothing moves.
            flow.State = GameState.AttemptOver;
            clock.Now = 2.2f;
            setup.OnUpdate();
            Assert.AreEqual(0.3f, setup.remoteProgress, 1e-4f);
        }

        [Test]
        public void OnTheLapsTheRemoteAthleteTurnsAlongTheBend()
        {
            GameObject holder = Make("Setup");
            FourHundredAthleteSetup setup = (FourHundredAthleteSetup)holder.AddComponent(typeof(FourHundredAthleteSetup));
            setup.Start();
            setup.trajectory = new CircleTrajectory();
            // The contact marker's up axis points along the athlete's forward.
            GameObject marker = Make(RunningSceneTags.ContactBone);
            marker.transform.parent = holder.transform;
            marker.transform.localRotation = Quaternion.Euler(90.0f, 0.0f, 0.0f);
            setup.contactRelay = (NameMessageRelay)marker.AddComponent(typeof(NameMessageRelay));
            setup.SetRemoteState(PlayerStateEnum.Race);
            foreach (float progress in new[] { 0.05f, 0.2f, 0.45f, 0.8f })
            {
                setup.remoteProgress = progress;
                setup.PlaceRemoteAthlete();
                Vector3 along = setup.trajectory.PositionAt(progress + 0.01f, PlayerStateEnum.Race) -
                                setup.trajectory.PositionAt(progress, PlayerStateEnum.Race);
                Assert.Less(Vector3.Angle(marker.transform.up, along), 5.0f, "at " + progress);
            }
        }
    }
}
