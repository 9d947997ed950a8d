// The long jump's peer messages: the four kinds as sent and as applied on the watching device,
// what it drops, what it copies from the peer's snapshots, and an acting device's attempt
// replayed on a watching one.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using LongjumpEvent;
using NUnit.Framework;
using OrvikEngine;

namespace JumpingEventTests
{
    [TestFixture]
    public class LongjumpPeerTests : LongjumpScene
    {
        NetworkInterpolationBase m_Interpolation;

        // A two-device scene with the remote athlete's interpolation; the turn is this device's
        // when local is set.
        void TwoDevices(bool local)
        {
            Scene = new SceneDouble();
            SceneLocator.Scene = Scene;
            GameSession.Instance.NetworkTurn = local ? 0 : 1;
            m_Interpolation = new NetworkInterpolationBase();
            Scene.Add(m_Interpolation, SceneLocator.InterpolationTag);
            BuildScene(GameModeEnum.TwoDevices);
        }

        // The watching device at the attempt, player one's turn on the peer.
        void Watching()
        {
            TwoDevices(false);
            Hud.RaiseHudReady();
            for (GameState s = GameState.Welcome; s <= GameState.InAction; ++s)
                LjFlow.SetGameState(s);
            Frames(20);
            Log.Clear();
            PeerLink.Sent.Clear();
        }

        List<string> AthleteMessages()
        {
            List<string> texts = new List<string>();
            foreach (PeerSessionDouble.Message message in PeerLink.Sent)
            {
                if (message.Text.Contains("|Athlete|"))
                    texts.Add(message.Text + (message.Reliable ? "" : " (unreliable)"));
            }
            return texts;
        }

        [Test]
        public void TheFourKindsAreSentInTheInvariantCultureAndOnlyTheSignalChecksTheTurn()
        {
            TwoDevices(true);
            Machine.levelTime = () => 2.5f;
            Machine.SendSignal(30.5f, 0.25f);
            Machine.SendAthleteState(PlayerStateEnum.RunUp, 0.5f, 0.75f, 1.0f, 1.0f);
            Machine.SendPlayerState(PlayerStateEnum.EarlyTakeOff);
            Machine.SendPlayerMessage(2, true, 7.5f, CurrentPlayerEnum.PlayerOne);
            GameSession.Instance.NetworkTurn = 1;
            Machine.SendSignal(30.0f, 0.4f);
            Machine.SendPlayerState(PlayerStateEnum.Landed);
            CollectionAssert.AreEqual(new[] {
                "Longjump|Athlete|Signal|30.5|0.25",
                "Longjump|Athlete|AthleteState|3|0.5|0.75|2.5|1|1 (unreliable)",
                "Longjump|Athlete|PlayerState|EarlyTakeOff",
                "Longjump|Athlete|AttemptResult|2|True|7.5|PlayerOne",
                "Longjump|Athlete|PlayerState|Landed",
            }, AthleteMessages());
        }

        [Test]
        public void EveryKindIsAppliedOnTheWatchingDevice()
        {
            Watching();
            Machine.OnPeerMessage("Athlete|PlayerState|RunUp");
            Assert.AreEqual(PlayerStateEnum.RunUp, Controller.State);
            Machine.OnPeerMessage("Athlete|AthleteState|3|0.5|0.8|1.0|1|1");
            Assert.AreEqual(1, m_Interpolation.Count);
            Machine.OnPeerMessage("Athlete|AthleteState|2|0.6|0.8|1.1|1|1");
            Assert.AreEqual(1, m_Interpolation.Count, "a stale state adds nothing");
            Machine.OnPeerMessage("Athlete|Signal|30|0.4");
            Assert.AreEqual(PlayerStateEnum.Flight, Controller.State);
            AssertNear(FlightPath.Nodes[0].Position + new Vector3(0.0f, 0.0f, 9.353f), FlightPath.Nodes[1].Position,
                       1e-3f, "the peer's flight");
            Machine.OnPeerMessage("Athlete|AttemptResult|1|True|7.25|PlayerOne");
            Assert.AreEqual(7.25f, Attempt(1).Value, 1e-5);
            Assert.IsTrue(Attempt(1).Success);
            Assert.AreEqual(7.25f, Controller.Distance, 1e-5);
            Machine.OnPeerMessage("Athlete|AttemptResult|2|False|0|PlayerOne");
            Assert.IsFalse(Attempt(2).Success);
            Assert.AreEqual(7.25f, Controller.Distance, 1e-5, "a void attempt leaves the distance");
            Assert.IsFalse(Log.Exists(line => line.StartsWith("Longjump peer")), string.Join("|", Log.ToArray()));
            CollectionAssert.IsEmpty(AthleteMessages(), "the watching device sends nothing of the athlete");
        }

