// The trajectory: the race state runs on the race path, the run-out state on the run-out path,
// and no other state has a path.
using System;
using NUnit.Framework;
using OrvikEngine;
using HundredMetresEvent;

namespace RunningEventTests
{
    [TestFixture]
    public class TrajectoryTests : RunningFixture
    {
        HundredMetresTrajectory trajectory;
        HundredMetresRoles race;
        HundredMetresRoles runOut;

        [SetUp]
        public void MakeTrajectory()
        {
            trajectory = (HundredMetresTrajectory)Make("Trajectory").AddComponent(typeof(HundredMetresTrajectory));
            race = new HundredMetresRoles { PathOffset = 1.0f };
            runOut = new HundredMetresRoles { PathOffset = 2.0f };
            trajectory.racePath = race;
            trajectory.runOutPath = runOut;
        }

        [Test]
        public void TheRaceAndTheRunOutEachUseTheirOwnPath()
        {
            Vector3 onRace = trajectory.PositionAt(0.25f, PlayerStateEnum.Race);
            Assert.AreEqual(0.25f, onRace.x);
            Assert.AreEqual(1.0f, onRace.z);
            Assert.AreEqual(2.0f, trajectory.PositionAt(0.5f, PlayerStateEnum.RunOut).z);

            trajectory.PlacePath(new Vector3(3.0f, 0.0f, 0.0f), PlayerStateEnum.Race, true);
            trajectory.PlacePath(new Vector3(4.0f, 0.0f, 0.0f), PlayerStateEnum.RunOut, false);
            CollectionAssert.AreEqual(new[] { "AlignFirstNodeTo 3" }, race.Calls);
            CollectionAssert.AreEqual(new[] { "SetFirstNodePosition 4" }, runOut.Calls);
        }

        [Test]
        public void AStateWithoutAPathThrows()
        {
            foreach (PlayerStateEnum state in new[] { PlayerStateEnum.Idle, PlayerStateEnum.Start, PlayerStateEnum.Halt,
                                                      PlayerStateEnum.Beaten })
            {
                Assert.Throws<ArgumentException>(() => trajectory.PositionAt(0.5f, state), state.ToString());
                Assert.Throws<ArgumentException>(() => trajectory.PlacePath(Vector3.Zero, state, true), state.ToString());
            }
        }

        [Test]
        public void StartFindsThePathsByNameAndAMissingOneStaysNull()
        {
            trajectory.Start();
            Assert.IsNull(trajectory.racePath);
            Assert.IsNull(trajectory.runOutPath);
        }
    }
}
