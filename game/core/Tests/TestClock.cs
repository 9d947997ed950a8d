// Simulated frames for the game's routines: frames of a given length, fixed steps of 0.02 s
// before each frame's updates, and routines resumed as the engine resumes coroutines (fixed-step
// waits after the fixed step, timed waits, plain yields and end-of-frame waits after the updates).
using System;
using System.Collections;
using System.Collections.Generic;
using OrvikEngine;

namespace GameCoreTests
{
    public class TestClock : IGameClock
    {
        public const double FixedStep = 0.02;

        sealed class SecondsWait
        {
            public double Until;
        }

        sealed class FixedWait
        {
        }

        sealed class Routine
        {
            public IEnumerator Body;
            public object Wait;
        }

        readonly List<Routine> m_Routines = new List<Routine>();
        readonly List<Action> m_Updates = new List<Action>();
        double m_FixedTime;

        public double Time { get; private set; }
        public int RunningCount { get { return m_Routines.Count; } }
        public int FixedStepCount { get; private set; }

        // Runs each frame after the fixed steps, as the engine's Update pass.
        public void AddUpdate(Action update)
        {
            m_Updates.Add(update);
        }

        public void StartRoutine(MonoBehaviour owner, IEnumerator routine)
        {
            Routine running = new Routine { Body = routine };
            if (Step(running))
                m_Routines.Add(running);
        }

        public object WaitSeconds(float seconds)
        {
            return new SecondsWait { Until = Time + seconds };
        }

        public object WaitFixedStep()
        {
            return new FixedWait();
        }

        public void Frames(int count, double seconds)
        {
            for (int i = 0; i < count; ++i)
                Frame(seconds);
        }

        public void Frame(double seconds)
        {
            Time += seconds;
            // A little slack so that a frame ending on a step boundary runs that step.
            while (m_FixedTime + FixedStep <= Time + 1e-9)
            {
                m_FixedTime += FixedStep;
                ++FixedStepCount;
                Resume(r => r.Wait is FixedWait);
            }
            foreach (Action update in m_Updates.ToArray())
                update();
            Resume(r => r.Wait == null || r.Wait is WaitForEndOfFrame ||
                        (r.Wait is SecondsWait && ((SecondsWait)r.Wait).Until <= Time + 1e-9));
        }

        // Resumes the routines waiting on a matching wait when the pass began; routines started
        // during the pass wait for the next one.
        void Resume(Predicate<Routine> due)
        {
            foreach (Routine routine in m_Routines.ToArray())
            {
                if (due(routine) && !Step(routine))
                    m_Routines.Remove(routine);
            }
        }

        static bool Step(Routine routine)
        {
            if (!routine.Body.MoveNext())
                return false;
            routine.Wait = routine.Body.Current;
            return true;
        }
    }
}
