// Tests of the keyboard objects: what opening, closing and destroying an object do to the one
// keyboard of the process, its process-wide flags, the record the constructor hands over, and
// finalized objects giving their records back.
using System;
using System.Reflection;
using System.Runtime.InteropServices;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class iPhoneKeyboardTests
    {
        static void Destroy(iPhoneKeyboard keyboard)
        {
            typeof(iPhoneKeyboard).GetMethod("Destroy", BindingFlags.Instance | BindingFlags.NonPublic)
                .Invoke(keyboard, null);
        }

        [TearDown]
        public void CloseTheKeyboard()
        {
            iPhoneKeyboard keyboard = iPhoneKeyboard.Show("");
            keyboard.active = false;
        }

        [Test]
        public void ConstructorRecordHasTheEnginesLayout()
        {
            Type record = typeof(iPhoneKeyboard).Assembly.GetType(
                "OrvikEngine.iPhoneKeyboard_InternalConstructorHelperArguments");
            Assert.AreEqual(40, Marshal.SizeOf(record));
            Assert.AreEqual(8, (int)Marshal.OffsetOf(record, "textPlaceholder"));
            Assert.AreEqual(16, (int)Marshal.OffsetOf(record, "keyboardType"));
            Assert.AreEqual(32, (int)Marshal.OffsetOf(record, "alert"));
            FieldInfo[] fields = typeof(iPhoneKeyboard).GetFields(BindingFlags.Instance | BindingFlags.NonPublic);
            Assert.AreEqual(1, fields.Length);
            Assert.AreEqual(typeof(IntPtr), fields[0].FieldType);
        }

        [Test]
        public void OpeningClosingAndOpeningAgain()
        {
            iPhoneKeyboard keyboard = iPhoneKeyboard.Show("Ann");
            Assert.IsTrue(keyboard.active);
            Assert.IsFalse(keyboard.done);
            Assert.IsFalse(iPhoneKeyboard.visible); // shown between frames, by the player
            Assert.AreEqual("Ann", keyboard.text);

            keyboard.active = false;
            Assert.IsFalse(keyboard.active);
            Assert.IsTrue(keyboard.done);
            Assert.AreEqual("Ann", keyboard.text);

            // Text set while closed is what the next opening shows.
            keyboard.text = "Bo";
            keyboard.active = true;
            Assert.IsTrue(keyboard.active);
            Assert.IsFalse(keyboard.done);
            Assert.AreEqual("Bo", keyboard.text);

            // Every object drives the same keyboard: a new one takes it over.
            iPhoneKeyboard other = iPhoneKeyboard.Show("Cy", 4, false, false, true, true, "name");
            Assert.AreEqual("Cy", keyboard.text);
            other.active = false;
            Assert.IsFalse(keyboard.active);

            // A type outside the platform's kinds opens the default keyboard.
            keyboard = iPhoneKeyboard.Show("Di", 12345);
            Assert.IsTrue(keyboard.active);
            Assert.AreEqual("Di", keyboard.text);
        }

        [Test]
        public void ADestroyedObjectReadsAsClosedAndChangesNothing()
        {
            iPhoneKeyboard keyboard = iPhoneKeyboard.Show("kept", 0, true, true);
            iPhoneKeyboard destroyed = iPhoneKeyboard.Show("kept");
            Destroy(destroyed);
            Destroy(destroyed); // a second time is harmless
            Assert.AreEqual("", destroyed.text);
            Assert.IsFalse(destroyed.active);
            Assert.IsFalse(destroyed.done);
            destroyed.text = "lost";
            destroyed.active = false;
            Assert.IsTrue(keyboard.active); // the keyboard itself stays open
            Assert.AreEqual("kept", keyboard.text);

            iPhoneKeyboard none = null;
            Assert.Throws<NullReferenceException>(delegate { string text = none.text; });
            Assert.Throws<NullReferenceException>(delegate { none.active = true; });
        }

        [Test]
        public void HideInputAndAutorotationAreTheKeyboardsFlags()
        {
            Assert.IsFalse(iPhoneKeyboard.hideInput);
            Assert.IsTrue(iPhoneKeyboard.autorotateToPortrait);
            Assert.IsTrue(iPhoneKeyboard.autorotateToPortraitUpsideDown);
            Assert.IsTrue(iPhoneKeyboard.autorotateToLandscapeLeft);
            Assert.IsTrue(iPhoneKeyboard.autorotateToLandscapeRight);
            try
            {
                iPhoneKeyboard.hideInput = true;
                iPhoneKeyboard.autorotateToLandscapeLeft = false;
                Assert.IsTrue(iPhoneKeyboard.hideInput);
                Assert.IsFalse(iPhoneKeyboard.autorotateToLandscapeLeft);
                Assert.IsTrue(iPhoneKeyboard.autorotateToLandscapeRight);
            }
            finally
            {
                iPhoneKeyboard.hideInput = false;
                iPhoneKeyboard.autorotateToLandscapeLeft = true;
            }
            Assert.AreEqual(new Rect(0, 0, 0, 0), iPhoneKeyboard.area);
        }

        [Test]
        public void FinalizedObjectsGiveTheirRecordsBack()
        {
            for (int i = 0; i < 100; ++i)
                new iPhoneKeyboard("", i % 8, true, false, false, false, "p" + i);
            GC.Collect();
            GC.WaitForPendingFinalizers();
            // The next keyboard call frees what the finalizer thread queued.
            iPhoneKeyboard keyboard = iPhoneKeyboard.Show("after");
            Assert.AreEqual("after", keyboard.text);
        }
    }
}
