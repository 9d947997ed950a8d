// Tests of the device facts and of the profiler that the player does not have.
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class SystemInfoTests
    {
        [Test]
        public void DeviceFactsAreThePlayersFixedAnswersAndTheSystemsName()
        {
            Assert.AreEqual("ARMv7", SystemInfo.processorType);
            Assert.AreEqual(1, SystemInfo.processorCount);
            Assert.AreEqual(90, SystemInfo.systemMemorySize);
            StringAssert.Contains(" ", SystemInfo.operatingSystem);
        }

        [Test]
        public void TheProfilerStaysOffWhateverScriptsAsk()
        {
            Assert.IsFalse(Profiler.supported);
            Profiler.enabled = true;
            Profiler.logFile = "profile.log";
            Profiler.BeginSample("sample");
            Profiler.EndSample();
            Assert.IsFalse(Profiler.enabled);
            Assert.IsNull(Profiler.logFile);
            Assert.AreEqual(0, Profiler.usedHeapSize);
        }
    }
}
