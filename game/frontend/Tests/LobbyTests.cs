// Two lobbies in one process, each with its own session, joined so that what one sends the other
// receives as the peer link delivers it; and the texts a lobby refuses.
using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace FrontendTests
{
    [TestFixture]
    public class LobbyTests : MenuFixture
    {
        class Device
        {
            public readonly Menu Menu = new Menu();
            public readonly GameSession Session = new GameSession();
            public readonly List<string> Sent = new List<string>();
            public Device Other;

            public Device(int turn)
            {
                Session.GameMode = GameModeEnum.TwoDevices;
                Session.NetworkTurn = turn;
                Menu.Lobby.Sender = text =>
                {
                    Sent.Add(text);
                    if (Other != null)
                        Other.Receive(NetworkPeer.BuildMessage(PeerChannel.Lobby, PeerMessageClass.Athlete, text));
                };
                Run(() => Menu.Lobby.Subscribe());
            }

            // The peer link's delivery: the channel field goes.
            public void Receive(string line)
            {
                string payload = line.Substring(line.IndexOf(NetworkPeer.FieldSeparator, StringComparison.Ordinal) + 1);
                Run(() => Menu.Lobby.OnLobbyMessage(payload));
            }

            public void Run(Action action)
            {
                GameSession previous = GameSession.Instance;
                GameSession.UseForTests(Session);
                try
                {
                    action();
                }
                finally
                {
                    GameSession.UseForTests(previous);
                }
            }

            public void Select(MainMenu.MenuOption option)
            {
                Run(() => Menu.Controller.SelectOption(option));
            }

            public void PickAthlete(int index)
            {
                Run(() =>
                {
                    Menu.Athletes.index = index;
                    Menu.Pass(Picture);
                });
            }

            public MainMenu.MenuOption Page { get { return Menu.Controller.CurrentOption; } }
        }

        static Device[] Pair()
        {
            Device first = new Device(0);
            Device second = new Device(1);
            first.Other = second;
            second.Other = first;
            first.Run(() => first.Menu.Lobby.OnPeerConnected());
            second.Run(() => second.Menu.Lobby.OnPeerConnected());
            Assert.AreEqual(MainMenu.MenuOption.PlayTypeSelect, first.Page);
            Assert.AreEqual(MainMenu.MenuOption.Lobby, second.Page);
            Assert.AreEqual(1, second.Menu.Controller.lobbyStep);
            return new[] { first, second };
        }

        [Test]
        public void BothDevicesStartTheFirstsEventWithEachOnesAthleteInEitherOrder()
        {
            foreach (bool firstPicksFirst in new[] { true, false })
            {
                Loads.Clear();
                Device[] devices = Pair();
                Device first = devices[0], second = devices[1];
                first.Select(MainMenu.MenuOption.EventSelect);
                Assert.IsTrue(second.Menu.Lobby.playTypeReceived);
                Assert.AreEqual(2, second.Menu.Controller.lobbyStep);
                first.Run(() => first.Session.CurrentEvent = EventEnum.FourHundred);
                first.Select(MainMenu.MenuOption.AthleteSelect);
                Assert.AreEqual(MainMenu.MenuOption.AthleteSelect, second.Page);
                Assert.AreEqual(EventEnum.FourHundred, second.Session.CurrentEvent);

                if (firstPicksFirst)
                {
                    first.PickAthlete(2);
                    Assert.AreEqual(MainMenu.MenuOption.Lobby, first.Page, "waits for the other athlete");
                    second.PickAthlete(4);
                }
                else
                {
                    second.PickAthlete(4);
                    first.PickAthlete(2);
                }
                Assert.AreEqual(MainMenu.MenuOption.StartEvent, first.Page);
                Assert.AreEqual(MainMenu.MenuOption.StartEvent, second.Page);
                CollectionAssert.AreEqual(new[] { "FourHundred", "FourHundred" }, Loads);
                foreach (Device device in devices)
                {
                    Assert.AreEqual(2, device.Session.PlayerOneProfile.AthleteIndex, "player one is the first's athlete");
                    Assert.AreEqual(4, device.Session.PlayerTwoProfile.AthleteIndex, "player two is the second's");
                }
                CollectionAssert.AreEqual(new[] { "Turn|Second", "Athlete|Athlete4" }, second.Sent);
                Assert.AreEqual("PlayType|SingleEvent", first.Sent[1]);
                Assert.AreEqual("EventChoice|FourHundred", first.Sent[2]);
            }
        }

        [Test]
        public void AProgrammeTravelsAsFiveNamesAndStartsTheCompetition()
        {
            Device[] devices = Pair();
            Device first = devices[0], second = devices[1];
            first.Select(MainMenu.MenuOption.CompetitionSetup);
            List<EventEnum> programme = new List<EventEnum> { EventEnum.Discus, EventEnum.Hurdles, EventEnum.Highjump,
                                                              EventEnum.Shotput, EventEnum.FifteenHundred };
            first.Run(() =>
            {
                first.Session.Programme = programme;
                first.Session.StartCompetition();
            });
            first.Select(MainMenu.MenuOption.AthleteSelect);
            Assert.AreEqual("Programme|Discus|Hurdles|Highjump|Shotput|FifteenHundred|", first.Sent[2]);
            CollectionAssert.AreEqual(programme, second.Session.Programme);
            Assert.AreEqual(EventEnum.Discus, second.Session.CurrentEvent);
            Assert.AreEqual(PlayTypeEnum.Competition, second.Session.PlayType);
            Assert.IsTrue(second.Menu.Lobby.eventReceived);

            // The second device opening those pages sends nothing.
            second.Select(MainMenu.MenuOption.EventSelect);
            second.Select(MainMenu.MenuOption.AthleteSelect);
            CollectionAssert.AreEqual(new[] { "Turn|Second" }, second.Sent);
        }

        [Test]
        public void EqualTurnsEndTheSessionWithAMessageAndOnlyAnotherDisconnectGoesHome()
        {
            Device first = new Device(0);
            Device other = new Device(0);
            first.Other = other;
            first.Run(() => first.Menu.Lobby.OnPeerConnected());
            CollectionAssert.AreEqual(new[] { "invalidate" }, Peer.Calls);
            Assert.AreEqual(MainMenu.MenuOption.Message, other.Page);
            StringAssert.Contains(NetworkLobby.FirstTurnText, other.Session.MenuMessage);
            other.Run(() => other.Menu.Lobby.OnPeerDisconnected());
            Assert.AreEqual(MainMenu.MenuOption.Message, other.Page, "the expected disconnect");
            other.Run(() => other.Menu.Lobby.OnPeerDisconnected());
            Assert.AreEqual(MainMenu.MenuOption.Home, other.Page);

            first.Select(MainMenu.MenuOption.Lobby);
            first.Run(() => Peer.ClearList());
            Assert.AreEqual(MainMenu.MenuOption.Home, first.Page, "a cleared list");
        }

        [Test]
        public void BadFieldsAreDroppedWithOneLineAndChangeNothing()
        {
            string[] refused =
            {
                "Athlete|EventChoice|42", "Athlete|EventChoice|3", "Athlete|EventChoice| Discus", "Athlete|EventChoice",
                "Athlete|Athlete|Athlete5", "Athlete|Athlete|4", "Athlete|Athlete|Athlete1|Athlete2",
                "Athlete|Programme|Discus|Hurdles|", "Athlete|Programme|Discus|Hurdles|Highjump|Shotput|Javelin|Polevault|",
                "Athlete|Programme|Discus|Hurdles|Highjump|Shotput|7|", "Athlete|Turn|2", "Athlete|Turn|0",
                "Athlete|PlayType|Unchosen", "Athlete|PlayType|2", "Athlete|Bogus|Discus", "Athlete|", "",
            };
            Device device = new Device(1);
            device.Select(MainMenu.MenuOption.Lobby);
            foreach (string text in refused)
            {
                Log.Clear();
                device.Receive(PeerChannel.Lobby + NetworkPeer.FieldSeparator + text);
                Assert.AreEqual(1, Log.Count, text);
                Assert.AreEqual(MainMenu.MenuOption.Lobby, device.Page, text);
                Assert.IsNull(device.Session.PlayerTwoProfile, text);
                Assert.IsNull(device.Session.Programme, text);
                Assert.AreEqual(EventEnum.Highjump, device.Session.CurrentEvent, text);
                Assert.IsFalse(device.Menu.Lobby.peerAthleteReceived, text);
            }
        }

        [Test]
        public void TheLobbyPageFollowsWhatArrived()
        {
            Device device = new Device(1);
            device.Run(() => device.Menu.Lobby.DrawPage());
            List<string> before = device.Menu.Gui.Take();
            CollectionAssert.Contains(before, "label (213, 532.53, 639, 120) " + NetworkLobby.WaitingForAthlete);
            device.Receive("Lobby|Athlete|Athlete|Athlete0");
            device.Run(() => device.Menu.Lobby.DrawPage());
            CollectionAssert.Contains(device.Menu.Gui.Take(), "label (213, 532.53, 639, 120) " + NetworkLobby.AthleteArrived);
        }
    }
}
