// The discus's peer messages under a culture that writes decimal commas: what the acting device
// sends, in order, for a whole attempt; the watching device's replay of it; the signal, snapshot
// and result rules; and the values a peer never sends, refused with one log line.
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using Common.InGame;
using DiscusEvent;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;

namespace ThrowingEventTests
{
    public class TestDiscusStateMachine : DiscusStateMachine
    {
        public float Now = 3.5f;

        public void Attach(NetworkPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation)
        {
            Peer = peer;
            GameFlow = flow;
            Interpolation = interpolation;
        }

        protected override float LevelTime() { return Now; }
    }

    [TestFixture]
    public class DiscusPeerTests : GameCoreFixture
    {
        CultureInfo m_SavedCulture;
        PeerSessionDouble m_Session;
        ThrowFlowDouble m_Flow;
        TestPeer m_Peer;
        TestDiscusStateMachine m_Machine;
        NetworkInterpolationBase m_Interpolation;

        [SetUp]
        public void MakeLink()
        {
            m_SavedCulture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            m_Session = new PeerSessionDouble();
            PeerSession.Current = m_Session;
            m_Flow = new ThrowFlowDouble();
            m_Peer = new TestPeer();
            m_Interpolation = new NetworkInterpolationBase();
            m_Machine = new TestDiscusStateMachine();
            m_Machine.Attach(m_Peer, m_Flow, m_Interpolation);
            m_Machine.SetPeerSessionActive(true);
            Log.Clear();
        }

        [TearDown]
        public void RestoreCulture()
        {
            Thread.CurrentThread.CurrentCulture = m_SavedCulture;
        }

        [Test]
        public void MessagesAreWrittenInTheInvariantCulture()
        {
            m_Machine.SendSignal(false, 12.5f, 412.7f);
            m_Machine.SendAthleteState((int)PlayerStateEnum.Spin, 0.25f, 1.0f, 1.0f);
            m_Machine.SendPlayerState(PlayerStateEnum.Release);
            m_Machine.SendPlayerMessage(2, true, 52.31f, CurrentPlayerEnum.PlayerTwo);
            CollectionAssert.AreEqual(new[]
            {
                "Discus|Athlete|Signal|False|12.5|412.7", "Discus|Athlete|AthleteState|2|0.25|3.5|1|1",
                "Discus|Athlete|PlayerState|Release", "Discus|Athlete|PlayerMessage|2|True|52.31|PlayerTwo",
            }, m_Session.Texts());
            CollectionAssert.AreEqual(new[] { true, false, true, true }, m_Session.Sent.ConvertAll(m => m.Reliable));
        }

        // An acting controller relaying through this machine.
        TestDiscusController ActingController(ThrowFlowDouble flow, SpinInputDouble input)
        {
            TestDiscusController controller = new TestDiscusController();
            controller.Start();
            controller.Flow = flow;
            flow.GameStateChanged += controller.OnGameStateChanged;
            controller.Input = input;
            return controller;
        }

        [Test]
        public void AnAttemptIsReplayedOnTheWatchingDevice()
        {
            AthleteModifiers.Instance.Reset(0);
            SpinInputDouble input = new SpinInputDouble();
            TestDiscusController acting = ActingController(m_Flow, input);
            acting.StateMachine = m_Machine;
            Clock.AddUpdate(acting.Update);
            m_Flow.Raise(GameState.AttemptStart);
            m_Flow.Raise(GameState.InAction);
            acting.SetState(PlayerStateEnum.Spin);
            input.FingerAngle = 90.0f;
            input.SetPhase(SpinInputPhase.Turn4);
            while (input.Phase != SpinInputPhase.ReleaseWindow)
                Clock.Frame(FrameSeconds);
            input.ReleaseX = 512.0f;
            input.ReleaseY = 600.0f;
            acting.SetState(PlayerStateEnum.Release);
            while (!acting.Thrown)
                Clock.Frame(FrameSeconds);
            acting.Last.Land(new Vector3(0.0f, 0.0f, 45.0f));
            while (acting.State != PlayerStateEnum.AttemptDone)
                Clock.Frame(FrameSeconds);

            List<string> sent = m_Session.Texts();
            List<string> reliable = new List<string>();
            foreach (string text in sent)
            {
                if (!text.Contains("|AthleteState|"))
                    reliable.Add(text);
            }
            Assert.AreEqual(8, reliable.Count, sent.Count + ": " + string.Join("\n", sent.ToArray()));
            CollectionAssert.AreEqual(new[]
            {
                "Discus|Athlete|PlayerState|Ready", "Discus|Athlete|PlayerState|Spin", "Discus|Athlete|PlayerState|Release",
            }, reliable.GetRange(0, 3));
            StringAssert.StartsWith("Discus|Athlete|Signal|False|0|", reliable[3]);
            CollectionAssert.AreEqual(new[]
            {
                "Discus|Athlete|PlayerState|Flight", "Discus|Athlete|PlayerState|Landed",
                "Discus|Athlete|PlayerState|ValidThrow", "Discus|Athlete|PlayerState|AttemptDone",
            }, reliable.GetRange(4, 4));
            Assert.IsTrue(sent.Exists(t => t.StartsWith("Discus|Athlete|AthleteState|3|")), "the release's progress");

            // The other device: its own controller, flow and link, fed the same texts.
            ThrowFlowDouble otherFlow = new ThrowFlowDouble { LocalTurn = false };
            TestDiscusController watching = ActingController(otherFlow, new SpinInputDouble());
            TestPeer otherPeer = new TestPeer();
            TestDiscusStateMachine other = new TestDiscusStateMachine();
            other.Attach(otherPeer, otherFlow, new NetworkInterpolationBase());
            other.Controller = watching;
            other.SetPeerSessionActive(true);
            watching.StateMachine = other;
            List<PlayerStateEnum> states = new List<PlayerStateEnum>();
            watching.StateChanged += states.Add;
            otherFlow.Raise(GameState.AttemptStart);
            otherFlow.Raise(GameState.InAction);
            int before = m_Session.Sent.Count;
            foreach (string text in sent)
                otherPeer.OnPeerMessage(text);
            Assert.AreEqual(before, m_Session.Sent.Count, "the watching device sends nothing");
            CollectionAssert.AreEqual(new[]
            {
                PlayerStateEnum.Ready, PlayerStateEnum.Spin, PlayerStateEnum.Release, PlayerStateEnum.Flight,
                PlayerStateEnum.Landed, PlayerStateEnum.ValidThrow, PlayerStateEnum.AttemptDone,
            }, states);
            Assert.AreEqual(1, watching.Made.Count, "its own discus");
            Assert.AreEqual(acting.Last.Force, watching.Last.Force);
            Assert.AreEqual(0, otherFlow.Advances, "the acting device advances the flow");
        }

