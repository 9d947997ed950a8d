// A shared-device competition [100 m, long jump, shot put, high jump, 400 m] played on stand-in
// scenes, one built at each scene load the game asks for, moving on as the players and the
// pages' buttons would and submitting scripted results. Run one plays to player one's second
// attempt of the shot put and quits; run two resumes as the menu does and plays to the final
// standings. The checks read the preferences store, so that they hold in one process or two.
using System;
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;

namespace GameCoreTests
{
    public class CompetitionPlay
    {
        public static readonly EventEnum[] Programme = {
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

        const double kFrameSeconds = 1.0 / 30.0;

        public readonly RecordingReporter Scores = new RecordingReporter();
        public readonly List<string> Loads = new List<string>();
        public PlainFlow Flow;
        public StandInRecords Records;
        public RecordingReporter Achievements;
        public int ScenesBuilt;
        TestClock m_Clock;

        public CompetitionPlay()
        {
            ScoreReports.Current = Scores;
            SceneLoader.Override = Loads.Add;
        }

        // Run one: the menu starts the competition, the players play into the shot put, and the
        // application quits after player one's second attempt.
        public void PlayAndQuit()
        {
            GameSession session = GameSession.Instance;
            session.GameMode = GameModeEnum.SharedDevice;
            session.PlayType = PlayTypeEnum.Competition;
            session.PlayerOneProfile = new PlayerProfile(1, "Ada");
            session.PlayerTwoProfile = new PlayerProfile(2, "Bo");
            session.Programme = new List<EventEnum>(Programme);
            session.StartCompetition();
            BuildScene();
            PlayUntil(() => session.CurrentEvent == EventEnum.Shotput && Flow.CurrentState == GameState.AttemptOver &&
                            session.CurrentPlayer == CurrentPlayerEnum.PlayerOne && Flow.AttemptCount == 2);
            Assert.AreEqual(3, ScenesBuilt);
            Flow.OnApplicationQuit();
            Assert.AreEqual(GameFlowController.MenuSceneName, Loads[Loads.Count - 1]);
        }

        public static void AssertSaved(IPreferences store)
        {
            Assert.AreEqual("saved", store.GetString("Resume.Marker"));
            Assert.AreEqual(2, store.GetInt("Resume.PlayType"));
            Assert.AreEqual((int)EventEnum.Shotput, store.GetInt("Resume.Event"));
            Assert.AreEqual(1, store.GetInt("Resume.Mode"));
            Assert.AreEqual(1, store.GetInt("Resume.Player"));
            Assert.AreEqual(2, store.GetInt("Attempts.Shotput.PlayerOne.Count"));
            Assert.AreEqual(1, store.GetInt("Attempts.Shotput.PlayerTwo.Count"));
            Assert.AreEqual(15.0f, store.GetFloat("Attempts.Shotput.PlayerOne.Value2"));
            Assert.AreEqual(1900.0f, store.GetFloat("Progress.PlayerOne.Points0"));
            Assert.AreEqual(750.0f, store.GetFloat("Progress.PlayerOne.Points1"));
            Assert.AreEqual(1890.0f, store.GetFloat("Progress.PlayerTwo.Points0"));
            Assert.AreEqual(680.0f, store.GetFloat("Progress.PlayerTwo.Points1"));
            Assert.IsFalse(store.HasKey("Progress.PlayerOne.Points2") || store.HasKey("Progress.PlayerTwo.Points2"));
            Assert.AreEqual(7.5f, store.GetFloat("Best.Longjump"), "a foul beyond every valid jump is no best");
            Assert.AreEqual(10.0f, store.GetFloat("Best.HundredMetres"));
            Assert.AreEqual((int)EventEnum.FourHundred, store.GetInt("Programme.4"));
            Assert.AreEqual("Bo", store.GetString("PlayerTwo.Name"));
            Assert.AreEqual(1, store.GetInt("Settings.MusicEnabled"));
        }

        // Run two, in a fresh session: the menu reads the saved game and loads its event.
        public void Resume()
        {
            Assert.IsTrue(SaveGame.LoadResumeInfo());
            GameSession session = GameSession.Instance;
            session.ResumePending = true;
            Assert.AreEqual(EventEnum.Shotput, session.CurrentEvent);
            BuildScene();
            Assert.IsFalse(session.ResumePending);
            Assert.AreEqual(2, Records.AttemptTables[CurrentPlayerEnum.PlayerOne].Count);
            Assert.AreEqual(1, Records.AttemptTables[CurrentPlayerEnum.PlayerTwo].Count);
            Assert.AreSame(session.PlayerTwoAttempts, Records.AttemptTables[CurrentPlayerEnum.PlayerTwo]);
            Assert.AreEqual(2, Flow.AttemptCount);
            Assert.AreEqual(GameState.Presentation, Flow.CurrentState);
            Assert.AreEqual(CurrentPlayerEnum.PlayerTwo, session.CurrentPlayer);
            Assert.AreEqual(2, session.CompetitionIndex, "the resumed event's place in the programme");
            CollectionAssert.AreEqual(new[] { 1900.0f, 750.0f }, session.PlayerOnePoints);
            CollectionAssert.AreEqual(new[] { 1890.0f, 680.0f }, session.PlayerTwoPoints);
            Assert.AreEqual("Ada", session.PlayerOneProfile.PlayerName);
        }

        public void PlayToTheFinalStandings(IPreferences store)
        {
            GameSession session = GameSession.Instance;
            PlayUntil(() => Flow.CurrentState == GameState.Standings && session.IsLastCompetitionEvent());
            // 100 m 1900, long jump 750, shot put 1500, high jump 200, 400 m 1550.
            CollectionAssert.AreEqual(new[] { 1900.0f, 750, 1500, 200, 1550 }, session.PlayerOnePoints);
            Assert.AreEqual(5900, store.GetInt("Competition.Points0"));
            Assert.AreEqual(SaveGame.ProgrammeText(new List<EventEnum>(Programme)), store.GetString("Competition.Detail0"));
            Assert.AreEqual("total 5900", Scores.Reports[Scores.Reports.Count - 1]);
            Assert.AreEqual("competition 3", Achievements.Reports[Achievements.Reports.Count - 1]);
            Assert.AreEqual(1, Achievements.Reports.FindAll(report => report.StartsWith("competition")).Count);
        }

        // A discipline scene as the loaded level starts it: a new clock and scene, the HUD ready.
        void BuildScene()
        {
            ++ScenesBuilt;
            m_Clock = new TestClock();
            GameClock.Current = m_Clock;
            SceneDouble scene = new SceneDouble();
            SceneLocator.Scene = scene;
            Flow = new PlainFlow(new RelayDouble());
            Records = new StandInRecords(Flow);
            Achievements = new RecordingReporter();
            scene.Add(Flow, SceneLocator.FlowTag);
            scene.Add(Records, SceneLocator.FlowTag);
            scene.Add(Achievements);
            Flow.Start();
            Records.Start();
            Flow.SceneRoles.RaiseHudReady();
        }

        void SubmitScriptedResult()
        {
            GameSession session = GameSession.Instance;
            CurrentPlayerEnum player = session.CurrentPlayer;
            float[] results = s_Results[session.CurrentEvent][(int)player];
            if (session.AttemptsRule() == 2)
            {
                Records.SubmitRun(results[0], player);
                return;
            }
            int number = Records.AttemptTables[player].Count + 1;
            float value = results[number - 1];
            Records.SubmitAttempt(number, new ValueSuccessAttempt(value < 0 ? -value : value, value >= 0), player);
        }

        // Frame by frame until the stop condition holds.
        void PlayUntil(Func<bool> stop)
        {
            for (int frame = 0; frame < 20000 && !stop(); ++frame)
            {
                m_Clock.Frame(kFrameSeconds);
                if (stop() || Flow.Settling)
                    continue;
                int loads = Loads.Count;
                switch (Flow.CurrentState)
                {
                case GameState.InAction:
                    SubmitScriptedResult();
                    Flow.AdvanceGameState();
                    break;
                case GameState.EventOver:
                case GameState.Standings:
                    // The results and standings pages' continue buttons; none after the last event.
                    if (!(Flow.CurrentState == GameState.Standings && GameSession.Instance.IsLastCompetitionEvent()))
                        Flow.AdvanceGameState();
                    break;
                default:
                    Flow.RequestAdvance();
                    break;
                }
                if (Loads.Count > loads)
                    BuildScene();
            }
            Assert.IsTrue(stop(), "the play reached its end");
        }
    }
}
