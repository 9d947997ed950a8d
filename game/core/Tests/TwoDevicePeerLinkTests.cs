// Two devices in one process, each with its own session, frames, peer link, clock, state machine
// and flow, joined by linked peer sessions that deliver by (object, method) in the next frame:
// the flows step through the same states to the end of the event, and losing the peer sends the
// other device back to the menu with the lost-connection message.
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class TwoDevicePeerLinkTests : GameCoreFixture
    {
        class LinkedDevice
        {
            public readonly GameSession Session = new GameSession();
            public readonly TestClock Frames = new TestClock();
            public readonly LinkedPeerSession Link = new LinkedPeerSession();
            public readonly TestPeer Peer;
            public readonly TestNetworkClock Clock;
            public readonly TestStateMachine StateMachine = new TestStateMachine();
            public readonly PlainFlow Flow;
            public readonly List<GameState> States = new List<GameState>();

            public LinkedDevice(bool holdsTurn)
            {
                Session.GameMode = GameModeEnum.TwoDevices;
                Session.CurrentEvent = EventEnum.Longjump;
                Session.NetworkTurn = holdsTurn ? 0 : 1;
                Link.Activate = Activate;
                NetworkPeer.ResetForTests();
                Activate();
                Peer = new TestPeer();
                Peer.Awake();
                Peer.OnEnable();
                Link.Place("Peer", Peer);
                Clock = new TestNetworkClock();
                Clock.Awake();
                Link.Place("Clock", Clock);
                Flow = PlainFlow.Started(StateMachine);
                StateMachine.Attach(Peer, Flow);
                Peer.LongjumpMessage += payload => StateMachine.HandleFlowMessage(NetworkPeer.SplitFields(payload));
                Flow.GameStateChanged += States.Add;
            }

            public void Activate()
            {
                GameSession.UseForTests(Session);
                GameClock.Current = Frames;
                PeerSession.Current = Link;
                NetworkClock.Instance = Clock;
            }

            public void Play(double seconds)
            {
                Activate();
                Clock.Now = (float)(Frames.Time + seconds);
                Frames.Frame(seconds);
                if (!Flow.IsLocalTurn())
                    return;
                if (Flow.CurrentState == GameState.InAction)
                    Flow.AdvanceGameState();
                else
                    Flow.RequestAdvance();
            }
        }

        LinkedDevice first;
        LinkedDevice second;

        [SetUp]
        public void LinkDevices()
        {
            first = new LinkedDevice(true);
            second = new LinkedDevice(false);
            LinkedPeerSession.Link(first.Link, second.Link);
            foreach (LinkedDevice device in new[] { first, second })
            {
                device.Activate();
                device.Flow.StartPeerSession();
                device.Flow.SceneRoles.RaiseHudReady();
            }
        }

        [TearDown]
        public void ForgetDevices()
        {
            NetworkClock.ResetForTests();
            NetworkPeer.ResetForTests();
        }

        void Frame()
        {
            LinkedPeerSession.DeliverFrame(first.Link, second.Link);
            first.Play(FrameSeconds);
            second.Play(FrameSeconds);
        }

        [Test]
        public void BothDevicesStepThroughTheSameStatesToTheEventsEnd()
        {
            Assert.AreEqual(GameState.Initial, second.Flow.CurrentState, "the device without the turn waits");
            for (int frame = 0; frame < 3000; ++frame)
            {
                if (first.Flow.CurrentState == GameState.EventOver && second.Flow.CurrentState == GameState.EventOver &&
                    first.Link.PendingCount + second.Link.PendingCount == 0)
                    break;
                Frame();
            }
            Assert.AreEqual(GameState.EventOver, first.Flow.CurrentState);
            Assert.AreEqual(GameState.EventOver, second.Flow.CurrentState);
            CollectionAssert.AreEqual(first.States, second.States, "the same states in the same order");
            Assert.AreEqual(3, second.Flow.AttemptCount);
            CollectionAssert.IsEmpty(first.Link.Dropped, "every message reached an allowed receiver");
            CollectionAssert.IsEmpty(second.Link.Dropped);
            CollectionAssert.IsNotEmpty(first.Clock.Samples, "the clocks synchronised on the way");
            CollectionAssert.IsNotEmpty(second.Clock.Samples);
        }

        [Test]
        public void LosingThePeerSendsTheOtherDeviceToTheMenu()
        {
            for (int frame = 0; frame < 60; ++frame)
                Frame();
            // The first device quits: its session ends and both sides hear the peer go.
            first.Activate();
            first.Link.InvalidateSession();
            Frame();
            Assert.AreEqual(GameState.Leaving, second.Flow.CurrentState);
            Assert.AreEqual(EventStateMachineBase.PeerLostMessage, second.Session.MenuMessage);
            Assert.IsTrue(second.Session.ShowMenuMessage);
            CollectionAssert.Contains(Loads, GameFlowController.MenuSceneName);
        }
    }
}
