// Keyboard focus and tab navigation as the engine drives them: events go through the GUI router
// into a Game.GUIHost's OnGUI, which requests the control IDs the test asks for.
using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using Game;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikTestSupport
{
    // Input events into the GUI router's queue, and the player loop's GUI step (provided by the
    // test runner).
    public static class GUIEvents
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Post(int type, float x, float y, int keyCode, int character, int modifiers);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Dispatch();
    }
}

namespace OrvikObjectTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class GUIFocusTests : LevelFixture
    {
        const int kShift = 1;

        // Tells the log when its control gains or loses focus.
        class Listener : GUIFocusListener
        {
            internal static List<string> Log = new List<string>();
            internal int id;
            public void FocusGained() { Log.Add("gained " + id); }
            public void FocusLost() { Log.Add("lost " + id); }
        }

        int[] m_Stops = new int[0];
        int m_StopCount;
        Action m_AfterRequests;

        [SetUp]
        public void MakeHost()
        {
            GUIUtility.keyboardFocusControl = 0;
            Listener.Log.Clear();
            m_StopCount = 3;
            m_AfterRequests = null;
            // A clickable control before, between and after the tab stops, as real GUIs mix them.
            GUIHost.Run = host =>
            {
                List<int> stops = new List<int>();
                GUIUtility.GetControlID(GUIFocusKind.Clickable);
                for (int i = 0; i < m_StopCount; ++i)
                {
                    stops.Add(GUIUtility.GetControlID(GUIFocusKind.TabStop));
                    GUIUtility.GetControlID(GUIFocusKind.Clickable);
                }
                m_Stops = stops.ToArray();
                if (m_AfterRequests != null)
                    m_AfterRequests();
            };
            Make("GUI Host").AddComponent<GUIHost>();
            Press(0, 'x', 0); // a first event, so the stops' IDs are known
        }

        [TearDown]
        public void ForgetHost()
        {
            GUIHost.Run = null;
            GUIUtility.keyboardFocusControl = 0;
        }

        static void Press(int keyCode, int character, int modifiers)
        {
            GUIEvents.Post(4, 0, 0, keyCode, character, modifiers);
            GUIEvents.Dispatch();
        }

        static void Tab(bool shift)
        {
            Press(9, 9, shift ? kShift : 0);
        }

        void Listen()
        {
            foreach (int id in m_Stops)
                ((Listener)GUIUtility.ControlStateFor(typeof(Listener), id)).id = id;
        }

        static int KeyboardDirection()
        {
            return (int)typeof(GUIUtility).GetMethod("GetKeyboardDirection", BindingFlags.Static | BindingFlags.NonPublic)
                .Invoke(null, null);
        }

        [Test]
        public void TabFromNothingFocusesTheFirstStopAndShiftTabTheLast()
        {
            Assert.AreEqual(3, m_Stops.Length);
            Tab(false);
            Assert.AreEqual(m_Stops[0], GUIUtility.keyboardFocusControl);
            GUIUtility.keyboardFocusControl = 0;
            Tab(true);
            Assert.AreEqual(m_Stops[2], GUIUtility.keyboardFocusControl);
        }

        [Test]
        public void TabWalksTheStopsAndGoesRoundAtBothEnds()
        {
            Listen();
            int[] forward = { m_Stops[0], m_Stops[1], m_Stops[2], m_Stops[0] };
            foreach (int expected in forward)
            {
                Tab(false);
                Assert.AreEqual(expected, GUIUtility.keyboardFocusControl);
            }
            int[] backward = { m_Stops[2], m_Stops[1], m_Stops[0], m_Stops[2] };
            foreach (int expected in backward)
            {
                Tab(true);
                Assert.AreEqual(expected, GUIUtility.keyboardFocusControl);
            }
            CollectionAssert.IsEmpty(Listener.Log, "the tab search moves the focus without telling anyone");
        }

        [Test]
        public void WithTwoStopsBackwardFromTheFirstFocusesTheSecond()
        {
            m_StopCount = 2;
            Press(0, 'x', 0);
            GUIUtility.keyboardFocusControl = m_Stops[0];
            Tab(true);
            Assert.AreEqual(m_Stops[1], GUIUtility.keyboardFocusControl);
        }

        [Test]
        public void ATabWithoutStopsEndsWithoutFocus()
        {
            m_StopCount = 0;
            GUIUtility.keyboardFocusControl = 12345;
            Tab(false);
            Assert.AreEqual(0, GUIUtility.keyboardFocusControl);
        }

        [Test]
        public void AnUnusedPressClearsTheFocusWithoutTellingTheListener()
        {
            Listen();
            GUIUtility.keyboardFocusControl = m_Stops[1];
            Listener.Log.Clear();
            GUIEvents.Post(0, 5, 5, 0, 0, 0);
            GUIEvents.Dispatch();
            Assert.AreEqual(0, GUIUtility.keyboardFocusControl);
            CollectionAssert.IsEmpty(Listener.Log);
        }

        [Test]
        public void TheSetterTellsBothListenersEvenForTheSameValue()
        {
            Listen();
            GUIUtility.keyboardFocusControl = m_Stops[0];
            GUIUtility.keyboardFocusControl = m_Stops[2];
            GUIUtility.keyboardFocusControl = m_Stops[2];
            CollectionAssert.AreEqual(new string[] {
                "gained " + m_Stops[0],
                "lost " + m_Stops[0], "gained " + m_Stops[2],
                "lost " + m_Stops[2], "gained " + m_Stops[2],
            }, Listener.Log);
        }

        [Test]
        public void MovingOutAtEitherEndOnlySetsTheKeyboardDirection()
        {
            int[] directions = new int[2];
            int[] focus = new int[2];
            m_AfterRequests = () =>
            {
                // The focus list holds the stops of this key press (the layout pass emptied it).
                if (Event.currentEvent.kind != EventType.KeyPress)
                    return;
                GUIUtility.keyboardFocusControl = m_Stops[2];
                GUIUtility.MoveFocusFrom(m_Stops[2], true, true);
                directions[0] = KeyboardDirection();
                focus[0] = GUIUtility.keyboardFocusControl;
                GUIUtility.keyboardFocusControl = m_Stops[0];
                GUIUtility.MoveFocusFrom(m_Stops[0], false, true);
                directions[1] = KeyboardDirection();
                focus[1] = GUIUtility.keyboardFocusControl;
                m_AfterRequests = null;
            };
            Press(0, 'x', 0);
            CollectionAssert.AreEqual(new int[] { 1, -1 }, directions);
            CollectionAssert.AreEqual(new int[] { m_Stops[2], m_Stops[0] }, focus);
        }

        [Test]
        public void MovingWithoutHandOutGoesRoundAndAnUnknownIDStartsAtAnEnd()
        {
            List<int> reached = new List<int>();
            m_AfterRequests = () =>
            {
                if (Event.currentEvent.kind != EventType.KeyPress)
                    return;
                GUIUtility.MoveFocusFrom(m_Stops[2], true, false);
                reached.Add(GUIUtility.keyboardFocusControl);
                GUIUtility.MoveFocusFrom(m_Stops[0], false, false);
                reached.Add(GUIUtility.keyboardFocusControl);
                GUIUtility.MoveFocusFrom(-1, true, false);
                reached.Add(GUIUtility.keyboardFocusControl);
                GUIUtility.MoveFocusFrom(987654, false, false);
                reached.Add(GUIUtility.keyboardFocusControl);
                m_AfterRequests = null;
            };
            Press(0, 'x', 0);
            CollectionAssert.AreEqual(new int[] { m_Stops[0], m_Stops[2], m_Stops[0], m_Stops[2] }, reached);
        }

        [Test]
        public void ATabKeyHandledByTheScriptMovesTheFocusItself()
        {
            // A script that takes the tab key moves the focus and uses the event: no search ends.
            GUIUtility.keyboardFocusControl = m_Stops[1];
            m_AfterRequests = () =>
            {
                if (Event.currentEvent.kind != EventType.KeyPress)
                    return;
                GUIUtility.HandleTabKey();
                Event.currentEvent.Consume();
            };
            Tab(false);
            Assert.AreEqual(m_Stops[2], GUIUtility.keyboardFocusControl);
            Tab(true);
            Assert.AreEqual(m_Stops[1], GUIUtility.keyboardFocusControl);
        }

        [Test]
        public void NamedControlsTakeTheFocusByName()
        {
            string[] names = new string[2];
            m_AfterRequests = () =>
            {
                GUIUtility.NameNextControl("focus test field");
                GUIUtility.GetControlID(GUIFocusKind.TabStop);
                names[0] = GUIUtility.NameOfFocusedControl();
                GUIUtility.FocusNamedControl("focus test field");
                GUIUtility.FocusNamedControl("focus test nowhere");
                names[1] = GUIUtility.NameOfFocusedControl();
                m_AfterRequests = null;
            };
            Press(0, 'x', 0);
            CollectionAssert.AreEqual(new string[] { "", "focus test field" }, names);
            Assert.Greater(GUIUtility.keyboardFocusControl, 0);
            GUIUtility.keyboardFocusControl = -3;
            Assert.AreEqual("", GUIUtility.NameOfFocusedControl());
        }
    }
}
