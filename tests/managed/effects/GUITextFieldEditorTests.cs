// The text field editor: word and paragraph scanning, selection, erasing, the clipboard, the key
// bindings through HandleKey, unknown operations, indexes a drag leaves outside the text, and the
// view scrolling of DrawWithCaret. Cursor queries and drawing need the built-in font, which this
// level carries.
using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;

namespace OrvikEffectsTests
{
    [TestFixture]
    public class GUITextFieldEditorTests
    {
        string m_SavedClipboard;

        [SetUp]
        public void SaveClipboard()
        {
            EngineLog.Take();
            m_SavedClipboard = Clipboard;
        }

        [TearDown]
        public void Restore()
        {
            Clipboard = m_SavedClipboard ?? "";
            Event.currentEvent = null;
        }

        // The engine's copy buffer, which scripts reach only through the GUI.
        static string Clipboard
        {
            get { return (string)Buffer("get_systemCopyBuffer").Invoke(null, null); }
            set { Buffer("set_systemCopyBuffer").Invoke(null, new object[] { value }); }
        }

        static MethodInfo Buffer(string name)
        {
            return typeof(GUIUtility).GetMethod(name, BindingFlags.Static | BindingFlags.NonPublic);
        }

        static GUITextFieldEditor Editor(string text, int caret, int anchor)
        {
            GUITextFieldEditor editor = new GUITextFieldEditor();
            editor.content.text = text;
            editor.caretIndex = caret;
            editor.anchorIndex = anchor;
            editor.fieldRect = new Rect(0, 0, 400, 300);
            editor.isMultiline = true;
            return editor;
        }

        delegate bool Operation(GUITextFieldEditor editor);

        class Case
        {
            public string name, text;
            public int caret, anchor;
            public Operation op;
            public bool result;
            public string newText;
            public int newCaret, newAnchor;

            public Case(string name, string text, int caret, int anchor, Operation op, bool result, string newText,
                        int newCaret, int newAnchor)
            {
                this.name = name;
                this.text = text;
                this.caret = caret;
                this.anchor = anchor;
                this.op = op;
                this.result = result;
                this.newText = newText;
                this.newCaret = newCaret;
                this.newAnchor = newAnchor;
            }
        }

        static void Check(Case[] cases)
        {
            foreach (Case c in cases)
            {
                GUITextFieldEditor editor = Editor(c.text, c.caret, c.anchor);
                editor.dropIndex = 1;
                Assert.AreEqual(c.result, c.op(editor), c.name + ": result");
                Assert.AreEqual(c.newText, editor.content.text, c.name + ": text");
                Assert.AreEqual(c.newCaret, editor.caretIndex, c.name + ": caret");
                Assert.AreEqual(c.newAnchor, editor.anchorIndex, c.name + ": anchor");
            }
        }

