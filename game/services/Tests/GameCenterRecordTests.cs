// The game-service records read from the JSON texts the client sends: every field's conversion,
// and the whole list failing on a missing, mistyped or malformed field or a text of the wrong shape.
using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace GameServiceTests
{
    [TestFixture]
    public class GameCenterRecordTests
    {
        const string kScore = "{\"category\": \"hurdles\", \"date\": 1700000000.123456, \"formattedValue\": \"13.01 s\", " +
                              "\"playerId\": \"G:7\", \"rank\": 3, \"value\": 2147483647, \"alias\": \"Bo\", \"isFriend\": true}";

        [SetUp]
        public void ResetSharedState()
        {
            JsonHelper.ResetForTests();
        }

        [Test]
        public void ReadsEveryFieldOfEachRecord()
        {
            List<GameCenterPlayer> players = GameCenterPlayer.fromJSON(
                "[{\"playerId\": \"G:1\", \"alias\": \"Ann\", \"isFriend\": true}, {\"playerId\": \"G:2\", \"alias\": 5, \"isFriend\": false}]");
            Assert.AreEqual(2, players.Count);
            Assert.AreEqual("G:1", players[0].playerId);
            Assert.AreEqual("Ann", players[0].alias);
            Assert.IsTrue(players[0].isFriend);
            Assert.IsNull(players[1].alias, "an alias that is not a text");
            Assert.IsFalse(players[1].isFriend);

            GameCenterScore score = GameCenterScore.fromJSON("[" + kScore + "]")[0];
            Assert.AreEqual("hurdles", score.category);
            Assert.AreEqual("13.01 s", score.formattedValue);
            Assert.AreEqual(int.MaxValue, score.value);
            Assert.AreEqual("G:7", score.playerId);
            Assert.AreEqual(3, score.rank);
            Assert.IsTrue(score.isFriend);
            Assert.AreEqual("Bo", score.alias);
            Assert.AreEqual(DateTimeKind.Utc, score.date.Kind);
            Assert.AreEqual(new DateTime(2023, 11, 14, 22, 13, 20, DateTimeKind.Utc).AddTicks(1234560), score.date);

            GameCenterAchievement achievement = GameCenterAchievement.fromJSON(
                "[{\"identifier\": \"first.jump\", \"hidden\": false, \"completed\": true, \"percentComplete\": 100, \"lastReportedDate\": 0}]")[0];
            Assert.AreEqual("first.jump", achievement.identifier);
            Assert.IsFalse(achievement.hidden);
            Assert.IsTrue(achievement.completed);
            Assert.AreEqual(100f, achievement.percentComplete);
            Assert.AreEqual(new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc), achievement.lastReportedDate);
            Assert.AreEqual(DateTimeKind.Utc, achievement.lastReportedDate.Kind);

            GameCenterAchievementMetadata metadata = GameCenterAchievementMetadata.fromJSON(
                "[{\"identifier\": \"gold\", \"achievedDescription\": \"Won\", \"unachievedDescription\": \"Win\", " +
                "\"hidden\": true, \"maximumPoints\": -5, \"title\": \"Gold\"}]")[0];
            Assert.AreEqual("gold", metadata.identifier);
            Assert.AreEqual("Won", metadata.achievedDescription);
            Assert.AreEqual("Win", metadata.unachievedDescription);
            Assert.IsTrue(metadata.hidden);
            Assert.AreEqual(-5, metadata.maximumPoints);
            Assert.AreEqual("Gold", metadata.title);
        }

        [Test]
        public void ListsKeepTheTextsOrderAndEmptyTextsGiveEmptyLists()
        {
            List<GameCenterPlayer> players = GameCenterPlayer.fromJSON(
                "[{\"playerId\":\"c\",\"isFriend\":true},{\"playerId\":\"a\",\"isFriend\":true},{\"playerId\":\"b\",\"isFriend\":true}]");
            CollectionAssert.AreEqual(new[] { "c", "a", "b" }, players.ConvertAll(p => p.playerId));
            Assert.IsNull(players[0].alias, "a missing text field");

            Assert.IsEmpty(GameCenterPlayer.fromJSON("[]"));
            Assert.IsEmpty(GameCenterScore.fromJSON("[]"));
            Assert.IsEmpty(GameCenterAchievement.fromJSON(" [ ] "));
            Assert.IsEmpty(GameCenterAchievementMetadata.fromJSON("[]"));
            Assert.IsEmpty(GameCenterLeaderboard.fromJSON("{}"));
        }

        [Test]
        public void CategoriesMapTitlesToIdentifiers()
        {
            List<GameCenterLeaderboard> boards = GameCenterLeaderboard.fromJSON(
                "{\"100 metres\": \"com.game.100m\", \"Long jump\": \"com.game.lj\", \"Odd\": 4}");
            Assert.AreEqual(3, boards.Count);
            Dictionary<string, string> byTitle = new Dictionary<string, string>();
            foreach (GameCenterLeaderboard board in boards)
                byTitle.Add(board.title, board.categoryId);
            Assert.AreEqual("com.game.100m", byTitle["100 metres"]);
            Assert.AreEqual("com.game.lj", byTitle["Long jump"]);
            Assert.IsNull(byTitle["Odd"], "an identifier that is not a text");
        }

        // A score whose field is missing, mistyped or out of range fails the whole list.
        [Test]
        public void AFaultyScoreFailsTheWholeList()
        {
            object[] cases = {
                new object[] { "\"isFriend\": true", "", typeof(InvalidCastException) },
                new object[] { "\"isFriend\": true", "\"isFriend\": \"true\"", typeof(InvalidCastException) },
                new object[] { "\"isFriend\": true", "\"isFriend\": 1", typeof(InvalidCastException) },
                new object[] { "\"isFriend\": true", "\"isFriend\": null", typeof(InvalidCastException) },
                new object[] { "\"value\": 2147483647", "\"value\": 2147483648", typeof(FormatException) },
                new object[] { "\"value\": 2147483647", "\"value\": 12.5", typeof(FormatException) },
                new object[] { "\"value\": 2147483647", "\"value\": 1e20", typeof(FormatException) },
                new object[] { "\"value\": 2147483647", "\"value\": null", typeof(FormatException) },
                new object[] { "\"value\": 2147483647", "\"value\": true", typeof(FormatException) },
                new object[] { "\"value\": 2147483647", "\"value\": [1]", typeof(FormatException) },
                new object[] { "\"rank\": 3", "", typeof(FormatException) },
                new object[] { "\"date\": 1700000000.123456", "\"date\": \"yesterday\"", typeof(FormatException) },
                new object[] { "\"date\": 1700000000.123456", "\"date\": 1e300", typeof(FormatException) },
                new object[] { "\"date\": 1700000000.123456", "\"date\": \"NaN\"", typeof(FormatException) },
                new object[] { "\"date\": 1700000000.123456", "\"date\": {}", typeof(FormatException) },
                new object[] { "\"date\": 1700000000.123456", "", typeof(FormatException) },
            };
            foreach (object[] row in cases)
            {
                string faulty = kScore.Replace((string)row[0], (string)row[1]).Replace(", ,", ",").Replace(", }", "}");
                Assert.AreNotEqual(kScore, faulty);
                string json = "[" + kScore + ", " + faulty + "]";
                Exception thrown = Assert.Catch(() => GameCenterScore.fromJSON(json), faulty);
                Assert.AreEqual(row[2], thrown.GetType(), "{0}: {1}", faulty, thrown.Message);
            }
        }

        [Test]
        public void NumbersGivenAsTheirTextStillRead()
        {
            GameCenterScore score = GameCenterScore.fromJSON("[" + kScore.Replace("\"rank\": 3", "\"rank\": \"-4\"") + "]")[0];
            Assert.AreEqual(-4, score.rank);
            GameCenterAchievement achievement = GameCenterAchievement.fromJSON(
                "[{\"hidden\": false, \"completed\": false, \"percentComplete\": \"12.5\", \"lastReportedDate\": -86400.5}]")[0];
            Assert.AreEqual(12.5f, achievement.percentComplete);
            Assert.AreEqual(new DateTime(1969, 12, 30, 23, 59, 59, 500, DateTimeKind.Utc), achievement.lastReportedDate);
            Assert.IsNull(achievement.identifier);
        }

        [Test]
        public void AnAchievementOrDescriptionWithAFaultyFieldFails()
        {
            Assert.Throws<FormatException>(() => GameCenterAchievement.fromJSON(
                "[{\"identifier\": \"a\", \"hidden\": false, \"completed\": true, \"percentComplete\": 1e300, \"lastReportedDate\": 0}]"));
            Assert.Throws<FormatException>(() => GameCenterAchievement.fromJSON(
                "[{\"identifier\": \"a\", \"hidden\": false, \"completed\": true, \"lastReportedDate\": 0}]"));
            Assert.Throws<InvalidCastException>(() => GameCenterAchievement.fromJSON(
                "[{\"identifier\": \"a\", \"completed\": true, \"percentComplete\": 5, \"lastReportedDate\": 0}]"));
            Assert.Throws<FormatException>(() => GameCenterAchievementMetadata.fromJSON(
                "[{\"identifier\": \"gold\", \"hidden\": true, \"maximumPoints\": 0.5}]"));
        }

        // Text that does not decode, or decodes to the wrong shape, fails every reader.
        [Test]
        public void TextOfTheWrongShapeFailsTheReaders()
        {
            object[] cases = {
                new object[] { "", typeof(NullReferenceException) },
                new object[] { "[{\"playerId\": \"G:1\", \"isFriend\": true}", typeof(NullReferenceException) },
                new object[] { "null", typeof(NullReferenceException) },
                new object[] { "{}", typeof(InvalidCastException) },
                new object[] { "\"[]\"", typeof(InvalidCastException) },
                new object[] { "[[]]", typeof(InvalidCastException) },
                new object[] { "[4, {}]", typeof(InvalidCastException) },
                new object[] { "[null]", typeof(InvalidCastException) },
                new object[] { "[-]", typeof(FormatException) },
            };
            foreach (object[] row in cases)
            {
                string json = (string)row[0];
                Exception thrown = Assert.Catch(() => GameCenterPlayer.fromJSON(json), json);
                Assert.AreEqual(row[1], thrown.GetType(), "{0}: {1}", json, thrown.Message);
                Assert.AreEqual(row[1], Assert.Catch(() => GameCenterScore.fromJSON(json)).GetType(), json);
                Assert.AreEqual(row[1], Assert.Catch(() => GameCenterAchievement.fromJSON(json)).GetType(), json);
                Assert.AreEqual(row[1], Assert.Catch(() => GameCenterAchievementMetadata.fromJSON(json)).GetType(), json);
            }

            Assert.Throws<NullReferenceException>(() => GameCenterLeaderboard.fromJSON(""));
            Assert.Throws<NullReferenceException>(() => GameCenterLeaderboard.fromJSON("{\"a\": \"b\""));
            Assert.Throws<InvalidCastException>(() => GameCenterLeaderboard.fromJSON("[]"));
        }

        [Test]
        public void TextFormsNameTheirFields()
        {
            GameCenterScore score = GameCenterScore.fromJSON("[" + kScore + "]")[0];
            string line = score.ToString();
            foreach (string part in new[] { "hurdles", "13.01 s", "2023-11-14 22:13:20", "3", "Bo" })
                StringAssert.Contains(part, line);
            StringAssert.DoesNotContain("G:7", line, "a score's line leaves out the player ID");
            StringAssert.Contains("G:2", GameCenterPlayer.fromJSON("[{\"playerId\":\"G:2\",\"alias\":\"Cy\",\"isFriend\":false}]")[0].ToString());
            StringAssert.Contains("com.x", new GameCenterLeaderboard("com.x", "X").ToString());
        }
    }
}
