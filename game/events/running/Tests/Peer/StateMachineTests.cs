// The running events' athlete state machines: their channels and subscription, what each kind
// of peer message does on the device with and without the turn, every kind sent by one device and
// read by the other, and the messages that must be dropped whole.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;

namespace RunningPeerTests
{
    [TestFixture]
    public class StateMachineTests : GameCoreFixture
    {
        // One device's state machine with everything it reaches.
        class Rig
        {
            public string Name;
            public EventStateMachineBase Machine;
            public IAttachable Attachable;
            public List<string> Calls;
            public Action<bool> SetLocalFinished;
            public Func<int> RemoteState;
            public Action<int> SetRemoteState;
            public int Raised;
            public object Setup;
            public readonly TestPeer Peer = new TestPeer();
            public readonly PeerFlowDouble Flow = new PeerFlowDouble();
            public readonly NetworkInterpolationBase Interpolation = new NetworkInterpolationBase();
            public readonly PeerResults Results = new PeerResults();
            public Action<int, float, float, float, float> SendAthleteState;
            public Action<int> SendPlayerState;
            public Action<float, CurrentPlayerEnum> SendPlayerMessage;
            public Action SendSignal;

            public override string ToString() { return Name; }
        }

        static Rig Make<TState, TIController, TKind, TMachine, TDouble, TSetup>(string name)
            where TState : struct
            where TIController : class, IRunningController<TState>
            where TKind : struct
            where TMachine : RunningStateMachine<TIController, TState, TKind>, IAttachable, new()
            where TDouble : PeerController<TState>, TIController, new()
            where TSetup : class, IRemoteAthlete<TState>, IRemoteAthleteStates<TState>, new()
        {
            TMachine machine = new TMachine();
            TDouble controller = new TDouble();
            TSetup setup = new TSetup();
            Rig rig = new Rig { Name = name, Machine = machine, Attachable = machine, Calls = controller.Calls, Setup = setup };
            machine.Attach(rig.Peer, rig.Flow, rig.Interpolation);
            machine.controller = controller;
            machine.results = rig.Results;
            machine.athleteSetup = setup;
            setup.RemoteStateChanged += state => ++rig.Raised;
            rig.SetLocalFinished = finished => controller.LocalFinished = finished;
            rig.RemoteState = () => Convert.ToInt32(setup.RemoteState);
            rig.SetRemoteState = state => setup.SetRemoteState((TState)(object)state);
            rig.SendAthleteState = machine.SendAthleteState;
            rig.SendPlayerState = state => machine.SendPlayerState((TState)(object)state);
            rig.SendPlayerMessage = machine.SendPlayerMessage;
            rig.SendSignal = machine.SendSignal;
            return rig;
        }

        static Rig HundredMetres()
        {
            return Make<HundredMetresEvent.PlayerStateEnum, HundredMetresEvent.IHundredMetresController,
                HundredMetresEvent.HundredMetresMessageKind, HundredMetresMachine, HundredMetresController,
                HundredMetresEvent.HundredMetresAthleteSetup>("HundredMetres");
        }

        static Rig Hurdles()
        {
            return Make<HurdlesEvent.PlayerStateEnum, HurdlesEvent.IHurdlesController, HurdlesEvent.HurdlesMessageKind,
                HurdlesMachine, HurdlesController, HurdlesEvent.HurdlesAthleteSetup>("Hurdles");
        }

        static Rig FourHundred()
        {
            return Make<FourHundredEvent.PlayerStateEnum, FourHundredEvent.IFourHundredController,
                FourHundredEvent.FourHundredMessageKind, FourHundredMachine, FourHundredController,
                FourHundredEvent.FourHundredAthleteSetup>("FourHundred");
        }

        static Rig FifteenHundred()
        {
            return Make<FifteenHundredEvent.PlayerStateEnum, FifteenHundredEvent.IFifteenHundredController,
                FifteenHundredEvent.FifteenHundredMessageKind, FifteenHundredMachine, FifteenHundredController,
                FifteenHundredEvent.FifteenHundredAthleteSetup>("FifteenHundred");
        }

        static readonly Func<Rig>[] s_All = { HundredMetres, Hurdles, FourHundred, FifteenHundred };

