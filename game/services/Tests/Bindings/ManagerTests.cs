// The three managers' messages to events, seen through the two loggers (which subscribe every
// event), and the managers' own rules: lists read before the subscriber check, counts parsed, the
// peer lists, the object's name; the loggers on, off and twice.
using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace GameServiceBindingTests
{
    [TestFixture]
    public class ManagerTests : ServiceFixture
    {
        const string kPlayer = "{\"playerId\": \"G:1\", \"alias\": \"Ann\", \"isFriend\": true}";
        const string kScore = "{\"category\": \"100m\", \"date\": 0, \"formattedValue\": \"998\", \"playerId\": \"G:1\", " +
                              "\"rank\": 1, \"value\": 998, \"alias\": \"Ann\", \"isFriend\": false}";
        const string kAchievement = "{\"identifier\": \"100m_gold\", \"hidden\": false, \"completed\": true, " +
                                    "\"percentComplete\": 100, \"lastReportedDate\": 0}";
        const string kMetadata = "{\"identifier\": \"100m_gold\", \"achievedDescription\": \"Won\", " +
                                 "\"unachievedDescription\": \"Win\", \"hidden\": false, \"maximumPoints\": 40, \"title\": \"Gold\"}";

        static string Lines(params string[] lines)
        {
            return lines.Length == 0 ? "" : string.Join("\n", lines) + "\n";
        }

        // Sends the message to the manager as the message queue would and answers what was logged.
        static string Logged(Component manager, string message, string argument)
        {
            OrvikTestSupport.EngineLog.Take();
            manager.SendMessage(message, argument);
            return OrvikTestSupport.EngineLog.Take();
        }

        [Test]
        public void GameCenterMessagesRaiseTheirEvents()
        {
            GameObject host = Make("Service");
            GameCenterManager manager = host.AddComponent<GameCenterManager>();
            host.AddComponent<GameCenterEventLogger>();
            string gc = "GameCenterManager: ";
            var cases = new[]
            {
                new[] {"loadPlayerDataDidFail", "offline", Lines(gc + "loadPlayerDataFailed offline")},
                new[] {"loadPlayerDataDidLoad", "[" + kPlayer + "]",
                       Lines(gc + "playerDataLoaded", "player G:1: alias Ann, friend True")},
                new[] {"loadPlayerDataDidLoad", "[]", Lines(gc + "playerDataLoaded")},
                new[] {"playerDidLogOut", "", Lines(gc + "playerLoggedOut")},
                new[] {"playerDidAuthenticate", "Ann", Lines(gc + "playerAuthenticated")},
                new[] {"playerAuthenticationFailed", "no", Lines(gc + "playerFailedToAuthenticate no")},
                new[] {"loadCategoryTitlesDidFail", "x", Lines(gc + "loadCategoryTitlesFailed x")},
                new[] {"categoriesDidLoad", "{\"100 Metres\": \"100m\"}",
                       Lines(gc + "categoriesLoaded", "leaderboard 100 Metres: category 100m")},
                new[] {"categoriesDidLoad", "{}", Lines(gc + "categoriesLoaded")},
                new[] {"reportScoreDidFail", "100m", Lines(gc + "reportScoreFailed 100m")},
                new[] {"reportScoreDidFinish", "100m", Lines(gc + "reportScoreFinished 100m")},
                new[] {"retrieveScoresDidFail", "x", Lines(gc + "retrieveScoresFailed x")},
                new[] {"retrieveScoresDidLoad", "[" + kScore + "]",
                       Lines(gc + "scoresLoaded", "score in 100m: 998 on 1970-01-01 00:00:00 UTC, rank 1, by Ann")},
                new[] {"retrieveScoresForPlayerIdDidFail", "x", Lines(gc + "retrieveScoresForPlayerIdFailed x")},
                new[] {"retrieveScoresForPlayerIdDidLoad", "[]", Lines(gc + "scoresForPlayerIdLoaded")},
                new[] {"reportAchievementDidFail", "x", Lines(gc + "reportAchievementFailed x")},
                new[] {"reportAchievementDidFinish", "100m_gold", Lines(gc + "reportAchievementFinished 100m_gold")},
                new[] {"loadAchievementsDidFail", "x", Lines(gc + "loadAchievementsFailed x")},
                new[] {"achievementsDidLoad", "[" + kAchievement + "]",
                       Lines(gc + "achievementsLoaded",
                             "achievement 100m_gold: hidden False, completed True, 100% complete, last reported 1970-01-01 00:00:00 UTC")},
                new[] {"resetAchievementsDidFail", "x", Lines(gc + "resetAchievementsFailed x")},
                new[] {"resetAchievementsDidFinish", "", Lines(gc + "resetAchievementsFinished")},
                new[] {"retrieveAchievementsMetaDataDidFail", "x", Lines(gc + "retrieveAchievementMetadataFailed x")},
                new[] {"achievementMetadataDidLoad", "[" + kMetadata + "]",
                       Lines(gc + "achievementMetadataLoaded", new GameCenterAchievementMetadata(
                           (System.Collections.Hashtable)JsonHelper.Decode(kMetadata)).ToString())},
            };
            foreach (string[] c in cases)
                Assert.AreEqual(c[2], Logged(manager, c[0], c[1]), c[0] + " " + c[1]);
            Assert.AreEqual("GameCenterManager", host.name, "Awake names the object for the client's messages");
        }

        [Test]
        public void MultiplayerMessagesRaiseTheirEvents()
        {
            GameObject host = Make("Matches");
            GameCenterMultiplayerManager manager = host.AddComponent<GameCenterMultiplayerManager>();
            host.AddComponent<GameCenterMultiplayerEventLogger>();
            string mp = "GameCenterMultiplayerManager: ";
            var cases = new[]
            {
                new[] {"friendRequestComposeViewControllerDidFinish", "", Lines(mp + "friendRequestComposerFinished")},
                new[] {"matchmakerFoundMatchWithExpectedPlayerCount", "0", Lines(mp + "matchmakerFoundMatch 0")},
                new[] {"matchmakerWasCancelled", "", Lines(mp + "matchmakerCancelled")},
                new[] {"playerDidConnectToMatch", "7", Lines(mp + "playerConnectedToMatch 7")},
                new[] {"playerDidDisconnectFromMatch", "7", Lines(mp + "playerDisconnectedFromMatch 7")},
                new[] {"inviteRequestReceived", "anything", Lines(mp + "inviteReceived")},
                new[] {"playerIsSpeaking", "7", Lines(mp + "playerSpeaking 7")},
                new[] {"playerIsSilent", "7", Lines(mp + "playerSilent 7")},
                new[] {"findMatchProgramaticallyFinishedWithExpectedPlayerCount", "-2", Lines(mp + "matchRequestFinished -2")},
                new[] {"findMatchProgramaticallyFailed", "x", Lines(mp + "matchRequestFailed x")},
                new[] {"findAllActivityForPlayerGroupFinished", "3", Lines(mp + "playerGroupActivityFound 3")},
                new[] {"findAllActivityForPlayerGroupFailed", "x", Lines(mp + "playerGroupActivityFailed x")},
                new[] {"findAllActivityFinished", "12", Lines(mp + "allActivityFound 12")},
                new[] {"findAllActivityFailed", "x", Lines(mp + "allActivityFailed x")},
                new[] {"addPlayersToCurrentMatchFailed", "x", Lines(mp + "addPlayersToMatchFailed x")},
                new[] {"retrieveMatchesBestScoresDidFail", "x", Lines(mp + "retrieveMatchBestScoresFailed x")},
                new[] {"matchDidFail", "x", Lines(mp + "matchFailed x")},
                // The score list has no heading.
                new[] {"retrieveMatchesBestScoresDidLoad", "[" + kScore + "]",
                       Lines("score in 100m: 998 on 1970-01-01 00:00:00 UTC, rank 1, by Ann")},
                new[] {"retrieveMatchesBestScoresDidLoad", "[]", Lines()},
            };
            foreach (string[] c in cases)
                Assert.AreEqual(c[2], Logged(manager, c[0], c[1]), c[0] + " " + c[1]);
            Assert.AreEqual("GameCenterMultiplayerManager", host.name);
        }

        // Lists are read, and counts parsed, before anyone is asked whether they listen: a bad text
        // fails with no subscriber at all.
        [Test]
        public void BadTextsFailWithoutSubscribers()
        {
            GameCenterManager manager = Make("Service").AddComponent<GameCenterManager>();
            GameCenterMultiplayerManager matches = Make("Matches").AddComponent<GameCenterMultiplayerManager>();
            Assert.Throws<InvalidCastException>(() => manager.loadPlayerDataDidLoad("{}"));
            Assert.Throws<NullReferenceException>(() => manager.achievementsDidLoad(""));
            // A score without "isFriend" fails its whole list.
            Assert.Throws<InvalidCastException>(() => manager.retrieveScoresDidLoad(
                "[{\"category\": \"c\", \"date\": 0, \"formattedValue\": \"1\", \"playerId\": \"G:1\", \"rank\": 1, \"value\": 1}]"));
            Assert.Throws<FormatException>(() => matches.findAllActivityFinished("three"));
            Assert.Throws<FormatException>(() => matches.matchmakerFoundMatchWithExpectedPlayerCount(""));
        }

        [Test]
        public void GameKitKeepsItsPeerListsBeforeRaising()
        {
            GameObject host = Make("Peers");
            GameKitManager manager = host.AddComponent<GameKitManager>();
            Assert.AreEqual("GameKitManager", host.name);
            var seen = new List<string>();
            Action<string> connected = peer => seen.Add("connected " + peer + " " + GameKitManager.connectedPeers.Count);
            Action<string> disconnected = peer => seen.Add("disconnected " + peer + " " + GameKitManager.connectedPeers.Count);
            Action cancelled = () => seen.Add("cancelled " + GameKitManager.hasConnectedPeers);
            GameKitManager.peerConnected += connected;
            GameKitManager.peerDisconnected += disconnected;
            GameKitManager.peerPickerCancelled += cancelled;
            try
            {
                manager.didConnectToPeer("12");
                manager.didConnectToPeer("12");
                manager.didConnectToPeer("34");
                CollectionAssert.AreEqual(new[] {"12", "12", "34"}, GameKitManager.connectedPeers);
                manager.peerDidDisconnect("12");
                CollectionAssert.AreEqual(new[] {"12", "34"}, GameKitManager.connectedPeers);
                manager.peerDidDisconnect("99");
                manager.peerPickerDidCancel("");
                Assert.IsFalse(GameKitManager.hasConnectedPeers);
                manager.peerDidBecameAvailable("5");
                manager.peerDidBecameAvailable("5");
                manager.peerDidBecameUnavailable("5");
                CollectionAssert.AreEqual(new[] {"5"}, GameKitManager.availablePeers);
                CollectionAssert.AreEqual(new[] {"connected 12 1", "connected 12 2", "connected 34 3", "disconnected 12 2",
                                                 "disconnected 99 2", "cancelled False"},
                                          seen);
            }
            finally
            {
                GameKitManager.peerConnected -= connected;
                GameKitManager.peerDisconnected -= disconnected;
                GameKitManager.peerPickerCancelled -= cancelled;
            }
            // Unsubscribed: nothing more arrives.
            manager.didConnectToPeer("56");
            Assert.AreEqual(6, seen.Count);
        }

        [Test]
        public void LoggersLogWhileEnabledOncePerLogger()
        {
            GameObject host = Make("Service");
            GameCenterManager manager = host.AddComponent<GameCenterManager>();
            GameCenterEventLogger first = host.AddComponent<GameCenterEventLogger>();
            GameObject other = Make("Second logger");
            other.AddComponent<GameCenterEventLogger>();
            string line = Lines("GameCenterManager: reportScoreFinished 100m");
            Assert.AreEqual(line + line, Logged(manager, "reportScoreDidFinish", "100m"));
            first.enabled = false;
            Assert.AreEqual(line, Logged(manager, "reportScoreDidFinish", "100m"));
            other.active = false;
            Assert.AreEqual("", Logged(manager, "reportScoreDidFinish", "100m"));
            first.enabled = true;
            Assert.AreEqual(line, Logged(manager, "reportScoreDidFinish", "100m"));
        }
    }
}
