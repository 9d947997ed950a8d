// The cameras' damped follow: the place behind the target eases its yaw and height by each
// damping over the frame (fully at a factor of one), takes the short way round, and keeps the
// distance behind the new yaw.
using System;
using NUnit.Framework;
using OrvikEngine;

namespace GameCoreTests
{
    [TestFixture]
    public class FollowCameraTests
    {
        static readonly float kHalf = (float)Math.Sqrt(0.5);

        [Test]
        public void PlaceBehindTheTargetEasesYawAndHeightByTheirDampings()
        {
            // target, target yaw, camera, camera yaw, distance, height, height damping, rotation
            // damping, dt, expected place
            var cases = new[]
            {
                // Both factors one: at the target's yaw and its height plus the follow height.
                new object[] { new Vector3(10, 1, 5), 90f, new Vector3(0, 0, 0), 0f, 2f, 3f, 2f, 2f, 0.5f,
                               new Vector3(8, 4, 5), "snapped" },
                // Both factors a half: halfway round and halfway up.
                new object[] { Vector3.Zero, 90f, new Vector3(0, 0, 0), 0f, 2f, 4f, 2f, 2f, 0.25f,
                               new Vector3(-2 * kHalf, 2, -2 * kHalf), "halfway" },
                // The dampings are not swapped: the yaw snaps while the height moves a quarter.
                new object[] { Vector3.Zero, 90f, new Vector3(0, 0, 0), 0f, 1f, 4f, 1f, 4f, 0.25f,
                               new Vector3(-1, 1, 0), "each by its own" },
                // From 350 degrees toward 10 the halfway yaw is 0, not 180.
                new object[] { Vector3.Zero, 10f, new Vector3(0, 0, 0), 350f, 3f, 0f, 2f, 2f, 0.25f,
                               new Vector3(0, 0, -3), "short way round" },
            };
            foreach (object[] c in cases)
            {
                Vector3 place = FollowCamera.Behind((Vector3)c[0], (float)c[1], (Vector3)c[2], (float)c[3], (float)c[4],
                                                   (float)c[5], (float)c[6], (float)c[7], (float)c[8]);
                Vector3 expected = (Vector3)c[9];
                Assert.AreEqual(expected.x, place.x, 1e-4, (string)c[10] + " x");
                Assert.AreEqual(expected.y, place.y, 1e-4, (string)c[10] + " y");
                Assert.AreEqual(expected.z, place.z, 1e-4, (string)c[10] + " z");
            }
        }
    }
}