        PeerSessionDouble session;

        [SetUp]
        public void SetUpPeer()
        {
            session = new PeerSessionDouble();
            PeerSession.Current = session;
            NetworkClock.ResetForTests();
            NetworkPeer.ResetForTests();
            // The clock that switching the peer link on starts synchronising.
            new TestNetworkClock().Awake();
        }

        // What the machines sent to the peer's link (the clock's pings go elsewhere).
        List<PeerSessionDouble.Message> Sent()
        {
            return session.Sent.FindAll(m => m.ObjectName == "Peer");
        }

        [TearDown]
        public void TearDownPeer()
        {
            NetworkClock.ResetForTests();
            NetworkPeer.ResetForTests();
        }

        // The peer link hands the machine a payload as the channel's event would.
        static void Receive(Rig rig, string payload)
        {
            rig.Peer.OnPeerMessage(rig.Name + "|" + payload);
        }

        [Test]
        public void EachListensOnItsOwnChannelOnceAndOnlyWhileOn()
        {
            ForEachCase(new object[][] {
                new object[] { "HundredMetres", 3 }, new object[] { "Hurdles", 8 },
                new object[] { "FourHundred", 7 }, new object[] { "FifteenHundred", 5 },
            }, c => {
                Rig rig = Array.Find(s_All, make => make().Name == (string)c[0])();
                Assert.AreEqual((int)c[1], (int)rig.Machine.Channel);
                rig.Machine.SetPeerSessionActive(true);
                rig.Machine.SetPeerSessionActive(true);
                Receive(rig, "Athlete|FinishSignal");
                // Another discipline's channel does not reach it.
                rig.Peer.OnPeerMessage((rig.Name == "Hurdles" ? "HundredMetres" : "Hurdles") + "|Athlete|FinishSignal");
                CollectionAssert.AreEqual(new[] { "SetPeerFinished True" }, rig.Calls);
                rig.Machine.SetPeerSessionActive(false);
                Receive(rig, "Athlete|FinishSignal");
                Assert.AreEqual(1, rig.Calls.Count);
                // Flow messages on the channel still go to the base.
                rig.Machine.SetPeerSessionActive(true);
                Receive(rig, "Flow|StateChange|GetReady");
                Assert.AreEqual(1, rig.Flow.Advances);
            });
        }

        [Test]
        public void WithoutAPeerLinkNothingIsSubscribedNorSent()
        {
            Rig rig = HundredMetres();
            ((IAttachable)rig.Machine).Attach(null, rig.Flow, rig.Interpolation);
            rig.Machine.SetPeerSessionActive(true);
            rig.SendSignal();
            CollectionAssert.IsEmpty(Sent());
            Assert.AreEqual(2, Log.Count, string.Join("\n", Log.ToArray()));
        }

        [Test]
        public void AthleteSnapshotsCountOnlyForTheReportedStateAndMoveTheClockOnlyWithoutTheTurn()
        {
            ForEachCase(new object[][] {
                // remote state, own turn, snapshots kept, controller calls
                new object[] { 3, true, 0, "" },
                new object[] { 3, false, 0, "" },
                new object[] { 4, true, 1, "" },
                new object[] { 4, false, 1, "SetClock 7.25,SetCountdown 0.5" },
            }, c => {
                Rig rig = HundredMetres();
                rig.SetRemoteState((int)c[0]);
                rig.Flow.LocalTurn = (bool)c[1];
                rig.Machine.SetPeerSessionActive(true);
                Receive(rig, "Athlete|AthleteState|4|0.375|0.8|12.5|0.5|7.25");
                Assert.AreEqual((int)c[2], rig.Interpolation.Count);
                Assert.AreEqual((string)c[3], string.Join(",", rig.Calls.ToArray()));
                if (rig.Interpolation.Count > 0)
                    Assert.AreEqual(4, rig.Interpolation.LastPlayerState);
                CollectionAssert.IsEmpty(Log);
            });
        }

