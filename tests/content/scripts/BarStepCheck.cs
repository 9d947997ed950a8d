// Test content: the base of a check that walks a jump level's bar through numbered steps in the
// engine's physics, a step's frames counted from its start, and prints what it sees, each line
// after a prefix of its own. It acts only with its environment variable set.
using System;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace ContentTestScripts
{
    public abstract class BarStepCheck : MonoBehaviour
    {
        protected bool m_On;
        protected int m_Step;
        protected int m_Frames;
        protected IGameFlow m_Flow;
        // The loose bar's body, and where it lay when it was last held.
        protected Rigidbody m_Body;
        protected Vector3 m_Held;

        protected abstract string Variable { get; }
        protected abstract string Prefix { get; }

        protected bool SwitchedOn()
        {
            m_On = !string.IsNullOrEmpty(Environment.GetEnvironmentVariable(Variable));
            if (m_On)
                m_Flow = SceneLocator.FindGameFlow();
            return m_On;
        }

        protected void Say(string format, params object[] values)
        {
            GameLog.Print(Prefix + string.Format(CultureInfo.InvariantCulture, format, values));
        }

        protected void Next()
        {
            ++m_Step;
            m_Frames = 0;
        }

        // Moves the flow on, a state every `frames` frames (the bar set and confirmed, the set
        // position passed), until the attempt; true once it is there.
        protected bool ReachedTheAttempt(int frames)
        {
            if (m_Frames < frames)
                return false;
            if (m_Flow.CurrentState == GameState.InAction)
                return true;
            m_Flow.AdvanceGameState();
            m_Frames = 0;
            return false;
        }

        // Pauses the game and pushes the bar along the runway: a frozen bar stays where it lies.
        protected void PauseAndPush(Transform bar)
        {
            m_Flow.SetPaused(true);
            m_Held = bar.position;
            m_Body.velocity = new Vector3(0.0f, 0.0f, 1.5f);
        }

        protected float MovedSinceHeld(Transform bar)
        {
            return (bar.position - m_Held).Length;
        }

        // The first athlete collider under `athlete`, set where the named volume is.
        protected static void PutAthleteColliderInto(Component athlete, string volumeName)
        {
            GameObject volume = GameObject.Find(volumeName);
            if (volume == null)
                return;
            foreach (Component found in athlete.GetComponentsInChildren(typeof(Collider)))
            {
                if (found.name != ContentNames.AthleteCollider)
                    continue;
                found.transform.position = volume.transform.position;
                return;
            }
        }
    }
}
