// The physical pieces of the stadium kit over the test level: the crossbars lie still on their
// pegs and, once they leave them, come to rest inside their fall trigger wherever they fall (the
// ground or the mat); a hurdle meets a leg at the speed it was swept with and a full-speed knock
// topples it.
using ContentTestScripts;
using HurdlesEvent;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;

namespace ContentTests
{
    [TestFixture]
    public class FacilityPhysicsTests : ContentFixture
    {
        static readonly string[] kBars = { "HighJump", "PoleVault" };

        // The pegs sit on a mount (the pole vault's stand) that moves to set the height.
        static string Holder(string facility)
        {
            return facility == "HighJump" ? "Bar/BarMount" : "Bar/BarStand";
        }

        // Runs `test` on the facility's crossbar with a recorder on it, then puts the bar back on
        // its pegs at rest, so that the tests leave the level as they found it.
        void WithCrossbar(string facility, System.Action<Rigidbody, ContactRecorder> test)
        {
            Transform crossbar = SceneChild(facility, Holder(facility) + "/Crossbar");
            Rigidbody body = crossbar.GetComponent<Rigidbody>();
            Assert.IsNotNull(body, facility + "'s crossbar has no rigid body");
            Vector3 position = crossbar.position;
            Quaternion rotation = crossbar.rotation;
            ContactRecorder recorder = Keep(crossbar.gameObject.AddComponent<ContactRecorder>());
            try
            {
                test(body, recorder);
            }
            finally
            {
                body.velocity = Vector3.Zero;
                body.angularVelocity = Vector3.Zero;
                crossbar.rotation = rotation;
                crossbar.position = position;
            }
        }

        [Test]
        public void ABarLiesTenSecondsOnItsPegsWithinAMillimetre()
        {
            foreach (string facility in kBars)
            {
                WithCrossbar(facility, (body, recorder) => {
                    Vector3 start = body.transform.position;
                    PhysicsSteps.Step(500);
                    float moved = Vector3.Distance(start, body.transform.position);
                    Assert.Less(moved, 0.001f, facility + "'s crossbar moved " + moved + " m");
                    CollectionAssert.IsEmpty(recorder.triggers, facility + "'s resting crossbar entered a trigger");
                });
            }
        }

        [Test]
        public void APushedBarFallsIntoItsTrigger()
        {
            // Off the pegs backwards (onto the ground), forwards (the mat) and along its length.
            Vector3[] pushes = { new Vector3(0, 0.3f, -1.0f), new Vector3(0, 0.3f, 1.0f), new Vector3(1.0f, 0.2f, 0) };
            foreach (string facility in kBars)
            {
                foreach (Vector3 push in pushes)
                {
                    WithCrossbar(facility, (body, recorder) => {
                        body.velocity = SceneChild(facility, Holder(facility)).rotation * push;
                        // A bar falling under the high jump's crossbar passes its fault volume on the way.
                        for (int step = 0; step < 500 && !recorder.triggers.Contains("FallTrigger"); ++step)
                            PhysicsSteps.Step(1);
                        CollectionAssert.Contains(recorder.triggers, "FallTrigger",
                                                  facility + "'s crossbar pushed at " + push + " stayed out of its trigger");
                    });
                }
            }
        }

        [Test]
        public void AShinMeetsAHurdleAtItsSweepSpeedAndAFullOneToppplesIt()
        {
            var sweeps = new[] {
                new { speed = 3.0f, least = 0.1f, most = 3.5f, toppled = true },
                new { speed = 0.05f, least = 0.0f, most = 0.1f, toppled = false },
            };
            Transform original = GameObject.Find("Hurdle0").transform;
            foreach (var sweep in sweeps)
            {
                // A copy in the open infield, the shin just short of its rail, coming from the
                // runners' side.
                Vector3 place = new Vector3(0, 0, -12);
                GameObject hurdle = Keep((GameObject)Object.Instantiate(original.gameObject, place, original.rotation));
                ContactRecorder recorder = hurdle.AddComponent<ContactRecorder>();
                GameObject shin = Make("LeftLowerLeg/" + HurdleObstacle.AthleteColliderName);
                shin.transform.position = place + original.rotation * new Vector3(-0.1f, 0.75f, 0);
                CapsuleCollider capsule = shin.AddComponent<CapsuleCollider>();
                capsule.radius = 0.06f;
                capsule.height = 0.57f;
                Rigidbody leg = shin.AddComponent<Rigidbody>();
                leg.useGravity = false;
                leg.mass = 10.0f;

                // The hurdle also meets the ground it stands on.
                System.Predicate<Collision> byShin = c => c.collider != null && c.collider.name.Contains(HurdleObstacle.AthleteColliderName);
                // Driven as an animated leg is: the sweep keeps its speed (and a slow body does not
                // fall asleep).
                Vector3 sweepVelocity = original.rotation * new Vector3(sweep.speed, 0, 0);
                for (int step = 0; step < 200 && !recorder.entered.Exists(byShin); ++step)
                {
                    leg.velocity = sweepVelocity;
                    leg.WakeUp();
                    PhysicsSteps.Step(1);
                }
                Collision met = recorder.entered.Find(byShin);
                Assert.IsNotNull(met, "the shin at " + sweep.speed + " m/s never met the hurdle");
                float speed = met.relativeVelocity.Length;
                Assert.IsTrue(speed > sweep.least && speed < sweep.most, "met at " + speed + " m/s when swept at " + sweep.speed);

                if (sweep.toppled)
                {
                    PhysicsSteps.Step(100);
                    float upright = Vector3.Dot(hurdle.transform.up, Vector3.Up);
                    Assert.Less(upright, 0.5f, "the knocked hurdle still stands (up . y = " + upright + ")");
                }
                DestroyMade();
            }
        }
    }
}
