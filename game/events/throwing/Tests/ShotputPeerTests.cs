// The shot put's peer messages under a culture that writes decimal commas: the texts, a whole put
// relayed and replayed on a watching controller, the drop signal, and the values a peer never
// sends.
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using ShotputEvent;

namespace ThrowingEventTests
{
    public class TestShotputStateMachine : ShotputStateMachine
    {
        public void Attach(NetworkPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation)
        {
            Peer = peer;
            GameFlow = flow;
            Interpolation = interpolation;
        }

        protected override float LevelTime() { return 3.5f; }
    }

    [TestFixture]
    public class ShotputPeerTests : GameCoreFixture
    {
        CultureInfo m_SavedCulture;
        PeerSessionDouble m_Session;
        ThrowFlowDouble m_Flow;
        TestPeer m_Peer;
        TestShotputStateMachine m_Machine;

        [SetUp]
        public void MakeLink()
        {
            m_SavedCulture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            AthleteModifiers.Instance.Reset(0);
            m_Session = new PeerSessionDouble();
            PeerSession.Current = m_Session;
            m_Flow = new ThrowFlowDouble();
            m_Peer = new TestPeer();
            m_Machine = new TestShotputStateMachine();
            m_Machine.Attach(m_Peer, m_Flow, new NetworkInterpolationBase());
            m_Machine.SetPeerSessionActive(true);
            Log.Clear();
        }

        [TearDown]
        public void RestoreCulture()
        {
            Thread.CurrentThread.CurrentCulture = m_SavedCulture;
        }

        TestShotputController Controller(ThrowFlowDouble flow, SpinInputDouble input, ShotputStateMachine machine)
        {
            TestShotputController controller = new TestShotputController();
            controller.Start();
            controller.Flow = flow;
            flow.GameStateChanged += controller.OnGameStateChanged;
            controller.Input = input;
            controller.StateMachine = machine;
            return controller;
        }

        [Test]
        public void MessagesAreWrittenInTheInvariantCulture()
        {
            m_Machine.SendSignal(true, 0.0f, 212.5f);
            m_Machine.SendPlayerState(PlayerStateEnum.Dropped);
            m_Machine.SendPlayerMessage(3, false, 16.85f, CurrentPlayerEnum.PlayerOne);
            CollectionAssert.AreEqual(new[]
            {
                "Shotput|Athlete|Signal|True|0|212.5", "Shotput|Athlete|PlayerState|Dropped",
                "Shotput|Athlete|PlayerMessage|3|False|16.85|PlayerOne",
            }, m_Session.Texts());
        }

        [Test]
        public void APutIsReplayedOnTheWatchingDevice()
        {
            SpinInputDouble input = new SpinInputDouble();
            TestShotputController acting = Controller(m_Flow, input, m_Machine);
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
            acting.SetOutcome(ThrowOutcome.Lifted);
            acting.SetState(PlayerStateEnum.Release);
            while (!acting.Thrown)
                Clock.Frame(FrameSeconds);
            acting.Last.Land(new Vector3(0.0f, 0.0f, 18.0f));
            while (acting.State != PlayerStateEnum.AttemptDone)
                Clock.Frame(FrameSeconds);
            // The flow's result, as it sends it at the landing.
            m_Machine.SendPlayerMessage(1, true, acting.Distance, CurrentPlayerEnum.PlayerOne);
            List<string> sent = m_Session.Texts();
            List<string> reliable = sent.FindAll(t => !t.Contains("|AthleteState|"));
            CollectionAssert.AreEqual(new[]
            {
                "Shotput|Athlete|PlayerState|Ready", "Shotput|Athlete|PlayerState|Spin", "Shotput|Athlete|PlayerState|Release",
            }, reliable.GetRange(0, 3));
            StringAssert.StartsWith("Shotput|Athlete|Signal|False|0|", reliable[3]);
            CollectionAssert.AreEqual(new[]
            {
                "Shotput|Athlete|PlayerState|Flight", "Shotput|Athlete|PlayerState|Landed",
                "Shotput|Athlete|PlayerState|ValidThrow", "Shotput|Athlete|PlayerState|AttemptDone",
                "Shotput|Athlete|PlayerMessage|1|True|18|PlayerOne",
            }, reliable.GetRange(4, 5));

            ThrowFlowDouble otherFlow = new ThrowFlowDouble { LocalTurn = false };
            TestPeer otherPeer = new TestPeer();
            TestShotputStateMachine other = new TestShotputStateMachine();
            other.Attach(otherPeer, otherFlow, new NetworkInterpolationBase());
            TestShotputController watching = Controller(otherFlow, new SpinInputDouble(), other);
            other.Controller = watching;
            ShotputScoring results = new ShotputScoring();
            results.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
            other.Results = results;
            other.SetPeerSessionActive(true);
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
            Assert.AreEqual(1, watching.Made, "its own shot");
            Assert.AreEqual(acting.Last.Force, watching.Last.Force);
            Assert.AreEqual(18.0f, results.AttemptTables[CurrentPlayerEnum.PlayerOne][1].Value);
            Assert.AreEqual("18.00 m", watching.ResultText);
            Assert.AreEqual(0, otherFlow.Advances);
        }

        [Test]
        public void ADropSignalMarksTheEarlyLiftAndDropsNeverPuts()
        {
            ThrowFlowDouble watchingFlow = new ThrowFlowDouble { LocalTurn = false };
            TestShotputController watching = Controller(watchingFlow, new SpinInputDouble(), m_Machine);
            m_Machine.Controller = watching;
            m_Peer.OnPeerMessage("Shotput|Athlete|Signal|True|0|212.5");
            Assert.AreEqual(ThrowOutcome.EarlyLift, watching.Outcome);
            Assert.AreEqual(1, watching.Made);
            Assert.AreEqual(new Vector3(-3.0f, 0.0f, 10.0f) * (0.3f * 212.5f), watching.Last.Force);
            Assert.AreEqual(string.Empty, watching.ResultText, "a drop is never a put");
        }

        [Test]
        public void ValuesNoPeerSendsAreRefused()
        {
            ForEachCase(new object[][]
            {
                new object[] { "Shotput|Athlete|Signal|False|NaN|400" },
                new object[] { "Shotput|Athlete|PlayerMessage|4|True|18|PlayerOne" },
                new object[] { "Shotput|Athlete|PlayerMessage|1|True|18|PlayerTwo" },
                new object[] { "Shotput|Athlete|Signal|False|12,5|400" },
            }, c =>
            {
                ThrowFlowDouble watchingFlow = new ThrowFlowDouble { LocalTurn = false };
                TestShotputController watching = Controller(watchingFlow, new SpinInputDouble(), m_Machine);
                ShotputScoring results = new ShotputScoring();
                results.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
                results.AttemptTables[CurrentPlayerEnum.PlayerTwo] = new Dictionary<int, ValueSuccessAttempt>();
                m_Machine.Controller = watching;
                m_Machine.Results = results;
                m_Peer.OnPeerMessage((string)c[0]);
                Assert.AreEqual(0, watching.Made);
                Assert.AreEqual(0, results.AttemptTables[CurrentPlayerEnum.PlayerOne].Count +
                                   results.AttemptTables[CurrentPlayerEnum.PlayerTwo].Count);
                Assert.AreEqual(1, Log.Count, string.Join("\n", Log.ToArray()));
            });
        }
    }
}
