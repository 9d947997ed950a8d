// Test content: with ORVIK_CROSSBAR_CHECK set, walks the high jump level's real bar through the
// engine's physics and prints what it sees. In the presentation: the resting crossbar pushed off
// its pegs falls into the trigger below and counts as knocked; put back to its first pose it rests
// again. Then the flow is moved on to the attempt (the crossbar handed to physics): paused, a
// push leaves it where it lies; and one of the athlete's colliders set into the fault volume
// under the crossbar reaches the controller through the athlete's relay. Without the variable it
// does nothing.
using System;
using System.Globalization;
using Common.InGame;
using HighjumpEvent;
using OrvikEngine;

namespace ContentTestScripts
{
    public class CrossbarCheck : MonoBehaviour
    {
        bool m_On;
        int m_Step;
        int m_Frames;
        IGameFlow m_Flow;
        HighjumpBar m_Bar;
        HighjumpController m_Controller;
        Rigidbody m_Body;
        Vector3 m_Held;

        void Start()
        {
            m_On = !string.IsNullOrEmpty(Environment.GetEnvironmentVariable("ORVIK_CROSSBAR_CHECK"));
            if (!m_On)
                return;
            m_Flow = SceneLocator.FindGameFlow();
            m_Bar = HighjumpLocator.FindBar() as HighjumpBar;
            m_Controller = HighjumpLocator.FindController() as HighjumpController;
        }

        static void Say(string format, params object[] values)
        {
            GameLog.Print("Crossbar check: " + string.Format(CultureInfo.InvariantCulture, format, values));
        }

        void Update()
        {
            if (!m_On || m_Flow == null || m_Bar == null || m_Controller == null)
                return;
            ++m_Frames;
            switch (m_Step)
            {
            case 0:
                if (m_Flow.CurrentState != GameState.Presentation || m_Frames < 10)
                    return;
                m_Body = (Rigidbody)m_Bar.body.GetComponent(typeof(Rigidbody));
                Say("resting, knocked {0}", m_Bar.IsKnocked());
                m_Body.isKinematic = false;
                m_Body.velocity = new Vector3(0.0f, 0.0f, 1.5f);
                Next();
                break;
            case 1:
                if (!m_Bar.IsKnocked() && m_Frames < 60)
                    return;
                Say("pushed off, knocked {0}", m_Bar.IsKnocked());
                m_Bar.body.RestoreInitialPose();
                Next();
                break;
            case 2:
                if (m_Frames < 10)
                    return;
                Say("put back, knocked {0}, {1:0.00} m above its first place",
                    m_Bar.IsKnocked(), (m_Bar.body.transform.position - m_Bar.body.initialPosition).Length);
                // To the attempt: the bar is set, confirmed, and the set position passes.
                m_Flow.AdvanceGameState();
                Next();
                break;
            case 3:
                if (m_Frames < 5)
                    return;
                if (m_Flow.CurrentState != GameState.InAction)
                {
                    m_Flow.AdvanceGameState();
                    m_Frames = 0;
                    return;
                }
                Say("in the attempt, kinematic {0}", m_Body.isKinematic);
                m_Flow.SetPaused(true);
                m_Held = m_Bar.body.transform.position;
                m_Body.velocity = new Vector3(0.0f, 0.0f, 1.5f);
                Next();
                break;
            case 4:
                if (m_Frames < 20)
                    return;
                Say("paused, kinematic {0}, moved {1:0.000} m", m_Body.isKinematic,
                    (m_Bar.body.transform.position - m_Held).Length);
                m_Flow.SetPaused(false);
                Say("resumed, kinematic {0}", m_Body.isKinematic);
                GameObject fault = GameObject.Find(HighjumpBar.FaultName);
                foreach (Component found in m_Controller.GetComponentsInChildren(typeof(Collider)))
                {
                    if (found.name != ContentNames.AthleteCollider)
                        continue;
                    found.transform.position = fault.transform.position;
                    break;
                }
                Next();
                break;
            case 5:
                if (!m_Controller.BarFault && m_Frames < 20)
                    return;
                Say("an athlete collider in the fault volume, fault {0}", m_Controller.BarFault);
                Next();
                break;
            }
        }

        void Next()
        {
            ++m_Step;
            m_Frames = 0;
        }
    }
}
