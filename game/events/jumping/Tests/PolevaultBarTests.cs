// The pole vault bar: its height between 5.30 m and 7.00 m with the stand, the loose bar's
// contacts, and the stepper that moves it for the player.
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;
using OrvikEngine;
using PolevaultEvent;

namespace JumpingEventTests
{
    [TestFixture]
    public class PolevaultBarTests : JumpingFixture
    {
        // No stand, parts or colliders; the loose bar's state and kinematic flag are fields.
        class TestPolevaultBar : PolevaultBar
        {
            public int Contact = BarBody.Resting;
            public bool Kinematic = true;
            public float StandMoved;

            protected override void FindSceneParts() { }
            protected override int CrossbarState() { return Contact; }
            protected override void SetKinematic(bool kinematic) { Kinematic = kinematic; }
            protected override bool IsKinematic() { return Kinematic; }
            protected override void WakeUp() { }
            protected override void MoveMount(float metres) { StandMoved += metres; }
        }

        class HeightRecorder : IPolevaultPeer
        {
            public readonly List<float> Heights = new List<float>();
            public void SendBarHeight(float height) { Heights.Add(height); }
            public void SendBarPose(Vector3 position, Quaternion rotation) { }
            public void SendAthleteState(PlayerStateEnum state, float progress, float speed, float a, float b) { }
            public void SendPlayerState(PlayerStateEnum state, Vector3 position, float takeOffValue) { }
            public void SendPlayerMessage(int attempt, bool success, float value, CurrentPlayerEnum player) { }
        }

        class HitRecorder : IPolevaultAudio
        {
            public int Hits;
            public void UpdateSounds(float progress, PlayerStateEnum state) { }
            public void PlayBarHit() { ++Hits; }
        }

        TestPolevaultBar m_Bar;
        HeightRecorder m_Peer;

        [SetUp]
        public void MakeBar()
        {
            AddFlowDouble();
            m_Peer = new HeightRecorder();
            Scene.Add(m_Peer, SceneLocator.FlowTag);
            m_Bar = new TestPolevaultBar();
            Scene.Add(m_Bar, HighjumpEvent.HighjumpLocator.BarTag);
            m_Bar.Start();
        }

        [Test]
        public void MovesEndOnTheBoundsAndTargetsAreReachedInWholeSteps()
        {
            // start, up, steps (0: a target instead), target, height after, stand moved in metres
            ForEachCase(new[] {
                new object[] { 6.99f, true, 5, 0.0f, 7.00f, 0.01f },
                new object[] { 5.31f, false, 1, 0.0f, 5.30f, -0.01f },
                new object[] { 6.00f, true, 0, 6.04f, 6.04f, 0.04f },
                new object[] { 6.00f, true, 0, 5.90f, 5.90f, -0.10f },
                new object[] { 6.00f, true, 0, 7.50f, 7.00f, 1.00f },
                new object[] { 6.00f, true, 0, 5.00f, 5.30f, -0.70f },
            }, c => {
                m_Bar.Height = (float)c[0];
                if ((int)c[2] > 0)
                    m_Bar.MoveBar((bool)c[1], (int)c[2]);
                else
                    m_Bar.SetHeight((float)c[3]);
                Assert.AreEqual((float)c[4], m_Bar.Height, 1e-4);
                Assert.AreEqual((float)c[5], m_Bar.StandMoved, 1e-4);
            });
        }

        [Test]
        public void ThePresentationPutsTheBarAtFivePointFiveAndOnlyTheActingDevicesHeightsGoToThePeer()
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            m_Bar.parts.Add(new ResettablePartDouble());
            m_Bar.MoveBar(true, 10);
            Flow.LocalTurn = false;
            m_Bar.MoveBar(true, 10);
            CollectionAssert.AreEqual(new[] { 5.7f }, m_Peer.Heights);
            Flow.Raise(GameState.Presentation);
            Assert.AreEqual(5.5f, m_Bar.Height, 1e-5);
            Assert.AreEqual(0.0f, m_Bar.StandMoved, 1e-4);
        }

        class ResettablePartDouble : IBarPart
        {
            public void RestoreInitialPose() { }
            public void ResetPose() { }
            public void CapturePose() { }
        }

        [Test]
        public void AResumeGivesTheLooseBarBackItsFlagFromBeforeThePause()
        {
            // game state before the pause, kinematic after the resume
            ForEachCase(new[] {
                new object[] { GameState.InAction, false },
                new object[] { GameState.AttemptOver, true },
                new object[] { GameState.GetReady, true },
            }, c => {
                Flow.Raise((GameState)c[0]);
                m_Bar.SetPaused(true);
                Assert.IsTrue(m_Bar.Kinematic);
                m_Bar.SetPaused(false);
                Assert.AreEqual((bool)c[1], m_Bar.Kinematic);
            });
        }

        [Test]
        public void AnAthletesHitMarksTheBarAndSoundsButOnlyAContactsEndDisturbsIt()
        {
            HitRecorder audio = new HitRecorder();
            Scene.Add(audio, SceneLocator.AudioTag);
            BarBody body = new BarBody { bar = m_Bar, eventAudio = audio, ContactState = BarBody.Resting };
            m_Bar.body = body;
            m_Bar.Contact = BarBody.Unplaced;
            Assert.IsTrue(m_Bar.IsKnocked(), "never put back: disturbed");
            m_Bar.Contact = BarBody.Resting;

            body.Hit("LeftPeg");
            body.Hit(ContentNames.AthleteCollider + "Spine");
            Assert.IsTrue(m_Bar.IsMoving);
            Assert.AreEqual(1, audio.Hits);
            Assert.AreEqual(BarBody.Resting, body.ContactState, "a hit alone disturbs nothing");

            body.ContactEnded("RightPeg", false, false);
            body.ContactEnded(ContentNames.AthleteCollider + "Spine", true, true);
            Assert.AreEqual(BarBody.Resting, body.ContactState, "the pegs and a kinematic switch move nothing");
            body.ContactEnded(ContentNames.AthleteCollider + "Spine", false, false);
            Assert.AreEqual(BarBody.Disturbed, body.ContactState);
            body.ContactState = BarBody.Resting;
            body.ContactEnded("LeftPeg", false, true);
            Assert.AreEqual(BarBody.Disturbed, body.ContactState, "off its pegs, with nothing else touching it");
        }

        [Test]
        public void TheStepperStepsAndConfirmsOnlyInTheStartStateOnceSettled()
        {
            PolevaultHeightStepper stepper = new PolevaultHeightStepper();
            Scene.Add(stepper, SceneLocator.FlowTag);
            stepper.Start();
            stepper.Adjust(true, 5);
            Flow.Settling = true;
            stepper.Confirm();
            Assert.AreEqual(0, Flow.Advances);
            Flow.Settling = false;
            stepper.Confirm();
            Assert.AreEqual(1, Flow.Advances);
            Flow.State = GameState.InAction;
            stepper.Adjust(true, 5);
            stepper.Confirm();
            Assert.AreEqual(5.6f, m_Bar.Height, 1e-5);
            Assert.AreEqual(1, Flow.Advances, "no confirmation in the attempt");
        }
    }
}
