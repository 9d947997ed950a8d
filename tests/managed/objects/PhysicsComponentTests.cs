// Bodies, colliders, constant forces and physic materials as scripts see them, on game objects
// made by each test over the level of objects/content (its physics manager runs the kit; nothing
// is stepped here: new and moved shapes are found by the next query).
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace OrvikObjectTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class PhysicsComponentTests : LevelFixture
    {
        T Add<T>(string name, Vector3 position) where T : Component
        {
            GameObject gameObject = Make(name);
            gameObject.transform.position = position;
            return gameObject.AddComponent<T>();
        }

        static void AssertNear(Vector3 expected, Vector3 actual)
        {
            Assert.IsTrue(expected == actual, "expected " + expected + ", got " + actual);
        }

        // A trigger switch queues the collider's actor for the next query or step; every way of
        // releasing that actor in the same frame must leave the queue holding nothing freed.
        [Test]
        public void ATriggerSwitchThenAReleasedActorLeavesTheNextQueryWorking()
        {
            string[] ways = { "body added", "body removed", "deactivated", "destroyed", "moved under a body" };
            BoxCollider wall = Add<BoxCollider>("Reference Wall", new Vector3(0, 60, 10));
            GameObject holder = Make("Body Holder");
            holder.transform.position = new Vector3(100, 0, 0);
            holder.AddComponent<Rigidbody>().isKinematic = true;
            foreach (string way in ways)
            {
                BoxCollider box = Add<BoxCollider>("Switched " + way, new Vector3(0, 50, 10));
                Rigidbody body = way == "body removed" ? box.gameObject.AddComponent<Rigidbody>() : null;
                box.isTrigger = true;
                switch (way)
                {
                case "body added": box.gameObject.AddComponent<Rigidbody>(); break;
                case "body removed": Object.DestroyImmediate(body); break;
                case "deactivated": box.gameObject.active = false; break;
                case "destroyed": Object.DestroyImmediate(box.gameObject); break;
                case "moved under a body": box.transform.parent = holder.transform; break;
                }
                RaycastHit hit;
                Assert.IsTrue(Physics.Raycast(new Vector3(0, 60, 0), Vector3.Forward, out hit), way);
                Assert.AreSame(wall, hit.collider, way);
            }
        }

        [Test]
        public void ANewColliderIsHitAtOnceAndTheHitNamesItsWrapperBodyAndTransform()
        {
            BoxCollider box = Add<BoxCollider>("Hit Box", new Vector3(0, 0, 10));
            RaycastHit hit;
            Assert.IsTrue(Physics.Raycast(Vector3.Zero, Vector3.Forward, out hit));
            Assert.AreSame(box, hit.collider);
            Assert.AreEqual(9.5f, hit.distance, 1e-4f);
            Assert.IsNull(hit.rigidbody);
            Assert.AreSame(box.transform, hit.transform);

            // A child collider of a body: the hit names the body and its transform.
            GameObject body = Make("Hit Body");
            body.transform.position = new Vector3(0, 20, 10);
            Rigidbody rigidbody = body.AddComponent<Rigidbody>();
            rigidbody.isKinematic = true;
            GameObject child = Make("Hit Child");
            child.transform.parent = body.transform;
            child.transform.localPosition = new Vector3(0, 0, 0);
            SphereCollider sphere = child.AddComponent<SphereCollider>();
            Assert.AreSame(rigidbody, sphere.attachedRigidbody);
            Assert.IsTrue(Physics.Raycast(new Vector3(0, 20, 0), Vector3.Forward, out hit));
            Assert.AreSame(sphere, hit.collider);
            Assert.AreSame(rigidbody, hit.rigidbody);
            Assert.AreSame(body.transform, hit.transform);

            // The collider's own raycast: itself on a hit, null on a miss.
            Assert.IsTrue(box.Raycast(new Ray(new Vector3(0, 0, 0), Vector3.Forward), out hit, 100.0f));
            Assert.AreSame(box, hit.collider);
            Assert.IsFalse(box.Raycast(new Ray(new Vector3(0, 5, 0), Vector3.Forward), out hit, 100.0f));
            Assert.IsNull(hit.collider);
        }

        [Test]
        public void LinecastFindsABoxBetweenItsEndsOnlyAndMasksChooseLayers()
        {
            Add<BoxCollider>("Line Box", new Vector3(0, 30, 5));
            Assert.IsTrue(Physics.Linecast(new Vector3(0, 30, 0), new Vector3(0, 30, 10)));
            Assert.IsFalse(Physics.Linecast(new Vector3(0, 30, 0), new Vector3(0, 30, 3)));

            BoxCollider hidden = Add<BoxCollider>("Layer Two Box", new Vector3(40, 0, 0));
            hidden.gameObject.layer = 2;
            Collider[] found = Physics.OverlapSphere(new Vector3(40, 0, 0), 1.0f);
            Assert.AreEqual(1, found.Length);
            Assert.AreSame(hidden, found[0]);
            Assert.IsInstanceOf<BoxCollider>(found[0]);
            Assert.IsFalse(Physics.CheckSphere(new Vector3(40, 0, 0), 1.0f));
            Assert.IsTrue(Physics.CheckSphere(new Vector3(40, 0, 0), 1.0f, 1 << 2));
        }

        [Test]
        public void IgnoreCollisionWithADestroyedColliderRaises()
        {
            BoxCollider kept = Add<BoxCollider>("Kept", new Vector3(60, 0, 0));
            BoxCollider gone = Add<BoxCollider>("Gone", new Vector3(62, 0, 0));
            Physics.IgnoreCollision(kept, gone);
            Object.DestroyImmediate(gone);
            Assert.Throws<System.NullReferenceException>(() => Physics.IgnoreCollision(kept, gone));
            Assert.Throws<System.NullReferenceException>(() => { float unused = gone.size.x; });
        }

        [Test]
        public void ShapeParametersReadBackTheStoredValues()
        {
            BoxCollider box = Add<BoxCollider>("Sized Box", new Vector3(80, 0, 0));
            box.extents = new Vector3(1, 2, 3);
            Assert.AreEqual(new Vector3(2, 4, 6), box.size);
            box.center = new Vector3(0, 1, 0);
            Assert.AreEqual(new Vector3(0, 1, 0), box.center);
            Bounds bounds = box.bounds;
            AssertNear(new Vector3(80, 1, 0), bounds.Center);
            AssertNear(new Vector3(1, 2, 3), bounds.Extents);
            AssertNear(new Vector3(81, 1, 0), box.ClosestPointOnBounds(new Vector3(90, 1, 0)));

            // Inactive: no shape, no body, and the fields still read back as set.
            GameObject inactive = Make("Inactive Shapes");
            inactive.active = false;
            CapsuleCollider capsule = inactive.AddComponent<CapsuleCollider>();
            capsule.radius = 0.25f;
            capsule.height = 3.0f;
            capsule.direction = 2;
            capsule.center = new Vector3(1, 2, 3);
            Assert.AreEqual(0.25f, capsule.radius);
            Assert.AreEqual(3.0f, capsule.height);
            Assert.AreEqual(2, capsule.direction);
            Assert.AreEqual(new Vector3(1, 2, 3), capsule.center);
            Assert.IsNull(capsule.attachedRigidbody);
            SphereCollider sphere = inactive.AddComponent<SphereCollider>();
            sphere.radius = -1.5f;
            Assert.AreEqual(-1.5f, sphere.radius);
            RaycastCollider probe = inactive.AddComponent<RaycastCollider>();
            probe.length = 4.0f;
            probe.center = new Vector3(0, 0.5f, 0);
            Assert.AreEqual(4.0f, probe.length);
            Assert.AreEqual(new Vector3(0, 0.5f, 0), probe.center);
            MeshCollider meshCollider = inactive.AddComponent<MeshCollider>();
            meshCollider.convex = true;
            meshCollider.smoothSphereCollisions = true;
            Assert.IsTrue(meshCollider.convex);
            Assert.IsTrue(meshCollider.smoothSphereCollisions);
            meshCollider.sharedMesh = null;
            Assert.IsNull(meshCollider.mesh);
            capsule.isTrigger = true;
            Assert.IsTrue(capsule.isTrigger);
        }

        [Test]
        public void MaterialsAreCopiedPerColliderOnFirstReadOnly()
        {
            BoxCollider box = Add<BoxCollider>("Material Box", new Vector3(100, 0, 0));
            Assert.IsNull(box.sharedMaterial);
            PhysicMaterial own = Keep(box.material);
            Assert.AreEqual("Default (Instance)", own.name);
            Assert.AreEqual(0.4f, own.dynamicFriction);
            Assert.AreEqual(0.4f, own.staticFriction);
            Assert.AreSame(own, box.material);
            Assert.AreSame(own, box.sharedMaterial);

            PhysicMaterial rubber = Keep(new PhysicMaterial("Rubber"));
            Assert.AreEqual("Rubber", rubber.name);
            Assert.Less(rubber.GetInstanceID(), 0);
            rubber.bouncinessAlias = 1.5f;
            Assert.AreEqual(1.5f, rubber.bounciness);
            rubber.frictionDirection2 = new Vector3(0.05f, 0, 0);
            Assert.AreEqual(new Vector3(0.05f, 0, 0), rubber.frictionDirection2Alias);
            rubber.frictionCombine = PhysicMaterialCombine.Maximum;
            Assert.AreEqual(PhysicMaterialCombine.Maximum, rubber.frictionCombine);
            box.sharedMaterial = rubber;
            Assert.AreSame(rubber, box.sharedMaterial);
            PhysicMaterial copy = Keep(box.material);
            Assert.AreEqual("Rubber (Instance)", copy.name);
            Assert.AreEqual(1.5f, copy.bounciness);
            Assert.AreSame(copy, box.material);
            box.sharedMaterial = null;
            Assert.IsNull(box.sharedMaterial);

            Assert.AreEqual("", Keep(new PhysicMaterial()).name);
        }

        [Test]
        public void WhatTheGameUsesReachesTheBody()
        {
            Rigidbody body = Add<Rigidbody>("Game Body", new Vector3(120, 0, 0));
            body.gameObject.AddComponent<SphereCollider>();
            body.useGravity = false;
            Assert.IsFalse(body.isKinematic);
            body.isKinematic = true;
            Assert.IsTrue(body.isKinematic);
            body.isKinematic = false;

            body.velocity = new Vector3(1, 2, 3);
            AssertNear(new Vector3(1, 2, 3), body.velocity);
            body.angularVelocity = new Vector3(0, 0.5f, 0);
            AssertNear(new Vector3(0, 0.5f, 0), body.angularVelocity);
            Quaternion turned = Quaternion.AngleAxis(90.0f, Vector3.Up);
            body.rotation = turned;
            Assert.AreEqual(1.0f, Mathf.Abs(Quaternion.Dot(turned, body.rotation)), 1e-5f);

            // A velocity change acts at once, whatever the mass.
            body.velocity = Vector3.Zero;
            body.mass = 7.0f;
            body.AddForce(new Vector3(0, 1, 0), ForceMode.VelocityChange);
            AssertNear(new Vector3(0, 1, 0), body.velocity);

            body.Sleep();
            Assert.IsTrue(body.IsSleeping());
            body.AddTorque(0, 1, 0);
            Assert.IsFalse(body.IsSleeping());
            body.Sleep();
            body.WakeUp();
            Assert.IsFalse(body.IsSleeping());

            // A kinematic body ignores forces.
            body.isKinematic = true;
            body.velocity = Vector3.Zero;
            body.AddForce(new Vector3(0, 5, 0), ForceMode.VelocityChange);
            AssertNear(Vector3.Zero, body.velocity);
        }

        [Test]
        public void SettingsReadBackAndZeroSweepsHitNothing()
        {
            Rigidbody body = Add<Rigidbody>("Settings Body", new Vector3(140, 0, 0));
            body.gameObject.AddComponent<BoxCollider>();
            body.constraints = (RigidbodyConstraints)255;
            Assert.AreEqual(RigidbodyConstraints.FreezeAll, body.constraints);
            body.freezeRotation = false;
            Assert.AreEqual(RigidbodyConstraints.FreezePosition, body.constraints);
            body.interpolation = RigidbodyInterpolation.Extrapolate;
            Assert.AreEqual(RigidbodyInterpolation.Extrapolate, body.interpolation);
            body.collisionDetectionMode = CollisionDetectionMode.ContinuousDynamic;
            Assert.AreEqual(CollisionDetectionMode.ContinuousDynamic, body.collisionDetectionMode);
            body.drag = 0.5f;
            Assert.AreEqual(0.5f, body.drag, 1e-6f);
            body.centerOfMass = new Vector3(0, 0.25f, 0);
            AssertNear(new Vector3(0, 0.25f, 0), body.centerOfMass);
            AssertNear(new Vector3(140, 0.25f, 0), body.worldCenterOfMass);

            RaycastHit hit;
            Assert.IsFalse(body.SweepTest(Vector3.Zero, out hit));
            Assert.IsNull(hit.collider);
            Assert.AreEqual(0, body.SweepTestAll(Vector3.Zero).Length);
            Add<BoxCollider>("Sweep Target", new Vector3(140, 0, 10));
            Assert.IsTrue(body.SweepTest(new Vector3(0, 0, 3), out hit, 20.0f));
            Assert.AreEqual("Sweep Target", hit.collider.name);
            Assert.AreEqual(9.0f, hit.distance, 0.05f);
        }

        [Test]
        public void ConstantForceIsReachedFromTheShortcutsAndKeepsItsVectors()
        {
            Rigidbody body = Add<Rigidbody>("Pushed", new Vector3(160, 0, 0));
            Assert.IsNull(body.constantForce);
            ConstantForce push = body.gameObject.AddComponent<ConstantForce>();
            Assert.AreSame(push, body.constantForce);
            Assert.AreSame(push, body.gameObject.constantForce);
            push.force = new Vector3(0, 19.62f, 0);
            push.relativeTorque = new Vector3(1, 2, 3);
            Assert.AreEqual(new Vector3(0, 19.62f, 0), push.force);
            Assert.AreEqual(new Vector3(1, 2, 3), push.relativeTorque);
            Assert.AreEqual(Vector3.Zero, push.torque);
        }
    }
}