        [Test]
        public void SelectionAndErasing()
        {
            Check(new Case[] {
                new Case("select word on empty only collapses", "", 0, 3,
                         e => { e.SelectWordAround(); return e.wordJustSelected || e.dropIndex != -1; }, false, "", 0, 0),
                new Case("select word inside", "ab cd.", 4, 4, e => { e.SelectWordAround(); return e.wordJustSelected; },
                         true, "ab cd.", 5, 3),
                new Case("select word at the end", "ab cd", 5, 5, e => { e.SelectWordAround(); return e.wordJustSelected; },
                         true, "ab cd", 5, 3),
                new Case("erase word at 0", "abc", 0, 0, e => e.EraseWordBackward(), false, "abc", 0, 0),
                new Case("erase word over spaces", "ab  ", 4, 4, e => e.EraseWordBackward(), true, "", 0, 0),
                new Case("erase word after another", "x ab  y", 6, 6, e => e.EraseWordBackward(), true, "x y", 2, 2),
                new Case("erase word forward", "ab  cd", 0, 0, e => e.EraseWordForward(), true, "cd", 0, 0),
                new Case("erase word forward at the end", "ab", 2, 2, e => e.EraseWordForward(), false, "ab", 2, 2),
                new Case("erase word forward on a return", "a\rb", 1, 1, e => e.EraseWordForward(), false, "a\rb", 1, 1),
                new Case("erase back a UTF-16 unit", "a\u00e9b", 2, 2, e => e.EraseBackward(), true, "ab", 1, 1),
                new Case("erase forward at the end", "ab", 2, 2, e => e.EraseForward(), false, "ab", 2, 2),
                new Case("erase selection", "abcd", 3, 1, e => e.EraseForward(), true, "ad", 1, 1),
                new Case("type over selection", "abcd", 1, 3, e => { e.TypeCharacter('X'); return true; }, true, "aXd", 2, 2),
                new Case("paragraph up at 0", "ab\ncd", 0, 3, e => { e.ExtendParagraphUp(); return false; }, false, "ab\ncd", 0, 0),
                new Case("paragraph up at 1", "ab\ncd", 1, 4, e => { e.ExtendParagraphUp(); return false; }, false, "ab\ncd", 0, 0),
                new Case("paragraph up to its start", "ab\ncd\nef", 8, 8, e => { e.ExtendParagraphUp(); return false; },
                         false, "ab\ncd\nef", 6, 8),
                new Case("paragraph up stops at the anchor", "ab\ncd\nef", 8, 7,
                         e => { e.ExtendParagraphUp(); return false; }, false, "ab\ncd\nef", 7, 7),
                new Case("paragraph down", "ab\ncd\nef", 0, 0, e => { e.ExtendParagraphDown(); return false; },
                         false, "ab\ncd\nef", 2, 0),
                new Case("caret paragraph up", "ab\ncd\nef", 4, 4, e => { e.CaretParagraphUp(); return false; },
                         false, "ab\ncd\nef", 3, 3),
                new Case("line tail", "ab\ncd\nef", 4, 3, e => { e.CaretLineTail(); return false; }, false, "ab\ncd\nef", 5, 5),
                new Case("line head", "ab\ncd\nef", 4, 5, e => { e.CaretLineHead(); return false; }, false, "ab\ncd\nef", 3, 3),
                new Case("word right", "ab, cd", 0, 0, e => { e.CaretWordRight(); return false; }, false, "ab, cd", 2, 2),
                new Case("word left", "ab, cd", 6, 6, e => { e.CaretWordLeft(); return false; }, false, "ab, cd", 4, 4),
                new Case("extend word right keeps the anchor", "ab cd", 0, 4, e => { e.ExtendWordRight(); return false; },
                         false, "ab cd", 2, 4),
                new Case("select paragraph", "ab\ncd\nef", 4, 4, e => { e.SelectParagraphAround(); return false; },
                         false, "ab\ncd\nef", 6, 3),
                // A line-feed search from past the end reads the whole text, from below 0 nothing.
                new Case("select paragraph, anchor past the end", "ab\ncd", 1, 9,
                         e => { e.SelectParagraphAround(); return false; }, false, "ab\ncd", 3, 3),
                new Case("select paragraph, anchor below 0", "ab\ncd", 4, -1,
                         e => { e.SelectParagraphAround(); return false; }, false, "ab\ncd", 5, 0),
            });
        }

        [Test]
        public void StartOfFollowingWord()
        {
            // text, start, expected
            object[][] rows = {
                new object[] { "a\tb", 1, 2 },
                new object[] { "a\nb", 1, 2 },
                new object[] { "a   b", 1, 4 },
                new object[] { "ab  cd", 0, 4 },
                new object[] { "ab,cd", 0, 2 },
                new object[] { "ab \t\ncd", 0, 5 },
                new object[] { "a\rb", 1, 1 },
                new object[] { "ab", 2, 2 },
            };
            foreach (object[] row in rows)
            {
                GUITextFieldEditor editor = Editor((string)row[0], 0, 0);
                Assert.AreEqual((int)row[2], editor.StartOfFollowingWord((int)row[1]), "\"" + row[0] + "\" from " + row[1]);
            }
        }

