// The running scoring: combined-events points of run times, tiers at their thresholds, result
// texts, bad times, and a run through the records machinery.
using System;
using System.Collections.Generic;
using Common.InGame;
using FifteenHundredEvent;
using FourHundredEvent;
using GameCoreTests;
using HundredMetresEvent;
using HurdlesEvent;
using NUnit.Framework;

namespace RunningInputScoringTests
{
    [TestFixture]
    public class RunningScoringTests : RunningFixture
    {
        static RunningScoring Make(string discipline)
        {
            switch (discipline)
            {
            case "100m": return new HundredMetresScoring();
            case "hurdles": return new HurdlesScoring();
            case "400m": return new FourHundredScoring();
            default: return new FifteenHundredScoring();
            }
        }

        [Test]
        public void PointsFollowTheCombinedEventsFormula()
        {
            // discipline, seconds, points: INT(A × (B − T)^C); the 1000-point marks of the
            // published tables are 10.395 s, 13.80 s, 46.17 s and 233.79 s.
            object[,] cases = {
                { "100m", 9.5f, 1223 }, { "100m", 8.75f, 1426 }, { "100m", 10.0f, 1096 }, { "100m", 0.0f, 4758 },
                { "100m", 17.99f, 0 }, { "100m", 18.0f, 0 }, { "100m", 25.0f, 0 },
                { "hurdles", 13.8f, 1000 }, { "hurdles", 12.0f, 1249 }, { "hurdles", 28.5f, 0 },
                { "400m", 15.0f, 3105 }, { "400m", 17.0f, 2939 }, { "400m", 46.17f, 1000 }, { "400m", 82.0f, 0 },
                { "1500m", 28.0f, 3076 }, { "1500m", 233.79f, 1000 }, { "1500m", 480.0f, 0 },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                RunningScoring scoring = Make((string)cases[i, 0]);
                Assert.AreEqual((int)cases[i, 2], scoring.Points((float)cases[i, 1]),
                                cases[i, 0] + " " + cases[i, 1] + " s");
            }
        }

        [Test]
        public void TiersFallToTheLowerTierAtEachThreshold()
        {
            // discipline, seconds, tier
            object[,] cases = {
                { "100m", 8.7499f, 3 }, { "100m", 8.75f, 2 }, { "100m", 9.4999f, 2 }, { "100m", 9.5f, 1 },
                { "100m", 10.4999f, 1 }, { "100m", 10.5f, 0 },
                { "hurdles", 10.999f, 3 }, { "hurdles", 11.0f, 2 }, { "hurdles", 12.0f, 1 }, { "hurdles", 13.0f, 0 },
                { "400m", 14.999f, 3 }, { "400m", 15.0f, 2 }, { "400m", 16.0f, 1 }, { "400m", 17.0f, 0 },
                { "1500m", 27.999f, 3 }, { "1500m", 28.0f, 2 }, { "1500m", 31.999f, 1 }, { "1500m", 32.0f, 0 },
                { "100m", float.NaN, 0 }, { "400m", -1.0f, 0 }, { "1500m", float.PositiveInfinity, 0 },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                RunningScoring scoring = Make((string)cases[i, 0]);
                Assert.AreEqual((int)cases[i, 2], scoring.TierForTime((float)cases[i, 1]),
                                cases[i, 0] + " " + cases[i, 1] + " s");
            }
        }

        [Test]
        public void TheSprintsLogTheTimeOfATier()
        {
            Make("100m").TierForTime(9.5f);
            Make("hurdles").TierForTime(12.25f);
            Make("400m").TierForTime(15.0f);
            Make("1500m").TierForTime(30.0f);
            CollectionAssert.AreEqual(new[] { "100 m time: 9.5 s", "Hurdles time: 12.25 s" }, Log);
        }

        [Test]
        public void TimesNoRunCanGiveScoreNothing()
        {
            RunningScoring scoring = Make("100m");
            Assert.AreEqual(0, scoring.Points(float.NaN));
            Assert.AreEqual(0, scoring.Points(-5.0f));
            Assert.AreEqual(0, scoring.Points(float.NegativeInfinity));
            Assert.AreEqual(3, Log.Count, "each bad time is logged");
            Assert.AreEqual(0, scoring.PointsForRun(CurrentPlayerEnum.PlayerTwo), "no run, no points");
            Assert.AreEqual("", scoring.AttemptsText(CurrentPlayerEnum.PlayerTwo));
        }

