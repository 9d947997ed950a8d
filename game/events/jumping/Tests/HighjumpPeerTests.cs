// The high jump's peer messages: what the watching device applies of each kind, what it drops,
// and an acting device's attempt replayed on a watching one.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using HighjumpEvent;
using NUnit.Framework;
using OrvikEngine;

namespace JumpingEventTests
{
    [TestFixture]
    public class HighjumpPeerTests : HighjumpScene
    {
        // The watching device of two-device play at the attempt, player one's turn on the peer.
        void Watching()
        {
            Scene = new SceneDouble();
            SceneLocator.Scene = Scene;
            GameSession.Instance.NetworkTurn = 1;
            BuildScene(GameModeEnum.TwoDevices);
            Hud.RaiseHudReady();
            for (GameState s = GameState.Welcome; s <= GameState.InAction; ++s)
                HjFlow.SetGameState(s);
            Frames(20);
            Log.Clear();
            PeerLink.Sent.Clear();
        }

        [Test]
        public void EveryKindIsAppliedOnTheWatchingDevice()
        {
            Watching();
            Assert.AreEqual(PlayerStateEnum.WaitingForStart, Controller.State);
            Machine.OnPeerMessage("Athlete|PlayerState|Rise|1|2.5|-3|4|0|0|0.25");
            Assert.AreEqual(PlayerStateEnum.Rise, Controller.State);
            Assert.AreEqual(new Vector3(1.0f, 2.5f, -3.0f), Controller.Where);
            Assert.AreEqual(new Vector3(4.0f, 0.0f, 0.0f), Controller.takeoffPoint);
            CollectionAssert.Contains(Curves.Calls, "height Rise 0.25", "the sender's height on entering the rise");
            Machine.OnPeerMessage("Athlete|BarHeight|1.6");
            Assert.AreEqual(1.6f, Bar.Height, 1e-5);
            Machine.OnPeerMessage("Athlete|BarPose|1|2|3|0|0|0|1");
            Machine.OnPeerMessage("Athlete|AttemptResult|1|True|1.6|PlayerOne");
            Assert.AreEqual(1.6f, Scoring.AttemptTables[CurrentPlayerEnum.PlayerOne][1].Value, 1e-5);
            Assert.IsTrue(Scoring.AttemptTables[CurrentPlayerEnum.PlayerOne][1].Success);
            Machine.OnPeerMessage("Athlete|AthleteState|5|0.5|0.8|1.0|1|1");
            Assert.IsFalse(Log.Exists(line => line.StartsWith("Highjump peer")), string.Join("|", Log.ToArray()));
            CollectionAssert.IsEmpty(PeerLink.Sent, "the watching device sends nothing of its own");
        }

        [Test]
        public void AMessageWithAnUnreadableFieldIsDroppedWholeWithOneLine()
        {
            string[] bad = {
                "Athlete|PlayerState|5|1|2|3|4|0|0|0.25",
                "Athlete|PlayerState|Rise|1|2|3|4|0|0",
                "Athlete|PlayerState|Rise|1|NaN|3|4|0|0|0.25",
                "Athlete|PlayerState|Rise|1|2|3|4|0|0|1,5",
                "Athlete|BarHeight|Infinity",
                "Athlete|BarHeight|",
                "Athlete|AttemptResult|4|True|1.6|PlayerOne",
                "Athlete|AttemptResult|1|true|1.6|PlayerOne",
                "Athlete|AttemptResult|1|True|1.6|PlayerTwo",
                "Athlete|AttemptResult|1|True|1.6|1",
                "Athlete|BarPose|1|2|3|0|0|0",
                "Athlete|Jump|1",
                "Athlete|AthleteState|x|0.5|0.8|1.0|1|1",
            };
            Watching();
            foreach (string message in bad)
            {
                Log.Clear();
                Machine.OnPeerMessage(message);
                Assert.AreEqual(1, Log.Count, message);
                Assert.AreEqual(PlayerStateEnum.WaitingForStart, Controller.State, message);
                Assert.AreEqual(1.4f, Bar.Height, 1e-5, message);
                Assert.AreEqual(0, Scoring.AttemptTables[CurrentPlayerEnum.PlayerOne].Count, message);
            }
        }

        [Test]
        public void AnActingAttemptReplayedOnAWatchingDeviceGivesTheSameStatesHeightAndRecord()
        {
            Scene = new SceneDouble();
            SceneLocator.Scene = Scene;
            GameSession.Instance.NetworkTurn = 0;
            BuildScene(GameModeEnum.TwoDevices);
            ToRunUp(5, 0.9f);
            Controller.OnJumpSwipe();
            Assert.IsTrue(RunUntil(GameState.AttemptOver));
            List<string> actingStates = new List<string>(States);
            List<string> sent = new List<string>();
            foreach (PeerSessionDouble.Message message in PeerLink.Sent)
            {
                if (message.Reliable)
                    sent.Add(message.Text);
            }
            Assert.IsTrue(sent.Exists(text => text.Contains("|BarHeight|")), "the height is sent");
            Assert.IsTrue(sent.Exists(text => text.Contains("|AttemptResult|1|True|")), "the result is sent");

            Scene = new SceneDouble();
            SceneLocator.Scene = Scene;
            GameSession.Instance.NetworkTurn = 1;
            BuildScene(GameModeEnum.TwoDevices);
            Hud.RaiseHudReady();
            foreach (string text in sent)
            {
                Peer.OnPeerMessage(text);
                Frames(1);
            }
            Frames(30);
            Assert.AreEqual(GameState.AttemptOver, HjFlow.CurrentState);
            List<string> names = new List<string>();
            foreach (string state in States)
                names.Add(state.Split(' ')[0]);
            List<string> actingNames = new List<string>();
            foreach (string state in actingStates)
                actingNames.Add(state.Split(' ')[0]);
            CollectionAssert.AreEqual(actingNames, names);
            Assert.AreEqual(1.5f, Bar.Height, 1e-5);
            Assert.AreEqual(1, Scoring.AttemptTables[CurrentPlayerEnum.PlayerOne].Count);
            Assert.IsTrue(Scoring.AttemptTables[CurrentPlayerEnum.PlayerOne][1].Success);
            Assert.IsFalse(PeerLink.Sent.Exists(m => m.Reliable && m.Text.Contains("|Athlete|")),
                           "the watching device relays nothing of the athlete");
        }
    }
}