        [Test]
        public void CaretUpAndDownCollapseFirst()
        {
            // Three equal lines: index 1, 4 and 7 sit in one column.
            const string text = "ab\nab\nab";
            object[][] rows = {
                new object[] { "up from the later end", GUIEditOp.CaretUp, 4, 7, 4 },
                new object[] { "up, reversed", GUIEditOp.CaretUp, 7, 4, 4 },
                new object[] { "down from the earlier end", GUIEditOp.CaretDown, 7, 1, 4 },
                new object[] { "down, reversed", GUIEditOp.CaretDown, 1, 7, 4 },
            };
            foreach (object[] row in rows)
            {
                GUITextFieldEditor editor = Editor(text, (int)row[2], (int)row[3]);
                Assert.IsFalse(editor.RunEditOp((GUIEditOp)row[1]));
                Assert.AreEqual((int)row[4], editor.caretIndex, (string)row[0]);
                Assert.AreEqual((int)row[4], editor.anchorIndex, (string)row[0]);
            }
        }

        [Test]
        public void ClipboardRefusesSecretsAndEmptyPastes()
        {
            Clipboard = "kept";
            GUITextFieldEditor secret = Editor("hidden", 0, 6);
            secret.isSecret = true;
            secret.CopyToClipboard();
            Assert.AreEqual("kept", Clipboard);
            Assert.IsFalse(secret.CutToClipboard());
            Assert.AreEqual("kept", Clipboard);
            Assert.AreEqual("hidden", secret.content.text);

            GUITextFieldEditor plain = Editor("abcd", 3, 1);
            Assert.IsTrue(plain.CutToClipboard());
            Assert.AreEqual("bc", Clipboard);
            Assert.AreEqual("ad", plain.content.text);
            Assert.IsTrue(plain.PasteFromClipboard());
            Assert.AreEqual("abcd", plain.content.text);
            Assert.AreEqual(3, plain.caretIndex);

            Clipboard = "";
            GUITextFieldEditor empty = Editor("abc", 1, 2);
            Assert.IsFalse(empty.PasteFromClipboard());
            Assert.IsFalse(empty.RunEditOp(GUIEditOp.PasteFromClipboard));
            Assert.AreEqual("abc", empty.content.text);
            Assert.AreEqual(1, empty.caretIndex);
            Assert.AreEqual(2, empty.anchorIndex);
        }

        [Test]
        public void UnknownOperationsLogTheirValue()
        {
            foreach (int value in new int[] { 8, 9, 24, 25, 45, -1 })
            {
                GUITextFieldEditor editor = Editor("abc", 1, 2);
                EngineLog.Take();
                Assert.IsFalse(editor.RunEditOp((GUIEditOp)value), value.ToString());
                string[] lines = EngineLog.Take().TrimEnd('\n').Split('\n');
                Assert.AreEqual(1, lines.Length, value.ToString());
                StringAssert.EndsWith(" " + value, lines[0]);
                Assert.AreEqual("abc", editor.content.text);
                Assert.AreEqual(1, editor.caretIndex);
            }
        }

