// The audio base over real sources: volumes that follow the game settings from start and after
// every toggle, and pause and resume of only what was playing. The level's shared assets hold
// "tone", a generated 1.5 s sine.
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace GameCoreSceneTests
{
    [TestFixture]
    public class AudioBaseTests
    {
        GameObject m_Holder;
        AudioManagerBase m_Audio;
        AudioSource m_Crowd;

        [SetUp]
        public void SetUp()
        {
            GameSettings.ResetForTests();
            Preferences.Store = new MemoryPreferences();
            m_Holder = new GameObject("Audio");
            m_Audio = (AudioManagerBase)m_Holder.AddComponent(typeof(AudioManagerBase));
            // A discipline's own source, created before the base's.
            m_Crowd = (AudioSource)m_Holder.AddComponent(typeof(AudioSource));
            m_Crowd.playOnAwake = false;
            m_Audio.Sources.Add(m_Crowd);
            m_Audio.CreateSources();
        }

        [TearDown]
        public void TearDown()
        {
            Object.DestroyImmediate(m_Holder);
            Preferences.Store = null;
            GameSettings.ResetForTests();
        }

        static AudioClip Tone()
        {
            foreach (Object found in Object.FindObjectsOfTypeIncludingAssets(typeof(AudioClip)))
            {
                if (found.name == "tone")
                    return (AudioClip)found;
            }
            Assert.Fail("no clip named tone");
            return null;
        }

        void AssertVolumes(float crowd, float effects, float music, string when)
        {
            Assert.AreEqual(crowd, m_Crowd.volume, 1e-6, "crowd " + when);
            Assert.AreEqual(effects, m_Audio.EffectsSource.volume, 1e-6, "effects " + when);
            Assert.AreEqual(music, m_Audio.MusicSource.volume, 1e-6, "music " + when);
        }

        [Test]
        public void TheBaseCreatesALoopingMusicAndAOneShotEffectsSource()
        {
            CollectionAssert.AreEqual(new[] { m_Crowd, m_Audio.MusicSource, m_Audio.EffectsSource }, m_Audio.Sources);
            Assert.IsTrue(m_Audio.MusicSource.loop);
            Assert.IsFalse(m_Audio.EffectsSource.loop);
            Assert.IsFalse(m_Audio.MusicSource.playOnAwake);
            Assert.IsFalse(m_Audio.EffectsSource.playOnAwake);
        }

        [Test]
        public void VolumesFollowTheSettingsFromStartAndAfterEveryToggle()
        {
            GameSettings settings = GameSettings.Instance;
            settings.SetEffectsVolume(0.6f);
            settings.SetMusicVolume(0.8f);
            m_Audio.Start();
            AssertVolumes(0.6f, 0.6f, 0.8f, "at start");

            settings.SetEffectsEnabled(false);
            AssertVolumes(0f, 0f, 0.8f, "effects off");
            settings.SetMusicEnabled(false);
            AssertVolumes(0f, 0f, 0f, "both off");
            settings.SetEffectsEnabled(true);
            AssertVolumes(0.6f, 0.6f, 0f, "effects on again");
            settings.SetMusicEnabled(true);
            AssertVolumes(0.6f, 0.6f, 0.8f, "music on again");
        }

        [Test]
        public void ADestroyedComponentNoLongerFollowsTheSettings()
        {
            m_Audio.Start();
            Object.DestroyImmediate(m_Holder);
            // Would reach destroyed sources if the handlers had stayed subscribed.
            GameSettings.Instance.SetEffectsEnabled(false);
            GameSettings.Instance.SetMusicEnabled(false);
        }

        [Test]
        public void TheVolumeFunctionsAreZeroWhileDisabled()
        {
            GameSettings settings = GameSettings.Instance;
            settings.SetEffectsVolume(0.3f);
            settings.SetMusicVolume(0.7f);
            Assert.AreEqual(0.3f, m_Audio.EffectsVolume());
            Assert.AreEqual(0.7f, m_Audio.MusicVolume());
            settings.SetEffectsEnabled(false);
            settings.SetMusicEnabled(false);
            Assert.AreEqual(0f, m_Audio.EffectsVolume());
            Assert.AreEqual(0f, m_Audio.MusicVolume());
        }

        [Test]
        public void UnpausingResumesOnlyWhatWasPlaying()
        {
            m_Audio.Start();
            m_Audio.MusicSource.clip = Tone();
            m_Audio.MusicSource.Play();
            m_Audio.SetPaused(true);
            Assert.IsFalse(m_Audio.MusicSource.isPlaying);
            CollectionAssert.AreEqual(new[] { m_Audio.MusicSource }, m_Audio.PausedSources);

            m_Crowd.clip = Tone();
            m_Crowd.Play();
            m_Audio.SetPaused(false);
            Assert.IsTrue(m_Audio.MusicSource.isPlaying);
            Assert.IsTrue(m_Crowd.isPlaying);
            Assert.IsFalse(m_Audio.EffectsSource.isPlaying);
            CollectionAssert.IsEmpty(m_Audio.PausedSources);
        }

        [Test]
        public void WithMusicOffASwitchChangesTheClipAtOnceAndAReachedAttemptMusicStays()
        {
            GameSettings.Instance.SetMusicEnabled(false);
            m_Audio.Start();
            m_Audio.PresentationMusic = Tone();
            // Already silent: the routine switches and ends before its first wait.
            m_Audio.OnGameStateChanged(GameState.Presentation);
            Assert.AreSame(m_Audio.PresentationMusic, m_Audio.MusicSource.clip);
            Assert.IsTrue(m_Audio.MusicSource.isPlaying);
            Assert.AreEqual(0f, m_Audio.MusicSource.volume);

            m_Audio.AttemptMusic = m_Audio.PresentationMusic;
            m_Audio.NextMusic = null;
            m_Audio.OnGameStateChanged(GameState.AttemptStart);
            Assert.IsNull(m_Audio.NextMusic, "the attempt music plays already");
            m_Audio.OnGameStateChanged(GameState.GetReady);
            Assert.IsNull(m_Audio.NextMusic);
            Assert.IsTrue(m_Audio.MusicSource.isPlaying);
        }
    }
}
