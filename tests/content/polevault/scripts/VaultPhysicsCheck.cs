// Test content: with ORVIK_VAULT_CHECK set, walks the pole vault level's real bar and triggers
// through the engine's physics and prints what it sees. The flow is moved on to the attempt (the
// bar handed to physics, resting on its pegs): a pause freezes it and a push while paused leaves it
// where it lies; the resume leaves it resting and undisturbed. One of the athlete's colliders set
// into the volume beyond the bar, then into the one under it, reaches the controller through the
// athlete's relay. A push knocks the bar off its pegs and disturbs it. At the attempt's end the bar
// is frozen where it lies, and a pause and resume there keep it frozen. Without the variable it
// does nothing.
using Common.InGame;
using OrvikEngine;
using PolevaultEvent;

namespace ContentTestScripts
{
    public class VaultPhysicsCheck : BarStepCheck
    {
        PolevaultBar m_Bar;
        PolevaultController m_Controller;

        void Start()
        {
            if (!SwitchedOn())
                return;
            m_Bar = PolevaultLocator.FindBar() as PolevaultBar;
            m_Controller = PolevaultLocator.FindController() as PolevaultController;
        }

        protected override string Variable { get { return "ORVIK_VAULT_CHECK"; } }
        protected override string Prefix { get { return "Vault check: "; } }

        float Moved()
        {
            return MovedSinceHeld(m_Bar.body.transform);
        }

        void Update()
        {
            if (!m_On || m_Flow == null || m_Bar == null || m_Bar.body == null || m_Controller == null)
                return;
            ++m_Frames;
            switch (m_Step)
            {
            case 0:
                if (m_Flow.CurrentState != GameState.Presentation || m_Frames < 10)
                    return;
                m_Body = (Rigidbody)m_Bar.body.GetComponent(typeof(Rigidbody));
                m_Flow.AdvanceGameState();
                Next();
                break;
            case 1:
                if (!ReachedTheAttempt(12))
                    return;
                Next();
                break;
            case 2:
                // Settled on its pegs.
                if (m_Frames < 20)
                    return;
                Say("in the attempt, kinematic {0}, disturbed {1}", m_Body.isKinematic, m_Bar.IsKnocked());
                PauseAndPush(m_Bar.body.transform);
                Next();
                break;
            case 3:
                if (m_Frames < 20)
                    return;
                Say("paused, kinematic {0}, moved {1:0.000} m", m_Body.isKinematic, Moved());
                m_Flow.SetPaused(false);
                Next();
                break;
            case 4:
                if (m_Frames < 20)
                    return;
                Say("resumed, kinematic {0}, disturbed {1}, moved {2:0.000} m", m_Body.isKinematic, m_Bar.IsKnocked(),
                    Moved());
                PutAthleteColliderInto(m_Controller, "BarPassTrigger");
                Next();
                break;
            case 5:
                if (!m_Controller.barPassed && m_Frames < 20)
                    return;
                Say("an athlete collider beyond the bar, passed {0}, contact {1}", m_Controller.barPassed,
                    m_Controller.barContact);
                PutAthleteColliderInto(m_Controller, PolevaultBar.ContactTriggerName);
                Next();
                break;
            case 6:
                if (!m_Controller.barContact && m_Frames < 20)
                    return;
                Say("an athlete collider under the bar, contact {0}, disturbed {1}", m_Controller.barContact,
                    m_Bar.IsKnocked());
                m_Body.velocity = new Vector3(0.0f, 0.0f, 1.5f);
                Next();
                break;
            case 7:
                if (!m_Bar.IsKnocked() && m_Frames < 60)
                    return;
                Say("pushed off, disturbed {0}", m_Bar.IsKnocked());
                Next();
                break;
            case 8:
                // Lying where it fell.
                if (m_Frames < 30)
                    return;
                m_Controller.SetState(PlayerStateEnum.AttemptOver);
                Next();
                break;
            case 9:
                if (m_Frames < 5)
                    return;
                Say("the attempt over ({0}), kinematic {1}", m_Flow.CurrentState, m_Body.isKinematic);
                m_Held = m_Bar.body.transform.position;
                m_Flow.SetPaused(true);
                Next();
                break;
            case 10:
                if (m_Frames < 5)
                    return;
                m_Flow.SetPaused(false);
                Next();
                break;
            case 11:
                if (m_Frames < 20)
                    return;
                Say("paused and resumed at the attempt's end, kinematic {0}, moved {1:0.000} m", m_Body.isKinematic,
                    Moved());
                Next();
                break;
            }
        }
    }
}
