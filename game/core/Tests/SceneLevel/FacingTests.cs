// Facing a target over real transforms: only the turn about the vertical axis, whatever the
// target's height, and the object stays where it is.
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace GameCoreSceneTests
{
    [TestFixture]
    public class FacingTests
    {
        [Test]
        public void ATargetAtAnotherHeightTurnsTheObjectAsOneAtTheSameHeight()
        {
            GameObject watcher = new GameObject("Watcher");
            GameObject target = new GameObject("Target");
            try
            {
                FaceTargetXZ facing = (FaceTargetXZ)watcher.AddComponent(typeof(FaceTargetXZ));
                facing.Target = target.transform;
                watcher.transform.position = new Vector3(1, 2, 3);

                target.transform.position = new Vector3(4, 2, 7);
                facing.Update();
                Vector3 level = watcher.transform.forward;
                target.transform.position = new Vector3(4, 50, 7);
                facing.Update();
                Vector3 high = watcher.transform.forward;

                Assert.AreEqual(0.6f, level.x, 1e-5);
                Assert.AreEqual(0f, level.y, 1e-5);
                Assert.AreEqual(0.8f, level.z, 1e-5);
                Assert.AreEqual(level.x, high.x, 1e-5);
                Assert.AreEqual(level.y, high.y, 1e-5);
                Assert.AreEqual(level.z, high.z, 1e-5);
                Assert.AreEqual(new Vector3(1, 2, 3), watcher.transform.position);
            }
            finally
            {
                Object.DestroyImmediate(watcher);
                Object.DestroyImmediate(target);
            }
        }
    }
}
