// GUI passes opened and closed as the engine does, over the in-game windows' native ID list: the
// early exit, control IDs from pass to pass, the key-press bookkeeping and per-control state.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class GUIPassTests
    {
        const BindingFlags kStatic = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;
        const BindingFlags kInstance = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;

        internal static object Call(Type type, string name, params object[] arguments)
        {
            try
            {
                return type.GetMethod(name, kStatic).Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        internal static object StaticField(Type type, string name)
        {
            return type.GetField(name, kStatic).GetValue(null);
        }

        internal static void SetStaticField(Type type, string name, object value)
        {
            type.GetField(name, kStatic).SetValue(null, value);
        }

        // The in-game windows' list that the scripting host wraps after loading the assemblies.
        internal static IDList WindowsList()
        {
            IDList list = Call(typeof(GUIUtility), "GetInGameWindowsIDList") as IDList;
            Assert.IsNotNull(list, "the host made no IDList for the in-game windows");
            return list;
        }

        internal static void BeginPass(Event e, IDList list)
        {
            Call(typeof(GUIUtility), "BeginGUI", e, 0, 42, false, list);
        }

        internal static void EndPass(IDList list)
        {
            Call(typeof(GUIUtility), "EndGUI", false, false, list);
        }

        // One GUI pass over the event with the in-game windows' list; the event afterwards, to read
        // whether it was consumed.
        internal static Event RunPass(Event e, Action body)
        {
            IDList list = WindowsList();
            BeginPass(e, list);
            try
            {
                body();
            }
            finally
            {
                EndPass(list);
            }
            return e;
        }

        static bool EndFromException(Exception e)
        {
            return (bool)Call(typeof(GUIUtility), "EndGUIFromException", e);
        }

        static List<int> FocusList(IDList list)
        {
            return (List<int>)typeof(IDList).GetField("focusList", kInstance).GetValue(list);
        }

        [TearDown]
        public void Restore()
        {
            Event.currentEvent = null;
            GUIUtility.keyboardFocusControl = 0;
            GUIUtility.capturedControl = 0;
            SetStaticField(typeof(GUIUtility), "s_TabSearch", Enum.ToObject(typeof(GUIUtility).Assembly.GetType("OrvikEngine.TabSearchState"), 0));
        }

        [Test]
        public void AnExitClosesThePassAndLaterCallsRaise()
        {
            IDList list = WindowsList();
            Exception[] exits = { new GUIExitException(), new InvalidOperationException("wrapped", new GUIExitException()) };
            foreach (Exception exit in exits)
            {
                Event e = new Event { storedKind = EventType.Paint };
                BeginPass(e, list);
                GUIUtility.CheckGUICall();
                Assert.AreEqual(42, GUIUtility.runningScriptId);
                try
                {
                    if (exit is GUIExitException)
                        GUIUtility.AbortGUIPass();
                    throw exit;
                }
                catch (Exception caught)
                {
                    Assert.IsTrue(EndFromException(caught), exit.GetType().Name);
                }
                Assert.Throws<ArgumentException>(GUIUtility.CheckGUICall);
                Assert.AreSame(e, Event.currentEvent, "an exit keeps the event until the next pass");
            }

            BeginPass(new Event { storedKind = EventType.Paint }, list);
            Assert.IsFalse(EndFromException(new InvalidOperationException("a real error")));
            Assert.IsFalse(EndFromException(null));
            GUIUtility.CheckGUICall(); // still inside the failed pass
            EndPass(list);
            Assert.Throws<ArgumentException>(GUIUtility.CheckGUICall);
            Assert.IsNull(Event.currentEvent);
        }

        [Test]
        public void PassesHandOutTheSameIDsAndConsumedEventsNone()
        {
            IDList list = WindowsList();
            int[][] ids = new int[2][];
            for (int pass = 0; pass < 2; ++pass)
            {
                BeginPass(new Event { storedKind = pass == 0 ? EventType.Measure : EventType.Paint }, list);
                ids[pass] = new int[] {
                    GUIUtility.GetControlID(GUIFocusKind.Clickable), GUIUtility.GetControlID(7, GUIFocusKind.Clickable),
                    GUIUtility.GetControlID(7, GUIFocusKind.TabStop, new Rect(1, 2, 3, 4)),
                };
                EndPass(list);
            }
            CollectionAssert.AreEqual(ids[0], ids[1]);
            CollectionAssert.AllItemsAreUnique(ids[0]);

            Event used = new Event { storedKind = EventType.Consumed };
            BeginPass(used, list);
            Assert.AreEqual(-1, GUIUtility.GetControlID(7, GUIFocusKind.Clickable));
            EndPass(list);
        }

        [Test]
        public void KeyPressPassesKeepTabStopsAndRectsButMeasureOnlyNames()
        {
            IDList list = WindowsList();
            Hashtable named = (Hashtable)StaticField(typeof(IDList), "namedControls");
            Hashtable rects = (Hashtable)StaticField(typeof(GUIUtility), "s_FocusRects");
            Type searchType = typeof(GUIUtility).Assembly.GetType("OrvikEngine.TabSearchState");
            SetStaticField(typeof(GUIUtility), "s_TabSearch", Enum.ToObject(searchType, 1));

            BeginPass(new Event { storedKind = EventType.Measure }, list);
            SetStaticField(typeof(IDList), "pendingName", "measured");
            int id = GUIUtility.GetControlID(11, GUIFocusKind.TabStop, new Rect(5, 5, 10, 10));
            EndPass(list);
            Assert.AreEqual(id, named["measured"].GetType().GetField("controlId", kInstance).GetValue(named["measured"]));
            Assert.IsNull(StaticField(typeof(IDList), "pendingName"));
            Assert.AreEqual(0, FocusList(list).Count);
            Assert.IsFalse(rects.ContainsKey(id));

            rects.Clear();
            GUIUtility.keyboardFocusControl = -5;
            BeginPass(new Event { storedKind = EventType.KeyPress }, list);
            int first = GUIUtility.GetControlID(11, GUIFocusKind.TabStop, new Rect(5, 5, 10, 10));
            int box = GUIUtility.GetControlID(12, GUIFocusKind.Clickable, new Rect(0, 0, 1, 1));
            int second = GUIUtility.GetControlID(13, GUIFocusKind.TabStop);
            EndPass(list);
            Assert.AreEqual(id, first);
            CollectionAssert.AreEqual(new int[] { first, second }, FocusList(list));
            Assert.AreEqual(new Rect(5, 5, 10, 10), rects[first]);
            Assert.IsFalse(rects.ContainsKey(box), "(0, 0, 1, 1) stands for no rectangle");
            Assert.IsFalse(rects.ContainsKey(second));
            Assert.AreEqual(first, StaticField(typeof(GUIUtility), "s_FirstTabID"));
            Assert.AreEqual(second, StaticField(typeof(GUIUtility), "s_LastTabID"));

            // The next layout pass starts a fresh focus list; a disabled GUI keeps no books.
            BeginPass(new Event { storedKind = EventType.Measure }, list);
            EndPass(list);
            Assert.AreEqual(0, FocusList(list).Count);
            BeginPass(new Event { storedKind = EventType.KeyPress }, list);
            GUI.SetEnabled(false);
            GUIUtility.GetControlID(11, GUIFocusKind.TabStop);
            EndPass(list);
            Assert.AreEqual(0, FocusList(list).Count);
        }

        class BaseState { }
        class DerivedState : BaseState { }

        [Test]
        public void ControlStateObjects()
        {
            object a = GUIUtility.ControlStateFor(typeof(DerivedState), 90001);
            Assert.AreSame(a, GUIUtility.ControlStateFor(typeof(DerivedState), 90001));
            Assert.AreSame(a, GUIUtility.FindControlState(typeof(BaseState), 90001), "a base type accepts the object");
            object b = GUIUtility.ControlStateFor(typeof(BaseState), 90001);
            Assert.AreNotSame(a, b, "another type replaces the object");
            Assert.AreEqual(typeof(BaseState), b.GetType());
            Assert.IsNull(GUIUtility.FindControlState(typeof(DerivedState), 90001));
            Assert.IsNull(GUIUtility.FindControlState(typeof(BaseState), 90002));
        }

        [Test]
        public void PassStartResetsTintsEnabledAndTooltips()
        {
            IDList list = WindowsList();
            BeginPass(new Event { storedKind = EventType.Paint }, list);
            GUI.SetColor(new Color(1, 0, 0, 1));
            GUI.SetEnabled(false);
            GUI.SetTooltip("tip");
            GUI.SetChanged(true);
            GUI.ResetState();
            Assert.AreEqual("tip", GUI.GetTooltip(), "the pass hover tooltip outlives a reset");
            EndPass(list);
            BeginPass(new Event { storedKind = EventType.Paint }, list);
            Assert.AreEqual(new Color(1, 1, 1, 1), GUI.GetColor());
            Assert.IsTrue(GUI.GetEnabled());
            Assert.IsFalse(GUI.GetChanged());
            Assert.AreEqual("", GUI.GetTooltip());
            EndPass(list);
        }
    
        [Test]
        public void ClipPushTakesTheCurrentEventWithoutOffsets()
        {
            IDList list = WindowsList();
            Event e = new Event { storedKind = EventType.PointerDown, pointerPosition = new Vector2(50, 40) };
            BeginPass(e, list);
            Type clip = typeof(Event).Assembly.GetType("OrvikEngine.GUIClip");
            clip.GetMethod("Push", kStatic, null, new Type[] { typeof(Rect) }, null)
                .Invoke(null, new object[] { new Rect(20, 10, 100, 100) });
            Assert.AreEqual(new Vector2(30, 30), e.pointerPosition, "the event is moved into the clip's space");
            MethodInfo unclip = clip.GetMethod("Unclip", kStatic, null, new Type[] { typeof(Vector2) }, null);
            Assert.AreEqual(new Vector2(20, 10), unclip.Invoke(null, new object[] { new Vector2(0, 0) }));
            Assert.AreEqual(EventType.PointerDown, e.kind, "the pointer lies inside the clip");
            clip.GetMethod("Pop", kStatic).Invoke(null, new object[] { e, (int)e.kind });
            Assert.AreEqual(new Vector2(50, 40), e.pointerPosition);
            EndPass(list);
        }
    }
}