        [Test]
        public void AMessageWithAnUnreadableFieldIsDroppedWholeWithOneLine()
        {
            string[] bad = {
                "Athlete|PlayerState|3",
                "Athlete|PlayerState|landed",
                "Athlete|PlayerState",
                "Athlete|Signal|30",
                "Athlete|Signal|NaN|0.4",
                "Athlete|Signal|30|0,4",
                "Athlete|AthleteState|x|0.5|0.8|1.0|1|1",
                "Athlete|AthleteState|10|0.5|0.8|1.0|1|1",
                "Athlete|AthleteState|1|0.5|Infinity|1.0|1|1",
                "Athlete|AttemptResult|4|True|7.5|PlayerOne",
                "Athlete|AttemptResult|0|True|7.5|PlayerOne",
                "Athlete|AttemptResult|1|true|7.5|PlayerOne",
                "Athlete|AttemptResult|1|True|7.5|PlayerTwo",
                "Athlete|AttemptResult|1|True|7.5|0",
                "Athlete|AttemptResult|1|True|7.5",
                "Athlete|Jump|1",
                "Athlete|4|1",
            };
            Watching();
            foreach (string message in bad)
            {
                Log.Clear();
                Machine.OnPeerMessage(message);
                Assert.AreEqual(1, Log.Count, message + ": " + string.Join("|", Log.ToArray()));
                Assert.AreEqual(PlayerStateEnum.Ready, Controller.State, message);
                Assert.AreEqual(0, Attempts(), message);
                Assert.AreEqual(0, m_Interpolation.Count, message);
                Assert.AreEqual(0.0f, Controller.Distance, message);
            }
        }

        [Test]
        public void TheWatchingDeviceCopiesProgressAndSpeedAndChangesNoStateItself()
        {
            Watching();
            Machine.OnPeerMessage("Athlete|PlayerState|SetOff");
            m_Interpolation.CurrentA = 1.5f;
            m_Interpolation.CurrentB = 0.77f;
            Frames(3);
            Assert.AreEqual(1.5f, Controller.Progress);
            Assert.AreEqual(0.77f, Model.Speed(), 1e-6);
            Assert.AreEqual(PlayerStateEnum.SetOff, Controller.State);
            Machine.OnPeerMessage("Athlete|PlayerState|RunUp");
            Controller.JumpSwipe(30.0f);
            Controller.AddStroke(200.0f, 0.3f);
            m_Interpolation.CurrentA = 1.0f;
            Frames(3);
            Assert.AreEqual(PlayerStateEnum.RunUp, Controller.State, "no run-through, no take-off of its own");
            Assert.AreEqual(0.77f, Model.Speed(), 1e-6);
        }

        [Test]
        public void AnActingAttemptReplayedOnAWatchingDeviceGivesTheSameStatesFlightAndRecord()
        {
            TwoDevices(true);
            ToRunUp(0.9f);
            Model.Rating = 1.0f;
            Controller.JumpSwipe(30.0f);
            Assert.IsTrue(RunUntil(GameState.AttemptOver));
            List<string> actingStates = StateNames();
            Vector3 actingLanding = FlightPath.Nodes[1].Position;
            ValueSuccessAttempt acting = Attempt(1);
            List<string> sent = new List<string>();
            foreach (PeerSessionDouble.Message message in PeerLink.Sent)
            {
                if (message.Reliable)
                    sent.Add(message.Text);
            }
            int flight = sent.FindIndex(text => text.EndsWith("|PlayerState|Flight"));
            Assert.Greater(flight, 0);
            StringAssert.Contains("|Signal|30|0.4", sent[flight + 1], "the take-off follows its state");
            Assert.IsTrue(sent.Exists(text => text.Contains("|AttemptResult|1|True|")), "the result is sent");

            TwoDevices(false);
            Hud.RaiseHudReady();
            Log.Clear();
            foreach (string text in sent)
            {
                Peer.OnPeerMessage(text);
                Frames(1);
            }
            Frames(30);
            Assert.AreEqual(GameState.AttemptOver, LjFlow.CurrentState);
            CollectionAssert.AreEqual(actingStates, StateNames());
            AssertNear(actingLanding, FlightPath.Nodes[1].Position, 1e-4f, "the same flight, also when the take-off comes a frame after its state");
            Assert.AreEqual(1, Attempts());
            Assert.AreEqual(1, Log.FindAll(line => line.StartsWith("Records: valid attempt")).Count,
                            "recorded from the peer's message only");
            Assert.AreEqual(acting.Value, Attempt(1).Value, 1e-5);
            Assert.IsTrue(Attempt(1).Success);
            Assert.AreEqual(string.Format("{0:0.00} m", acting.Value), Controller.ResultText());
            CollectionAssert.IsEmpty(AthleteMessages(), "the watching device relays nothing of the athlete");
        }
    }
}
