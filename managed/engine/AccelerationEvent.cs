// One accelerometer sample of the current frame (16 bytes, the engine's layout: keep the fields
// in this order).
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct AccelerationEvent
    {
        float x, y, z;
        float m_TimeDelta;

        // In g.
        public Vector3 GetAcceleration() { return new Vector3(x, y, z); }

        // Seconds the sample covers.
        public float GetDeltaTime() { return m_TimeDelta; }
    }
}
