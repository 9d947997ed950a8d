// The UI root's touch dispatch: which control gets began, moved and ended for a finger's road over
// the controls, slots opened and closed across frames, depth order, hidden and removed controls,
// and engine touch positions (y upwards) mirrored into the reference screen.
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;

namespace ToolkitTests
{
    [TestFixture]
    public class TouchDispatchTests
    {
        UIRoot m_Root;
        RecordingTouchable m_A;
        RecordingTouchable m_B;

        struct Finger
        {
            public int id;
            public float x, y;
            public TouchPhase phase;
        }

        static Finger F(int id, float x, float y, TouchPhase phase)
        {
            Finger finger;
            finger.id = id;
            finger.x = x;
            finger.y = y;
            finger.phase = phase;
            return finger;
        }

        // One frame of touches at toolkit positions (y downwards).
        void Frame(params Finger[] fingers)
        {
            foreach (Finger finger in fingers)
                m_Root.ProcessToolkitTouch(finger.id, new Vector2(finger.x, finger.y), finger.phase);
            m_Root.CloseUnseenTouches();
        }

        [SetUp]
        public void MakeRootWithTwoControls()
        {
            m_Root = UIRootScene.MakeRoot(8);
            m_Root.screenSize = new Vector2(1024f, 768f);
            m_A = new RecordingTouchable(100f, 100f, 50f, 50f, 2);
            m_B = new RecordingTouchable(150f, 100f, 50f, 50f, 2);
            m_Root.AddTouchable(m_A);
            m_Root.AddTouchable(m_B);
        }

        [TearDown]
        public void DestroyRoot()
        {
            UIRootScene.Destroy(m_Root);
            m_Root = null;
        }

        [Test]
        public void AFingerThatSlidesOffEndsTheControlOutsideAndTheLiftCallsNothing()
        {
            Frame(F(7, 110f, 110f, TouchPhase.Began));
            Frame(F(7, 120f, 112f, TouchPhase.Moved));
            Frame(F(7, 120f, 112f, TouchPhase.Stationary));
            Frame(F(7, 400f, 400f, TouchPhase.Moved));
            Frame(F(7, 420f, 400f, TouchPhase.Ended));
            Frame(F(8, 600f, 600f, TouchPhase.Began));
            CollectionAssert.AreEqual(new[] { "began 110,110", "moved 120,112", "ended 400,400 out" }, m_A.Take());
            CollectionAssert.IsEmpty(m_B.calls);
            Assert.AreEqual(1, m_Root.activeTouchCount, "only the new finger");
            Assert.AreEqual(8, m_Root.fingerIds[0]);
        }

        [Test]
        public void AFingerFromEmptySpaceBeginsOnTheControlItReachesAndEndsInsideAtTheLift()
        {
            Frame(F(1, 10f, 10f, TouchPhase.Began));
            Assert.AreEqual(1, m_Root.activeTouchCount, "a touch over nothing keeps a slot");
            Assert.IsNull(m_Root.touchedControls[0]);
            Frame(F(1, 105f, 120f, TouchPhase.Moved));
            Frame(F(1, 106f, 121f, TouchPhase.Ended));
            CollectionAssert.AreEqual(new[] { "began 105,120", "ended 106,121 in" }, m_A.Take());
            Assert.AreEqual(1, m_Root.activeTouchCount, "the lifted finger's slot stays for this frame");

            // The next frame with any touch closes the slot and ends its control once more.
            Frame(F(2, 900f, 700f, TouchPhase.Began));
            CollectionAssert.AreEqual(new[] { "ended 0,0 out" }, m_A.Take());
            Assert.AreEqual(1, m_Root.activeTouchCount);
            Assert.AreEqual(2, m_Root.fingerIds[0]);
            Assert.IsNull(m_Root.touchedControls[0]);
        }

