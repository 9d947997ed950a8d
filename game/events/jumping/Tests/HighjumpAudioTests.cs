// The high jump's sounds: steps by progress, the bar hit once per clip length, the run-out's
// delayed crowd, the looped clip, and the curve raised and straightened for the flight.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using HighjumpEvent;
using NUnit.Framework;
using OrvikEngine;

namespace JumpingEventTests
{
    // Records what would play, by clip label; every clip lasts ClipLength seconds.
    public class TestAudio : HighjumpAudio
    {
        public readonly List<string> Played = new List<string>();
        // Clips made here have no engine object: told apart by reference only.
        readonly List<KeyValuePair<object, string>> m_Labels = new List<KeyValuePair<object, string>>();

        public AudioClip Clip(string label)
        {
            AudioClip clip = new AudioClip();
            m_Labels.Add(new KeyValuePair<object, string>(clip, label));
            return clip;
        }

        string Label(AudioClip clip)
        {
            foreach (KeyValuePair<object, string> pair in m_Labels)
            {
                if (ReferenceEquals(pair.Key, clip))
                    return pair.Value;
            }
            return null;
        }

        protected override void Play(AudioSource source, AudioClip clip)
        {
            if ((object)clip != null)
                Played.Add(Label(clip));
        }

        protected override void PlayFaded(AudioSource source, AudioClip clip, float holdSeconds)
        {
            if ((object)clip != null)
                Played.Add(Label(clip) + " held " + holdSeconds);
        }

        public float ClipLength = 0.4f;

        protected override float ClipSeconds(AudioClip clip)
        {
            return ClipLength;
        }
    }

    [TestFixture]
    public class HighjumpAudioTests : JumpingFixture
    {
        TestAudio m_Audio;
        ControllerDouble m_Controller;

        [SetUp]
        public void MakeAudio()
        {
            AddFlowDouble();
            Flow.State = GameState.InAction;
            m_Controller = new ControllerDouble();
            m_Audio = new TestAudio { flow = Flow, controller = m_Controller };
            m_Audio.stepClipA = m_Audio.Clip("A");
            m_Audio.stepClipB = m_Audio.Clip("B");
            m_Audio.stepClipC = m_Audio.Clip("C");
            m_Audio.barHitClip = m_Audio.Clip("hit");
            m_Audio.balkCrowdClip = m_Audio.Clip("balk crowd");
            m_Audio.takeOffClip = m_Audio.Clip("take-off");
            m_Controller.PlayerStateChanged += m_Audio.OnPlayerStateChanged;
        }

        string Played()
        {
            string text = string.Join(" ", m_Audio.Played.ToArray());
            m_Audio.Played.Clear();
            return text;
        }

        [Test]
        public void RunUpStepsPlayOnceEachAndAJumpPastSeveralPlaysThemAll()
        {
            for (int frame = 0; frame <= 100; ++frame)
                m_Audio.OnAthleteProgress(frame / 100.0f, PlayerStateEnum.RunUp);
            Assert.AreEqual("A B A B A B A B A", Played());
            m_Audio.OnGameStateChanged(GameState.InAction);
            m_Audio.OnAthleteProgress(0.5f, PlayerStateEnum.RunUp);
            Assert.AreEqual("A B A B", Played());
            m_Audio.OnAthleteProgress(0.3f, PlayerStateEnum.RunOut);
            Assert.AreEqual("B C", Played());
            m_Audio.OnAthleteProgress(0.31f, PlayerStateEnum.TakeOff);
            m_Audio.OnAthleteProgress(0.5f, PlayerStateEnum.TakeOff);
            Assert.AreEqual("take-off", Played(), "unset voices stay silent");
        }

        [Test]
        public void TheBarHitSoundsOncePerClipLengthAndOnlyInTheAttempt()
        {
            m_Audio.PlayBarHit();
            Clock.Frame(0.2);
            m_Audio.PlayBarHit();
            Assert.AreEqual("hit", Played());
            Clock.Frame(0.25);
            m_Audio.PlayBarHit();
            Assert.AreEqual("hit", Played());
            Clock.Frame(0.5);
            Flow.State = GameState.AttemptOver;
            m_Audio.PlayBarHit();
            Assert.AreEqual("", Played());
        }

        [Test]
        public void ARunOutsCrowdWaitsAndStaysSilentAfterALateTakeOff()
        {
            // state 0.2 s after the run-out began, crowd heard
            ForEachCase(new[] {
                new object[] { PlayerStateEnum.RunOut, "balk crowd held 2" },
                new object[] { PlayerStateEnum.TakeOff, "" },
            }, c => {
                m_Controller.SetState(PlayerStateEnum.RunOut);
                Clock.Frame(0.2);
                m_Controller.SetState((PlayerStateEnum)c[0]);
                Assert.AreEqual("", Played());
                Clock.Frame(0.15);
                Assert.AreEqual((string)c[1], Played());
            });
        }

        [Test]
        public void TheLoopedClipReplaysBackToBackThroughTheAttemptAndAnUnsetOneIsSilent()
        {
            m_Audio.OnAthleteProgress(0.0f, PlayerStateEnum.WaitingForStart);
            Assert.AreEqual("", Played());
            m_Audio.loopClip = m_Audio.Clip("loop");
            m_Audio.ClipLength = 0.5f;
            // 3 s of frames of 0.25 s: the clip again as soon as it ended.
            for (int frame = 0; frame < 12; ++frame)
            {
                m_Audio.OnAthleteProgress(0.0f, PlayerStateEnum.WaitingForStart);
                Clock.Frame(0.25);
            }
            Assert.AreEqual("loop loop loop loop loop loop", Played());
            Flow.State = GameState.AttemptOver;
            Clock.Frame(0.5);
            m_Audio.OnAthleteProgress(0.0f, PlayerStateEnum.AttemptOver);
            Assert.AreEqual("", Played(), "only through the attempt");
        }

        [Test]
        public void TheFlightCurveIsRaisedAndItsFirstSegmentMadeStraight()
        {
            // height, node 1 after, node 0's out handle, node 1's in handle
            ForEachCase(new[] {
                new object[] { 0.0f, new Vector3(3, 0, 0), new Vector3(1, 0, 0), new Vector3(2, 0, 0) },
                new object[] { 4.0f, new Vector3(3, 4, 0), new Vector3(1, 4 / 3.0f, 0), new Vector3(2, 8 / 3.0f, 0) },
            }, c => {
                List<IPathPoint> nodes = new List<IPathPoint> {
                    new StandInPathPoint(new Vector3(-1, 1, 0), Vector3.Zero, new Vector3(1, 2, 0)),
                    new StandInPathPoint(new Vector3(2, -1, 0), new Vector3(3, 0, 0), new Vector3(4, 1, 0)),
                };
                JumpCameraPath.RaiseAndStraighten(nodes, (float)c[0]);
                AssertNear((Vector3)c[1], nodes[1].Position);
                AssertNear((Vector3)c[2], nodes[0].OutHandle.Position);
                AssertNear((Vector3)c[3], nodes[1].InHandle.Position);
                AssertNear(new Vector3(4, 1, 0), nodes[1].OutHandle.Position);
            });
        }

        static void AssertNear(Vector3 expected, Vector3 actual)
        {
            Assert.That((expected - actual).Length, Is.LessThan(1e-5f), expected + " vs " + actual);
        }
    }
}
