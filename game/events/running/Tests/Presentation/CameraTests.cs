// The running cameras: the values each game state sets per discipline, the 100 m countdown
// approach, the run's follow on the straight and round the bends, the targets taken, and a
// flythrough's pose taken at once.
using System;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace RunningPresentationTests
{
    [TestFixture]
    public class CameraTests : GameCoreFixture
    {
        static void Near(Vector3 expected, Vector3 actual, string message)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-4f, message + " x");
            Assert.AreEqual(expected.y, actual.y, 1e-4f, message + " y");
            Assert.AreEqual(expected.z, actual.z, 1e-4f, message + " z");
        }

        [Test]
        public void EachGameStateSetsTheDisciplinesValues()
        {
            // discipline, state, distance, height, follow offset, look offset, takes the target
            ForEachCase(new object[][] {
                new object[] { RunningTraits.HundredMetres, GameState.Presentation, 1.0f, 0.0f, Vector3.Zero, Vector3.Zero, false },
                new object[] { RunningTraits.HundredMetres, GameState.GetReady, 0.1f, 0.0f, Vector3.Zero, Vector3.Zero, false },
                new object[] { RunningTraits.HundredMetres, GameState.InAction, 0.01f, 2.0f, new Vector3(4, 1.5f, 1.5f), new Vector3(0, 1.5f, 1.5f), true },
                new object[] { RunningTraits.Hurdles, GameState.InAction, 0.01f, 2.0f, new Vector3(6, 3, 1.5f), new Vector3(0, 1.5f, 3), true },
                new object[] { RunningTraits.FourHundred, GameState.GetReady, 1.1f, 0.1f, Vector3.Zero, Vector3.Zero, false },
                new object[] { RunningTraits.FifteenHundred, GameState.InAction, 4.0f, 2.1f, Vector3.Zero, new Vector3(0, 1.5f, 0), true },
                new object[] { RunningTraits.FifteenHundred, GameState.AttemptOver, 0.01f, 0.0f, Vector3.Zero, Vector3.Zero, false },
            }, c => {
                RunningCameraRig rig = new RunningCameraRig((RunningTraits)c[0]);
                Assert.AreEqual((bool)c[6], rig.OnGameState((GameState)c[1]), "takes the target");
                Assert.AreEqual((float)c[2], rig.Distance, 1e-6f, "distance");
                Assert.AreEqual((float)c[3], rig.Height, 1e-6f, "height");
                Near((Vector3)c[4], rig.FollowOffset, "follow offset");
                Near((Vector3)c[5], rig.LookOffset, "look offset");
            });
        }

        [Test]
        public void TheAthleteStatesThatGiveTheCameraItsTarget()
        {
            RunningCameraRig sprint = new RunningCameraRig(RunningTraits.HundredMetres);
            RunningCameraRig hurdles = new RunningCameraRig(RunningTraits.Hurdles);
            for (int state = 0; state <= 8; ++state)
            {
                Assert.AreEqual(state == 1 || state == 3 || state == 4, sprint.TakesTargetOn(state), "100 m " + state);
                Assert.AreEqual(state == 3 || state == 4, hurdles.TakesTargetOn(state), "hurdles " + state);
            }
        }

        [Test]
        public void TheCountdownCameraClosesFiveFrameTimesOfTheWay()
        {
            RunningCameraRig rig = new RunningCameraRig(RunningTraits.HundredMetres);
            rig.OnGameState(GameState.InAction);
            Vector3 position = new Vector3(10, 5, -20);
            Vector3 target = new Vector3(1, 0.9f, 30);
            Vector3 wanted = new Vector3(1, 0, 30) + new Vector3(4, 1.5f, 1.5f);
            Vector3 lookAt;
            const float dt = 0.05f;
            Assert.IsTrue(rig.RunningFollow(1, target, ref position, out lookAt, dt));
            Near(new Vector3(10, 5, -20) + (wanted - new Vector3(10, 5, -20)) * (5 * dt), position, "a quarter of the way");
            Near(new Vector3(1, 1.5f, 31.5f), lookAt, "look");

            Assert.IsTrue(rig.RunningFollow(4, target, ref position, out lookAt, dt));
            Near(wanted, position, "placed in the race");
            Assert.IsFalse(rig.RunningFollow(7, target, ref position, out lookAt, dt), "no change after the run");
        }

        [Test]
        public void TheLapCameraKeepsItsBearingAndItsDistance()
        {
            RunningCameraRig rig = new RunningCameraRig(RunningTraits.FourHundred);
            rig.OnGameState(GameState.InAction);
            Vector3 position = new Vector3(0, 7, 10);
            Vector3 target = new Vector3(0, 1, 0);
            Vector3 lookAt;
            Assert.IsFalse(rig.RunningFollow(2, target, ref position, out lookAt, 0.05f), "the countdown keeps the camera");
            Assert.IsTrue(rig.RunningFollow(4, target, ref position, out lookAt, 0.05f));
            Vector3 bearing = new Vector3(0, 6, 10).Normalized * 4.0f;
            Near(new Vector3(bearing.x, 2.1f, bearing.z + 0), position, "distance 4 on the bearing, height 2.1");
            Near(new Vector3(0, 1.5f, 0), lookAt, "look");
        }

        [Test]
        public void AFlythroughChangeTakesItsPoseAtOnce()
        {
            GameObject camera = new GameObject("Camera");
            GameObject rig = new GameObject("Viewpoint");
            try
            {
                var running = (HundredMetresEvent.HundredMetresCamera)camera.AddComponent(
                    typeof(HundredMetresEvent.HundredMetresCamera));
                rig.transform.position = new Vector3(3, 4, 5);
                rig.transform.rotation = Quaternion.Euler(10, 20, 0);
                running.OnFlythroughChanged(rig.transform);
                Near(new Vector3(3, 4, 5), camera.transform.position, "position");
                Near(rig.transform.eulerAngles, camera.transform.eulerAngles, "rotation");
                Assert.AreSame(rig.transform, running.target);
                running.OnFlythroughChanged(null);
                Assert.AreSame(rig.transform, running.target, "no flythrough changes nothing");
            }
            finally
            {
                Object.DestroyImmediate(camera);
                Object.DestroyImmediate(rig);
            }
        }
    }
}
