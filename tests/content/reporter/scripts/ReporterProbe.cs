// Test content, standing in for the menu after the game's first scene woke the reporter: once the
// local player is signed in it reports a 100 m result of 10.534 s and the 100 m's first tier
// through the reporter, then says when the banner appears and when it has fully come in, and
// a few frames into its hold writes the screen to the file ORVIK_REPORTER_SHOT names and quits.
using System.Globalization;
using OrvikEngine;

namespace ContentTestScripts
{
    public class ReporterProbe : MonoBehaviour
    {
        bool m_Reported;
        bool m_BannerSeen;
        bool m_BannerIn;
        int m_FramesHeld;

        // Landscape, as every scene after the first turns the screen.
        void Start()
        {
            Screen.orientation = ScreenOrientation.LandscapeLeft;
        }

        void Update()
        {
            if (!m_Reported)
            {
                GameCenterReporter reporter = SceneLocator.FindGameCenterReporter() as GameCenterReporter;
                if (reporter == null || !GameCenterService.Current.IsPlayerAuthenticated)
                    return;
                m_Reported = true;
                GameSession.Instance.CurrentEvent = EventEnum.HundredMetres;
                GameLog.Print("Reporter probe: reporting");
                GameCenterReporter.SendEventScore(EventEnum.HundredMetres, 10.534f);
                reporter.ReportEventAchievements(1);
                return;
            }
            AchievementBanner banner = FindObjectOfType(typeof(AchievementBanner)) as AchievementBanner;
            if (banner == null)
                return;
            if (!m_BannerSeen)
            {
                m_BannerSeen = true;
                GameLog.Print("Reporter probe: banner \"" + banner.text.Replace("\n", " / ") + "\"");
            }
            if (!m_BannerIn && banner.progress >= 1f)
            {
                m_BannerIn = true;
                GameLog.Print("Reporter probe: banner in at x " + banner.X().ToString(CultureInfo.InvariantCulture));
            }
            if (!m_BannerIn)
                return;
            ++m_FramesHeld;
            string shot = System.Environment.GetEnvironmentVariable("ORVIK_REPORTER_SHOT");
            if (m_FramesHeld == 5 && !string.IsNullOrEmpty(shot))
                Application.CaptureScreenshot(shot);
            else if (m_FramesHeld == 8)
                Application.Quit();
        }
    }
}
