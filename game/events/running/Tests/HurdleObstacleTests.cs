// The hurdle: its start pose and the way back to it, and which contacts count as a knock that
// the controller hears of.
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;
using HurdlesEvent;

namespace RunningEventTests
{
    [TestFixture]
    public class HurdleObstacleTests : RunningFixture
    {
        static readonly Vector3 kStart = new Vector3(2.0f, 0.0f, 30.0f);
        HurdleHitRecorder controller;

        [SetUp]
        public void TagController()
        {
            controller = new HurdleHitRecorder();
            Scene.Tag(DisciplineSceneTags.Controller, controller);
        }

        HurdleObstacle MakeHurdle(bool withBody)
        {
            GameObject gameObject = Make("Hurdle");
            gameObject.transform.position = kStart;
            gameObject.transform.rotation = Quaternion.Euler(0.0f, 10.0f, 0.0f);
            if (withBody)
                gameObject.AddComponent(typeof(Rigidbody));
            HurdleObstacle hurdle = (HurdleObstacle)gameObject.AddComponent(typeof(HurdleObstacle));
            hurdle.Start();
            return hurdle;
        }

        static void AssertNear(Vector3 expected, Vector3 actual, string what)
        {
            Assert.Less(Vector3.Distance(expected, actual), 1e-4f, what + ": expected " + expected + ", got " + actual);
        }

        [Test]
        public void StartKeepsThePoseAndFindsTheController()
        {
            HurdleObstacle hurdle = MakeHurdle(true);
            AssertNear(kStart, hurdle.StartPosition, "position");
            Assert.IsTrue(hurdle.StartRotation == Quaternion.Euler(0.0f, 10.0f, 0.0f));
            Assert.AreSame(controller, hurdle.controller);
            CollectionAssert.IsEmpty(Log);
        }

        [Test]
        public void AKnockedHurdleGoesBackToItsStartPose()
        {
            CheckReset(true);
            Log.Clear();
            CheckReset(false);
        }

        void CheckReset(bool withBody)
        {
            HurdleObstacle hurdle = MakeHurdle(withBody);
            Transform transform = hurdle.transform;
            transform.position = kStart + new Vector3(0.5f, -0.3f, 1.0f);
            transform.rotation = Quaternion.Euler(80.0f, 0.0f, 20.0f);

            hurdle.ResetPose();
            AssertNear(kStart, transform.position, "position");
            Assert.IsTrue(transform.rotation == Quaternion.Euler(0.0f, 10.0f, 0.0f), "rotation " + transform.rotation);
            if (withBody)
            {
                Assert.IsFalse(((Rigidbody)hurdle.GetComponent(typeof(Rigidbody))).isKinematic);
                CollectionAssert.IsEmpty(Log);
            }
            else
            {
                CollectionAssert.AreEqual(new[] { HurdleObstacle.NoBodyMessage + "Hurdle" }, Log);
            }

            // A pose set from outside is the one the next reset goes back to.
            hurdle.StartPosition = kStart + new Vector3(0.0f, 0.0f, 10.0f);
            hurdle.StartRotation = Quaternion.Identity;
            hurdle.ResetPose();
            AssertNear(kStart + new Vector3(0.0f, 0.0f, 10.0f), transform.position, "set position");
            Assert.IsTrue(transform.rotation == Quaternion.Identity, "set rotation");
        }

        // Only the athlete's collider knocks, and only faster than 0.1: collider name, relative
        // velocity, the speed reported (0: none).
        static readonly object[][] kContacts =
        {
            new object[] { "AthleteCollider", new Vector3(0.1f, 0.0f, 0.0f), 0.0f },
            new object[] { "AthleteCollider", new Vector3(0.11f, 0.0f, 0.0f), 0.11f },
            new object[] { "Bip01 AthleteCollider Left", new Vector3(0.0f, 0.3f, 0.4f), 0.5f },
            new object[] { "AthleteCollider", new Vector3(0.0f, -0.06f, 0.08f), 0.0f },
            new object[] { "Track", new Vector3(3.0f, 0.0f, 4.0f), 0.0f },
            new object[] { "athletecollider", new Vector3(3.0f, 0.0f, 4.0f), 0.0f },
            new object[] { null, new Vector3(3.0f, 0.0f, 4.0f), 0.0f },
        };

        [Test]
        public void OnlyTheAthletesFastContactsAreReported()
        {
            HurdleObstacle hurdle = MakeHurdle(true);
            foreach (object[] contact in kContacts)
            {
                string what = (contact[0] ?? "null") + " at " + contact[1];
                controller.Hits.Clear();
                hurdle.ReportContact((string)contact[0], (Vector3)contact[1]);
                float reported = (float)contact[2];
                if (reported == 0.0f)
                {
                    CollectionAssert.IsEmpty(controller.Hits, what);
                }
                else
                {
                    Assert.AreEqual(1, controller.Hits.Count, what);
                    Assert.AreEqual(reported, controller.Hits[0], 1e-5f, what);
                }
            }
        }

        [Test]
        public void WithoutAControllerAKnockIsLoggedAndLost()
        {
            // The tagged object holds a controller of another discipline.
            Scene.Tag(DisciplineSceneTags.Controller, new HundredMetresRoles());
            HurdleObstacle hurdle = MakeHurdle(true);
            Assert.IsNull(hurdle.controller);
            hurdle.ReportContact(HurdleObstacle.AthleteColliderName, new Vector3(0.0f, 0.0f, 2.0f));
            CollectionAssert.AreEqual(new[] { HurdleObstacle.NoControllerMessage, HurdleObstacle.NoControllerMessage },
                                      Log);

            // A collision without a collider (nothing the engine would send) is ignored.
            hurdle.OnCollisionEnter(new Collision());
            hurdle.OnCollisionEnter(null);
        }
    }
}
