// The athlete state machine base: the flow messages it sends on its channel, what a received one
// does to the flow (across two devices joined by their peer links), unreadable ones, the peer
// session switch and a lost peer.
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class EventStateMachineTests : GameCoreFixture
    {
        PeerSessionDouble session;
        TestPeer peer;
        PeerFlowDouble flow;
        TestStateMachine machine;

        [SetUp]
        public void SetUpMachine()
        {
            session = new PeerSessionDouble();
            PeerSession.Current = session;
            NetworkClock.ResetForTests();
            peer = new TestPeer();
            flow = new PeerFlowDouble();
            machine = new TestStateMachine();
            machine.Attach(peer, flow);
            // The discipline's channel handler, as each discipline has it.
            peer.LongjumpMessage += payload => machine.HandleFlowMessage(NetworkPeer.SplitFields(payload));
        }

        [TearDown]
        public void TearDownMachine()
        {
            NetworkClock.ResetForTests();
        }

        [Test]
        public void SendsFlowMessagesReliablyOnItsChannel()
        {
            machine.SendGameState(GameState.GetReady);
            machine.SendText("Leaving AttemptOver");
            machine.SendReady();
            machine.SendNotice();
            CollectionAssert.AreEqual(new[] { "Longjump|Flow|StateChange|GetReady", "Longjump|Flow|Text|Leaving AttemptOver",
                                              "Longjump|Flow|Ready", "Longjump|Flow|Notice" },
                                      session.Texts());
            Assert.IsTrue(session.Sent.TrueForAll(m => m.Reliable && m.ObjectName == "Peer" &&
                                                       m.Method == NetworkPeer.PeerReceiveMethod));
        }

        [Test]
        public void RelayedStateChangesAdvanceThePeerOncePerMessage()
        {
            // This device's sends reach the other device's peer link as its game service would.
            TestPeer otherPeer = new TestPeer();
            PeerFlowDouble otherFlow = new PeerFlowDouble();
            TestStateMachine other = new TestStateMachine();
            other.Attach(otherPeer, otherFlow);
            otherPeer.LongjumpMessage += payload => other.HandleFlowMessage(NetworkPeer.SplitFields(payload));

            GameState[] states = { GameState.AttemptStart, GameState.GetReady, GameState.Welcome, GameState.Leaving };
            foreach (GameState state in states)
                machine.SendGameState(state);
            machine.SendText("Leaving Presentation");
            machine.SendNotice();
            foreach (PeerSessionDouble.Message message in session.Sent)
                otherPeer.OnPeerMessage(message.Text);
            Assert.AreEqual(states.Length, otherFlow.Advances, "once per state change, whatever the state");
            Assert.AreEqual(0, flow.Advances);
            CollectionAssert.IsEmpty(Log);
        }

        [Test]
        public void ReadyMessage()
        {
            ForEachCase(new object[][] {
                new object[] { false, true, false },
                new object[] { true, false, false },
                new object[] { true, true, true },
            }, c => ReadyMessageCase((bool)c[0], (bool)c[1], (bool)c[2]));
        }

        void ReadyMessageCase(bool localReady, bool localTurn, bool advances)
        {
            flow.LocalReady = localReady;
            flow.LocalTurn = localTurn;
            peer.OnPeerMessage("Longjump|Flow|Ready");
            Assert.IsTrue(flow.PeerReady);
            Assert.AreEqual(advances ? 1 : 0, flow.Advances);
        }

        [Test]
        public void AthleteMessageIsLeftToTheDiscipline()
        {
            Assert.IsFalse(machine.HandleFlowMessage(new List<string> { "Athlete", "StateChange", "GetReady" }));
            Assert.IsFalse(machine.HandleFlowMessage(new List<string> { "Athlete" }));
            Assert.AreEqual(0, flow.Advances);
            Assert.IsFalse(flow.PeerReady);
            CollectionAssert.IsEmpty(Log);
        }

        [Test]
        public void UnreadableFlowMessageIsDroppedWithALogLine()
        {
            ForEachCase(new object[][] {
                new object[] { "Longjump|Flow|StateChange", "a state change without its state" },
                new object[] { "Longjump|Flow|StateChange|Sideways", "a state change to no state" },
                new object[] { "Longjump|Flow|StateChange|3", "a state change to no state" },
                new object[] { "Longjump|Flow|Text", "a text without its text" },
                new object[] { "Longjump|Flow|Shout|x", "no flow message" },
                new object[] { "Longjump|Flow", "no flow message" },
                new object[] { "Longjump|Chatter|Ready", "no message class" },
                new object[] { "Longjump|flow|Ready", "no message class" },
                new object[] { "Longjump|", "no message class" },
            }, c => UnreadableFlowMessageIsDroppedWithALogLineCase((string)c[0], (string)c[1]));
        }

        void UnreadableFlowMessageIsDroppedWithALogLineCase(string line, string reason)
        {
            peer.OnPeerMessage(line);
            Assert.AreEqual(0, flow.Advances);
            Assert.IsFalse(flow.PeerReady);
            Assert.AreEqual(1, Log.Count);
            StringAssert.StartsWith("Peer flow: dropped " + reason, Log[0]);

            peer.OnPeerMessage("Longjump|Flow|StateChange|InAction");
            Assert.AreEqual(1, flow.Advances, "later messages still arrive");
        }

        [Test]
        public void ActiveSessionStartsTheClockAndALostPeerEndsTheEventOnce()
        {
            TestNetworkClock clock = new TestNetworkClock();
            NetworkClock.Instance = clock;
            peer.OnEnable();
            machine.SetPeerSessionActive(true);
            machine.SetPeerSessionActive(true);
            Assert.AreEqual(2, session.Sent.FindAll(m => m.Method == NetworkClock.PingMethod).Count,
                            "each activation starts a sync run with a ping");

            session.RaiseDisconnected("peer-1");
            Assert.AreEqual(1, session.Invalidated);
            Assert.AreEqual(1, flow.Returns);
            Assert.AreEqual(EventStateMachineBase.PeerLostMessage, GameSession.Instance.MenuMessage);
            Assert.IsTrue(GameSession.Instance.ShowMenuMessage);

            session.RaiseDisconnected("peer-1");
            Assert.AreEqual(1, flow.Returns, "the lost handler went with the session");
        }

        [Test]
        public void InactiveSessionIgnoresALostPeer()
        {
            NetworkClock.Instance = new TestNetworkClock();
            peer.OnEnable();
            machine.SetPeerSessionActive(true);
            machine.SetPeerSessionActive(false);
            session.RaiseDisconnected("peer-1");
            Assert.AreEqual(0, flow.Returns);
            Assert.AreEqual(0, session.Invalidated);
            Assert.IsFalse(GameSession.Instance.ShowMenuMessage);
        }

        [Test]
        public void StartFindsPeerAndInterpolationOnlyForTwoDevices()
        {
            ForEachCase(new object[][] {
                new object[] { GameModeEnum.TwoDevices, true },
                new object[] { GameModeEnum.SharedDevice, false },
                new object[] { GameModeEnum.SinglePlayer, false },
            }, c => StartFindsPeerAndInterpolationOnlyForTwoDevicesCase((GameModeEnum)c[0], (bool)c[1]));
        }

        void StartFindsPeerAndInterpolationOnlyForTwoDevicesCase(GameModeEnum mode, bool found)
        {
            GameSession.Instance.GameMode = mode;
            StandInRecords records;
            PlainFlow sceneFlow = MakeScene(null, out records);
            NetworkInterpolationBase remote = new NetworkInterpolationBase();
            Scene.Add(remote, SceneLocator.InterpolationTag);
            Scene.Add(peer);
            TestStateMachine started = new TestStateMachine();
            started.Start();
            Assert.AreSame(sceneFlow, started.GameFlow);
            Assert.AreSame(found ? peer : null, started.Peer);
            Assert.AreSame(found ? remote : null, started.Interpolation);
        }

        [Test]
        public void WithoutAPeerLinkSendsOnlyLog()
        {
            TestStateMachine alone = new TestStateMachine();
            alone.Attach(null, flow);
            alone.SendReady();
            alone.SetPeerSessionActive(true);
            CollectionAssert.IsEmpty(session.Sent);
            Assert.AreEqual(2, Log.Count);
        }
    }
}
