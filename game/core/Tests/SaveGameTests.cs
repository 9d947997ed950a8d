// The saved game and records store: its keys, the high-score tables, best results and the
// resume data, round trip through the preferences store.
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using Common.InGame;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class SaveGameTests : GameCoreFixture
    {
        void StoreTenScores()
        {
            for (int i = 0; i < 10; ++i)
                SaveGame.SubmitHighScore((i + 1) * 100, "s" + (i + 1), EventEnum.Discus);
        }

        int[] Points(List<HighScoreEntry> table)
        {
            return table.ConvertAll(entry => entry.Points).ToArray();
        }

        [Test]
        public void FullTablesKeepTheTenBest()
        {
            int[] ten = { 1000, 900, 800, 700, 600, 500, 400, 300, 200, 100 };
            StoreTenScores();
            CollectionAssert.AreEqual(ten, Points(SaveGame.LoadHighScores(EventEnum.Discus)));

            SaveGame.SubmitHighScore(50, "low", EventEnum.Discus);
            CollectionAssert.AreEqual(ten, Points(SaveGame.LoadHighScores(EventEnum.Discus)));
            SaveGame.SubmitHighScore(100, "equal", EventEnum.Discus);
            List<HighScoreEntry> table = SaveGame.LoadHighScores(EventEnum.Discus);
            CollectionAssert.AreEqual(ten, Points(table));
            Assert.AreEqual("s1", table[9].Detail, "an equal tenth is dropped");

            SaveGame.SubmitHighScore(2000, "top", EventEnum.Discus);
            table = SaveGame.LoadHighScores(EventEnum.Discus);
            CollectionAssert.AreEqual(new[] { 2000, 1000, 900, 800, 700, 600, 500, 400, 300, 200 }, Points(table));
            Assert.AreEqual("top", Store.Peek("HighScore.Discus.Detail0"));
            Assert.AreEqual(2000, Store.Peek("HighScore.Discus.Points0"));
        }

        [Test]
        public void OnlyChangedEntriesAreWritten()
        {
            StoreTenScores();
            Store.WriteCount = 0;
            SaveGame.SubmitHighScore(50, "low", EventEnum.Discus);
            Assert.AreEqual(0, Store.WriteCount, "a score that is not kept");
            SaveGame.SubmitHighScore(150, "new tenth", EventEnum.Discus);
            Assert.AreEqual(2, Store.WriteCount, "the tenth entry's points and detail");
            Assert.AreEqual("new tenth", Store.Peek("HighScore.Discus.Detail9"));

            SaveGame.SaveCompetitionPoints(CurrentPlayerEnum.PlayerOne, new List<float> { 1, 2 });
            SaveGame.SaveProgramme(new List<EventEnum> { EventEnum.Hurdles });
            Store.WriteCount = 0;
            SaveGame.SaveCompetitionPoints(CurrentPlayerEnum.PlayerOne, new List<float> { 1, 2 });
            SaveGame.SaveProgramme(new List<EventEnum> { EventEnum.Hurdles });
            Assert.AreEqual(0, Store.WriteCount, "the same progress again");
        }

        [Test]
        public void EqualPointsKeepTheirOrder()
        {
            SaveGame.SubmitHighScore(300, "first", EventEnum.Hurdles);
            SaveGame.SubmitHighScore(500, "high", EventEnum.Hurdles);
            SaveGame.SubmitHighScore(300, "second", EventEnum.Hurdles);
            List<HighScoreEntry> table = SaveGame.LoadHighScores(EventEnum.Hurdles);
            CollectionAssert.AreEqual(new[] { "high", "first", "second" }, table.ConvertAll(entry => entry.Detail));
        }

        [Test]
        public void BestResultsKeepTheBetterValue()
        {
            Assert.AreEqual(0.0f, SaveGame.GetBestResult(EventEnum.HundredMetres));
            Assert.AreEqual(1, Log.Count, "a missing best result is logged");
            SaveGame.UpdateBestTime(10.5f, EventEnum.HundredMetres);
            Assert.AreEqual(10.5f, Store.Peek("Best.HundredMetres"));
            Store.SetFloat("Best.HundredMetres", 10.4f);
            SaveGame.UpdateBestTime(10.5f, EventEnum.HundredMetres);
            Assert.AreEqual(10.4f, SaveGame.GetBestResult(EventEnum.HundredMetres));
            SaveGame.UpdateBestTime(10.3f, EventEnum.HundredMetres);
            Assert.AreEqual(10.3f, SaveGame.GetBestResult(EventEnum.HundredMetres));

            SaveGame.UpdateBestDistance(60.0f, EventEnum.Javelin);
            SaveGame.UpdateBestDistance(59.0f, EventEnum.Javelin);
            SaveGame.UpdateBestDistance(60.0f, EventEnum.Javelin);
            Assert.AreEqual(60.0f, SaveGame.GetBestResult(EventEnum.Javelin));
            SaveGame.UpdateBestDistance(61.5f, EventEnum.Javelin);
            Assert.AreEqual(61.5f, SaveGame.GetBestResult(EventEnum.Javelin));
        }

        [Test]
        public void CompetitionScoresTruncateEachEventFirst()
        {
            List<EventEnum> programme = new List<EventEnum> { EventEnum.Highjump, EventEnum.Discus };
            SaveGame.SubmitCompetitionScore(new List<float> { 1234.9f, 800.5f }, programme);
            Assert.AreEqual(2034, Store.Peek("Competition.Points0"));
            string detail = (string)Store.Peek("Competition.Detail0");
            Assert.AreEqual(PrefsConvert.EventDisplayName(EventEnum.Highjump) + "|" +
                            PrefsConvert.EventDisplayName(EventEnum.Discus) + "|", detail);
            SaveGame.SubmitCompetitionScore(new List<float> { 3000 }, programme);
            CollectionAssert.AreEqual(new[] { 3000, 2034 }, Points(SaveGame.LoadCompetitionScores()));
        }

        [Test]
        public void CompetitionPointsBeyondTheListAreDeleted()
        {
            SaveGame.SaveCompetitionPoints(CurrentPlayerEnum.PlayerTwo, new List<float> { 1, 2, 3, 4, 5 });
            SaveGame.SaveCompetitionPoints(CurrentPlayerEnum.PlayerTwo, new List<float> { 7.5f, 8, 9 });
            Assert.AreEqual(7.5f, Store.Peek("Progress.PlayerTwo.Points0"));
            Assert.IsFalse(Store.HasKey("Progress.PlayerTwo.Points3"));
            Assert.IsFalse(Store.HasKey("Progress.PlayerTwo.Points4"));
            CollectionAssert.AreEqual(new[] { 7.5f, 8, 9 }, SaveGame.LoadCompetitionPoints(CurrentPlayerEnum.PlayerTwo));
            CollectionAssert.IsEmpty(SaveGame.LoadCompetitionPoints(CurrentPlayerEnum.PlayerOne));
        }

        [Test]
        public void AttemptsRoundTripUnderTheirKeys()
        {
            Dictionary<int, ValueSuccessAttempt> table = new Dictionary<int, ValueSuccessAttempt> {
                { 1, new ValueSuccessAttempt(7.5f, true) }, { 2, new ValueSuccessAttempt(8.25f, false) },
            };
            SaveGame.SaveAttempts(table, EventEnum.Longjump, CurrentPlayerEnum.PlayerTwo);
            Assert.AreEqual(2, Store.Peek("Attempts.Longjump.PlayerTwo.Count"));
            Assert.AreEqual(8.25f, Store.Peek("Attempts.Longjump.PlayerTwo.Value2"));
            Assert.AreEqual(0, Store.Peek("Attempts.Longjump.PlayerTwo.Success2"));
            Assert.AreEqual(1, Store.Peek("Attempts.Longjump.PlayerTwo.Success1"));
            Dictionary<int, ValueSuccessAttempt> loaded = SaveGame.LoadAttempts(EventEnum.Longjump, CurrentPlayerEnum.PlayerTwo);
            Assert.AreEqual(2, loaded.Count);
            Assert.AreEqual(7.5f, loaded[1].Value);
            Assert.IsTrue(loaded[1].Success);
            Assert.IsFalse(loaded[2].Success);
            Assert.IsEmpty(SaveGame.LoadAttempts(EventEnum.Longjump, CurrentPlayerEnum.PlayerOne));
        }

        [Test]
        public void DamagedAttemptCountsAreBounded()
        {
            // stored count, attempts read
            int[,] cases = { { 1000000, 3 }, { -5, 0 }, { int.MinValue, 0 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                Log.Clear();
                Store.SetInt("Attempts.Discus.PlayerOne.Count", cases[i, 0]);
                Store.SetFloat("Attempts.Discus.PlayerOne.Value1", 40.0f);
                Assert.AreEqual(cases[i, 1], SaveGame.LoadAttempts(EventEnum.Discus, CurrentPlayerEnum.PlayerOne).Count);
                Assert.AreEqual(1, Log.Count, "one line for count " + cases[i, 0]);
            }
        }

        [Test]
        public void ResumeInfoRoundTrips()
        {
            GameSession session = GameSession.Instance;
            session.PlayType = PlayTypeEnum.Competition;
            session.CurrentEvent = EventEnum.Polevault;
            session.GameMode = GameModeEnum.SharedDevice;
            session.PlayerOneProfile = new PlayerProfile(3, "Ada");
            session.PlayerTwoProfile = new PlayerProfile(4, "Bo");
            SaveGame.SaveResumeInfo(1);
            Assert.AreEqual(2, Store.Peek("Resume.PlayType"));
            Assert.AreEqual(9, Store.Peek("Resume.Event"));
            Assert.AreEqual(1, Store.Peek("Resume.Mode"));
            Assert.AreEqual(1, Store.Peek("Resume.Player"));
            Assert.AreEqual("Bo", Store.Peek("PlayerTwo.Name"));
            Assert.AreEqual(3, Store.Peek("PlayerOne.Athlete"));

            GameSession.ResetForTests();
            Assert.IsTrue(SaveGame.LoadResumeInfo());
            session = GameSession.Instance;
            Assert.AreEqual(PlayTypeEnum.Competition, session.PlayType);
            Assert.AreEqual(EventEnum.Polevault, session.CurrentEvent);
            Assert.AreEqual(GameModeEnum.SharedDevice, session.GameMode);
            Assert.AreEqual(CurrentPlayerEnum.PlayerTwo, session.CurrentPlayer);
            Assert.AreEqual("Ada", session.PlayerOneProfile.PlayerName);
            Assert.AreEqual(4, session.PlayerTwoProfile.AthleteIndex);
        }

        [Test]
        public void DamagedResumeInfoLeavesTheSession()
        {
            // key, damaged value
            object[,] cases = { { "Resume.Event", 42 }, { "Resume.PlayType", -1 }, { "Resume.Mode", 3 },
                                { "Resume.Player", 2 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                Log.Clear();
                GameSession.ResetForTests();
                SaveGame.SaveResumeInfo(1);
                Store.SetInt((string)cases[i, 0], (int)cases[i, 1]);
                GameSession.Instance.CurrentEvent = EventEnum.Discus;
                Assert.IsFalse(SaveGame.LoadResumeInfo(), (string)cases[i, 0]);
                Assert.AreEqual(EventEnum.Discus, GameSession.Instance.CurrentEvent);
                Assert.AreEqual(1, Log.Count);
            }
        }

        [Test]
        public void PlayerTwoWithoutAProfileIsLogged()
        {
            GameSession.Instance.GameMode = GameModeEnum.SharedDevice;
            SaveGame.SaveResumeInfo(0);
            Assert.AreEqual(1, Store.Peek("Resume.Mode"));
            Assert.IsFalse(Store.HasKey("PlayerTwo.Name"));
            Assert.AreEqual(1, Log.Count);
        }

        [Test]
        public void ProgrammeRoundTripsAndStopsAtAGap()
        {
            SaveGame.SaveProgramme(new List<EventEnum> { EventEnum.Hurdles, EventEnum.Discus, EventEnum.Javelin });
            Assert.AreEqual(8, Store.Peek("Programme.0"));
            CollectionAssert.AreEqual(new[] { EventEnum.Hurdles, EventEnum.Discus, EventEnum.Javelin },
                                      SaveGame.LoadProgramme());
            Store.DeleteKey("Programme.1");
            CollectionAssert.AreEqual(new[] { EventEnum.Hurdles }, SaveGame.LoadProgramme());
        }

        [Test]
        public void TextsAreTheSameInEveryLocale()
        {
            CultureInfo previous = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                GameSession.Instance.PlayerOnePoints = new List<float> { 2.25f };
                StringAssert.Contains("2.25", TextFormat.PointsTextOne());
                Store.SetFloat("Attempts.Shotput.PlayerOne.Value1", 1.0f);
                Store.SetInt("Attempts.Shotput.PlayerOne.Count", 1);
                Assert.AreEqual(1, SaveGame.LoadAttempts(EventEnum.Shotput, CurrentPlayerEnum.PlayerOne).Count);
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = previous;
            }
        }
    }
}
