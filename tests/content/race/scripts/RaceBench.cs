// Test content, the race benchmark's probe: kept across the level load, it times the frames of
// one phase of the race level by the real clock and prints their mean, then quits. "race" times
// the frames in which the athlete runs the race path; "presentation" those of the idle
// presentation (no input), after its first second.
using System;
using System.Globalization;
using System.Reflection;
using Common.InGame;
using OrvikEngine;

namespace ContentTestScripts
{
    public class RaceBench : MonoBehaviour
    {
        public const int Frames = 100;
        public string phase = "race";

        IGameFlow m_Flow;
        Component m_Controller;
        PropertyInfo m_State;
        int m_Entered;
        int m_Timed;
        float m_Last = -1.0f;
        double m_Total;

        void Awake()
        {
            DontDestroyOnLoad(gameObject);
        }

        void Update()
        {
            float now = Time.realtimeSinceStartup;
            bool timed = InPhase();
            if (timed && m_Last >= 0.0f)
            {
                m_Total += now - m_Last;
                if (++m_Timed == Frames)
                {
                    GameLog.Print(string.Format(CultureInfo.InvariantCulture, "Race bench: {0} {1:0.000} ms a frame", phase,
                                                m_Total * 1000.0 / Frames));
                    Application.Quit();
                }
            }
            m_Last = timed ? now : -1.0f;
        }

        bool InPhase()
        {
            if (m_Flow == null)
            {
                m_Flow = SceneLocator.FindGameFlow();
                if (m_Flow == null)
                    return false;
                GameObject holder = GameObject.Find("EventController");
                foreach (Component part in holder.GetComponents(typeof(MonoBehaviour)))
                {
                    m_State = part.GetType().GetProperty("State");
                    m_Controller = part;
                    if (m_State != null)
                        break;
                }
            }
            if (phase == "presentation")
                return m_Flow.CurrentState == GameState.Presentation && ++m_Entered > 20;
            return m_Flow.CurrentState == GameState.InAction && (int)m_State.GetValue(m_Controller, null) == 4;
        }
    }
}