        [Test]
        public void TheResultTextIsTheRunTime()
        {
            RunningScoring scoring = Make("400m");
            scoring.RunTimes[CurrentPlayerEnum.PlayerOne] = 15.0f;
            scoring.RunTimes[CurrentPlayerEnum.PlayerTwo] = 16.256f;
            Assert.AreEqual("15.00", scoring.AttemptsText(CurrentPlayerEnum.PlayerOne));
            Assert.AreEqual("16.26", scoring.AttemptsText(CurrentPlayerEnum.PlayerTwo));
            Assert.AreEqual(3105, scoring.PointsForRun(CurrentPlayerEnum.PlayerOne));
            Assert.Throws<NotSupportedException>(() => scoring.TargetText(CurrentPlayerEnum.PlayerOne));
            Assert.Throws<Exception>(() => scoring.PointsForAttempts(CurrentPlayerEnum.PlayerOne));
        }

        [Test]
        public void EachDisciplineHasItsOwnValueTable()
        {
            HashSet<string> keys = new HashSet<string>();
            foreach (string discipline in new[] { "100m", "hurdles", "400m", "1500m" })
            {
                RunningScoring scoring = Make(discipline);
                Assert.IsTrue(keys.Add(scoring.RecordNameKey), discipline);
                Assert.IsTrue(keys.Add(scoring.RecordValueKey), discipline);
            }
        }

        [Test]
        public void AFinishedRunIsReportedStoredAndScored()
        {
            GameSession session = GameSession.Instance;
            session.CurrentEvent = EventEnum.HundredMetres;
            session.GameMode = GameModeEnum.SharedDevice;
            PlainFlow flow = new PlainFlow(null);
            HundredMetresScoring scoring = new HundredMetresScoring();
            Scene.Add(flow, SceneLocator.FlowTag);
            Scene.Add(scoring, SceneLocator.FlowTag);
            RecordingReporter achievements = new RecordingReporter();
            Scene.Add(achievements);
            scoring.Start();
            Assert.AreSame(flow, scoring.GameFlow);
            Assert.AreSame(HundredMetresPerformanceModel.Instance, scoring.PerformanceModel);
            Assert.AreSame(achievements, scoring.Reporter);

            flow.SetGameState(GameState.Welcome);
            flow.SetGameState(GameState.Presentation);
            scoring.SubmitRun(9.5f, CurrentPlayerEnum.PlayerOne);
            scoring.SubmitRun(8.75f, CurrentPlayerEnum.PlayerTwo);
            CollectionAssert.AreEqual(new[] { "tier 1", "tier 2" }, achievements.Reports);
            CollectionAssert.AreEqual(new[] { "score HundredMetres 9.5", "score HundredMetres 8.75" }, Scores.Reports);
            flow.SetGameState(GameState.AttemptOver);
            flow.SetGameState(GameState.EventOver);
            Assert.AreEqual(1223, scoring.EventPointsOne);
            Assert.AreEqual(1426, scoring.EventPointsTwo);
            List<HighScoreEntry> table = SaveGame.LoadHighScores(EventEnum.HundredMetres);
            Assert.AreEqual(2, table.Count);
            Assert.AreEqual(1426, table[0].Points);
            Assert.AreEqual("8.75", table[0].Detail);
            Assert.AreEqual("9.50", table[1].Detail);

            scoring.OnDestroy();
            scoring.EventPointsOne = 0;
            flow.SetGameState(GameState.Welcome);
            flow.SetGameState(GameState.EventOver);
            Assert.AreEqual(0, scoring.EventPointsOne, "a destroyed scoring no longer follows the flow");
        }

        [Test]
        public void WithoutAFlowTheScoringStillStarts()
        {
            FifteenHundredScoring scoring = new FifteenHundredScoring();
            scoring.Start();
            Assert.IsNull(scoring.GameFlow);
            Assert.AreSame(FifteenHundredPerformanceModel.Instance, scoring.PerformanceModel);
            Assert.IsNull(scoring.Reporter);
        }
    }
}