        [Test]
        public void PlayerStateRaisesOnlyOnAChange()
        {
            Rig rig = FourHundred();
            rig.Machine.SetPeerSessionActive(true);
            Receive(rig, "Athlete|PlayerState|Countdown");
            Receive(rig, "Athlete|PlayerState|Countdown");
            Assert.AreEqual(2, rig.RemoteState(), "the 400 m's countdown is its value 2");
            Assert.AreEqual(1, rig.Raised);
        }

        [Test]
        public void FinishSignalAdvancesOnlyTheTurnsDeviceAfterItsOwnReaction()
        {
            ForEachCase(new object[][] {
                new object[] { false, true, 0 }, new object[] { true, false, 0 }, new object[] { true, true, 1 },
            }, c => {
                Rig rig = Hurdles();
                rig.Flow.LocalTurn = (bool)c[0];
                rig.SetLocalFinished((bool)c[1]);
                rig.Machine.SetPeerSessionActive(true);
                Receive(rig, "Athlete|FinishSignal");
                CollectionAssert.AreEqual(new[] { "SetPeerFinished True" }, rig.Calls);
                Assert.AreEqual((int)c[2], rig.Flow.Advances);
            });
        }

        [Test]
        public void TheOtherDevicesResultIsStoredAndRecorded()
        {
            Rig rig = FifteenHundred();
            rig.Machine.SetPeerSessionActive(true);
            Receive(rig, "Athlete|AttemptResult|12.5|PlayerTwo");
            CollectionAssert.AreEqual(new[] { "SetOtherResult 12.5" }, rig.Calls);
            CollectionAssert.AreEqual(new[] { "12.5 PlayerTwo" }, rig.Results.Runs);
        }

        // Sends every kind from one device and reads it on the other, which lacks the turn.
        [Test]
        public void EveryKindReadsBackOnTheOtherDevice()
        {
            foreach (Func<Rig> make in new Func<Rig>[] { HundredMetres, Hurdles })
            {
                session.Sent.Clear();
                Rig sender = make();
                Rig receiver = make();
                receiver.Flow.LocalTurn = false;
                receiver.Machine.SetPeerSessionActive(true);
                sender.Attachable.Now = 3.5f;
                sender.SendPlayerState(4);
                if (sender.Name == "Hurdles")
                    ((HurdlesMachine)sender.Machine).SendAthleteState(4, 0.25f, 0.75f, 0.125f, 6.5f, HurdlesEvent.StrideEnum.Hurdle,
                                                                     0.625f, 0.875f);
                else
                    sender.SendAthleteState(4, 0.25f, 0.75f, 0.125f, 6.5f);
                sender.SendPlayerMessage(11.25f, CurrentPlayerEnum.PlayerOne);
                sender.SendSignal();
                foreach (PeerSessionDouble.Message message in Sent())
                    receiver.Peer.OnPeerMessage(message.Text);

                Assert.AreEqual(new[] { true, false, true, true }, Sent().ConvertAll(m => m.Reliable).ToArray(), sender.Name);
                Assert.AreEqual(4, receiver.RemoteState(), sender.Name);
                Assert.AreEqual(1, receiver.Interpolation.Count, sender.Name);
                CollectionAssert.AreEqual(new[] { "SetClock 6.5", "SetCountdown 0.125", "SetOtherResult 11.25", "SetPeerFinished True" },
                                          receiver.Calls, sender.Name);
                CollectionAssert.AreEqual(new[] { "11.25 PlayerOne" }, receiver.Results.Runs, sender.Name);
                Assert.AreEqual(sender.Name + "|Athlete|AthleteState|4|0.25|0.75|3.5|0.125|6.5" +
                                    (sender.Name == "Hurdles" ? "|Hurdle|0.625|0.875" : ""),
                                Sent()[1].Text);
                if (sender.Name == "Hurdles")
                {
                    HurdlesEvent.HurdlesAthleteSetup setup = (HurdlesEvent.HurdlesAthleteSetup)receiver.Setup;
                    Assert.AreEqual(1, setup.peerStride);
                    Assert.AreEqual(0.625f, setup.peerStridePhase);
                    Assert.AreEqual(0.875f, setup.peerRunProgress);
                }
                CollectionAssert.IsEmpty(Log, sender.Name);
            }
        }

