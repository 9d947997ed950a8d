// Scroll views over whole GUI passes: which bars show for which content, the clip and the
// position handed back, the wheel's deferred scrolling and revealing rects.
using System;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class GUIScrollViewTests
    {
        static readonly Rect kPosition = new Rect(10, 20, 100, 100);
        GUIStyle m_HBar, m_VBar;

        // Bars 15 thick with a margin of 1 on the side facing the content: each takes 16.
        [SetUp]
        public void Bars()
        {
            m_HBar = new GUIStyle();
            m_HBar.styleName = "horizontalscrollbar";
            m_HBar.forcedHeight = 15;
            m_HBar.marginInsets = new GUIEdgeInsets(0, 0, 1, 0);
            m_VBar = new GUIStyle();
            m_VBar.styleName = "verticalscrollbar";
            m_VBar.forcedWidth = 15;
            m_VBar.marginInsets = new GUIEdgeInsets(1, 0, 0, 0);
        }

        [TearDown]
        public void Restore()
        {
            Event.currentEvent = null;
            GUIUtility.capturedControl = 0;
        }

        static Event Pass(EventType kind, float x, float y, Action body, Vector2 delta = new Vector2())
        {
            Event e = new Event { storedKind = kind, pointerPosition = new Vector2(x, y), pointerDelta = delta };
            return GUIPassTests.RunPass(e, body);
        }

        static readonly Type kClip = typeof(GUI).Assembly.GetType("OrvikEngine.GUIClip");

        static object ClipCall(string name, params object[] arguments)
        {
            foreach (MethodInfo m in kClip.GetMethods(BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public))
            {
                ParameterInfo[] p = m.GetParameters();
                if (m.Name == name && p.Length == arguments.Length &&
                    (p.Length == 0 || p[0].ParameterType.GetElementType() == arguments[0].GetType() ||
                     p[0].ParameterType == arguments[0].GetType()))
                {
                    object result = m.Invoke(null, arguments);
                    return p.Length == 1 && p[0].IsOut ? arguments[0] : result;
                }
            }
            throw new MissingMethodException(name);
        }

        // The innermost clip rect in screen coordinates.
        static Rect TopmostClip()
        {
            return (Rect)ClipCall("get_topmostRect", new Rect());
        }

        static float[] Values(Rect r) { return new[] { r.X, r.Y, r.Width, r.Height }; }

        [Test]
        public void BarsShowForContentLargerThanWhatRemainsAndNarrowTheClip()
        {
            // View size, forced horizontal, forced vertical; expected clip size and position back
            // for a passed position of (5, 5): 0 without a bar; a bar forced over shorter content
            // clamps to the end of its range (content - clip).
            var cases = new[] {
                new { name = "inside", w = 80f, h = 80f, fh = false, fv = false, cw = 100f, ch = 100f, sx = 0f, sy = 0f },
                new { name = "only wider", w = 150f, h = 50f, fh = false, fv = false, cw = 100f, ch = 84f, sx = 5f, sy = 0f },
                new { name = "wider, then taller than what remains", w = 150f, h = 90f, fh = false, fv = false, cw = 84f, ch = 84f, sx = 5f, sy = 5f },
                new { name = "only taller, then wider than what remains", w = 90f, h = 150f, fh = false, fv = false, cw = 84f, ch = 84f, sx = 5f, sy = 5f },
                new { name = "forced vertical narrows first", w = 90f, h = 50f, fh = false, fv = true, cw = 84f, ch = 84f, sx = 5f, sy = -34f },
                new { name = "forced vertical alone", w = 80f, h = 50f, fh = false, fv = true, cw = 84f, ch = 100f, sx = 0f, sy = -50f },
                new { name = "forced horizontal", w = 80f, h = 50f, fh = true, fv = false, cw = 100f, ch = 84f, sx = -20f, sy = 0f },
            };
            foreach (var c in cases)
            {
                Rect view = new Rect(0, 0, c.w, c.h);
                Vector2 back = new Vector2(-1, -1);
                Rect clip = new Rect(), visible = new Rect();
                Pass(EventType.Paint, 0, 0, () => {
                    back = GUI.OpenScrollView(kPosition, new Vector2(5, 5), view, c.fh, c.fv, m_HBar, m_VBar);
                    clip = TopmostClip();
                    visible = GUI.InnermostScrollView().visibleRect;
                    GUI.CloseScrollView();
                });
                Assert.AreEqual(new[] { c.sx, c.sy }, new[] { back.x, back.y }, c.name);
                Assert.AreEqual(new[] { kPosition.X, kPosition.Y, c.cw, c.ch }, Values(clip), c.name);
                // The margins are added to the visible part whatever shows.
                Assert.AreEqual(new[] { 0f, 0f, 86f, 86f }, Values(visible), c.name);
                Assert.IsNull(GUI.InnermostScrollView(), c.name);
            }
        }

        [Test]
        public void TheClipOffsetIsRoundedAndThePositionHandedBackIsNot()
        {
            Vector2 back = new Vector2(), origin = new Vector2();
            Pass(EventType.Paint, 0, 0, () => {
                back = GUI.OpenScrollView(kPosition, new Vector2(5.4f, 7.6f), new Rect(0, 0, 300, 300), false, false, m_HBar, m_VBar);
                origin = (Vector2)ClipCall("Unclip", new Vector2(0, 0));
                GUI.CloseScrollView();
            });
            Assert.AreEqual(new[] { 5.4f, 7.6f }, new[] { back.x, back.y });
            Assert.AreEqual(new[] { kPosition.X - 5, kPosition.Y - 8 }, new[] { origin.x, origin.y });
        }

        [Test]
        public void ControlsAfterTheViewKeepTheirIdsInEveryPassWhateverBarsShow()
        {
            foreach (float size in new[] { 50f, 500f })
            {
                int measured = 0, painted = 0, pressed = 0;
                Rect view = new Rect(0, 0, size, size);
                Action body = null;
                int after = 0;
                body = () => {
                    GUI.OpenScrollView(kPosition, new Vector2(), view, false, false, m_HBar, m_VBar);
                    GUI.CloseScrollView();
                    after = GUIUtility.GetControlID(GUIFocusKind.Container);
                };
                Pass(EventType.Measure, 0, 0, body);
                measured = after;
                Pass(EventType.Paint, 0, 0, body);
                painted = after;
                Pass(EventType.PointerDown, 500, 500, body);
                pressed = after;
                Assert.AreEqual(measured, painted, "view " + size);
                Assert.AreEqual(measured, pressed, "view " + size);
            }
        }

        [Test]
        public void AWheelOverTheViewScrollsItTwentyFoldAtTheNextOpen()
        {
            Rect view = new Rect(0, 0, 100, 1000);
            Vector2 passed = new Vector2(0, 30);
            Func<Vector2> open = () => {
                Vector2 back = GUI.OpenScrollView(kPosition, passed, view, false, false, m_HBar, m_VBar);
                GUI.CloseScrollView();
                return back;
            };
            Vector2 result = new Vector2();
            Event outside = Pass(EventType.Wheel, 300, 300, () => result = open(), new Vector2(0, 2));
            Assert.AreEqual(EventType.Wheel, outside.storedKind, "outside: left for others");
            Pass(EventType.Paint, 0, 0, () => result = open());
            Assert.AreEqual(30f, result.y, "outside: untouched");

            Event over = Pass(EventType.Wheel, 50, 50, () => result = open(), new Vector2(0, 2));
            Assert.AreEqual(EventType.Consumed, over.storedKind, "over the view: consumed");
            Assert.AreEqual(30f, result.y, "the wheel's own pass still draws the caller's position");
            Pass(EventType.Paint, 0, 0, () => result = open());
            Assert.AreEqual(70f, result.y, "applied at the next open");
            Pass(EventType.Paint, 0, 0, () => result = open());
            Assert.AreEqual(30f, result.y, "only once");
        }

        [Test]
        public void RevealingScrollsJustEnoughAndAlwaysMarksThePositionPending()
        {
            // At the screen's corner view and screen coordinates agree while nothing is scrolled.
            Rect position = new Rect(0, 0, 100, 100);
            Rect view = new Rect(0, 0, 1000, 1000);
            // Target in view coordinates, the record's position afterwards.
            var cases = new[] {
                new { name = "already visible", target = new Rect(10, 10, 20, 20), x = 0f, y = 0f },
                new { name = "below and right", target = new Rect(150, 200, 20, 20), x = 84f, y = 134f },
            };
            foreach (var c in cases)
            {
                GUIScrollViewRecord rec = null;
                Pass(EventType.Paint, 0, 0, () => {
                    GUI.OpenScrollView(position, new Vector2(), view, false, false, m_HBar, m_VBar);
                    rec = GUI.InnermostScrollView();
                    GUI.RevealInScrollView(c.target);
                    GUI.CloseScrollView();
                });
                Assert.IsTrue(rec.applyPending, c.name);
                Assert.AreEqual(new[] { c.x, c.y }, new[] { rec.scrollPosition.x, rec.scrollPosition.y }, c.name);
                Vector2 back = new Vector2();
                Pass(EventType.Paint, 0, 0, () => {
                    back = GUI.OpenScrollView(position, new Vector2(), view, false, false, m_HBar, m_VBar);
                    GUI.CloseScrollView();
                });
                Assert.AreEqual(new[] { c.x, c.y }, new[] { back.x, back.y }, c.name + ": handed back at the next open");
            }
            Pass(EventType.Paint, 0, 0, () => GUI.RevealInScrollView(new Rect(0, 0, 5, 5)));
        }
    }
}
