// In-game windows over whole frames as the engine runs them: the windows pass before the
// behaviour, the behaviour's pass declaring the windows, and the windows' layout and paint at its
// end. Depth order, focus, dragging, forgetting undeclared windows and the drag state's table.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class GUIWindowTests
    {
        const int kBehaviour = 4343;
        static readonly Rect kFront = new Rect(0, 0, 100, 100);
        static readonly Rect kBack = new Rect(50, 50, 100, 100);

        // The behaviour's GUI code of one pass; null declares nothing.
        Action m_Declare;

        [SetUp]
        public void FreshWindows()
        {
            GUIPassTests.SetStaticField(typeof(GUI), "gameWindowTable", null);
            GUIPassTests.SetStaticField(typeof(GUI), "focusedWindowId", -1);
            GUIPassTests.SetStaticField(typeof(GUI), "windowOrderDirty", false);
            GUIWindowTable.current = new GUIWindowTable();
            GUIUtility.capturedControl = 0;
            GUIUtility.keyboardFocusControl = 0;
            DragStates().Clear();
            ((Hashtable)GUIPassTests.StaticField(typeof(IDList), "stateObjects")).Clear();
        }

        [TearDown]
        public void Restore()
        {
            Event.currentEvent = null;
            GUIUtility.capturedControl = 0;
            GUIUtility.keyboardFocusControl = 0;
            GUIWindowRecord.runningWindow = null;
            iPhoneKeyboard.Show("").active = false;
        }

        static IDictionary DragStates()
        {
            return (IDictionary)GUIPassTests.StaticField(typeof(GUIWindowDragState), "s_States");
        }

        static Event MakeEvent(EventType kind, float x, float y)
        {
            return new Event { storedKind = kind, pointerPosition = new Vector2(x, y) };
        }

        // One event as the engine routes it: the windows pass, then the behaviour's pass, which
        // closes the windows. Answers the event, consumed or not.
        Event Route(EventType kind, float x = -1, float y = -1)
        {
            IDList list = GUIPassTests.WindowsList();
            Event windowsEvent = MakeEvent(kind, x, y);
            GUIPassTests.Call(typeof(GUIUtility), "BeginGUI", windowsEvent, 0, 0, true, list);
            try
            {
                GUIPassTests.Call(typeof(GUI), "BeginWindows", windowsEvent, 0, list, 0);
            }
            finally
            {
                GUIPassTests.Call(typeof(GUIUtility), "EndGUI", false, false, list);
            }
            if (windowsEvent.storedKind == EventType.Consumed)
                return windowsEvent;
            Event e = MakeEvent(kind, x, y);
            GUIPassTests.Call(typeof(GUIUtility), "BeginGUI", e, 0, kBehaviour, false, list);
            try
            {
                if (m_Declare != null)
                    m_Declare();
            }
            finally
            {
                GUIPassTests.Call(typeof(GUIUtility), "EndGUI", false, true, list);
            }
            return e;
        }

        void Frame()
        {
            Route(EventType.Measure);
            Route(EventType.Paint);
        }

        static GUIWindowRecord Window(int id)
        {
            return GUIWindowTable.current.windows[id] as GUIWindowRecord;
        }

        static int FocusedWindow
        {
            get { return (int)GUIPassTests.StaticField(typeof(GUI), "focusedWindowId"); }
        }

        static void Nothing(int id) { }

        [Test]
        public void NewWindowsGoBehindAndPressesRaiseAndFocusTheWindowHit()
        {
            var depthsAtDeclaration = new List<int>();
            m_Declare = delegate {
                foreach (var w in new[] { new { id = 1, rect = kFront }, new { id = 2, rect = kBack } })
                {
                    bool first = Window(w.id) == null;
                    GUI.FloatingWindow(w.id, w.rect, Nothing, "window " + w.id);
                    if (first)
                        depthsAtDeclaration.Add(Window(w.id).depth);
                }
            };
            Frame();
            CollectionAssert.AreEqual(new[] { 0, 1 }, depthsAtDeclaration, "each new window gets the count as depth");

            var presses = new[] {
                new { name = "the back window's own part", x = 120f, y = 120f, focused = 2, depth1 = 1, depth2 = 0 },
                new { name = "where both overlap", x = 75f, y = 75f, focused = 2, depth1 = 1, depth2 = 0 },
                new { name = "the other window", x = 10f, y = 10f, focused = 1, depth1 = 0, depth2 = 1 },
                new { name = "outside both", x = 300f, y = 300f, focused = -1, depth1 = 0, depth2 = 1 },
            };
            foreach (var press in presses)
            {
                Route(EventType.PointerDown, press.x, press.y);
                Assert.AreEqual(press.focused, FocusedWindow, press.name);
                Assert.AreEqual(new[] { press.depth1, press.depth2 }, new[] { Window(1).depth, Window(2).depth }, press.name);
                Route(EventType.PointerUp, press.x, press.y);
                Frame();
            }

            // Raised and lowered windows keep their marks until a press renumbers.
            GUIPassTests.Call(typeof(GUIUtility), "BeginGUI", MakeEvent(EventType.Paint, 0, 0), 0, kBehaviour, false,
                              GUIPassTests.WindowsList());
            GUI.LowerWindow(1);
            GUI.RaiseWindow(2);
            GUI.RaiseWindow(77); // unknown: an error, nothing changes
            GUIPassTests.Call(typeof(GUIUtility), "EndGUI", false, false, GUIPassTests.WindowsList());
            Assert.AreEqual(new[] { 10000, -1 }, new[] { Window(1).depth, Window(2).depth });
            Route(EventType.PointerDown, 300, 300);
            Assert.AreEqual(new[] { 1, 0 }, new[] { Window(1).depth, Window(2).depth }, "a dirty order is renumbered");
        }

        [Test]
        public void WindowsComeFrontFirstByDepth()
        {
            var cases = new[] {
                new { name = "no windows", depths = new int[0], front = new int[0] },
                new { name = "one window", depths = new[] { 7 }, front = new[] { 0 } },
                new { name = "raised, lowered and new", depths = new[] { 3, -1, 10000, 0, 1 }, front = new[] { 1, 3, 4, 0, 2 } },
            };
            foreach (var c in cases)
            {
                GUIWindowTable.current = new GUIWindowTable();
                for (int id = 0; id < c.depths.Length; ++id)
                    GUIWindowTable.current.windows[id] = new GUIWindowRecord(id) { depth = c.depths[id] };
                var ids = new List<int>();
                foreach (GUIWindowRecord window in GUI.WindowsByDepth())
                    ids.Add(window.windowId);
                CollectionAssert.AreEqual(c.front, ids, c.name);
            }
        }

        [Test]
        public void ADragMovesTheWindowAndOneDeclarationReturnsTheDraggedRect()
        {
            Rect declared = new Rect(10, 10, 100, 50);
            Rect titleBar = new Rect(0, 0, 100, 20);
            bool wholeWindow = false;
            Rect returned = new Rect();
            m_Declare = delegate {
                returned = GUI.FloatingWindow(5, declared, delegate {
                    if (wholeWindow)
                        GUI.MakeWindowDraggable();
                    else
                        GUI.MakeWindowDraggable(titleBar);
                }, "drag me");
            };
            Frame();

            // Below the title bar the window is only focused, not dragged.
            Route(EventType.PointerDown, 60, 50);
            Assert.AreEqual(0, GUIUtility.capturedControl);
            Route(EventType.PointerDrag, 90, 90);
            Assert.AreEqual(declared, Window(5).rect);
            Route(EventType.PointerUp, 90, 90);

            // Without an area, any point of the window drags it.
            wholeWindow = true;
            Frame();
            Event press = Route(EventType.PointerDown, 60, 50);
            Assert.AreEqual(EventType.Consumed, press.storedKind);
            Assert.AreNotEqual(0, GUIUtility.capturedControl);
            IDList list = GUIPassTests.WindowsList();
            Event drag = MakeEvent(EventType.PointerDrag, 90, 75);
            GUIPassTests.Call(typeof(GUIUtility), "BeginGUI", drag, 0, 0, true, list);
            GUIPassTests.Call(typeof(GUI), "BeginWindows", drag, 0, list, 0);
            GUIPassTests.Call(typeof(GUIUtility), "EndGUI", false, false, list);
            Assert.AreEqual(EventType.Consumed, drag.storedKind);
            Assert.AreEqual(new Rect(40, 35, 100, 50), Window(5).rect);

            Assert.AreEqual(EventType.Consumed, Route(EventType.PointerUp, 90, 75).storedKind);
            Assert.AreEqual(0, GUIUtility.capturedControl);
            Route(EventType.Measure);
            Assert.AreEqual(new Rect(40, 35, 100, 50), returned, "the first declaration after the drag");
            Route(EventType.Paint);
            Assert.AreEqual(declared, returned, "the next one applies the caller's rect again");
        }

        [Test]
        public void AnEmptyStyleDrawsNoFrameButTheFunctionStillRuns()
        {
            var runs = new List<EventType>();
            GUIStyle empty = GUIStyle.emptyStyle;
            m_Declare = delegate {
                GUI.FloatingWindow(3, kFront, delegate { runs.Add(Event.currentEvent.storedKind); }, "plain", empty);
            };
            Frame();
            CollectionAssert.AreEqual(new[] { EventType.Measure, EventType.Paint }, runs);
        }

        [Test]
        public void AWindowNotDeclaredSinceTheLastLayoutIsGoneAndComesBackAtTheBack()
        {
            bool declareFirst = true;
            m_Declare = delegate {
                if (declareFirst)
                    GUI.FloatingWindow(1, kFront, Nothing, "first");
                GUI.FloatingWindow(2, kBack, Nothing, "second");
            };
            Frame();
            Route(EventType.PointerDown, 10, 10);
            Route(EventType.PointerUp, 10, 10);
            GUIWindowRecord first = Window(1);
            Assert.AreEqual(0, first.depth);

            declareFirst = false;
            Route(EventType.Measure);
            Assert.IsNull(Window(1), "gone after the layout event");
            Assert.IsNotNull(Window(2));

            declareFirst = true;
            Frame();
            Assert.AreNotSame(first, Window(1));
            Assert.AreEqual(1, Window(1).depth, "a new record behind the one window left");
        }

        [Test]
        public void WindowCallsNeedAPassAndDraggingNeedsAWindow()
        {
            Assert.Throws<ArgumentException>(delegate { GUI.FloatingWindow(1, kFront, Nothing, "outside"); });
            Assert.Throws<ArgumentException>(delegate { GUI.SetFocusedWindow(1); });
            m_Declare = delegate {
                GUI.MakeWindowDraggable(); // reports an error, does nothing
                Assert.Throws<ArgumentNullException>(delegate { GUI.FloatingWindow(1, kFront, null, "no function"); });
            };
            Frame();
            Assert.AreEqual(0, DragStates().Count);
            Assert.IsNull(Window(1));
        }

        // A window function that throws still leaves the clip stack, the running window and the
        // keyboard-focus look as they were.
        [Test]
        public void AFailingWindowFunctionRestoresTheRunningWindow()
        {
            m_Declare = delegate {
                GUI.FloatingWindow(4, kFront, delegate { throw new InvalidOperationException("broken window"); }, "bad");
            };
            foreach (EventType kind in new[] { EventType.Measure, EventType.Paint })
            {
                Assert.Throws<InvalidOperationException>(delegate { Route(kind); }, kind.ToString());
                Assert.IsNull(GUIWindowRecord.runningWindow);
            }
            Assert.IsTrue(GUIStyle.showKeyboardFocus);
        }

        // The drag area's state must not take the place of a control whose ID is the drag's + 100.
        [Test]
        public void ATextFieldBesideADragAreaKeepsItsEditor()
        {
            Rect field = new Rect(10, 30, 80, 20);
            GUIControlContent text = new GUIControlContent("typed");
            int fieldId = 0;
            m_Declare = delegate {
                GUI.FloatingWindow(6, kFront, delegate {
                    GUI.MakeWindowDraggable(new Rect(0, 0, 100, 20));
                    foreach (int dragId in DragStates().Keys)
                        fieldId = dragId + 100;
                    GUI.TextEntryCore(field, fieldId, text, false, -1, GUIStyleForTests(), null);
                }, "with a field");
            };
            Frame();
            Route(EventType.PointerDown, 20, 40);
            GUITextFieldEditor editor =
                (GUITextFieldEditor)GUIUtility.FindControlState(typeof(GUITextFieldEditor), fieldId);
            Assert.IsNotNull(editor);
            Assert.IsNotNull(editor.screenKeyboard, "the press opened the keyboard");
            Route(EventType.PointerUp, 20, 40);
            Frame();
            Assert.AreSame(editor, GUIUtility.FindControlState(typeof(GUITextFieldEditor), fieldId));
            Assert.IsNotNull(editor.screenKeyboard);
        }

        // Owners other than the game keep tables of their own for the whole run; a paint selects the
        // table and nothing else.
        [Test]
        public void OwnerKeysSelectTheirOwnTables()
        {
            IDList list = GUIPassTests.WindowsList();
            var tables = new List<GUIWindowTable>();
            foreach (int owner in new[] { 7, 0, 7 })
            {
                Event e = MakeEvent(EventType.Paint, 0, 0);
                GUIPassTests.Call(typeof(GUIUtility), "BeginGUI", e, 0, 0, true, list);
                GUIPassTests.Call(typeof(GUI), "BeginWindows", e, 0, list, owner);
                tables.Add(GUIWindowTable.current);
                GUIPassTests.Call(typeof(GUIUtility), "EndGUI", false, false, list);
            }
            Assert.AreSame(tables[0], tables[2]);
            Assert.AreSame(GUIPassTests.StaticField(typeof(GUI), "gameWindowTable"), tables[1]);
            Assert.AreNotSame(tables[0], tables[1]);
            Assert.AreSame(tables[0], GUIWindowTable.ownerTables[7]);
        }

        // A window laid out by its contents: the function's requests are placed from the window's
        // own origin, and a window too small for them takes the fitted size, which the next
        // declaration returns.
        [Test]
        public void ALayoutWindowPlacesItsContentsAndTakesTheFittedRect()
        {
            Rect declared = new Rect(10, 10, 100, 40);
            Rect returned = new Rect(), placed = new Rect();
            float contentWidth = 60;
            m_Declare = delegate {
                returned = GUIFlow.LayoutWindow(8, declared, delegate {
                    placed = GUIFlowUtility.RequestRect(contentWidth, 20);
                }, "laid out", GUIStyleForTests());
            };
            Frame();
            Assert.AreEqual(new Rect(0, 0, 100, 20), placed, "stretched to the window's width");
            Assert.AreEqual(declared, returned);
            Assert.AreEqual(declared, Window(8).rect, "content that fits leaves the rect");

            contentWidth = 300;
            Frame();
            Assert.AreEqual(new Rect(10, 10, 300, 40), Window(8).rect, "widened to the content");
            Assert.AreEqual(Window(8).rect, returned, "the paint's declaration returns the fitted rect");
        }

        static GUIStyle s_Style;

        static GUIStyle GUIStyleForTests()
        {
            if (s_Style == null)
                s_Style = new GUIStyle();
            return s_Style;
        }
    }
}
