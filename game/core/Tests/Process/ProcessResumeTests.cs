// The saved competition across two processes on one user-preferences folder: the test runs once
// with GAME_CORE_RUN=1 (play into the shot put, quit) and again with GAME_CORE_RUN=2 (resume as
// the menu does, play to the final standings), over the engine's user preferences.
using System;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class ProcessResumeTests
    {
        PlayerPrefsStore m_Store;

        static string Run { get { return Environment.GetEnvironmentVariable("GAME_CORE_RUN") ?? ""; } }

        [SetUp]
        public void UseTheEnginesPreferences()
        {
            GameSession.ResetForTests();
            GameSettings.ResetForTests();
            GameLog.Sink = line => { };
            m_Store = new PlayerPrefsStore();
            Preferences.Store = m_Store;
        }

        [TearDown]
        public void Restore()
        {
            GameLog.Sink = null;
            SceneLoader.Override = null;
            ScoreReports.Current = null;
            SceneLocator.Scene = null;
            GameClock.Current = null;
            Preferences.Store = null;
        }

        [Test]
        public void RunOnePlaysAndQuits()
        {
            if (Run != "1")
                Assert.Ignore("GAME_CORE_RUN is not 1");
            new CompetitionPlay().PlayAndQuit();
            CompetitionPlay.AssertSaved(m_Store);
        }

        [Test]
        public void RunTwoResumesAndFinishes()
        {
            if (Run != "2")
                Assert.Ignore("GAME_CORE_RUN is not 2");
            CompetitionPlay.AssertSaved(m_Store);
            CompetitionPlay play = new CompetitionPlay();
            play.Resume();
            play.PlayToTheFinalStandings(m_Store);
        }
    }
}
