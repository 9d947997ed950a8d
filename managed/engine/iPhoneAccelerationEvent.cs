// One accelerometer sample of the current frame, as iPhoneInput hands it out (16 bytes, the
// engine's layout: keep the fields in this order).
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct iPhoneAccelerationEvent
    {
        Vector3 m_Acceleration;
        float m_TimeDelta;

        // In g.
        public Vector3 GetAcceleration() { return m_Acceleration; }

        // Seconds since the previous sample; 0 for the first sample ever.
        public float GetDeltaTime() { return m_TimeDelta; }

        // The same value under its older name.
        public float GetTimeDelta() { return m_TimeDelta; }
    }
}
