// The immediate-mode controls driven by events posted through whole GUI passes: presses, drags
// and releases on buttons, toggles and repeat buttons, sliders and their page steps, scrollbar
// arrows, toolbars and choice grids, groups, labels, boxes and texture fitting.
using System;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class GUIControlsTests
    {
        const BindingFlags kStatic = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;
        const BindingFlags kField = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;

        // A style with fixed sizes and insets (left, right, top, bottom).
        static GUIStyle Style(float fixedWidth = 0, float fixedHeight = 0, int[] margin = null, int[] padding = null)
        {
            GUIStyle style = new GUIStyle();
            if (margin != null)
                style.marginInsets = new GUIEdgeInsets(margin[0], margin[1], margin[2], margin[3]);
            if (padding != null)
                style.paddingInsets = new GUIEdgeInsets(padding[0], padding[1], padding[2], padding[3]);
            style.forcedWidth = fixedWidth;
            style.forcedHeight = fixedHeight;
            return style;
        }

        static Event Pointer(EventType kind, float x, float y)
        {
            return new Event { storedKind = kind, pointerPosition = new Vector2(x, y) };
        }

        // One GUI pass over the event; the event afterwards, to read whether it was consumed.
        static Event Pass(Event e, Action body)
        {
            return GUIPassTests.RunPass(e, body);
        }

        static Event Pass(EventType kind, float x, float y, Action body)
        {
            return Pass(Pointer(kind, x, y), body);
        }

        static bool PointerUsed()
        {
            return (bool)GUIPassTests.Call(typeof(GUIUtility), "GetMouseUsed");
        }

        static void ClearPointerUsed()
        {
            GUIPassTests.Call(typeof(GUIUtility), "SetMouseUsed", false);
        }

        static void AreEqual(Rect expected, Rect actual, string message = "")
        {
            Assert.AreEqual(new[] { expected.X, expected.Y, expected.Width, expected.Height },
                            new[] { actual.X, actual.Y, actual.Width, actual.Height }, message);
        }

        double m_KeptPageStepTime;

        [SetUp]
        public void Keep()
        {
            m_KeptPageStepTime = GUI.GetNextPageStepTime();
            Restore();
        }

        [TearDown]
        public void Restore()
        {
            GUI.SetNextPageStepTime(m_KeptPageStepTime);
            GUI.SetPageStepDirection(0);
            Event.currentEvent = null;
            GUIUtility.capturedControl = 0;
            GUI.SetEnabled(true);
            GUI.SetChanged(false);
            ClearPointerUsed();
        }

        [Test]
        public void ButtonsClickOnlyOnAReleaseInsideAfterAPressInside()
        {
            GUIStyle style = Style();
            Rect r = new Rect(10, 10, 100, 30);
            // Press point, release point, clicked.
            float[][] cases = {
                new float[] { 20, 20, 30, 25, 1 },
                new float[] { 20, 20, 300, 300, 0 },
                new float[] { 300, 300, 20, 20, 0 },
            };
            foreach (float[] c in cases)
            {
                string label = string.Format("press ({0}, {1}) release ({2}, {3})", c[0], c[1], c[2], c[3]);
                bool result = true;
                Event press = Pass(EventType.PointerDown, c[0], c[1], () => result = GUI.Button(r, "b", style));
                Assert.IsFalse(result, label);
                bool inside = r.Contains(new Vector2(c[0], c[1]));
                Assert.AreEqual(inside ? EventType.Consumed : EventType.PointerDown, press.storedKind, label);
                Assert.AreEqual(inside, GUIUtility.capturedControl != 0, label);

                Event drag = Pass(EventType.PointerDrag, 500, 500, () => result = GUI.Button(r, "b", style));
                Assert.IsFalse(result);
                Assert.AreEqual(inside ? EventType.Consumed : EventType.PointerDrag, drag.storedKind, label);

                Event release = Pass(EventType.PointerUp, c[2], c[3], () => result = GUI.Button(r, "b", style));
                Assert.AreEqual(c[4] != 0, result, label);
                Assert.AreEqual(0, GUIUtility.capturedControl, label);
                Assert.AreEqual(inside ? EventType.Consumed : EventType.PointerUp, release.storedKind, label);
                Assert.IsFalse(GUI.GetChanged(), "a button leaves the changed flag alone");
            }
        }

        [Test]
        public void ADisabledButtonIgnoresThePointerButStillDraws()
        {
            GUIStyle style = Style();
            Rect r = new Rect(0, 0, 50, 50);
            bool clicked = false;
            Event press = Pass(EventType.PointerDown, 10, 10, () => { GUI.SetEnabled(false); clicked = GUI.Button(r, "b", style); });
            Assert.AreEqual(0, GUIUtility.capturedControl);
            Assert.AreEqual(EventType.PointerDown, press.storedKind);
            Pass(EventType.PointerUp, 10, 10, () => { GUI.SetEnabled(false); clicked = GUI.Button(r, "b", style); });
            Assert.IsFalse(clicked);
        }

        [Test]
        public void OfTwoButtonsOnOneSpotTheFirstActs()
        {
            GUIStyle style = Style();
            Rect r = new Rect(0, 0, 50, 50);
            bool first = false, second = false;
            Action body = () => { first = GUI.Button(r, "1", style); second = GUI.Button(r, "2", style); };
            Pass(EventType.PointerDown, 10, 10, body);
            int owner = GUIUtility.capturedControl;
            Assert.AreNotEqual(0, owner);
            Pass(EventType.PointerUp, 10, 10, body);
            Assert.IsTrue(first);
            Assert.IsFalse(second);
        }

        [Test]
        public void AToggleFlipsOnceOnTheReleaseAndSetsChanged()
        {
            GUIStyle style = Style();
            Rect r = new Rect(0, 0, 50, 20);
            bool value = false;
            Action body = () => value = GUI.Toggle(r, value, "t", style);
            Pass(EventType.PointerDown, 5, 5, body);
            Assert.IsFalse(value);
            Assert.IsFalse(GUI.GetChanged());
            Pass(EventType.PointerDrag, 6, 6, body);
            Pass(EventType.Paint, 6, 6, body);
            Assert.IsFalse(value);

            bool changedInPass = false;
            Pass(EventType.PointerUp, 6, 6, () => { body(); changedInPass = GUI.GetChanged(); });
            Assert.IsTrue(value);
            Assert.IsTrue(changedInPass);
            Pass(EventType.PointerUp, 6, 6, () => { body(); changedInPass = GUI.GetChanged(); });
            Assert.IsTrue(value, "a second release without a press flips nothing");
            Assert.IsFalse(changedInPass);

            // Released outside: no flip.
            Pass(EventType.PointerDown, 5, 5, body);
            Pass(EventType.PointerUp, 200, 5, body);
            Assert.IsTrue(value);
        }

        [Test]
        public void AHeldRepeatButtonAnswersOnEveryRepaintAndTheRelease()
        {
            GUIStyle style = Style();
            Rect r = new Rect(0, 0, 50, 20);
            bool held = false;
            Action body = () => held = GUI.HoldButton(r, "h", style);
            Pass(EventType.PointerDown, 5, 5, body);
            Assert.IsFalse(held);
            for (int i = 0; i < 3; ++i)
            {
                Pass(EventType.Paint, 5 + i, 5, body);
                Assert.IsTrue(held, "repaint " + i);
            }
            Event drag = Pass(EventType.PointerDrag, 9, 5, body);
            Assert.AreEqual(EventType.PointerDrag, drag.storedKind, "a drag is not consumed");
            Pass(EventType.Paint, 100, 5, body);
            Assert.IsFalse(held, "held outside");
            Pass(EventType.PointerUp, 9, 5, body);
            Assert.IsTrue(held);
            Pass(EventType.Paint, 9, 5, body);
            Assert.IsFalse(held);
        }

        // A horizontal slider over (0, 0, 110, 20) with a thumb of the width, no padding.
        static float Slide(EventType kind, float x, float value, float start = 0, float end = 10, float thumbWidth = 10,
                           float size = 0, Rect? group = null)
        {
            GUIStyle track = Style();
            GUIStyle thumb = Style(fixedWidth: thumbWidth);
            float result = float.NaN;
            Pass(kind, x, 10, () => {
                if (group.HasValue)
                    GUI.BeginGroup(group.Value);
                int id = GUIUtility.GetControlID(4321, GUIFocusKind.Clickable);
                result = GUI.Slider(new Rect(0, 0, 110, 20), value, size, start, end, track, thumb, true, id);
                if (group.HasValue)
                    GUI.EndGroup();
            });
            return result;
        }

        static bool Dragging()
        {
            object state = GUIUtility.FindControlState(typeof(GUI).Assembly.GetType("OrvikEngine.SliderDragState"),
                                                        GUIUtility.capturedControl);
            return state != null && (bool)state.GetType().GetField("dragging", kField).GetValue(state);
        }

        [Test]
        public void SlidersJumpToAPressOffTheThumbAndFollowTheDrag()
        {
            Assert.AreEqual(5f, Slide(EventType.PointerDown, 55, 0));
            Assert.AreNotEqual(0, GUIUtility.capturedControl);
            Assert.IsTrue(Dragging());
            Assert.IsTrue(GUI.GetChanged());
            Assert.AreEqual(7f, Slide(EventType.PointerDrag, 75, 5));
            Assert.AreEqual(10f, Slide(EventType.PointerDrag, 500, 7), "clamped to the end");
            Assert.AreEqual(10f, Slide(EventType.PointerUp, 500, 10));
            Assert.AreEqual(0, GUIUtility.capturedControl);
            Assert.AreEqual(10f, Slide(EventType.PointerDrag, 20, 10), "no drag after the release");

            // On the thumb: the value stays and the drag starts from it.
            Assert.AreEqual(0f, Slide(EventType.PointerDown, 3, 0));
            Assert.IsTrue(Dragging());
            Assert.AreEqual(2f, Slide(EventType.PointerDrag, 23, 0));
            Slide(EventType.PointerUp, 23, 2);

            // A press outside the track, or on a track without range, is not taken.
            Assert.AreEqual(4f, Slide(EventType.PointerDown, 200, 4));
            Assert.AreEqual(4f, Slide(EventType.PointerDown, 50, 4, 3, 3));
            Assert.AreEqual(0, GUIUtility.capturedControl);
        }

        [Test]
        public void ThinThumbsAreHitTwelvePixelsWideAndReversedSlidersRunBackwards()
        {
            // A 4-pixel thumb at value 0 spans 0..4; its hit area -4..8.
            Assert.AreEqual(0f, Slide(EventType.PointerDown, 7.5f, 0, thumbWidth: 4));
            Assert.IsTrue(Dragging());
            Slide(EventType.PointerUp, 7.5f, 0, thumbWidth: 4);
            Assert.AreNotEqual(0f, Slide(EventType.PointerDown, 8.5f, 0, thumbWidth: 4), "just past the hit area");
            Slide(EventType.PointerUp, 8.5f, 0, thumbWidth: 4);

            // 10 at the left end, 0 at the right; the thumb of value 0 sits at the right end.
            Assert.AreEqual(10f, Slide(EventType.PointerDown, 5, 0, 10, 0));
            Slide(EventType.PointerUp, 5, 10, 10, 0);
            Assert.AreEqual(0f, Slide(EventType.PointerDown, 105, 0, 10, 0), "the thumb itself");
            Slide(EventType.PointerUp, 105, 0, 10, 0);
            Assert.AreEqual(6f, Slide(EventType.PointerDown, 45, 0, 10, 0));
        }

        [Test]
        public void ATrackWithASizedThumbPagesAndRepeatsAfterADelay()
        {
            // Size 2 over 0..10: 10 pixels per value, the thumb 30 pixels long.
            double before = Time.realtimeSinceStartup;
            Assert.AreEqual(1.8f, Slide(EventType.PointerDown, 80, 0, size: 2), 1e-5);
            double after = Time.realtimeSinceStartup;
            Assert.AreEqual(1, GUI.GetPageStepDirection());
            Assert.IsFalse(Dragging());
            Assert.That(GUI.GetNextPageStepTime(), Is.InRange(before + 0.25, after + 0.25));

            GUI.SetNextPageStepTime(Time.realtimeSinceStartup + 1000);
            Assert.AreEqual(1.8f, Slide(EventType.Paint, 80, 1.8f, size: 2), 1e-5, "not yet");
            GUI.SetNextPageStepTime(0);
            GUI.SetChanged(false);
            before = Time.realtimeSinceStartup;
            Assert.AreEqual(3.6f, Slide(EventType.Paint, 80, 1.8f, size: 2), 1e-5);
            after = Time.realtimeSinceStartup;
            Assert.That(GUI.GetNextPageStepTime(), Is.InRange(before + 0.03, after + 0.03));

            GUI.SetNextPageStepTime(0);
            Assert.AreEqual(8f, Slide(EventType.Paint, 109, 7.5f, size: 2), "at most the end less the size");
            // Once the thumb is under the pointer, paging stops.
            GUI.SetNextPageStepTime(0);
            Assert.AreEqual(6f, Slide(EventType.Paint, 80, 6, size: 2));
            Assert.AreEqual(0, GUIUtility.capturedControl);
        }

        [Test]
        public void PagingInsideAGroupComparesThePointerInTheGroupsSpace()
        {
            // The thumb of value 6 spans 60..90 in the group; the press at 20 there is left of it,
            // though the pointer's screen x (120) is right of the thumb's group-space x.
            Rect group = new Rect(100, 0, 200, 50);
            Assert.AreEqual(4.2f, Slide(EventType.PointerDown, 120, 6, size: 2, group: group), 1e-5);
            Assert.AreEqual(-1, GUI.GetPageStepDirection());
            GUI.SetNextPageStepTime(0);
            Assert.AreEqual(2.4f, Slide(EventType.Paint, 120, 4.2f, size: 2, group: group), 1e-5);
            Slide(EventType.PointerUp, 120, 2.4f, size: 2, group: group);
        }

        // A horizontal scrollbar over (0, 0, 200, 20) with 20-pixel arrows.
        static float Scroll(EventType kind, float x, float value, float left = 0, float right = 100)
        {
            GUIStyle style = Style(), thumb = Style(), arrow = Style(fixedWidth: 20);
            float result = float.NaN;
            Pass(kind, x, 10, () =>
                 result = GUI.Scrollbar(new Rect(0, 0, 200, 20), value, 20, left, right, style, thumb, arrow, arrow, true));
            return result;
        }

        [Test]
        public void ScrollbarArrowsStepOnceThenRepeatWithinTheRange()
        {
            Assert.AreEqual(0f, Scroll(EventType.PointerDown, 190, 0));
            Assert.AreNotEqual(0, GUIUtility.capturedControl);
            Assert.AreEqual(10f, Scroll(EventType.Paint, 190, 0), "the first repaint steps");
            Assert.IsTrue(GUI.GetChanged());
            GUI.SetNextPageStepTime(Time.realtimeSinceStartup + 1000);
            Assert.AreEqual(10f, Scroll(EventType.Paint, 190, 10), "held, before the delay");
            GUI.SetNextPageStepTime(0);
            Assert.AreEqual(20f, Scroll(EventType.Paint, 190, 10), "held, after it");
            GUI.SetNextPageStepTime(Time.realtimeSinceStartup + 1000);
            Assert.AreEqual(20f, Scroll(EventType.PointerUp, 190, 20));
            Assert.AreEqual(0, GUIUtility.capturedControl);

            // The release cleared the held arrow: the next press steps at once again, and never
            // past the range less the size.
            Scroll(EventType.PointerDown, 190, 75);
            Assert.AreEqual(80f, Scroll(EventType.Paint, 190, 75));
            Scroll(EventType.PointerUp, 190, 80);

            // Reversed: the right arrow decreases, within [0, 80].
            Scroll(EventType.PointerDown, 190, 50, 100, 0);
            Assert.AreEqual(40f, Scroll(EventType.Paint, 190, 50, 100, 0));
            Scroll(EventType.PointerUp, 190, 40, 100, 0);
            Scroll(EventType.PointerDown, 5, 75, 100, 0);
            Assert.AreEqual(80f, Scroll(EventType.Paint, 5, 75, 100, 0));
            Scroll(EventType.PointerUp, 5, 80, 100, 0);
        }

        static Rect[] Cells(Rect area, int count, int columns, float width, float height, GUIStyle style,
                            GUIStyle first = null, GUIStyle middle = null, GUIStyle last = null)
        {
            return (Rect[])GUIPassTests.Call(typeof(GUI), "GridCells", area, count, columns, width, height, style,
                                             first ?? style, middle ?? style, last ?? style);
        }

        [Test]
        public void GridCellsSpreadOverMarginsAndRoundHalvesToEven()
        {
            GUIStyle plain = Style();
            Rect[] cells = Cells(new Rect(0, 0, 300, 20), 3, 3, 100, 20, plain);
            for (int i = 0; i < 3; ++i)
                AreEqual(new Rect(100 * i, 0, 100, 20), cells[i]);

            // First right margin 4, middle and last margins 2: 6 pixels of spacing, cells 98 wide.
            GUIStyle first = Style(margin: new[] { 0, 4, 0, 0 });
            GUIStyle other = Style(margin: new[] { 2, 2, 0, 0 });
            cells = Cells(new Rect(0, 0, 300, 20), 3, 3, 98, 20, other, first, other, other);
            float[] xs = { 0, 102, 202 };
            for (int i = 0; i < 3; ++i)
                AreEqual(new Rect(xs[i], 0, 98, 20), cells[i]);

            cells = Cells(new Rect(7, 5, 200, 60), 5, 2, 100, 20, plain);
            AreEqual(new Rect(7, 45, 100, 20), cells[4], "the fifth alone in the third row");
            AreEqual(new Rect(107, 25, 100, 20), cells[3]);

            Assert.AreEqual(10f, Cells(new Rect(10.5f, 0, 50, 10), 1, 1, 50, 10, plain)[0].X);
            Assert.AreEqual(12f, Cells(new Rect(11.5f, 0, 50, 10), 1, 1, 50, 10, plain)[0].X);
            Assert.AreEqual(50f, Cells(new Rect(10.5f, 0, 50, 10), 1, 1, 50, 10, plain)[0].Width);
        }

        [Test]
        public void AToolbarSelectsTheButtonNearestTheRelease()
        {
            GUIStyle style = Style();
            string[] names = { "a", "b", "c" };
            int selected = 0;
            Action body = () => selected = GUI.Toolbar(new Rect(0, 0, 300, 20), selected, names, style);
            Pass(EventType.PointerDown, 250, 10, body);
            Assert.AreEqual(0, selected, "the press selects nothing yet");
            Pass(EventType.PointerDrag, 250, 400, body);
            Pass(EventType.PointerUp, 250, 400, body);
            Assert.AreEqual(2, selected);
            Assert.IsTrue(GUI.GetChanged());
            Assert.AreEqual(0, GUIUtility.capturedControl);

            Pass(EventType.PointerDown, 150, 10, body);
            Pass(EventType.PointerUp, -80, 10, body);
            Assert.AreEqual(0, selected);

            // A press outside is not taken: the release changes nothing.
            GUI.SetChanged(false);
            Pass(EventType.PointerDown, 150, 50, body);
            Pass(EventType.PointerUp, 150, 10, body);
            Assert.AreEqual(0, selected);
            Assert.IsFalse(GUI.GetChanged());

            // Columns: the second row of a 2-column grid.
            int choice = -1;
            Action grid = () => choice = GUI.ChoiceGrid(new Rect(0, 0, 200, 60), choice, names, 2, style);
            Pass(EventType.PointerDown, 50, 50, grid);
            Pass(EventType.PointerUp, 150, 50, grid);
            Assert.AreEqual(1, choice, "the second cell lies nearest to the release");
            Pass(EventType.Paint, 0, 0, () => Assert.Throws<ArgumentOutOfRangeException>(
                                           () => GUI.ChoiceGrid(new Rect(0, 0, 10, 10), 0, names, 0, style)));
        }

        [Test]
        public void AnEmptyGridTakesNoControlID()
        {
            // IDs are found by hint: a grid that took one shifts the next request of its hint.
            int gridHint = Hint("GridHint");
            int[] ids = new int[3];
            GUIStyle style = Style();
            for (int round = 0; round < 3; ++round)
            {
                int r = round;
                Pass(EventType.Paint, 0, 0, () => {
                    if (r == 1)
                        Assert.AreEqual(4, GUI.Toolbar(new Rect(0, 0, 100, 20), 4, new string[0], style));
                    if (r == 2)
                        GUI.Toolbar(new Rect(0, 0, 100, 20), 4, new[] { "x" }, style);
                    ids[r] = GUIUtility.GetControlID(gridHint, GUIFocusKind.Clickable);
                });
            }
            Assert.AreEqual(ids[0], ids[1]);
            Assert.AreNotEqual(ids[0], ids[2]);
        }

        [Test]
        public void NestedGroupsAddTheirOffsets()
        {
            GUIStyle style = Style();
            Vector2 corner = new Vector2(0, 0);
            Action body = () => {
                GUI.BeginGroup(new Rect(20, 20, 300, 300));
                GUI.BeginGroup(new Rect(100, 50, 200, 200));
                corner = (Vector2)typeof(GUI).Assembly.GetType("OrvikEngine.GUIClip")
                             .GetMethod("Unclip", kStatic, null, new[] { typeof(Vector2) }, null)
                             .Invoke(null, new object[] { new Vector2(10, 10) });
                GUI.Button(new Rect(10, 10, 20, 20), "b", style);
                GUI.EndGroup();
                GUI.EndGroup();
            };
            Event e = Pass(EventType.PointerDown, 129, 79, body);
            Assert.AreEqual(new Vector2(130, 80), corner);
            Assert.AreEqual(0, GUIUtility.capturedControl);
            Assert.AreEqual(new Vector2(129, 79), e.pointerPosition, "the groups give the pointer back");
            Pass(EventType.PointerDown, 130, 80, body);
            Assert.AreNotEqual(0, GUIUtility.capturedControl);
        }

        static int Hint(string name)
        {
            return (int)GUIPassTests.StaticField(typeof(GUI), name);
        }

        [Test]
        public void GroupsAndBoxesTakeAnIDOnEveryEvent()
        {
            // IDs are found by hint: the requests after the group and the box get the second
            // entries of their hints only when the group and the box took the first ones.
            GUIStyle style = Style();
            EventType[] kinds = { EventType.Measure, EventType.PointerDown, EventType.Paint, EventType.PointerMove,
                                  EventType.Paint };
            int[][] after = new int[kinds.Length][];
            for (int i = 0; i < kinds.Length; ++i)
            {
                int k = i;
                Pass(kinds[i], 10, 10, () => {
                    if (k < kinds.Length - 1)
                    {
                        GUI.BeginGroup(new Rect(0, 0, 50, 50));
                        GUI.EndGroup();
                        GUI.Box(new Rect(100, 100, 10, 10), "box", style);
                    }
                    after[k] = new[] { GUIUtility.GetControlID(Hint("GroupHint"), GUIFocusKind.Clickable),
                                       GUIUtility.GetControlID(Hint("BoxHint"), GUIFocusKind.Clickable) };
                });
            }
            for (int i = 1; i < kinds.Length - 1; ++i)
                CollectionAssert.AreEqual(after[0], after[i], kinds[i].ToString());
            Assert.AreNotEqual(after[0][0], after[kinds.Length - 1][0]);
            Assert.AreNotEqual(after[0][1], after[kinds.Length - 1][1]);
        }

        [Test]
        public void LabelsDrawOnPaintOnlyAndSetTheHoverTooltip()
        {
            GUIStyle style = Style();
            GUIControlContent tipped = new GUIControlContent("label") { tooltip = "tip" };
            Pass(EventType.PointerDown, 35, 25, () => {
                GUI.BeginGroup(new Rect(5, 5, 100, 100));
                GUI.Label(new Rect(10, 10, 40, 20), tipped, style);
                GUI.EndGroup();
                Assert.AreEqual("", GUI.GetTooltip());
            });
            Pass(EventType.Paint, 35, 25, () => {
                GUI.BeginGroup(new Rect(5, 5, 100, 100));
                GUI.Label(new Rect(10, 10, 40, 20), new GUIControlContent("other") { tooltip = "" }, style);
                Assert.AreEqual("", GUI.GetTooltip(), "an empty tooltip changes nothing");
                GUI.Label(new Rect(10, 10, 40, 20), tipped, style);
                GUI.EndGroup();
                Assert.AreEqual("tip", GUI.GetTooltip());
                Assert.AreEqual("tip", GUI.GetHoverTooltip());
            });
            AreEqual(new Rect(15, 15, 40, 20), GUI.GetTooltipRect());
        }

        static Rect[] Fit(Rect position, TextureFitMode mode, float aspect)
        {
            object[] arguments = { position, mode, aspect, null, null };
            bool drawn = (bool)typeof(GUI).GetMethod("FitTexture", kStatic).Invoke(null, arguments);
            return drawn ? new[] { (Rect)arguments[3], (Rect)arguments[4] } : null;
        }

        [Test]
        public void TexturesAreFittedByMode()
        {
            Rect square = new Rect(0, 0, 100, 100);
            Rect[] crop = Fit(square, TextureFitMode.CropToFill, 2);
            AreEqual(square, crop[0]);
            AreEqual(new Rect(0.25f, 0, 0.5f, 1), crop[1]);
            AreEqual(new Rect(0, 0.25f, 1, 0.5f), Fit(square, TextureFitMode.CropToFill, 0.5f)[1]);

            Rect[] wide = Fit(square, TextureFitMode.FitInside, 2);
            AreEqual(new Rect(0, 25, 100, 50), wide[0]);
            AreEqual(new Rect(0, 0, 1, 1), wide[1]);
            AreEqual(new Rect(25, 0, 50, 100), Fit(square, TextureFitMode.FitInside, 0.5f)[0]);
            AreEqual(new Rect(10, 20, 100, 100), Fit(new Rect(10, 20, 100, 100), TextureFitMode.Stretch, 3)[0]);
            Assert.IsNull(Fit(square, (TextureFitMode)3, 1));
            // A zero-height rectangle: an infinite destination aspect, nothing of the image shows.
            AreEqual(new Rect(0, 0.5f, 1, 0), Fit(new Rect(0, 0, 100, 0), TextureFitMode.CropToFill, 2)[1]);
        }

        [Test]
        public void TexturesDrawOnlyInRepaints()
        {
            // A missing image is read only when the texture is drawn.
            Pass(EventType.PointerDown, 0, 0, () => GUI.DrawTexture(new Rect(0, 0, 10, 10), null));
            Pass(EventType.Paint, 0, 0, () => Assert.Throws<NullReferenceException>(
                                              () => GUI.DrawTexture(new Rect(0, 0, 10, 10), null)));
        }

        [Test]
        public void ControlsRaiseOutsideAPass()
        {
            Assert.Throws<ArgumentException>(() => GUI.Button(new Rect(0, 0, 1, 1), "x"));
            Assert.Throws<ArgumentException>(() => GUI.BeginGroup(new Rect(0, 0, 1, 1)));
            Assert.Throws<ArgumentException>(() => GUI.Label(new Rect(0, 0, 1, 1), "x"));
        }
    }
}
