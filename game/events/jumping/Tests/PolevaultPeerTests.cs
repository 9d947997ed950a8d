// The pole vault's peer messages: the texts the acting device sends, what the watching device
// applies of each kind and what it drops whole.
using System;
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using PolevaultEvent;

namespace JumpingEventTests
{
    [TestFixture]
    public class PolevaultPeerTests : JumpingFixture
    {
        class ControllerRecorder : IPolevaultController
        {
            public PlayerStateEnum Current = PlayerStateEnum.PlantWindow;
            public readonly List<string> Calls = new List<string>();
            public event Action<PlayerStateEnum> PlayerStateChanged { add { } remove { } }
            public PlayerStateEnum State { get { return Current; } }
            public void SetState(PlayerStateEnum newState) { Current = newState; Calls.Add("state " + newState); }
            public Transform AthleteTransform { get { return null; } }
            public Transform MeasurePointTransform { get { return null; } }
            public float Progress { get { return 0.0f; } }
            public string ResultText() { return ""; }
            public ValueSuccessAttempt AttemptResult() { return new ValueSuccessAttempt(0.0f, false); }
            public float RunSpeed() { return 0.0f; }
            public void StartRun() { }
            public void PlantSwipe() { }
            public void AddStroke(float length, float duration) { }
            public void SetAthletePose(Vector3 position, float takeOffValue)
            {
                Calls.Add(string.Format("pose {0} {1} {2} {3}", position.x, position.y, position.z, takeOffValue));
            }
        }

        PolevaultStateMachine m_Machine;
        ControllerRecorder m_Controller;
        BarDouble m_Bar;
        StandInRecords m_Records;
        NetworkInterpolationBase m_Interpolation;
        PeerSessionDouble m_Link;

        [SetUp]
        public void MakeMachine()
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            AddFlowDouble();
            m_Controller = new ControllerRecorder();
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            m_Bar = new BarDouble();
            Scene.Add(m_Bar, HighjumpEvent.HighjumpLocator.BarTag);
            m_Records = new StandInRecords(Flow);
            m_Records.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
            Scene.Add(m_Records, SceneLocator.FlowTag);
            m_Interpolation = new NetworkInterpolationBase();
            Scene.Add(m_Interpolation, SceneLocator.InterpolationTag);
            Scene.Add(new TestPeer());
            m_Link = new PeerSessionDouble();
            PeerSession.Current = m_Link;
            m_Machine = new PolevaultStateMachine();
            m_Machine.levelTime = () => 12.5f;
            Scene.Add(m_Machine, SceneLocator.FlowTag);
            m_Machine.Start();
            m_Machine.SetPeerSessionActive(true);
        }

        [Test]
        public void EveryKindIsSentAsItsNameAndInvariantNumbers()
        {
            m_Machine.SendSignal(1.5f, 2.0f);
            m_Machine.SendAthleteState(PlayerStateEnum.Swing, 0.25f, 0.8f, 1.0f, 1.0f);
            m_Machine.SendPlayerState(PlayerStateEnum.BarFlight, new Vector3(1.0f, -2.5f, 3.0f), 1.75f);
            m_Machine.SendPlayerMessage(2, false, 5.3f, CurrentPlayerEnum.PlayerOne);
            m_Machine.SendBarHeight(5.52f);
            m_Machine.SendBarPose(new Vector3(0.0f, 5.5f, 1.0f), new Quaternion(0.0f, 0.0f, 0.5f, 1.0f));
            string[] endings = {
                "Signal|1.5|2", "AthleteState|8|0.25|0.8|12.5|1|1", "PlayerState|BarFlight|1|-2.5|3|1.75",
                "PlayerMessage|2|False|5.3|PlayerOne", "BarHeight|5.52", "BarPose|0|5.5|1|0|0|0.5|1",
            };
            List<string> texts = m_Link.Texts();
            Assert.AreEqual(endings.Length, texts.Count, string.Join("\n", texts.ToArray()));
            for (int i = 0; i < endings.Length; ++i)
                StringAssert.EndsWith(endings[i], texts[i]);
            Assert.IsFalse(m_Link.Sent[1].Reliable, "the per-frame state is unreliable");
        }

        [Test]
        public void EveryKindIsAppliedOnTheWatchingDevice()
        {
            m_Machine.OnPeerMessage("Athlete|Signal|1|2");
            m_Machine.OnPeerMessage("Athlete|AthleteState|8|0.5|0.8|1.0|1|1");
            Assert.AreEqual(0, m_Interpolation.Count, "a snapshot of a state not yet entered");
            m_Machine.OnPeerMessage("Athlete|AthleteState|5|0.5|0.8|1.0|1|1");
            Assert.AreEqual(1, m_Interpolation.Count);
            m_Machine.OnPeerMessage("Athlete|PlayerState|Swing|1|2.5|-3|1.75");
            CollectionAssert.AreEqual(new[] { "pose 1 2.5 -3 1.75", "state Swing" }, m_Controller.Calls);
            m_Machine.OnPeerMessage("Athlete|BarHeight|1.6");
            Assert.AreEqual(1.6f, m_Bar.Height, 1e-5);
            m_Machine.OnPeerMessage("Athlete|BarPose|1|2|3|0|0|0|1");
            Assert.AreEqual(new Vector3(1.0f, 2.0f, 3.0f), m_Bar.Where);
            m_Machine.OnPeerMessage("Athlete|PlayerMessage|1|False|5.5|PlayerOne");
            ValueSuccessAttempt stored = m_Records.AttemptTables[CurrentPlayerEnum.PlayerOne][1];
            Assert.IsFalse(stored.Success);
            Assert.AreEqual(5.5f, stored.Value, 1e-5);
            Assert.IsFalse(Log.Exists(line => line.StartsWith("Polevault peer")), string.Join("|", Log.ToArray()));
        }

        [Test]
        public void AMessageWithAnUnreadableFieldIsDroppedWholeWithOneLine()
        {
            string[] bad = {
                "Athlete|PlayerState|9|1|2|3|1.5",
                "Athlete|PlayerState|Swing|1|2|3",
                "Athlete|PlayerState|Swing|1|NaN|3|1.5",
                "Athlete|PlayerState|Swing|1|2|3|1,5",
                "Athlete|BarHeight|Infinity",
                "Athlete|PlayerMessage|4|True|5.5|PlayerOne",
                "Athlete|PlayerMessage|1|true|5.5|PlayerOne",
                "Athlete|PlayerMessage|1|True|5.5|PlayerTwo",
                "Athlete|BarPose|1|2|3|0|0|0",
                "Athlete|AthleteState|13|0.5|0.8|1.0|1|1",
                "Athlete|Plant|1",
                "Athlete|Signal|x|1",
            };
            foreach (string message in bad)
            {
                Log.Clear();
                m_Machine.OnPeerMessage(message);
                Assert.AreEqual(1, Log.Count, message);
                CollectionAssert.IsEmpty(m_Controller.Calls, message);
                Assert.AreEqual(1.4f, m_Bar.Height, 1e-5, message);
                Assert.IsFalse(m_Records.AttemptTables[CurrentPlayerEnum.PlayerOne].ContainsKey(1), message);
            }
        }
    }
}
