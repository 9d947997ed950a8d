// The touch scroll view: following a finger, momentum after the release, the 20-unit overscroll
// with the walk back, and the snap to the item pitch, with positions worked out by hand.
using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace GameCoreTests
{
    [TestFixture]
    public class ScrollViewTests : GameCoreFixture
    {
        class MenuPages : IMenuPages
        {
            public int Page;
            public int CurrentPage { get { return Page; } }
        }

        const int ShownPage = 3;
        const int Finger = 2;

        MenuPages m_Menu;
        TouchScrollView m_View;
        TouchScrollView.ScrollTouch[] m_Touches;
        List<string> m_Started;
        List<string> m_Stopped;

        [SetUp]
        public void SetUpView()
        {
            m_Menu = new MenuPages { Page = ShownPage };
            m_Touches = new TouchScrollView.ScrollTouch[0];
            m_Started = new List<string>();
            m_Stopped = new List<string>();
            m_View = new TouchScrollView();
            m_View.Menu = m_Menu;
            m_View.Page = ShownPage;
            m_View.Axis = 1;
            m_View.MinPosition = 0;
            m_View.MaxPosition = 876;
            m_View.Step = 10;
            m_View.TouchSource = () => m_Touches;
            m_View.RoutineStarter = m_Started.Add;
            m_View.RoutineStopper = m_Stopped.Add;
        }

        void Touch(TouchPhase phase, float x, float y, float dx, float dy)
        {
            m_Touches = new[] { new TouchScrollView.ScrollTouch(Finger, phase, new Vector2(x, y), new Vector2(dx, dy)) };
        }

        void NoTouches()
        {
            m_Touches = new TouchScrollView.ScrollTouch[0];
        }

        [Test]
        public void ADragFollowsTheFingerAndTheLastMovementBecomesMomentum()
        {
            m_View.Position = 438;
            Touch(TouchPhase.Began, 500, 400, 0, 0);
            m_View.Update();
            Assert.IsTrue(m_View.Dragging);
            Assert.AreEqual(Finger, m_View.FingerId);
            CollectionAssert.AreEqual(new[] { TouchScrollView.DragRoutineName }, m_Started);

            IEnumerator drag = m_View.TouchDragRoutine();
            Touch(TouchPhase.Moved, 450, 400, -50, 0);
            Assert.IsTrue(drag.MoveNext());
            Assert.AreEqual(388f, m_View.Position);
            Touch(TouchPhase.Moved, 390, 400, -60, 0);
            Assert.IsTrue(drag.MoveNext());
            Assert.AreEqual(328f, m_View.Position);
            // The finger vanishes without an end phase: its last movement is kept.
            NoTouches();
            Assert.IsFalse(drag.MoveNext());
            Assert.IsFalse(m_View.Dragging);
            Assert.AreEqual(-60f, m_View.Velocity);

            m_View.Update();
            Assert.AreEqual(268f, m_View.Position, 1e-4);
            Assert.AreEqual(-51.6f, m_View.Velocity, 1e-4);
            m_View.Update();
            Assert.AreEqual(216.4f, m_View.Position, 1e-4);
            Assert.AreEqual(-44.376f, m_View.Velocity, 1e-4);
        }

        [Test]
        public void AnEndedTouchStopsTheDragAndMovesOnAtOnce()
        {
            m_View.Position = 300;
            Touch(TouchPhase.Began, 500, 400, 0, 0);
            m_View.Update();
            Touch(TouchPhase.Ended, 488, 400, -12, 0);
            m_View.Update();
            CollectionAssert.AreEqual(new[] { TouchScrollView.DragRoutineName }, m_Stopped);
            Assert.IsFalse(m_View.Dragging);
            Assert.AreEqual(288f, m_View.Position, 1e-4);
            Assert.AreEqual(-10.32f, m_View.Velocity, 1e-4);
        }

        [Test]
        public void TheVerticalAxisScrollsAgainstTheFingersY()
        {
            m_View.Axis = 2;
            m_View.Position = 438;
            Touch(TouchPhase.Began, 500, 400, 0, 0);
            m_View.Update();
            IEnumerator drag = m_View.TouchDragRoutine();
            Touch(TouchPhase.Moved, 500, 430, 0, 30);
            drag.MoveNext();
            Assert.AreEqual(408f, m_View.Position);
            Touch(TouchPhase.Ended, 500, 450, 5, 20);
            Assert.IsFalse(drag.MoveNext());
            Assert.IsFalse(m_View.Dragging);
            // Momentum keeps the sign of the y movement and is subtracted too.
            m_View.Velocity = 20;
            m_View.Settle();
            Assert.AreEqual(388f, m_View.Position, 1e-4);
        }

        [Test]
        public void ADragIsHeldTwentyUnitsPastEitherEnd()
        {
            m_View.Position = 10;
            Touch(TouchPhase.Began, 500, 400, 0, 0);
            m_View.Update();
            IEnumerator drag = m_View.TouchDragRoutine();
            Touch(TouchPhase.Moved, 400, 400, -100, 0);
            drag.MoveNext();
            Assert.AreEqual(-20f, m_View.Position);
        }

        [Test]
        public void AFlingPastTheEndStopsTwentyBeyondAndWalksBackByStep()
        {
            m_View.Position = 870;
            m_View.Velocity = 40;
            float[] expected = { 896, 886, 876, 876 };
            foreach (float position in expected)
            {
                m_View.Update();
                Assert.AreEqual(position, m_View.Position, 1e-4);
                Assert.AreEqual(0f, m_View.Velocity);
            }
            // Below the start it walks up.
            m_View.Position = -15;
            m_View.Update();
            Assert.AreEqual(-5f, m_View.Position, 1e-4);
        }

        // Step 10: each row is (position, spacing, position after one idle frame).
        static readonly float[][] s_Snaps =
        {
            new[] { 5f, 0f, 4.6f },             // within a step of the multiple: 0.4 a frame
            new[] { 0.3f, 0f, 0f },            // less than 0.4 left: lands exactly
            new[] { 433f, 0f, 438f },          // within a step of the next multiple: exact snap
            new[] { 300f, 0f, 331.506849f },   // 300 + 10 * 5 * (138 / 219)
            new[] { 100f, 0f, 77.168950f },    // 100 - 10 * 5 * (100 / 219)
            new[] { 445f, 12f, 450f },         // pitch 450 with spacing
            new[] { 876f, 0f, 876f },          // on a multiple: no move
        };

        [Test]
        public void IdleFramesEaseToTheNearestMultipleOfThePitch()
        {
            foreach (float[] row in s_Snaps)
            {
                m_View.Position = row[0];
                m_View.Spacing = row[1];
                m_View.Update();
                Assert.AreEqual(row[2], m_View.Position, 1e-3, "from " + row[0] + " with spacing " + row[1]);
            }
        }

        [Test]
        public void NegativePositionsSnapTowardsTheirOwnMultiples()
        {
            m_View.MinPosition = -876;
            m_View.Position = -5;
            m_View.Update();
            Assert.AreEqual(-4.6f, m_View.Position, 1e-4);
            m_View.Position = -433;
            m_View.Update();
            Assert.AreEqual(-438f, m_View.Position, 1e-4);
        }

        [Test]
        public void AReleaseMovementOfOneGivesNoMomentum()
        {
            foreach (float release in new[] { 1f, -1f })
            {
                m_View.Position = 5;
                m_View.Velocity = release;
                m_View.Update();
                Assert.AreEqual(4.6f, m_View.Position, 1e-4, release.ToString());
                Assert.AreEqual(0f, m_View.Velocity);
            }
        }

        [Test]
        public void OnAnotherPageTouchesAreIgnoredAndNothingSettles()
        {
            m_Menu.Page = ShownPage + 1;
            m_View.Position = 5;
            m_View.Velocity = 30;
            Touch(TouchPhase.Began, 500, 400, 0, 0);
            m_View.Update();
            Assert.IsFalse(m_View.Dragging);
            Assert.AreEqual(5f, m_View.Position);
            Assert.AreEqual(30f, m_View.Velocity);
            CollectionAssert.IsEmpty(m_Started);

            m_View.Menu = null;
            m_View.Update();
            Assert.AreEqual(5f, m_View.Position);
        }

        [Test]
        public void ATouchOutsideTheAreaStartsNoDrag()
        {
            m_View.TouchArea = new Rect(0, 0, 1024, 300);
            m_View.Position = 438;
            Touch(TouchPhase.Began, 500, 400, 0, 0);
            m_View.Update();
            Assert.IsFalse(m_View.Dragging);
            CollectionAssert.IsEmpty(m_Started);
        }

        [Test]
        public void AnUnknownAxisLogsAndDoesNotMove()
        {
            m_View.Axis = 3;
            m_View.Position = 438;
            m_View.FingerId = Finger;
            Touch(TouchPhase.Moved, 450, 400, -50, 0);
            IEnumerator drag = m_View.TouchDragRoutine();
            drag.MoveNext();
            Assert.AreEqual(438f, m_View.Position);
            Assert.AreEqual(1, Log.Count);
            StringAssert.Contains("axis", Log[0]);
        }
    }
}
