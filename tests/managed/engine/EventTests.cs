// The managed GUI event: key descriptions, comparison and hashing, and the kind the running code
// and one control see.
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class EventTests
    {
        List<string> m_Errors;

        [SetUp]
        public void CaptureErrors()
        {
            m_Errors = new List<string>();
            Application.RegisterLogCallback((message, trace, type) => { if (type == LogType.Error) m_Errors.Add(message); });
        }

        [TearDown]
        public void Restore()
        {
            Application.RegisterLogCallback(null);
            Event.currentEvent = null;
            GUI.SetEnabled(true);
            GUIUtility.capturedControl = 0;
            GUIUtility.keyboardFocusControl = 0;
        }

        [Test]
        public void KeyDescriptions()
        {
            // description, flags, key, character
            object[][] rows = {
                new object[] { "^a", EventFlags.Control, 97, 0 },
                new object[] { "a", EventFlags.None, 97, 97 },
                new object[] { "A", EventFlags.None, 97, 97 },
                new object[] { "#&%^x", (EventFlags)15, 120, 0 },
                new object[] { "[0]", EventFlags.None, 256, '0' },
                new object[] { "[enter]", EventFlags.None, 271, 10 },
                new object[] { "up", EventFlags.SpecialKey, 273, 0 },
                new object[] { "left", EventFlags.SpecialKey, 276, 0 },
                new object[] { "PGUP", EventFlags.SpecialKey, 280, 0 },
                new object[] { "tab", EventFlags.None, 9, 0 },
                new object[] { "f15", EventFlags.SpecialKey, 296, 0 },
                new object[] { "return", EventFlags.None, 13, 10 },
                new object[] { "#space", EventFlags.Shift, 32, 32 },
                new object[] { "^Keypad5", EventFlags.Control, 261, 0 },
                new object[] { "escape", EventFlags.None, 27, 0 },
            };
            foreach (object[] row in rows)
            {
                Event e = Event.FromKeyString((string)row[0]);
                string what = (string)row[0];
                Assert.AreEqual(EventType.KeyPress, e.storedKind, what);
                Assert.AreEqual(row[1], e.modifierFlags, what);
                Assert.AreEqual(row[2], (int)e.pressedKey, what);
                Assert.AreEqual(System.Convert.ToInt32(row[3]), (int)e.typedCharacter, what);
            }
            Assert.AreEqual(0, m_Errors.Count, string.Join("\n", m_Errors.ToArray()));
        }

        [Test]
        public void UnknownDescriptionLogsOnceAndEmptyOnesStaySilent()
        {
            Event e = Event.FromKeyString("$x");
            Assert.AreEqual(1, m_Errors.Count);
            StringAssert.Contains("$x", m_Errors[0]);
            Assert.AreEqual(EventType.KeyPress, e.storedKind);
            Assert.AreEqual(KeySymbol.None, e.pressedKey);

            m_Errors.Clear();
            foreach (string empty in new string[] { "", null })
            {
                e = Event.FromKeyString(empty);
                Assert.AreEqual(EventType.KeyPress, e.storedKind);
                Assert.AreEqual(0, (int)e.pressedKey);
                Assert.AreEqual(EventFlags.None, e.modifierFlags);
            }
            Assert.AreEqual(0, m_Errors.Count);
        }

        [Test]
        public void EqualityAndHashFollowTheKind()
        {
            Event paint = new Event { storedKind = EventType.Paint };
            Event paint2 = new Event { storedKind = EventType.Paint };
            Assert.IsFalse(paint.Equals(paint2), "passes never compare equal");
            Assert.IsTrue(paint.Equals(paint));
            Assert.IsFalse(paint.Equals(null));
            Assert.IsFalse(paint.Equals("Paint"));

            Event a = Event.FromKeyString("a");
            Event b = Event.FromKeyString("a");
            b.typedCharacter = 'z';
            Assert.IsTrue(a.Equals(b), "key events compare by key and flags only");
            Assert.AreEqual(a.GetHashCode(), b.GetHashCode());
            b.shiftHeld = true;
            Assert.IsFalse(a.Equals(b));

            Event bare = new Event { storedKind = EventType.KeyRelease, modifierFlags = EventFlags.Alt | EventFlags.Shift };
            Assert.AreEqual(5, bare.GetHashCode(), "key 0 hashes to its flags");
            Assert.AreEqual(1 * 37, new Event { storedKind = EventType.Paint }.GetHashCode());

            Event p = new Event { storedKind = EventType.PointerDown, pointerPosition = new Vector2(3, 4) };
            Event q = new Event { storedKind = EventType.PointerDown, pointerPosition = new Vector2(3, 4.000001f) };
            Assert.IsTrue(p.Equals(q));
            q.pointerPosition = new Vector2(3, 5);
            Assert.IsFalse(p.Equals(q));
        }

        [Test]
        public void FlagAccessorsTouchOnlyTheirFlag()
        {
            Event e = new Event { modifierFlags = EventFlags.SpecialKey | EventFlags.Alt };
            e.flag16Set = true;
            Assert.AreEqual(EventFlags.SpecialKey | EventFlags.Alt | EventFlags.Flag16, e.modifierFlags);
            e.altHeld = false;
            e.flag32Set = true;
            Assert.AreEqual(EventFlags.SpecialKey | EventFlags.Flag16 | EventFlags.Flag32, e.modifierFlags);
            Assert.IsTrue(e.specialKey);
            Assert.IsFalse(e.controlHeld);
        }

        [Test]
        public void DisabledGuiIgnoresAllButPassesAndConsumed()
        {
            Event e = new Event();
            Event.currentEvent = e;
            GUI.SetEnabled(false);
            for (int k = 0; k <= 12; ++k)
            {
                e.storedKind = (EventType)k;
                EventType expected = k == 7 || k == 8 || k == 12 ? (EventType)k : EventType.Ignored;
                Assert.AreEqual(expected, e.kind, "kind " + k);
                Assert.AreEqual((EventType)k, new Event(e).kind, "an event that is not current reads its stored kind");
            }
        }

        [Test]
        public void CapturedControlSeesPointerEventsWhenOthersDoNot()
        {
            Event e = new Event { storedKind = EventType.PointerDrag };
            Event.currentEvent = e;
            GUIUtility.capturedControl = 7;
            GUIUtility.keyboardFocusControl = 9;
            // Whether the pointer lies inside the clip area comes from the engine; with it outside
            // only the captured control (and for keys the focused one) sees the event.
            bool inside = (bool)typeof(Event).Assembly.GetType("OrvikEngine.GUIClip")
                              .GetMethod("get_enabled", System.Reflection.BindingFlags.Static |
                                                            System.Reflection.BindingFlags.NonPublic)
                              .Invoke(null, null);
            Assert.AreEqual(EventType.PointerDrag, e.KindForControl(7));
            Assert.AreEqual(inside ? EventType.PointerDrag : EventType.Ignored, e.KindForControl(8));
            e.storedKind = EventType.KeyPress;
            Assert.AreEqual(EventType.KeyPress, e.KindForControl(9));
            Assert.AreEqual(inside ? EventType.KeyPress : EventType.Ignored, e.KindForControl(8));
            e.storedKind = EventType.Paint;
            Assert.AreEqual(EventType.Paint, e.KindForControl(8));
            GUI.SetEnabled(false);
            e.storedKind = EventType.PointerDrag;
            Assert.AreEqual(EventType.Ignored, e.KindForControl(7), "a disabled GUI ignores even the captured control");
        }

        [Test]
        public void CopyKeepsItsOwnCommandText()
        {
            Event e = new Event { storedKind = EventType.KeyPress, commandText = "Copy", pressedKey = KeySymbol.C };
            Event copy = new Event(e);
            e.commandText = "Paste";
            Assert.AreEqual("Copy", copy.commandText);
            Assert.AreEqual(KeySymbol.C, copy.pressedKey);
            e.commandText = null;
            Assert.AreEqual("", e.commandText);
            e.Consume();
            Assert.AreEqual(EventType.Consumed, e.storedKind);
        }

        [Test]
        public void TextNamesTheKind()
        {
            StringAssert.Contains("KeyPress", Event.FromKeyString("^a").ToString());
            StringAssert.Contains("97", Event.FromKeyString("a").ToString());
            StringAssert.Contains("PointerDown", new Event { storedKind = EventType.PointerDown }.ToString());
            Assert.AreEqual("Paint", new Event { storedKind = EventType.Paint }.ToString());
        }
    }
}
