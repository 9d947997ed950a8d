// The javelin's peer messages under a culture that writes decimal commas: what the acting device
// sends, in order, for a whole attempt; the watching device's replay of it with its own flight
// and draws; the snapshot and result rules; and the values a peer never sends, refused with one
// log line.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using JavelinEvent;
using NUnit.Framework;
using OrvikEngine;

namespace ThrowingEventTests
{
    public class TestJavelinStateMachine : JavelinStateMachine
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
    public class JavelinPeerTests : ThrowPeerFixture
    {
        TestJavelinStateMachine m_Machine;

        protected override ThrowRelay Link(TestPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation)
        {
            m_Machine = new TestJavelinStateMachine();
            m_Machine.Attach(peer, flow, interpolation);
            return m_Machine;
        }

        [Test]
        public void MessagesAreWrittenInTheInvariantCulture()
        {
            m_Machine.SendLaunch(JavelinLaunchKind.Thrown, new Vector3(0.0f, 0.0f, 1.0f), 45.0f, 1350.0f);
            m_Machine.SendAthleteState((int)PlayerStateEnum.RunUp, 0.25f, 0.75f, 1.0f, 1.0f);
            m_Machine.SendPlayerState(PlayerStateEnum.Throwing);
            m_Machine.SendPlayerMessage(2, true, 82.31f, CurrentPlayerEnum.PlayerTwo);
            CollectionAssert.AreEqual(new[]
            {
                "Javelin|Athlete|Launch|Thrown|0|0|1|45|1350", "Javelin|Athlete|AthleteState|4|0.25|0.75|3.5|1|1",
                "Javelin|Athlete|PlayerState|Throwing", "Javelin|Athlete|PlayerMessage|2|True|82.31|PlayerTwo",
            }, m_Session.Texts());
            CollectionAssert.AreEqual(new[] { true, false, true, true }, m_Session.Sent.ConvertAll(m => m.Reliable));
        }

        TestJavelinController ControllerOn(ThrowFlowDouble flow, TestJavelinStateMachine machine)
        {
            TestJavelinController controller = new TestJavelinController();
            controller.Start();
            controller.Flow = flow;
            flow.GameStateChanged += controller.OnGameStateChanged;
            controller.StateMachine = machine;
            return controller;
        }

