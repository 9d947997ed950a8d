// Audio filters and reverb zones as scripts see them, on components added at run time over the
// level of objects/content (its AudioManager runs the kit on the no-sound output).
using System;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace OrvikObjectTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class AudioFilterTests : LevelFixture
    {
        T Add<T>(string name) where T : Component
        {
            GameObject gameObject = Make(name);
            gameObject.AddComponent(typeof(AudioSource));
            return (T)gameObject.AddComponent(typeof(T));
        }

        [Test]
        public void FiltersAndZonesLoadFromTheLevel()
        {
            GameObject hall = GameObject.Find("Hall");
            Assert.IsNotNull(hall);
            AudioLowPassFilter lowPass = (AudioLowPassFilter)hall.GetComponent(typeof(AudioLowPassFilter));
            Assert.AreEqual(1200f, lowPass.cutoffFrequency);
            AudioEchoFilter echo = (AudioEchoFilter)hall.GetComponent(typeof(AudioEchoFilter));
            Assert.AreEqual(250f, echo.delay);
            Assert.IsFalse(echo.enabled);
            AudioReverbZone zone = (AudioReverbZone)hall.GetComponent(typeof(AudioReverbZone));
            Assert.AreEqual(AudioReverbPreset.Hangar, zone.reverbPreset);
            Assert.AreEqual(5f, zone.minDistance);
            Assert.AreEqual(10.05f, zone.decayTime); // the preset's values, loaded with it
        }

        [Test]
        public void TheEchoDelayIsStoredAsWholeMilliseconds()
        {
            AudioEchoFilter echo = Add<AudioEchoFilter>("Echo");
            Assert.AreEqual(500f, echo.delay);
            float[][] cases = {new float[] {2.9f, 2}, new float[] {-5, 0}, new float[] {10.7f, 10}};
            foreach (float[] c in cases)
            {
                echo.delay = c[0];
                Assert.AreEqual(c[1], echo.delay, "set " + c[0]);
            }
            echo.wetMix = 3; // stored unclamped
            Assert.AreEqual(3f, echo.wetMix);
        }

        [Test]
        public void ZoneDelaysStayFractionalAndPresetsLoadAtOnce()
        {
            AudioReverbZone zone = (AudioReverbZone)Make("Zone").AddComponent(typeof(AudioReverbZone));
            Assert.AreEqual(AudioReverbPreset.Generic, zone.reverbPreset);
            Assert.AreEqual(0.007f, zone.reflectionsDelay);
            Assert.AreEqual(0.011f, zone.reverbDelay);
            zone.reflectionsDelay = 0.02f;
            Assert.AreEqual(0.02f, zone.reflectionsDelay);
            zone.reverbPreset = AudioReverbPreset.Off;
            Assert.AreEqual(-10000, zone.room);
            zone.diffusion = 150;
            Assert.AreEqual(100f, zone.diffusion);
            zone.maxDistance = -3;
            Assert.AreEqual(zone.minDistance, zone.maxDistance);
            Assert.AreEqual(27, (int)AudioReverbPreset.User);
            Assert.AreEqual(26, (int)AudioReverbPreset.Psychotic);
        }

        [Test]
        public void AReverbFilterOnAPresetReadsThePresetsRoom()
        {
            AudioReverbFilter reverb = Add<AudioReverbFilter>("Reverb");
            Assert.AreEqual(AudioReverbPreset.User, reverb.reverbPreset);
            reverb.reverbPreset = AudioReverbPreset.Bathroom;
            reverb.room = -5000;
            Assert.AreEqual(-1000f, reverb.room);
            reverb.dryLevel = -500;
            Assert.AreEqual(-500f, reverb.dryLevel);
            reverb.reverbPreset = AudioReverbPreset.User;
            reverb.room = -5000;
            Assert.AreEqual(-5000f, reverb.room);
        }

        [Test]
        public void FilterPropertiesStoreWhatTheyAreGiven()
        {
            AudioLowPassFilter lowPass = Add<AudioLowPassFilter>("LowPass");
            lowPass.cutoffFrequency = 5;
            lowPass.lowpassResonaceQ = 0.5f;
            Assert.AreEqual(5f, lowPass.cutoffFrequency);
            Assert.AreEqual(0.5f, lowPass.lowpassResonaceQ);
            AudioHighPassFilter highPass = Add<AudioHighPassFilter>("HighPass");
            highPass.highpassResonaceQ = 4;
            Assert.AreEqual(4f, highPass.highpassResonaceQ);
            AudioChorusFilter chorus = Add<AudioChorusFilter>("Chorus");
            Assert.AreEqual(40f, chorus.delay);
            chorus.feedback = 0.25f;
            Assert.AreEqual(0.25f, chorus.feedback);
            AudioDistortionFilter distortion = Add<AudioDistortionFilter>("Distortion");
            Assert.AreEqual(0.5f, distortion.distortionLevel);
        }

        [Test]
        public void NullOrDestroyedFiltersAndZonesRaise()
        {
            AudioEchoFilter missing = null;
            Assert.Throws<NullReferenceException>(() => { float d = missing.delay; });
            AudioDistortionFilter distortion = Add<AudioDistortionFilter>("Gone");
            Object.DestroyImmediate(distortion);
            Assert.Throws<NullReferenceException>(() => { float l = distortion.distortionLevel; });
            Assert.Throws<NullReferenceException>(() => distortion.distortionLevel = 1);
            AudioReverbZone zone = (AudioReverbZone)Make("GoneZone").AddComponent(typeof(AudioReverbZone));
            Object.DestroyImmediate(zone);
            Assert.Throws<NullReferenceException>(() => zone.reverbPreset = AudioReverbPreset.Cave);
        }
    }
}
