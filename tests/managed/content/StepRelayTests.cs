// The athlete's relays over the staged content: a leg collider of athlete 0 walked into a trigger
// named as the step marker sends the step message up to the athlete; any other trigger does not.
using ContentTestScripts;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;

namespace ContentTests
{
    [TestFixture]
    public class StepRelayTests : ContentFixture
    {
        [Test]
        public void ALegEnteringTheStepMarkerRelaysAStep()
        {
            var markers = new[] { new { name = ContentNames.StepMarker, steps = 1 }, new { name = "OtherMarker", steps = 0 } };
            foreach (var marker in markers)
            {
                // A patch of ground ahead of the athlete, in the open infield.
                GameObject patch = Make(marker.name);
                patch.transform.position = new Vector3(0, 0.1f, -3.0f);
                BoxCollider box = patch.AddComponent<BoxCollider>();
                box.size = new Vector3(2.0f, 0.2f, 0.3f);
                box.isTrigger = true;

                GameObject athlete = Spawn(ContentNames.AthletePrefabs[0], new Vector3(0, 0, -5.0f), Quaternion.Identity);
                ContactRecorder recorder = athlete.AddComponent<ContactRecorder>();
                // Walked forwards a step at a time, as its animation carries it, across the patch.
                for (int step = 0; step < 40; ++step)
                {
                    athlete.transform.position += new Vector3(0, 0, 0.1f);
                    PhysicsSteps.Step(1);
                }
                Assert.AreEqual(marker.steps > 0, recorder.steps > 0,
                                "crossing " + marker.name + " relayed " + recorder.steps + " steps");
                DestroyMade();
            }
        }
    }
}
