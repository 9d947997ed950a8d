// The pole vault's sounds: steps at most one a frame, the bar hit once per clip length in the
// attempt only, and the voices and crowd of the attempt's turning points.
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;
using OrvikEngine;
using PolevaultEvent;

namespace JumpingEventTests
{
    [TestFixture]
    public class PolevaultAudioTests : JumpingFixture
    {
        // Records what would play, by clip label; every clip lasts 0.4 s.
        class TestPolevaultAudio : PolevaultAudio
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
                    Played.Add(Label(clip) + " held " + holdSeconds);
            }

            protected override float ClipSeconds(AudioClip clip)
            {
                return 0.4f;
            }
        }

        TestPolevaultAudio m_Audio;

        [SetUp]
        public void MakeAudio()
        {
            AddFlowDouble();
            Flow.State = GameState.InAction;
            m_Audio = new TestPolevaultAudio { flow = Flow };
            m_Audio.stepClipA = m_Audio.Clip("A");
            m_Audio.stepClipB = m_Audio.Clip("B");
            m_Audio.barHitClip = m_Audio.Clip("hit");
            m_Audio.groanClip = m_Audio.Clip("groan");
            m_Audio.plantVoiceA = m_Audio.Clip("plant A");
            m_Audio.plantVoiceB = m_Audio.Clip("plant B");
        }

        string Played()
        {
            string text = string.Join(" ", m_Audio.Played.ToArray());
            m_Audio.Played.Clear();
            return text;
        }

        [Test]
        public void StepsPlayAtMostOneAFrameAndOnlyInTheSetOffAndRunUp()
        {
            m_Audio.UpdateSounds(0.5f, PlayerStateEnum.SetOff);
            m_Audio.UpdateSounds(0.97f, PlayerStateEnum.SetOff);
            Assert.AreEqual("A", Played());
            m_Audio.UpdateSounds(0.97f, PlayerStateEnum.SetOff);
            m_Audio.UpdateSounds(0.97f, PlayerStateEnum.SetOff);
            m_Audio.UpdateSounds(0.99f, PlayerStateEnum.SetOff);
            Assert.AreEqual("B A", Played());
            for (int frame = 0; frame <= 100; ++frame)
            {
                m_Audio.UpdateSounds(frame / 100.0f, PlayerStateEnum.PoleShift);
                m_Audio.UpdateSounds(frame / 100.0f, PlayerStateEnum.RunUp);
            }
            Assert.AreEqual("B A B A B A B A B A B", Played());
            m_Audio.OnGameStateChanged(GameState.InAction);
            m_Audio.UpdateSounds(0.06f, PlayerStateEnum.RunUp);
            Assert.AreEqual("B", Played(), "a new attempt counts again");
        }

        [Test]
        public void TheBarHitSoundsOncePerClipLengthAndOnlyInTheAttempt()
        {
            m_Audio.PlayBarHit();
            Clock.Frame(0.1);
            m_Audio.PlayBarHit();
            Assert.AreEqual("hit", Played());
            Clock.Frame(0.35);
            m_Audio.PlayBarHit();
            Assert.AreEqual("hit", Played());
            Clock.Frame(0.5);
            Flow.State = GameState.AttemptOver;
            m_Audio.PlayBarHit();
            Assert.AreEqual("", Played());
            Flow.State = GameState.InAction;
            m_Audio.PlayBarHit();
            Assert.AreEqual("hit", Played(), "a hit outside the attempt left the window open");
        }

        [Test]
        public void TheVoicesAndCrowdFollowThePlantAndTheVoidEndings()
        {
            ForEachCase(new[] {
                new object[] { PlayerStateEnum.Swing, "plant " },
                new object[] { PlayerStateEnum.RunThrough, "groan held 2" },
                new object[] { PlayerStateEnum.EarlyPlant, "groan held 2" },
                new object[] { PlayerStateEnum.PoleShift, "" },
            }, c => {
                m_Audio.OnStateChanged((PlayerStateEnum)c[0]);
                string played = Played();
                StringAssert.StartsWith((string)c[1], played);
                Assert.AreEqual((string)c[1] == "", played == "");
            });
        }
    }
}
