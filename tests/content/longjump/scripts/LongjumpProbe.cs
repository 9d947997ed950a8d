// Test content, the long jump level's start: prints what earlier runs saved of the long jump (the
// best distance, the first high score's points, player one's three attempts) before anything of
// this run is saved, and the event's points once it is over.
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace ContentTestScripts
{
    public class LongjumpProbe : GameBehaviour
    {
        IGameFlow m_Flow;
        bool m_PointsPrinted;

        void Awake()
        {
            string best = string.Format(SaveGame.BestResultFormat, EventEnum.Longjump);
            string points = string.Format(SaveGame.HighScorePointsFormat, EventEnum.Longjump, 0);
            string attempts = string.Format(SaveGame.AttemptPrefixFormat, EventEnum.Longjump, CurrentPlayerEnum.PlayerOne);
            string text = string.Format(CultureInfo.InvariantCulture, "Long jump saved: {0} = {1:0.000}, {2} = {3}", best,
                                        PlayerPrefs.GetFloat(best), points, PlayerPrefs.GetInt(points));
            for (int i = 1; i <= 3; ++i)
                text += string.Format(CultureInfo.InvariantCulture, ", {0}.Value{1} = {2:0.000}", attempts, i,
                                      PlayerPrefs.GetFloat(attempts + ".Value" + i));
            for (int i = 1; i <= 3; ++i)
                text += string.Format(CultureInfo.InvariantCulture, ", {0}.Success{1} = {2}", attempts, i,
                                      PlayerPrefs.GetInt(attempts + ".Success" + i));
            GameLog.Print(text);
        }

        void Start()
        {
            m_Flow = SceneLocator.FindGameFlow();
        }

        public override void OnUpdate()
        {
            if (m_PointsPrinted || m_Flow == null || m_Flow.CurrentState != GameState.EventOver)
                return;
            m_PointsPrinted = true;
            IEventResults results = SceneLocator.FindEventResults();
            GameLog.Print("Long jump points: " + (results != null ? results.EventPointsOne : -1));
        }
    }
}