        [Test]
        public void ASenderUnderADecimalCommaIsStillRead()
        {
            Rig sender = HundredMetres();
            Rig receiver = HundredMetres();
            receiver.Flow.LocalTurn = false;
            receiver.SetRemoteState(4);
            receiver.Machine.SetPeerSessionActive(true);
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            try
            {
                Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
                Assert.AreEqual("0,5", 0.5f.ToString(), "the culture writes a decimal comma");
                sender.SendAthleteState(4, 0.5f, 1.5f, 0.25f, 9.75f);
                sender.SendPlayerMessage(10.5f, CurrentPlayerEnum.PlayerOne);
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
            foreach (PeerSessionDouble.Message message in Sent())
                receiver.Peer.OnPeerMessage(message.Text);
            CollectionAssert.AreEqual(new[] { "SetClock 9.75", "SetCountdown 0.25", "SetOtherResult 10.5" }, receiver.Calls);
            CollectionAssert.IsEmpty(Log);
        }

        [Test]
        public void AMessageThatDoesNotReadIsDroppedWholeWithOneLine()
        {
            ForEachCase(new object[][] {
                new object[] { "Athlete|AthleteState|4|0,5|0.8|12.5|0.5|7.25" },
                new object[] { "Athlete|42|4" },
                new object[] { "Athlete|AthleteState|9|0.5|0.8|12.5|0.5|7.25" },
                new object[] { "Athlete|AthleteState|-4|0.5|0.8|12.5|0.5|7.25" },
                new object[] { "Athlete|AthleteState|4|NaN|0.8|12.5|0.5|7.25" },
                new object[] { "Athlete|AthleteState|4|0.5|0.8|12.5|0.5|NaN" },
                new object[] { "Athlete|AthleteState|4|0.5|0.8|12.5|0.5|Infinity" },
                new object[] { "Athlete|AthleteState|4|0.5|0.8|12.5|0.5" },
                new object[] { "Athlete|PlayerState|9" },
                new object[] { "Athlete|PlayerState|Sprint" },
                new object[] { "Athlete|PlayerState" },
                new object[] { "Athlete|AttemptResult|12.5|PlayerOne" },
                new object[] { "Athlete|AttemptResult|NaN|PlayerTwo" },
                new object[] { "Athlete|AttemptResult|0|PlayerTwo" },
                new object[] { "Athlete|AttemptResult|12.5|1" },
                new object[] { "Athlete|AttemptResult|12.5" },
                new object[] { "Athlete|Sprint" },
                new object[] { "Athlete" },
            }, c => {
                Rig rig = HundredMetres();
                rig.SetRemoteState(4);
                rig.Raised = 0;
                rig.Flow.LocalTurn = true;
                rig.Machine.SetPeerSessionActive(true);
                Log.Clear();
                Receive(rig, (string)c[0]);
                Assert.AreEqual(1, Log.Count, string.Join("\n", Log.ToArray()));
                StringAssert.StartsWith("Peer athlete: dropped", Log[0]);
                CollectionAssert.IsEmpty(rig.Calls);
                CollectionAssert.IsEmpty(rig.Results.Runs);
                Assert.AreEqual(0, rig.Interpolation.Count);
                Assert.AreEqual(0, rig.Raised);
                Assert.AreEqual(4, rig.RemoteState());
            });
        }

        [Test]
        public void HurdlesSnapshotNeedsItsStrideFields()
        {
            ForEachCase(new object[][] {
                new object[] { "Athlete|AthleteState|4|0.5|0.8|12.5|0.5|7.25|Hurdle|0.5" },
                new object[] { "Athlete|AthleteState|4|0.5|0.8|12.5|0.5|7.25|1|0.5|0.5" },
                new object[] { "Athlete|AthleteState|4|0.5|0.8|12.5|0.5|7.25|Hurdle|0.5|NaN" },
            }, c => {
                Rig rig = Hurdles();
                rig.SetRemoteState(4);
                rig.Machine.SetPeerSessionActive(true);
                Log.Clear();
                Receive(rig, (string)c[0]);
                Assert.AreEqual(1, Log.Count);
                Assert.AreEqual(0, rig.Interpolation.Count);
                Assert.AreEqual(0, ((HurdlesEvent.HurdlesAthleteSetup)rig.Setup).peerStride);
            });
        }
    }
}
