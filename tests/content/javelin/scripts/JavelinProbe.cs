// Test content, beside the game's javelin level: prints the stored best, points and attempts of
// earlier runs before anything of this run is saved, each measured mark when its celebration
// begins, and the event's points when it is over. For the benchmark it also times the real frames
// while the presentation waits for its tap (idle) and while the athlete runs up and the javelin
// flies (throwing), and prints both means at the first landing.
using System.Globalization;
using Common.InGame;
using JavelinEvent;
using OrvikEngine;

namespace ContentTestScripts
{
    public class JavelinProbe : MonoBehaviour
    {
        IJavelinController m_Controller;
        IGameFlow m_Flow;
        bool m_PointsPrinted;
        float m_LastFrame = -1.0f;
        double m_IdleSeconds, m_ThrowingSeconds;
        int m_IdleFrames, m_ThrowingFrames;
        bool m_FramesPrinted;

        void Awake()
        {
            string best = string.Format(SaveGame.BestResultFormat, EventEnum.Javelin);
            string points = string.Format(SaveGame.HighScorePointsFormat, EventEnum.Javelin, 0);
            string detail = string.Format(SaveGame.HighScoreDetailFormat, EventEnum.Javelin, 0);
            GameLog.Print(string.Format(CultureInfo.InvariantCulture, "Javelin start: {0} = {1:0.000}, {2} = {3}, {4} = {5}",
                                        best, PlayerPrefs.GetFloat(best), points, PlayerPrefs.GetInt(points), detail,
                                        PlayerPrefs.GetString(detail)));
        }

        void Start()
        {
            m_Flow = SceneLocator.FindGameFlow();
            m_Controller = JavelinLocator.Controller();
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            if (state == PlayerStateEnum.Celebrate)
                GameLog.Print(string.Format(CultureInfo.InvariantCulture, "Javelin mark: {0:0.000}", m_Controller.Distance));
            if (state != PlayerStateEnum.Landed || m_FramesPrinted || m_IdleFrames == 0 || m_ThrowingFrames == 0)
                return;
            m_FramesPrinted = true;
            GameLog.Print(string.Format(CultureInfo.InvariantCulture,
                                        "Javelin frames: idle {0} at {1:0.000} ms, throwing {2} at {3:0.000} ms", m_IdleFrames,
                                        1000.0 * m_IdleSeconds / m_IdleFrames, m_ThrowingFrames,
                                        1000.0 * m_ThrowingSeconds / m_ThrowingFrames));
        }

        void Update()
        {
            MeasureFrame();
            if (m_PointsPrinted || m_Flow == null || m_Flow.CurrentState != GameState.EventOver)
                return;
            m_PointsPrinted = true;
            IEventResults results = SceneLocator.FindEventResults();
            GameLog.Print("Javelin points: " + (results != null ? results.EventPointsOne : -1));
        }

        // The frame that ended at this update, by what the game showed during it.
        void MeasureFrame()
        {
            float now = Time.realtimeSinceStartup;
            float seconds = now - m_LastFrame;
            bool first = m_LastFrame < 0.0f;
            m_LastFrame = now;
            if (first || m_Flow == null || m_Controller == null)
                return;
            PlayerStateEnum athlete = m_Controller.State;
            if (m_Flow.CurrentState == GameState.Presentation)
            {
                m_IdleSeconds += seconds;
                ++m_IdleFrames;
            }
            else if (athlete == PlayerStateEnum.RunUp || athlete == PlayerStateEnum.Throwing || athlete == PlayerStateEnum.Flight)
            {
                m_ThrowingSeconds += seconds;
                ++m_ThrowingFrames;
            }
        }
    }
}
