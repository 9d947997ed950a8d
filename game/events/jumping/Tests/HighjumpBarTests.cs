// The high jump bar through the attempt's game states: its height and mount, the crossbar handed
// to physics on the acting device only, the markers, and the heights it sends to the peer.
using System.Collections.Generic;
using Common.InGame;
using HighjumpEvent;
using NUnit.Framework;
using OrvikEngine;

namespace JumpingEventTests
{
    [TestFixture]
    public class HighjumpBarTests : JumpingFixture
    {
        class HeightRecorder : IHighjumpPeer
        {
            public readonly List<float> Heights = new List<float>();
            public void SendAthleteState(PlayerStateEnum state, float progress, float speed, float a, float b) { }
            public void SendPlayerState(PlayerStateEnum state, Vector3 position, Vector3 takeoffPoint, float jumpHeight) { }
            public void SendBarState(Vector3 position, Quaternion rotation) { }
            public void SendPlayerMessage(int attempt, bool success, float value, CurrentPlayerEnum player) { }
            public void SendBarHeight(float height) { Heights.Add(height); }
        }

        class PartRecorder : IBarPart
        {
            public string Calls = "";
            public void RestoreInitialPose() { Calls += "initial "; }
            public void ResetPose() { Calls += "reset "; }
            public void CapturePose() { Calls += "capture "; }
        }

        TestBar m_Bar;
        HeightRecorder m_Peer;
        PartRecorder m_Part;

        [SetUp]
        public void MakeBar()
        {
            AddFlowDouble();
            m_Peer = new HeightRecorder();
            Scene.Add(m_Peer, SceneLocator.FlowTag);
            m_Bar = new TestBar();
            m_Bar.Start();
            m_Part = new PartRecorder();
            m_Bar.parts.Add(m_Part);
        }

        [Test]
        public void TheMountMovesWithTheHeightAndAPresentationPutsBothBack()
        {
            m_Bar.SetHeight(1.56f);
            Assert.AreEqual(1.56f, m_Bar.Height, 1e-5);
            Assert.AreEqual(0.16f, m_Bar.MountMoved, 1e-5);
            m_Bar.MoveBar(true, 100);
            Assert.AreEqual(2.5f, m_Bar.Height, 1e-5);
            Assert.AreEqual(1.1f, m_Bar.MountMoved, 1e-4);
            Flow.Raise(GameState.Presentation);
            Assert.AreEqual(1.4f, m_Bar.Height, 1e-5);
            Assert.AreEqual(0.0f, m_Bar.MountMoved, 1e-4);
            CollectionAssert.IsEmpty(m_Peer.Heights, "nothing sent outside two-device play");
            Flow.Raise(GameState.AttemptStart);
            Flow.Raise(GameState.GetReady);
            Assert.AreEqual("initial reset capture ", m_Part.Calls);
        }

        [Test]
        public void OnlyTheActingDeviceSendsItsHeightsAndReleasesTheCrossbar()
        {
            // two devices, our turn, heights sent, crossbar kinematic in the attempt
            ForEachCase(new[] {
                new object[] { false, true, 0, false },
                new object[] { true, true, 1, false },
                new object[] { true, false, 0, true },
            }, c => {
                if ((bool)c[0])
                    GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
                Flow.LocalTurn = (bool)c[1];
                m_Bar.MoveBar(true, 5);
                Assert.AreEqual((int)c[2], m_Peer.Heights.Count);
                Flow.Raise(GameState.InAction);
                Assert.AreEqual((bool)c[3], m_Bar.Kinematic);
                Flow.Raise(GameState.AttemptOver);
                Assert.IsTrue(m_Bar.Kinematic, "frozen where it lies");
            });
        }

        [Test]
        public void APauseFreezesTheCrossbarAndTheResumeGivesBackItsFlag()
        {
            // game state before the pause, kinematic after the resume, woken
            ForEachCase(new[] {
                new object[] { GameState.InAction, false, 1 },
                new object[] { GameState.AttemptOver, true, 0 },
                new object[] { GameState.GetReady, true, 0 },
            }, c => {
                Flow.Raise((GameState)c[0]);
                m_Bar.SetPaused(true);
                Assert.IsTrue(m_Bar.Kinematic);
                m_Bar.SetPaused(false);
                Assert.AreEqual((bool)c[1], m_Bar.Kinematic);
                Assert.AreEqual((int)c[2], m_Bar.Wakes);
            });
        }

        [Test]
        public void AFallenCrossbarIsKnockedUntilTheNextAttemptShowsTheMarkersAgain()
        {
            Flow.Raise(GameState.AttemptStart);
            Assert.IsTrue(m_Bar.MarkersShown);
            Assert.IsFalse(m_Bar.IsKnocked());
            m_Bar.SetMoving(true);
            Assert.IsFalse(m_Bar.IsKnocked(), "a touch alone knocks nothing");
            m_Bar.Crossbar = HighjumpCrossbar.Fallen;
            m_Bar.HideNamedChildren();
            Assert.IsTrue(m_Bar.IsKnocked());
            Assert.IsFalse(m_Bar.MarkersShown);
            Flow.Raise(GameState.AttemptStart);
            Assert.IsTrue(m_Bar.MarkersShown);
            Assert.IsFalse(m_Bar.IsMoving);
        }
    }
}
