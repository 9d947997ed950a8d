// The physics settings and queries as scripts see them, over the level of objects/content, whose
// settings hold a physics manager; the level has no colliders.
using NUnit.Framework;
using OrvikEngine;

namespace OrvikObjectTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class PhysicsTests
    {
        float savedSleepVelocity;
        int savedIterations;

        [SetUp]
        public void SaveSettings()
        {
            savedSleepVelocity = Physics.sleepVelocity;
            savedIterations = Physics.solverIterationCount;
            EngineLog.Take();
        }

        [TearDown]
        public void RestoreSettings()
        {
            Physics.sleepVelocity = savedSleepVelocity;
            Physics.solverIterationCount = savedIterations;
            Physics.IgnoreLayerCollision(3, 5, false);
        }

        [Test]
        public void SettingsReadBackAsSetWhateverTheKitKeeps()
        {
            Physics.sleepVelocity = 0.2f;
            Assert.AreEqual(0.2f, Physics.sleepVelocity, 1e-6f);
            Physics.bounceThreshold = 2.0f;
            Assert.AreEqual(2.0f, Physics.bounceThreshold, 1e-6f);
            Physics.penetrationPenaltyForce = 5.0f;
            Assert.AreEqual(0.0f, Physics.penetrationPenaltyForce);
            Physics.solverIterationCount = 0;
            Assert.AreEqual(1, Physics.solverIterationCount);
            Physics.solverIterationCount = 500;
            Assert.AreEqual(100, Physics.solverIterationCount);
            Physics.gravity = new Vector3(0, -3, 0);
            Assert.AreEqual(-3.0f, Physics.gravity.y);
            Physics.gravity = new Vector3(0, -9.81f, 0);
        }

        [Test]
        public void AZeroDirectionHitsNothingAndLeavesNoCollider()
        {
            RaycastHit hit;
            Assert.IsFalse(Physics.Raycast(Vector3.Zero, Vector3.Zero, out hit));
            Assert.IsNull(hit.collider);
            Assert.IsFalse(Physics.Raycast(Vector3.Zero, Vector3.Zero));
            Assert.AreEqual(0, Physics.RaycastAll(Vector3.Zero, Vector3.Zero).Length);
            Assert.AreEqual(0, Physics.CapsuleCastAll(Vector3.Zero, Vector3.Up, 1.0f, Vector3.Zero).Length);
            // A level without colliders: real directions miss too, and arrays are fresh each time.
            Assert.IsFalse(Physics.Raycast(new Vector3(0, 100, 0), new Vector3(0, -5, 0), out hit));
            Assert.IsFalse(Physics.SphereCast(new Ray(Vector3.Zero, Vector3.Forward), 1.0f));
            Assert.AreNotSame(Physics.RaycastAll(Vector3.Zero, Vector3.Up), Physics.RaycastAll(Vector3.Zero, Vector3.Up));
            Assert.AreEqual(0, Physics.OverlapSphere(Vector3.Zero, 10.0f).Length);
            Assert.IsFalse(Physics.CheckSphere(Vector3.Zero, 10.0f));
            Assert.IsFalse(Physics.CheckCapsule(Vector3.Zero, Vector3.Up, 10.0f));
        }

        [Test]
        public void BarycentricCoordinatesKeepUAndV()
        {
            RaycastHit hit = new RaycastHit();
            hit.barycentricCoordinate = new Vector3(0.25f, 0.5f, 9.0f);
            Assert.AreEqual(new Vector3(0.25f, 0.25f, 0.5f), hit.barycentricCoordinate);
            Assert.AreEqual(Vector2.Zero, hit.textureCoord);
        }

        [Test]
        public void LayerCollisionIsSymmetricAndLayersAreChecked()
        {
            Physics.IgnoreLayerCollision(3, 5);
            Assert.IsTrue(Physics.GetIgnoreLayerCollision(5, 3));
            Physics.IgnoreLayerCollision(5, 3, false);
            Assert.IsFalse(Physics.GetIgnoreLayerCollision(3, 5));
            Physics.IgnoreLayerCollision(32, 0);
            Assert.IsFalse(Physics.GetIgnoreLayerCollision(-1, 0));
            StringAssert.Contains("layer numbers must be between 0 and 32", EngineLog.Take());
        }

        [Test]
        public void IgnoreCollisionWithADestroyedColliderRaises()
        {
            Assert.Throws<System.NullReferenceException>(() => Physics.IgnoreCollision(null, null));
        }
    }
}
