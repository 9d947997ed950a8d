// Test content, the long jump benchmark (only with ORVIK_LONGJUMP_BENCH set), in one run of the
// game's level: the presentation left idle (its flythrough), then the attempt in game state 6 with
// the athlete setting off and running up at the floor speed. After a warm-up of each, kTimed frames
// of each are timed on the real-time clock and their mean frame times and ratio printed. The
// benchmark moves the flow on and starts the run itself, as a player's taps and swipe would.
using System;
using Common.InGame;
using LongjumpEvent;
using OrvikEngine;

namespace ContentTestScripts
{
    public class LongjumpBench : MonoBehaviour
    {
        const int kWarmUp = 40;
        const int kTimed = 200;

        IGameFlow m_Flow;
        ILongjumpController m_Controller;
        int m_Frames;
        float m_Start;
        double m_PresentationMs = -1.0;
        bool m_Done;

        void Start()
        {
            m_Done = string.IsNullOrEmpty(Environment.GetEnvironmentVariable("ORVIK_LONGJUMP_BENCH"));
            m_Flow = SceneLocator.FindGameFlow();
            m_Controller = LongjumpLocator.FindController();
        }

        void Update()
        {
            if (m_Done || m_Flow == null || m_Controller == null)
                return;
            float now = Time.realtimeSinceStartup;
            if (m_PresentationMs < 0.0)
            {
                if (m_Flow.CurrentState != GameState.Presentation)
                    return;
                double presentationMs;
                if (Count(now, out presentationMs))
                {
                    m_PresentationMs = presentationMs;
                    m_Frames = 0;
                }
                return;
            }
            if (m_Flow.CurrentState != GameState.InAction)
            {
                if (!m_Flow.Settling)
                    m_Flow.RequestAdvance();
                return;
            }
            if (m_Controller.State == PlayerStateEnum.Ready)
            {
                if (!m_Flow.Settling)
                    m_Controller.StartRun();
                return;
            }
            double actionMs;
            if (!Count(now, out actionMs))
                return;
            m_Done = true;
            Console.WriteLine("longjump bench: {0} frames each, presentation {1:F3} ms, state 6 {2:F3} ms, ratio {3:F3}",
                              kTimed, m_PresentationMs, actionMs, actionMs / m_PresentationMs);
            if (m_Controller.State != PlayerStateEnum.SetOff && m_Controller.State != PlayerStateEnum.RunUp)
                Console.WriteLine("longjump bench: the run-up ended before the timing did (" + m_Controller.State + ")");
        }

        // Counts a frame of the phase; true with its mean frame once the timed frames are over.
        bool Count(float now, out double meanMs)
        {
            meanMs = 0.0;
            ++m_Frames;
            if (m_Frames == kWarmUp)
                m_Start = now;
            if (m_Frames < kWarmUp + kTimed)
                return false;
            meanMs = (now - m_Start) * 1000.0 / kTimed;
            return true;
        }
    }
}
