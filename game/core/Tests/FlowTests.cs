// The flow's transition table in the three modes, the turn rules of two devices, and what the
// flow sends to the other device.
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class FlowTests : GameCoreFixture
    {
        RelayDouble m_Relay;
        PlainFlow m_Flow;

        [SetUp]
        public void MakeFlow()
        {
            m_Relay = new RelayDouble();
            m_Flow = PlainFlow.Started(m_Relay);
            m_Relay.Flow = m_Flow;
        }

        // Advances until the state is reached, noting who begins each attempt.
        List<string> PlayAttempts(GameState until)
        {
            List<string> attempts = new List<string>();
            for (int step = 0; step < 200 && m_Flow.CurrentState != until; ++step)
            {
                if (m_Flow.CurrentState == GameState.AttemptStart)
                    attempts.Add(GameSession.Instance.CurrentPlayer.ToString());
                m_Flow.AdvanceGameState();
            }
            Assert.AreEqual(until, m_Flow.CurrentState);
            return attempts;
        }

        [Test]
        public void SinglePlayerMakesThreeAttemptsThenTheEventIsOver()
        {
            GameSession.Instance.CurrentEvent = EventEnum.Javelin;
            m_Flow.AdvanceGameState();
            Assert.AreEqual(GameState.Welcome, m_Flow.CurrentState);
            List<string> attempts = PlayAttempts(GameState.EventOver);
            Assert.AreEqual(3, attempts.Count);
            Assert.AreEqual(3, m_Flow.AttemptCount);
            Assert.IsEmpty(m_Relay.Sent, "nothing goes to a peer outside TwoDevices mode");
        }

        [Test]
        public void SharedDevicePlayersAlternate()
        {
            GameSession.Instance.CurrentEvent = EventEnum.Longjump;
            GameSession.Instance.GameMode = GameModeEnum.SharedDevice;
            List<string> attempts = PlayAttempts(GameState.EventOver);
            CollectionAssert.AreEqual(new[] { "PlayerOne", "PlayerTwo", "PlayerOne", "PlayerTwo", "PlayerOne", "PlayerTwo" },
                                      attempts);
            Assert.AreEqual(3, m_Flow.AttemptCount);
        }

        [Test]
        public void OneRunEventsEndAfterEachPlayersRun()
        {
            GameSession.Instance.CurrentEvent = EventEnum.Hurdles;
            Assert.AreEqual(new[] { "PlayerOne" }, PlayAttempts(GameState.EventOver).ToArray());

            GameSession.ResetForTests();
            MakeFlow();
            GameSession.Instance.CurrentEvent = EventEnum.FifteenHundred;
            GameSession.Instance.GameMode = GameModeEnum.SharedDevice;
            Assert.AreEqual(new[] { "PlayerOne", "PlayerTwo" }, PlayAttempts(GameState.EventOver).ToArray());
            Assert.AreEqual(1, m_Flow.AttemptCount);
        }

        [Test]
        public void EventOverLeadsByPlayType()
        {
            // play type, next state
            object[,] cases = {
                { PlayTypeEnum.SingleEvent, GameState.Welcome },
                { PlayTypeEnum.Competition, GameState.Standings },
                { PlayTypeEnum.Unchosen, GameState.EventOver },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                GameSession.ResetForTests();
                MakeFlow();
                GameSession.Instance.PlayType = (PlayTypeEnum)cases[i, 0];
                GameSession.Instance.CurrentPlayer = CurrentPlayerEnum.PlayerTwo;
                m_Flow.SetGameState(GameState.EventOver);
                m_Flow.AdvanceGameState();
                Assert.AreEqual(cases[i, 1], m_Flow.CurrentState, cases[i, 0].ToString());
                Assert.AreEqual(CurrentPlayerEnum.PlayerOne, GameSession.Instance.CurrentPlayer);
            }
        }

        [Test]
        public void StandingsLeaveForTheNextEvent()
        {
            GameSession session = GameSession.Instance;
            session.GameMode = GameModeEnum.TwoDevices;
            session.Programme = new List<EventEnum> { EventEnum.Discus, EventEnum.Hurdles, EventEnum.Javelin,
                                                      EventEnum.Shotput, EventEnum.Polevault };
            m_Flow.SetGameState(GameState.Standings);
            m_Flow.AdvanceGameState();
            Assert.AreEqual(GameState.Leaving, m_Flow.CurrentState);
            Assert.AreEqual(1, session.CompetitionIndex);
            CollectionAssert.AreEqual(new[] { session.SceneNameForEvent(EventEnum.Hurdles) }, Loads);
            CollectionAssert.AreEqual(new[] { "text:Leaving Standings", "session:off", "state:Leaving" }, m_Relay.Sent);
            m_Flow.AdvanceGameState();
            Assert.AreEqual(GameState.Leaving, m_Flow.CurrentState);
        }

        [Test]
        public void TwoDevicesAttemptOverFollowsTheTurn()
        {
            // event, current player, attempt count, holds the turn;
            // then the state, player and network turn after, and the messages in order.
            object[,] cases = {
                { EventEnum.Shotput, CurrentPlayerEnum.PlayerOne, 1, true, GameState.AttemptStart,
                  CurrentPlayerEnum.PlayerTwo, 1, new[] { "text", "enter:AttemptStart", "state:AttemptStart" } },
                { EventEnum.Shotput, CurrentPlayerEnum.PlayerOne, 1, false, GameState.AttemptStart,
                  CurrentPlayerEnum.PlayerTwo, 0, new[] { "text", "enter:AttemptStart" } },
                { EventEnum.Shotput, CurrentPlayerEnum.PlayerTwo, 2, true, GameState.AttemptStart,
                  CurrentPlayerEnum.PlayerOne, 1, new[] { "text", "state:AttemptStart", "enter:AttemptStart" } },
                { EventEnum.Shotput, CurrentPlayerEnum.PlayerTwo, 2, false, GameState.AttemptStart,
                  CurrentPlayerEnum.PlayerOne, 0, new[] { "text", "enter:AttemptStart" } },
                { EventEnum.Shotput, CurrentPlayerEnum.PlayerTwo, 3, true, GameState.EventOver,
                  CurrentPlayerEnum.PlayerTwo, 1, new[] { "text", "state:EventOver", "enter:EventOver" } },
                { EventEnum.Shotput, CurrentPlayerEnum.PlayerTwo, 3, false, GameState.EventOver,
                  CurrentPlayerEnum.PlayerTwo, 0, new[] { "text", "enter:EventOver" } },
                { EventEnum.FourHundred, CurrentPlayerEnum.PlayerOne, 1, true, GameState.EventOver,
                  CurrentPlayerEnum.PlayerOne, 0, new[] { "text", "state:EventOver", "enter:EventOver" } },
                { EventEnum.FourHundred, CurrentPlayerEnum.PlayerOne, 1, false, GameState.EventOver,
                  CurrentPlayerEnum.PlayerOne, 1, new[] { "text", "enter:EventOver" } },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                GameSession.ResetForTests();
                MakeFlow();
                GameSession session = GameSession.Instance;
                session.GameMode = GameModeEnum.TwoDevices;
                session.CurrentEvent = (EventEnum)cases[i, 0];
                session.CurrentPlayer = (CurrentPlayerEnum)cases[i, 1];
                m_Flow.AttemptCount = (int)cases[i, 2];
                m_Flow.SetLocalTurn((bool)cases[i, 3]);
                m_Flow.SetGameState(GameState.AttemptOver);
                m_Flow.GameStateChanged += state => m_Relay.Sent.Add("enter:" + state);

                m_Flow.AdvanceGameState();
                string row = "row " + i;
                Assert.AreEqual(cases[i, 4], m_Flow.CurrentState, row);
                Assert.AreEqual(cases[i, 5], session.CurrentPlayer, row);
                Assert.AreEqual(cases[i, 6], session.NetworkTurn, row);
                Assert.AreEqual("text:Leaving AttemptOver", m_Relay.Sent[0], row);
                m_Relay.Sent[0] = "text";
                CollectionAssert.AreEqual((string[])cases[i, 7], m_Relay.Sent, row);
            }
        }

        [Test]
        public void TwoDevicesRelayOnlyWithTheTurn()
        {
            GameSession session = GameSession.Instance;
            session.GameMode = GameModeEnum.TwoDevices;
            m_Flow.AdvanceGameState();
            m_Flow.AdvanceGameState();
            CollectionAssert.AreEqual(new[] { "text:Leaving Initial", "state:Welcome", "text:Leaving Welcome",
                                              "state:Presentation" }, m_Relay.Sent);
            m_Relay.Sent.Clear();
            m_Flow.SetLocalTurn(false);
            m_Flow.AdvanceGameState();
            m_Flow.AdvanceGameState();
            CollectionAssert.AreEqual(new[] { "text:Leaving Presentation", "text:Leaving AttemptStart" }, m_Relay.Sent);
            Assert.AreEqual(1, m_Flow.AttemptCount);

            // With nothing chosen the event stays over and says so again.
            m_Relay.Sent.Clear();
            m_Flow.SetLocalTurn(true);
            session.PlayType = PlayTypeEnum.Unchosen;
            session.CurrentPlayer = CurrentPlayerEnum.PlayerTwo;
            m_Flow.SetGameState(GameState.EventOver);
            m_Flow.AdvanceGameState();
            CollectionAssert.AreEqual(new[] { "text:Leaving EventOver", "state:EventOver" }, m_Relay.Sent);
            Assert.AreEqual(CurrentPlayerEnum.PlayerOne, session.CurrentPlayer);
        }

        [Test]
        public void AttemptCountRisesOnlyForPlayerOne()
        {
            GameSession.Instance.CurrentPlayer = CurrentPlayerEnum.PlayerTwo;
            m_Flow.SetGameState(GameState.AttemptStart);
            m_Flow.AdvanceGameState();
            Assert.AreEqual(0, m_Flow.AttemptCount);
            GameSession.Instance.CurrentPlayer = CurrentPlayerEnum.PlayerOne;
            m_Flow.SetGameState(GameState.AttemptStart);
            m_Flow.AdvanceGameState();
            Assert.AreEqual(1, m_Flow.AttemptCount);
        }

        [Test]
        public void SettingTheSameStateDoesNothing()
        {
            int raised = 0;
            m_Flow.GameStateChanged += state => ++raised;
            m_Flow.SetGameState(GameState.Presentation);
            int routines = Clock.RunningCount;
            m_Flow.SetGameState(GameState.Presentation);
            Assert.AreEqual(1, raised);
            Assert.AreEqual(routines, Clock.RunningCount, "no second settle routine");
            CollectionAssert.AreEqual(new[] { "Game state: Presentation" }, Log);
        }

        [Test]
        public void WithoutSubscribersAStateIsOnlyStored()
        {
            BareFlow quiet = new BareFlow();
            quiet.SetGameState(GameState.GetReady);
            Assert.AreEqual(GameState.GetReady, quiet.CurrentState);
            Assert.IsFalse(quiet.Settling);
            Assert.AreEqual(0, Clock.RunningCount);
            Assert.IsEmpty(Log);
        }

        [Test]
        public void QuittingAnEventEndsThePeerSessionFirst()
        {
            PeerSessionDouble peer = new PeerSessionDouble();
            PeerSession.Current = peer;
            m_Flow.SetGameState(GameState.GetReady);
            m_Flow.QuitEvent();
            Assert.AreEqual(0, peer.Invalidated, "one device has no peer session");
            CollectionAssert.AreEqual(new[] { GameFlowController.MenuSceneName }, Loads);
            Assert.AreEqual(GameState.Leaving, m_Flow.CurrentState);

            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            MakeFlow();
            m_Flow.StartPeerSession();
            m_Flow.SendReady();
            m_Flow.QuitEvent();
            Assert.AreEqual(1, peer.Invalidated);
            CollectionAssert.AreEqual(new[] { "session:on", "ready", "session:off" }, m_Relay.Sent);
        }

        [Test]
        public void QuittingOutsideAnEventSavesOnlyTheSettings()
        {
            m_Flow.OnApplicationQuit();
            m_Flow.SetGameState(GameState.Leaving);
            m_Flow.OnApplicationQuit();
            Assert.AreEqual(5, Store.Count, "the five settings");
            Assert.IsFalse(Store.HasKey(GameConstants.ResumeMarkerKey));
            Assert.IsEmpty(Loads);
        }

        [Test]
        public void ResumePlayerIsTheNextToPlay()
        {
            GameSession session = GameSession.Instance;
            session.GameMode = GameModeEnum.SharedDevice;
            session.CurrentPlayer = CurrentPlayerEnum.PlayerOne;
            m_Flow.SetGameState(GameState.InAction);
            Assert.AreEqual(CurrentPlayerEnum.PlayerOne, m_Flow.GetResumePlayer());
            m_Flow.SetGameState(GameState.AttemptOver);
            Assert.AreEqual(CurrentPlayerEnum.PlayerTwo, m_Flow.GetResumePlayer());
            session.CurrentPlayer = CurrentPlayerEnum.PlayerTwo;
            Assert.AreEqual(CurrentPlayerEnum.PlayerOne, m_Flow.GetResumePlayer());
            session.GameMode = GameModeEnum.SinglePlayer;
            Assert.AreEqual(CurrentPlayerEnum.PlayerOne, m_Flow.GetResumePlayer());
        }
    }
}
