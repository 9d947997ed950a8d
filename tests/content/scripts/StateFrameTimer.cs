// Test content: the wall-clock frame times of a level by game state, for the jump benchmarks
// (tests/bench/highjump, tests/bench/polevault). The first frames of each state are left out (the
// state's set-up and the first draws of what it shows); when a state ends, or at the end of the
// run, the frames timed in it and their mean are printed.
using System;
using Common.InGame;
using OrvikEngine;

namespace ContentTestScripts
{
    public class StateFrameTimer : MonoBehaviour
    {
        const int kSettleFrames = 20;

        IGameFlow m_Flow;
        GameState m_State = GameState.Initial;
        int m_FramesInState;
        int m_Timed;
        double m_Seconds;
        float m_Last;

        void Start()
        {
            m_Flow = SceneLocator.FindGameFlow();
            m_Last = Time.realtimeSinceStartup;
        }

        void Update()
        {
            float now = Time.realtimeSinceStartup;
            float frame = now - m_Last;
            m_Last = now;
            if (m_Flow == null)
                return;
            GameState state = m_Flow.CurrentState;
            if (state != m_State)
            {
                Report();
                m_State = state;
                m_FramesInState = 0;
                m_Timed = 0;
                m_Seconds = 0.0;
                return;
            }
            if (++m_FramesInState <= kSettleFrames)
                return;
            ++m_Timed;
            m_Seconds += frame;
        }

        void OnApplicationQuit()
        {
            Report();
        }

        void Report()
        {
            if (m_Timed == 0)
                return;
            Console.WriteLine("State frames: {0} {1} frames, mean frame {2:F4} ms", m_State, m_Timed,
                              m_Seconds * 1000.0 / m_Timed);
            m_Timed = 0;
        }
    }
}
