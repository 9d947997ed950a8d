// The discus body on engine objects: it stops where it comes down below 0.1 m and says so once;
// a kinematic discus (in the hand, or paused) never lands.
using DiscusEvent;
using NUnit.Framework;
using OrvikEngine;

namespace ThrowingEventTests
{
    [TestFixture]
    public class DiscusBodyTests
    {
        GameObject m_Object;
        DiscusBody m_Body;
        Rigidbody m_Rigidbody;
        int m_Landings;

        [SetUp]
        public void MakeDiscus()
        {
            m_Object = new GameObject("TestDiscus");
            m_Rigidbody = (Rigidbody)m_Object.AddComponent(typeof(Rigidbody));
            m_Rigidbody.isKinematic = true;
            m_Body = (DiscusBody)m_Object.AddComponent(typeof(DiscusBody));
            m_Landings = 0;
            m_Body.Landed += () => ++m_Landings;
        }

        [TearDown]
        public void DropDiscus()
        {
            if (m_Object)
                Object.DestroyImmediate(m_Object);
        }

        [Test]
        public void ItLandsOnceBelowTheGroundHeightAndStops()
        {
            m_Object.transform.position = new Vector3(0.0f, 1.0f, 0.0f);
            m_Body.Launch(new Vector3(0.0f, 0.0f, 10.0f), new Vector3(0.0f, 0.0f, -50.0f));
            Assert.IsFalse(m_Rigidbody.isKinematic);
            m_Body.Update();
            Assert.AreEqual(0, m_Landings);
            m_Object.transform.position = new Vector3(0.0f, 0.1f, 30.0f);
            m_Body.Update();
            Assert.AreEqual(0, m_Landings, "0.1 m is still above the ground");
            m_Object.transform.position = new Vector3(0.0f, 0.09f, 31.0f);
            m_Body.Update();
            m_Body.Update();
            Assert.AreEqual(1, m_Landings);
            Assert.IsTrue(m_Body.IsLanded);
            Assert.IsTrue(m_Rigidbody.isKinematic);
        }

        [Test]
        public void AKinematicDiscusDoesNotLand()
        {
            m_Object.transform.position = new Vector3(0.0f, 0.0f, 0.0f);
            m_Body.Update();
            Assert.AreEqual(0, m_Landings);
            Assert.IsFalse(m_Body.IsLanded);
        }
    }
}
