// A shared-device competition played on stand-in scenes, saved in the middle of the shot put,
// and resumed by a second run over the same preferences, as the menu resumes it: once through
// the flows, results and store together.
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class ResumeTests : GameCoreFixture
    {
        static readonly EventEnum[] s_Programme = {
            EventEnum.HundredMetres, EventEnum.Longjump, EventEnum.Shotput, EventEnum.Highjump, EventEnum.FourHundred,
        };

        // Each player's results in order: run times, or attempt values (negative: a foul).
        static readonly Dictionary<EventEnum, float[][]> s_Results = new Dictionary<EventEnum, float[][]> {
            { EventEnum.HundredMetres, new[] { new[] { 10.0f }, new[] { 11.0f } } },
            { EventEnum.Longjump, new[] { new[] { 7.0f, -8.9f, 7.5f }, new[] { 6.5f, 6.8f, -9.0f } } },
            { EventEnum.Shotput, new[] { new[] { 14.0f, 15.0f, 12.0f }, new[] { 13.0f, 13.5f, 14.5f } } },
            { EventEnum.Highjump, new[] { new[] { 2.0f, -2.2f, 1.9f }, new[] { 1.8f, 1.85f, 1.9f } } },
            { EventEnum.FourHundred, new[] { new[] { 45.0f }, new[] { 47.0f } } },
        };

        StandInFlow m_Flow;
        StandInRecords m_Records;
        RecordingReporter m_Achievements;
        int m_ScenesBuilt;

        // A discipline scene as the loaded level starts it: a new clock and scene, and the HUD ready.
        void BuildScene()
        {
            ++m_ScenesBuilt;
            Clock = new TestClock();
            GameClock.Current = Clock;
            Scene = new SceneDouble();
            SceneLocator.Scene = Scene;
            m_Flow = MakeScene(new RelayDouble(), out m_Records);
            m_Achievements = new RecordingReporter();
            Scene.Add(m_Achievements);
            m_Flow.Start();
            m_Records.Start();
            m_Flow.OnHudReady();
        }

        void SubmitScriptedResult()
        {
            GameSession session = GameSession.Instance;
            CurrentPlayerEnum player = session.CurrentPlayer;
            float[] results = s_Results[session.CurrentEvent][(int)player];
            if (session.AttemptsRule() == 2)
            {
                m_Records.SubmitRun(results[0], player);
                return;
            }
            int number = m_Records.AttemptTables[player].Count + 1;
            float value = results[number - 1];
            m_Records.SubmitAttempt(number, new ValueSuccessAttempt(value < 0 ? -value : value, value >= 0), player);
        }

        // Plays frame by frame until the stop condition holds, moving on as a player would and
        // building each scene the session loads.
        void PlayUntil(System.Func<bool> stop)
        {
            for (int frame = 0; frame < 20000 && !stop(); ++frame)
            {
                Clock.Frame(FrameSeconds);
                if (stop())
                    return;
                if (m_Flow.Settling)
                    continue;
                int loads = Loads.Count;
                switch (m_Flow.CurrentState)
                {
                case GameState.InAction:
                    SubmitScriptedResult();
                    m_Flow.AdvanceGameState();
                    break;
                case GameState.EventOver:
                case GameState.Standings:
                    // The results and standings pages' continue buttons; none after the last event.
                    if (m_Flow.CurrentState == GameState.Standings && GameSession.Instance.IsLastCompetitionEvent())
                        return;
                    m_Flow.AdvanceGameState();
                    break;
                default:
                    m_Flow.RequestAdvance();
                    break;
                }
                if (Loads.Count > loads)
                    BuildScene();
            }
            Assert.IsTrue(stop(), "the play reached its end");
        }

        [Test]
        public void SavedCompetitionResumesAndFinishes()
        {
            // Run one: the menu starts the competition.
            GameSession session = GameSession.Instance;
            session.GameMode = GameModeEnum.SharedDevice;
            session.PlayType = PlayTypeEnum.Competition;
            session.PlayerOneProfile = new PlayerProfile(1, "Ada");
            session.PlayerTwoProfile = new PlayerProfile(2, "Bo");
            session.Programme = new List<EventEnum>(s_Programme);
            session.StartCompetition();
            BuildScene();
            PlayUntil(() => session.CurrentEvent == EventEnum.Shotput && m_Flow.CurrentState == GameState.AttemptOver &&
                            session.CurrentPlayer == CurrentPlayerEnum.PlayerOne && m_Flow.AttemptCount == 2);
            Assert.AreEqual(3, m_ScenesBuilt);
            m_Flow.OnApplicationQuit();

            Assert.AreEqual("saved", Store.Peek("Resume.Marker"));
            Assert.AreEqual(2, Store.Peek("Resume.PlayType"));
            Assert.AreEqual((int)EventEnum.Shotput, Store.Peek("Resume.Event"));
            Assert.AreEqual(1, Store.Peek("Resume.Mode"));
            Assert.AreEqual(1, Store.Peek("Resume.Player"));
            Assert.AreEqual(2, Store.Peek("Attempts.Shotput.PlayerOne.Count"));
            Assert.AreEqual(1, Store.Peek("Attempts.Shotput.PlayerTwo.Count"));
            Assert.AreEqual(15.0f, Store.Peek("Attempts.Shotput.PlayerOne.Value2"));
            Assert.AreEqual(1900.0f, Store.Peek("Progress.PlayerOne.Points0"));
            Assert.AreEqual(750.0f, Store.Peek("Progress.PlayerOne.Points1"));
            Assert.AreEqual(1890.0f, Store.Peek("Progress.PlayerTwo.Points0"));
            Assert.AreEqual(680.0f, Store.Peek("Progress.PlayerTwo.Points1"));
            Assert.IsFalse(Store.HasKey("Progress.PlayerOne.Points2") || Store.HasKey("Progress.PlayerTwo.Points2"));
            Assert.AreEqual(7.5f, Store.Peek("Best.Longjump"), "a foul beyond every valid jump is no best");
            Assert.AreEqual(10.0f, Store.Peek("Best.HundredMetres"));
            Assert.AreEqual((int)EventEnum.FourHundred, Store.Peek("Programme.4"));
            Assert.AreEqual("Bo", Store.Peek("PlayerTwo.Name"));
            Assert.AreEqual(1, Store.Peek("Settings.MusicEnabled"));
            Assert.AreEqual(GameFlowController.MenuSceneName, Loads[Loads.Count - 1]);

            // Run two: a new process over the same preferences; the menu resumes.
            GameSession.ResetForTests();
            GameSettings.ResetForTests();
            Loads.Clear();
            SaveGame.LoadResumeInfo();
            session = GameSession.Instance;
            session.ResumePending = true;
            Assert.AreEqual(EventEnum.Shotput, session.CurrentEvent);
            BuildScene();
            Assert.IsFalse(session.ResumePending);
            Assert.AreEqual(2, m_Records.AttemptTables[CurrentPlayerEnum.PlayerOne].Count);
            Assert.AreEqual(1, m_Records.AttemptTables[CurrentPlayerEnum.PlayerTwo].Count);
            Assert.AreSame(session.PlayerTwoAttempts, m_Records.AttemptTables[CurrentPlayerEnum.PlayerTwo]);
            Assert.AreEqual(2, m_Flow.AttemptCount);
            Assert.AreEqual(GameState.Presentation, m_Flow.CurrentState);
            Assert.AreEqual(CurrentPlayerEnum.PlayerTwo, session.CurrentPlayer);
            Assert.AreEqual(2, session.CompetitionIndex, "the resumed event's place in the programme");
            CollectionAssert.AreEqual(new[] { 1900.0f, 750.0f }, session.PlayerOnePoints);
            Assert.AreEqual("Ada", session.PlayerOneProfile.PlayerName);

            PlayUntil(() => m_Flow.CurrentState == GameState.Standings && session.IsLastCompetitionEvent());
            // 100 m 1900, long jump 750, shot put 1500, high jump 200, 400 m 1550.
            CollectionAssert.AreEqual(new[] { 1900.0f, 750, 1500, 200, 1550 }, session.PlayerOnePoints);
            Assert.AreEqual(5900, Store.Peek("Competition.Points0"));
            Assert.AreEqual(SaveGame.ProgrammeText(new List<EventEnum>(s_Programme)), Store.Peek("Competition.Detail0"));
            Assert.AreEqual("total 5900", Scores.Reports[Scores.Reports.Count - 1]);
            Assert.AreEqual("competition 3", m_Achievements.Reports[m_Achievements.Reports.Count - 1]);
            Assert.AreEqual(1, m_Achievements.Reports.FindAll(report => report.StartsWith("competition")).Count);
        }
    }
}