        // Every bound description, with the operation it must reach, in binding order.
        static readonly object[][] kBindings = {
            new object[] { "left", GUIEditOp.CaretLeft }, new object[] { "right", GUIEditOp.CaretRight },
            new object[] { "up", GUIEditOp.CaretUp }, new object[] { "down", GUIEditOp.CaretDown },
            new object[] { "#left", GUIEditOp.ExtendLeft }, new object[] { "#right", GUIEditOp.ExtendRight },
            new object[] { "#up", GUIEditOp.ExtendUp }, new object[] { "#down", GUIEditOp.ExtendDown },
            new object[] { "delete", GUIEditOp.EraseForward }, new object[] { "backspace", GUIEditOp.EraseBackward },
            new object[] { "#backspace", GUIEditOp.EraseBackward },
            new object[] { "home", GUIEditOp.CaretVisualLineHead }, new object[] { "end", GUIEditOp.CaretVisualLineTail },
            new object[] { "^left", GUIEditOp.CaretWordLeft }, new object[] { "^right", GUIEditOp.CaretWordRight },
            new object[] { "^up", GUIEditOp.CaretParagraphUp }, new object[] { "^down", GUIEditOp.CaretParagraphDown },
            new object[] { "%left", GUIEditOp.CaretVisualLineHead }, new object[] { "%right", GUIEditOp.CaretVisualLineTail },
            new object[] { "^home", GUIEditOp.CaretTextHead }, new object[] { "^end", GUIEditOp.CaretTextTail },
            new object[] { "#^home", GUIEditOp.ExtendToTextHead }, new object[] { "#^end", GUIEditOp.ExtendToTextTail },
            new object[] { "#home", GUIEditOp.GrowToVisualLineHead }, new object[] { "#end", GUIEditOp.GrowToVisualLineTail },
            new object[] { "#^up", GUIEditOp.ExtendParagraphUp }, new object[] { "#^down", GUIEditOp.ExtendParagraphDown },
            new object[] { "#^left", GUIEditOp.ExtendWordLeft }, new object[] { "#^right", GUIEditOp.ExtendWordRight },
            new object[] { "#&up", GUIEditOp.ExtendParagraphUp }, new object[] { "#&down", GUIEditOp.ExtendParagraphDown },
            new object[] { "#%left", GUIEditOp.GrowToVisualLineHead }, new object[] { "#%right", GUIEditOp.GrowToVisualLineTail },
            new object[] { "#%up", GUIEditOp.ExtendToTextHead }, new object[] { "#%down", GUIEditOp.ExtendToTextTail },
            new object[] { "^a", GUIEditOp.SelectWhole }, new object[] { "^x", GUIEditOp.CutToClipboard },
            new object[] { "^c", GUIEditOp.CopyToClipboard }, new object[] { "^v", GUIEditOp.PasteFromClipboard },
            new object[] { "^d", GUIEditOp.EraseForward }, new object[] { "^h", GUIEditOp.EraseBackward },
            new object[] { "^b", GUIEditOp.CaretLeft }, new object[] { "^f", GUIEditOp.CaretRight },
            new object[] { "&home", GUIEditOp.CaretLineHead }, new object[] { "&end", GUIEditOp.CaretLineTail },
            new object[] { "^delete", GUIEditOp.EraseWordForward }, new object[] { "^backspace", GUIEditOp.EraseWordBackward },
        };

        // Text, caret, anchor and clipboard after the operation, from one fixed start.
        static string Outcome(GUITextFieldEditor editor)
        {
            return editor.content.text.Replace("\n", "|") + " " + editor.caretIndex + ":" + editor.anchorIndex + " [" +
                   Clipboard + "]";
        }

        static GUITextFieldEditor KeyStart()
        {
            Clipboard = "clip";
            return Editor("one two\nthree four\nfive", 10, 12);
        }

        [Test]
        public void EveryBoundKeyReachesItsOperation()
        {
            Assert.AreEqual(47, kBindings.Length);
            string start = Outcome(KeyStart());
            List<Event> seen = new List<Event>();
            foreach (object[] row in kBindings)
            {
                string key = (string)row[0];
                Event e = Event.FromKeyString(key);
                foreach (Event other in seen)
                    Assert.IsFalse(e.Equals(other), key + " is bound twice");
                seen.Add(e);

                GUITextFieldEditor byOp = KeyStart();
                byOp.RunEditOp((GUIEditOp)row[1]);
                string expected = Outcome(byOp);
                Assert.AreNotEqual(start, expected, key + ": the start shows the operation");

                foreach (bool flag32 in new bool[] { false, true })
                {
                    GUITextFieldEditor byKey = KeyStart();
                    Event pressed = Event.FromKeyString(key);
                    pressed.typedCharacter = 'q';
                    pressed.flag32Set = flag32;
                    EventFlags flags = pressed.modifierFlags;
                    Assert.IsTrue(byKey.HandleKey(pressed), key);
                    Assert.AreEqual(expected, Outcome(byKey), key + (flag32 ? " with Flag32" : ""));
                    Assert.AreEqual(flags, pressed.modifierFlags, key + ": flags restored");
                }
            }

            GUITextFieldEditor editor = KeyStart();
            Event unbound = Event.FromKeyString("^q");
            unbound.flag32Set = true;
            Assert.IsFalse(editor.HandleKey(unbound));
            Assert.IsTrue(unbound.flag32Set);
            Assert.AreEqual(start, Outcome(editor));
            Assert.IsFalse(editor.HandleKey(null));
        }