        [Test]
        public void AnAttemptIsReplayedOnTheWatchingDevice()
        {
            TestJavelinController acting = ControllerOn(m_Flow, m_Machine);
            Clock.AddUpdate(acting.Update);
            m_Flow.Raise(GameState.AttemptStart);
            m_Flow.Raise(GameState.InAction);
            acting.SetState(PlayerStateEnum.Ready);
            acting.StartRunUp();
            acting.Progress = 0.75f;
            acting.Throw(40.0f);
            while (!acting.Thrown)
                Clock.Frame(FrameSeconds);
            while (acting.State != PlayerStateEnum.Flight)
                Clock.Frame(FrameSeconds);
            acting.Last.Land(new Vector3(0.0f, 0.0f, 71.5f));
            // What the acting flow sends when it records the attempt.
            m_Machine.SendPlayerMessage(1, true, acting.Distance, CurrentPlayerEnum.PlayerOne);

            List<string> sent = m_Session.Texts();
            List<string> reliable = sent.FindAll(t => !t.Contains("|AthleteState|"));
            CollectionAssert.AreEqual(new[]
            {
                "Javelin|Athlete|PlayerState|WalkIn", "Javelin|Athlete|PlayerState|Ready", "Javelin|Athlete|PlayerState|RunUp",
                "Javelin|Athlete|PlayerState|Throwing", "Javelin|Athlete|Launch|Thrown|0|0|1|40|720",
                "Javelin|Athlete|PlayerState|Flight", "Javelin|Athlete|PlayerState|Landed",
                "Javelin|Athlete|PlayerMessage|1|True|71.5|PlayerOne",
            }, reliable, string.Join("\n", sent.ToArray()));
            Assert.IsTrue(sent.Exists(t => t.StartsWith("Javelin|Athlete|AthleteState|5|")), "the throw's progress");

            // The other device: its own controller, flow and link, fed the same texts.
            ThrowFlowDouble otherFlow = new ThrowFlowDouble { LocalTurn = false };
            TestPeer otherPeer = new TestPeer();
            TestJavelinStateMachine other = new TestJavelinStateMachine();
            NetworkInterpolationBase otherInterpolation = new NetworkInterpolationBase();
            other.Attach(otherPeer, otherFlow, otherInterpolation);
            TestJavelinController watching = ControllerOn(otherFlow, other);
            watching.Interpolation = otherInterpolation;
            other.Controller = watching;
            JavelinScoring results = new JavelinScoring();
            results.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
            other.Results = results;
            other.SetPeerSessionActive(true);
            List<PlayerStateEnum> states = new List<PlayerStateEnum>();
            watching.StateChanged += states.Add;
            Clock.AddUpdate(watching.Update);
            otherFlow.Raise(GameState.AttemptStart);
            int before = m_Session.Sent.Count;
            foreach (string text in sent)
            {
                otherPeer.OnPeerMessage(text);
                Clock.Frame(FrameSeconds);
            }
            Assert.AreEqual(before, m_Session.Sent.Count, "the watching device sends nothing");
            CollectionAssert.AreEqual(new[]
            {
                PlayerStateEnum.WalkIn, PlayerStateEnum.Ready, PlayerStateEnum.RunUp, PlayerStateEnum.Throwing,
                PlayerStateEnum.Flight, PlayerStateEnum.Landed,
            }, states);
            Assert.AreEqual(1, watching.Made.Count, "its own javelin");
            Assert.IsTrue(acting.Last.Force == watching.Last.Force);
            Assert.IsTrue(watching.Last.Flying);
            Assert.AreEqual(71.5f, results.AttemptTables[CurrentPlayerEnum.PlayerOne][1].Value, "the attempt stored");
            Assert.AreEqual(71.5f, watching.Distance);
            Assert.AreEqual(string.Empty, watching.ResultText);
            watching.Last.Land(new Vector3(0.0f, 0.0f, 71.0f));
            Assert.AreEqual("71.00 m", watching.ResultText, "measured on its own");
            Assert.AreEqual(PlayerStateEnum.Landed, watching.State);
            Assert.AreEqual(0, otherFlow.Advances);
        }

        [Test]
        public void TheWatchingDeviceNeverSaysLandedItself()
        {
            ThrowFlowDouble otherFlow = new ThrowFlowDouble { LocalTurn = false };
            TestJavelinController watching = ControllerOn(otherFlow, m_Machine);
            watching.SetState(PlayerStateEnum.Flight);
            watching.Launch(JavelinLaunchKind.Thrown, new Vector3(0.0f, 0.0f, 1.0f), 45.0f, 1350.0f);
            watching.Last.Land(new Vector3(0.0f, 0.0f, 88.0f));
            Assert.AreEqual(PlayerStateEnum.Flight, watching.State);
            Assert.AreEqual(88.0f, watching.Distance);
            Assert.AreEqual(0, m_Session.Sent.Count);
        }

        [Test]
        public void ADropUsesTheWatchingDevicesOwnDraws()
        {
            ThrowFlowDouble otherFlow = new ThrowFlowDouble { LocalTurn = false };
            TestJavelinController watching = ControllerOn(otherFlow, m_Machine);
            m_Machine.Controller = watching;
            watching.Draws.Enqueue(0.0f);
            watching.Draws.Enqueue(0.0f);
            watching.Draws.Enqueue(1.0f);
            m_Peer.OnPeerMessage("Javelin|Athlete|Launch|Dropped|5|0|7|80|1000");
            JavelinDouble javelin = watching.Last;
            Assert.IsTrue(new Vector3(4.24f, 0.78f, 2.95f) == javelin.Position, javelin.Position.ToString());
            Assert.AreEqual(-15.0f, javelin.Rotation.EulerAngles.x - 360.0f, 1e-2f);
            Assert.AreEqual(0, javelin.Pushes);
        }

