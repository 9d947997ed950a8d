// Sound as scripts see it, over the level of objects/content: its AudioManager runs the kit on
// the no-sound output, and its shared assets hold "beep", a 1.5 s mono 441 Hz tone made by the
// data build's Tone generator.
using System;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace OrvikObjectTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class AudioTests : LevelFixture
    {
        static AudioClip Beep()
        {
            foreach (Object found in Object.FindObjectsOfTypeIncludingAssets(typeof(AudioClip)))
            {
                if (found.name == "beep")
                    return (AudioClip)found;
            }
            Assert.Fail("no clip named beep");
            return null;
        }

        AudioSource MakeSource(string name)
        {
            GameObject gameObject = Make(name);
            AudioSource source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
            source.playOnAwake = false;
            return source;
        }

        [Test]
        public void AToneClipReadsItsShape()
        {
            AudioClip beep = Beep();
            Assert.AreEqual(1.5f, beep.length);
            Assert.AreEqual(66150, beep.samples);
            Assert.AreEqual(44100, beep.frequency);
            Assert.AreEqual(1, beep.channels);
            Assert.IsTrue(beep.isReadyToPlay);
        }

        [Test]
        public void ASourcePlaysPausesAndStopsItsClip()
        {
            AudioSource source = MakeSource("Player");
            Assert.AreSame(source, source.gameObject.audio);
            Assert.AreSame(source, source.transform.audio);
            Assert.IsNull(source.clip);
            source.clip = Beep();
            Assert.AreSame(Beep(), source.clip);
            Assert.AreEqual(1f, source.volume);
            Assert.AreEqual(128, source.priority);
            Assert.AreEqual(AudioRolloffMode.Logarithmic, source.rolloffMode);
            source.spread = 720;
            Assert.AreEqual(360f, source.spread);
            source.time = 0.5f;
            Assert.AreEqual(22050, source.timeSamples);
            source.Play();
            Assert.IsTrue(source.isPlaying);
            source.Pause();
            Assert.IsFalse(source.isPlaying);
            source.Play();
            source.Stop();
            Assert.IsFalse(source.isPlaying);
            Assert.AreEqual(256, source.GetOutputData(256, 0).Length);
            Assert.AreEqual("", EngineLog.Take());
        }

        [Test]
        public void TheRetiredPropertiesLogEveryUseAndReadZero()
        {
            AudioSource source = MakeSource("Retired");
            Assert.AreEqual(0f, source.rolloffFactor);
            source.rolloffFactor = 3;
            Assert.AreEqual(0f, source.rolloffFactor);
            string log = EngineLog.Take();
            const string text = "rolloffFactor is not supported anymore. Use min-, maxDistance and rolloffMode instead.";
            Assert.AreEqual(3, log.Split(new string[] { text }, StringSplitOptions.None).Length - 1, log);
            Assert.AreEqual(0f, source.minVolume);
            source.maxVolume = 1;
            log = EngineLog.Take();
            StringAssert.Contains("minVolume is not supported anymore.", log);
            StringAssert.Contains("maxVolume is not supported anymore.", log);
        }

        [Test]
        public void OneShotsOfNullClipsDoNothingEvenOnADestroyedSource()
        {
            AudioSource source = MakeSource("Gone");
            Object.DestroyImmediate(source);
            source.PlayOneShot(null);
            source.PlayOneShot(null, 0.5f);
            Assert.Throws<NullReferenceException>(() => source.PlayOneShot(Beep()));
            Assert.Throws<NullReferenceException>(() => { float v = source.volume; });
        }

        [Test]
        public void ListenerVolumePauseAndTheMix()
        {
            Assert.AreEqual(44100, AudioSettings.outputSampleRate);
            Assert.AreEqual(AudioSpeakerMode.Stereo, AudioSettings.speakerMode);
            Assert.AreEqual(AudioSpeakerMode.Stereo, AudioSettings.driverCaps);
            AudioListener.volume = 0.5f;
            Assert.AreEqual(0.5f, AudioListener.volume);
            AudioListener.volume = 1f;
            AudioListener.pause = true;
            Assert.IsTrue(AudioListener.pause);
            AudioListener.pause = false;
            Assert.IsFalse(AudioListener.pause);
            float[] samples = new float[16];
            for (int i = 0; i < samples.Length; ++i)
                samples[i] = -5;
            AudioListener.GetSpectrumData(samples, 0, FFTWindow.Hanning); // 16 bins: refused, untouched
            Assert.AreEqual(-5f, samples[3]);
            Assert.AreEqual(64, AudioListener.GetSpectrumData(64, 0, FFTWindow.Rectangular).Length);
            AudioListener.GetOutputData(null, 0);

            GameObject ears = Make("Ears");
            AudioListener listener = (AudioListener)ears.AddComponent(typeof(AudioListener));
            listener.velocityUpdateMode = AudioVelocityUpdateMode.Fixed;
            Assert.AreEqual(AudioVelocityUpdateMode.Fixed, listener.velocityUpdateMode);
        }
    }
}
