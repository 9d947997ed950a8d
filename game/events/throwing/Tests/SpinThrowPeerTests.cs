// The spin throws' peer link, for the discus and the shot put alike, under a culture that writes
// decimal commas: the texts and their reliability, the signal that drops or releases, the
// snapshots of the state shown, the result stored under its attempt, and the values a peer never
// sends, refused with one log line. Each discipline's fixture adds its whole attempt replayed.
using System;
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;

namespace ThrowingEventTests
{
    public abstract class SpinThrowPeerFixture<TState, TOutcome> : ThrowPeerFixture
        where TState : struct
        where TOutcome : struct
    {
        protected SpinThrowStateMachine m_Machine;

        // The discipline's relay on the link, and its controller stand-in.
        protected abstract SpinThrowStateMachine MakeMachine(TestPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation);
        protected abstract SpinThrowControllerDouble<TState, TOutcome> MakeControllerDouble();
        protected abstract void Control(SpinThrowStateMachine machine, SpinThrowControllerDouble<TState, TOutcome> controller);
        protected abstract ThrowScoring MakeScoring();
        // The discipline's name on the wire.
        protected abstract string Channel { get; }

        protected override ThrowRelay Link(TestPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation)
        {
            m_Machine = MakeMachine(peer, flow, interpolation);
            return m_Machine;
        }

        // The stand-in, relayed to by the link's machine, in the given state.
        SpinThrowControllerDouble<TState, TOutcome> Controlled(string state)
        {
            SpinThrowControllerDouble<TState, TOutcome> controller = MakeControllerDouble();
            controller.State = (TState)Enum.Parse(typeof(TState), state);
            Control(m_Machine, controller);
            return controller;
        }

        ThrowScoring Results()
        {
            ThrowScoring results = MakeScoring();
            results.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
            results.AttemptTables[CurrentPlayerEnum.PlayerTwo] = new Dictionary<int, ValueSuccessAttempt>();
            m_Machine.Results = results;
            return results;
        }

        [Test]
        public void MessagesAreWrittenInTheInvariantCulture()
        {
            ISpinThrowRelay<TState> relay = (ISpinThrowRelay<TState>)m_Machine;
            relay.SendSignal(true, 0.0f, 212.5f);
            relay.SendSignal(false, 12.5f, 412.7f);
            relay.SendAthleteState(ThrowStates.Spin, 0.25f, 1.0f, 1.0f);
            relay.SendPlayerState((TState)Enum.Parse(typeof(TState), "Release"));
            m_Machine.SendPlayerMessage(2, true, 52.31f, CurrentPlayerEnum.PlayerTwo);
            CollectionAssert.AreEqual(new[]
            {
                Channel + "|Athlete|Signal|True|0|212.5", Channel + "|Athlete|Signal|False|12.5|412.7",
                Channel + "|Athlete|AthleteState|2|0.25|3.5|1|1", Channel + "|Athlete|PlayerState|Release",
                Channel + "|Athlete|PlayerMessage|2|True|52.31|PlayerTwo",
            }, m_Session.Texts());
            CollectionAssert.AreEqual(new[] { true, true, false, true, true }, m_Session.Sent.ConvertAll(m => m.Reliable));
        }

        [Test]
        public void ASignalDropsOrReleasesAsItSays()
        {
            SpinThrowControllerDouble<TState, TOutcome> controller = Controlled("Idle");
            m_Peer.OnPeerMessage(Channel + "|Athlete|Signal|True|12.5|412.7");
            m_Peer.OnPeerMessage(Channel + "|Athlete|Signal|False|12.5|412.7");
            CollectionAssert.AreEqual(new[] { "EarlyLift", "Drop 412.7", "Release 12.5 412.7" },
                                      controller.Calls.ConvertAll(c => c.Replace(',', '.')));
        }

        [Test]
        public void SnapshotsCountOnlyForTheStateShown()
        {
            SpinThrowControllerDouble<TState, TOutcome> controller = Controlled("Spin");
            m_Peer.OnPeerMessage(Channel + "|Athlete|AthleteState|3|0.5|2|1|1");
            Assert.AreEqual(0, m_Interpolation.Count);
            m_Peer.OnPeerMessage(Channel + "|Athlete|AthleteState|2|0.5|2|1|1");
            Assert.AreEqual(1, m_Interpolation.Count);
            m_Peer.OnPeerMessage(Channel + "|Athlete|PlayerState|Spin");
            Assert.AreEqual(0, controller.States.Count, "the state shown already");
        }

        [Test]
        public void AResultIsStoredUnderTheSentAttemptAndSetsTheDistance()
        {
            SpinThrowControllerDouble<TState, TOutcome> controller = Controlled("Idle");
            ThrowScoring results = Results();
            m_Peer.OnPeerMessage(Channel + "|Athlete|PlayerMessage|2|False|12.5|PlayerOne");
            ValueSuccessAttempt stored = results.AttemptTables[CurrentPlayerEnum.PlayerOne][2];
            Assert.AreEqual(12.5f, stored.Value);
            Assert.IsFalse(stored.Success);
            Assert.AreEqual(12.5f, controller.Distance);
        }

        [Test]
        public void AResultWithoutAttemptTablesStillSetsTheDistance()
        {
            SpinThrowControllerDouble<TState, TOutcome> controller = Controlled("Idle");
            m_Peer.OnPeerMessage(Channel + "|Athlete|PlayerMessage|2|True|12.5|PlayerOne");
            Assert.AreEqual(12.5f, controller.Distance);
            CollectionAssert.IsEmpty(Log);
        }

        [Test]
        public void ValuesNoPeerSendsAreRefused()
        {
            ForEachCase(new object[][]
            {
                new object[] { "{0}|Athlete|Signal|False|NaN|400" },
                new object[] { "{0}|Athlete|Signal|True|0|Infinity" },
                new object[] { "{0}|Athlete|AthleteState|2|NaN|1|1|1" },
                new object[] { "{0}|Athlete|PlayerMessage|0|True|40|PlayerOne" },
                new object[] { "{0}|Athlete|PlayerMessage|4|True|40|PlayerOne" },
                new object[] { "{0}|Athlete|PlayerMessage|1|True|40|PlayerTwo" },
                new object[] { "{0}|Athlete|PlayerMessage|1|True|-Infinity|PlayerOne" },
                // Unreadable: the link drops them.
                new object[] { "{0}|Athlete|Signal|false|0|400" },
                new object[] { "{0}|Athlete|Signal|False|12,5|400" },
                new object[] { "{0}|Athlete|PlayerState|2" },
                new object[] { "{0}|Athlete|PlayerMessage|1|True|40" },
                new object[] { "{0}|Athlete|Throw|1" },
            }, c =>
            {
                // Fresh from the fixture's set-up: the culture and the link again.
                SpinThrowControllerDouble<TState, TOutcome> controller = Controlled("Spin");
                ThrowScoring results = Results();
                m_Peer.OnPeerMessage(string.Format((string)c[0], Channel));
                Assert.AreEqual(0, controller.Calls.Count);
                Assert.AreEqual(0, m_Interpolation.Count);
                Assert.AreEqual(0, results.AttemptTables[CurrentPlayerEnum.PlayerOne].Count +
                                   results.AttemptTables[CurrentPlayerEnum.PlayerTwo].Count);
                Assert.AreEqual(0.0f, controller.Distance);
                Assert.AreEqual(1, Log.Count, string.Join("\n", Log.ToArray()));
            });
        }
    }
}
