// The released javelin on engine objects: its pitch taken one physics step after the release, its
// nose along the path, one landing below 0.1 m after which it stays stuck (a resume that asks
// for a dynamic body leaves it kinematic), a release without rise, and a tossed javelin stopped
// by nothing but the ground height.
using GameCoreTests;
using JavelinEvent;
using NUnit.Framework;
using OrvikEngine;

namespace ThrowingEventTests
{
    [TestFixture]
    public class JavelinBodyTests : GameCoreFixture
    {
        GameObject m_Object;
        JavelinBody m_Body;
        Rigidbody m_Rigidbody;
        int m_Landings;

        [SetUp]
        public void MakeJavelin()
        {
            m_Object = new GameObject("TestJavelin");
            m_Rigidbody = (Rigidbody)m_Object.AddComponent(typeof(Rigidbody));
            m_Rigidbody.isKinematic = true;
            m_Body = (JavelinBody)m_Object.AddComponent(typeof(JavelinBody));
            m_Landings = 0;
            m_Body.Landed += () => ++m_Landings;
        }

        [TearDown]
        public void DropJavelin()
        {
            if (m_Object)
                Object.DestroyImmediate(m_Object);
        }

        // Released at 30 degrees above the horizontal, rising at 10 m/s after the first step.
        void Release()
        {
            m_Body.Position = new Vector3(0.0f, 2.0f, 0.0f);
            m_Body.Rotation = Quaternion.Euler(30.0f, 0.0f, 0.0f);
            m_Body.Kinematic = false;
            m_Body.StartFlight();
            m_Body.Step(0.0f);
        }

        [Test]
        public void TheNoseFollowsThePathAndTheJavelinSticksOnce()
        {
            m_Body.Step(10.0f);
            Assert.IsFalse(m_Body.Flying);
            Release();
            m_Body.Step(10.0f);
            Assert.AreEqual(30.0f, m_Body.Rotation.EulerAngles.x, 1e-2f);
            Assert.AreEqual(0, Log.Count);
            m_Body.Step(0.0f);
            Assert.AreEqual(90.0f, m_Body.Rotation.EulerAngles.x, 1e-1f);
            m_Body.Position = new Vector3(0.0f, 0.1f, 60.0f);
            m_Body.Step(-5.0f);
            Assert.AreEqual(0, m_Landings, "0.1 m is still above the ground");
            m_Body.Position = new Vector3(0.0f, 0.05f, 61.0f);
            m_Body.Step(-10.0f);
            m_Body.Step(-10.0f);
            Assert.AreEqual(1, m_Landings);
            Assert.IsTrue(m_Body.IsLanded);
            Assert.IsTrue(m_Rigidbody.isKinematic);
            m_Body.Kinematic = false;
            Assert.IsTrue(m_Rigidbody.isKinematic, "a landed javelin stays where it stuck");
        }

        [Test]
        public void AReleaseWithoutRiseWarnsAndStillFlies()
        {
            m_Body.Position = new Vector3(0.0f, 2.0f, 0.0f);
            m_Body.Rotation = Quaternion.Euler(20.0f, 0.0f, 0.0f);
            m_Body.Kinematic = false;
            m_Body.StartFlight();
            m_Body.Step(0.0f);
            m_Body.Step(0.0f);
            Assert.AreEqual(1, Log.Count);
            Assert.AreEqual(90.0f, m_Body.Rotation.EulerAngles.x, 1e-1f);
            // The tiny rise stands for the release's.
            m_Body.Step(0.001f);
            Assert.AreEqual(20.0f, m_Body.Rotation.EulerAngles.x, 1e-2f);
        }

        [Test]
        public void ATossedJavelinSticksWithItsPoseWhereItComesDown()
        {
            m_Body.Rotation = Quaternion.Euler(10.0f, 0.0f, 0.0f);
            m_Body.Kinematic = false;
            m_Body.Position = new Vector3(0.0f, 5.0f, 0.0f);
            m_Body.Step(-3.0f);
            Assert.AreEqual(0, m_Landings);
            m_Body.Position = new Vector3(0.0f, 0.05f, 0.0f);
            m_Body.Step(-20.0f);
            Assert.AreEqual(1, m_Landings);
            Assert.IsTrue(m_Rigidbody.isKinematic, "the ground does not stop its trigger");
            Assert.AreEqual(10.0f, m_Body.Rotation.EulerAngles.x, 1e-2f);
        }

        [Test]
        public void AKinematicJavelinDoesNotLand()
        {
            Release();
            m_Body.Step(10.0f);
            m_Body.Kinematic = true;
            m_Body.Position = new Vector3(0.0f, 0.0f, 10.0f);
            m_Body.Step(-10.0f);
            Assert.AreEqual(0, m_Landings);
        }
    }
}
