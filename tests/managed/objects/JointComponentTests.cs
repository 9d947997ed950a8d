// Joints as scripts see them, on bodies made by each test over the level of objects/content, far
// from the other physics tests' objects: settings read back as set and reach the kit (seen in
// what the simulation does), connected bodies, breaking, and destroyed joints. Physics steps are
// taken through the runner.
using System;
using System.Runtime.CompilerServices;
using Game;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace OrvikTestSupport
{
    // Fixed physics steps as the player loop takes them, with their reports (provided by the test
    // runner).
    public static class PhysicsSteps
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Step(int count);
    }
}

namespace OrvikObjectTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class JointComponentTests : LevelFixture
    {
        // A body without gravity at position carrying the joint T.
        T JointOn<T>(string name, Vector3 position) where T : Joint
        {
            GameObject gameObject = Make(name);
            gameObject.transform.position = position;
            gameObject.AddComponent<Rigidbody>().useGravity = false;
            gameObject.AddComponent<BoxCollider>();
            return gameObject.AddComponent<T>();
        }

        [Test]
        public void HingeSettingsReadBackAndItsMotorTurnsTheBodyUpToTheLimit()
        {
            HingeJoint hinge = JointOn<HingeJoint>("Hinge", new Vector3(1000, 0, 0));
            Assert.AreSame(hinge, hinge.hingeJoint);
            Assert.AreSame(hinge, hinge.gameObject.hingeJoint);
            Assert.IsNull(hinge.connectedBody);
            Assert.AreEqual(0.0f, hinge.angle);

            JointMotor motor = new JointMotor();
            motor.targetVelocity = 180.0f;
            motor.force = 500.0f;
            motor.freeSpin = true;
            hinge.motor = motor;
            Assert.IsTrue(hinge.motor.freeSpin);
            Assert.AreEqual(180.0f, hinge.motor.targetVelocity);
            motor.freeSpin = false;
            hinge.motor = motor;
            Assert.IsFalse(hinge.motor.freeSpin);

            // Stored in the user's order, whatever the kit gets.
            JointLimits limits = new JointLimits();
            limits.min = 70.0f;
            limits.max = -20.0f;
            limits.maxBounce = 0.5f;
            hinge.limits = limits;
            Assert.AreEqual(70.0f, hinge.limits.min);
            Assert.AreEqual(-20.0f, hinge.limits.max);
            Assert.AreEqual(0.5f, hinge.limits.maxBounce);
            JointSpring spring = new JointSpring();
            spring.spring = 2.0f;
            spring.targetPosition = 90.0f;
            hinge.spring = spring;
            Assert.AreEqual(90.0f, hinge.spring.targetPosition);
            Assert.IsFalse(hinge.useSpring);

            hinge.axis = Vector3.Up;
            Assert.AreEqual(Vector3.Up, hinge.axis);
            limits.min = 0.0f;
            limits.max = 90.0f;
            limits.maxBounce = 0.0f;
            hinge.limits = limits;
            hinge.useLimits = true;
            hinge.useMotor = true;
            Assert.IsTrue(hinge.useMotor && hinge.useLimits);
            PhysicsSteps.Step(100);
            Assert.AreEqual(90.0f, Mathf.Abs(hinge.angle), 3.0f);
            Assert.AreEqual(0.0f, hinge.velocity, 5.0f);
        }

        [Test]
        public void AHingeWithoutKitJointAnswersZero()
        {
            GameObject inactive = Make("Inactive Hinge");
            inactive.AddComponent<Rigidbody>();
            HingeJoint hinge = inactive.AddComponent<HingeJoint>();
            inactive.active = false;
            Assert.AreEqual(0.0f, hinge.angle);
            Assert.AreEqual(0.0f, hinge.velocity);
            hinge.breakForce = 25.0f;
            Assert.AreEqual(25.0f, hinge.breakForce);
            Assert.AreEqual(float.PositiveInfinity, hinge.breakTorque);
        }

        [Test]
        public void ConnectedBodyNullIsTheWorldAndADestroyedBodyReadsNull()
        {
            FixedJoint joint = JointOn<FixedJoint>("Fixed", new Vector3(1010, 0, 0));
            GameObject other = Make("Connected");
            other.transform.position = new Vector3(1012, 0, 0);
            Rigidbody body = other.AddComponent<Rigidbody>();
            joint.connectedBody = body;
            Assert.AreSame(body, joint.connectedBody);
            joint.connectedBody = null;
            Assert.IsNull(joint.connectedBody);
            joint.connectedBody = body;
            Object.DestroyImmediate(other);
            Assert.IsTrue(joint.connectedBody == null);

            joint.anchor = new Vector3(0, 0.5f, 0);
            Assert.AreEqual(new Vector3(0, 0.5f, 0), joint.anchor);
        }

        [Test]
        public void AJointAtItsBreakForceSendsOnJointBreakOnceAndGoesAndAnUnbreakableOneHolds()
        {
            FixedJoint weak = JointOn<FixedJoint>("Weak", new Vector3(1020, 10, 0));
            weak.rigidbody.useGravity = true;
            weak.rigidbody.mass = 10.0f;
            weak.breakForce = 10.0f;
            JointBreakCounter weakCounter = weak.gameObject.AddComponent<JointBreakCounter>();
            FixedJoint strong = JointOn<FixedJoint>("Strong", new Vector3(1025, 10, 0));
            strong.rigidbody.useGravity = true;
            strong.rigidbody.mass = 10.0f;
            JointBreakCounter strongCounter = strong.gameObject.AddComponent<JointBreakCounter>();

            PhysicsSteps.Step(1);
            Assert.AreEqual(1, weakCounter.breaks);
            Assert.Greater(weakCounter.lastForce, 0.0f);
            Assert.IsTrue(weak == null);
            Assert.Throws<NullReferenceException>(() => { float unused = weak.breakForce; });
            PhysicsSteps.Step(20);
            Assert.AreEqual(1, weakCounter.breaks);
            Assert.AreEqual(0, strongCounter.breaks);
            Assert.AreEqual(10.0f, strong.transform.position.y, 0.01f);
        }

        [Test]
        public void SpringCharacterAndConfigurableSettingsReadBackAsSet()
        {
            SpringJoint spring = JointOn<SpringJoint>("Spring", new Vector3(1030, 0, 0));
            Assert.AreEqual(0.0f, spring.minDistance);
            Assert.AreEqual(0.5f, spring.maxDistance);
            Assert.AreEqual(2.0f, spring.spring);
            Assert.AreEqual(0.2f, spring.damper);
            spring.maxDistance = 3.0f;
            spring.damper = 1.5f;
            Assert.AreEqual(3.0f, spring.maxDistance);
            Assert.AreEqual(1.5f, spring.damper);

            Quaternion turned = Quaternion.AngleAxis(30.0f, Vector3.Up);
            GameObject limb = Make("Limb");
            limb.transform.position = new Vector3(1035, 0, 0);
            limb.transform.rotation = turned;
            limb.AddComponent<Rigidbody>().useGravity = false;
            CharacterJoint character = limb.AddComponent<CharacterJoint>();
            Assert.AreEqual(-20.0f, character.lowTwistLimit.limit);
            Assert.AreEqual(70.0f, character.highTwistLimit.limit);
            Assert.AreEqual(40.0f, character.swing1Limit.limit);
            Assert.AreEqual(0.0f, character.swing2Limit.limit);
            AssertSameRotation(turned, character.targetRotation);
            // Beyond what the kit takes: refused there with one error, kept as set here.
            SoftJointLimit twist = new SoftJointLimit();
            twist.limit = 200.0f;
            twist.bouncinessAlias = 0.25f;
            EngineLog.Take();
            character.highTwistLimit = twist;
            Assert.AreEqual(1, EngineLog.Take().Trim().Split('\n').Length);
            Assert.AreEqual(200.0f, character.highTwistLimit.limit);
            Assert.AreEqual(0.25f, character.highTwistLimit.bounciness);
            JointDrive drive = new JointDrive();
            drive.mode = JointDriveMode.Position;
            drive.positionSpring = 4.0f;
            character.rotationDrive = drive;
            Assert.AreEqual(JointDriveMode.Position, character.rotationDrive.mode);
            Assert.AreEqual(4.0f, character.rotationDrive.positionSpring);
            character.swingAxis = Vector3.Forward;
            Assert.AreEqual(Vector3.Forward, character.swingAxis);

            ConfigurableJoint configurable = JointOn<ConfigurableJoint>("Configurable", new Vector3(1040, 0, 0));
            Assert.AreEqual(ConfigurableJointMotion.Free, configurable.xMotion);
            Assert.AreEqual(ConfigurableJointMotion.Free, configurable.angularZMotion);
            Assert.AreEqual(0.1f, configurable.projectionDistance);
            Assert.AreEqual(5.0f, configurable.projectionAngle, 1e-4f);
            configurable.projectionAngle = 180.0f;
            Assert.AreEqual(180.0f, configurable.projectionAngle);
            SoftJointLimit low = new SoftJointLimit();
            low.limit = -250.0f;
            configurable.lowAngularXLimit = low;
            Assert.AreEqual(-250.0f, configurable.lowAngularXLimit.limit);
            configurable.slerpDrive = drive;
            Assert.AreEqual(4.0f, configurable.slerpDrive.positionSpring);
            configurable.targetPosition = new Vector3(1, 2, 3);
            Assert.AreEqual(new Vector3(1, 2, 3), configurable.targetPosition);
            // Slerp with the twist locked: the kit refuses, the settings stay as set.
            configurable.rotationDriveMode = RotationDriveMode.Slerp;
            EngineLog.Take();
            configurable.angularXMotion = ConfigurableJointMotion.Locked;
            StringAssert.Contains("slerp drive", EngineLog.Take());
            Assert.AreEqual(RotationDriveMode.Slerp, configurable.rotationDriveMode);
            Assert.AreEqual(ConfigurableJointMotion.Locked, configurable.angularXMotion);
        }

        [Test]
        public void SettingConfiguredInWorldSpaceToItsValueRebuildsTheJointAtTheBodysPose()
        {
            // Two bodies held where they are; both are moved, only one joint is rebuilt there.
            ConfigurableJoint rebuilt = JointOn<ConfigurableJoint>("Rebuilt", new Vector3(1050, 0, 0));
            ConfigurableJoint kept = JointOn<ConfigurableJoint>("Kept", new Vector3(1060, 0, 0));
            foreach (ConfigurableJoint joint in new[] { rebuilt, kept })
            {
                joint.xMotion = ConfigurableJointMotion.Locked;
                joint.yMotion = ConfigurableJointMotion.Locked;
                joint.zMotion = ConfigurableJointMotion.Locked;
                Assert.IsFalse(joint.configuredInWorldSpace);
                joint.transform.position = joint.transform.position + new Vector3(0, 2, 0);
            }
            rebuilt.configuredInWorldSpace = false;
            PhysicsSteps.Step(50);
            Assert.AreEqual(2.0f, rebuilt.transform.position.y, 0.05f);
            Assert.Less(kept.transform.position.y, 1.0f);
        }

        [Test]
        public void MembersOfDestroyedJointsRaise()
        {
            Joint[] joints = {
                JointOn<HingeJoint>("Gone Hinge", new Vector3(1070, 0, 0)),
                JointOn<SpringJoint>("Gone Spring", new Vector3(1072, 0, 0)),
                JointOn<CharacterJoint>("Gone Character", new Vector3(1074, 0, 0)),
                JointOn<ConfigurableJoint>("Gone Configurable", new Vector3(1076, 0, 0)),
                JointOn<FixedJoint>("Gone Fixed", new Vector3(1078, 0, 0)),
            };
            foreach (Joint joint in joints)
                Object.DestroyImmediate(joint);
            foreach (Joint joint in joints)
            {
                Assert.Throws<NullReferenceException>(() => { Rigidbody unused = joint.connectedBody; });
                Assert.Throws<NullReferenceException>(() => joint.axis = Vector3.Up);
            }
            HingeJoint hinge = (HingeJoint)joints[0];
            Assert.Throws<NullReferenceException>(() => { JointMotor unused = hinge.motor; });
            Assert.Throws<NullReferenceException>(() => { float unused = hinge.angle; });
            SpringJoint spring = (SpringJoint)joints[1];
            Assert.Throws<NullReferenceException>(() => spring.spring = 1.0f);
            CharacterJoint character = (CharacterJoint)joints[2];
            Assert.Throws<NullReferenceException>(() => character.lowTwistLimit = new SoftJointLimit());
            ConfigurableJoint configurable = (ConfigurableJoint)joints[3];
            Assert.Throws<NullReferenceException>(() => { JointDrive unused = configurable.xDrive; });
            Assert.Throws<NullReferenceException>(() => configurable.configuredInWorldSpace = true);
        }
    }
}
