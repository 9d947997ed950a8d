// A hinge motor: the engine's 12-byte record, its free-spin flag a bool in the first byte of a
// 4-byte slot.
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct JointMotor
    {
        float m_TargetVelocity;
        float m_Force;
        byte m_FreeSpin;
        byte m_Pad0;
        short m_Pad1;

        // Degrees per second.
        public float targetVelocity { get { return m_TargetVelocity; } set { m_TargetVelocity = value; } }
        public float force { get { return m_Force; } set { m_Force = value; } }
        public bool freeSpin { get { return m_FreeSpin != 0; } set { m_FreeSpin = value ? (byte)1 : (byte)0; } }
    }
}