        [Test]
        public void SnapshotsCountOnlyForTheStateShown()
        {
            JavelinControllerDouble controller = new JavelinControllerDouble { State = PlayerStateEnum.RunUp };
            m_Machine.Controller = controller;
            m_Peer.OnPeerMessage("Javelin|Athlete|AthleteState|5|0.5|0.8|2|1|1");
            Assert.AreEqual(0, m_Interpolation.Count);
            m_Peer.OnPeerMessage("Javelin|Athlete|AthleteState|4|0.5|0.8|2|1|1");
            Assert.AreEqual(1, m_Interpolation.Count);
            m_Peer.OnPeerMessage("Javelin|Athlete|PlayerState|RunUp");
            Assert.AreEqual(0, controller.States.Count, "the state shown already");
        }

        [Test]
        public void AResultIsStoredAndOnlyASuccessSetsTheDistance()
        {
            JavelinControllerDouble controller = new JavelinControllerDouble { Distance = 4.0f };
            JavelinScoring results = new JavelinScoring();
            results.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
            m_Machine.Controller = controller;
            m_Machine.Results = results;
            m_Peer.OnPeerMessage("Javelin|Athlete|PlayerMessage|2|False|0|PlayerOne");
            Assert.IsFalse(results.AttemptTables[CurrentPlayerEnum.PlayerOne][2].Success);
            Assert.AreEqual(4.0f, controller.Distance, "a failed attempt keeps the distance");
            m_Peer.OnPeerMessage("Javelin|Athlete|PlayerMessage|3|True|77.5|PlayerOne");
            Assert.AreEqual(77.5f, results.AttemptTables[CurrentPlayerEnum.PlayerOne][3].Value);
            Assert.AreEqual(77.5f, controller.Distance);
        }

        [Test]
        public void ValuesNoPeerSendsAreRefused()
        {
            ForEachCase(new object[][]
            {
                new object[] { "Javelin|Athlete|Launch|Thrown|0|0|1|NaN|1350" },
                new object[] { "Javelin|Athlete|Launch|Thrown|0|Infinity|1|45|1350" },
                new object[] { "Javelin|Athlete|AthleteState|4|NaN|0.5|1|1|1" },
                new object[] { "Javelin|Athlete|AthleteState|4|0.5|Infinity|1|1|1" },
                new object[] { "Javelin|Athlete|PlayerMessage|0|True|40|PlayerOne" },
                new object[] { "Javelin|Athlete|PlayerMessage|4|True|40|PlayerOne" },
                new object[] { "Javelin|Athlete|PlayerMessage|1|True|40|PlayerTwo" },
                new object[] { "Javelin|Athlete|PlayerMessage|1|True|-Infinity|PlayerOne" },
                // Unreadable: the link drops them.
                new object[] { "Javelin|Athlete|Launch|Hurled|0|0|1|45|1350" },
                new object[] { "Javelin|Athlete|Launch|Thrown|0|0|1|45,5|1350" },
                new object[] { "Javelin|Athlete|PlayerState|4" },
                new object[] { "Javelin|Athlete|PlayerMessage|1|true|40|PlayerOne" },
                new object[] { "Javelin|Athlete|PlayerMessage|1|True|40" },
                new object[] { "Javelin|Athlete|Throw|1" },
            }, c =>
            {
                // Fresh from the fixture's set-up: the culture and the link again.
                JavelinControllerDouble controller = new JavelinControllerDouble { State = PlayerStateEnum.RunUp };
                JavelinScoring results = new JavelinScoring();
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
