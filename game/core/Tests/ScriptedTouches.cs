// Touches and time of one frame at a time, set by the test, with makers of single touches.
using OrvikEngine;

namespace GameCoreTests
{
    public class ScriptedTouches : ITouchSource
    {
        TouchSample[] m_Frame = new TouchSample[0];

        public float Time { get; set; }

        // The touches of the frame from now on; none lifts every finger.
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

        // A touch at a place on the screen, in engine pixels (y up).
        public static TouchSample At(int finger, TouchPhase phase, float x, float y)
        {
            return new TouchSample(finger, 0.0f, 0.0f, phase, x, y);
        }

        public static TouchSample Began(int finger, float x = 0.0f, float y = 0.0f)
        {
            return At(finger, TouchPhase.Began, x, y);
        }

        public static TouchSample Moved(int finger, float dy)
        {
            return Moved(finger, 0.0f, dy);
        }

        public static TouchSample Moved(int finger, float dx, float dy)
        {
            return new TouchSample(finger, dx, dy, TouchPhase.Moved);
        }

        public static TouchSample Phase(int finger, TouchPhase phase)
        {
            return new TouchSample(finger, 0.0f, 0.0f, phase);
        }

        public static TouchSample Still(int finger)
        {
            return Phase(finger, TouchPhase.Stationary);
        }

        public static TouchSample Ended(int finger)
        {
            return Phase(finger, TouchPhase.Ended);
        }

        public static TouchSample Canceled(int finger)
        {
            return Phase(finger, TouchPhase.Canceled);
        }
    }
}
