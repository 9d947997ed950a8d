// The layout versions of the controls over whole passes: their rects come from the layout, sized
// by their content and style, and they react where the layout placed them; scroll areas open a
// scroll view over their laid-out content. (Toolbars need a skin: tests/managed/gui.)
using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class GUIFlowControlsTests
    {
        const int kBehaviour = 4545;

        static GUIStyle MakeStyle(string name, int left, int right, int top = 0, int bottom = 0)
        {
            GUIStyle style = new GUIStyle();
            style.styleName = name;
            style.marginInsets = new GUIEdgeInsets(left, right, top, bottom);
            style.growWidth = false;
            return style;
        }

        // One pass of a behaviour that uses automatic layout; the event afterwards.
        static Event Pass(EventType kind, Action body, float x = -1, float y = -1)
        {
            Event e = new Event { storedKind = kind, pointerPosition = new Vector2(x, y) };
            IDList list = GUIPassTests.WindowsList();
            GUIPassTests.Call(typeof(GUIUtility), "BeginGUI", e, 0, kBehaviour, true, list);
            try
            {
                body();
            }
            finally
            {
                GUIPassTests.Call(typeof(GUIUtility), "EndGUI", true, false, list);
            }
            return e;
        }

        // An event as the engine routes it to a layout behaviour: the layout event first.
        static Event Route(EventType kind, Action body, float x = -1, float y = -1)
        {
            Pass(EventType.Measure, body);
            return Pass(kind, body, x, y);
        }

        [TearDown]
        public void Restore()
        {
            Event.currentEvent = null;
            GUIUtility.capturedControl = 0;
        }

        [Test]
        public void ButtonsInARowAreSizedByTheirTextAndClickWhereTheyWerePlaced()
        {
            string[] texts = { "a", "bbbb", "cccccccc" };
            // Paddings make the sizes differ even where no font measures the texts.
            GUIStyle[] buttons = new GUIStyle[3];
            for (int i = 0; i < 3; i++)
            {
                buttons[i] = MakeStyle("", 4, 4, 4, 4);
                buttons[i].paddingInsets = new GUIEdgeInsets(5 * (i + 1), 5 * (i + 1), 5, 5);
            }
            GUIFlowGroup row = null;
            var rects = new List<Rect>();
            int clicked = -1;
            Action body = delegate {
                rects.Clear();
                GUIFlow.BeginRow();
                row = GUIFlowUtility.CurrentGroup();
                for (int i = 0; i < texts.Length; i++)
                {
                    if (GUIFlow.Button(texts[i], buttons[i]))
                        clicked = i;
                    rects.Add(GUIFlowUtility.LastRect());
                }
                GUIFlow.EndRow();
            };
            Pass(EventType.Measure, body);
            float widths = 0;
            for (int i = 0; i < 3; i++)
                widths += buttons[i].ContentSize(new GUIControlContent(texts[i])).x;
            Assert.AreEqual(widths + 8, row.contentMinWidth, "two inner gaps of 4; the outer margins move out");
            Assert.AreEqual(new[] { 4, 4 }, new[] { row.ownMargin.left, row.ownMargin.right });

            Pass(EventType.Paint, body);
            Rect second = rects[1];
            Assert.AreEqual(buttons[1].ContentSize(new GUIControlContent(texts[1])).x, second.Width);
            float x = second.X + second.Width / 2, y = second.Y + second.Height / 2;
            Route(EventType.PointerDown, body, x, y);
            Route(EventType.PointerUp, body, x, y);
            Assert.AreEqual(1, clicked);
        }

        [Test]
        public void AScrollAreaWithWiderContentShowsAHorizontalBar()
        {
            GUIStyle hBar = new GUIStyle();
            hBar.styleName = "horizontalscrollbar";
            hBar.forcedHeight = 15;
            hBar.marginInsets = new GUIEdgeInsets(0, 0, 1, 0);
            GUIStyle vBar = new GUIStyle();
            vBar.styleName = "verticalscrollbar";
            vBar.forcedWidth = 15;
            vBar.marginInsets = new GUIEdgeInsets(1, 0, 0, 0);
            GUIFlowScrollGroup group = null;
            GUIScrollViewRecord view = null;
            Vector2 back = new Vector2();
            Rect content = new Rect();
            Action body = delegate {
                GUIFlow.BeginScreenArea(new Rect(0, 0, 300, 200));
                back = GUIFlow.BeginScrollArea(new Vector2(7, 0), false, false, hBar, vBar, GUIStyle.emptyStyle);
                group = (GUIFlowScrollGroup)GUIFlowUtility.CurrentGroup();
                view = GUI.InnermostScrollView();
                content = GUIFlowUtility.RequestRect(500, 100);
                GUIFlow.EndScrollArea();
                GUIFlow.EndScreenArea();
            };
            Pass(EventType.Measure, body);
            Pass(EventType.Paint, body);
            Assert.IsTrue(group.hasHorizontalBar);
            Assert.AreEqual(500f, group.clientWidth);
            Assert.AreEqual(new[] { 0f, 0f, 300f, 200f }, new[] { view.areaRect.X, view.areaRect.Y, view.areaRect.Width, view.areaRect.Height });
            Assert.AreEqual(7f, back.x, "the bar keeps the position");
            Assert.AreEqual(500f, content.Width);
            Assert.IsNull(GUI.InnermostScrollView());
        }
    }
}
