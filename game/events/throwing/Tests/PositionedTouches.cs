// Touches with positions, one frame at a time, set by the test.
using OrvikEngine;

namespace ThrowingEventTests
{
    public class PositionedTouches : ITouchSource
    {
        TouchSample[] m_Frame = new TouchSample[0];

        public float Time { get; set; }

        public void Frame(params TouchSample[] touches)
        {
            m_Frame = touches;
        }

        public int TouchCount { get { return m_Frame.Length; } }

        public TouchSample GetTouch(int index)
        {
            return m_Frame[index];
        }

        public TouchSample[] GetTouches()
        {
            return (TouchSample[])m_Frame.Clone();
        }

        public static TouchSample At(int finger, TouchPhase phase, float x, float y)
        {
            return new TouchSample(finger, 0.0f, 0.0f, phase, x, y);
        }
    }
}
