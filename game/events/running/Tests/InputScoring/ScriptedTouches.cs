// Touches and time of one frame at a time, set by the test.
using System.Collections.Generic;
using OrvikEngine;

namespace RunningInputScoringTests
{
    public class ScriptedTouches : ITouchSource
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

        public static TouchSample Began(int finger)
        {
            return new TouchSample(finger, 0.0f, 0.0f, TouchPhase.Began);
        }

        public static TouchSample Moved(int finger, float dx, float dy)
        {
            return new TouchSample(finger, dx, dy, TouchPhase.Moved);
        }

        public static TouchSample Still(int finger)
        {
            return new TouchSample(finger, 0.0f, 0.0f, TouchPhase.Stationary);
        }

        public static TouchSample Ended(int finger)
        {
            return new TouchSample(finger, 0.0f, 0.0f, TouchPhase.Ended);
        }

        public static TouchSample Canceled(int finger)
        {
            return new TouchSample(finger, 0.0f, 0.0f, TouchPhase.Canceled);
        }
    }
}