        [Test]
        public void ASignalDropsOrReleasesAsItSays()
        {
            DiscusControllerDouble controller = new DiscusControllerDouble();
            m_Machine.Controller = controller;
            m_Peer.OnPeerMessage("Discus|Athlete|Signal|True|12.5|412.7");
            m_Peer.OnPeerMessage("Discus|Athlete|Signal|False|12.5|412.7");
            CollectionAssert.AreEqual(new[] { "EarlyLift", "Drop 412.7", "Release 12.5 412.7" },
                                      controller.Calls.ConvertAll(c => c.Replace(',', '.')));
            Assert.AreEqual(ThrowOutcome.EarlyLift, controller.Outcome);
        }

        [Test]
        public void SnapshotsCountOnlyForTheStateShown()
        {
            DiscusControllerDouble controller = new DiscusControllerDouble { State = PlayerStateEnum.Spin };
            m_Machine.Controller = controller;
            m_Peer.OnPeerMessage("Discus|Athlete|AthleteState|3|0.5|2|1|1");
            Assert.AreEqual(0, m_Interpolation.Count);
            m_Peer.OnPeerMessage("Discus|Athlete|AthleteState|2|0.5|2|1|1");
            Assert.AreEqual(1, m_Interpolation.Count);
            m_Peer.OnPeerMessage("Discus|Athlete|PlayerState|Spin");
            Assert.AreEqual(0, controller.States.Count, "the state shown already");
        }

        [Test]
        public void AResultIsStoredUnderTheSentAttemptAndSetsTheDistance()
        {
            DiscusControllerDouble controller = new DiscusControllerDouble();
            DiscusScoring results = new DiscusScoring();
            results.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
            m_Machine.Controller = controller;
            m_Machine.Results = results;
            m_Peer.OnPeerMessage("Discus|Athlete|PlayerMessage|2|False|12.5|PlayerOne");
            ValueSuccessAttempt stored = results.AttemptTables[CurrentPlayerEnum.PlayerOne][2];
            Assert.AreEqual(12.5f, stored.Value);
            Assert.IsFalse(stored.Success);
            Assert.AreEqual(12.5f, controller.Distance);
        }

        [Test]
        public void ValuesNoPeerSendsAreRefused()
        {
            ForEachCase(new object[][]
            {
                new object[] { "Discus|Athlete|Signal|False|NaN|400" },
                new object[] { "Discus|Athlete|Signal|True|0|Infinity" },
                new object[] { "Discus|Athlete|AthleteState|2|NaN|1|1|1" },
                new object[] { "Discus|Athlete|PlayerMessage|0|True|40|PlayerOne" },
                new object[] { "Discus|Athlete|PlayerMessage|4|True|40|PlayerOne" },
                new object[] { "Discus|Athlete|PlayerMessage|1|True|40|PlayerTwo" },
                new object[] { "Discus|Athlete|PlayerMessage|1|True|-Infinity|PlayerOne" },
                // Unreadable: the link drops them.
                new object[] { "Discus|Athlete|Signal|false|0|400" },
                new object[] { "Discus|Athlete|Signal|False|12,5|400" },
                new object[] { "Discus|Athlete|PlayerState|2" },
                new object[] { "Discus|Athlete|PlayerMessage|1|True|40" },
                new object[] { "Discus|Athlete|Throw|1" },
            }, c =>
            {
                // Fresh from the fixture's set-up: the culture and the link again.
                DiscusControllerDouble controller = new DiscusControllerDouble { State = PlayerStateEnum.Spin };
                DiscusScoring results = new DiscusScoring();
                results.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
                results.AttemptTables[CurrentPlayerEnum.PlayerTwo] = new Dictionary<int, ValueSuccessAttempt>();
                m_Machine.Controller = controller;
                m_Machine.Results = results;
                m_Peer.OnPeerMessage((string)c[0]);
                Assert.AreEqual(0, controller.Calls.Count);
                Assert.AreEqual(0, controller.States.Count);
                Assert.AreEqual(0, m_Interpolation.Count);
                Assert.AreEqual(0, results.AttemptTables[CurrentPlayerEnum.PlayerOne].Count +
                                   results.AttemptTables[CurrentPlayerEnum.PlayerTwo].Count);
                Assert.AreEqual(0.0f, controller.Distance);
                Assert.AreEqual(1, Log.Count, string.Join("\n", Log.ToArray()));
            });
        }
    }
}
