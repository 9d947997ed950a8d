// The implements in flight over the test level: thrown from their own circle or runway by one force
// for one fixed step, as the throwing controllers release them, they fly as far as a throw of that
// strength should, and every throw comes down to the ground (below 0.1 m, where the controllers
// call it landed): nothing within reach holds an implement above it.
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;

namespace ContentTests
{
    [TestFixture]
    public class ImplementFlightTests : ContentFixture
    {
        const float kLandedHeight = 0.1f;

        struct Throw
        {
            public string resource, place;
            public float ahead, height; // of the release, from the place's root
        }

        static readonly Throw kDiscus = new Throw { resource = "equipment/discus", place = "DiscusCircle", ahead = 0.0f, height = 1.5f };
        static readonly Throw kShot = new Throw { resource = "equipment/shot", place = "ShotCircle", ahead = 0.5f, height = 2.0f };
        static readonly Throw kJavelin = new Throw { resource = "equipment/javelin", place = "JavelinRunway", ahead = 7.0f, height = 1.8f };

        // Throws the implement with `force` newtons for one step at `degrees` above the place's
        // forward direction; the horizontal distance from the release to where it first comes
        // below the landed height, or NaN when it has not within 20 s.
        float Distance(Throw what, float force, float degrees)
        {
            Transform place = GameObject.Find(what.place).transform;
            Vector3 release = place.position + place.forward * what.ahead + Vector3.Up * what.height;
            Vector3 direction = Quaternion.AngleAxis(-degrees, place.right) * place.forward;
            // The javelin points along its flight, its +y forward.
            Quaternion pose = Quaternion.FromToRotation(Vector3.Up, direction);
            GameObject implement = Spawn(what.resource, release, pose);
            Rigidbody body = implement.GetComponent<Rigidbody>();
            Assert.IsNotNull(body, what.resource + " has no rigid body");
            // The javelin waits kinematic in the hand; its release makes it dynamic.
            body.isKinematic = false;
            body.AddForce(direction * force);
            for (int step = 0; step < 1000; ++step)
            {
                PhysicsSteps.Step(1);
                Vector3 at = implement.transform.position;
                if (at.y < kLandedHeight)
                    return new Vector2(at.x - release.x, at.z - release.z).Length;
            }
            return float.NaN;
        }

        [Test]
        public void ThrowsOfTheReleaseForcesFlyTheirDistances()
        {
            var cases = new[] {
                new { what = kDiscus, force = 750.0f, degrees = 16.7f, least = 55.0f, most = 70.0f },
                new { what = kDiscus, force = 110.0f, degrees = 16.7f, least = 0.0f, most = 5.0f },
                new { what = kJavelin, force = 1350.0f, degrees = 45.0f, least = 85.0f, most = 95.0f },
                new { what = kShot, force = 520.0f, degrees = 38.7f, least = 17.0f, most = 21.0f },
            };
            foreach (var c in cases)
            {
                float distance = Distance(c.what, c.force, c.degrees);
                string label = c.what.resource + " at " + c.force + " N, " + c.degrees + " degrees: " + distance + " m";
                Assert.IsTrue(distance >= c.least && distance <= c.most, label);
                DestroyMade();
            }
        }

        [Test]
        public void EveryThrowFromFlatToSteepLands()
        {
            foreach (Throw what in new[] { kDiscus, kShot, kJavelin })
            {
                float force = what.resource == "equipment/discus" ? 750.0f : what.resource == "equipment/shot" ? 520.0f : 1350.0f;
                for (float degrees = 0.0f; degrees <= 60.0f; degrees += 15.0f)
                {
                    float distance = Distance(what, force, degrees);
                    Assert.IsFalse(float.IsNaN(distance), what.resource + " thrown at " + degrees + " degrees never landed");
                    DestroyMade();
                }
            }
        }

        [Test]
        public void TheImplementsWeighWhatTheThrowsAssume()
        {
            var masses = new[] {
                new { resource = "equipment/discus", least = 0.45f, most = 0.55f },
                new { resource = "equipment/shot", least = 0.75f, most = 0.85f },
                new { resource = "equipment/javelin", least = 0.75f, most = 0.85f },
            };
            foreach (var m in masses)
            {
                Rigidbody body = Spawn(m.resource, new Vector3(0, 50, 0), Quaternion.Identity).GetComponent<Rigidbody>();
                Assert.IsTrue(body.mass >= m.least && body.mass <= m.most, m.resource + " weighs " + body.mass);
            }
        }
    }
}
