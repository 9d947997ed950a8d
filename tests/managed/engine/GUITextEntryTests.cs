// Text fields edited through the on-screen keyboard, which the tests type into and finish as the
// player would: presses that open it, paints that copy its text into the field, the maximum
// length, secret fields and the changed flag.
using System;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class GUITextEntryTests
    {
        const int kBehaviour = 4444;
        static readonly Rect kField = new Rect(10, 10, 100, 20);
        static readonly Rect kSecondField = new Rect(10, 40, 100, 20);

        // Control IDs repeat from test to test: no field may start with an editor left by another.
        [SetUp]
        public void FreshControlStates()
        {
            ((System.Collections.Hashtable)GUIPassTests.StaticField(typeof(IDList), "stateObjects")).Clear();
        }

        [TearDown]
        public void Restore()
        {
            Event.currentEvent = null;
            GUIUtility.capturedControl = 0;
            GUIUtility.keyboardFocusControl = 0;
            iPhoneKeyboard.Show("").active = false;
        }

        static GUIStyle s_Style;

        // One style for every field of the fixture.
        static GUIStyle Style()
        {
            if (s_Style == null)
                s_Style = new GUIStyle();
            return s_Style;
        }

        // One pass of the behaviour; answers its event.
        static Event Pass(EventType kind, Action body, float x = -1, float y = -1)
        {
            IDList list = GUIPassTests.WindowsList();
            Event e = new Event { storedKind = kind, pointerPosition = new Vector2(x, y) };
            GUIPassTests.Call(typeof(GUIUtility), "BeginGUI", e, 0, kBehaviour, false, list);
            try
            {
                body();
            }
            finally
            {
                GUIPassTests.Call(typeof(GUIUtility), "EndGUI", false, false, list);
            }
            return e;
        }

        static GUITextFieldEditor Editor(int id)
        {
            return (GUITextFieldEditor)GUIUtility.FindControlState(typeof(GUITextFieldEditor), id);
        }

        [Test]
        public void APressInTheFieldFocusesItAndOpensTheKeyboardAndAPressOutsideDoesNothing()
        {
            string text = "start";
            Action field = delegate { text = GUI.TextEntry(kField, text, Style()); };

            Event outside = Pass(EventType.PointerDown, field, 200, 200);
            Assert.AreEqual(EventType.PointerDown, outside.storedKind, "not consumed");
            Assert.AreEqual(0, GUIUtility.keyboardFocusControl);

            Event press = Pass(EventType.PointerDown, field, 20, 15);
            Assert.AreEqual(EventType.Consumed, press.storedKind);
            int id = GUIUtility.keyboardFocusControl;
            Assert.AreNotEqual(0, id);
            Assert.AreEqual(id, GUIUtility.capturedControl);
            GUITextFieldEditor editor = Editor(id);
            iPhoneKeyboard first = editor.screenKeyboard;
            Assert.IsNotNull(first);
            Assert.IsTrue(first.active);
            Assert.AreEqual("start", first.text);

            // A press on the focused field opens a new keyboard; the focus is not set again, so the
            // editor's caret stays where it was.
            GUIUtility.capturedControl = 0;
            editor.caretIndex = editor.anchorIndex = 2;
            Pass(EventType.PointerDown, field, 20, 15);
            Assert.AreNotSame(first, editor.screenKeyboard);
            Assert.AreEqual(id, GUIUtility.keyboardFocusControl);
            Assert.AreEqual(new[] { 2, 2 }, new[] { editor.caretIndex, editor.anchorIndex });
        }

        [Test]
        public void TypedTextReachesTheFieldOnPaintCutToTheMaximumAndFinishingRaisesChangedOnce()
        {
            string text = "";
            bool changed = false;
            Action field = delegate {
                text = GUI.TextEntry(kField, text, 5);
                changed = GUI.GetChanged();
            };
            Pass(EventType.PointerDown, field, 20, 15);
            iPhoneKeyboard keyboard = Editor(GUIUtility.keyboardFocusControl).screenKeyboard;

            keyboard.text = "abcdefg";
            Pass(EventType.Measure, field);
            Assert.AreEqual("", text, "only paints copy the keyboard's text");
            for (int paint = 0; paint < 2; ++paint)
            {
                Pass(EventType.Paint, field);
                Assert.AreEqual("abcde", text, "paint " + paint);
                Assert.IsFalse(changed);
            }

            keyboard.active = false; // the player finished
            Pass(EventType.Paint, field);
            Assert.AreEqual("abcde", text);
            Assert.IsTrue(changed);
            Assert.IsNull(Editor(GUIUtility.keyboardFocusControl).screenKeyboard);
            Pass(EventType.Paint, field);
            Assert.IsFalse(changed, "once per finish");
        }

        [Test]
        public void MaximaAndTheMultiLineColumn()
        {
            GUIStyle style = Style();
            var cases = new[] {
                new { name = "text", call = (Func<string>)(() => GUI.TextEntry(kField, "hello")), text = "hello", multi = false },
                new { name = "text, max 3", call = (Func<string>)(() => GUI.TextEntry(kField, "hello", 3)), text = "hel", multi = false },
                new { name = "text, max 0", call = (Func<string>)(() => GUI.TextEntry(kField, "hello", 0)), text = "", multi = false },
                new { name = "text, style", call = (Func<string>)(() => GUI.TextEntry(kField, "hello", style)), text = "hello", multi = false },
                new { name = "text, max, style", call = (Func<string>)(() => GUI.TextEntry(kField, "hello", -1, style)), text = "hello", multi = true },
                new { name = "content, max, style", call = (Func<string>)(() => GUI.TextEntry(kField, new GUIControlContent("hello"), 4, style)), text = "hell", multi = false },
                new { name = "block", call = (Func<string>)(() => GUI.TextBlockEntry(kField, "a\nb")), text = "a\nb", multi = true },
                new { name = "block, max", call = (Func<string>)(() => GUI.TextBlockEntry(kField, "a\nb", 1)), text = "a", multi = true },
                new { name = "block, style", call = (Func<string>)(() => GUI.TextBlockEntry(kField, "a\nb", style)), text = "a\nb", multi = true },
                new { name = "block, max, style", call = (Func<string>)(() => GUI.TextBlockEntry(kField, "a\nb", 2, style)), text = "a\n", multi = false },
            };
            foreach (var c in cases)
            {
                string result = null;
                Pass(EventType.PointerDown, delegate { result = c.call(); }, 20, 15);
                Assert.AreEqual(c.text, result, c.name);
                GUITextFieldEditor editor = Editor(GUIUtility.keyboardFocusControl);
                Assert.AreEqual(c.multi, editor.isMultiline, c.name);
                Assert.AreEqual(c.text, editor.screenKeyboard.text, c.name);
                GUIUtility.capturedControl = 0;
            }
            Assert.Throws<ArgumentException>(delegate { GUI.TextEntry(kField, "outside a pass"); });
        }

        [Test]
        public void ASecretIsShownMaskedAndAnsweredUnchangedUntilTheKeyboardFinishes()
        {
            string secret = "abc";
            bool changed = false;
            Action field = delegate {
                secret = GUI.SecretEntry(kField, secret, '*', Style());
                changed = GUI.GetChanged();
            };
            Pass(EventType.Paint, field);
            Assert.AreEqual("abc", secret);
            int id = -1;
            Pass(EventType.PointerDown, delegate { field(); id = GUIUtility.keyboardFocusControl; }, 20, 15);
            GUITextFieldEditor editor = Editor(id);
            Assert.AreEqual("***", editor.content.text, "a press edits the mask");
            Assert.IsTrue(editor.isSecret);
            iPhoneKeyboard keyboard = editor.screenKeyboard;
            Assert.AreEqual("abc", keyboard.text, "the keyboard gets the secret itself");

            keyboard.text = "abcd";
            Pass(EventType.Paint, field);
            Assert.AreEqual("abc", secret, "unchanged until done");
            Assert.AreEqual("****", editor.content.text, "drawn masked");
            Assert.IsFalse(changed);
            Pass(EventType.Measure, field);
            Assert.AreEqual("abc", editor.content.text, "other passes see the secret");

            keyboard.active = false;
            Pass(EventType.Paint, field);
            Assert.AreEqual("abcd", secret);
            Assert.IsTrue(changed);
            Assert.AreEqual("****", editor.content.text);

            // The changed flag raised before the field survives it.
            Pass(EventType.Paint, delegate {
                GUI.SetChanged(true);
                field();
            });
            Assert.IsTrue(changed);
            Assert.AreEqual("abcd", secret);
        }

        [Test]
        public void PressingASecondFieldMovesTheFocusAndLeavesTheFirstOnesKeyboard()
        {
            Action fields = delegate {
                GUI.TextEntry(kField, "one");
                GUI.TextEntry(kSecondField, "two");
            };
            Pass(EventType.PointerDown, fields, 20, 15);
            int first = GUIUtility.keyboardFocusControl;
            iPhoneKeyboard firstKeyboard = Editor(first).screenKeyboard;
            GUIUtility.capturedControl = 0;

            Pass(EventType.PointerDown, fields, 20, 45);
            int second = GUIUtility.keyboardFocusControl;
            Assert.AreNotEqual(first, second);
            Assert.AreSame(firstKeyboard, Editor(first).screenKeyboard);
            Assert.IsNotNull(Editor(second).screenKeyboard);
            Assert.AreNotSame(firstKeyboard, Editor(second).screenKeyboard);
            Assert.AreEqual("two", Editor(second).screenKeyboard.text);
        }

        [Test]
        public void NamedFieldsTakeTheFocusByName()
        {
            Action fields = delegate {
                GUI.NameNextControl("user");
                GUI.TextEntry(kField, "one");
                GUI.NameNextControl("password");
                GUI.SecretEntry(kSecondField, "two", '#');
            };
            string focused = null;
            Pass(EventType.Measure, fields);
            Pass(EventType.PointerDown, delegate { fields(); focused = GUI.FocusedControlName(); }, 20, 45);
            Assert.AreEqual("password", focused);
            Pass(EventType.Measure, delegate { GUI.FocusNamedControl("user"); focused = GUI.FocusedControlName(); });
            Assert.AreEqual("user", focused);
            Pass(EventType.Measure, delegate { GUI.FocusNamedControl("nobody"); focused = GUI.FocusedControlName(); });
            Assert.AreEqual("user", focused);
        }
    }
}
