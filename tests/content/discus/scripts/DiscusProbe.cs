// Test content beside the discus's controller. When the level wakes it prints what an earlier run
// saved (the best mark, the first high score's points and detail) and the points of that mark;
// then each athlete state as the controller enters it (the power at the release, the distance at
// the landing), the spin's phases, where each finger goes down and is lifted, and the event's
// points at its end, with the mean real frame time while the flow waits at the start and while the
// discus is spun or flies (the throwing benchmark reads that line).
using System.Globalization;
using Common.InGame;
using DiscusEvent;
using OrvikEngine;

namespace ContentTestScripts
{
    public class DiscusProbe : MonoBehaviour
    {
        IDiscusController m_Controller;
        IGameFlow m_Flow;
        bool m_PointsPrinted;
        // Real seconds of the frames while the flow waits at the start (idle) and while the discus
        // is spun or flies (throwing), for the benchmark.
        float m_LastFrame = -1.0f;
        double m_IdleSeconds, m_ThrowingSeconds;
        int m_IdleFrames, m_ThrowingFrames;

        void Awake()
        {
            string best = string.Format(SaveGame.BestResultFormat, EventEnum.Discus);
            string points = string.Format(SaveGame.HighScorePointsFormat, EventEnum.Discus, 0);
            string detail = string.Format(SaveGame.HighScoreDetailFormat, EventEnum.Discus, 0);
            float mark = PlayerPrefs.GetFloat(best);
            GameLog.Print(string.Format(CultureInfo.InvariantCulture, "Discus saved: {0} = {1:0.00}, {2} = {3}, {4} = {5}",
                                        best, mark, points, PlayerPrefs.GetInt(points), detail, PlayerPrefs.GetString(detail)));
            // The points of the saved mark by the throws' formula, in single precision, truncated.
            float power = (float)System.Math.Pow(mark - 4.0f, 1.1f);
            float recomputed = 12.91f * power;
            GameLog.Print("Discus recomputed points: " +
                          (float.IsNaN(recomputed) || recomputed <= 0.0f ? 0 : (int)recomputed).ToString(CultureInfo.InvariantCulture));
        }

        void Start()
        {
            m_Controller = DiscusLocator.FindController();
            m_Flow = SceneLocator.FindGameFlow();
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
            IDiscusInput input = DiscusLocator.FindInput();
            if (input != null)
                input.PhaseChanged += phase => GameLog.Print("Discus phase: " + phase);
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            if (state == PlayerStateEnum.Release)
                GameLog.Print(string.Format(CultureInfo.InvariantCulture, "Discus athlete: Release at power {0:0}",
                                            DiscusPerformanceModel.Instance.Power));
            else if (state == PlayerStateEnum.Landed)
                GameLog.Print(string.Format(CultureInfo.InvariantCulture, "Discus athlete: Landed at {0:0.00} m",
                                            m_Controller.Distance));
            else
                GameLog.Print("Discus athlete: " + state);
        }

        void Update()
        {
            MeasureFrame();
            foreach (TouchSample touch in TouchSource.Current.GetTouches())
            {
                if (touch.Phase == TouchPhase.Began || touch.Phase == TouchPhase.Ended)
                    GameLog.Print(string.Format(CultureInfo.InvariantCulture, "Discus touch: {0} at {1:0},{2:0}", touch.Phase,
                                                touch.X, touch.Y));
            }
            if (m_PointsPrinted || m_Flow == null || m_Flow.CurrentState != GameState.EventOver)
                return;
            m_PointsPrinted = true;
            IEventResults results = SceneLocator.FindEventResults();
            GameLog.Print("Discus points: " + (results != null ? results.EventPointsOne : -1));
            if (m_IdleFrames > 0 && m_ThrowingFrames > 0)
                GameLog.Print(string.Format(CultureInfo.InvariantCulture,
                                            "Discus frames: idle {0} at {1:0.000} ms, throwing {2} at {3:0.000} ms",
                                            m_IdleFrames, 1000.0 * m_IdleSeconds / m_IdleFrames, m_ThrowingFrames,
                                            1000.0 * m_ThrowingSeconds / m_ThrowingFrames));
        }

        void MeasureFrame()
        {
            float now = Time.realtimeSinceStartup;
            float seconds = now - m_LastFrame;
            bool first = m_LastFrame < 0.0f;
            m_LastFrame = now;
            if (first || m_Flow == null || m_Controller == null)
                return;
            GameState flow = m_Flow.CurrentState;
            PlayerStateEnum athlete = m_Controller.State;
            if (flow == GameState.Presentation || flow == GameState.AttemptStart || flow == GameState.GetReady)
            {
                m_IdleSeconds += seconds;
                ++m_IdleFrames;
            }
            else if (athlete == PlayerStateEnum.Spin || athlete == PlayerStateEnum.Release || athlete == PlayerStateEnum.Flight)
            {
                m_ThrowingSeconds += seconds;
                ++m_ThrowingFrames;
            }
        }
    }
}
