// Test content: with ORVIK_CROSSBAR_CHECK set, walks the high jump level's real bar through the
// engine's physics and prints what it sees. In the presentation: the resting crossbar pushed off
// its pegs falls into the trigger below and counts as knocked; put back to its first pose it rests
// again. Then the flow is moved on to the attempt (the crossbar handed to physics): paused, a
// push leaves it where it lies; and one of the athlete's colliders set into the fault volume
// under the crossbar reaches the controller through the athlete's relay. Without the variable it
// does nothing.
using Common.InGame;
using HighjumpEvent;
using OrvikEngine;

namespace ContentTestScripts
{
    public class CrossbarCheck : BarStepCheck
    {
        HighjumpBar m_Bar;
        HighjumpController m_Controller;

        void Start()
        {
            if (!SwitchedOn())
                return;
            m_Bar = HighjumpLocator.FindBar() as HighjumpBar;
            m_Controller = HighjumpLocator.FindController() as HighjumpController;
        }

        protected override string Variable { get { return "ORVIK_CROSSBAR_CHECK"; } }
        protected override string Prefix { get { return "Crossbar check: "; } }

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
                if (!ReachedTheAttempt(5))
                    return;
                Say("in the attempt, kinematic {0}", m_Body.isKinematic);
                PauseAndPush(m_Bar.body.transform);
                Next();
                break;
            case 4:
                if (m_Frames < 20)
                    return;
                Say("paused, kinematic {0}, moved {1:0.000} m", m_Body.isKinematic, MovedSinceHeld(m_Bar.body.transform));
                m_Flow.SetPaused(false);
                Say("resumed, kinematic {0}", m_Body.isKinematic);
                PutAthleteColliderInto(m_Controller, HighjumpBar.FaultName);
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
    }
}
