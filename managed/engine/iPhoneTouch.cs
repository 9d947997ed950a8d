// One finger on the screen in the current frame, as iPhoneInput hands it out (32 bytes, the
// engine's touch layout: keep the fields in this order).
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct iPhoneTouch
    {
        int m_FingerId;
        Vector2 m_Position;
        Vector2 m_PositionDelta;
        float m_TimeDelta;
        int m_TapCount;
        TouchPhase m_Phase;

        // The touch-table slot (0 to 15), stable while the finger is down.
        public int GetFingerId() { return m_FingerId; }

        // Pixels in the screen's current orientation, origin at the bottom left.
        public Vector2 GetPosition() { return m_Position; }

        // Movement since the touch's last update; zero for a stationary touch.
        public Vector2 GetDeltaPosition() { return m_PositionDelta; }

        // Seconds since the touch's last update.
        public float GetDeltaTime() { return m_TimeDelta; }

        public int GetTapCount() { return m_TapCount; }

        public TouchPhase GetPhase() { return m_Phase; }

        // The same values under their older names.
        public Vector2 GetPositionDelta() { return m_PositionDelta; }

        public float GetTimeDelta() { return m_TimeDelta; }
    }
}
