// The toolkit's sample screen on a woken UI root: its widgets where they are drawn, a tap through
// the engine's touch path on the runner's surface, and its loops stepped frame by frame.
using System.Collections;
using NUnit.Framework;
using OrvikEngine;

namespace FrontendTests
{
    [TestFixture]
    public class SampleScreenTests
    {
        UIRoot m_Root;
        UIToolkitSampleScreen m_Screen;

        [SetUp]
        public void Build()
        {
            m_Root = FrontendRoot.Make();
            m_Screen = new UIToolkitSampleScreen();
            UIToolkitSampleScreen.FrameLayout(m_Root);
            m_Screen.Build(m_Root);
        }

        [TearDown]
        public void Drop()
        {
            FrontendRoot.Destroy(m_Root);
        }

        [Test]
        public void ATapAtButtonCsCentreOnTheSurfaceHitsIt()
        {
            // Button C: (10, 130, 108, 37); its centre as the camera draws it on the surface.
            Vector3 pixel = m_Root.uiCamera.WorldToScreenPoint(new Vector3(64f, -148.5f, 0f));
            m_Root.ProcessTouch(1, new Vector2(pixel.x, pixel.y), TouchPhase.Began);
            m_Root.CloseUnseenTouches();
            Assert.AreSame(m_Screen.buttonC, m_Root.touchedControls[0], "on " + Screen.width + " x " + Screen.height);
            Assert.IsTrue(m_Screen.buttonC.highlighted);
        }

        [Test]
        public void TheWidgetsStartAsSetAndTheLoopsMoveEachFrame()
        {
            Assert.AreEqual(0.3f, m_Screen.knob.value, 1e-6f);
            Assert.AreEqual(0.2f, m_Screen.horizontalSlider.value, 1e-6f);
            Assert.AreEqual(0.5f, m_Screen.verticalSlider.value, 1e-6f);
            Assert.IsTrue(m_Screen.toggle.selected);
            Assert.AreEqual(0.5f, m_Screen.buttonB.color.a, 1e-6f);
            // SetValue(0) on a new bar: the value was already 0, so the bar keeps its full width.
            Assert.AreEqual(128f, m_Screen.progressBar.bar.width);

            IEnumerator marquee = UIToolkitSampleScreen.Marquee(m_Screen.buttonA);
            IEnumerator progress = UIToolkitSampleScreen.ProgressLoop(m_Screen.progressBar);
            float start = m_Screen.buttonA.transform.position.x;
            for (int frame = 0; frame < 60; ++frame)
            {
                marquee.MoveNext();
                progress.MoveNext();
            }
            Assert.AreEqual(start + 120f, m_Screen.buttonA.transform.position.x, 1e-3f);
            Assert.AreEqual(0.6f, m_Screen.progressBar.value, 1e-3f);
            Assert.AreEqual(0.6f * 128f, m_Screen.progressBar.bar.width, 1e-2f);
            Assert.IsTrue(m_Screen.progressBar.resizeTextureOnChange);
            int frames = 60;
            while (m_Screen.progressBar.resizeTextureOnChange && frames < 110)
            {
                progress.MoveNext();
                ++frames;
            }
            Assert.That(frames, Is.InRange(101, 103), "a pass of about a hundred frames");
            Assert.AreEqual(0f, m_Screen.progressBar.value, "a new pass");
            Assert.IsFalse(m_Screen.progressBar.resizeTextureOnChange, "squeezing this time");
        }
    }
}