        [Test]
        public void SlidingFromOneControlOntoAnotherEndsTheFirstAndBeginsTheSecondInOneFrame()
        {
            Frame(F(3, 140f, 120f, TouchPhase.Began));
            Frame(F(3, 160f, 120f, TouchPhase.Moved));
            CollectionAssert.AreEqual(new[] { "began 140,120", "ended 160,120 out" }, m_A.Take());
            CollectionAssert.AreEqual(new[] { "began 160,120" }, m_B.Take());
            Assert.AreSame(m_B, m_Root.touchedControls[0]);
            Assert.IsFalse(m_A.highlighted);
            Assert.IsTrue(m_B.highlighted);

            // Lifted on A while B is recorded: B ends outside, A inside.
            Frame(F(3, 120f, 120f, TouchPhase.Ended));
            CollectionAssert.AreEqual(new[] { "ended 120,120 out" }, m_B.Take());
            CollectionAssert.AreEqual(new[] { "ended 120,120 in" }, m_A.Take());
        }

        [Test]
        public void ACancelledTouchOverAControlEndsItInside()
        {
            Frame(F(4, 120f, 120f, TouchPhase.Began));
            Frame(F(4, 120f, 120f, TouchPhase.Canceled));
            CollectionAssert.AreEqual(new[] { "began 120,120", "ended 120,120 in" }, m_A.Take());
        }

        [Test]
        public void EndingOverNothingCallsNothingUntilTheSlotCloses()
        {
            Frame(F(4, 120f, 120f, TouchPhase.Began));
            m_A.Take();
            // An end with no slot is not a touch the root knows.
            Frame(F(4, 120f, 120f, TouchPhase.Stationary), F(9, 120f, 120f, TouchPhase.Ended));
            CollectionAssert.IsEmpty(m_A.calls);
            Frame(F(4, 500f, 500f, TouchPhase.Ended));
            CollectionAssert.IsEmpty(m_A.calls, "the finger left A in the same frame it lifted: not seen moving off");
            Frame(F(5, 900f, 700f, TouchPhase.Began));
            CollectionAssert.AreEqual(new[] { "ended 0,0 out" }, m_A.Take());
        }

        [Test]
        public void TheNearestVisibleControlWinsWhereControlsOverlap()
        {
            RecordingTouchable far = new RecordingTouchable(300f, 300f, 100f, 100f, 3);
            RecordingTouchable near = new RecordingTouchable(350f, 350f, 100f, 100f, 1);
            m_Root.AddTouchable(far);
            m_Root.AddTouchable(near);
            Assert.AreSame(near, m_Root.TouchableAt(new Vector2(375f, 375f)), "depth 1 over depth 3");
            Assert.AreSame(far, m_Root.TouchableAt(new Vector2(325f, 325f)), "only the far one there");
            for (int i = 1; i < m_Root.touchables.items.Length; ++i)
                Assert.LessOrEqual(m_Root.touchables.items[i - 1].transform.position.z,
                                   m_Root.touchables.items[i].transform.position.z, "sorted by depth");

            near.SetHidden(true);
            Assert.AreSame(far, m_Root.TouchableAt(new Vector2(375f, 375f)), "a hidden control is never hit");
            Frame(F(1, 375f, 375f, TouchPhase.Began));
            CollectionAssert.IsEmpty(near.calls);
            CollectionAssert.AreEqual(new[] { "began 375,375" }, far.Take());
            Assert.IsNull(m_Root.TouchableAt(new Vector2(460f, 460f)));
        }

        // Toolkit positions where a touch is drawn on, whatever the surface.
        static readonly Vector2[] kDrawnAt = { new Vector2(10f, 468f), new Vector2(125f, 125f), new Vector2(1000f, 700f) };

        [Test]
        public void EngineTouchesLandOnWhatTheUICameraDrawsUnderThem()
        {
            FieldInfo[] fields = { typeof(Touch).GetField("m_FingerId", BindingFlags.NonPublic | BindingFlags.Instance),
                                   typeof(Touch).GetField("m_Position", BindingFlags.NonPublic | BindingFlags.Instance),
                                   typeof(Touch).GetField("m_Phase", BindingFlags.NonPublic | BindingFlags.Instance) };
            int finger = 0;
            foreach (Vector2 at in kDrawnAt)
            {
                RecordingTouchable probe = new RecordingTouchable(at.x - 1f, at.y - 1f, 2f, 2f, 0);
                m_Root.AddTouchable(probe);
                // Where the camera puts the point on the surface, as an engine touch record.
                Vector3 pixel = m_Root.uiCamera.WorldToScreenPoint(new Vector3(at.x, -at.y, 0f));
                object touch = new Touch();
                fields[0].SetValue(touch, ++finger);
                fields[1].SetValue(touch, new Vector2(pixel.x, pixel.y));
                fields[2].SetValue(touch, TouchPhase.Began);
                m_Root.ProcessTouch((Touch)touch);
                m_Root.CloseUnseenTouches();
                Assert.AreEqual(1, probe.Take().Length, "drawn at " + at.x + ", " + at.y + " on " + Screen.width + " x " + Screen.height);
                m_Root.RemoveSprite(probe);
            }
            // The surface's centre is the reference screen's.
            Vector2 centre = m_Root.ToToolkitPosition(new Vector2(Screen.width / 2f, Screen.height / 2f));
            Assert.AreEqual(512f, centre.x, 1e-3f, "centre x");
            Assert.AreEqual(384f, centre.y, 1e-3f, "centre y");
        }

