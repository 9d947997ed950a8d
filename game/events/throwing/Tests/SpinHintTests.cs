// The discus's hint pages: what each page shows, with hints on and off, and on the watching
// device.
using DiscusEvent;
using NUnit.Framework;

namespace ThrowingEventTests
{
    [TestFixture]
    public class SpinHintTests
    {
        [Test]
        public void PagesShowTheirImageAndCaption()
        {
            // page, hints on, watching, image, caption
            object[][] cases =
            {
                new object[] { 0, true, false, 0, 0 },
                new object[] { 1, true, false, 1, 0 },
                new object[] { 1, false, false, 1, 0 },
                new object[] { 2, true, false, 2, 2 },
                new object[] { 2, false, false, 0, 0 },
                new object[] { 5, true, false, 5, 4 },
                new object[] { 6, true, false, 6, 6 },
                new object[] { 6, false, false, 0, 0 },
                new object[] { 1, true, true, 0, 0 },
                new object[] { 3, true, true, 0, 0 },
            };
            foreach (object[] c in cases)
            {
                SpinHints hints = new SpinHints(DiscusResultsGui.CaptionsByPage);
                int image;
                int caption;
                hints.Show((int)c[0], (bool)c[1], (bool)c[2], out image, out caption);
                string name = string.Join(", ", new[] { c[0].ToString(), c[1].ToString(), c[2].ToString() });
                Assert.AreEqual((int)c[3], image, name);
                Assert.AreEqual((int)c[4], caption, name);
            }
        }

        [Test]
        public void TheWatchingDeviceKeepsTheLastPageForLater()
        {
            SpinHints hints = new SpinHints(DiscusResultsGui.CaptionsByPage);
            int image;
            int caption;
            hints.Show(3, false, false, out image, out caption);
            Assert.AreEqual(3, hints.Page, "kept even while hints are off");
            hints.Show(4, true, true, out image, out caption);
            Assert.AreEqual(3, hints.Page);
        }
    }
}
