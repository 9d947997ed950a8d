// The device's last location fix (28 bytes, packed to 4 like the engine's record: the timestamp
// follows the five floats directly; keep the fields in this order).
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential, Pack = 4)]
    public struct LocationReading
    {
        float m_Latitude;
        float m_Longitude;
        float m_Altitude;
        float m_HorizontalAccuracy;
        float m_VerticalAccuracy;
        double m_Timestamp;

        // Degrees.
        public float GetLatitude() { return m_Latitude; }

        public float GetLongitude() { return m_Longitude; }

        // Metres.
        public float GetAltitude() { return m_Altitude; }

        public float GetHorizontalAccuracy() { return m_HorizontalAccuracy; }

        public float GetVerticalAccuracy() { return m_VerticalAccuracy; }

        // Seconds since 1 January 1970.
        public double GetTimestamp() { return m_Timestamp; }
    }
}