        [Test]
        public void ALaterBindingReplacesTheEarlier()
        {
            // A key no default uses; the table is shared for the process, so only this test binds it.
            GUITextFieldEditor.BindKey("&q", GUIEditOp.SelectWhole);
            GUITextFieldEditor.BindKey("&q", GUIEditOp.CaretTextTail);
            GUITextFieldEditor editor = Editor("abc", 1, 1);
            Assert.IsTrue(editor.HandleKey(Event.FromKeyString("&q")));
            Assert.AreEqual(3, editor.caretIndex);
            Assert.AreEqual(3, editor.anchorIndex);
            Assert.IsTrue(editor.HandleKey(Event.FromKeyString("left")), "the defaults are still bound");
            Assert.AreEqual(2, editor.caretIndex);
        }

        [Test]
        public void BackwardParagraphDragLeavesAnchorOutsideSafely()
        {
            GUITextFieldEditor editor = Editor("abc\nd", 2, 2);
            editor.SetDragWholeUnits(true);
            editor.SetDragSnapUnit(GUIDragSnapUnit.Paragraphs);
            editor.DragSelectToPoint(new Vector2(0, 0));
            Assert.AreEqual(0, editor.caretIndex);
            Assert.AreEqual(-1, editor.anchorIndex, "no line feed before the origin");

            // Nothing reads outside the text before the field clamps.
            GUITextFieldEditor copy = Editor("abc\nd", 0, -1);
            copy.CaretLineHead();
            copy = Editor("abc\nd", 0, -1);
            copy.CaretWordLeft();
            copy = Editor("abc\nd", 0, -1);
            copy.CaretParagraphUp();
            copy = Editor("abc\nd", 0, -1);
            copy.EraseWordBackward();
            copy = Editor("abc\nd", 0, -1);
            copy.SelectWordAround();
            copy = Editor("abc\nd", 0, -1);
            copy.DrawWithCaret("abc\nd");
            Assert.AreEqual("", editor.SelectionText);
            editor.ClampIndexes();
            Assert.AreEqual(0, editor.anchorIndex);

            // Forward from a paragraph selection: the origin is the next paragraph's start, the
            // anchor stays at the selected paragraph's start.
            GUITextFieldEditor forward = Editor("ab\ncd\nef", 4, 4);
            forward.SelectParagraphAround();
            forward.SetDragWholeUnits(true);
            forward.SetDragSnapUnit(GUIDragSnapUnit.Paragraphs);
            forward.DragSelectToPoint(new Vector2(390, 290));
            Assert.AreEqual(8, forward.caretIndex);
            Assert.AreEqual(3, forward.anchorIndex);
        }

        [Test]
        public void DrawWithCaretScrollsToTheCaretAndRestores()
        {
            string shown = new string('m', 200);
            GUITextFieldEditor editor = Editor(shown, 200, 200);
            editor.fieldRect = new Rect(10, 20, 60, 40);
            editor.isMultiline = false;
            editor.content.text = "kept";
            editor.DrawWithCaret(shown);
            Assert.AreEqual("kept", editor.content.text);
            Assert.Greater(editor.viewOffset.x, 0f);
            Assert.AreEqual((float)((double)editor.caretPixel.x - 60), editor.viewOffset.x);
            Assert.AreEqual(0f, editor.viewOffset.y);
            foreach (string offset in new string[] { "m_ContentOffset", "m_ClipOffset" })
            {
                FieldInfo field = typeof(GUIStyle).GetField(offset, BindingFlags.Instance | BindingFlags.NonPublic);
                Assert.AreEqual(new Vector2(0, 0), (Vector2)field.GetValue(editor.style), offset + " back to zero");
            }

            // A short text needs no scrolling; losing the focus resets the view too.
            editor.caretIndex = editor.anchorIndex = 1;
            editor.DrawWithCaret("mm");
            Assert.AreEqual(0f, editor.viewOffset.x);
            editor.viewOffset = new Vector2(5, 5);
            editor.FocusLost();
            Assert.AreEqual(new Vector2(0, 0), editor.viewOffset);
        }

        [Test]
        public void FocusGainedSelectsSingleLineFieldsWhole()
        {
            GUITextFieldEditor single = Editor("abc", 1, 1);
            single.isMultiline = false;
            single.FocusGained();
            Assert.AreEqual(0, single.caretIndex);
            Assert.AreEqual(3, single.anchorIndex);
            GUITextFieldEditor multi = Editor("abc", 1, 2);
            multi.FocusGained();
            Assert.AreEqual(0, multi.caretIndex);
            Assert.AreEqual(0, multi.anchorIndex);
        }
    }
}
