// Test content beside a spin throw's controller, shared by the discus and the shot put. When the
// level wakes it prints what an earlier run saved (the best mark, the first high score's points and
// detail) and the points of that mark; then each athlete state as the controller enters it (the
// power at the release, the distance at the landing), the spin's phases, where each finger goes
// down and is lifted, and the event's points at its end, with the mean real frame time while the
// flow waits at the start and while the implement is turned or flies (the throwing benchmark reads
// that line). Each line starts with the discipline's label.
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace ContentTestScripts
{
    public abstract class SpinThrowProbe : MonoBehaviour
    {
        ISpinThrowRelease m_Attempt;
        IGameFlow m_Flow;
        bool m_PointsPrinted;
        // Real seconds of the frames while the flow waits at the start (idle) and while the
        // implement is turned or flies (throwing), for the benchmark.
        float m_LastFrame = -1.0f;
        double m_IdleSeconds, m_ThrowingSeconds;
        int m_IdleFrames, m_ThrowingFrames;

        protected abstract string Label { get; }
        protected abstract EventEnum Event { get; }
        // The discipline's row of the points formula: A (D - B)^C.
        protected abstract float PointsA { get; }
        protected abstract float PointsB { get; }
        protected abstract float PointsC { get; }
        protected abstract SpinPerformanceModel Model { get; }
        protected abstract ISpinInput FindInput();
        // The scene's controller, its state changes passed to OnStateChanged by name.
        protected abstract ISpinThrowRelease HearController();

        public void Awake()
        {
            string best = string.Format(SaveGame.BestResultFormat, Event);
            string points = string.Format(SaveGame.HighScorePointsFormat, Event, 0);
            string detail = string.Format(SaveGame.HighScoreDetailFormat, Event, 0);
            float mark = PlayerPrefs.GetFloat(best);
            GameLog.Print(string.Format(CultureInfo.InvariantCulture, "{0} saved: {1} = {2:0.00}, {3} = {4}, {5} = {6}", Label,
                                        best, mark, points, PlayerPrefs.GetInt(points), detail, PlayerPrefs.GetString(detail)));
            // The points of the saved mark by the throws' formula, in single precision, truncated.
            float power = (float)System.Math.Pow(mark - PointsB, PointsC);
            float recomputed = PointsA * power;
            GameLog.Print(Label + " recomputed points: " +
                          (float.IsNaN(recomputed) || recomputed <= 0.0f ? 0 : (int)recomputed).ToString(CultureInfo.InvariantCulture));
        }

        public void Start()
        {
            m_Attempt = HearController();
            m_Flow = SceneLocator.FindGameFlow();
            ISpinInput input = FindInput();
            if (input != null)
                input.PhaseChanged += phase => GameLog.Print(Label + " phase: " + phase);
        }

        protected void OnStateChanged(string state)
        {
            if (state == "Release")
                GameLog.Print(string.Format(CultureInfo.InvariantCulture, "{0} athlete: Release at power {1:0}", Label,
                                            Model.Power));
            else if (state == "Landed")
                GameLog.Print(string.Format(CultureInfo.InvariantCulture, "{0} athlete: Landed at {1:0.00} m", Label,
                                            m_Attempt.Distance));
            else
                GameLog.Print(Label + " athlete: " + state);
        }

        public void Update()
        {
            MeasureFrame();
            foreach (TouchSample touch in TouchSource.Current.GetTouches())
            {
                if (touch.Phase == TouchPhase.Began || touch.Phase == TouchPhase.Ended)
                    GameLog.Print(string.Format(CultureInfo.InvariantCulture, "{0} touch: {1} at {2:0},{3:0}", Label,
                                                touch.Phase, touch.X, touch.Y));
            }
            if (m_PointsPrinted || m_Flow == null || m_Flow.CurrentState != GameState.EventOver)
                return;
            m_PointsPrinted = true;
            IEventResults results = SceneLocator.FindEventResults();
            GameLog.Print(Label + " points: " + (results != null ? results.EventPointsOne : -1));
            if (m_IdleFrames > 0 && m_ThrowingFrames > 0)
                GameLog.Print(string.Format(CultureInfo.InvariantCulture,
                                            "{0} frames: idle {1} at {2:0.000} ms, throwing {3} at {4:0.000} ms", Label,
                                            m_IdleFrames, 1000.0 * m_IdleSeconds / m_IdleFrames, m_ThrowingFrames,
                                            1000.0 * m_ThrowingSeconds / m_ThrowingFrames));
        }

        void MeasureFrame()
        {
            float now = Time.realtimeSinceStartup;
            float seconds = now - m_LastFrame;
            bool first = m_LastFrame < 0.0f;
            m_LastFrame = now;
            if (first || m_Flow == null || m_Attempt == null)
                return;
            GameState flow = m_Flow.CurrentState;
            int athlete = m_Attempt.StateNumber;
            if (flow == GameState.Presentation || flow == GameState.AttemptStart || flow == GameState.GetReady)
            {
                m_IdleSeconds += seconds;
                ++m_IdleFrames;
            }
            else if (athlete == ThrowStates.Spin || athlete == ThrowStates.Release || athlete == ThrowStates.Flight)
            {
                m_ThrowingSeconds += seconds;
                ++m_ThrowingFrames;
            }
        }
    }
}
