// Character controllers and wheel colliders as scripts see them, over the level of
// objects/content, far from the other physics tests' objects: moves, their flags and the hits
// "OnControllerColliderHit" receives, wheel settings and ground contact. Physics steps are taken
// through the runner.
using System;
using System.Collections.Generic;
using Game;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace OrvikObjectTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class ControllerAndWheelTests : LevelFixture
    {
        BoxCollider Box(string name, Vector3 position, Vector3 scale)
        {
            GameObject gameObject = Make(name);
            gameObject.transform.position = position;
            gameObject.transform.localScale = scale;
            return gameObject.AddComponent<BoxCollider>();
        }

        CharacterController Walker(string name, Vector3 position)
        {
            GameObject gameObject = Make(name);
            gameObject.transform.position = position;
            return gameObject.AddComponent<CharacterController>();
        }

        [Test]
        public void MovesReportTheirFlagsAndEachTouchedShapeAsAManagedHit()
        {
            BoxCollider floor = Box("Controller Floor", new Vector3(2000, -0.5f, 0), new Vector3(20, 1, 20));
            BoxCollider wall = Box("Controller Wall", new Vector3(2002, 1, 0), new Vector3(1, 10, 10));
            CharacterController walker = Walker("Walker", new Vector3(2000, 1.1f, 0));
            ControllerHitRecorder recorder = walker.gameObject.AddComponent<ControllerHitRecorder>();

            CollisionFlags flags = walker.Move(new Vector3(0, -0.5f, 0));
            Assert.AreEqual(CollisionFlags.Below, flags);
            Assert.AreEqual(flags, walker.collisionFlags);
            Assert.IsTrue(walker.isGrounded);
            Assert.AreEqual(1, recorder.hits.Count);
            ControllerColliderHit hit = recorder.hits[0];
            Assert.AreSame(walker, hit.controller);
            Assert.AreSame(floor, hit.collider);
            Assert.AreSame(floor.gameObject, hit.gameObject);
            Assert.AreSame(floor.transform, hit.transform);
            Assert.IsNull(hit.rigidbody);
            Assert.Greater(hit.normal.y, 0.99f);
            Assert.AreEqual(0.0f, hit.point.y, 0.05f);
            Assert.AreEqual(-1.0f, hit.moveDirection.y, 1e-4f);
            Assert.AreEqual(0.5f, hit.moveLength, 1e-4f);

            // Into the wall along the floor: one hit per touched shape, the sides flag, and the
            // velocity of what was carried out.
            recorder.hits.Clear();
            Vector3 before = walker.transform.position;
            flags = walker.Move(new Vector3(3, -0.1f, 0));
            Assert.AreEqual(CollisionFlags.Sides | CollisionFlags.Below, flags);
            Assert.AreEqual(flags, walker.collisionFlags);
            Vector3 moved = walker.transform.position - before;
            Assert.Less(moved.x, 1.3f);
            Assert.Greater(moved.x, 0.5f);
            Assert.AreEqual(moved.x, walker.velocity.x * Time.deltaTime, 1e-3f);
            List<Collider> touched = new List<Collider>();
            foreach (ControllerColliderHit each in recorder.hits)
            {
                Assert.IsFalse(touched.Contains(each.collider), each.collider.name + " twice");
                touched.Add(each.collider);
            }
            Assert.IsTrue(touched.Contains(wall));
        }

        [Test]
        public void AHandlerCannotDestroyWhatTheMoveTouchedAtOnce()
        {
            BoxCollider wall = Box("Kept Wall", new Vector3(2022, 1, 0), new Vector3(1, 10, 10));
            CharacterController walker = Walker("Pusher", new Vector3(2020, 1.5f, 0));
            ControllerHitRecorder recorder = walker.gameObject.AddComponent<ControllerHitRecorder>();
            recorder.destroyTouched = true;
            EngineLog.Take();
            Assert.AreEqual(CollisionFlags.Sides, walker.Move(new Vector3(3, 0, 0)));
            Assert.AreEqual(1, recorder.hits.Count);
            StringAssert.Contains("Destroying object immediately is not permitted", EngineLog.Take());
            Assert.IsTrue(wall != null);
            Assert.IsTrue(walker != null);
        }

        [Test]
        public void SimpleMoveGroundsOnAFloorAndIgnoresItsArgumentInTheAir()
        {
            Box("Simple Floor", new Vector3(2040, -0.5f, 0), new Vector3(50, 1, 50));
            CharacterController walker = Walker("Simple Walker", new Vector3(2040, 1.2f, 0));
            walker.slopeLimit = 100.0f;
            Assert.AreEqual(100.0f, walker.slopeLimit);
            walker.stepOffset = 0.4f;
            Assert.AreEqual(0.4f, walker.stepOffset);
            walker.radius = 0.4f;
            walker.height = 1.8f;
            Assert.AreEqual(0.4f, walker.radius);
            Assert.AreEqual(1.8f, walker.height);
            walker.center = new Vector3(0, 0.1f, 0);
            Assert.AreEqual(new Vector3(0, 0.1f, 0), walker.center);
            bool grounded = false;
            for (int i = 0; i < 50 && !grounded; ++i)
                grounded = walker.SimpleMove(Vector3.Zero);
            Assert.IsTrue(grounded);
            Assert.IsTrue(walker.isGrounded);

            CharacterController flier = Walker("Flier", new Vector3(2060, 300, 0));
            float x = flier.transform.position.x;
            Assert.IsFalse(flier.SimpleMove(new Vector3(5, 0, 0)));
            Assert.IsFalse(flier.SimpleMove(new Vector3(5, 0, 0)));
            Assert.AreEqual(x, flier.transform.position.x);
            Assert.Less(flier.transform.position.y, 300.0f);
        }

        // Four wheels on a body of 100 kg with a box collider of its own, the wheels' tops inside it;
        // its front is +z.
        WheelCollider[] Car(string name, Vector3 position, out Rigidbody body)
        {
            GameObject car = Make(name);
            car.transform.position = position;
            body = car.AddComponent<Rigidbody>();
            car.AddComponent<BoxCollider>().size = new Vector3(2, 0.5f, 3);
            body.mass = 100.0f;
            WheelCollider[] wheels = new WheelCollider[4];
            for (int i = 0; i < 4; ++i)
            {
                GameObject wheel = Make(name + " Wheel " + i);
                wheel.transform.parent = car.transform;
                wheel.transform.localPosition = new Vector3(i % 2 == 0 ? -1 : 1, -0.2f, i < 2 ? 1 : -1);
                wheels[i] = wheel.AddComponent<WheelCollider>();
                wheels[i].radius = 0.5f;
                wheels[i].suspensionDistance = 0.3f;
                JointSpring spring = new JointSpring();
                spring.spring = 20000.0f;
                spring.damper = 2000.0f;
                wheels[i].suspensionSpring = spring;
            }
            return wheels;
        }

        [Test]
        public void WheelsOnAFloorAreGroundedReportTheirContactAndDriveForward()
        {
            BoxCollider floor = Box("Wheel Floor", new Vector3(3000, -0.5f, 0), new Vector3(100, 1, 200));
            Rigidbody body;
            WheelCollider[] wheels = Car("Car", new Vector3(3000, 1.0f, 0), out body);
            Assert.AreSame(body, wheels[0].attachedRigidbody);
            Assert.AreEqual(0.5f, wheels[0].radius);
            Assert.AreEqual(20000.0f, wheels[0].suspensionSpring.spring);
            wheels[0].steerAngle = 30.0f;
            Assert.AreEqual(30.0f, wheels[0].steerAngle, 1e-4f);
            wheels[0].steerAngle = 0.0f;

            PhysicsSteps.Step(100);
            // Level on its wheels, each carrying a quarter of the weight.
            Assert.Less(Quaternion.Angle(Quaternion.Identity, body.rotation), 0.5f);
            foreach (WheelCollider wheel in wheels)
            {
                Assert.IsTrue(wheel.isGrounded, wheel.name);
                WheelHit hit;
                Assert.IsTrue(wheel.GetGroundHit(out hit), wheel.name);
                Assert.AreSame(floor, hit.collider);
                Assert.Greater(hit.normal.y, 0.99f);
                Assert.AreEqual(0.0f, hit.point.y, 0.05f);
                Assert.Greater(hit.forwardDir.z, 0.99f);
                Assert.AreEqual(0.0f, hit.sidewaysDir.y, 1e-3f);
                Assert.AreEqual(100.0f * 9.81f / 4, hit.force, 60.0f, wheel.name);
            }
            float z = body.position.z;
            foreach (WheelCollider wheel in wheels)
            {
                wheel.motorTorque = 100.0f;
                Assert.AreEqual(100.0f, wheel.motorTorque);
            }
            PhysicsSteps.Step(100);
            Assert.Greater(body.position.z, z + 0.5f);
            Assert.Greater(wheels[0].rpm, 0.0f);
        }

        [Test]
        public void AWheelWithoutABodyOrInTheAirLeavesTheRecordAsItWas()
        {
            EngineLog.Take();
            GameObject loose = Make("Loose Wheel");
            loose.transform.position = new Vector3(3200, 0, 0);
            WheelCollider wheel = loose.AddComponent<WheelCollider>();
            StringAssert.Contains("WheelCollider requires an attached Rigidbody to function.", EngineLog.Take());
            wheel.motorTorque = 5.0f;
            Assert.AreEqual(0.0f, wheel.motorTorque);
            Assert.AreEqual(0.0f, wheel.rpm);
            Assert.IsFalse(wheel.isGrounded);
            wheel.mass = 3.0f;
            Assert.AreEqual(3.0f, wheel.mass);
            WheelFrictionCurve curve = wheel.forwardFriction;
            curve.stiffnessFactor = 2.0f;
            wheel.sidewaysFriction = curve;
            Assert.AreEqual(2.0f, wheel.sidewaysFriction.stiffnessFactor);
            Assert.AreEqual(curve.extremumSlip, wheel.sidewaysFriction.extremumSlip);
            wheel.center = new Vector3(0, 1, 0);
            Assert.AreEqual(new Vector3(0, 1, 0), wheel.center);

            Rigidbody body;
            WheelCollider[] flying = Car("Flying Car", new Vector3(3300, 500, 0), out body);
            body.useGravity = false;
            foreach (WheelCollider each in new[] { wheel, flying[0] })
            {
                WheelHit hit = new WheelHit();
                hit.force = 7.0f;
                hit.collider = flying[1];
                hit.forwardSlip = 0.5f;
                Assert.IsFalse(each.GetGroundHit(out hit));
                Assert.AreEqual(7.0f, hit.force);
                Assert.AreEqual(0.5f, hit.forwardSlip);
                Assert.AreSame(flying[1], hit.collider);
            }
        }

        [Test]
        public void MembersOfDestroyedControllersAndWheelsRaise()
        {
            CharacterController walker = Walker("Gone Walker", new Vector3(3400, 0, 0));
            GameObject carrier = Make("Gone Wheel");
            carrier.AddComponent<Rigidbody>();
            WheelCollider wheel = carrier.AddComponent<WheelCollider>();
            Object.DestroyImmediate(walker);
            Object.DestroyImmediate(wheel);
            Assert.Throws<NullReferenceException>(() => walker.Move(Vector3.Up));
            Assert.Throws<NullReferenceException>(() => { bool unused = walker.isGrounded; });
            Assert.Throws<NullReferenceException>(() => walker.center = Vector3.Up);
            Assert.Throws<NullReferenceException>(() => { float unused = wheel.rpm; });
            Assert.Throws<NullReferenceException>(() => wheel.suspensionSpring = new JointSpring());
            WheelHit hit;
            Assert.Throws<NullReferenceException>(() => wheel.GetGroundHit(out hit));
        }
    }
}