        [Test]
        public void ARemovedControlIsNoLongerHitButFinishesItsTouch()
        {
            Frame(F(1, 120f, 120f, TouchPhase.Began));
            m_Root.RemoveSprite(m_A);
            Assert.AreEqual(-1, m_Root.touchables.IndexOf(m_A));
            Assert.IsNull(m_Root.sprites[m_A.index]);
            Assert.IsNull(m_Root.TouchableAt(new Vector2(120f, 120f)));
            Assert.AreSame(m_A, m_Root.touchedControls[0]);

            Frame(F(1, 300f, 300f, TouchPhase.Moved));
            CollectionAssert.AreEqual(new[] { "began 120,120", "ended 300,300 out" }, m_A.Take());
        }

        [Test]
        public void SlotsCloseForFingersNoLongerReportedAndTheOthersMoveDown()
        {
            Frame(F(1, 120f, 120f, TouchPhase.Began), F(2, 170f, 120f, TouchPhase.Began), F(3, 10f, 10f, TouchPhase.Began));
            Assert.AreEqual(3, m_Root.activeTouchCount);
            Frame(F(2, 170f, 120f, TouchPhase.Stationary), F(3, 10f, 10f, TouchPhase.Stationary));
            Assert.AreEqual(2, m_Root.activeTouchCount);
            CollectionAssert.AreEqual(new[] { 2, 3 }, new[] { m_Root.fingerIds[0], m_Root.fingerIds[1] });
            Assert.AreSame(m_B, m_Root.touchedControls[0]);
            Assert.IsNull(m_Root.touchedControls[1]);
            Assert.IsNull(m_Root.touchedControls[2]);
            CollectionAssert.AreEqual(new[] { "began 120,120", "ended 0,0 out" }, m_A.Take());
            CollectionAssert.AreEqual(new[] { "began 170,120" }, m_B.Take(), "stationary on the same control: nothing");

            Frame(F(2, 175f, 125f, TouchPhase.Moved), F(3, 10f, 10f, TouchPhase.Stationary));
            CollectionAssert.AreEqual(new[] { "moved 175,125" }, m_B.Take(), "the moved-down slot still maps finger 2");
        }

        [Test]
        public void AFrameWithoutTouchesLeavesTheSlotsOfEarlierFrames()
        {
            Assume.That(Input.touchCount, Is.EqualTo(0), "the runner's input reports no touches");
            m_Root.ProcessToolkitTouch(1, new Vector2(120f, 120f), TouchPhase.Began);
            m_Root.Update();
            m_Root.Update();
            Assert.AreEqual(1, m_Root.activeTouchCount);
            Assert.AreSame(m_A, m_Root.touchedControls[0]);
            Assert.IsTrue(m_Root.touchSeen[0], "not reset either");
            CollectionAssert.AreEqual(new[] { "began 120,120" }, m_A.Take());
        }

        [Test]
        public void AFifthFingerIsIgnored()
        {
            Frame(F(1, 10f, 10f, TouchPhase.Began), F(2, 20f, 10f, TouchPhase.Began), F(3, 30f, 10f, TouchPhase.Began),
                  F(4, 40f, 10f, TouchPhase.Began), F(5, 120f, 120f, TouchPhase.Began));
            Assert.AreEqual(4, m_Root.activeTouchCount);
            Assert.AreEqual(-1, m_Root.FindTouchSlot(5));
            CollectionAssert.IsEmpty(m_A.calls);
        }
    }
}
