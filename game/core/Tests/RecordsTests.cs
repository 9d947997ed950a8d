// Results: what is stored, what is reported and to whom, the end-of-event and end-of-competition
// evaluations, and the value table's order.
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class RecordsTests : GameCoreFixture
    {
        PlainFlow m_Flow;
        StandInRecords m_Records;
        RecordingReporter m_Achievements;

        void MakeEvent(EventEnum gameEvent, GameModeEnum mode, PlayTypeEnum playType)
        {
            GameSession session = GameSession.Instance;
            session.CurrentEvent = gameEvent;
            session.GameMode = mode;
            session.PlayType = playType;
            m_Flow = MakeScene(new RelayDouble(), out m_Records);
            m_Achievements = new RecordingReporter();
            Scene.Add(m_Achievements);
            m_Records.Start();
            m_Flow.SetGameState(GameState.Welcome);
            m_Flow.SetGameState(GameState.Presentation);
        }

        [Test]
        public void AFoulIsStoredButNotReported()
        {
            MakeEvent(EventEnum.Shotput, GameModeEnum.SinglePlayer, PlayTypeEnum.SingleEvent);
            m_Records.SubmitAttempt(1, new ValueSuccessAttempt(12.0f, false), CurrentPlayerEnum.PlayerOne);
            Assert.AreEqual(12.0f, m_Records.AttemptTables[CurrentPlayerEnum.PlayerOne][1].Value);
            Assert.IsEmpty(Scores.Reports);
            Assert.IsEmpty(m_Achievements.Reports);
            Assert.IsFalse(Store.HasKey("Best.Shotput"));
            Assert.AreEqual(0.0f, m_Records.BestValidAttempt(CurrentPlayerEnum.PlayerOne));

            m_Records.SubmitAttempt(2, new ValueSuccessAttempt(9.5f, true), CurrentPlayerEnum.PlayerOne);
            m_Records.SubmitAttempt(3, new ValueSuccessAttempt(7.25f, true), CurrentPlayerEnum.PlayerOne);
            CollectionAssert.AreEqual(new[] { "score Shotput 9.5", "score Shotput 7.25" }, Scores.Reports);
            CollectionAssert.AreEqual(new[] { "tier 3", "tier 2" }, m_Achievements.Reports);
            Assert.AreEqual(9.5f, Store.Peek("Best.Shotput"));
            Assert.AreEqual(9.5f, m_Records.BestValidAttempt(CurrentPlayerEnum.PlayerOne));
        }

        [Test]
        public void RunsAreReportedAndKeepTheBestTime()
        {
            MakeEvent(EventEnum.FifteenHundred, GameModeEnum.SharedDevice, PlayTypeEnum.SingleEvent);
            m_Records.SubmitRun(45.5f, CurrentPlayerEnum.PlayerOne);
            m_Records.SubmitRun(47.0f, CurrentPlayerEnum.PlayerTwo);
            Assert.AreEqual(45.5f, Store.Peek("Best.FifteenHundred"));
            Assert.AreEqual(47.0f, m_Records.RunTimes[CurrentPlayerEnum.PlayerTwo]);
            CollectionAssert.AreEqual(new[] { "tier 2", "tier 2" }, m_Achievements.Reports);
            m_Flow.SetGameState(GameState.AttemptOver);
            m_Flow.SetGameState(GameState.EventOver);
            Assert.AreEqual(1545, m_Records.EventPointsOne);
            Assert.AreEqual(1530, m_Records.EventPointsTwo);
        }

        [Test]
        public void ASubmissionWithoutATableRaisesFirst()
        {
            MakeEvent(EventEnum.Longjump, GameModeEnum.SinglePlayer, PlayTypeEnum.SingleEvent);
            Assert.Throws<KeyNotFoundException>(() => m_Records.SubmitAttempt(
                1, new ValueSuccessAttempt(8.0f, true), CurrentPlayerEnum.PlayerTwo));
            Assert.IsEmpty(Scores.Reports);
            Assert.IsEmpty(m_Achievements.Reports);
            Assert.IsFalse(Store.HasKey("Best.Longjump"));
        }

        [Test]
        public void TwoDevicesReportOnlyThisDevicesPlayer()
        {
            MakeEvent(EventEnum.Javelin, GameModeEnum.TwoDevices, PlayTypeEnum.SingleEvent);
            GameSession session = GameSession.Instance;
            // This device holds the turn while player one throws: player one is its player.
            m_Records.SubmitAttempt(1, new ValueSuccessAttempt(3.0f, true), CurrentPlayerEnum.PlayerOne);
            session.NetworkTurn = 1;
            session.CurrentPlayer = CurrentPlayerEnum.PlayerTwo;
            m_Records.SubmitAttempt(1, new ValueSuccessAttempt(6.0f, true), CurrentPlayerEnum.PlayerTwo);
            CollectionAssert.AreEqual(new[] { "score Javelin 3" }, Scores.Reports);
            CollectionAssert.AreEqual(new[] { "tier 1" }, m_Achievements.Reports);
            Assert.AreEqual(6.0f, Store.Peek("Best.Javelin"), "the other's result still sets the best");
            Assert.AreEqual(6.0f, m_Records.BestValidAttempt(CurrentPlayerEnum.PlayerTwo));
        }

        [Test]
        public void TwoDevicesWinNeedsMorePoints()
        {
            // turn at the end, player one's metres, player two's metres, reports
            object[,] cases = {
                { 0, 5.0f, 5.0f, new[] { "triple" } },
                { 0, 5.5f, 5.0f, new[] { "triple", "win" } },
                { 1, 5.5f, 5.0f, new[] { "triple" } },
                { 1, 5.0f, 6.0f, new[] { "triple", "win" } },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                SetUpGameCore();
                MakeEvent(EventEnum.Discus, GameModeEnum.TwoDevices, PlayTypeEnum.SingleEvent);
                m_Records.AttemptTables[CurrentPlayerEnum.PlayerOne][1] = new ValueSuccessAttempt((float)cases[i, 1], true);
                m_Records.AttemptTables[CurrentPlayerEnum.PlayerTwo][1] = new ValueSuccessAttempt((float)cases[i, 2], true);
                GameSession.Instance.NetworkTurn = (int)cases[i, 0];
                m_Flow.SetGameState(GameState.EventOver);
                CollectionAssert.AreEqual((string[])cases[i, 3], m_Achievements.Reports, "row " + i);
                Assert.AreEqual(2, SaveGame.LoadHighScores(EventEnum.Discus).Count);
            }
        }

        [Test]
        public void UnchosenSharedDeviceEntersOnlyPlayerTwo()
        {
            MakeEvent(EventEnum.Highjump, GameModeEnum.SharedDevice, PlayTypeEnum.Unchosen);
            m_Records.SubmitAttempt(1, new ValueSuccessAttempt(2.25f, true), CurrentPlayerEnum.PlayerOne);
            m_Records.SubmitAttempt(1, new ValueSuccessAttempt(1.75f, true), CurrentPlayerEnum.PlayerTwo);
            m_Flow.SetGameState(GameState.EventOver);
            List<HighScoreEntry> table = SaveGame.LoadHighScores(EventEnum.Highjump);
            Assert.AreEqual(1, table.Count);
            Assert.AreEqual(175, table[0].Points);
            Assert.AreEqual("1.75", table[0].Detail);
            Assert.AreEqual(225, m_Records.EventPointsOne);
        }

        [Test]
        public void CompetitionEventsAddToThePointsLists()
        {
            MakeEvent(EventEnum.Shotput, GameModeEnum.SharedDevice, PlayTypeEnum.Competition);
            m_Records.SubmitAttempt(1, new ValueSuccessAttempt(8.5f, true), CurrentPlayerEnum.PlayerOne);
            m_Records.SubmitAttempt(1, new ValueSuccessAttempt(7.5f, false), CurrentPlayerEnum.PlayerTwo);
            m_Flow.SetGameState(GameState.EventOver);
            CollectionAssert.AreEqual(new[] { 850.0f }, GameSession.Instance.PlayerOnePoints);
            CollectionAssert.AreEqual(new[] { 0.0f }, GameSession.Instance.PlayerTwoPoints);
        }

        [Test]
        public void CompetitionTiersNeedStrictlyMore()
        {
            // total, the tier reported (0: none)
            int[,] cases = { { 2500, 0 }, { 2501, 1 }, { 3500, 1 }, { 3501, 2 }, { 4500, 2 }, { 4501, 3 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                SetUpGameCore();
                MakeEvent(EventEnum.FourHundred, GameModeEnum.SinglePlayer, PlayTypeEnum.Competition);
                GameSession session = GameSession.Instance;
                session.Programme = new List<EventEnum> { EventEnum.Discus, EventEnum.Hurdles, EventEnum.Javelin,
                                                          EventEnum.Shotput, EventEnum.FourHundred };
                session.CompetitionIndex = 4;
                session.PlayerOnePoints = new List<float> { cases[i, 0] - 1000, 1000 };
                m_Flow.SetGameState(GameState.Standings);
                CollectionAssert.AreEqual(new[] { "total " + cases[i, 0] }, Scores.Reports, "total " + cases[i, 0]);
                string[] tier = cases[i, 1] == 0 ? new string[0] : new[] { "competition " + cases[i, 1] };
                CollectionAssert.AreEqual(tier, m_Achievements.Reports, "total " + cases[i, 0]);
                Assert.AreEqual(cases[i, 0], Store.Peek("Competition.Points0"));
            }
        }

        [Test]
        public void StandingsBeforeTheLastEventEvaluateNothing()
        {
            MakeEvent(EventEnum.Discus, GameModeEnum.SinglePlayer, PlayTypeEnum.Competition);
            GameSession.Instance.CompetitionIndex = 3;
            GameSession.Instance.PlayerOnePoints = new List<float> { 4000 };
            m_Flow.SetGameState(GameState.Standings);
            Assert.IsEmpty(Scores.Reports);
            Assert.IsFalse(Store.HasKey("Competition.Points0"));
        }

        [Test]
        public void TwoDevicesCompetitionReportsThisDevicesTotal()
        {
            MakeEvent(EventEnum.Polevault, GameModeEnum.TwoDevices, PlayTypeEnum.Competition);
            GameSession session = GameSession.Instance;
            session.Programme = new List<EventEnum> { EventEnum.Discus, EventEnum.Hurdles, EventEnum.Javelin,
                                                      EventEnum.Shotput, EventEnum.Polevault };
            session.CompetitionIndex = 4;
            session.PlayerOnePoints = new List<float> { 1000.5f, 1000 };
            session.PlayerTwoPoints = new List<float> { 2000, 1600 };
            // Player two's device: the other device holds the turn, player one is current.
            session.NetworkTurn = 1;
            m_Flow.SetGameState(GameState.Standings);
            CollectionAssert.AreEqual(new[] { "total 3600" }, Scores.Reports);
            CollectionAssert.AreEqual(new[] { "triple", "win", "competition 2" }, m_Achievements.Reports);
            Assert.AreEqual(2000, Store.Peek("Competition.Points0"), "the stored table keeps player one's total");
        }

        [Test]
        public void WithoutAReporterOnlyScoresAreReported()
        {
            GameSession.Instance.CurrentEvent = EventEnum.Longjump;
            m_Flow = MakeScene(new RelayDouble(), out m_Records);
            m_Records.Start();
            Assert.IsNull(m_Records.Reporter);
            m_Flow.SetGameState(GameState.Welcome);
            m_Records.SubmitAttempt(1, new ValueSuccessAttempt(7.0f, true), CurrentPlayerEnum.PlayerOne);
            CollectionAssert.AreEqual(new[] { "score Longjump 7" }, Scores.Reports);
        }

        [Test]
        public void TablesAreRenewedOnlyByTheirOwnKindOfEvent()
        {
            MakeEvent(EventEnum.Hurdles, GameModeEnum.SinglePlayer, PlayTypeEnum.SingleEvent);
            Dictionary<CurrentPlayerEnum, Dictionary<int, ValueSuccessAttempt>> tables = m_Records.AttemptTables;
            m_Flow.SetGameState(GameState.Welcome);
            Assert.AreSame(tables, m_Records.AttemptTables, "a running event keeps its attempt tables");

            MakeEvent(EventEnum.Javelin, GameModeEnum.SinglePlayer, PlayTypeEnum.SingleEvent);
            Dictionary<CurrentPlayerEnum, float> runs = m_Records.RunTimes;
            m_Flow.SetGameState(GameState.AttemptStart);
            m_Flow.SetGameState(GameState.Presentation);
            Assert.AreSame(runs, m_Records.RunTimes, "a field event keeps its run times");
        }

        [Test]
        public void RecordTableIsOrderedHighestFirst()
        {
            float[] values = { 3.0f, 5.0f, 3.0f, 9.0f };
            for (int i = 0; i < values.Length; ++i)
            {
                Store.SetFloat("Records.Shotput.Value" + i, values[i]);
                Store.SetString("Records.Shotput.Name" + i, "n" + i);
            }
            MakeEvent(EventEnum.Shotput, GameModeEnum.SinglePlayer, PlayTypeEnum.SingleEvent);
            m_Records.SortRecordTable();
            string[] names = { "n3", "n1", "n0", "n2" };
            float[] sorted = { 9.0f, 5.0f, 3.0f, 3.0f };
            for (int i = 0; i < 4; ++i)
            {
                Assert.AreEqual(sorted[i], Store.Peek("Records.Shotput.Value" + i));
                Assert.AreEqual(names[i], Store.Peek("Records.Shotput.Name" + i));
            }
            Assert.IsFalse(Store.HasKey("Records.Shotput.Value4"));
        }
    }
}
