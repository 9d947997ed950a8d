// Tests of the joint and wheel value types: the layouts of the reference-free records, shared with the engine's records, the motor's
// one-byte free-spin flag and the second bounciness accessor.
using System;
using System.Runtime.InteropServices;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class JointValueTypesTests
    {
        [Test]
        public void LayoutsMatchTheEngineRecords()
        {
            Assert.AreEqual(12, Marshal.SizeOf(typeof(JointSpring)));
            Assert.AreEqual(12, Marshal.SizeOf(typeof(JointMotor)));
            Assert.AreEqual(24, Marshal.SizeOf(typeof(JointLimits)));
            Assert.AreEqual(16, Marshal.SizeOf(typeof(SoftJointLimit)));
            Assert.AreEqual(16, Marshal.SizeOf(typeof(JointDrive)));
            Assert.AreEqual(20, Marshal.SizeOf(typeof(WheelFrictionCurve)));
            Assert.AreEqual(12, (int)Marshal.OffsetOf(typeof(JointLimits), "m_Max"));
        }

        [Test]
        public void TheMotorFlagIsItsFirstByte()
        {
            JointMotor motor = new JointMotor();
            motor.freeSpin = true;
            IntPtr memory = Marshal.AllocHGlobal(12);
            try
            {
                Marshal.StructureToPtr(motor, memory, false);
                Assert.AreEqual(1, Marshal.ReadByte(memory, 8));
                // The engine writes 0x00000101: only the first byte counts.
                Marshal.WriteInt32(memory, 8, 0x100);
                Assert.IsFalse(((JointMotor)Marshal.PtrToStructure(memory, typeof(JointMotor))).freeSpin);
                Marshal.WriteInt32(memory, 8, 1);
                Assert.IsTrue(((JointMotor)Marshal.PtrToStructure(memory, typeof(JointMotor))).freeSpin);
            }
            finally
            {
                Marshal.FreeHGlobal(memory);
            }
        }

        [Test]
        public void SoftLimitsKeepWhatIsSetAndShareBounciness()
        {
            SoftJointLimit limit = new SoftJointLimit();
            limit.limit = 200f;
            limit.bouncinessAlias = 0.25f;
            Assert.AreEqual(200f, limit.limit);
            Assert.AreEqual(0.25f, limit.bounciness);
            limit.bounciness = 0.5f;
            Assert.AreEqual(0.5f, limit.bouncinessAlias);

            JointDrive drive = new JointDrive();
            Assert.AreEqual(JointDriveMode.None, drive.mode);
            drive.mode = JointDriveMode.PositionAndVelocity;
            Assert.AreEqual(3, (int)drive.mode);
            Assert.AreEqual(1, (int)RotationDriveMode.Slerp);
            Assert.AreEqual(2, (int)ConfigurableJointMotion.Free);
        }
    }
}
