// Test content, beside the game's javelin level: prints the stored best, points and attempts of
// earlier runs before anything of this run is saved, each measured mark when its celebration
// begins, and the event's points when it is over.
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
        }

        void Update()
        {
            if (m_PointsPrinted || m_Flow == null || m_Flow.CurrentState != GameState.EventOver)
                return;
            m_PointsPrinted = true;
            IEventResults results = SceneLocator.FindEventResults();
            GameLog.Print("Javelin points: " + (results != null ? results.EventPointsOne : -1));
        }
    }
}
