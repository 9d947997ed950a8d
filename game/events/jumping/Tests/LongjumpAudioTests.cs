// The long jump's sounds by state and progress, each once an attempt, and the flight path's arc.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using LongjumpEvent;
using NUnit.Framework;
using OrvikEngine;

namespace JumpingEventTests
{
    // Records what would play, by clip label.
    public class TestLongjumpAudio : LongjumpAudio
    {
        public readonly List<string> Played = new List<string>();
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
                Played.Add(Label(clip) + " faded");
        }
    }

    [TestFixture]
    public class LongjumpAudioTests : JumpingFixture
    {
        TestLongjumpAudio m_Audio;
        LongjumpControllerDouble m_Controller;

        [SetUp]
        public void MakeAudio()
        {
            AddFlowDouble();
            Flow.State = GameState.InAction;
            m_Controller = new LongjumpControllerDouble();
            m_Audio = new TestLongjumpAudio { flow = Flow, controller = m_Controller };
            m_Audio.stepClipA = m_Audio.Clip("A");
            m_Audio.stepClipB = m_Audio.Clip("B");
            m_Audio.takeOffClip = m_Audio.Clip("take-off");
            m_Audio.landingClip = m_Audio.Clip("landing");
            m_Audio.landingCrowdClip = m_Audio.Clip("cheer");
            m_Audio.voidCrowdClip = m_Audio.Clip("groan");
            m_Audio.runThroughClip = m_Audio.Clip("run-through");
            m_Audio.flightVoiceA = m_Audio.Clip("flight A");
            m_Audio.flightVoiceB = m_Audio.Clip("flight B");
            m_Audio.earlyVoiceA = m_Audio.Clip("early A");
            m_Controller.PlayerStateChanged += m_Audio.OnPlayerStateChanged;
            m_Audio.OnGameStateChanged(GameState.InAction);
        }

        string Played()
        {
            string text = string.Join(" ", m_Audio.Played.ToArray());
            m_Audio.Played.Clear();
            return text;
        }

        [Test]
        public void StepsPlayOneAFrameEachOnceInOrder()
        {
            m_Audio.UpdateSounds(0.10f, PlayerStateEnum.RunUp);
            Assert.AreEqual("B", Played(), "the 0.05 step");
            m_Audio.UpdateSounds(0.30f, PlayerStateEnum.RunUp);
            Assert.AreEqual("A", Played(), "only the 0.14 step");
            m_Audio.UpdateSounds(0.30f, PlayerStateEnum.RunUp);
            Assert.AreEqual("B", Played(), "the 0.23 step on the next frame");
            for (int frame = 0; frame < 200; ++frame)
                m_Audio.UpdateSounds(frame / 100.0f, PlayerStateEnum.RunUp);
            Assert.AreEqual("A B A B A B A B", Played(), "eleven in all");
            m_Audio.OnGameStateChanged(GameState.InAction);
            for (int frame = 0; frame < 200; ++frame)
                m_Audio.UpdateSounds(frame / 100.0f, PlayerStateEnum.SetOff);
            Assert.AreEqual("A B A", Played());
            m_Audio.UpdateSounds(0.6f, PlayerStateEnum.RunUp);
            Assert.AreEqual("B", Played());
        }

        [Test]
        public void EachStateSoundsOnceAnAttempt()
        {
            m_Audio.UpdateSounds(0.0f, PlayerStateEnum.Flight);
            Assert.AreEqual("", Played(), "not on the flight's first frame");
            m_Audio.UpdateSounds(0.01f, PlayerStateEnum.Flight);
            m_Audio.UpdateSounds(0.02f, PlayerStateEnum.Flight);
            Assert.AreEqual("take-off flight A", Played());
            m_Controller.SetState(PlayerStateEnum.Landed);
            Assert.AreEqual("landing cheer faded", Played(), "an unset voice stays silent");
            m_Audio.UpdateSounds(0.0f, PlayerStateEnum.EarlyTakeOff);
            m_Audio.UpdateSounds(0.0f, PlayerStateEnum.EarlyTakeOff);
            Assert.AreEqual("take-off early A groan faded", Played(), "at once, whatever the progress");
            m_Audio.UpdateSounds(0.0f, PlayerStateEnum.RunThrough);
            m_Audio.UpdateSounds(0.5f, PlayerStateEnum.RunThrough);
            Assert.AreEqual("run-through groan faded", Played(), "a second run-through is silent");
            m_Audio.OnGameStateChanged(GameState.InAction);
            m_Audio.UpdateSounds(0.0f, PlayerStateEnum.RunThrough);
            Assert.AreEqual("run-through groan faded", Played(), "a new attempt sounds again");
        }

        [Test]
        public void TheFlightArcLandsTwoPointSevenTimesTheLaunchAheadWithMirroredHandles()
        {
            // launch vector, node 1, node 0's out handle, node 1's in handle (node 0 at (1, 2, 3))
            ForEachCase(new[] {
                new object[] { new Vector3(0.0f, 0.0f, 4.0f), new Vector3(1.0f, 2.0f, 13.8f),
                               new Vector3(1.0f, 2.0f, 7.0f), new Vector3(1.0f, 2.0f, 9.8f) },
                new object[] { new Vector3(0.0f, 2.0f, 3.0f), new Vector3(1.0f, 2.0f, 11.1f),
                               new Vector3(1.0f, 4.0f, 6.0f), new Vector3(1.0f, 4.0f, 8.1f) },
            }, c => {
                List<IPathPoint> nodes = new List<IPathPoint> {
                    new StandInPathPoint(Vector3.Zero, new Vector3(1.0f, 2.0f, 3.0f), Vector3.Zero),
                    new StandInPathPoint(Vector3.Zero, new Vector3(5.0f, 5.0f, 5.0f), Vector3.Zero),
                };
                LongjumpCameraPath.BuildFlight(nodes, (Vector3)c[0]);
                Assert.Less(Vector3.Distance((Vector3)c[1], nodes[1].Position), 1e-4f, "node 1");
                Assert.Less(Vector3.Distance((Vector3)c[2], nodes[0].OutHandle.Position), 1e-4f, "node 0 out");
                Assert.Less(Vector3.Distance((Vector3)c[3], nodes[1].InHandle.Position), 1e-4f, "node 1 in");
            });
        }
    }
}
