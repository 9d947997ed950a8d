// Tests of the phone-specific input and settings classes: the records' sizes as they cross from
// the engine, the array builders with nothing to report, the index checks, the orientation
// switch and the location service's defaults.
using System.Runtime.InteropServices;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class DeviceInputTests
    {
        [Test]
        public void RecordsHaveTheEnginesSizes()
        {
            Assert.AreEqual(32, Marshal.SizeOf(typeof(iPhoneTouch)));
            Assert.AreEqual(16, Marshal.SizeOf(typeof(iPhoneAccelerationEvent)));
            Assert.AreEqual(28, Marshal.SizeOf(typeof(LocationReading)));
            Assert.AreEqual(20, (int)Marshal.OffsetOf(typeof(LocationReading), "m_Timestamp"));
        }

        [Test]
        public void WithoutFingersTheTouchArrayIsEmptyAndEveryIndexIsOutOfBounds()
        {
            Assert.AreEqual(0, iPhoneInput.touchCount);
            Assert.AreEqual(0, iPhoneInput.GetTouches().Length);
            foreach (int index in new int[] { 0, -1 })
            {
                OrvikException raised = Assert.Throws<OrvikException>(delegate { iPhoneInput.GetTouch(index); });
                Assert.AreEqual("Index out of bounds.", raised.Message);
            }
            Assert.Throws<OrvikException>(delegate { iPhoneInput.GetAccelerationEvent(iPhoneInput.accelerationEventCount); });
        }

        [Test]
        public void NotVerticalIsLandscapeLeft()
        {
            iPhoneScreenOrientation before = iPhoneSettings.screenOrientation;
            try
            {
                iPhoneSettings.verticalOrientation = false;
                Assert.AreEqual(iPhoneScreenOrientation.LandscapeLeft, iPhoneSettings.screenOrientation);
                Assert.IsFalse(iPhoneSettings.verticalOrientation);
                iPhoneSettings.verticalOrientation = true;
                Assert.AreEqual(iPhoneScreenOrientation.Portrait, iPhoneSettings.screenOrientation);
                Assert.IsTrue(iPhoneSettings.verticalOrientation);
                iPhoneSettings.screenOrientation = iPhoneScreenOrientation.LandscapeRight;
                Assert.AreEqual(iPhoneScreenOrientation.LandscapeRight, iPhoneSettings.screenOrientation);
            }
            finally
            {
                iPhoneSettings.screenOrientation = before;
            }
        }

        [Test]
        public void ADesktopIsAnUnknownGenerationAndScreenDimmingIsKept()
        {
            Assert.AreEqual(0, iPhoneSettings.generation);
            Assert.IsNotEmpty(iPhoneSettings.systemName);
            iPhoneSettings.screenCanDarken = false;
            Assert.IsFalse(iPhoneSettings.screenCanDarken);
            iPhoneSettings.screenCanDarken = true;
            Assert.IsTrue(iPhoneSettings.screenCanDarken);
            int reachability = iPhoneSettings.internetReachability;
            Assert.That(reachability >= 0 && reachability <= 2, "reachability " + reachability);
        }

        [Test]
        public void AStartedServiceWaitsForItsFirstFixAndIgnoresAStop()
        {
            iPhoneSettings.StartLocationServiceUpdates();
            Assert.AreEqual(1, iPhoneSettings.locationServiceStatus);
            iPhoneSettings.StopLocationServiceUpdates();
            Assert.AreEqual(1, iPhoneSettings.locationServiceStatus);
            Assert.IsTrue(iPhoneSettings.locationServiceEnabledByUser);
            Assert.AreEqual(0f, iPhoneInput.lastLocation.GetLatitude());
        }
    }
}
