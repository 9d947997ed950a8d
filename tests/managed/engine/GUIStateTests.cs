// The GUI class state and the conversions between GUI and screen space, over passes opened as the
// engine opens them: the GUI matrix and its pivots, content hints, page-step timing, the control
// hints and the inert gizmos.
using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class GUIStateTests
    {
        const BindingFlags kStatic = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;

        static Type Clip { get { return typeof(Event).Assembly.GetType("OrvikEngine.GUIClip"); } }

        static void AssertPoint(Vector3 expected, Vector3 actual, string what)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-3f, what + " x");
            Assert.AreEqual(expected.y, actual.y, 1e-3f, what + " y");
        }

        // Runs body inside a paint pass over the in-game windows' list, the matrix reset after.
        static void InPass(Action body)
        {
            IDList list = GUIPassTests.WindowsList();
            GUIPassTests.BeginPass(new Event { storedKind = EventType.Paint }, list);
            try
            {
                body();
            }
            finally
            {
                GUI.SetMatrix(Matrix4x4.Identity);
                GUIPassTests.EndPass(list);
            }
        }

        [Test]
        public void RotatingPlacesThePivotWithoutTheMatrixScalingThroughIt()
        {
            Matrix4x4 doubled = Matrix4x4.Scale(new Vector3(2, 2, 1));
            InPass(() =>
            {
                GUI.SetMatrix(doubled);
                GUIUtility.RotateAboutPivot(90, new Vector2(10, 0));
                // (5, 0) doubles onto the unscaled pivot (10, 0), which the rotation keeps.
                AssertPoint(new Vector3(10, 0, 0), GUI.GetMatrix().MultiplyPoint(new Vector3(5, 0, 0)), "rotated");
                // (5, 1) doubles to (10, 2), a quarter turn about the pivot brings it to (8, 0).
                AssertPoint(new Vector3(8, 0, 0), GUI.GetMatrix().MultiplyPoint(new Vector3(5, 1, 0)), "beside");

                GUI.SetMatrix(doubled);
                GUIUtility.ScaleAboutPivot(new Vector2(3, 3), new Vector2(10, 0));
                // The pivot goes through the matrix to (20, 0), which the scaling keeps.
                AssertPoint(new Vector3(20, 0, 0), GUI.GetMatrix().MultiplyPoint(new Vector3(10, 0, 0)), "scaled");
                AssertPoint(new Vector3(26, 0, 0), GUI.GetMatrix().MultiplyPoint(new Vector3(11, 0, 0)), "beside");
            });
        }

        [Test]
        public void PointsGoBetweenGUIAndScreenThroughClipsAndMatrix()
        {
            InPass(() =>
            {
                Clip.GetMethod("Push", kStatic, null, new Type[] { typeof(Rect) }, null)
                    .Invoke(null, new object[] { new Rect(20, 10, 100, 100) });
                Assert.AreEqual(new Vector2(25, 13), GUIUtility.GUIToScreen(new Vector2(5, 3)));
                Assert.AreEqual(new Vector2(5, 3), GUIUtility.ScreenToGUI(new Vector2(25, 13)));
                Event e = Event.currentEvent;
                Clip.GetMethod("Pop", kStatic).Invoke(null, new object[] { e, (int)e.kind });

                GUI.SetMatrix(Matrix4x4.Scale(new Vector3(2, 2, 1)));
                Assert.AreEqual(new Vector2(10, 6), GUIUtility.GUIToScreen(new Vector2(5, 3)));
                Assert.AreEqual(new Vector2(5, 3), GUIUtility.ScreenToGUI(new Vector2(10, 6)));
            });
        }

        [Test]
        public void MovingTheFocusOutsideAPassRaises()
        {
            Assert.Throws<ArgumentException>(() => GUIUtility.MoveFocusFrom(-1, true, false));
        }

        [Test]
        public void AMatrixThatCannotBeInvertedIsIgnored()
        {
            InPass(() =>
            {
                Matrix4x4 moved = Matrix4x4.TRS(new Vector3(4, 5, 0), Quaternion.Identity, new Vector3(1, 1, 1));
                GUI.SetMatrix(moved);
                GUI.SetMatrix(Matrix4x4.Zero);
                Assert.AreEqual(moved, GUI.GetMatrix());
            });
        }

        [Test]
        public void ContentRequestsUseTheTextsHashAsTheirHint()
        {
            IDList list = GUIPassTests.WindowsList();
            int[][] ids = new int[2][];
            for (int pass = 0; pass < 2; ++pass)
            {
                GUIPassTests.BeginPass(new Event { storedKind = EventType.Paint }, list);
                if (pass == 0)
                    ids[pass] = new int[] {
                        GUIUtility.GetControlID(new GUIControlContent("Go", "tip"), GUIFocusKind.Clickable),
                        GUIUtility.GetControlID(new GUIControlContent(""), GUIFocusKind.Clickable, new Rect(1, 1, 5, 5)),
                    };
                else
                    ids[pass] = new int[] {
                        GUIUtility.GetControlID("Go".GetHashCode() * 37, GUIFocusKind.Clickable),
                        GUIUtility.GetControlID(0, GUIFocusKind.Clickable, new Rect(1, 1, 5, 5)),
                    };
                GUIPassTests.EndPass(list);
            }
            CollectionAssert.AreEqual(ids[0], ids[1]);
            Assert.AreEqual(0, new GUIControlContent((string)null).GetHashCode());
        }

        [Test]
        public void PageStepTimingAndControlHints()
        {
            double kept = GUI.GetNextPageStepTime();
            Assert.LessOrEqual(kept, (double)Time.realtimeSinceStartup, "made when the class was first used");
            double later = kept + 0.25;
            GUI.SetNextPageStepTime(later);
            GUI.SetPageStepDirection(-1);
            Assert.AreEqual(later, GUI.GetNextPageStepTime());
            Assert.AreEqual(-1, GUI.GetPageStepDirection());
            GUI.SetNextPageStepTime(kept);
            GUI.SetPageStepDirection(0);

            HashSet<int> hints = new HashSet<int>();
            foreach (string name in new string[] { "BoxHint", "ButtonHint", "HoldButtonHint", "ToggleHint", "GridHint",
                                                   "SliderHint", "GroupHint", "ScrollViewHint" })
                Assert.IsTrue(hints.Add((int)typeof(GUI).GetField(name, kStatic).GetValue(null)), name);
        }

        [Test]
        public void GizmosDrawNothingAndKeepNothing()
        {
            Gizmos.SetColor(new Color(1, 0, 0, 1));
            Assert.AreEqual(new Color(1, 1, 1, 1), Gizmos.GetColor());
            Gizmos.SetMatrix(Matrix4x4.Scale(new Vector3(2, 2, 2)));
            Assert.AreEqual(Matrix4x4.Identity, Gizmos.GetMatrix());
            Gizmos.DrawLine(new Vector3(0, 0, 0), new Vector3(1, 1, 1));
            Gizmos.DrawRay(new Ray(new Vector3(0, 0, 0), new Vector3(0, 1, 0)));
            Gizmos.DrawRay(new Vector3(0, 0, 0), new Vector3(0, 1, 0));
            Gizmos.DrawWireSphere(new Vector3(0, 0, 0), 1);
            Gizmos.DrawSphere(new Vector3(0, 0, 0), 1);
            Gizmos.DrawWireCube(new Vector3(0, 0, 0), new Vector3(1, 1, 1));
            Gizmos.DrawCube(new Vector3(0, 0, 0), new Vector3(1, 1, 1));
            Gizmos.DrawIcon(new Vector3(0, 0, 0), "GameMarker.png");
            Gizmos.DrawGUITexture(new Rect(0, 0, 10, 10), null);
            Gizmos.DrawGUITexture(new Rect(0, 0, 10, 10), null, 1, 2, 3, 4, null);
            Gizmos.DrawFrustum(new Vector3(0, 0, 0), 60, 100, 0.3f, 1.5f);
        }
    }
}
