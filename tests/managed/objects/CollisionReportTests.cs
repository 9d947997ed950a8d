// The Collision that "OnCollisionEnter" receives, from bodies stepped through the runner over the
// level of objects/content, far from the other physics tests' objects: its relative velocity is
// the other side's velocity minus the receiver's as the two met, before the step resolved the
// contact.
using System;
using Game;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikObjectTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class CollisionReportTests : LevelFixture
    {
        CollisionRecorder Ball(string name, Vector3 position, bool gravity)
        {
            GameObject gameObject = Make(name);
            gameObject.transform.position = position;
            gameObject.AddComponent<Rigidbody>().useGravity = gravity;
            gameObject.AddComponent<SphereCollider>();
            return gameObject.AddComponent<CollisionRecorder>();
        }

        static void StepUntilEntered(params CollisionRecorder[] recorders)
        {
            // Ten simulated seconds at most; the falls below take one or two.
            for (int step = 0; step < 500 && Array.Exists(recorders, r => r.entered.Count == 0); ++step)
                PhysicsSteps.Step(1);
        }

        [Test]
        public void ABallDroppedOntoTheFloorMeetsItAtItsFallingSpeed()
        {
            GameObject floor = Make("Drop Floor");
            floor.transform.position = new Vector3(4000, -0.5f, 0);
            floor.transform.localScale = new Vector3(10, 1, 10);
            floor.AddComponent<BoxCollider>();
            const float height = 2.4f; // of the ball's bottom above the floor
            CollisionRecorder ball = Ball("Dropped Ball", new Vector3(4000, 0.5f + height, 0), true);

            StepUntilEntered(ball);
            Assert.AreEqual(1, ball.entered.Count);
            // About 6.9 m/s: within what one fixed step adds or misses of the fall.
            float impact = Mathf.Sqrt(2.0f * -Physics.gravity.y * height);
            Vector3 relative = ball.entered[0].relativeVelocity;
            Assert.AreEqual(impact, relative.y, 0.5f, "relative velocity " + relative);
            Assert.AreEqual(0.0f, relative.x, 1e-3f);
            Assert.AreEqual(0.0f, relative.z, 1e-3f);
        }

        [Test]
        public void EachSideSeesTheOthersVelocityMinusItsOwn()
        {
            // A falls at 2 m/s onto B at rest, both without gravity.
            CollisionRecorder a = Ball("Falling A", new Vector3(4010, 3, 0), false);
            CollisionRecorder b = Ball("Resting B", new Vector3(4010, 0, 0), false);
            a.GetComponent<Rigidbody>().velocity = new Vector3(0, -2, 0);

            StepUntilEntered(a, b);
            Assert.AreEqual(1, a.entered.Count);
            Assert.AreEqual(1, b.entered.Count);
            Assert.AreSame(b.GetComponent<Rigidbody>(), a.entered[0].rigidbody);
            Assert.AreSame(a.GetComponent<Rigidbody>(), b.entered[0].rigidbody);
            Assert.AreEqual(new Vector3(0, 2, 0), a.entered[0].relativeVelocity);
            Assert.AreEqual(new Vector3(0, -2, 0), b.entered[0].relativeVelocity);
        }
    }
}
